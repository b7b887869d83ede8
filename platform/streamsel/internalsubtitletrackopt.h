#pragma once

#include "streamsel_global.h"

#include <QImage>
#include <QString>

struct TrackInfo;

// One subtitle picture handed to the extraction's callback, ready for spumux: scaled to the
// output frame, at most 4 colours (transparency included), on an even line.
struct INTERNALSUBINFO
{
    QImage *picture; // the callback takes it over and deletes it
    int xOffset;     // pixels of the output frame
    int yOffset;
    qint64 start; // milliseconds from the start of the title's kept part
    qint64 end;
};

//! Called once per picture in time order; returning 0 stops the extraction. The int is unused.
using InternalSubtitleCallback = int (*)(INTERNALSUBINFO *info, int unused, void *context);

// Extracts the subtitles of a subtitle stream of a title's own file.
class STREAMSEL_EXPORT InternalSubtitleTrackOpt
{
public:
    enum ConvertType { PictureSubtitles = 0, TextSubtitles = 1, NoSubtitles = -1 };

    InternalSubtitleTrackOpt() = default;

    //! Takes a track whose stream is a subtitle stream of the title's file; false otherwise.
    bool setTrackInfo(TrackInfo *info);
    //! PictureSubtitles, TextSubtitles, or NoSubtitles without a usable track.
    int getSubtitleConvertType() const { return m_type; }
    //! Hands every picture of the track's stream that falls in the title's kept part to callback,
    //! with times moved by the track's delay. Non-zero when the stream was read.
    int startSubtitleConvert(InternalSubtitleCallback callback, void *context);
    void Release();

private:
    TrackInfo *m_track = nullptr;
    int m_type = NoSubtitles;
};
