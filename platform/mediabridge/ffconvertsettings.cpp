/*
 * Checks a conversion request and turns it into the settings the converter works from.
 * buildConvertSettings() goes through paths, stream choice, time range, picture and sound in turn,
 * and stops with a reason at the first thing it cannot accept. Numbers that are merely out of
 * range are mostly clamped or given a default, while a wrong frame size, rate, aspect or codec is
 * refused. parseEncoderOptions() separately turns option text into an FFmpeg dictionary.
 */
#include "ffconvertsettings.h"

#include "fixedtext.h"

#include <QList>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

const QByteArray kLocalScheme = "ufile:";
const QByteArray kElementaryVideoFormat = "mpeg2video";

// Only text that starts with the scheme and has something after it passes: "ufile:/a/b.mpg" gives
// "/a/b.mpg", "ufile:" alone fails. path is left alone on failure.
bool localPath(const QByteArray &text, QString *path)
{
    if (!text.startsWith(kLocalScheme) || text.size() == kLocalScheme.size())
        return false;
    *path = QString::fromUtf8(text.mid(kLocalScheme.size()));
    return true;
}

// The widths 720 and 704 need a full-height picture; only 352 may also have half the lines. So
// 352x288 passes and 720x288 does not.
bool isDvdFrameSize(int width, int height)
{
    const bool fullHeight = height == 576 || height == 480;
    if (width == 720 || width == 704)
        return fullHeight;
    return width == 352 && (fullHeight || height == 288 || height == 240);
}

} // namespace

// Reads pairs of "-name value": "-g 15 -bf 2" sets g to 15 and bf to 2. On success options takes
// ownership of the dictionary, which is null for empty text; on failure the partial one is freed
// and options keeps what it had.
bool parseEncoderOptions(const QByteArray &text, AVDictionaryPtr *options, QString *reason)
{
    AVDictionary *dict = nullptr;
    // simplified() reduces each run of white space to one blank, so an empty token turns up only
    // when the whole text is empty.
    const QList<QByteArray> tokens = text.simplified().split(' ');
    for (int i = 0; i < tokens.size(); ++i) {
        const QByteArray &token = tokens.at(i);
        if (token.isEmpty())
            continue;
        if (token.size() < 2 || token.at(0) != '-') {
            *reason = QStringLiteral("encoder option text \"%1\": \"%2\" is not an option name")
                          .arg(QString::fromUtf8(text), QString::fromUtf8(token));
            av_dict_free(&dict);
            return false;
        }
        if (i + 1 >= tokens.size()) {
            *reason = QStringLiteral("encoder option text \"%1\": \"%2\" has no value")
                          .arg(QString::fromUtf8(text), QString::fromUtf8(token));
            av_dict_free(&dict);
            return false;
        }
        // Skips the dash of the name. The value is taken as it stands, so it may begin with a dash
        // itself, as in "-qmin -1". A name given twice keeps its last value.
        av_dict_set(&dict, token.constData() + 1, tokens.at(i + 1).constData(), 0);
        ++i;
    }
    options->reset(dict);
    return true;
}

// Returns the highest listed rate that does not exceed the request: 200000 becomes 192000, and
// 500000 becomes 384000 for mp2. A request below the list gets its lowest rate, 32000.
int dvdAudioBitRate(const QByteArray &codec, int requested, int channels)
{
    static const int mp2Rates[] = {32000,  48000,  56000,  64000,  80000,  96000,  112000,
                                   128000, 160000, 192000, 224000, 256000, 320000, 384000};
    static const int ac3Rates[] = {32000,  40000,  48000,  56000,  64000,  80000,  96000,  112000,
                                   128000, 160000, 192000, 224000, 256000, 320000, 384000, 448000};
    const bool ac3 = codec == "ac3";
    // No rate asked for: the default depends on the channel count, so six ac3 channels get 448000
    // and two get 192000.
    if (requested <= 0)
        requested = ac3 ? (channels > 2 ? 448000 : 192000) : (channels > 1 ? 224000 : 128000);
    const int *begin = ac3 ? std::begin(ac3Rates) : std::begin(mp2Rates);
    const int *end = ac3 ? std::end(ac3Rates) : std::end(mp2Rates);
    int chosen = *begin;
    // The last match wins, so the rate lists must stay in ascending order.
    for (const int *rate = begin; rate != end; ++rate) {
        if (*rate <= requested)
            chosen = *rate;
    }
    return chosen;
}

// Everything is gathered in a local copy and handed over at the end, so settings is unchanged when
// this returns false.
bool buildConvertSettings(const COOutput &output,
                          const CIInput &input,
                          const QByteArray &markFile,
                          FfConvertSettings *settings,
                          QString *reason)
{
    FfConvertSettings s;
    if (!localPath(FixedText::read(input.path), &s.inputPath)) {
        *reason = QStringLiteral("the source \"%1\" is not a local file")
                      .arg(QString::fromUtf8(FixedText::read(input.path)));
        return false;
    }
    if (!localPath(FixedText::read(output.outputFile), &s.outputPath)) {
        *reason = QStringLiteral("the output \"%1\" is not a local file")
                      .arg(QString::fromUtf8(FixedText::read(output.outputFile)));
        return false;
    }

    // Exactly one of wantVideo and wantAudio is set from here on, so only one of the two blocks
    // further down runs.
    switch (output.streamSelection) {
    case OutputStreams::AudioOnly:
        s.wantAudio = true;
        break;
    case OutputStreams::VideoOnly:
        s.wantVideo = true;
        break;
    default:
        *reason = QStringLiteral("only separate video or audio elementary streams are written "
                                 "(stream selection %1)")
                      .arg(int(output.streamSelection));
        return false;
    }
    const QByteArray format = FixedText::read(output.formatName);
    // An empty format name is accepted for video, and the name is not looked at for audio.
    if (s.wantVideo && !format.isEmpty() && format != kElementaryVideoFormat) {
        *reason = QStringLiteral("unsupported video format \"%1\"").arg(QString::fromUtf8(format));
        return false;
    }

    s.videoStreamId = input.videoStreamId;
    s.audioStreamId = input.audioStreamId;
    if (s.wantVideo && s.videoStreamId < 0) {
        *reason = QStringLiteral("a video stream is asked for but the input names none");
        return false;
    }

    // A negative offset cannot move the start before the beginning: a trim of 2 with an offset of
    // -5 starts at 0.
    s.start = std::max(0.0, input.trimStart + input.timeOffset);
    s.length = input.trimLength;
    s.audioDelay = std::max(0.0, input.effect.audio_delay);
    s.audioPadding = std::max(0.0, input.effect.audio_padding);
    if (!std::isfinite(s.start) || !std::isfinite(s.length) || !std::isfinite(s.audioDelay) ||
        !std::isfinite(s.audioPadding)) {
        *reason = QStringLiteral("the time range of the input is not a number");
        return false;
    }

    if (s.wantVideo) {
        s.width = output.width;
        s.height = output.height;
        if (!isDvdFrameSize(s.width, s.height)) {
            *reason = QStringLiteral("%1x%2 is not a DVD frame size").arg(s.width).arg(s.height);
            return false;
        }
        // The line count alone decides the standard: 576 and 288 are PAL, and the other heights
        // that passed the check, 480 and 240, are NTSC.
        const bool pal = s.height == 576 || s.height == 288;
        const int rate = output.frameRate;
        // Rates are in thousandths of a frame per second. Both 29970 and 30000 are accepted for
        // NTSC and lead to the same exact 30000/1001 below.
        if ((pal && rate != 25000) || (!pal && rate != 29970 && rate != 30000)) {
            *reason = QStringLiteral("frame rate %1/1000 does not suit a %2-line DVD picture")
                          .arg(rate)
                          .arg(s.height);
            return false;
        }
        s.frameRate = pal ? AVRational{25, 1} : AVRational{30000, 1001};
        s.gopSize = pal ? DvdLimits::kPalGop : DvdLimits::kNtscGop;

        // The display aspect reaches players only through the sample aspect of the stream.
        const bool wide = output.aspectNumerator * 9 == output.aspectDenominator * 16;
        // Multiplying crosswise compares the ratios without rounding, so unreduced values match
        // too: 1024:576 counts as 16:9, since both products are 9216.
        const bool standard = output.aspectNumerator * 3 == output.aspectDenominator * 4;
        if (!wide && !standard) {
            *reason = QStringLiteral("display aspect %1:%2 is neither 4:3 nor 16:9")
                          .arg(output.aspectNumerator)
                          .arg(output.aspectDenominator);
            return false;
        }
        // Pixel shape is the display aspect divided by the stored shape. For 720x576, 4:3 gives
        // 2304:2160, reduced to 16:15, and 16:9 gives 64:45.
        av_reduce(&s.sampleAspect.num, &s.sampleAspect.den, (wide ? 16 : 4) * s.height,
                  (wide ? 9 : 3) * s.width, 1 << 30);
        s.videoBitRate = std::clamp(output.videoBitRate > 0 ? output.videoBitRate : 5000000, 500000,
                                    DvdLimits::kMaxVideoRate);
        s.videoOptions = FixedText::read(output.extraOptions);

        const int rotation = input.mediaInfo.rotation;
        // Other angles count as no rotation. The turning code treats any value besides 90 and 270
        // as half a turn, so they must not get through.
        s.rotation = rotation == 90 || rotation == 180 || rotation == 270 ? rotation : 0;
        s.crop = QRect(input.crop.left, input.crop.top, input.crop.width, input.crop.height);
        s.zoomMode = input.zoomMode;
        // An unknown zoom mode becomes letterbox, which shows the whole picture undistorted.
        if (s.zoomMode != ZoomFull && s.zoomMode != ZoomLetterbox && s.zoomMode != ZoomPanScan &&
            s.zoomMode != ZoomMedium)
            s.zoomMode = ZoomLetterbox;
        s.brightness = std::clamp(input.effect.brightness, -100.0, 100.0);
        s.contrast = std::clamp(input.effect.contrast, -100.0, 100.0);
        s.hue = std::clamp(input.effect.hue, -100.0, 100.0);
        s.saturation = std::clamp(input.effect.saturation, -100.0, 100.0);
        s.deinterlace = input.effect.deinterlace != 0;
        if (!markFile.isEmpty()) {
            s.watermarkFile = QString::fromUtf8(markFile);
            // The record places the mark in source pixels; it lands on the same part of the
            // output frame, whatever the crop and zoom, as the preview shows it.
            const int sourceWidth = input.mediaInfo.width > 0 ? input.mediaInfo.width : s.width;
            const int sourceHeight = input.mediaInfo.height > 0 ? input.mediaInfo.height : s.height;
            // For a 1920 wide source and a 720 wide frame scaleX is 0.375, so a mark at x 960
            // lands at 360. An unknown source size falls back to the frame's own, which gives a
            // scale of 1.
            const double scaleX = double(s.width) / sourceWidth;
            const double scaleY = double(s.height) / sourceHeight;
            s.watermarkRect =
                QRect(int(input.watermark.x * scaleX), int(input.watermark.y * scaleY),
                      int(input.watermark.width * scaleX), int(input.watermark.height * scaleY));
            s.watermarkTransparency = std::clamp(input.watermark.transparency, 0, 100);
        }
    }

    if (s.wantAudio) {
        s.audioCodec = FixedText::read(output.audioCodec);
        if (s.audioCodec != "mp2" && s.audioCodec != "ac3") {
            *reason = QStringLiteral("audio codec \"%1\" is not a DVD audio codec")
                          .arg(QString::fromUtf8(s.audioCodec));
            return false;
        }
        const int maxChannels =
            s.audioCodec == "ac3" ? DvdLimits::kMaxAc3Channels : DvdLimits::kMaxMp2Channels;
        // No channel count means stereo. The count is settled before the bit rate because the
        // default rate depends on it.
        s.audioChannels =
            std::clamp(output.audioChannels > 0 ? output.audioChannels : 2, 1, maxChannels);
        s.audioBitRate = dvdAudioBitRate(s.audioCodec, output.audioBitRate, s.audioChannels);
        s.volume = std::clamp(input.effect.volume, 0, 256 * 8);
    }

    *settings = s;
    return true;
}
