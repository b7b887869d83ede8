/*
 * Keeps an ordered, owned list of child items and a check state that summarises theirs. The plain
 * list operations change only the list; the Notify variants wrap them in the model's begin/end
 * calls and then recompute the check state. States travel both ways: setCheckState pushes to the
 * children, and a child's own change comes back through onItemCheckStateChanged. m_propagating and
 * m_moving silence the recomputation while a push or a move is half done. The move functions all
 * end in moveTo, which removes and reinserts the item.
 */
#include "ffvideomodelitemcontainer.h"

FfVideoModelItemContainer::FfVideoModelItemContainer(FfVideoModel *model, QObject *parent)
    : FfVideoModelItem(model, parent)
{
}

FfVideoModelItemContainer::~FfVideoModelItemContainer()
{
    // Runs before the QObject destructor, so a child that also has this object as its QObject
    // parent detaches itself first and is not deleted twice.
    qDeleteAll(m_children);
}

int FfVideoModelItemContainer::itemCount() const
{
    return int(m_children.size());
}

FfVideoModelItem *FfVideoModelItemContainer::item(int row) const
{
    return row >= 0 && row < m_children.size() ? m_children.at(row) : nullptr;
}

int FfVideoModelItemContainer::itemIndex(const FfVideoModelItem *item) const
{
    return int(m_children.indexOf(const_cast<FfVideoModelItem *>(item)));
}

// Reorders the list only; no model call is made. Unknown items and rows outside the list are
// ignored.
void FfVideoModelItemContainer::setItemIndex(FfVideoModelItem *item, int row)
{
    const int current = itemIndex(item);
    if (current < 0 || row < 0 || row >= m_children.size() || row == current)
        return;
    m_children.move(current, row);
}

void FfVideoModelItemContainer::onItemCheckStateChanged(FfVideoModelItem *, Qt::CheckState state)
{
    // The children are being set one by one, so their states are mixed for now and must not be
    // summarised.
    if (m_propagating)
        return;
    if (state == Qt::PartiallyChecked) {
        setCheckState(Qt::PartiallyChecked);
        return;
    }
    // With three checked children, unchecking one finds a differing sibling and gives the partial
    // state; once the last one is unchecked all agree and the container becomes unchecked.
    for (FfVideoModelItem *child : std::as_const(m_children)) {
        if (child->checkState() != state) {
            setCheckState(Qt::PartiallyChecked);
            return;
        }
    }
    setCheckState(state);
}

void FfVideoModelItemContainer::appendItem(const QList<FfVideoModelItem *> &items)
{
    for (FfVideoModelItem *child : items)
        appendItem(child);
}

void FfVideoModelItemContainer::appendItem(FfVideoModelItem *item)
{
    if (!item)
        return;
    m_children.append(item);
    item->setParentItem(this);
}

bool FfVideoModelItemContainer::insertItem(int row, const QList<FfVideoModelItem *> &items)
{
    // A row equal to the size is valid and appends. The check comes before the loop, so a refused
    // call leaves the list as it was.
    if (row < 0 || row > m_children.size())
        return false;
    for (FfVideoModelItem *child : items) {
        if (!child)
            continue;
        // Advancing row keeps the given order: a, b inserted at 1 into x, y gives x, a, b, y.
        // Skipped nulls do not advance it.
        m_children.insert(row++, child);
        child->setParentItem(this);
    }
    return true;
}

bool FfVideoModelItemContainer::insertItem(int row, FfVideoModelItem *item)
{
    return insertItem(row, QList<FfVideoModelItem *>{item});
}

bool FfVideoModelItemContainer::removeItem(FfVideoModelItem *item, bool deleteItem)
{
    const qsizetype position = m_children.indexOf(item);
    if (!item || position < 0)
        return false;
    // Taken out before the deletion, so the list holds no pointer to an item being destroyed.
    m_children.removeAt(position);
    if (deleteItem)
        delete item;
    return true;
}

// Removal by row also deletes the item; use the overload with deleteItem false to keep it.
bool FfVideoModelItemContainer::removeItem(int row)
{
    if (row < 0 || row >= m_children.size())
        return false;
    delete m_children.takeAt(row);
    return true;
}

void FfVideoModelItemContainer::removeAll(bool deleteItems)
{
    if (deleteItems)
        qDeleteAll(m_children);
    m_children.clear();
}

int FfVideoModelItemContainer::itemType() const
{
    return Type_ModelItemContainer;
}

void FfVideoModelItemContainer::setCheckState(Qt::CheckState state)
{
    if (state == checkState())
        return;
    if (state != Qt::PartiallyChecked) {
        // Without the flag, unchecking two checked children would let the first one's report see
        // the second still checked and turn the container partial midway. applyCheckState comes
        // last, so the parent item hears of the change when the children have theirs.
        m_propagating = true;
        for (FfVideoModelItem *child : std::as_const(m_children))
            child->setCheckState(state);
        m_propagating = false;
    }
    applyCheckState(state);
}

QImage FfVideoModelItemContainer::decorationThumbnail() const
{
    return QImage();
}

void FfVideoModelItemContainer::setDecorationThumbnail(const QImage &) {}

void FfVideoModelItemContainer::setDecorationThumbnailByFile(const QString &) {}

QImage FfVideoModelItemContainer::thumbnail() const
{
    return QImage();
}

void FfVideoModelItemContainer::setThumbnail(const QImage &) {}

void FfVideoModelItemContainer::setThumbnailByFile(const QString &) {}

QVariant FfVideoModelItemContainer::data(const QString &, int) const
{
    return QVariant();
}

bool FfVideoModelItemContainer::setData(const QString &, const QVariant &, int)
{
    return false;
}

Qt::ItemFlags FfVideoModelItemContainer::flags(const QString &) const
{
    return Qt::NoItemFlags;
}

// The asker is skipped so that it does not clash with its own name. The first refusal ends the
// search; an empty container accepts any name.
bool FfVideoModelItemContainer::checkOutputFileNameUsablity(FfVideoModelItem *asker,
                                                            const QString &name)
{
    for (FfVideoModelItem *child : std::as_const(m_children)) {
        if (child != asker && !child->checkOutputFileNameUsablity(asker, name))
            return false;
    }
    return true;
}

bool FfVideoModelItemContainer::insertItemNotify(FfVideoModelItem *item, int row)
{
    return insertItemsNotify(QList<FfVideoModelItem *>{item}, row);
}

bool FfVideoModelItemContainer::insertItemsNotify(const QList<FfVideoModelItem *> &items, int row)
{
    // Nulls are dropped before the rows are announced, because the announced count must match what
    // is inserted: three items with one null at row 2 are announced as rows 2 to 3.
    QList<FfVideoModelItem *> toInsert;
    for (FfVideoModelItem *child : items) {
        if (child)
            toInsert.append(child);
    }
    if (toInsert.isEmpty())
        return false;
    // -1 stands for the end of the list. The range is checked before the begin call, since
    // insertItem's result is not looked at afterwards.
    if (row == -1)
        row = itemCount();
    if (row < 0 || row > itemCount())
        return false;
    const bool begun = modelBeginInsertRows(this, row, row + int(toInsert.size()) - 1);
    insertItem(row, toInsert);
    modelEndInsertRows(begun);
    refreshCheckState();
    return true;
}

bool FfVideoModelItemContainer::removeItemNotify(FfVideoModelItem *item, bool deleteItem)
{
    const int position = itemIndex(item);
    if (!item || position < 0)
        return false;
    const bool begun = modelBeginRemoveRows(this, position, position);
    removeItem(item, deleteItem);
    modelEndRemoveRows(begun);
    refreshCheckState();
    return true;
}

void FfVideoModelItemContainer::refreshCheckState()
{
    // An empty container keeps its last state, as there is nothing to derive one from.
    if (m_moving || m_children.isEmpty())
        return;
    const Qt::CheckState first = m_children.first()->checkState();
    for (FfVideoModelItem *child : std::as_const(m_children)) {
        if (child->checkState() != first) {
            setCheckState(Qt::PartiallyChecked);
            return;
        }
    }
    setCheckState(first);
}

int FfVideoModelItemContainer::moveTop(FfVideoModelItem *item)
{
    return moveTo(item, 0);
}

int FfVideoModelItemContainer::moveUp(FfVideoModelItem *item)
{
    const int current = itemIndex(item);
    return current > 0 ? moveTo(item, current - 1) : -1;
}

// For the last item the target equals itemCount(), which moveTo refuses with -1.
int FfVideoModelItemContainer::moveDown(FfVideoModelItem *item)
{
    const int current = itemIndex(item);
    return current >= 0 ? moveTo(item, current + 1) : -1;
}

int FfVideoModelItemContainer::moveBottom(FfVideoModelItem *item)
{
    return moveTo(item, itemCount() - 1);
}

// The model sees a removal and an insertion, not a move. Moving A to 2 in A, B, C, D leaves B, C,
// D and then gives B, C, A, D; the return value is the new row 2.
int FfVideoModelItemContainer::moveTo(FfVideoModelItem *item, int row)
{
    const int current = itemIndex(item);
    // The new row counts in the list without the item; check it before anything is removed so
    // a refused move never drops the item from the tree.
    if (current < 0 || row < 0 || row >= itemCount() || row == current)
        return -1;
    // While the item is out of the list the children's common state may differ from the final
    // one; recomputing then would push a state down to the other children.
    m_moving = true;
    bool moved = false;
    if (removeItemNotify(item, false)) {
        moved = insertItemNotify(item, row);
        // Puts the item back at its old row, which is valid again because the list is one shorter.
        if (!moved)
            insertItemNotify(item, current);
    }
    m_moving = false;
    refreshCheckState();
    return moved ? row : -1;
}
