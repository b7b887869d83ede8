#pragma once

#include "generateitem.h"

class CDVDTitle;

//! Produces the finished VOB of one title: its video streams converted, then its audio streams,
//! both multiplexed with mplex, then its subtitle streams added one by one with spumux. Progress
//! weighs video 90 %, audio 5 %, multiplexing 2.5 % and subtitles 2.5 %.
class VOBSMITH_EXPORT CGenerateTitle : public CDVDItemGenerate
{
    Q_OBJECT
public:
    CGenerateTitle(QObject *parent, QObject *owner);

    void setTitle(CDVDTitle *title, int index);
    void start() override;
    void stop() override;
    //! While held, the title waits before its subtitles once it is multiplexed: the subtitle
    //! pictures and spumux files are named per stream, so two titles must not make them at once.
    //! Letting go starts them if the title waits.
    void setSubtitlesHeld(bool held);
    bool waitsForSubtitles() const { return m_bWaitingForSubtitles; }
    //! Sizes the title's conversions for at most cpus CPUs (0: all the process may use).
    void setCpuLimit(int cpus) { m_nCpuLimit = cpus; }

private slots:
    void onFinished(int kind) override;
    void onUpdateSteps();
    void onProgressChanged(int progress);

private:
    bool startConversion(int kind);
    void startMplex();
    bool startSpumux();

    CDVDTitle *m_pTitle = nullptr;
    int m_nIndex = -1;
    double m_dRealVideoDuration = 0;
    int m_nDone = 0;
    int m_nTotal = 0;
    int m_nPhasesDone = 0;
    int m_nPhaseCount = 0;
    bool m_bSubtitlesHeld = false;
    bool m_bWaitingForSubtitles = false;
    int m_nCpuLimit = 0;
};
