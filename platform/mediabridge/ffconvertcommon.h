#pragma once

#include "fflocalinput.h"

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
    //! Refuses to write past limit bytes (0: no limit), failing with overLimit as the reason.
    void setLimit(qint64 limit, const QString &overLimit);
    bool write(const void *data, size_t size, QString *reason);
    //! Closes the file; false when the last bytes could not be stored.
    bool commit(QString *reason);

private:
    void discard();

    QString m_path;
    int m_fd = -1;
    bool m_created = false;
    qint64 m_written = 0;
    qint64 m_limit = 0;
    QString m_overLimit;
};

//! The most a converted stream may grow to: half again its estimate from bit rate and length,
//! so that a source whose timing runs away never fills the disk; 0 when nothing is known.
qint64 ffOutputLimit(double seconds, qint64 bitsPerSecond);
//! "M:SS", or "H:MM:SS" with long set, of a number of seconds.
QString ffClockText(double seconds, bool withHours = false);

// An opened local source with its streams read, through the guarded opener: nothing but the
// file itself is ever opened.
struct FfSource
{
    FfLocalInput input;
    //! Seconds of the source's first timestamp; stream times are taken relative to it.
    double startTime = 0;

    //! Opens the source; with a control, every open and read gives up once the work is ending,
    //! so a stop never waits on a read (a long damaged tail can hold one for many seconds).
    bool open(const QString &path, QString *reason, const FfControl *control = nullptr);
    AVFormatContext *format() const { return input.format(); }
    //! The stream with this index when it is of the given kind, else null with the reason.
    AVStream *stream(int index, AVMediaType kind, QString *reason) const;
    //! Seeks so that the next packets start at or before seconds (relative to the start).
    void seek(double seconds);
    double seconds(int64_t timestamp, AVRational timeBase) const;
};

//! Has large memory blocks mapped on their own and given back when freed, from now on for the
//! whole process (once; glibc only).
void ffReturnLargeBlocks();

//! Opens a decoder for the stream; threads 0 picks one per core.
FfCodecPtr openDecoder(const AVStream *stream, int threads, QString *reason);
