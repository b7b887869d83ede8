#pragma once

#include "vobsmith_global.h"

#include <QString>

// Folder helpers of the authoring pipeline. None of them follows a symbolic link: a link found
// inside a folder is removed or skipped as a link, never entered, so nothing outside the folder
// is touched or counted.

//! Empties the folder `path` (the folder itself stays). Hidden entries are left alone. True when
//! nothing but hidden entries remains; a missing folder counts as empty.
VOBSMITH_EXPORT bool removeDirRecursively(const QString &path);

//! Bytes of all regular files below `path` (hidden ones excepted); 0 for a missing folder.
VOBSMITH_EXPORT quint64 dirSizeRecursively(const QString &path);

//! Removes the "VIDEO_TS" and "AUDIO_TS" folders inside `outputDir`, whole, and nothing else of
//! it: dvdauthor keeps stale title sets it finds there. True when neither is left.
VOBSMITH_EXPORT bool removeDvdVideoFolders(const QString &outputDir);
