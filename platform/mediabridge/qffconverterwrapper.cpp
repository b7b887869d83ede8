#include "qffconverterwrapper.h"

#include "ffconvertaudio.h"
#include "ffconvertcommon.h"
#include "ffconvertsettings.h"
#include "ffconvertvideo.h"

#include <scribbit.h>

#include <QMetaObject>

#include <atomic>
#include <thread>
#include <utility>

// One conversion on its worker thread. It reports through callbacks that the wrapper turns into
// queued calls on its own thread.
class FfConvertJob
{
public:
    FfConvertSettings settings;
    FfControl control;
    std::thread thread;

    ~FfConvertJob()
    {
        control.stop();
        if (thread.joinable())
            thread.join();
    }
};

QFFConverterWrapper::QFFConverterWrapper(QObject *parent) : QObject(parent) {}

QFFConverterWrapper::~QFFConverterWrapper()
{
    // Calls already queued to this object are dropped with it.
    joinWorker();
}

bool QFFConverterWrapper::Init(const QString &presetDir, bool, QSize, int)
{
    Q_UNUSED(presetDir)
    for (AVCodecID codec : {AV_CODEC_ID_MPEG2VIDEO, AV_CODEC_ID_MP2, AV_CODEC_ID_AC3}) {
        if (!avcodec_find_encoder(codec)) {
            Log("Discwright", Scribbit::Error, "The %s encoder is missing",
                avcodec_get_name(codec));
            return false;
        }
    }
    return true;
}

bool QFFConverterWrapper::AddTask(const COOutput *output, CIInput *input)
{
    if (!output || !input || m_output || m_state != Idle)
        return false;
    m_output = std::make_unique<COOutput>(*output);
    m_input = std::make_unique<CIInput>(*input);
    // The watermark path belongs to the caller's item: keep a copy of the text.
    m_markFile = input->markFile ? QByteArray(input->markFile) : QByteArray();
    m_input->markFile = nullptr;
    return true;
}

void QFFConverterWrapper::Start()
{
    if (m_state != Idle || !m_output)
        return;
    m_state = Converting;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!m_stopSignalled)
                emit convertStarted();
        },
        Qt::QueuedConnection);

    m_job = std::make_unique<FfConvertJob>();
    QString reason;
    if (!buildConvertSettings(*m_output, *m_input, m_markFile, &m_job->settings, &reason)) {
        QMetaObject::invokeMethod(
            this, [this, reason] { finish(true, false, 0, reason); }, Qt::QueuedConnection);
        return;
    }
    Log("Discwright", Scribbit::Information, "Converting %s into %s (%s)",
        qUtf8Printable(m_job->settings.inputPath), qUtf8Printable(m_job->settings.outputPath),
        m_job->settings.wantVideo ? "MPEG-2 video" : m_job->settings.audioCodec.constData());

    FfConvertJob *job = m_job.get();
    job->thread = std::thread([this, job] {
        auto lastSecond = std::make_shared<std::atomic<int>>(-1);
        auto progress = [this, lastSecond](double seconds) {
            const int whole = int(seconds);
            if (lastSecond->exchange(whole) != whole) {
                QMetaObject::invokeMethod(
                    this, [this, whole] { reportProgress(whole); }, Qt::QueuedConnection);
            }
        };
        bool ok = false;
        double duration = 0;
        if (job->settings.wantVideo) {
            FfVideoConverter converter(job->settings, job->control, progress);
            ok = converter.run();
            duration = converter.duration();
        } else {
            FfAudioConverter converter(job->settings, job->control, progress);
            ok = converter.run();
            duration = converter.duration();
        }
        const bool stopped = !ok && job->control.stopped();
        const bool failed = !ok && !stopped;
        const QString reason = failed ? job->control.failure() : QString();
        QMetaObject::invokeMethod(
            this,
            [this, failed, stopped, duration, reason] {
                finish(failed, stopped, duration, reason);
            },
            Qt::QueuedConnection);
    });
}

void QFFConverterWrapper::Pause()
{
    if (m_state != Converting || !m_job)
        return;
    m_job->control.pause();
    m_state = Paused;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!m_stopSignalled)
                emit convertPaused();
        },
        Qt::QueuedConnection);
}

void QFFConverterWrapper::Continue()
{
    if (m_state != Paused || !m_job)
        return;
    m_job->control.resume();
    m_state = Converting;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_stopSignalled)
                return;
            emit convertStarted();
            if (m_heldProgress >= 0 && m_state == Converting)
                reportProgress(std::exchange(m_heldProgress, -1));
        },
        Qt::QueuedConnection);
}

void QFFConverterWrapper::reportProgress(int seconds)
{
    if (m_stopSignalled)
        return;
    // Pictures already under way when the pause came are still finished; their progress waits,
    // so that nothing seems to move while paused.
    if (m_state == Paused) {
        m_heldProgress = seconds;
        return;
    }
    emit progressChanged(seconds);
}

void QFFConverterWrapper::Stop()
{
    if (m_state == Ended || m_stopSignalled)
        return;
    if (m_state == Idle) {
        if (!m_output)
            return;
        m_state = Ended;
        QMetaObject::invokeMethod(
            this, [this] { finish(false, true, 0, QString()); }, Qt::QueuedConnection);
        return;
    }
    // The worker posts its end; a task that had just finished counts as stopped all the same,
    // as the owner has moved on.
    m_stopRequested = true;
    joinWorker();
}

void QFFConverterWrapper::joinWorker()
{
    if (!m_job)
        return;
    m_job->control.stop();
    if (m_job->thread.joinable())
        m_job->thread.join();
}

void QFFConverterWrapper::finish(bool failed, bool stopped, double duration, const QString &reason)
{
    if (m_stopSignalled)
        return;
    m_stopSignalled = true;
    joinWorker();
    if (m_stopRequested && !failed)
        stopped = true;
    m_job.reset();
    m_state = Ended;
    m_duration = failed || stopped ? 0 : duration;
    if (failed)
        Log("Discwright", Scribbit::Error, "Conversion failed: %s", qUtf8Printable(reason));
    else if (stopped)
        Log("Discwright", Scribbit::Information, "Conversion stopped");
    else
        Log("Discwright", Scribbit::Information, "Conversion done: %.3f s", duration);
    // The owner may delete this object in its slot: nothing may follow the signal.
    emit convertStopped(failed, stopped);
}
