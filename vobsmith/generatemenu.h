#pragma once

#include "generatebase.h"

class CDVDPgc;
class CMplexThread;
class CSeprateVideoStreams;
class CSpumuxThread;

//! Produces the finished VOB of one menu page: the page picture converted into video for the
//! menu's loop duration, its background music converted when it has one, both multiplexed with
//! mplex, then the button highlights added with spumux. Each step weighs the same.
class VOBSMITH_EXPORT CGenerateMenu : public CDVDBaseGenerate
{
    Q_OBJECT
public:
    enum Step { NoStep = 0, VideoStep = 1, AudioStep = 2, MplexStep = 3, SpumuxStep = 4 };
    enum State { Running = 0, Paused = 1, NotRunning = 2 };

    CGenerateMenu(QObject *parent, QObject *owner);
    ~CGenerateMenu() override;

    void setMenu(CDVDPgc *pgc, int index);
    void start();
    void stop();

    int state() const { return m_nState; }
    int step() const { return m_nStep; }
    int total() const { return m_nTotal; }
    CSeprateVideoStreams *streams() const { return m_pStreams; }
    CMplexThread *mplexThread() const { return m_pMplexThread; }
    CSpumuxThread *spumuxThread() const { return m_pSpumuxThread; }

private slots:
    void onStarted();
    void onPaused();
    void onContinued();
    void onCanceled();
    void onFinished(int kind);
    void onProgressChanged(int progress);

private:
    bool hasMusic() const;
    void startConversion(bool audio);
    void startMplex();
    void startSpumux();
    template <class T>
    void connectStep(T *step);

    CDVDPgc *m_pPgc = nullptr;
    int m_nIndex = 0;
    int m_nStep = NoStep;
    int m_nState = NotRunning;
    int m_nTotal = 0;
    int m_nDone = 0;
    int m_nLastProgress = 0;
    CSeprateVideoStreams *m_pStreams = nullptr;
    CMplexThread *m_pMplexThread = nullptr;
    CSpumuxThread *m_pSpumuxThread = nullptr;
};
