#include "qffpreviewwrapper.h"

#include "ffmediaprobe.h"

QFFPreviewWrapper::QFFPreviewWrapper(QObject *parent) : QObject(parent) {}

QFFPreviewWrapper::~QFFPreviewWrapper() = default;

bool QFFPreviewWrapper::GetFileInfoAndThumbnail(const QString &path,
                                                AVFileMediaInfo *info,
                                                QSize thumbnailSize,
                                                QImage &thumbnail,
                                                bool &thumbnailValid,
                                                QString *reason)
{
    thumbnailValid = false;
    if (!info)
        return false;
    AVFileMediaInfo found;
    QImage picture;
    if (!FfMediaProbe::probe(path, found, thumbnailSize, &picture, reason))
        return false;
    *info = found;
    if (!picture.isNull()) {
        thumbnail = picture;
        thumbnailValid = true;
    }
    return true;
}

bool QFFPreviewWrapper::GetFileInfo(const QString &path, AVFileMediaInfo *info)
{
    if (!info)
        return false;
    AVFileMediaInfo found;
    if (!FfMediaProbe::probe(path, found, QSize(), nullptr))
        return false;
    *info = found;
    return true;
}
