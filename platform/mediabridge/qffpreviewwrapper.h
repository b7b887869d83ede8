#pragma once

#include "avfilemediainfo.h"
#include "mediabridge_global.h"

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>

// The media library's preview object. Its probe functions are static and reentrant: they may
// run on any thread at once.
class MEDIABRIDGE_EXPORT QFFPreviewWrapper : public QObject
{
    Q_OBJECT

public:
    explicit QFFPreviewWrapper(QObject *parent = nullptr);
    ~QFFPreviewWrapper() override;

    //! Describes a local media file in info and puts a picture of it, at most thumbnailSize with
    //! its aspect kept, into thumbnail (thumbnailValid tells whether one was made). False for a
    //! file that is not readable media; info and thumbnail are then left as they were, and
    //! reason (when given) says why when the file could not be read in time.
    static bool GetFileInfoAndThumbnail(const QString &path,
                                        AVFileMediaInfo *info,
                                        QSize thumbnailSize,
                                        QImage &thumbnail,
                                        bool &thumbnailValid,
                                        QString *reason = nullptr);
    //! The same description without a picture.
    static bool GetFileInfo(const QString &path, AVFileMediaInfo *info);
};
