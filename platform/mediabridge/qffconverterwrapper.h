#pragma once

#include "ciinput.h"
#include "cooutput.h"
#include "mediabridge_global.h"

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>

#include <memory>
#include <vector>

class FfConvertJob;

// Converts one stream of a source into a DVD elementary stream (MPEG-2 video, MP2 or AC-3
// audio) on threads of its own, or several sources one after the other into one stream.
// Signals reach the owner on the owner's thread; convertStopped() comes exactly once per task
// and last, and the owner may delete the object in its slot.
class MEDIABRIDGE_EXPORT QFFConverterWrapper : public QObject
{
    Q_OBJECT

public:
    enum State { Idle = 0, Paused = 1, Converting = 2, Ended = 3 };

    explicit QFFConverterWrapper(QObject *parent = nullptr);
    ~QFFConverterWrapper() override;

    //! True when the encoders a DVD needs are present. A valid previewSize turns the preview on:
    //! while it is on, output pictures come by gotOutputPicture at that size. Presets are not
    //! used.
    bool Init(const QString &presetDir, bool, QSize previewSize, int);
    //! Queues the conversion of input into output. Both records (and the watermark path) are
    //! copied here, so the caller's may go at once. False when a task is already queued.
    bool AddTask(const COOutput *output, CIInput *input);
    //! Queues the conversion of count inputs, in order, each with its own trim and effects,
    //! into one stream of output. Copied as AddTask copies.
    bool AddMergeTask(const COOutput *output, int count, CIInput *inputs);
    //! Sizes the conversion's thread pools for at most cpus CPUs (0: all the process may use),
    //! for conversions that share the machine with others. Takes effect at Start().
    void SetCpuLimit(int cpus) { m_cpuLimit = cpus; }
    void Start();
    void Pause();
    void Continue();
    //! Asks the conversion to end and returns at once; convertStopped(false, true) follows once
    //! its threads have ended, also when the work had just finished.
    void Stop();
    //! Switches the preview pictures off when on, on when off (only with a preview size).
    void TogglePreview();
    bool isPreviewOn() const;

    //! Converting (2), Paused (1), Idle (0) before the start, Ended (3) after the end.
    int ffConverterState() const { return m_state; }
    //! Seconds of the stream written by the last conversion that ended well.
    double GetDuration() const { return m_duration; }
    //! A sentence for the user about the last conversion that ended well but made less than
    //! was asked (a source whose data ends early); empty otherwise.
    QString GetNotice() const { return m_notice; }

signals:
    void convertStarted();
    void convertPaused();
    void convertStopped(bool failed, bool stopped);
    //! Seconds of output converted so far.
    void progressChanged(int seconds);
    //! An output picture at the preview size.
    void gotOutputPicture(const QImage image);
    //! A line for the user's log: what is converted, and why a conversion failed.
    void gotOutputLog(const QString text);

private:
    struct Part
    {
        std::unique_ptr<CIInput> input;
        QByteArray markFile;
    };
    class PreviewTap;

    void finish(bool failed,
                bool stopped,
                double duration,
                const QString &reason,
                const QString &notice = QString());
    void joinWorker();
    void reportProgress(int seconds);
    void showPreviewPicture(const QImage &image);

    std::unique_ptr<COOutput> m_output;
    std::vector<Part> m_parts;
    std::unique_ptr<FfConvertJob> m_job;
    std::shared_ptr<PreviewTap> m_preview;
    QSize m_previewSize;
    State m_state = Idle;
    double m_duration = 0;
    QString m_notice;
    int m_cpuLimit = 0;
    int m_heldProgress = -1; // progress that came in while paused
    bool m_stopRequested = false;
    bool m_stopSignalled = false;
};
