#pragma once

#include "avfilemediainfo.h"
#include "mediabridge_global.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <QVector>

namespace FfMediaProbe {

//! Probes a local file into info (zeroed first). With a valid thumbnailSize and a thumbnail
//! pointer, also decodes one picture into it (null image when none could be made). Only the
//! file itself is opened: never another file or the network.
MEDIABRIDGE_EXPORT bool
probe(const QString &path, AVFileMediaInfo &info, QSize thumbnailSize, QImage *thumbnail);

//! The format of a local text subtitle file that holds at least one cue: "srt", "microdvd"
//! (.sub) or "ass" (.ssa and .ass); empty for anything else.
MEDIABRIDGE_EXPORT QByteArray textSubtitleFormat(const QString &path);

// One cue of a text subtitle file, as plain text (styling dropped, lines split by '\n').
struct TextSubtitleCue
{
    qint64 startMs = 0;
    qint64 endMs = 0;
    QString text;
};

//! The cues of a text subtitle file in time order. A file that is not valid UTF-8 (or UTF-16
//! with a byte-order mark) is read as Windows-1252. False for a file textSubtitleFormat refuses.
MEDIABRIDGE_EXPORT bool textSubtitleCues(const QString &path, QVector<TextSubtitleCue> &cues);

} // namespace FfMediaProbe
