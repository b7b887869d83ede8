#pragma once

#include <QString>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/frame.h>
}

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

struct AVFormatContextDeleter
{
    void operator()(AVFormatContext *context) const { avformat_close_input(&context); }
};
struct AVCodecContextDeleter
{
    void operator()(AVCodecContext *context) const { avcodec_free_context(&context); }
};
struct AVFrameDeleter
{
    void operator()(AVFrame *frame) const { av_frame_free(&frame); }
};
struct AVPacketDeleter
{
    void operator()(AVPacket *packet) const { av_packet_free(&packet); }
};
using AVFormatContextPtr = std::unique_ptr<AVFormatContext, AVFormatContextDeleter>;
using AVCodecContextPtr = std::unique_ptr<AVCodecContext, AVCodecContextDeleter>;
using AVFramePtr = std::unique_ptr<AVFrame, AVFrameDeleter>;
using AVPacketPtr = std::unique_ptr<AVPacket, AVPacketDeleter>;

//! FFmpeg's text for an error code.
QString ffErrorText(int code);

// Pause and stop requests shared by every thread of one conversion. Threads call wait() between
// units of work: it holds them while paused and tells them to give up once stopped or failed.
class FfControl
{
public:
    void pause();
    void resume();
    void stop();
    //! Records the first failure and makes every thread give up.
    void fail(const QString &reason);

    //! Blocks while paused; false once the work is to end.
    bool wait();
    bool ending() const { return m_ending.load(std::memory_order_relaxed); }
    bool stopped() const;
    bool failed() const;
    QString failure() const;

    //! Called whenever the state moves, so that threads blocked on queues of their own look at
    //! ending() again. Nobody may stop, fail or resume while holding a lock that wakeUp takes.
    void setWakeUp(std::function<void()> wakeUp);

private:
    void wakeAll();

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_paused = false;
    bool m_stopped = false;
    bool m_failed = false;
    QString m_failure;
    std::atomic<bool> m_ending{false};
    std::mutex m_wakeMutex;
    std::function<void()> m_wakeUp;
};

// The output file, written with plain system calls so that every failed write (a full disk) is
// seen. A file this object created is removed again unless commit() succeeded.
class FfOutputFile
{
public:
    ~FfOutputFile();
    bool open(const QString &path, QString *reason);
    bool write(const void *data, size_t size, QString *reason);
    //! Closes the file; false when the last bytes could not be stored.
    bool commit(QString *reason);
    qint64 written() const { return m_written; }

private:
    void discard();

    QString m_path;
    int m_fd = -1;
    bool m_created = false;
    qint64 m_written = 0;
};

// An opened local source with its streams read.
struct FfSource
{
    AVFormatContextPtr format;
    //! Seconds of the source's first timestamp; stream times are taken relative to it.
    double startTime = 0;

    //! Opens a local file; only the "file" protocol is allowed, so that playlists inside a file
    //! cannot reach other places, and picture names are never taken as patterns.
    bool open(const QString &path, QString *reason);
    //! The stream with this index when it is of the given kind, else null with the reason.
    AVStream *stream(int index, AVMediaType kind, QString *reason) const;
    //! Seeks so that the next packets start at or before seconds (relative to the start).
    void seek(double seconds, int streamIndex);
    double seconds(int64_t timestamp, AVRational timeBase) const;
};

//! Opens a decoder for the stream; threads 0 picks one per core.
AVCodecContextPtr openDecoder(const AVStream *stream, int threads, QString *reason);
