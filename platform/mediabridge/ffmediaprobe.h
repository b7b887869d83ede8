#pragma once

#include "avfilemediainfo.h"
#include "mediabridge_global.h"

#include <QImage>
#include <QSize>
#include <QString>

namespace FfMediaProbe {

//! Probes a local file into info (zeroed first). With a valid thumbnailSize and a thumbnail
//! pointer, also decodes one picture into it (null image when none could be made). Only the
//! file itself is opened: never another file or the network.
MEDIABRIDGE_EXPORT bool
probe(const QString &path, AVFileMediaInfo &info, QSize thumbnailSize, QImage *thumbnail);

} // namespace FfMediaProbe
