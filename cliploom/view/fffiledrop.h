#pragma once

#include "cliploom_global.h"

#include <QStringList>

class QDropEvent;

// Files dragged onto the title list or the getting-started page: any URLs are welcome while
// dragging, and what is dropped comes out as the local files among them.
namespace FfFileDrop {

//! Takes a drag (enter or move) that carries URLs, as a copy.
CLIPLOOM_EXPORT void acceptUrls(QDropEvent *event);
//! The local files of a drop that carries URLs (accepted as a copy); a web address names no
//! file and is left out. Empty when nothing local was dropped.
CLIPLOOM_EXPORT QStringList localFiles(QDropEvent *event);

} // namespace FfFileDrop
