#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

// Which streams a conversion writes.
enum class OutputStreams : std::int32_t { VideoWithAudio = 0, AudioOnly = 1, VideoOnly = 2 };

// The output profile handed to the converter. Stored whole, byte for byte, in the settings, so
// the layout is fixed: 1160 bytes, little-endian ints, zero-terminated 8-bit texts.
struct COOutput
{
    char outputFile[512]; // "ufile:" + UTF-8 path
    char formatName[32];  // container; "mpeg2video" asks for a raw MPEG-2 stream
    OutputStreams streamSelection;
    char videoCodec[32];
    std::int32_t width; // pixels
    std::int32_t height;
    std::int32_t frameRate;       // frames per second x 1000 (25000, 29970)
    std::int32_t videoBitRate;    // bit/s
    std::int32_t aspectNumerator; // display aspect, 4:3 or 16:9
    std::int32_t aspectDenominator;
    char audioCodec[32];          // "mp2", "ac3"
    std::int32_t audioSampleRate; // Hz
    std::int32_t audioChannels;
    std::int32_t audioBitRate; // bit/s
    char extraOptions[512];    // further encoder options, " -name value" pairs
};

// The extra options every video profile carries; the leading blank is part of the value.
inline constexpr char kDefaultVideoExtraOptions[] = " -minrate 0K -bufsize 1792K";
inline constexpr std::size_t kCOOutputSize = 1160;

static_assert(std::is_trivially_copyable_v<COOutput> && std::is_standard_layout_v<COOutput>);
static_assert(sizeof(COOutput) == kCOOutputSize);
static_assert(offsetof(COOutput, outputFile) == 0);
static_assert(offsetof(COOutput, formatName) == 512);
static_assert(offsetof(COOutput, streamSelection) == 544);
static_assert(offsetof(COOutput, videoCodec) == 548);
static_assert(offsetof(COOutput, width) == 580);
static_assert(offsetof(COOutput, height) == 584);
static_assert(offsetof(COOutput, frameRate) == 588);
static_assert(offsetof(COOutput, videoBitRate) == 592);
static_assert(offsetof(COOutput, aspectNumerator) == 596);
static_assert(offsetof(COOutput, aspectDenominator) == 600);
static_assert(offsetof(COOutput, audioCodec) == 604);
static_assert(offsetof(COOutput, audioSampleRate) == 636);
static_assert(offsetof(COOutput, audioChannels) == 640);
static_assert(offsetof(COOutput, audioBitRate) == 644);
static_assert(offsetof(COOutput, extraOptions) == 648);
