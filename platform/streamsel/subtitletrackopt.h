#pragma once

#include "streamsel_global.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <QVector>

#include <functional>

struct TrackInfo;

// The subtitle to draw over a preview frame.
struct SubtitleOutput
{
    int type = 0;    // SubtitleTrackOpt::PictureOutput or TextOutput
    QImage picture;  // a picture subtitle, scaled to the size asked for
    QByteArray text; // a text subtitle, UTF-8, lines split by '\n'
};

// One subtitle of a track as read from its file, with times of that file.
struct SubtitleCue
{
    qint64 startMs = 0;
    qint64 endMs = 0;
    QImage picture; // a picture subtitle, on its canvas
    QSize canvas;
    QByteArray text; // a text subtitle, UTF-8
};
using SubtitleCues = QVector<SubtitleCue>;

// Renders the subtitles of one track for the preview: a subtitle file, or a text or picture
// subtitle stream of the title's file. Every subtitle is read once: by setTrackInfo, or by
// readCues (on any thread) and handed over with setCues.
class STREAMSEL_EXPORT SubtitleTrackOpt
{
public:
    enum OutputType { PictureOutput = 1, TextOutput = 2 };

    // Where a track's subtitles are read from, copied out of the track so that a worker can
    // read them while the track changes or goes.
    struct Source
    {
        QString subtitleFile; // a subtitle file the user added; empty for a stream
        QString mediaFile;    // the title's file, for a stream of it
        int streamId = -1;

        bool operator==(const Source &other) const
        {
            return subtitleFile == other.subtitleFile && mediaFile == other.mediaFile &&
                   streamId == other.streamId;
        }
    };

    SubtitleTrackOpt() = default;

    static Source sourceOf(const TrackInfo &info);
    //! Every subtitle of source, by start; false when it holds none that can be read or
    //! shouldStop (polled while reading) answered true. Touches nothing but its arguments.
    static bool readCues(const Source &source,
                         SubtitleCues &cues,
                         const std::function<bool()> &shouldStop = {});

    //! Reads the subtitles of a subtitle track at once; false (and none held) for anything else.
    bool setTrackInfo(TrackInfo *info);
    //! Shows cues read by readCues for the track info from now on (times, delay and trim are
    //! taken from info as it is when a subtitle is asked for).
    void setCues(TrackInfo *info, SubtitleCues cues);
    const SubtitleCues &cues() const { return m_cues; }
    //! Milliseconds from the start of the subtitles' file at which the last one ends; 0 without.
    qint64 retriveEndTime() const { return m_endMs; }
    //! The subtitle shown at seconds from the start of the title's kept part, with the track's
    //! current delay; pictures scaled from their video frame to size. False when none is shown.
    bool getOutputSubtitle(double seconds, const QSize &size, SubtitleOutput &result) const;
    void Release();

private:
    TrackInfo *m_track = nullptr;
    SubtitleCues m_cues; // by start
    qint64 m_endMs = 0;
};
