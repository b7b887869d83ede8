#pragma once

#include "ciinput.h"
#include "cooutput.h"

#include <QByteArray>
#include <QRect>
#include <QString>

extern "C" {
#include <libavutil/dict.h>
#include <libavutil/rational.h>
}

#include <functional>
#include <memory>

struct AVFrame;

// Limits of a DVD-Video stream that the converter enforces whatever the profile asks.
namespace DvdLimits {
inline constexpr int kMaxVideoRate = 9800000; // bit/s, peak video rate
inline constexpr int kDefaultMaxVideoRate =
    9000000;                                // leaves room for audio in the 10.08 Mbit/s mux
inline constexpr int kMaxVbvBits = 1835008; // 112 x 16 kbit
inline constexpr int kPalGop = 15;
inline constexpr int kNtscGop = 18;
inline constexpr int kAudioSampleRate = 48000;
inline constexpr int kMaxMp2Rate = 384000;
inline constexpr int kMaxAc3Rate = 448000;
inline constexpr int kMaxMp2Channels = 2;
inline constexpr int kMaxAc3Channels = 6;
} // namespace DvdLimits

struct AVDictionaryDeleter
{
    void operator()(AVDictionary *dict) const { av_dict_free(&dict); }
};
using AVDictionaryPtr = std::unique_ptr<AVDictionary, AVDictionaryDeleter>;

// One conversion task, read out of the profile and input records and checked.
struct FfConvertSettings
{
    QString inputPath; // local file path, scheme removed
    QString outputPath;
    bool wantVideo = false;
    bool wantAudio = false;
    int videoStreamId = -1;
    int audioStreamId = -1;

    // Time range of the source, seconds.
    double start = 0;        // trim start plus time offset
    double length = 0;       // trim length; 0 or less: to the end of the source
    double audioDelay = 0;   // leading silence
    double audioPadding = 0; // trailing silence

    // Video output.
    int width = 720;
    int height = 576;
    AVRational frameRate{25, 1};
    AVRational sampleAspect{1, 1};
    int gopSize = DvdLimits::kPalGop;
    int videoBitRate = 5000000;
    QByteArray videoOptions; // the profile's extra options text, parsed when the encoder opens
    //! The most CPUs the conversion's thread pools are sized for (several conversions sharing
    //! the machine); 0 or less: all the process may use.
    int cpuLimit = 0;

    // Picture work.
    int rotation = 0; // degrees clockwise that turn the decoded picture upright
    QRect crop;       // in pixels of the upright source picture; empty for the whole picture
    int zoomMode = ZoomLetterbox;
    double brightness = 0, contrast = 0, hue = 0, saturation = 0; // -100 .. 100
    bool deinterlace = false;
    QString watermarkFile;          // empty: none
    QRect watermarkRect;            // output pixels
    int watermarkTransparency = 50; // percent
    //! Sees every finished output picture (yuv420p, output size), from several picture threads
    //! at once; it must not keep the frame. Empty: nobody looks.
    std::function<void(const AVFrame *)> previewTap;

    // Audio output.
    QByteArray audioCodec; // "mp2" or "ac3"
    int audioChannels = 2;
    int audioBitRate = 0;
    int volume = 256; // 256 = unity
};

//! Reads and checks one task; false with the reason when the records cannot be converted.
bool buildConvertSettings(const COOutput &output,
                          const CIInput &input,
                          const QByteArray &markFile,
                          FfConvertSettings *settings,
                          QString *reason);

//! Parses an options text of "-name value" pairs into a dictionary; no shell is involved, a
//! token is a run of non-blank characters. False with the reason on a malformed text.
bool parseEncoderOptions(const QByteArray &text, AVDictionaryPtr *options, QString *reason);

//! The nearest audio bit rate the codec allows on a DVD, not above the request (0: a default).
int dvdAudioBitRate(const QByteArray &codec, int requested, int channels);
