/*
 * Keeps the outputs of one title and refuses to remove the last one through removeItemNotify. A
 * merged title shows this container as a row while it has two or more outputs, so going from two
 * to one has to take that row out of the model as well. Moves set a flag that removal reads,
 * because moving one of two outputs must not be taken for such a removal.
 */
#include "ffmediaoutputitemcontainer.h"

#include "ffmediaoutputitem.h"

FfMediaOutputItemContainer::FfMediaOutputItemContainer(FfVideoModel *model, QObject *parent)
    : FfVideoModelItemContainer(model, parent)
{
}

FfMediaOutputItemContainer::~FfMediaOutputItemContainer() = default;

QString FfMediaOutputItemContainer::name() const
{
    return tr("Outputs");
}

int FfMediaOutputItemContainer::itemType() const
{
    return Type_MediaOutputItemContainer;
}

QVariant FfMediaOutputItemContainer::data(const QString &key, int role) const
{
    if (key == QLatin1String(ffvideo_column_name)) {
        if (role == Qt::DisplayRole)
            return name();
        if (role == Qt::CheckStateRole)
            return int(checkState());
    }
    return QVariant();
}

bool FfMediaOutputItemContainer::setData(const QString &key, const QVariant &value, int role)
{
    return setCheckStateData(key, value, role);
}

Qt::ItemFlags FfMediaOutputItemContainer::flags(const QString &key) const
{
    return checkableNameFlags(key);
}

bool FfMediaOutputItemContainer::removeItemNotify(FfVideoModelItem *item, bool deleteItem)
{
    if (itemIndex(item) < 0 || itemCount() < 2)
        return false;
    if (m_moving || itemCount() >= 3)
        return FfVideoModelItemContainer::removeItemNotify(item, deleteItem);
    // Two outputs: the container is shown as a row only while it holds more than one.
    FfVideoModelItem *owner = parentItem();
    // Asked before the removal, because FfMergedItem::itemIndex gives -1 for the container once a
    // single output is left. FfMediaItem gives -1 at any time, so begun is then false and no row
    // removal is announced.
    const int ownRow = owner ? owner->itemIndex(this) : -1;
    const bool begun = ownRow >= 0 && modelBeginRemoveRows(owner, ownRow, ownRow);
    removeItem(item, deleteItem);
    modelEndRemoveRows(begun);
    return true;
}

template <typename Move>
int FfMediaOutputItemContainer::whileMoving(Move move)
{
    m_moving = true;
    const int row = move();
    m_moving = false;
    return row;
}

int FfMediaOutputItemContainer::moveTop(FfVideoModelItem *item)
{
    return whileMoving([&] { return FfVideoModelItemContainer::moveTop(item); });
}

int FfMediaOutputItemContainer::moveUp(FfVideoModelItem *item)
{
    return whileMoving([&] { return FfVideoModelItemContainer::moveUp(item); });
}

int FfMediaOutputItemContainer::moveDown(FfVideoModelItem *item)
{
    return whileMoving([&] { return FfVideoModelItemContainer::moveDown(item); });
}

int FfMediaOutputItemContainer::moveBottom(FfVideoModelItem *item)
{
    return whileMoving([&] { return FfVideoModelItemContainer::moveBottom(item); });
}

FfMediaOutputItem *FfMediaOutputItemContainer::outputItem(int n, bool checkedOnly) const
{
    int counted = 0;
    for (FfVideoModelItem *child : children()) {
        if (checkedOnly && child->checkState() != Qt::Checked)
            continue;
        // counted grows just for children that pass the filter: with unchecked, checked, checked
        // and checkedOnly set, n = 1 gives the third child. A negative n matches nothing.
        if (counted++ == n)
            return static_cast<FfMediaOutputItem *>(child);
    }
    return nullptr;
}

int FfMediaOutputItemContainer::outputItemCount(bool checkedOnly) const
{
    int count = 0;
    // The or-expression as a whole is the condition, so a child adds 1 when all are wanted or when
    // it is checked. The filter is the same as in outputItem, so each n from 0 to the count less
    // one finds an output.
    for (FfVideoModelItem *child : children())
        count += !checkedOnly || child->checkState() == Qt::Checked ? 1 : 0;
    return count;
}
