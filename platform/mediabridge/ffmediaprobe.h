#pragma once

#include "avfilemediainfo.h"
#include "mediabridge_global.h"

#include <QByteArray>

#include <QImage>
#include <QSize>
#include <QString>

namespace FfMediaProbe {

//! Probes a local file into info (zeroed first). With a valid thumbnailSize and a thumbnail
//! pointer, also decodes one picture into it (null image when none could be made). Only the
//! file itself is opened: never another file or the network.
MEDIABRIDGE_EXPORT bool
probe(const QString &path, AVFileMediaInfo &info, QSize thumbnailSize, QImage *thumbnail);

//! The format of a local text subtitle file that holds at least one cue: "srt", "microdvd"
//! (.sub) or "ass" (.ssa and .ass); empty for anything else.
MEDIABRIDGE_EXPORT QByteArray textSubtitleFormat(const QString &path);

} // namespace FfMediaProbe
