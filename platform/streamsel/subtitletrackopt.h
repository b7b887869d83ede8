#pragma once

#include "streamsel_global.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QVector>

struct TrackInfo;

// The subtitle to draw over a preview frame.
struct SubtitleOutput
{
    int type = 0;    // SubtitleTrackOpt::PictureOutput or TextOutput
    QImage picture;  // a picture subtitle, scaled to the size asked for
    QByteArray text; // a text subtitle, UTF-8, lines split by '\n'
};

// Renders the subtitles of one track for the preview: a subtitle file, or a text or picture
// subtitle stream of the title's file. Every subtitle is read once, by setTrackInfo.
class STREAMSEL_EXPORT SubtitleTrackOpt
{
public:
    enum OutputType { PictureOutput = 1, TextOutput = 2 };

    SubtitleTrackOpt() = default;

    //! Reads the subtitles of a subtitle track; false (and none held) for anything else.
    bool setTrackInfo(TrackInfo *info);
    //! Milliseconds from the start of the subtitles' file at which the last one ends; 0 without.
    qint64 retriveEndTime() const { return m_endMs; }
    //! The subtitle shown at seconds from the start of the title's kept part, with the track's
    //! current delay; pictures scaled from their video frame to size. False when none is shown.
    bool getOutputSubtitle(double seconds, const QSize &size, SubtitleOutput &result) const;
    void Release();

private:
    struct Cue
    {
        qint64 startMs = 0;
        qint64 endMs = 0;
        QImage picture;
        QSize canvas;
        QByteArray text;
    };

    TrackInfo *m_track = nullptr;
    QVector<Cue> m_cues; // by start
    qint64 m_endMs = 0;
};
