#pragma once

#include "mediabridge_global.h"

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QVector>

#include <functional>

// Reads subtitles of local files: text subtitle files, and the text or picture subtitle streams
// of media files. Only the named file is opened. Times are milliseconds from the start of the
// file's video (or of the file, without video). Each read may be given shouldStop, polled while
// it opens and reads (on the reading thread): once it answers true the read ends at once.
namespace FfSubtitleReader {

enum class StreamType { None = -1, Pictures = 0, Text = 1 };

// One text cue, as plain text (styling dropped, lines split by '\n').
struct TextCue
{
    qint64 startMs = 0;
    qint64 endMs = 0;
    QString text;
};

// One subtitle picture, placed on the canvas (the video frame it was made for).
struct PictureCue
{
    QImage image; // ARGB32, or 8-bit indexed with its palette
    QPoint position;
    QSize canvas;
    qint64 startMs = 0;
    qint64 endMs = 0;
};

//! The format of a local text subtitle file that holds at least one cue: "srt", "microdvd"
//! (.sub) or "ass" (.ssa and .ass); empty for anything else.
MEDIABRIDGE_EXPORT QByteArray textSubtitleFormat(const QString &path);

//! Whether the stream of that id in a media file is a picture or a text subtitle stream.
MEDIABRIDGE_EXPORT StreamType streamType(const QString &path,
                                         int streamId,
                                         const std::function<bool()> &shouldStop = {});

//! The cues of a text subtitle file (streamId -1) or of a text subtitle stream of a media file,
//! in time order. A file that is not valid UTF-8 (or UTF-16 with a byte-order mark) is read as
//! Windows-1252. False when there is no such text subtitle.
MEDIABRIDGE_EXPORT bool textCues(const QString &path,
                                 int streamId,
                                 QVector<TextCue> &cues,
                                 const std::function<bool()> &shouldStop = {});

//! Hands each picture of a picture subtitle stream to take, in time order, until take returns
//! false. False when the stream cannot be read.
MEDIABRIDGE_EXPORT bool readPictures(const QString &path,
                                     int streamId,
                                     const std::function<bool(const PictureCue &)> &take,
                                     const std::function<bool()> &shouldStop = {});

} // namespace FfSubtitleReader
