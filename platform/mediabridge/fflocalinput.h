#pragma once

#include <QByteArray>
#include <QString>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <memory>

// A user's local media file opened for reading through FFmpeg, such that nothing but that file
// is ever opened: only the "file" protocol, every nested open (playlists, sequences, references)
// refused, and demuxers that read what a file names refused outright.
class FfLocalInput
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

private:
    static int openNested(AVFormatContext *context,
                          AVIOContext **pb,
                          const char *url,
                          int flags,
                          AVDictionary **options);

    QByteArray m_url;
    int (*m_defaultOpen)(AVFormatContext *, AVIOContext **, const char *, int, AVDictionary **) =
        nullptr;
    AVFormatContext *m_format = nullptr;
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
