/*
 * Each function zeroes a whole record, then sets the fields the tests use, so every other field
 * reaches the converter as zero. File names go in as "ufile:" plus the UTF-8 path, and all text is
 * written through FixedText.
 */
#pragma once

// The records the converter tests hand the converter: a source's whole video, alone and as it
// is, to a PAL DVD video stream.

#include "ciinput.h"
#include "cooutput.h"
#include "fixedtext.h"
#include "qffpreviewwrapper.h"

#include <QByteArray>
#include <QString>

#include <cstring>

inline CIInput wholeVideoRecord(const QString &input)
{
    CIInput record;
    std::memset(&record, 0, sizeof record);
    // Must run before the trim, crop and video stream lines, which copy from the mediaInfo it
    // fills.
    QFFPreviewWrapper::GetFileInfo(input, &record.mediaInfo);
    FixedText::write(record.path, "ufile:" + input.toUtf8());
    record.effect.volume = 256;
    record.trimLength = record.mediaInfo.duration;
    record.crop = CICrop{0, 0, record.mediaInfo.width, record.mediaInfo.height};
    record.zoomMode = ZoomLetterbox;
    record.videoStreamId = record.mediaInfo.videoStreamId;
    // The memset left these at 0, which can be a real stream index; -1 selects no audio and no
    // subtitles.
    record.audioStreamId = -1;
    record.subtitleStreamId = -1;
    return record;
}

inline COOutput palVideoOutput(const QString &video,
                               int bitRate,
                               int aspectNumerator,
                               int aspectDenominator,
                               const QByteArray &options)
{
    COOutput output;
    std::memset(&output, 0, sizeof output);
    FixedText::write(output.outputFile, "ufile:" + video.toUtf8());
    FixedText::write(output.formatName, "mpeg2video");
    output.streamSelection = OutputStreams::VideoOnly;
    FixedText::write(output.videoCodec, "mpeg2video");
    output.width = 720;
    output.height = 576;
    // Frames per second times 1000: 25000 is PAL's 25.
    output.frameRate = 25000;
    output.videoBitRate = bitRate;
    output.aspectNumerator = aspectNumerator;
    output.aspectDenominator = aspectDenominator;
    FixedText::write(output.extraOptions, options);
    return output;
}
