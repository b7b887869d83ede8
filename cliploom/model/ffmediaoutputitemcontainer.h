#pragma once

#include "ffvideomodelitemcontainer.h"

class FfMediaOutputItem;

//! The outputs of a title or merged title ("Outputs"); it never gives up its last output.
class CLIPLOOM_EXPORT FfMediaOutputItemContainer : public FfVideoModelItemContainer
{
    Q_OBJECT
public:
    FfMediaOutputItemContainer(FfVideoModel *model, QObject *parent);
    ~FfMediaOutputItemContainer() override;

    QString name() const override;
    int itemType() const override;
    QVariant data(const QString &key, int role) const override;
    bool setData(const QString &key, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QString &key) const override;
    //! False for the only output; removing one of two also takes the container's own row away.
    bool removeItemNotify(FfVideoModelItem *item, bool deleteItem) override;
    int moveTop(FfVideoModelItem *item) override;
    int moveUp(FfVideoModelItem *item) override;
    int moveDown(FfVideoModelItem *item) override;
    int moveBottom(FfVideoModelItem *item) override;

    //! The n-th output, counting only checked ones when asked; null when there is none.
    FfMediaOutputItem *outputItem(int n, bool checkedOnly) const;
    int outputItemCount(bool checkedOnly) const;

private:
    template <typename Move>
    int whileMoving(Move move);

    bool m_moving = false;
};
