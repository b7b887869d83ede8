#pragma once

#include "streamsel_global.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

struct TrackInfo;

// What the subtitle reader is asked to write, and what it wrote (532 bytes, zero-filled by the
// caller).
#pragma pack(push, 1)
struct ExteralSubtitleInfo
{
    char sourceFile[257];  // filled in: the subtitle file read, UTF-8 (empty when it does not fit)
    char outputFile[257];  // set by the caller: the SRT file to write, UTF-8
    std::int32_t cueCount; // filled in: cues written
    std::uint8_t reserved[14];
};
#pragma pack(pop)
static_assert(sizeof(ExteralSubtitleInfo) == 532);
static_assert(offsetof(ExteralSubtitleInfo, outputFile) == 257);

// Reads the subtitle file a user added to a title (.srt, MicroDVD .sub, .ssa, .ass), or a text
// subtitle stream of the title's own file.
class STREAMSEL_EXPORT ExternalSubtitleTrackOpt
{
public:
    ExternalSubtitleTrackOpt() = default;

    //! Takes the track's subtitle file; true when it is a subtitle file this library reads and
    //! holds at least one cue. A track without a file (a stream of the title's file) is taken
    //! when that stream is a text subtitle stream.
    bool setTrackInfo(TrackInfo *info);
    //! Writes the track's subtitle file (index 0, the only one) as a UTF-8 SRT file to
    //! info->outputFile, with the times moved by the track's delay and made relative to the
    //! title's trimmed part; cues outside that part are dropped, cues across its ends cut. False
    //! when nothing could be read or written, or no cue is left.
    bool getSingleSubtitleInfo(ExteralSubtitleInfo *info, int index);
    //! Forgets the track.
    void Release();

    //! The subtitle format found by setTrackInfo ("srt", "microdvd", "ass", or "stream" for a
    //! stream of the title's file); empty before.
    QByteArray format() const { return m_format; }

private:
    TrackInfo *m_track = nullptr;
    QByteArray m_format;
};
