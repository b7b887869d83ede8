/*
 * Manages the temporary PNG of a text watermark, which outlives the object that reserved its name
 * and therefore has to be deleted explicitly.
 */
#include "ffwatermarkhelper.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryFile>

bool FfWatermarkHelper::createTextMarkFile()
{
    if (!textMarkFile.isEmpty())
        return true;
    QTemporaryFile file(QStandardPaths::writableLocation(QStandardPaths::TempLocation) +
                        QStringLiteral("/XXXXXX.png"));
    file.setAutoRemove(false);
    if (!file.open())
        return false;
    textMarkFile = file.fileName();
    return true;
}

void FfWatermarkHelper::removeTextMarkFile()
{
    if (!textMarkFile.isEmpty())
        QFile::remove(textMarkFile);
}

bool FfWatermarkHelper::copyTextMarkFile(const FfWatermarkHelper &other)
{
    if (other.textMarkFile.isEmpty())
        return true;
    if (!createTextMarkFile())
        return false;
    // QFile::copy never overwrites, so the empty file just reserved, or an older one, has to go
    // first.
    QFile::remove(textMarkFile);
    return QFile::copy(other.textMarkFile, textMarkFile);
}
