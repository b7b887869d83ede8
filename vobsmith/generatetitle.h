#pragma once

#include "generatebase.h"

class CDVDTitle;
class CMplexThread;
class CSeprateVideoStreams;
class CSpumuxThread;

//! Produces the finished VOB of one title: its video streams converted, then its audio streams,
//! both multiplexed with mplex, then its subtitle streams added one by one with spumux. Progress
//! weighs video 90 %, audio 5 %, multiplexing 2.5 % and subtitles 2.5 %.
class VOBSMITH_EXPORT CGenerateTitle : public CDVDBaseGenerate
{
    Q_OBJECT
public:
    enum Step { NoStep = 0, VideoStep = 1, AudioStep = 2, MplexStep = 3, SpumuxStep = 4 };
    enum State { Running = 0, Paused = 1, NotRunning = 2 };

    CGenerateTitle(QObject *parent, QObject *owner);
    ~CGenerateTitle() override;

    void setTitle(CDVDTitle *title, int index);
    void start();
    void stop();

    int state() const { return m_nState; }
    int step() const { return m_nStep; }
    CSeprateVideoStreams *streams() const { return m_pStreams; }
    CMplexThread *mplexThread() const { return m_pMplexThread; }
    CSpumuxThread *spumuxThread() const { return m_pSpumuxThread; }

private slots:
    void onStarted();
    void onPaused();
    void onContinued();
    void onCanceled();
    void onFinished(int kind);
    void onUpdateSteps();
    void onProgressChanged(int progress);

private:
    bool startConversion(int kind);
    bool startMplex();
    bool startSpumux();
    void failToStart(const QString &text);

    CDVDTitle *m_pTitle = nullptr;
    int m_nIndex = -1;
    int m_nState = NotRunning;
    int m_nStep = NoStep;
    double m_dRealVideoDuration = 0;
    int m_nDone = 0;
    int m_nTotal = 0;
    int m_nPhasesDone = 0;
    int m_nPhaseCount = 0;
    int m_nLastProgress = 0;
    CSeprateVideoStreams *m_pStreams = nullptr;
    CMplexThread *m_pMplexThread = nullptr;
    CSpumuxThread *m_pSpumuxThread = nullptr;
};
