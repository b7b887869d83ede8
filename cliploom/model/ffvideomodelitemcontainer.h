#pragma once

#include "ffvideomodelitem.h"

//! An item that owns an ordered list of child items. It keeps its check state in step with its
//! children and tells the model about inserts, removals and moves that go through the *Notify
//! and move operations.
class CLIPLOOM_EXPORT FfVideoModelItemContainer : public FfVideoModelItem
{
    Q_OBJECT
public:
    FfVideoModelItemContainer(FfVideoModel *model, QObject *parent);
    ~FfVideoModelItemContainer() override;

    int itemCount() const override;
    FfVideoModelItem *item(int row) const override;
    int itemIndex(const FfVideoModelItem *item) const override;
    void setItemIndex(FfVideoModelItem *item, int row) override;
    void onItemCheckStateChanged(FfVideoModelItem *child, Qt::CheckState state) override;
    void appendItem(const QList<FfVideoModelItem *> &items) override;
    void appendItem(FfVideoModelItem *item) override;
    bool insertItem(int row, const QList<FfVideoModelItem *> &items) override;
    bool insertItem(int row, FfVideoModelItem *item) override;
    bool removeItem(FfVideoModelItem *item, bool deleteItem) override;
    bool removeItem(int row) override;
    void removeAll(bool deleteItems) override;
    int itemType() const override;
    void setCheckState(Qt::CheckState state) override;
    QImage decorationThumbnail() const override;
    void setDecorationThumbnail(const QImage &image) override;
    void setDecorationThumbnailByFile(const QString &path) override;
    QImage thumbnail() const override;
    void setThumbnail(const QImage &image) override;
    void setThumbnailByFile(const QString &path) override;
    QVariant data(const QString &key, int role) const override;
    bool setData(const QString &key, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QString &key) const override;
    bool checkOutputFileNameUsablity(FfVideoModelItem *asker, const QString &name) override;

    virtual bool insertItemNotify(FfVideoModelItem *item, int row);
    //! Row -1 is the end. False, with nothing changed, for an empty list or a row outside
    //! 0 .. count.
    virtual bool insertItemsNotify(const QList<FfVideoModelItem *> &items, int row);
    virtual bool removeItemNotify(FfVideoModelItem *item, bool deleteItem);
    // Each move returns the item's new row, or -1 (nothing changed) when the item is not a child
    // or already there.
    virtual int moveTop(FfVideoModelItem *item);
    virtual int moveUp(FfVideoModelItem *item);
    virtual int moveDown(FfVideoModelItem *item);
    virtual int moveBottom(FfVideoModelItem *item);
    virtual int moveTo(FfVideoModelItem *item, int row);

protected:
    //! The children's common state, or partially checked; nothing without children.
    void refreshCheckState();
    const QList<FfVideoModelItem *> &children() const { return m_children; }

private:
    QList<FfVideoModelItem *> m_children;
    bool m_propagating = false;
    bool m_moving = false;
};
