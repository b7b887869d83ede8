/*
 * Reads what a local media file says about itself into a plain record and can decode one upright
 * picture from it. The probe opens the file through FfLocalInput, settles the length, fills in the
 * first usable video stream and as many audio and subtitle streams as the record holds, and makes
 * the thumbnail last. These steps share one AVFormatContext and its read position, so a step that
 * reads packets has to be followed by a seek before the next one can read. One time limit, counted
 * from the open, covers them all; an expired limit shows up as a failed read.
 */
#include "ffmediaprobe.h"

#include "fflocalinput.h"
#include "fixedtext.h"

#include <QCoreApplication>
#include <QTransform>

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/display.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

namespace {

// Packets read at most while looking for a picture, so that a damaged file cannot make the
// probe read all of it.
constexpr int kMaxThumbnailPackets = 600;
// Clips longer than this get their picture from a little way in, past fades from black.
constexpr double kShortClipSeconds = 3.0;
// The offset is a tenth of the length up to this cap: 6 s into a one-minute clip, 10 s into a
// two-hour film.
constexpr double kThumbnailMaxOffsetSeconds = 10.0;

struct ScaleFree
{
    void operator()(SwsContext *context) const { sws_freeContext(context); }
};

// Zero and negative values become 0, and a rate of 3000000000 becomes 2147483647 instead of
// wrapping to a negative number.
qint32 clampToInt(int64_t value)
{
    if (value <= 0)
        return 0;
    return value > std::numeric_limits<qint32>::max() ? std::numeric_limits<qint32>::max()
                                                      : qint32(value);
}

// Turns NaN, infinity and negative lengths into 0, which therefore stands for an unknown length.
double finiteOrZero(double value)
{
    return std::isfinite(value) && value > 0.0 ? value : 0.0;
}

// Seconds from the container's own duration if it has one, else from the longest stream; 0 when
// neither gives a length. A stream duration of 900000 in a time base of 1/90000 counts as 10 s.
double durationOf(const AVFormatContext *context)
{
    if (context->duration != AV_NOPTS_VALUE && context->duration > 0)
        return finiteOrZero(double(context->duration) / AV_TIME_BASE);
    double longest = 0.0;
    for (unsigned i = 0; i < context->nb_streams; ++i) {
        const AVStream *stream = context->streams[i];
        if (stream->duration != AV_NOPTS_VALUE && ffValidRational(stream->time_base))
            longest = std::max(longest, finiteOrZero(stream->duration * av_q2d(stream->time_base)));
    }
    return longest;
}

// A text field filled from FFmpeg's text; a text too long for the field leaves it empty.
template <std::size_t N>
void setText(char (&field)[N], const char *text)
{
    // Null text, such as a missing language tag, empties the field as well.
    if (!text || !FixedText::write(field, QByteArray(text)))
        field[0] = '\0';
}

// The returned text belongs to the stream's metadata, so it has to be copied before the input is
// closed.
const char *languageOf(const AVStream *stream)
{
    const AVDictionaryEntry *entry = av_dict_get(stream->metadata, "language", nullptr, 0);
    return entry ? entry->value : nullptr;
}

// Cover art in a music file also appears as a video stream; leaving out attached pictures keeps
// such a file from counting as video.
bool isPictureStream(const AVStream *stream)
{
    const AVCodecParameters *parameters = stream->codecpar;
    return parameters->codec_type == AVMEDIA_TYPE_VIDEO &&
           !(stream->disposition & AV_DISPOSITION_ATTACHED_PIC) && parameters->width > 0 &&
           parameters->height > 0;
}

// With a quarter turn, a stored 1920x1080 picture is reported as 1080x1920 and a sample aspect of
// 4:3 as 3:4.
void fillVideo(AVFormatContext *context, AVStream *stream, AVFileMediaInfo &info)
{
    const AVCodecParameters *parameters = stream->codecpar;
    info.hasVideo = 1;
    info.videoStreamId = stream->index;
    info.rotation = FfMediaProbe::rotationOf(stream);
    const bool quarterTurn = info.rotation == 90 || info.rotation == 270;
    // Everything after the probe works on the picture as it is shown.
    info.width = quarterTurn ? parameters->height : parameters->width;
    info.height = quarterTurn ? parameters->width : parameters->height;
    const AVRational aspect = av_guess_sample_aspect_ratio(context, stream, nullptr);
    info.sampleAspectNum = ffValidRational(aspect) ? aspect.num : 1;
    info.sampleAspectDen = ffValidRational(aspect) ? aspect.den : 1;
    if (quarterTurn)
        std::swap(info.sampleAspectNum, info.sampleAspectDen);
    // The average rate is preferred. If neither rate is usable the result is 0/1: a numerator of 0
    // means unknown, while the denominator can still be divided by.
    AVRational rate = stream->avg_frame_rate;
    if (!ffValidRational(rate))
        rate = stream->r_frame_rate;
    info.frameRateNum = ffValidRational(rate) ? rate.num : 0;
    info.frameRateDen = ffValidRational(rate) ? rate.den : 1;
    setText(info.videoCodec, avcodec_get_name(parameters->codec_id));
    // An unknown field order counts as progressive.
    info.interlaced = parameters->field_order != AV_FIELD_PROGRESSIVE &&
                      parameters->field_order != AV_FIELD_UNKNOWN;
}

// The number is the place among the audio streams, while streamId is the index among all streams
// of the file. The entry must come in zeroed, because the layout is left untouched when it cannot
// be described.
void fillAudio(const AVStream *stream, AVAudioStreamInfo &entry, int number)
{
    const AVCodecParameters *parameters = stream->codecpar;
    entry.streamNumber = number;
    entry.streamId = stream->index;
    entry.sampleRate = std::max(parameters->sample_rate, 0);
    entry.channels = std::max(parameters->ch_layout.nb_channels, 0);
    char layout[64] = {};
    if (entry.channels > 0 &&
        av_channel_layout_describe(&parameters->ch_layout, layout, sizeof layout) > 0)
        setText(entry.channelLayout, layout);
    setText(entry.codecName, avcodec_get_name(parameters->codec_id));
    entry.bitRate = clampToInt(parameters->bit_rate);
    setText(entry.language, languageOf(stream));
}

// Scales a frame to fit the bound with square pixels. A 720x576 frame with sample aspect 16:15 is
// shown as 768x576, which becomes 160x120 in a bound of 160x160.
QImage toImage(const AVFrame *frame, AVRational sampleAspect, QSize bound)
{
    if (frame->width <= 0 || frame->height <= 0 || frame->format < 0)
        return QImage();
    const double displayWidth =
        frame->width * (ffValidRational(sampleAspect) ? av_q2d(sampleAspect) : 1.0);
    QSize size = QSize(std::max(1, int(std::lround(displayWidth))), frame->height)
                     .scaled(bound, Qt::KeepAspectRatio);
    // A very flat picture can round to nothing: 4000x10 in a bound of 160x120 gives a height of 0,
    // which is raised to 1 here.
    size = size.expandedTo(QSize(1, 1)).boundedTo(bound);
    std::unique_ptr<SwsContext, ScaleFree> scaler(
        sws_getContext(frame->width, frame->height, AVPixelFormat(frame->format), size.width(),
                       size.height(), AV_PIX_FMT_RGB32, SWS_BILINEAR, nullptr, nullptr, nullptr));
    if (!scaler)
        return QImage();
    // Both RGB32 formats mean 32-bit words in the machine's own byte order, so the scaler can
    // write straight into the image.
    QImage image(size, QImage::Format_RGB32);
    uint8_t *planes[4] = {image.bits(), nullptr, nullptr, nullptr};
    int strides[4] = {int(image.bytesPerLine()), 0, 0, 0};
    if (sws_scale(scaler.get(), frame->data, frame->linesize, 0, frame->height, planes, strides) <=
        0)
        return QImage();
    return image;
}

// Decodes the first picture at or after the current read position.
bool decodeOnePicture(AVFormatContext *context,
                      AVCodecContext *decoder,
                      int streamIndex,
                      AVFrame *frame)
{
    FfPacketPtr packet(av_packet_alloc());
    if (!packet)
        return false;
    // Packets of other streams count towards the limit too, if the demuxer still delivers them.
    for (int read = 0; read < kMaxThumbnailPackets; ++read) {
        const int status = av_read_frame(context, packet.get());
        if (status < 0)
            break;
        const bool ours = packet->stream_index == streamIndex;
        // A packet the decoder rejects is skipped rather than ending the search, and a decoder
        // that needs more input before it yields a picture simply gets the next packet.
        const bool sent = ours && avcodec_send_packet(decoder, packet.get()) >= 0;
        av_packet_unref(packet.get());
        if (sent && avcodec_receive_frame(decoder, frame) >= 0)
            return true;
    }
    // Pictures still held by the decoder at the end of the file.
    avcodec_send_packet(decoder, nullptr);
    return avcodec_receive_frame(decoder, frame) >= 0;
}

// The length of what a file holds: its stretches of packets, leaving out jumps of the
// timestamps (a stretch of kTimestampJumpSeconds or more without any packet, or a step back).
// Reads packets only, without decoding; false when it could not read to the end.
bool contentLength(AVFormatContext *context, double *length)
{
    FfPacketPtr packet(av_packet_alloc());
    if (!packet)
        return false;
    // Packets covering 0 to 60 s followed by packets covering 36000 to 36030 s form two stretches,
    // 60 + 30 = 90 s in total.
    double total = 0;
    double segmentStart = 0, segmentEnd = 0;
    bool inSegment = false;
    for (;;) {
        const int status = av_read_frame(context, packet.get());
        if (status == AVERROR_EOF)
            break;
        // An error other than the end of the file, the time limit included, gives no length at
        // all, so a partial sum is never taken for the whole.
        if (status < 0)
            return false;
        const AVStream *stream = context->streams[packet->stream_index];
        const int64_t stamp = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
        if (stamp != AV_NOPTS_VALUE && ffValidRational(stream->time_base)) {
            const double time = stamp * av_q2d(stream->time_base);
            const double end = time + std::max<int64_t>(packet->duration, 0) *
                                          av_q2d(stream->time_base);
            // The gap is measured from the latest end seen in any stream, so a sparse stream does
            // not split a stretch that another one fills.
            if (!inSegment || time > segmentEnd + FfMediaProbe::kTimestampJumpSeconds ||
                time < segmentStart - FfMediaProbe::kTimestampJumpSeconds) {
                if (inSegment)
                    total += segmentEnd - segmentStart;
                segmentStart = time;
                segmentEnd = end;
                inSegment = true;
            } else {
                // Packets of different streams overlap and may come out of order, so a later
                // packet can end earlier than one already counted.
                segmentEnd = std::max(segmentEnd, end);
            }
        }
        av_packet_unref(packet.get());
    }
    // The last stretch has no jump after it to close it.
    if (inSegment)
        total += segmentEnd - segmentStart;
    *length = finiteOrZero(total);
    return true;
}

// Whether the length a file's header gives is far more than its streams could fill: what a
// jump of the timestamps looks like (a 10-hour "length" of a clip of a few megabytes).
bool lengthLooksInflated(const AVFormatContext *context, double duration, int64_t fileSize)
{
    int64_t streamRates = 0;
    for (unsigned i = 0; i < context->nb_streams; ++i)
        streamRates += std::max<int64_t>(context->streams[i]->codecpar->bit_rate, 0);
    // Without stream rates or a file size there is nothing to compare with, and the header's
    // length stands.
    if (streamRates <= 0 || fileSize <= 0)
        return false;
    constexpr double kSlack = 2.0;
    constexpr double kMinimumBytes = 1 << 20;
    // Ten hours at 4 Mbit/s would need 18 GB; a 5 MB file allows about 11 MB here, so that length
    // is flagged. The fixed part keeps tiny files from being flagged over small differences.
    return duration * double(streamRates) / 8 > kSlack * double(fileSize) + kMinimumBytes;
}

// Tries a little way into longer clips first, then falls back to reading on from the start. It
// changes the discard flags and the read position of the shared context, so anything that needs
// the other streams must run before it.
QImage thumbnailOf(AVFormatContext *context, AVStream *stream, double duration, QSize bound)
{
    FfCodecPtr decoder = ffOpenDecoder(stream);
    FfFramePtr frame(av_frame_alloc());
    if (!decoder || !frame)
        return QImage();

    // Every other stream is skipped while reading.
    for (unsigned i = 0; i < context->nb_streams; ++i)
        context->streams[i]->discard = int(i) == stream->index ? AVDISCARD_DEFAULT : AVDISCARD_ALL;

    bool decoded = false;
    if (duration > kShortClipSeconds && ffValidRational(stream->time_base)) {
        const double offset = std::min(duration / 10.0, kThumbnailMaxOffsetSeconds);
        // An offset of 6 s in a time base of 1/90000 is 540000 ticks. The start time is added
        // because a file's timestamps need not begin at 0.
        int64_t target = int64_t(offset / av_q2d(stream->time_base));
        if (stream->start_time != AV_NOPTS_VALUE)
            target += stream->start_time;
        // Seeking backward lands on a key frame at or before the target, where decoding can start;
        // the picture may thus be earlier than the offset.
        if (av_seek_frame(context, stream->index, target, AVSEEK_FLAG_BACKWARD) >= 0) {
            avcodec_flush_buffers(decoder.get());
            decoded = decodeOnePicture(context, decoder.get(), stream->index, frame.get());
        }
        if (!decoded) {
            // Some files cannot seek: start again from the beginning.
            avformat_seek_file(context, -1, std::numeric_limits<int64_t>::min(), 0, 0, 0);
            // The failed attempt may have left the decoder draining, and it takes no new packets
            // until it is flushed.
            avcodec_flush_buffers(decoder.get());
        }
    }
    if (!decoded)
        decoded = decodeOnePicture(context, decoder.get(), stream->index, frame.get());
    if (!decoded)
        return QImage();
    const AVRational aspect = av_guess_sample_aspect_ratio(context, stream, frame.get());
    const int rotation = FfMediaProbe::rotationOf(stream);
    if (rotation == 0)
        return toImage(frame.get(), aspect, bound);
    // Scaled in the stored shape, then turned upright.
    const bool quarterTurn = rotation == 90 || rotation == 270;
    // For a quarter turn in a bound of 160x120 the stored picture is fitted into 120x160, so that
    // it fits the bound once turned.
    const QImage stored =
        toImage(frame.get(), aspect, quarterTurn ? bound.transposed() : bound);
    return stored.isNull() ? stored : stored.transformed(QTransform().rotate(rotation));
}

} // namespace

namespace FfMediaProbe {

int rotationOf(const AVStream *stream)
{
    const uint8_t *matrix = av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, nullptr);
    if (!matrix)
        return 0;
    const double counterClockwise = av_display_rotation_get(reinterpret_cast<const int32_t *>(matrix));
    // FFmpeg answers NaN for a matrix that cannot be inverted; such a stream counts as upright.
    if (!std::isfinite(counterClockwise))
        return 0;
    // Only quarter turns occur in practice; anything else is taken to the nearest one.
    const int quarter = int(std::lround(-counterClockwise / 90.0));
    // FFmpeg's angle runs counterclockwise, so 90 gives a quarter of -1, which wraps to 3 and
    // returns 270 clockwise. Adding 4 is needed because % keeps the sign in C++.
    return ((quarter % 4) + 4) % 4 * 90;
}

// On false, info may already be partly filled, so callers must go by the result first.
bool probe(const QString &path,
           AVFileMediaInfo &info,
           QSize thumbnailSize,
           QImage *thumbnail,
           QString *reason)
{
    std::memset(&info, 0, sizeof info);
    if (thumbnail)
        *thumbnail = QImage();
    if (reason)
        reason->clear();
    FfLocalInput input;
    // Must come before open(), which works out its deadline from the limit.
    input.setTimeLimit(std::chrono::milliseconds(kTimeLimitMs));
    // Returns false in every case so that failure paths can return it directly; the reason is set
    // only if the limit was what stopped the reading.
    const auto timedOut = [&] {
        if (reason && input.timedOut())
            *reason = QCoreApplication::translate("FfMediaProbe",
                                                  "The file could not be read in time.");
        return false;
    };
    if (!input.open(path))
        return timedOut();
    AVFormatContext *format = input.format();

    info.duration = durationOf(format);
    // The packet pass reads the whole file, so it runs only when the header's length looks wrong.
    if (format->pb && lengthLooksInflated(format, info.duration, avio_size(format->pb))) {
        double length = 0;
        if (!contentLength(format, &length))
            return timedOut();
        info.duration = length;
        // The pass above stopped at the end of the file, while the thumbnail of a short clip is
        // read from the current position.
        avformat_seek_file(format, -1, std::numeric_limits<int64_t>::min(), 0, 0, 0);
    }
    info.bitRate = clampToInt(format->bit_rate);
    // Zero is a valid stream index, so the zeroed record would otherwise point at the first
    // stream.
    info.videoStreamId = -1;
    // Callers divide by these even for a file without video.
    info.sampleAspectNum = 1;
    info.sampleAspectDen = 1;
    info.frameRateDen = 1;
    AVStream *video = nullptr;
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        AVStream *stream = format->streams[i];
        switch (stream->codecpar->codec_type) {
        case AVMEDIA_TYPE_VIDEO:
            if (!video && isPictureStream(stream)) {
                video = stream;
                fillVideo(format, stream, info);
            }
            break;
        case AVMEDIA_TYPE_AUDIO:
            // The count doubles as the index of the next free entry; streams beyond the array are
            // left out.
            if (info.audioCount < AVFileMediaInfo::kMaxAudioStreams) {
                fillAudio(stream, info.audio[info.audioCount], info.audioCount);
                ++info.audioCount;
            }
            break;
        case AVMEDIA_TYPE_SUBTITLE:
            if (info.subtitleCount < AVFileMediaInfo::kMaxSubtitleStreams) {
                AVSubtitleStreamInfo &entry = info.subtitle[info.subtitleCount];
                entry.streamNumber = info.subtitleCount;
                entry.streamId = stream->index;
                setText(entry.language, languageOf(stream));
                ++info.subtitleCount;
            }
            break;
        default:
            break;
        }
    }
    if (!video && info.audioCount == 0 && info.subtitleCount == 0)
        return false;

    if (video && thumbnail && thumbnailSize.width() > 0 && thumbnailSize.height() > 0) {
        *thumbnail = thumbnailOf(format, video, info.duration, thumbnailSize);
    }
    // A read cut short while making the thumbnail only looks like a missing picture there, so the
    // limit is checked once more.
    if (input.timedOut())
        return timedOut();
    return true;
}

} // namespace FfMediaProbe
