#pragma once

#include "avfilemediainfo.h"
#include "mediabridge_global.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <type_traits>

// Picture and sound effects of one source (64 bytes).
struct CIEffect
{
    double brightness; // -100 .. 100, 0 unchanged
    double contrast;
    double hue;
    double saturation;
    double audio_delay;         // seconds of silence before the audio
    std::int32_t externalAudio; // flag: the audio comes from another file than the video
    std::int32_t reserved1068;
    double audio_padding;     // seconds of silence after the audio
    std::int32_t volume;      // 256 = 100 %
    std::int32_t deinterlace; // 1 deinterlace, 0 leave
};

// Crop rectangle in pixels of the source picture.
struct CICrop
{
    std::int32_t left;
    std::int32_t top;
    std::int32_t width;
    std::int32_t height;
};

// Watermark placement (24 bytes). The picture's path is CIInput::markFile: a pointer does not fit
// the 4 bytes this record keeps for it on a 64-bit machine, so those stay reserved (zero).
struct AVWaterMark
{
    std::uint32_t reservedMarkFile;
    std::int32_t x;
    std::int32_t y;
    std::int32_t width;
    std::int32_t height;
    std::int32_t transparency; // percent; 50 for a newly loaded source
};

// How the cropped picture is fitted into the output frame.
enum CIZoomMode : std::int32_t {
    ZoomFull = 0,
    ZoomLetterbox = 1,
    ZoomPanScan = 4,
    ZoomMedium = 5,
};

// One source as the preview and the converter take it (2616 bytes, fixed layout; copied whole).
struct CIInput
{
    char path[1024]; // "ufile:" + UTF-8 local path, or a disc source "udvd:"...
    CIEffect effect;
    double timeOffset; // seconds
    double trimStart;  // seconds from the start of the source
    double trimLength; // seconds kept from trimStart
    // Zero-terminated UTF-8 path of the watermark picture, null for none. Owned by whoever set it
    // (the item's watermark settings), never by the record. It lives in 8 spare bytes of the
    // layout, as AVWaterMark has only 4 bytes for it.
    const char *markFile;
    CICrop crop;
    std::int32_t zoomMode; // a CIZoomMode
    AVWaterMark watermark;
    std::int32_t videoStreamId;    // -1 none
    std::int32_t audioStreamId;    // an id of mediaInfo.audio, -1 none
    std::int32_t subtitleStreamId; // an id of mediaInfo.subtitle, -1 none
    AVFileMediaInfo mediaInfo;     // verbatim copy of the probe result of the source
    std::int32_t secondPass;
    std::int32_t reserved2612;
};

inline constexpr std::size_t kCIInputSize = 2616;

// The title list copies at most this many bytes of a path into CIInput::path.
inline constexpr std::size_t kCIInputPathCopyLimit = 512;

//! Copies text into record.path as the title list does: at most 512 bytes, zero bytes after a
//! shorter text up to byte 512, bytes 512 and on left as they were. True when the whole text was
//! copied with a terminator inside the 512 bytes; false when it was cut (the caller must then
//! not use the record for that path).
MEDIABRIDGE_EXPORT bool writeInputPath(CIInput &record, const QByteArray &text);

// A preview of a title with an added audio file names that file ("ufile:" + UTF-8 path) in the
// second half of CIInput::path, which the title list never writes; empty means the title's own.
inline constexpr std::size_t kCIInputExternalAudioOffset = 512;
//! False (record unchanged) when the text does not fit or the source path is not terminated
//! inside its first half.
MEDIABRIDGE_EXPORT bool writeExternalAudioPath(CIInput &record, const QByteArray &text);
MEDIABRIDGE_EXPORT QByteArray externalAudioPath(const CIInput &record);

static_assert(std::is_trivially_copyable_v<CIInput> && std::is_standard_layout_v<CIInput>);
static_assert(sizeof(CIEffect) == 64);
static_assert(offsetof(CIEffect, brightness) == 0);
static_assert(offsetof(CIEffect, contrast) == 8);
static_assert(offsetof(CIEffect, hue) == 16);
static_assert(offsetof(CIEffect, saturation) == 24);
static_assert(offsetof(CIEffect, audio_delay) == 32);
static_assert(offsetof(CIEffect, externalAudio) == 40);
static_assert(offsetof(CIEffect, audio_padding) == 48);
static_assert(offsetof(CIEffect, volume) == 56);
static_assert(offsetof(CIEffect, deinterlace) == 60);
static_assert(sizeof(CICrop) == 16);
static_assert(sizeof(AVWaterMark) == 24);
static_assert(offsetof(AVWaterMark, x) == 4);
static_assert(offsetof(AVWaterMark, height) == 16);
static_assert(offsetof(AVWaterMark, transparency) == 20);
static_assert(sizeof(CIInput) == kCIInputSize);
static_assert(offsetof(CIInput, path) == 0);
static_assert(offsetof(CIInput, effect) == 1024);
static_assert(offsetof(CIInput, effect) + offsetof(CIEffect, audio_delay) == 1056);
static_assert(offsetof(CIInput, effect) + offsetof(CIEffect, externalAudio) == 1064);
static_assert(offsetof(CIInput, effect) + offsetof(CIEffect, audio_padding) == 1072);
static_assert(offsetof(CIInput, effect) + offsetof(CIEffect, volume) == 1080);
static_assert(offsetof(CIInput, effect) + offsetof(CIEffect, deinterlace) == 1084);
static_assert(offsetof(CIInput, timeOffset) == 1088);
static_assert(offsetof(CIInput, trimStart) == 1096);
static_assert(offsetof(CIInput, trimLength) == 1104);
static_assert(offsetof(CIInput, markFile) == 1112 && sizeof(const char *) <= 8);
static_assert(offsetof(CIInput, crop) == 1120);
static_assert(offsetof(CIInput, zoomMode) == 1136);
static_assert(offsetof(CIInput, watermark) == 1140);
static_assert(offsetof(CIInput, watermark) + offsetof(AVWaterMark, x) == 1144);
static_assert(offsetof(CIInput, watermark) + offsetof(AVWaterMark, transparency) == 1160);
static_assert(offsetof(CIInput, videoStreamId) == 1164);
static_assert(offsetof(CIInput, audioStreamId) == 1168);
static_assert(offsetof(CIInput, subtitleStreamId) == 1172);
static_assert(offsetof(CIInput, mediaInfo) == 1176);
static_assert(offsetof(CIInput, mediaInfo) + offsetof(AVFileMediaInfo, audioCount) == 1272);
static_assert(offsetof(CIInput, mediaInfo) + offsetof(AVFileMediaInfo, subtitleCount) == 2028);
static_assert(offsetof(CIInput, secondPass) == 2608);
