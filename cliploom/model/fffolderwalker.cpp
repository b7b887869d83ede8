/*
 * Recurses depth first through a folder, handing files to one callback and asking another after
 * each entry whether to continue.
 */
#include "fffolderwalker.h"

#include <QDir>
#include <QFileInfo>

namespace FfFolderWalker {

bool walk(const QString &folder,
          QSet<QString> &visitedFolders,
          const std::function<void(const QString &)> &visitFile,
          const std::function<bool()> &keepGoing)
{
    const QFileInfo folderInfo(folder);
    if (!folderInfo.isDir())
        return false;
    const QString canonical = folderInfo.canonicalFilePath();
    // A folder already walked counts as success, so the caller carries on with its next entry. The
    // path goes into the set before the recursion, or a link back up would never end.
    if (visitedFolders.contains(canonical))
        return true;
    visitedFolders.insert(canonical);

    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot, QDir::DirsLast | QDir::Name);
    for (const QFileInfo &entry : entries) {
        // A subfolder ended early ends this walk too, through the same question.
        if (entry.isDir())
            walk(entry.filePath(), visitedFolders, visitFile, keepGoing);
        else
            visitFile(entry.filePath());
        if (!keepGoing())
            return false;
    }
    return true;
}

} // namespace FfFolderWalker
