#pragma once

#include "ffvideomodelitemcontainer.h"

class FfAudioTrackItem;

//! The audio tracks of a title, its row 0.
class CLIPLOOM_EXPORT FfAudioTrackItemContainer : public FfVideoModelItemContainer
{
    Q_OBJECT
public:
    FfAudioTrackItemContainer(FfVideoModel *model, QObject *parent);
    ~FfAudioTrackItemContainer() override;

    int itemType() const override;
    QVariant data(const QString &key, int role) const override;
    bool setData(const QString &key, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QString &key) const override;

    //! A new track whose parent item is this container; not yet one of its children.
    FfAudioTrackItem *createAudioTrackItem();
};
