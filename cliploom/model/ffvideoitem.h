#pragma once

#include "ffmediaitem.h"

struct AVFileMediaInfo;

//! A title of the list, with the estimate of its size on the disc.
class CLIPLOOM_EXPORT FfVideoItem : public FfMediaItem
{
    Q_OBJECT
public:
    FfVideoItem(FfVideoModel *model, QObject *parent);
    ~FfVideoItem() override;

    //! Probes path; on success the output is named after the file.
    bool
    load(const QString &path, QString &reason, bool needAudio, const QModelIndex &profileIndex);
    bool setFileInfo(const QString &path,
                     const AVFileMediaInfo *info,
                     const QImage &thumbnail,
                     bool thumbnailValid);

    int itemType() const override;
    //! Bytes of the title's video on the disc.
    quint64 calcEstimateSize() override;
};
