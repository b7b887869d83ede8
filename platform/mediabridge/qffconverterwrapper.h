#pragma once

#include "ciinput.h"
#include "cooutput.h"
#include "mediabridge_global.h"

#include <QObject>
#include <QSize>
#include <QString>

#include <memory>

class FfConvertJob;

// Converts one stream of a source into a DVD elementary stream (MPEG-2 video, MP2 or AC-3
// audio) on threads of its own. Signals reach the owner on the owner's thread;
// convertStopped() comes exactly once per task and last, and the owner may delete the object in
// its slot.
class MEDIABRIDGE_EXPORT QFFConverterWrapper : public QObject
{
    Q_OBJECT

public:
    enum State { Idle = 0, Paused = 1, Converting = 2, Ended = 3 };

    explicit QFFConverterWrapper(QObject *parent = nullptr);
    ~QFFConverterWrapper() override;

    //! True when the encoders a DVD needs are present. The arguments are kept for callers'
    //! sake: presets are not used.
    bool Init(const QString &presetDir, bool, QSize, int);
    //! Queues the conversion of input into output. Both records (and the watermark path) are
    //! copied here, so the caller's may go at once. False when a task is already queued.
    bool AddTask(const COOutput *output, CIInput *input);
    void Start();
    void Pause();
    void Continue();
    //! Ends the conversion within a moment; convertStopped(false, true) follows, also when the
    //! work had just finished.
    void Stop();

    //! Converting (2), Paused (1), Idle (0) before the start, Ended (3) after the end.
    int ffConverterState() const { return m_state; }
    //! Seconds of the stream written by the last conversion that ended well.
    double GetDuration() const { return m_duration; }

signals:
    void convertStarted();
    void convertPaused();
    void convertStopped(bool failed, bool stopped);
    //! Seconds of output converted so far.
    void progressChanged(int seconds);

private:
    void finish(bool failed, bool stopped, double duration, const QString &reason);
    void joinWorker();
    void reportProgress(int seconds);

    std::unique_ptr<COOutput> m_output;
    std::unique_ptr<CIInput> m_input;
    QByteArray m_markFile;
    std::unique_ptr<FfConvertJob> m_job;
    State m_state = Idle;
    double m_duration = 0;
    int m_heldProgress = -1; // progress that came in while paused
    bool m_stopRequested = false;
    bool m_stopSignalled = false;
};
