#pragma once

#include "generateitem.h"

#include <QList>
#include <QStringList>

#include <functional>

class CDVDTitle;

//! Produces the finished VOB of one title: its video streams converted, then its audio streams,
//! both multiplexed with mplex, then its subtitle streams added one by one with spumux. Progress
//! weighs video 90 %, audio 5 %, multiplexing 2.5 % and subtitles 2.5 %.
//!
//! The audio is converted to the converted video's length. That length is known beforehand
//! when the video converts whole, so the audio converts beside the video, its reports kept
//! until the video is done; when the video comes out of another length the audio is converted
//! again, after it, as it always was. Either way the title is made, and reported, the same.
class VOBSMITH_EXPORT CGenerateTitle : public CDVDItemGenerate
{
    Q_OBJECT
public:
    CGenerateTitle(QObject *parent, QObject *owner);

    void setTitle(CDVDTitle *title, int index);
    void start() override;
    void stop() override;
    //! While held, the title waits before its subtitles once it is multiplexed (and says so
    //! with waitingForSubtitles()): the subtitle pictures and spumux files are named per
    //! stream, so two titles must not make them at once. Letting go starts them if the title
    //! waits.
    void setSubtitlesHeld(bool held);
    bool waitsForSubtitles() const { return m_bWaitingForSubtitles; }
    //! Sizes the title's conversions for at most cpus CPUs (0: all the process may use).
    void setCpuLimit(int cpus) { m_nCpuLimit = cpus; }
    void pauseStep(bool pause) override;
    //! Whether the audio may convert beside the video (the default); off, one step runs at a
    //! time.
    void setAudioBesideVideo(bool beside) { m_bAudioBesideVideo = beside; }

signals:
    //! The title is multiplexed and waits, held, before its subtitles.
    void waitingForSubtitles();

protected slots:
    void onCanceled() override;
    void onStepError(const QString &text) override;

private slots:
    void onFinished(int kind) override;
    void onUpdateSteps();
    void onProgressChanged(int progress);

private:
    bool startConversion(int kind);
    void startMplex();
    bool startSpumux();
    //! The video's length as the converter will make it, or 0 when it cannot be told.
    double expectedVideoDuration() const;
    void startEarlyAudio();
    bool earlyAudioRunning() const { return m_pEarlyAudio && !m_bEarlyAudioEnded; }
    //! After the video: goes on with the audio converted beside it, or converts it again.
    void continueAfterVideo();
    //! Stops the audio converted beside the video and calls then once it has ended.
    void endEarlyAudio(const std::function<void()> &then);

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
    CSeprateVideoStreams *m_pEarlyAudio = nullptr;
    QList<std::function<void()>> m_earlyReports;
    bool m_bEarlyAudioEnded = false;
    bool m_bEarlyAudioFailed = false;
    double m_dEarlyVideoDuration = 0;
    //! Runs once the audio converted beside the video has ended (it was stopped).
    std::function<void()> m_afterEarlyAudio;
    bool m_bStopRequested = false;
    bool m_bAudioBesideVideo = true;
    //! A step's failure, sent with the end once the audio beside it has ended.
    QStringList m_heldErrors;
};
