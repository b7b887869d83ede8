/*
 * Picks the folder for temporary files and recognises it later by its name. chooseWorkFolder()
 * walks the list from candidates(), which is built from volumes() and sorted by free space, and
 * records the first usable folder in OvSettings. isOwnWorkFolder() and clearDirRecursively() serve
 * the clean-up side, and both treat a link apart from a real folder. An installed volume list
 * function takes the place of the system's mounts in volumes().
 */
#include "workfolder.h"

#include "preburnchecks.h"

#include <folderfunctions.h>
#include <ovproductinfo.h>
#include <ovsettings.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStorageInfo>

#include <algorithm>
#include <unistd.h>

namespace {

WorkFolder::VolumeListFunction &volumeListFunction()
{
    static WorkFolder::VolumeListFunction function;
    return function;
}

QString cleaned(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

bool contains(const QString &root, const QString &path)
{
    const QString prefix = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
    return path == root || path.startsWith(prefix);
}

bool userCanWrite(const QString &folder)
{
    // Making an entry in a folder needs search permission as well as write permission, hence both
    // flags.
    return QFileInfo(folder).isDir() &&
           ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0;
}

} // namespace

QString WorkFolder::folderName()
{
    const QByteArray digest =
        QCryptographicHash::hash(OvProductInfo::GUID().toLatin1(), QCryptographicHash::Md5);
    return QLatin1Char('.') + QString::fromLatin1(digest.toHex());
}

bool WorkFolder::isLocalFileSystem(const QString &type)
{
    // A type that is not listed counts as not local, so tmpfs and nfs volumes are passed over in
    // candidates().
    static const QStringList local{"ext2",  "ext3",     "ext4", "xfs",     "btrfs",  "f2fs",
                                   "jfs",   "reiserfs", "vfat", "msdos",   "exfat",  "ntfs",
                                   "ntfs3", "fuseblk",  "zfs",  "hfsplus", "nilfs2", "bcachefs"};
    return local.contains(type.toLower());
}

void WorkFolder::setVolumeListFunction(const VolumeListFunction &function)
{
    volumeListFunction() = function;
}

QList<WorkFolder::Volume> WorkFolder::volumes()
{
    if (volumeListFunction())
        return volumeListFunction()();
    QList<Volume> list;
    for (const QStorageInfo &storage : QStorageInfo::mountedVolumes()) {
        if (!storage.isValid())
            continue;
        Volume volume;
        volume.rootPath = storage.rootPath();
        volume.fileSystemType = QString::fromLatin1(storage.fileSystemType());
        volume.bytesFree = quint64(qMax<qint64>(0, storage.bytesAvailable()));
        volume.readOnly = storage.isReadOnly();
        volume.ready = storage.isReady();
        list << volume;
    }
    return list;
}

QList<WorkFolder::Candidate> WorkFolder::candidates()
{
    const QList<Volume> all = volumes();
    QList<Candidate> list;

    // The user's cache folder first: it is always the user's to write, on whatever storage.
    const QString cache =
        cleaned(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation));
    const Volume *cacheVolume = nullptr;
    // The longest mount point that contains the cache wins: / and /home both contain
    // /home/user/.cache, and /home is its volume. The pointer stays good because the list is const
    // and outlives it.
    for (const Volume &volume : all)
        if (contains(cleaned(volume.rootPath), cache) &&
            (!cacheVolume || volume.rootPath.size() > cacheVolume->rootPath.size()))
            cacheVolume = &volume;
    // When no volume matches, diskFreeSpace() measures at the nearest existing parent, so the
    // cache folder need not exist yet.
    if (!cache.isEmpty())
        list << Candidate{cache, cacheVolume ? cacheVolume->bytesFree
                                             : PreBurnChecks::diskFreeSpace(cache)};

    for (const Volume &volume : all) {
        // The cache's volume is already represented by the cache folder; comparing addresses drops
        // just that entry.
        if (&volume == cacheVolume || !volume.ready || volume.readOnly ||
            !isLocalFileSystem(volume.fileSystemType))
            continue;
        const QString root = cleaned(volume.rootPath);
        if (!userCanWrite(root))
            continue;
        list << Candidate{root, volume.bytesFree};
    }
    // Most free space first; on a tie the earlier one (the cache folder) stays first.
    std::stable_sort(list.begin(), list.end(), [](const Candidate &a, const Candidate &b) {
        return a.bytesFree > b.bytesFree;
    });
    return list;
}

QString WorkFolder::chooseWorkFolder()
{
    QString taken;
    for (const Candidate &candidate : candidates()) {
        const QString path = candidate.base + QLatin1Char('/') + folderName();
        const QFileInfo info(path);
        // A link in the folder's place could lead the clean-up at exit anywhere.
        if (info.isSymLink())
            continue;
        // mkpath() also makes missing parents, such as the cache folder; when it fails, the next
        // candidate is tried.
        if (info.isDir() || QDir().mkpath(path)) {
            taken = path;
            break;
        }
    }
    // Stored even when empty, so a folder from an earlier run does not remain set.
    OvSettings::setOutputDocumentDir(taken);
    return taken;
}

bool WorkFolder::isOwnWorkFolder(const QString &path)
{
    if (path.isEmpty())
        return false;
    QString folder = path;
    // With a slash at the end fileName() would be empty and no folder would match; the size test
    // leaves "/" whole.
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    const QFileInfo info(folder);
    return info.fileName() == folderName() && !info.isSymLink() && info.isDir();
}

bool WorkFolder::clearDirRecursively(const QString &path)
{
    // isDir() follows links, so a link to a folder gets past this test and is caught by the next
    // one.
    if (path.isEmpty() || !QFileInfo(path).isDir())
        return false;
    // A link given as the folder itself is not entered either.
    if (QFileInfo(path).isSymLink())
        return true;
    removeDirRecursively(path);
    return true;
}
