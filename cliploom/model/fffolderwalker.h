#pragma once

#include "cliploom_global.h"

#include <QSet>
#include <QString>

#include <functional>

//! The one walk over a folder tree that adding folders to the title list makes, both to count
//! the files for the progress dialog and to load them: the files of a folder by name, its
//! subfolders after them. A folder reached a second time (through a link, also one back up the
//! tree) is walked only once, so that a link loop ends.
namespace FfFolderWalker {

//! Calls `visitFile` for every file under `folder`; `keepGoing` is asked after each entry and a
//! false answer ends the walk. `visitedFolders` holds the canonical paths already walked and
//! may be shared by several walks of one run. False when the walk was ended early or `folder`
//! is no folder.
CLIPLOOM_EXPORT bool walk(const QString &folder,
                          QSet<QString> &visitedFolders,
                          const std::function<void(const QString &)> &visitFile,
                          const std::function<bool()> &keepGoing);

} // namespace FfFolderWalker
