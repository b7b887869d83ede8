#pragma once

#include "ffvideomodelitemcontainer.h"

class FfSubtitleItem;

//! The subtitles of a title, its row 1.
class CLIPLOOM_EXPORT FfSubtitleItemContainer : public FfVideoModelItemContainer
{
    Q_OBJECT
public:
    FfSubtitleItemContainer(FfVideoModel *model, QObject *parent);
    ~FfSubtitleItemContainer() override;

    int itemType() const override;
    QVariant data(const QString &key, int role) const override;
    bool setData(const QString &key, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QString &key) const override;

    //! A new subtitle whose parent item is this container; not yet one of its children.
    FfSubtitleItem *createSubtitleItem();
    //! Frees an item made by createSubtitleItem and then refused.
    void releaseSubtitleItem(FfSubtitleItem *item);
};
