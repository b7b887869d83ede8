#pragma once

#include "avfilemediainfo.h"
#include "mediabridge_global.h"

#include <QImage>
#include <QSize>
#include <QString>

struct AVStream;

namespace FfMediaProbe {

//! Probes a local file into info (zeroed first). With a valid thumbnailSize and a thumbnail
//! pointer, also decodes one picture into it (null image when none could be made). Only the
//! file itself is opened: never another file or the network. A probe gives up after
//! kTimeLimitMs; reason then says so (it is left empty for files that are not media).
MEDIABRIDGE_EXPORT bool probe(const QString &path,
                              AVFileMediaInfo &info,
                              QSize thumbnailSize,
                              QImage *thumbnail,
                              QString *reason = nullptr);

//! Longest a probe of one file may take.
inline constexpr int kTimeLimitMs = 10000;
//! A stretch this long without a packet of any stream is a jump of the timestamps, not a pause:
//! it is left out of the length, and the converters join the streams across it.
inline constexpr double kTimestampJumpSeconds = 10.0;
//! The upright picture's turn (0, 90, 180, 270 degrees clockwise) of a video stream.
MEDIABRIDGE_EXPORT int rotationOf(const AVStream *stream);

} // namespace FfMediaProbe
