#include "qffconverterwrapper.h"

#include "ffconvertaudio.h"
#include "ffconvertcommon.h"
#include "ffconvertsettings.h"
#include "ffconvertvideo.h"

#include <scribbit.h>

#include <QFile>
#include <QMetaObject>

extern "C" {
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <mutex>
#include <thread>
#include <utility>

namespace {

constexpr int kPreviewIntervalMs = 100; // at most ten preview pictures a second
constexpr qint64 kCopyChunk = 4 << 20;

// Adds frames to the time code of every GOP header in bytes (those that lie whole in it).
void shiftGopTimeCodes(QByteArray &bytes, qsizetype from, int64_t frames, int framesPerSecond)
{
    auto *data = reinterpret_cast<uchar *>(bytes.data());
    for (qsizetype i = from; i + 8 <= bytes.size(); ++i) {
        if (data[i] || data[i + 1] || data[i + 2] != 1 || data[i + 3] != 0xB8)
            continue;
        uchar *p = data + i + 4;
        const uint32_t v =
            (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
        const int64_t hours = (v >> 26) & 0x1F, minutes = (v >> 20) & 0x3F;
        const int64_t seconds = (v >> 13) & 0x3F, pictures = (v >> 7) & 0x3F;
        const int64_t at =
            ((hours * 60 + minutes) * 60 + seconds) * framesPerSecond + pictures + frames;
        const int64_t whole = at / framesPerSecond;
        const uint32_t code = (uint32_t((whole / 3600) % 24) << 26) |
                              (uint32_t((whole / 60) % 60) << 20) | (1u << 19) |
                              (uint32_t(whole % 60) << 13) | (uint32_t(at % framesPerSecond) << 7) |
                              (v & 0x7F);
        for (int b = 0; b < 4; ++b)
            p[b] = uchar(code >> (24 - 8 * b));
        i += 7;
    }
}

// Appends the file at path to output; GOP time codes move on by frames (video only).
bool appendPart(const QString &path,
                FfOutputFile &output,
                bool video,
                int64_t frames,
                int framesPerSecond,
                FfControl &control,
                QString *reason)
{
    QFile part(path);
    if (!part.open(QIODevice::ReadOnly)) {
        *reason = QStringLiteral("cannot read the part \"%1\" back").arg(path);
        return false;
    }
    constexpr qsizetype kHeaderTail = 7; // a GOP header may begin in one chunk and end in the next
    QByteArray carry;
    while (!part.atEnd()) {
        if (!control.wait())
            return false;
        QByteArray chunk = carry + part.read(kCopyChunk);
        if (video)
            shiftGopTimeCodes(chunk, 0, frames, framesPerSecond);
        // A header that begins in the last bytes is patched with the next chunk; one that ends
        // there was patched here, and its carried bytes stay so.
        const qsizetype keep = part.atEnd() ? 0 : std::min(kHeaderTail, chunk.size());
        if (!output.write(chunk.constData(), size_t(chunk.size() - keep), reason))
            return false;
        carry = chunk.right(keep);
    }
    if (part.error() != QFile::NoError) {
        *reason = QStringLiteral("cannot read the part \"%1\" back").arg(path);
        return false;
    }
    return true;
}

} // namespace

// Turns finished output pictures into preview pictures, a few a second. Shared by the picture
// threads of a conversion and the wrapper.
class QFFConverterWrapper::PreviewTap
{
public:
    PreviewTap(QSize size, bool on) : m_size(size), m_on(on) {}
    ~PreviewTap() { sws_freeContext(m_scaler); }

    void setOn(bool on) { m_on = on; }
    bool isOn() const { return m_on; }
    void shown() { m_pending = false; }

    //! Called from picture threads; skips the picture when another thread is at it.
    void offer(const AVFrame *frame, const std::function<void(const QImage &)> &deliver)
    {
        if (!m_on || m_pending || !m_mutex.try_lock())
            return;
        std::lock_guard<std::mutex> lock(m_mutex, std::adopt_lock);
        const auto now = std::chrono::steady_clock::now();
        if (m_shownOnce && now - m_last < std::chrono::milliseconds(kPreviewIntervalMs))
            return;
        m_scaler = sws_getCachedContext(
            m_scaler, frame->width, frame->height, AVPixelFormat(frame->format), m_size.width(),
            m_size.height(), AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!m_scaler)
            return;
        // The scaler's vector code writes whole blocks: the lines get room to the next 32
        // pixels, and one line more, before the picture is cut to its size.
        QImage padded((m_size.width() + 31) & ~31, m_size.height() + 1, QImage::Format_RGB32);
        uint8_t *planes[4] = {padded.bits(), nullptr, nullptr, nullptr};
        int lines[4] = {int(padded.bytesPerLine()), 0, 0, 0};
        sws_scale(m_scaler, frame->data, frame->linesize, 0, frame->height, planes, lines);
        const QImage image = padded.copy(0, 0, m_size.width(), m_size.height());
        m_last = now;
        m_shownOnce = true;
        m_pending = true;
        deliver(image);
    }

private:
    const QSize m_size;
    std::atomic<bool> m_on;
    std::atomic<bool> m_pending{false}; // a picture is on its way to the owner's thread
    std::mutex m_mutex;
    SwsContext *m_scaler = nullptr;
    std::chrono::steady_clock::time_point m_last;
    bool m_shownOnce = false;
};

// One conversion on its worker thread. It reports through callbacks that the wrapper turns into
// queued calls on its own thread.
class FfConvertJob
{
public:
    std::vector<FfConvertSettings> parts;
    QString outputPath;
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

bool QFFConverterWrapper::Init(const QString &presetDir, bool, QSize previewSize, int)
{
    Q_UNUSED(presetDir)
    for (AVCodecID codec : {AV_CODEC_ID_MPEG2VIDEO, AV_CODEC_ID_MP2, AV_CODEC_ID_AC3}) {
        if (!avcodec_find_encoder(codec)) {
            Log("Discwright", Scribbit::Error, "The %s encoder is missing",
                avcodec_get_name(codec));
            return false;
        }
    }
    if (previewSize.isValid() && !previewSize.isEmpty()) {
        m_previewSize = previewSize;
        m_preview = std::make_shared<PreviewTap>(previewSize, true);
    }
    return true;
}

bool QFFConverterWrapper::AddTask(const COOutput *output, CIInput *input)
{
    return AddMergeTask(output, 1, input);
}

bool QFFConverterWrapper::AddMergeTask(const COOutput *output, int count, CIInput *inputs)
{
    if (!output || !inputs || count < 1 || m_output || m_state != Idle)
        return false;
    m_output = std::make_unique<COOutput>(*output);
    for (int i = 0; i < count; ++i) {
        Part part;
        part.input = std::make_unique<CIInput>(inputs[i]);
        // The watermark path belongs to the caller's item: keep a copy of the text.
        part.markFile = inputs[i].markFile ? QByteArray(inputs[i].markFile) : QByteArray();
        part.input->markFile = nullptr;
        m_parts.push_back(std::move(part));
    }
    return true;
}

void QFFConverterWrapper::TogglePreview()
{
    if (m_preview)
        m_preview->setOn(!m_preview->isOn());
}

bool QFFConverterWrapper::isPreviewOn() const
{
    return m_preview && m_preview->isOn();
}

void QFFConverterWrapper::showPreviewPicture(const QImage &image)
{
    if (m_preview)
        m_preview->shown();
    if (m_stopSignalled || !isPreviewOn())
        return;
    emit gotOutputPicture(image);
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
    for (size_t i = 0; i < m_parts.size(); ++i) {
        FfConvertSettings settings;
        QString reason;
        if (!buildConvertSettings(*m_output, *m_parts[i].input, m_parts[i].markFile, &settings,
                                  &reason)) {
            if (m_parts.size() > 1)
                reason = QStringLiteral("part %1: %2").arg(i + 1).arg(reason);
            QMetaObject::invokeMethod(
                this, [this, reason] { finish(true, false, 0, reason); }, Qt::QueuedConnection);
            return;
        }
        settings.cpuLimit = m_cpuLimit;
        m_job->outputPath = settings.outputPath;
        // Several parts are converted one by one next to the output, then joined.
        if (m_parts.size() > 1)
            settings.outputPath += QStringLiteral(".part%1").arg(i + 1);
        if (m_preview) {
            std::shared_ptr<PreviewTap> tap = m_preview;
            settings.previewTap = [this, tap](const AVFrame *frame) {
                tap->offer(frame, [this](const QImage &image) {
                    QMetaObject::invokeMethod(
                        this, [this, image] { showPreviewPicture(image); }, Qt::QueuedConnection);
                });
            };
        }
        m_job->parts.push_back(std::move(settings));
    }
    const FfConvertSettings &first = m_job->parts.front();
    Log("Discwright", Scribbit::Information, "Converting %s%s into %s (%s)",
        qUtf8Printable(first.inputPath),
        m_job->parts.size() > 1
            ? qUtf8Printable(QStringLiteral(" and %1 more").arg(m_job->parts.size() - 1))
            : "",
        qUtf8Printable(m_job->outputPath),
        first.wantVideo ? "MPEG-2 video" : first.audioCodec.constData());

    FfConvertJob *job = m_job.get();
    job->thread = std::thread([this, job] {
        auto lastSecond = std::make_shared<std::atomic<int>>(-1);
        double done = 0; // seconds of the parts before the current one
        auto progress = [this, lastSecond, &done](double seconds) {
            const int whole = int(done + seconds);
            if (lastSecond->exchange(whole) != whole) {
                QMetaObject::invokeMethod(
                    this, [this, whole] { reportProgress(whole); }, Qt::QueuedConnection);
            }
        };
        const bool merged = job->parts.size() > 1;
        const bool video = job->parts.front().wantVideo;
        const double frameRate = av_q2d(job->parts.front().frameRate);
        std::vector<int64_t> partFrames;
        bool ok = true;
        QString notice;
        for (FfConvertSettings &part : job->parts) {
            double duration = 0;
            if (video) {
                FfVideoStreamConverter converter(part, job->control, progress);
                ok = converter.run();
                duration = converter.duration();
                if (!converter.notice().isEmpty())
                    notice = converter.notice();
            } else {
                FfAudioConverter converter(part, job->control, progress);
                ok = converter.run();
                duration = converter.duration();
            }
            if (!ok)
                break;
            partFrames.push_back(std::llround(duration * frameRate));
            done += duration;
        }
        if (ok && merged) {
            FfOutputFile output;
            QString reason;
            ok = output.open(job->outputPath, &reason);
            int64_t frames = 0;
            for (size_t i = 0; ok && i < job->parts.size(); ++i) {
                ok = appendPart(job->parts[i].outputPath, output, video, frames,
                                int(std::lround(frameRate)), job->control, &reason);
                frames += partFrames[i];
            }
            if (ok)
                ok = output.commit(&reason);
            if (!ok && !job->control.ending())
                job->control.fail(reason);
        }
        if (merged) {
            for (const FfConvertSettings &part : job->parts)
                QFile::remove(part.outputPath);
        }
        const bool stopped = !ok && job->control.stopped();
        const bool failed = !ok && !stopped;
        const QString failure = failed ? job->control.failure() : QString();
        const double duration = ok ? done : 0;
        QMetaObject::invokeMethod(
            this,
            [this, failed, stopped, duration, failure, notice] {
                finish(failed, stopped, duration, failure, notice);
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
    // The worker posts its end, and is joined there once it has ended: the caller (the GUI
    // thread, mostly) does not wait for the decoder and encoders to put down their current
    // picture. A task that had just finished counts as stopped all the same, as the owner has
    // moved on.
    m_stopRequested = true;
    if (m_job)
        m_job->control.stop();
}

void QFFConverterWrapper::joinWorker()
{
    if (!m_job)
        return;
    m_job->control.stop();
    if (m_job->thread.joinable())
        m_job->thread.join();
}

void QFFConverterWrapper::finish(
    bool failed, bool stopped, double duration, const QString &reason, const QString &notice)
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
    m_notice = failed || stopped ? QString() : notice;
    if (failed) {
        Log("Discwright", Scribbit::Error, "Conversion failed: %s", qUtf8Printable(reason));
        emit gotOutputLog(tr("Conversion failed: %1").arg(reason));
    } else if (stopped)
        Log("Discwright", Scribbit::Information, "Conversion stopped");
    else
        Log("Discwright", Scribbit::Information, "Conversion done: %.3f s", duration);
    // The owner may delete this object in its slot: nothing may follow the signal.
    emit convertStopped(failed, stopped);
}
