/*
 * Small path helpers that work on the file system itself; an empty path comes back unchanged or
 * counts as failure.
 */
#include "ovfileutils.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

QString OvFileUtils::makeOSLikePath(const QString &path)
{
    if (path.isEmpty())
        return path;
    return QDir::toNativeSeparators(QDir::cleanPath(path));
}

bool OvFileUtils::isFolderPathWritable(const QString &path)
{
    if (path.isEmpty() || !QFileInfo(path).isDir())
        return false;
    // Permission bits do not tell about read-only mounts or ACLs; trying does.
    QTemporaryFile probe(QDir(path).filePath(".dw_write_probe_XXXXXX"));
    // The probe file is deleted again when the object goes out of scope.
    return probe.open();
}

bool OvFileUtils::makePath(const QString &path)
{
    return !path.isEmpty() && QDir().mkpath(path) && QFileInfo(path).isDir();
}
