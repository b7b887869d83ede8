#include "ffconvertcommon.h"

#include <QFile>

extern "C" {
#include <libavutil/error.h>
}

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

QString ffErrorText(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromUtf8(text);
}

// --- FfControl

void FfControl::pause()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_paused = true;
}

void FfControl::resume()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_paused = false;
    }
    wakeAll();
}

void FfControl::stop()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopped = true;
        m_ending = true;
    }
    wakeAll();
}

void FfControl::fail(const QString &reason)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_failed && !m_stopped) {
            m_failed = true;
            m_failure = reason;
        }
        m_ending = true;
    }
    wakeAll();
}

bool FfControl::wait()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this] { return !m_paused || m_ending; });
    return !m_ending;
}

bool FfControl::stopped() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_stopped;
}

QString FfControl::failure() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_failure;
}

void FfControl::setWakeUp(std::function<void()> wakeUp)
{
    // Waits for a wake-up under way, so that the old one is never called after this returns.
    std::lock_guard<std::mutex> lock(m_wakeMutex);
    m_wakeUp = std::move(wakeUp);
}

void FfControl::wakeAll()
{
    m_changed.notify_all();
    std::lock_guard<std::mutex> lock(m_wakeMutex);
    if (m_wakeUp)
        m_wakeUp();
}

// --- FfOutputFile

FfOutputFile::~FfOutputFile()
{
    discard();
}

bool FfOutputFile::open(const QString &path, QString *reason)
{
    const QByteArray name = QFile::encodeName(path);
    m_fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (m_fd < 0) {
        *reason = QStringLiteral("cannot write \"%1\": %2")
                      .arg(path, QString::fromLocal8Bit(strerror(errno)));
        return false;
    }
    struct stat info;
    // Only a regular file is ours to remove when the conversion does not end well.
    m_created = fstat(m_fd, &info) == 0 && S_ISREG(info.st_mode);
    m_path = path;
    return true;
}

void FfOutputFile::setLimit(qint64 limit, const QString &overLimit)
{
    m_limit = limit;
    m_overLimit = overLimit;
}

bool FfOutputFile::write(const void *data, size_t size, QString *reason)
{
    if (m_limit > 0 && m_written + qint64(size) > m_limit) {
        *reason = m_overLimit;
        return false;
    }
    m_written += qint64(size);
    const char *bytes = static_cast<const char *>(data);
    while (size > 0) {
        const ssize_t done = ::write(m_fd, bytes, size);
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0) {
            *reason = QStringLiteral("writing \"%1\" failed: %2")
                          .arg(m_path, QString::fromLocal8Bit(strerror(done < 0 ? errno : ENOSPC)));
            return false;
        }
        bytes += done;
        size -= size_t(done);
    }
    return true;
}

bool FfOutputFile::commit(QString *reason)
{
    if (m_fd < 0)
        return false;
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0) {
        *reason = QStringLiteral("storing \"%1\" failed: %2")
                      .arg(m_path, QString::fromLocal8Bit(strerror(errno)));
        if (m_created)
            QFile::remove(m_path);
        m_created = false;
        return false;
    }
    m_created = false;
    return true;
}

void FfOutputFile::discard()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (m_created)
        QFile::remove(m_path);
    m_created = false;
}

qint64 ffOutputLimit(double seconds, qint64 bitsPerSecond)
{
    if (!(seconds > 0) || bitsPerSecond <= 0 || !std::isfinite(seconds))
        return 0;
    // Besides the half again, room for the headers and the first pictures of a short title.
    constexpr double kMargin = 1.5;
    constexpr qint64 kSlackBytes = 4 << 20;
    return qint64(kMargin * seconds * double(bitsPerSecond) / 8) + kSlackBytes;
}

QString ffClockText(double seconds, bool withHours)
{
    const qint64 whole = std::max<qint64>(0, qint64(seconds));
    const QLatin1Char zero('0');
    if (withHours)
        return QStringLiteral("%1:%2:%3")
            .arg(whole / 3600)
            .arg(whole / 60 % 60, 2, 10, zero)
            .arg(whole % 60, 2, 10, zero);
    return QStringLiteral("%1:%2").arg(whole / 60).arg(whole % 60, 2, 10, zero);
}

// --- FfSource

bool FfSource::open(const QString &path, QString *reason, const FfControl *control)
{
    if (!QFile::exists(path)) {
        *reason = QStringLiteral("the source \"%1\" does not exist").arg(path);
        return false;
    }
    if (control)
        input.setInterrupt([control] { return control->ending(); });
    if (!input.open(path)) {
        *reason = QStringLiteral("\"%1\" cannot be read as a media file").arg(path);
        return false;
    }
    const AVFormatContext *context = input.format();
    startTime =
        context->start_time != AV_NOPTS_VALUE ? context->start_time / double(AV_TIME_BASE) : 0;
    return true;
}

AVStream *FfSource::stream(int index, AVMediaType kind, QString *reason) const
{
    if (index < 0 || index >= int(format()->nb_streams) ||
        format()->streams[index]->codecpar->codec_type != kind) {
        *reason = QStringLiteral("the source has no %1 stream %2")
                      .arg(QString::fromUtf8(av_get_media_type_string(kind)))
                      .arg(index);
        return nullptr;
    }
    return format()->streams[index];
}

void FfSource::seek(double seconds)
{
    if (seconds <= 0)
        return;
    const int64_t target = int64_t((seconds + startTime) * AV_TIME_BASE);
    // A source that cannot seek (a still picture) is read from its start; frames before the
    // wanted time are dropped by the readers in any case.
    avformat_seek_file(format(), -1, INT64_MIN, target, target, 0);
}

double FfSource::seconds(int64_t timestamp, AVRational timeBase) const
{
    return timestamp * av_q2d(timeBase) - startTime;
}

FfCodecPtr openDecoder(const AVStream *stream, int threads, QString *reason)
{
    const AVCodec *codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec) {
        *reason = QStringLiteral("no decoder for %1")
                      .arg(QString::fromUtf8(avcodec_get_name(stream->codecpar->codec_id)));
        return nullptr;
    }
    FfCodecPtr context(avcodec_alloc_context3(codec));
    int result = avcodec_parameters_to_context(context.get(), stream->codecpar);
    if (result >= 0) {
        context->pkt_timebase = stream->time_base;
        context->thread_count = threads;
        context->thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
        result = avcodec_open2(context.get(), codec, nullptr);
    }
    if (result < 0) {
        *reason = QStringLiteral("cannot open the %1 decoder: %2")
                      .arg(QString::fromUtf8(codec->name), ffErrorText(result));
        return nullptr;
    }
    return context;
}

void ffReturnLargeBlocks()
{
#ifdef __GLIBC__
    // glibc maps a large block on its own, but each time such a block is freed it raises the
    // size from which it does so to that block's (up to 32 MB), so after a few freed pictures
    // the packets, pictures and coded GOPs that a conversion's threads pass to one another come
    // from the arenas, where what is freed stays held between blocks still in use. A fixed
    // size keeps them mapped apart and gives them back when freed (1080p, 15 CPUs: peak RSS
    // 284 to 279 MB clean and 292 to 283 MB noisy, highest of five 291 and 299 to 284 and 290,
    // at the same speed). It holds for the whole program from the first conversion on.
    constexpr int kMapFrom = 256 * 1024;
    static std::once_flag once;
    std::call_once(once, [] { mallopt(M_MMAP_THRESHOLD, kMapFrom); });
#endif
}
