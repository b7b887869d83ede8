/*
 * Empties, measures and removes folders by walking their entries one level at a time. Each walk
 * tests for a link before it treats an entry as a folder, because QFileInfo::isDir() is also true
 * for a link to one.
 */
#include "folderfunctions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// Broken links and special files are listed too (QDir::System), so that a folder holding one
// can still be emptied; hidden entries are not.
static QFileInfoList folderEntries(const QString &path)
{
    return QDir(path).entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot,
                                    QDir::Name | QDir::IgnoreCase);
}

bool removeDirRecursively(const QString &path)
{
    for (const QFileInfo &entry : folderEntries(path)) {
        if (entry.isDir() && !entry.isSymLink()) {
            removeDirRecursively(entry.filePath());
            QDir().rmdir(entry.filePath());
        } else {
            QFile::remove(entry.filePath());
        }
    }
    // The result comes from a fresh listing, not from the single removals. A subfolder that still
    // holds a hidden entry survives rmdir(), is listed again and makes this false.
    return folderEntries(path).isEmpty();
}

quint64 dirSizeRecursively(const QString &path)
{
    quint64 total = 0;
    for (const QFileInfo &entry : folderEntries(path)) {
        if (entry.isSymLink())
            continue;
        if (entry.isDir())
            total += dirSizeRecursively(entry.filePath());
        else if (entry.isFile())
            total += static_cast<quint64>(entry.size());
    }
    return total;
}

bool removeDvdVideoFolders(const QString &outputDir)
{
    bool removed = true;
    for (const char *name : {"VIDEO_TS", "AUDIO_TS"}) {
        const QString path = outputDir + QLatin1Char('/') + QLatin1String(name);
        const QFileInfo info(path);
        if (info.isSymLink())
            removed = QFile::remove(path) && removed;
        else if (info.isDir())
            removed = QDir(path).removeRecursively() && removed; // does not enter links either
        else if (info.exists())
            removed = QFile::remove(path) && removed;
    }
    return removed;
}
