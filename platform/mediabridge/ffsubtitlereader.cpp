/*
 * Opens a subtitle source through FFmpeg, decodes one chosen stream packet by packet and hands
 * back plain text cues or placed pictures. The two reading calls share a path: open the input,
 * pick the stream while silencing the others, check its kind, then loop over nextSubtitle until it
 * returns null. Text cues are collected and sorted at the end, while pictures go to a callback one
 * at a time, so a caller can stop early. The input, decoder and packet are local to each call.
 */
#include "ffsubtitlereader.h"

#include "fflocalinput.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringList>

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>

namespace {

// A picture without an end of its own stays up until the next one, or this long at the end.
constexpr qint64 kOpenEndedPictureMs = 5000;

const AVRational kMilliseconds{1, 1000};

// Opens a local text subtitle file; false for anything else.
bool openTextSubtitle(FfLocalInput &input, const QString &path)
{
    bool opened = input.open(path);
    // FFmpeg recognises MicroDVD by three cues; a shorter file is still one by its name.
    if (!opened && path.endsWith(QLatin1String(".sub"), Qt::CaseInsensitive))
        opened = input.open(path, av_find_input_format("microdvd"));
    if (!opened)
        return false;
    const QByteArray name(input.format()->iformat->name);
    return name == "srt" || name == "microdvd" || name == "ass";
}

// The subtitle stream of that id, with every other stream skipped while reading; or null.
AVStream *subtitleStream(AVFormatContext *format, int streamId)
{
    if (streamId < 0 || unsigned(streamId) >= format->nb_streams)
        return nullptr;
    AVStream *stream = format->streams[streamId];
    if (stream->codecpar->codec_type != AVMEDIA_TYPE_SUBTITLE)
        return nullptr;
    // Discarding lets the demuxer drop video and audio packets early instead of handing over the
    // whole film. It is a hint to the demuxer, so nextSubtitle still checks the stream index.
    for (unsigned i = 0; i < format->nb_streams; ++i)
        format->streams[i]->discard = int(i) == streamId ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
    return stream;
}

// Goes by the codec's descriptor, so no decoder has to be opened. A codec that FFmpeg doesn't
// describe, or one with neither property, counts as None.
FfSubtitleReader::StreamType typeOf(const AVStream *stream)
{
    const AVCodecDescriptor *descriptor = avcodec_descriptor_get(stream->codecpar->codec_id);
    if (!descriptor)
        return FfSubtitleReader::StreamType::None;
    if (descriptor->props & AV_CODEC_PROP_BITMAP_SUB)
        return FfSubtitleReader::StreamType::Pictures;
    if (descriptor->props & AV_CODEC_PROP_TEXT_SUB)
        return FfSubtitleReader::StreamType::Text;
    return FfSubtitleReader::StreamType::None;
}

// Text subtitle files from Windows are often in its Latin code page rather than UTF-8.
bool needsLegacyEncoding(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.read(4 * 1024 * 1024);
    // The byte 0xFF or 0xFE is invalid in UTF-8, so a file with a UTF-16 mark has to leave here
    // before the check below would take it for Windows-1252.
    if (bytes.startsWith("\xff\xfe") || bytes.startsWith("\xfe\xff"))
        return false;
    // Pure ASCII passes as UTF-8. A lone 0xE9 (é in Windows-1252) followed by a plain letter is an
    // invalid sequence, which sets the error and so selects the legacy page.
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
    // Drops the eight fields before the text by cutting after each comma:
    // "0,0,Default,,0,0,0,,Hello, world" leaves "Hello, world", its own comma intact. Fewer than
    // eight commas give an empty string.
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

// avsubtitle_free releases the rects and their data but not the AVSubtitle itself, which
// nextSubtitle allocates with new, so both steps are needed in this order.
struct SubtitleFree
{
    void operator()(AVSubtitle *subtitle) const
    {
        avsubtitle_free(subtitle);
        delete subtitle;
    }
};
using SubtitlePtr = std::unique_ptr<AVSubtitle, SubtitleFree>;

// Where the file's timeline starts (MPEG program streams rarely start at 0), in milliseconds:
// the first picture of its video, which subtitles are shown over, else its earliest stream.
qint64 fileStartMs(const AVFormatContext *format)
{
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        const AVStream *stream = format->streams[i];
        if (stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO &&
            !(stream->disposition & AV_DISPOSITION_ATTACHED_PIC) &&
            stream->start_time != AV_NOPTS_VALUE && ffValidRational(stream->time_base))
            return std::max<qint64>(
                0, av_rescale_q(stream->start_time, stream->time_base, kMilliseconds));
    }
    return format->start_time != AV_NOPTS_VALUE && format->start_time > 0
               ? av_rescale_q(format->start_time, AV_TIME_BASE_Q, kMilliseconds)
               : 0;
}

// Decodes the next subtitle of the stream; null at the end. packetMs is the packet's time.
SubtitlePtr nextSubtitle(AVFormatContext *format,
                         const AVStream *stream,
                         AVCodecContext *decoder,
                         AVPacket *packet,
                         qint64 &packetMs,
                         qint64 &packetDurationMs)
{
    // A read error ends the loop just as the end of the file does, so an interrupted read also
    // yields null and the callers finish with what they have so far.
    while (av_read_frame(format, packet) >= 0) {
        if (packet->stream_index != stream->index) {
            av_packet_unref(packet);
            continue;
        }
        packetMs = packet->pts == AV_NOPTS_VALUE
                       ? 0
                       : av_rescale_q(packet->pts, stream->time_base, kMilliseconds);
        packetDurationMs = packet->duration > 0
                               ? av_rescale_q(packet->duration, stream->time_base, kMilliseconds)
                               : 0;
        SubtitlePtr subtitle(new AVSubtitle{});
        int got = 0;
        const int status = avcodec_decode_subtitle2(decoder, subtitle.get(), &got, packet);
        av_packet_unref(packet);
        if (status >= 0 && got)
            return subtitle;
    }
    return nullptr;
}

bool isBitmap(const AVSubtitleRect *rect)
{
    return rect->type == SUBTITLE_BITMAP && rect->w > 0 && rect->h > 0 && rect->data[0] &&
           rect->data[1];
}

// One bitmap as an indexed picture with its palette: a quarter of the memory of ARGB, for
// callers that hold every picture of a film.
QImage indexedPicture(const AVSubtitleRect *rect)
{
    QImage picture(rect->w, rect->h, QImage::Format_Indexed8);
    const auto *palette = reinterpret_cast<const quint32 *>(rect->data[1]);
    // FFmpeg's palette entries are 32-bit ARGB in native byte order, the layout of QRgb, so they
    // are copied as they are. The clamp keeps the count within the 256 entries an 8-bit index can
    // reach.
    QList<QRgb> colours(palette, palette + std::clamp(rect->nb_colors, 1, 256));
    // Indexes past the palette show nothing.
    while (colours.size() < 256)
        colours << qRgba(0, 0, 0, 0);
    picture.setColorTable(colours);
    // Copied row by row because QImage pads its lines to 4 bytes and the decoder's linesize may
    // differ: a bitmap 101 pixels wide has 104-byte lines in the QImage.
    for (int y = 0; y < rect->h; ++y)
        std::memcpy(picture.scanLine(y), rect->data[0] + std::ptrdiff_t(y) * rect->linesize[0],
                    std::size_t(rect->w));
    return picture;
}

// Merges the bitmaps of one subtitle and sets position to the top left corner. A lone bitmap stays
// indexed; several are drawn into ARGB, as each brings its own palette. Without a usable bitmap it
// returns a null image and leaves position alone.
QImage pictureOfRects(const AVSubtitle &subtitle, QPoint &position)
{
    QRect bounds;
    int bitmaps = 0;
    const AVSubtitleRect *single = nullptr;
    for (unsigned i = 0; i < subtitle.num_rects; ++i) {
        const AVSubtitleRect *rect = subtitle.rects[i];
        if (isBitmap(rect)) {
            bounds |= QRect(rect->x, rect->y, rect->w, rect->h);
            single = rect;
            ++bitmaps;
        }
    }
    if (bounds.isEmpty())
        return QImage();
    position = bounds.topLeft();
    if (bitmaps == 1)
        return indexedPicture(single);
    QImage picture(bounds.size(), QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    for (unsigned i = 0; i < subtitle.num_rects; ++i) {
        const AVSubtitleRect *rect = subtitle.rects[i];
        if (!isBitmap(rect))
            continue;
        const auto *palette = reinterpret_cast<const quint32 *>(rect->data[1]);
        const int colours = std::clamp(rect->nb_colors, 1, 256);
        for (int y = 0; y < rect->h; ++y) {
            const uint8_t *indexes = rect->data[0] + std::ptrdiff_t(y) * rect->linesize[0];
            // Rect coordinates are relative to the canvas, so the corner of the bounds is taken
            // off: rects at (100,400) sized 200x40 and (150,450) sized 100x40 give a 200x90
            // picture, the second starting at column 50, row 50.
            auto *line = reinterpret_cast<QRgb *>(picture.scanLine(rect->y - bounds.y() + y));
            for (int x = 0; x < rect->w; ++x) {
                const int index = indexes[x];
                if (index < colours)
                    line[rect->x - bounds.x() + x] = palette[index];
            }
        }
    }
    return picture;
}

// Picks the frame size that the position refers to: the decoder's own, else that of the first
// video stream that isn't cover art, else just enough to hold the picture, so 200x40 at (100,400)
// gives 300x440.
QSize canvasOf(const AVFormatContext *format,
               const AVCodecContext *decoder,
               const QImage &picture,
               QPoint position)
{
    if (decoder->width > 0 && decoder->height > 0)
        return QSize(decoder->width, decoder->height);
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        const AVCodecParameters *parameters = format->streams[i]->codecpar;
        if (parameters->codec_type == AVMEDIA_TYPE_VIDEO && parameters->width > 0 &&
            parameters->height > 0 &&
            !(format->streams[i]->disposition & AV_DISPOSITION_ATTACHED_PIC))
            return QSize(parameters->width, parameters->height);
    }
    return QSize(position.x() + picture.width(), position.y() + picture.height());
}

} // namespace

namespace FfSubtitleReader {

QByteArray textSubtitleFormat(const QString &path)
{
    FfLocalInput input;
    FfPacketPtr packet(av_packet_alloc());
    if (!packet || !openTextSubtitle(input, path) ||
        av_read_frame(input.format(), packet.get()) < 0)
        return QByteArray();
    return QByteArray(input.format()->iformat->name);
}

StreamType streamType(const QString &path, int streamId, const std::function<bool()> &shouldStop)
{
    FfLocalInput input;
    input.setInterrupt(shouldStop);
    if (!input.open(path))
        return StreamType::None;
    const AVStream *stream = subtitleStream(input.format(), streamId);
    return stream ? typeOf(stream) : StreamType::None;
}

bool textCues(const QString &path,
              int streamId,
              QVector<TextCue> &cues,
              const std::function<bool()> &shouldStop)
{
    cues.clear();
    FfLocalInput input;
    input.setInterrupt(shouldStop);
    const bool opened = streamId < 0 ? openTextSubtitle(input, path) : input.open(path);
    if (!opened)
        return false;
    AVFormatContext *format = input.format();
    // A negative id stands for a text subtitle file, whose cues are in stream 0.
    const AVStream *stream = subtitleStream(format, std::max(streamId, 0));
    if (!stream || typeOf(stream) != StreamType::Text || !ffValidRational(stream->time_base))
        return false;
    AVDictionary *options = nullptr;
    // With sub_charenc the decoder converts the text to UTF-8 itself. It is set for subtitle files
    // alone; streams inside a media file are decoded without it.
    if (streamId < 0 && needsLegacyEncoding(path))
        av_dict_set(&options, "sub_charenc", "CP1252", 0);
    FfCodecPtr decoder = ffOpenDecoder(stream, &options);
    av_dict_free(&options);
    FfPacketPtr packet(av_packet_alloc());
    if (!decoder || !packet)
        return false;

    qint64 startMs = 0;
    qint64 durationMs = 0;
    while (SubtitlePtr subtitle =
               nextSubtitle(format, stream, decoder.get(), packet.get(), startMs, durationMs)) {
        QStringList lines;
        for (unsigned i = 0; i < subtitle->num_rects; ++i) {
            if (subtitle->rects[i]->type == SUBTITLE_ASS && subtitle->rects[i]->ass)
                lines << plainTextOfAssEvent(subtitle->rects[i]->ass);
        }
        TextCue cue;
        cue.startMs = startMs;
        cue.endMs = startMs + durationMs;
        cue.text = lines.join(QLatin1Char('\n')).trimmed();
        // Cues without a duration, or with nothing left once the styling is gone, are left out: a
        // start of 1000 ms with duration 0 would also end at 1000.
        if (cue.endMs > cue.startMs && !cue.text.isEmpty())
            cues << cue;
    }
    std::stable_sort(cues.begin(), cues.end(),
                     [](const TextCue &a, const TextCue &b) { return a.startMs < b.startMs; });
    return true;
}

bool readPictures(const QString &path,
                  int streamId,
                  const std::function<bool(const PictureCue &)> &take,
                  const std::function<bool()> &shouldStop)
{
    FfLocalInput input;
    input.setInterrupt(shouldStop);
    if (!input.open(path))
        return false;
    AVFormatContext *format = input.format();
    const AVStream *stream = subtitleStream(format, streamId);
    if (!stream || typeOf(stream) != StreamType::Pictures || !ffValidRational(stream->time_base))
        return false;
    FfCodecPtr decoder = ffOpenDecoder(stream);
    FfPacketPtr packet(av_packet_alloc());
    if (!decoder || !packet)
        return false;

    const qint64 originMs = fileStartMs(format);
    // A picture whose end is the start of the next subtitle waits here for it.
    std::optional<PictureCue> waiting;
    qint64 packetMs = 0;
    qint64 durationMs = 0;
    while (SubtitlePtr subtitle =
               nextSubtitle(format, stream, decoder.get(), packet.get(), packetMs, durationMs)) {
        // The decoder's pts is in microseconds and is preferred to the packet's time; the origin
        // comes off either. With video starting at 500 ms, a pts of 12500000 gives a base of 12000
        // ms.
        const qint64 baseMs = (subtitle->pts != AV_NOPTS_VALUE
                                   ? av_rescale_q(subtitle->pts, AV_TIME_BASE_Q, kMilliseconds)
                                   : packetMs) -
                              originMs;
        const qint64 startMs = baseMs + subtitle->start_display_time;
        // Runs before the new subtitle's picture is looked at, so that a clearing subtitle also
        // ends the waiting picture. One that would last 0 ms or less is dropped without reaching
        // take.
        if (waiting) {
            waiting->endMs = startMs;
            if (waiting->endMs > waiting->startMs && !take(*waiting))
                return true;
            waiting.reset();
        }
        PictureCue cue;
        cue.image = pictureOfRects(*subtitle, cue.position);
        if (cue.image.isNull())
            continue; // a clearing subtitle
        cue.canvas = canvasOf(format, decoder.get(), cue.image, cue.position);
        cue.startMs = startMs;
        // Display times are milliseconds relative to the base. An end at the uint32_t maximum, or
        // not after the start, is no real end: 0 to 0 waits for the next subtitle, 0 to 3000 is
        // handed over at once.
        const bool openEnded = subtitle->end_display_time == std::numeric_limits<uint32_t>::max() ||
                               subtitle->end_display_time <= subtitle->start_display_time;
        if (openEnded) {
            waiting = cue;
            continue;
        }
        cue.endMs = baseMs + subtitle->end_display_time;
        if (!take(cue))
            return true;
    }
    // No subtitle followed the last picture, so it gets the fixed length; nothing is left to read,
    // so take's answer no longer matters.
    if (waiting) {
        waiting->endMs = waiting->startMs + kOpenEndedPictureMs;
        take(*waiting);
    }
    return true;
}

} // namespace FfSubtitleReader
