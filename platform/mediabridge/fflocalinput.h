#pragma once

#include "mediabridge_global.h"

#include <QByteArray>
#include <QString>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

// A user's local media file opened for reading through FFmpeg, such that nothing but that file
// is ever opened: only the "file" protocol, every nested open (playlists, sequences, references)
// refused, and demuxers that read what a file names refused outright. Only regular files are
// opened (a FIFO or a device would block the reader). Every open and read can be cut short.
class MEDIABRIDGE_EXPORT FfLocalInput
{
public:
    FfLocalInput() = default;
    ~FfLocalInput();
    FfLocalInput(const FfLocalInput &) = delete;
    FfLocalInput &operator=(const FfLocalInput &) = delete;

    //! Opens path (a plain local path, or "ufile:" and one) and reads its stream information;
    //! false for anything that is not a readable, non-empty local media file.
    bool open(const QString &path, const AVInputFormat *forced = nullptr);
    void close();
    AVFormatContext *format() const { return m_format; }

    //! Every open and read of this input gives up once shouldStop answers true (set before
    //! open; called on the reading thread).
    void setInterrupt(std::function<bool()> shouldStop) { m_shouldStop = std::move(shouldStop); }
    //! Every open and read gives up once this long has passed since open() began.
    void setTimeLimit(std::chrono::milliseconds limit) { m_timeLimit = limit; }
    //! True when the time limit cut an open or read short.
    bool timedOut() const { return m_timedOut.load(); }

private:
    static int interrupted(void *opaque);

    static int openNested(AVFormatContext *context,
                          AVIOContext **pb,
                          const char *url,
                          int flags,
                          AVDictionary **options);

    QByteArray m_url;
    int (*m_defaultOpen)(AVFormatContext *, AVIOContext **, const char *, int, AVDictionary **) =
        nullptr;
    AVFormatContext *m_format = nullptr;
    std::function<bool()> m_shouldStop;
    std::chrono::milliseconds m_timeLimit{-1};
    std::chrono::steady_clock::time_point m_deadline;
    std::atomic<bool> m_timedOut{false};
};

struct FfCodecCloser
{
    void operator()(AVCodecContext *context) const { avcodec_free_context(&context); }
};
struct FfFrameFree
{
    void operator()(AVFrame *frame) const { av_frame_free(&frame); }
};
struct FfPacketFree
{
    void operator()(AVPacket *packet) const { av_packet_free(&packet); }
};
using FfCodecPtr = std::unique_ptr<AVCodecContext, FfCodecCloser>;
using FfFramePtr = std::unique_ptr<AVFrame, FfFrameFree>;
using FfPacketPtr = std::unique_ptr<AVPacket, FfPacketFree>;

inline bool ffValidRational(AVRational value)
{
    return value.num > 0 && value.den > 0;
}

//! An opened decoder for a stream, or null.
FfCodecPtr ffOpenDecoder(const AVStream *stream, AVDictionary **options = nullptr);
