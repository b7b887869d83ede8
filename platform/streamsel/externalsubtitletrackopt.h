#pragma once

#include "streamsel_global.h"

#include <QByteArray>
#include <QString>

struct TrackInfo;

// Reads the subtitle file a user added to a title (.srt, MicroDVD .sub, .ssa, .ass).
class STREAMSEL_EXPORT ExternalSubtitleTrackOpt
{
public:
    ExternalSubtitleTrackOpt() = default;

    //! Takes the track's subtitle file; true when it is a subtitle file this library reads and
    //! holds at least one cue.
    bool setTrackInfo(TrackInfo *info);
    //! Forgets the track.
    void Release();

    //! The subtitle format found by setTrackInfo ("srt", "microdvd", "ass"); empty before.
    QByteArray format() const { return m_format; }

private:
    TrackInfo *m_track = nullptr;
    QByteArray m_format;
};
