#include "ffmediaprobe.h"

#include "fixedtext.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringList>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

namespace {

// Demuxers that read other files or network addresses named inside the file, or that turn plain
// text into pictures: a user's file must be media in itself.
const char *const kRefusedFormats[] = {
    "concat", "hls",  "dash", "imf",        "webm_dash_manifest",
    "sdp",    "rtp",  "rtsp", "ffmetadata", "tty",
    "bin",    "xbin", "adf",  "idf",
};

// Packets read at most while looking for a picture, so that a damaged file cannot make the
// probe read all of it.
constexpr int kMaxThumbnailPackets = 600;
// Clips longer than this get their picture from a little way in, past fades from black.
constexpr double kShortClipSeconds = 3.0;
constexpr double kThumbnailMaxOffsetSeconds = 10.0;

struct OpenGuard
{
    QByteArray url;
    int (*defaultOpen)(AVFormatContext *, AVIOContext **, const char *, int, AVDictionary **);
};

// Every file a demuxer opens goes through here: only the probed file itself, read-only.
int openOnlyTheProbedFile(
    AVFormatContext *context, AVIOContext **pb, const char *url, int flags, AVDictionary **options)
{
    const auto *guard = static_cast<const OpenGuard *>(context->opaque);
    if (!guard || !url || (flags & AVIO_FLAG_WRITE) || guard->url != url)
        return AVERROR(EPERM);
    return guard->defaultOpen(context, pb, url, flags, options);
}

struct FormatCloser
{
    void operator()(AVFormatContext *context) const { avformat_close_input(&context); }
};
struct CodecCloser
{
    void operator()(AVCodecContext *context) const { avcodec_free_context(&context); }
};
struct FrameFree
{
    void operator()(AVFrame *frame) const { av_frame_free(&frame); }
};
struct PacketFree
{
    void operator()(AVPacket *packet) const { av_packet_free(&packet); }
};
struct ScaleFree
{
    void operator()(SwsContext *context) const { sws_freeContext(context); }
};

using FormatPtr = std::unique_ptr<AVFormatContext, FormatCloser>;

qint32 clampToInt(int64_t value)
{
    if (value <= 0)
        return 0;
    return value > std::numeric_limits<qint32>::max() ? std::numeric_limits<qint32>::max()
                                                      : qint32(value);
}

bool validRational(AVRational value)
{
    return value.num > 0 && value.den > 0;
}

double finiteOrZero(double value)
{
    return std::isfinite(value) && value > 0.0 ? value : 0.0;
}

double durationOf(const AVFormatContext *context)
{
    if (context->duration != AV_NOPTS_VALUE && context->duration > 0)
        return finiteOrZero(double(context->duration) / AV_TIME_BASE);
    double longest = 0.0;
    for (unsigned i = 0; i < context->nb_streams; ++i) {
        const AVStream *stream = context->streams[i];
        if (stream->duration != AV_NOPTS_VALUE && validRational(stream->time_base))
            longest = std::max(longest, finiteOrZero(stream->duration * av_q2d(stream->time_base)));
    }
    return longest;
}

// A text field filled from FFmpeg's text; a text too long for the field leaves it empty.
template <std::size_t N>
void setText(char (&field)[N], const char *text)
{
    if (!text || !FixedText::write(field, QByteArray(text)))
        field[0] = '\0';
}

const char *languageOf(const AVStream *stream)
{
    const AVDictionaryEntry *entry = av_dict_get(stream->metadata, "language", nullptr, 0);
    return entry ? entry->value : nullptr;
}

bool isPictureStream(const AVStream *stream)
{
    const AVCodecParameters *parameters = stream->codecpar;
    return parameters->codec_type == AVMEDIA_TYPE_VIDEO &&
           !(stream->disposition & AV_DISPOSITION_ATTACHED_PIC) && parameters->width > 0 &&
           parameters->height > 0;
}

void fillVideo(AVFormatContext *context, AVStream *stream, AVFileMediaInfo &info)
{
    const AVCodecParameters *parameters = stream->codecpar;
    info.hasVideo = 1;
    info.videoStreamId = stream->index;
    info.width = parameters->width;
    info.height = parameters->height;
    const AVRational aspect = av_guess_sample_aspect_ratio(context, stream, nullptr);
    info.sampleAspectNum = validRational(aspect) ? aspect.num : 1;
    info.sampleAspectDen = validRational(aspect) ? aspect.den : 1;
    AVRational rate = stream->avg_frame_rate;
    if (!validRational(rate))
        rate = stream->r_frame_rate;
    info.frameRateNum = validRational(rate) ? rate.num : 0;
    info.frameRateDen = validRational(rate) ? rate.den : 1;
    setText(info.videoCodec, avcodec_get_name(parameters->codec_id));
    info.interlaced = parameters->field_order != AV_FIELD_PROGRESSIVE &&
                      parameters->field_order != AV_FIELD_UNKNOWN;
}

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

QImage toImage(const AVFrame *frame, AVRational sampleAspect, QSize bound)
{
    if (frame->width <= 0 || frame->height <= 0 || frame->format < 0)
        return QImage();
    const double displayWidth =
        frame->width * (validRational(sampleAspect) ? av_q2d(sampleAspect) : 1.0);
    QSize size = QSize(std::max(1, int(std::lround(displayWidth))), frame->height)
                     .scaled(bound, Qt::KeepAspectRatio);
    size = size.expandedTo(QSize(1, 1)).boundedTo(bound);
    std::unique_ptr<SwsContext, ScaleFree> scaler(
        sws_getContext(frame->width, frame->height, AVPixelFormat(frame->format), size.width(),
                       size.height(), AV_PIX_FMT_RGB32, SWS_BILINEAR, nullptr, nullptr, nullptr));
    if (!scaler)
        return QImage();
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
    std::unique_ptr<AVPacket, PacketFree> packet(av_packet_alloc());
    if (!packet)
        return false;
    for (int read = 0; read < kMaxThumbnailPackets; ++read) {
        const int status = av_read_frame(context, packet.get());
        if (status < 0)
            break;
        const bool ours = packet->stream_index == streamIndex;
        const bool sent = ours && avcodec_send_packet(decoder, packet.get()) >= 0;
        av_packet_unref(packet.get());
        if (sent && avcodec_receive_frame(decoder, frame) >= 0)
            return true;
    }
    // Pictures still held by the decoder at the end of the file.
    avcodec_send_packet(decoder, nullptr);
    return avcodec_receive_frame(decoder, frame) >= 0;
}

QImage thumbnailOf(AVFormatContext *context, AVStream *stream, double duration, QSize bound)
{
    const AVCodec *codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec)
        return QImage();
    std::unique_ptr<AVCodecContext, CodecCloser> decoder(avcodec_alloc_context3(codec));
    if (!decoder || avcodec_parameters_to_context(decoder.get(), stream->codecpar) < 0)
        return QImage();
    // One picture: a single thread starts faster than a pool.
    decoder->thread_count = 1;
    if (avcodec_open2(decoder.get(), codec, nullptr) < 0)
        return QImage();
    std::unique_ptr<AVFrame, FrameFree> frame(av_frame_alloc());
    if (!frame)
        return QImage();

    // Every other stream is skipped while reading.
    for (unsigned i = 0; i < context->nb_streams; ++i)
        context->streams[i]->discard = int(i) == stream->index ? AVDISCARD_DEFAULT : AVDISCARD_ALL;

    bool decoded = false;
    if (duration > kShortClipSeconds && validRational(stream->time_base)) {
        const double offset = std::min(duration / 10.0, kThumbnailMaxOffsetSeconds);
        int64_t target = int64_t(offset / av_q2d(stream->time_base));
        if (stream->start_time != AV_NOPTS_VALUE)
            target += stream->start_time;
        if (av_seek_frame(context, stream->index, target, AVSEEK_FLAG_BACKWARD) >= 0) {
            avcodec_flush_buffers(decoder.get());
            decoded = decodeOnePicture(context, decoder.get(), stream->index, frame.get());
        }
        if (!decoded) {
            // Some files cannot seek: start again from the beginning.
            avformat_seek_file(context, -1, std::numeric_limits<int64_t>::min(), 0, 0, 0);
            avcodec_flush_buffers(decoder.get());
        }
    }
    if (!decoded)
        decoded = decodeOnePicture(context, decoder.get(), stream->index, frame.get());
    if (!decoded)
        return QImage();
    const AVRational aspect = av_guess_sample_aspect_ratio(context, stream, frame.get());
    return toImage(frame.get(), aspect, bound);
}

FormatPtr
openLocalFile(const QString &path, OpenGuard &guard, const AVInputFormat *forced = nullptr)
{
    QString localPath = path;
    if (localPath.startsWith(QLatin1String("ufile:")))
        localPath.remove(0, 6);
    const QFileInfo file(localPath);
    // Disc sources ("udvd:", "ubd:", "ubf:") and anything else that is not a plain local file
    // fail here.
    if (localPath.isEmpty() || !file.isFile() || !file.isReadable() || file.size() == 0)
        return nullptr;
    guard.url = "file:" + file.absoluteFilePath().toUtf8();

    AVFormatContext *context = avformat_alloc_context();
    if (!context)
        return nullptr;
    guard.defaultOpen = context->io_open;
    context->opaque = &guard;
    context->io_open = openOnlyTheProbedFile;
    AVDictionary *options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    const int status = avformat_open_input(&context, guard.url.constData(), forced, &options);
    av_dict_free(&options);
    if (status < 0)
        return nullptr; // the context was freed by the failed open
    FormatPtr format(context);
    for (const char *refused : kRefusedFormats) {
        if (std::strcmp(format->iformat->name, refused) == 0)
            return nullptr;
    }
    if (avformat_find_stream_info(format.get(), nullptr) < 0)
        return nullptr;
    return format;
}

// Opens a local text subtitle file; null for anything else.
FormatPtr openTextSubtitle(const QString &path, OpenGuard &guard)
{
    FormatPtr format = openLocalFile(path, guard);
    // FFmpeg recognises MicroDVD by three cues; a shorter file is still one by its name.
    if (!format && path.endsWith(QLatin1String(".sub"), Qt::CaseInsensitive))
        format = openLocalFile(path, guard, av_find_input_format("microdvd"));
    if (!format)
        return nullptr;
    const QByteArray name(format->iformat->name);
    if (name != "srt" && name != "microdvd" && name != "ass")
        return nullptr;
    return format;
}

// Text subtitle files from Windows are often in its Latin code page rather than UTF-8.
bool needsLegacyEncoding(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.read(4 * 1024 * 1024);
    if (bytes.startsWith("\xff\xfe") || bytes.startsWith("\xfe\xff"))
        return false;
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString decoded = utf8(bytes);
    Q_UNUSED(decoded);
    return utf8.hasError();
}

// The text of a decoded event ("ReadOrder,Layer,Style,Name,MarginL,MarginR,MarginV,Effect,Text")
// without its style overrides.
QString plainTextOfAssEvent(const char *event)
{
    QString text = QString::fromUtf8(event);
    for (int field = 0; field < 8; ++field) {
        const int comma = text.indexOf(QLatin1Char(','));
        if (comma < 0)
            return QString();
        text.remove(0, comma + 1);
    }
    static const QRegularExpression overrides(QStringLiteral("\\{[^}]*\\}"));
    text.remove(overrides);
    text.replace(QLatin1String("\\N"), QLatin1String("\n"));
    text.replace(QLatin1String("\\n"), QLatin1String("\n"));
    text.replace(QLatin1String("\\h"), QLatin1String(" "));
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &line : lines)
        line = line.trimmed();
    lines.removeAll(QString());
    return lines.join(QLatin1Char('\n'));
}

} // namespace

namespace FfMediaProbe {

bool probe(const QString &path, AVFileMediaInfo &info, QSize thumbnailSize, QImage *thumbnail)
{
    std::memset(&info, 0, sizeof info);
    if (thumbnail)
        *thumbnail = QImage();
    OpenGuard guard;
    FormatPtr format = openLocalFile(path, guard);
    if (!format)
        return false;

    info.duration = durationOf(format.get());
    info.bitRate = clampToInt(format->bit_rate);
    info.videoStreamId = -1;
    AVStream *video = nullptr;
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        AVStream *stream = format->streams[i];
        switch (stream->codecpar->codec_type) {
        case AVMEDIA_TYPE_VIDEO:
            if (!video && isPictureStream(stream)) {
                video = stream;
                fillVideo(format.get(), stream, info);
            }
            break;
        case AVMEDIA_TYPE_AUDIO:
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
        *thumbnail = thumbnailOf(format.get(), video, info.duration, thumbnailSize);
    }
    return true;
}

QByteArray textSubtitleFormat(const QString &path)
{
    OpenGuard guard;
    FormatPtr format = openTextSubtitle(path, guard);
    std::unique_ptr<AVPacket, PacketFree> packet(av_packet_alloc());
    if (!format || !packet || av_read_frame(format.get(), packet.get()) < 0)
        return QByteArray();
    return QByteArray(format->iformat->name);
}

bool textSubtitleCues(const QString &path, QVector<TextSubtitleCue> &cues)
{
    cues.clear();
    OpenGuard guard;
    FormatPtr format = openTextSubtitle(path, guard);
    if (!format || format->nb_streams < 1)
        return false;
    const AVStream *stream = format->streams[0];
    const AVCodec *codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec || !validRational(stream->time_base))
        return false;
    std::unique_ptr<AVCodecContext, CodecCloser> decoder(avcodec_alloc_context3(codec));
    if (!decoder || avcodec_parameters_to_context(decoder.get(), stream->codecpar) < 0)
        return false;
    decoder->pkt_timebase = stream->time_base;
    AVDictionary *options = nullptr;
    if (needsLegacyEncoding(path))
        av_dict_set(&options, "sub_charenc", "CP1252", 0);
    const int opened = avcodec_open2(decoder.get(), codec, &options);
    av_dict_free(&options);
    if (opened < 0)
        return false;

    std::unique_ptr<AVPacket, PacketFree> packet(av_packet_alloc());
    if (!packet)
        return false;
    const AVRational milliseconds{1, 1000};
    while (av_read_frame(format.get(), packet.get()) >= 0) {
        TextSubtitleCue cue;
        if (packet->pts != AV_NOPTS_VALUE && packet->duration > 0) {
            cue.startMs = av_rescale_q(packet->pts, stream->time_base, milliseconds);
            cue.endMs =
                cue.startMs + av_rescale_q(packet->duration, stream->time_base, milliseconds);
        }
        AVSubtitle subtitle{};
        int gotSubtitle = 0;
        const int status =
            avcodec_decode_subtitle2(decoder.get(), &subtitle, &gotSubtitle, packet.get());
        av_packet_unref(packet.get());
        if (status < 0 || !gotSubtitle)
            continue;
        QStringList lines;
        for (unsigned i = 0; i < subtitle.num_rects; ++i) {
            if (subtitle.rects[i]->type == SUBTITLE_ASS && subtitle.rects[i]->ass)
                lines << plainTextOfAssEvent(subtitle.rects[i]->ass);
        }
        avsubtitle_free(&subtitle);
        cue.text = lines.join(QLatin1Char('\n')).trimmed();
        if (cue.endMs > cue.startMs && !cue.text.isEmpty())
            cues << cue;
    }
    std::stable_sort(
        cues.begin(), cues.end(),
        [](const TextSubtitleCue &a, const TextSubtitleCue &b) { return a.startMs < b.startMs; });
    return true;
}

} // namespace FfMediaProbe
