#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

// What the probe found in one media file. The record is copied whole into CIInput and read by
// offset-stable fields, so its layout is fixed: 1432 bytes, little-endian. The stream entries
// are 94 and 18 bytes long, which leaves their ints unaligned; they are packed.

#pragma pack(push, 1)
struct AVAudioStreamInfo
{
    std::int32_t streamNumber; // position among the file's audio streams, 0 first
    std::int32_t streamId;     // the stream's index in the file; selects the stream
    std::int32_t sampleRate;   // Hz
    std::int32_t channels;
    char channelLayout[32]; // e.g. "stereo", "5.1(side)"
    char codecName[32];
    std::int32_t bitRate; // bit/s, 0 when unknown
    char language[10];    // the stream's language tag, e.g. "eng"; empty when none
};

struct AVSubtitleStreamInfo
{
    std::int32_t streamNumber; // position among the file's subtitle streams, 0 first
    std::int32_t streamId;     // the stream's index in the file
    char language[10];
};
#pragma pack(pop)

struct AVFileMediaInfo
{
    static constexpr int kMaxAudioStreams = 8;
    static constexpr int kMaxSubtitleStreams = 32;

    double duration;       // seconds
    std::int32_t hasVideo; // nonzero when the file has a video stream (cover art is not one)
    std::uint8_t reserved12[8];
    std::int32_t videoStreamId;
    std::int32_t width; // pixels
    std::int32_t height;
    // The sample (pixel) aspect; the viewers size the picture with it. 1/1 when unknown.
    std::int32_t sampleAspectNum;
    std::int32_t sampleAspectDen;
    // Degrees the stored picture is turned clockwise to show upright (0, 90, 180 or 270), as a
    // phone records portrait video. width, height and the sample aspect are the upright ones.
    std::int32_t rotation;
    std::uint8_t reserved44[4];
    std::int32_t frameRateNum; // frames per second = num / den; 0/1 when unknown
    std::int32_t frameRateDen;
    char videoCodec[32];
    std::int32_t bitRate; // overall bit/s, 0 when unknown
    std::int32_t interlaced;
    std::int32_t audioCount; // 0 .. kMaxAudioStreams
    AVAudioStreamInfo audio[kMaxAudioStreams];
    std::int32_t subtitleCount; // 0 .. kMaxSubtitleStreams
    AVSubtitleStreamInfo subtitle[kMaxSubtitleStreams];
};

inline constexpr std::size_t kAVFileMediaInfoSize = 1432;

static_assert(std::is_trivially_copyable_v<AVFileMediaInfo>);
static_assert(sizeof(AVAudioStreamInfo) == 94);
static_assert(offsetof(AVAudioStreamInfo, streamNumber) == 0);
static_assert(offsetof(AVAudioStreamInfo, streamId) == 4);
static_assert(offsetof(AVAudioStreamInfo, sampleRate) == 8);
static_assert(offsetof(AVAudioStreamInfo, channels) == 12);
static_assert(offsetof(AVAudioStreamInfo, channelLayout) == 16);
static_assert(offsetof(AVAudioStreamInfo, codecName) == 48);
static_assert(offsetof(AVAudioStreamInfo, bitRate) == 80);
static_assert(offsetof(AVAudioStreamInfo, language) == 84);
static_assert(sizeof(AVSubtitleStreamInfo) == 18);
static_assert(offsetof(AVSubtitleStreamInfo, streamId) == 4);
static_assert(offsetof(AVSubtitleStreamInfo, language) == 8);
static_assert(sizeof(AVFileMediaInfo) == kAVFileMediaInfoSize);
static_assert(offsetof(AVFileMediaInfo, duration) == 0);
static_assert(offsetof(AVFileMediaInfo, hasVideo) == 8);
static_assert(offsetof(AVFileMediaInfo, videoStreamId) == 20);
static_assert(offsetof(AVFileMediaInfo, width) == 24);
static_assert(offsetof(AVFileMediaInfo, height) == 28);
static_assert(offsetof(AVFileMediaInfo, sampleAspectNum) == 32);
static_assert(offsetof(AVFileMediaInfo, sampleAspectDen) == 36);
static_assert(offsetof(AVFileMediaInfo, rotation) == 40);
static_assert(offsetof(AVFileMediaInfo, frameRateNum) == 48);
static_assert(offsetof(AVFileMediaInfo, frameRateDen) == 52);
static_assert(offsetof(AVFileMediaInfo, videoCodec) == 56);
static_assert(offsetof(AVFileMediaInfo, bitRate) == 88);
static_assert(offsetof(AVFileMediaInfo, interlaced) == 92);
static_assert(offsetof(AVFileMediaInfo, audioCount) == 96);
static_assert(offsetof(AVFileMediaInfo, audio) == 100);
static_assert(offsetof(AVFileMediaInfo, subtitleCount) == 852);
static_assert(offsetof(AVFileMediaInfo, subtitle) == 856);
