#pragma once

#include "ciinput.h"
#include "trackinfo.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <limits>

// Where a track's subtitles fall on the disc's title: the title starts at the trim start of its
// input, the subtitles move by the track's delay, and the title lasts the trimmed length.
class SubtitleTiming
{
public:
    explicit SubtitleTiming(const TrackInfo &track)
    {
        qint64 trimStart = 0;
        if (const CIInput *input = track.input) {
            trimStart = toMs(input->trimStart);
            if (input->trimLength > 0.0)
                m_lengthMs = toMs(input->trimLength);
        }
        m_shiftMs = toMs(track.subtitleDelay) - trimStart;
    }

    //! A cue's times on the title, cut to the title; false when none of it falls on the title.
    bool place(qint64 startMs, qint64 endMs, qint64 &titleStartMs, qint64 &titleEndMs) const
    {
        titleStartMs = std::max<qint64>(startMs + m_shiftMs, 0);
        titleEndMs = std::min(endMs + m_shiftMs, m_lengthMs);
        return titleEndMs > titleStartMs;
    }
    //! The time in the subtitles that shows at a time of the title.
    qint64 sourceTime(qint64 titleMs) const { return titleMs - m_shiftMs; }

    static qint64 toMs(double seconds) { return qint64(std::llround(seconds * 1000.0)); }

private:
    qint64 m_shiftMs = 0;
    qint64 m_lengthMs = std::numeric_limits<qint64>::max();
};

// The text subtitles of a track: its subtitle file, else a stream of the title's file.
struct TextSubtitleSource
{
    explicit TextSubtitleSource(const TrackInfo &track)
        : TextSubtitleSource(track.subtitleFile, track.subtitleSourceFile,
                             track.subtitleSourceStreamId)
    {
    }
    //! A subtitle file when one is given, else the stream of the title's file.
    TextSubtitleSource(const QString &subtitleFile, const QString &mediaFile, int mediaStreamId)
        : ownStream(subtitleFile.isEmpty()),
          path(ownStream ? mediaFile : subtitleFile),
          streamId(ownStream ? mediaStreamId : -1)
    {
    }

    bool ownStream;
    QString path;
    int streamId; // -1 for a subtitle file
};
