// Removal, merging and conversion queries of the title list, and operations on all items.

#include "ffvideomodel.h"

#include "ciinput.h"
#include "fffilecannotconvertdlg.h"
#include "ffmediaitem.h"
#include "ffmergeditem.h"
#include "ffvideomodelitemcontainer.h"
#include "ovdialogcontainer.h"
#include "ovresourcemgr.h"
#include "profilarymodel.h"

#include <QPointer>

namespace {

// Merging leaves these types out: such an item neither counts towards a possible merge nor becomes
// an input of one.
bool isVirtualNode(int type)
{
    return type == FfVideoModelItem::Type_DVDChapterItemContainer ||
           type == FfVideoModelItem::Type_DVDItem || type == FfVideoModelItem::Type_BDItem;
}

// Removal treats these two types apart from the rest: the own-track test does not apply to them,
// and removeIndexes never puts them on its work list.
bool isChapterType(int type)
{
    return type == FfVideoModelItem::Type_DVDChapter ||
           type == FfVideoModelItem::Type_DVDChapterItemContainer;
}

} // namespace

// Reduces a selection to the rows that matter for removal, in their original order. Hidden
// top-level rows go, and so does any item whose ancestor is selected too, because it disappears
// with that ancestor. Selecting a title and one of its tracks therefore yields just the title.
// Invalid indexes are skipped; an index given twice stays in twice.
QModelIndexList FfVideoModel::filterRemoveIndexList(const QModelIndexList &indexes) const
{
    QList<const FfVideoModelItem *> listed;
    // Items that cannot be resolved may enter this list as null. That does no harm, since the
    // ancestor walk below ends before it would look up a null.
    for (const QModelIndex &index : indexes)
        listed.append(itemByModelIndex(index));
    QModelIndexList result;
    for (const QModelIndex &index : indexes) {
        const FfVideoModelItem *item = itemByModelIndex(index);
        if (!item)
            continue;
        if (item->parentItem() == m_root) {
            if (!item->isHidden())
                result.append(index);
            continue;
        }
        bool ancestorListed = false;
        // The walk covers every level up to the root, not just the direct parent, so a track is
        // also dropped when the title above its track container is selected.
        for (const FfVideoModelItem *p = item->parentItem(); p && p != m_root && !ancestorListed;
             p = p->parentItem())
            ancestorListed = listed.contains(p);
        if (!ancestorListed)
            result.append(index);
    }
    return result;
}

// All or nothing: a single row that may not go makes the whole selection non-removable, as does a
// selection that is empty after filtering. Track containers block, and so do tracks of the
// source's own audio or subtitle kind; tracks of another kind pass.
bool FfVideoModel::isRemoveCanPerformed(const QModelIndexList &indexes) const
{
    const QModelIndexList filtered = filterRemoveIndexList(indexes);
    if (filtered.isEmpty())
        return false;
    for (const QModelIndex &index : filtered) {
        FfVideoModelItem *item = itemByModelIndex(index);
        const int type = item->itemType();
        if (isChapterType(type))
            continue;
        if (type == FfVideoModelItem::Type_AudioTrackItemContainer ||
            type == FfVideoModelItem::Type_SubtitleItemContainer)
            return false;
        // The kind decides only for audio and subtitle tracks. For other types it is read but has
        // no effect.
        const int kind = item->trackInfo()->kind;
        if ((type == FfVideoModelItem::Type_AudioTrackItem ||
             type == FfVideoModelItem::Type_SubtitleTrackItem) &&
            (kind == TrackOwnAudio || kind == TrackOwnSubtitle))
            return false;
    }
    return true;
}

// Keeps the list free of items that lie below one another. With a track listed, adding its title
// leaves only the title; adding the track again then changes nothing. removeIndexes depends on
// this: it deletes entry after entry, and a child listed beside its parent would be a dangling
// pointer once the parent is gone.
void FfVideoModel::appendAncestorItem(QList<FfVideoModelItem *> &list, FfVideoModelItem *item) const
{
    for (const FfVideoModelItem *entry : std::as_const(list)) {
        if (isAncestorItem(entry, item))
            return;
    }
    list.removeIf([&](FfVideoModelItem *entry) { return isDescendantItem(item, entry); });
    list.append(item);
}

// Tells whether the list holds every direct child of parent. A parent without children gives
// false, so an empty item never counts as wholly selected.
bool FfVideoModel::isAllSubItemInList(const QList<FfVideoModelItem *> &list,
                                      const FfVideoModelItem *parent) const
{
    for (int row = 0; row < parent->itemCount(); ++row) {
        if (!list.contains(parent->item(row)))
            return false;
    }
    return parent->itemCount() > 0;
}

// Drops the direct children only; deeper descendants stay in the list.
void FfVideoModel::removeChildren(QList<FfVideoModelItem *> &list,
                                  const FfVideoModelItem *parent) const
{
    list.removeIf([&](FfVideoModelItem *entry) { return entry->parentItem() == parent; });
}

// When all children of a disc or merged item are listed, puts the parent in their place, so that
// no empty parent is left behind. For a disc D with titles A, B and C, the list A, X, B, C becomes
// D, X.
void FfVideoModel::combineRemoveItemIfWhole(QList<FfVideoModelItem *> &list) const
{
    for (int i = 0; i < list.size(); ++i) {
        FfVideoModelItem *parent = list.at(i)->parentItem();
        const int type = parent ? parent->itemType() : 0;
        if (type != FfVideoModelItem::Type_DVDItem && type != FfVideoModelItem::Type_BDItem &&
            type != FfVideoModelItem::Type_MergedItem)
            continue;
        if (!isAllSubItemInList(list, parent))
            continue;
        // The parent takes the place of the child that led to it, which keeps the list's order
        // roughly as it was. If it is listed already it stays where it is.
        if (!list.contains(parent))
            list.insert(i, parent);
        removeChildren(list, parent);
        // Removing the children can shift the parent, so its position is looked up again. The loop
        // then goes on with the entry after it and skips none.
        i = int(list.indexOf(parent));
    }
}

// Does the same for merged items only, but starts from the top-level rows instead of from the list
// entries.
void FfVideoModel::combineRemoveMergeItemIfWhole(QList<FfVideoModelItem *> &list) const
{
    for (int row = 0; row < m_root->itemCount(); ++row) {
        FfVideoModelItem *title = m_root->item(row);
        if (title->itemType() != FfVideoModelItem::Type_MergedItem ||
            !isAllSubItemInList(list, title))
            continue;
        // The first child is certain to be in the list here, because all children are. Its
        // position has to be read before the children are taken out.
        const qsizetype position = list.indexOf(title->item(0));
        removeChildren(list, title);
        if (!list.contains(title))
            list.insert(std::min(position, list.size()), title);
    }
}

// The list follows the order of the selection, so its last entry need not be the lowest row;
// compareOrder decides instead. An empty list gives null.
FfVideoModelItem *FfVideoModel::getLastItemInRemoveLst(const QList<FfVideoModelItem *> &list) const
{
    FfVideoModelItem *last = nullptr;
    for (FfVideoModelItem *entry : list) {
        if (!last || compareOrder(entry, last) > 0)
            last = entry;
    }
    return last;
}

// Picks the sibling to focus once the listed items are gone: the row below entry or, when entry is
// the last row, the nearest unlisted row above. With four rows of which 2 and 3 go, entry is row
// 3, row 2 is skipped and row 1 is chosen. The row below is not checked against the list, so entry
// has to be the last item to be removed. Next is null when nothing suits.
void FfVideoModel::getNextFocusItem(const QList<FfVideoModelItem *> &list,
                                    FfVideoModelItem *entry,
                                    FfVideoModelItem *&next) const
{
    next = nullptr;
    const FfVideoModelItem *parent = entry ? entry->parentItem() : nullptr;
    if (!parent)
        return;
    const int row = parent->itemIndex(entry);
    const int count = parent->itemCount();
    if (row >= 0 && row < count - 1) {
        next = parent->item(row + 1);
    } else {
        // Row count - 1 is the entry itself, so the search starts one above it.
        for (int i = count - 2; i >= 0; --i) {
            if (!list.contains(parent->item(i))) {
                next = parent->item(i);
                break;
            }
        }
    }
    // A hidden row cannot take the focus. The search does not go on from there; the caller gets
    // null.
    if (next && next->isHidden())
        next = nullptr;
}

// Searches depth first for the first listed item below item and proposes the nearest unlisted
// sibling after it. The result tells whether a listed item was found, not whether there is a
// focus: next can be null with true, and is left untouched with false.
bool FfVideoModel::retrieveNextFocusItem(const QList<FfVideoModelItem *> &list,
                                         FfVideoModelItem *item,
                                         FfVideoModelItem *&next) const
{
    const int count = item ? item->itemCount() : 0;
    auto followingNotListed = [&](int from) -> FfVideoModelItem * {
        for (int i = from; i < count; ++i) {
            if (!list.contains(item->item(i)))
                return item->item(i);
        }
        return nullptr;
    };
    for (int row = 0; row < count; ++row) {
        FfVideoModelItem *child = item->item(row);
        if (list.contains(child)) {
            next = followingNotListed(row + 1);
            return true;
        }
        FfVideoModelItem *found = nullptr;
        if (retrieveNextFocusItem(list, child, found)) {
            // When nothing follows at the child's level, the search moves up one. If the last
            // track of title A is listed, the recursion reports true with null, and title B after
            // A becomes the focus.
            next = found ? found : followingNotListed(row + 1);
            return true;
        }
    }
    return false;
}

// Counts only the unbroken run of hidden rows at the top. A hidden row below a visible one is not
// included, so hidden rows have to stay in front.
void FfVideoModel::recountHiddenRows()
{
    int hidden = 0;
    while (hidden < m_root->itemCount() && m_root->item(hidden)->isHidden())
        ++hidden;
    m_hiddenCount = hidden;
}

// Deletes the selected items and hands back the item to focus, or null. The order matters: the
// list is reduced first, the focus is chosen while all rows still exist, and only then are items
// deleted. When nothing is left to remove it returns false and does not write next.
bool FfVideoModel::removeIndexes(const QModelIndexList &indexes, FfVideoModelItem *&next)
{
    QList<FfVideoModelItem *> work;
    for (const QModelIndex &index : indexes) {
        FfVideoModelItem *item = itemByModelIndex(index);
        if (item && isItemValid(item) && !isChapterType(item->itemType()))
            appendAncestorItem(work, item);
    }
    if (work.isEmpty())
        return false;
    // Has to come before the focus is chosen: if a whole disc goes, the focus must be a neighbour
    // of the disc and not be sought among its titles.
    combineRemoveItemIfWhole(work);

    FfVideoModelItem *focus = nullptr;
    getNextFocusItem(work, getLastItemInRemoveLst(work), focus);
    // The focus item is never one of the removed ones, but it may lie below one of them.
    QPointer<FfVideoModelItem> guardedFocus = focus;
    // Removal goes through the parent container, so that the model is told about each row. An
    // entry whose parent is no container is left alone.
    for (FfVideoModelItem *entry : std::as_const(work)) {
        if (auto *container = qobject_cast<FfVideoModelItemContainer *>(entry->parentItem()))
            container->removeItemNotify(entry, true);
    }
    // A removed opening film no longer counts as a hidden row.
    recountHiddenRows();
    next = guardedFocus.data();
    return true;
}

bool FfVideoModel::removeIndex(const QModelIndex &index, FfVideoModelItem *&next)
{
    return removeIndexes(QModelIndexList{index}, next);
}

// Two items that are not virtual nodes are enough, and the loop stops at the second. The increment
// stands last in the condition, so skipped items do not count: a disc and one title give 1, hence
// false.
bool FfVideoModel::isMergeCanPerformed(const QModelIndexList &indexes) const
{
    int candidates = 0;
    for (const QModelIndex &index : indexes) {
        const FfVideoModelItem *item = itemByModelIndex(index);
        if (item && !isVirtualNode(item->itemType()) && ++candidates >= 2)
            return true;
    }
    return false;
}

// Returns the first free name. With "Merge" and "Merge-1" taken it gives "Merge-2", and a name
// freed by a removal is used again. Only merged items at the top level are compared, so an
// ordinary title called "Merge" does not block the name.
QString FfVideoModel::buildUsableMergeItemName() const
{
    auto used = [this](const QString &name) {
        for (int row = 0; row < m_root->itemCount(); ++row) {
            const FfVideoModelItem *title = m_root->item(row);
            if (title->itemType() == FfVideoModelItem::Type_MergedItem && title->name() == name)
                return true;
        }
        return false;
    };
    const QString base = tr("Merge");
    if (!used(base))
        return base;
    for (int n = 1;; ++n) {
        const QString candidate = tr("Merge-%1").arg(n);
        if (!used(candidate))
            return candidate;
    }
}

// Appends to items without clearing it, so the result also counts entries the caller had put there
// before.
bool FfVideoModel::filterVirtualNode(const QModelIndexList &indexes,
                                     QList<FfVideoModelItem *> &items) const
{
    for (const QModelIndex &index : indexes) {
        FfVideoModelItem *item = itemByModelIndex(index);
        if (item && !isVirtualNode(item->itemType()))
            items.append(item);
    }
    return !items.isEmpty();
}

// Drops an input when the merged item that contains it is selected as well; otherwise the same
// clip would be handed over twice, alone and within its parent.
bool FfVideoModel::filterMergeInputItemIfParentIn(QList<FfVideoModelItem *> &items) const
{
    items.removeIf([&](FfVideoModelItem *item) {
        const FfVideoModelItem *parent = item->parentItem();
        return parent && parent->itemType() == FfVideoModelItem::Type_MergedItem &&
               items.contains(parent);
    });
    return !items.isEmpty();
}

// Sets up the merged item completely before the model sees it. If init refuses the inputs, the
// item is deleted and the list stays unchanged.
bool FfVideoModel::appendMergedItem(const QModelIndexList &indexes)
{
    QList<FfVideoModelItem *> items;
    if (!filterVirtualNode(indexes, items) || !filterMergeInputItemIfParentIn(items))
        return false;
    auto *merged = new FfMergedItem(this, this);
    merged->setParentItem(m_root);
    merged->setName(buildUsableMergeItemName());
    merged->setThumbnailByFile(OvResourceMgr::productResourceRoot() +
                               QStringLiteral("/DuZovuvAzazez/merge.png"));
    // Without a profile model, init receives an invalid index.
    const QModelIndex profile = m_profileModel ? m_profileModel->defaultIndex() : QModelIndex();
    if (!merged->init(items, profile)) {
        delete merged;
        return false;
    }
    // The insert reports how many items went in. The one item may be held back by the limit, so
    // only a count of 1 is success.
    return insertItemsWithinLimit(m_root, {merged}, -1) == 1;
}

// Looks at everything below item but not at item's own state. Partially checked counts as checked,
// and the search also enters unchecked children. A null item gives false.
bool FfVideoModel::isCheckedBelow(const FfVideoModelItem *item) const
{
    for (int row = 0; item && row < item->itemCount(); ++row) {
        const FfVideoModelItem *child = item->item(row);
        if (child && (child->checkState() != Qt::Unchecked || isCheckedBelow(child)))
            return true;
    }
    return false;
}

bool FfVideoModel::canPerformConvert() const
{
    return isCheckedBelow(m_root);
}

// An invalid index stands for the whole list, as usual in Qt item models.
bool FfVideoModel::isSubItemsNeedConvert(const QModelIndex &index) const
{
    const FfVideoModelItem *item = index.isValid() ? itemByModelIndex(index) : m_root;
    return isCheckedBelow(item);
}

// Collects every checked item below index that cannot be converted, with its name and reason at
// the same position in the two lists, which are only appended to. The result tells whether at
// least one item can be converted, so it may be true although failures were listed.
bool FfVideoModel::checkSubItemConvertable(const QModelIndex &index,
                                           QStringList &names,
                                           QStringList &reasons)
{
    FfVideoModelItem *parent = index.isValid() ? itemByModelIndex(index) : m_root;
    bool convertible = false;
    for (int row = 0; parent && row < parent->itemCount(); ++row) {
        FfVideoModelItem *item = parent->item(row);
        if (item->outputCount(true) > 0 && item->checkState() == Qt::Checked) {
            QString reason;
            if (item->isConvertExecutable(reason)) {
                convertible = true;
            } else {
                names.append(item->data(QString::fromLatin1(FfVideoModelItem::ffvideo_column_name),
                                        Qt::DisplayRole)
                                 .toString());
                reasons.append(reason);
            }
        }
        const bool dvdTitle = item->itemType() == FfVideoModelItem::Type_DVDTitle;
        // A fully checked DVD title is judged as a whole, so its chapters are visited only when it
        // is partially checked. The recursion must run even when convertible is already true,
        // since it also gathers failures. Its index must be valid, because an invalid one would
        // start again at the root.
        if ((!dvdTitle || item->checkState() == Qt::PartiallyChecked) &&
            checkSubItemConvertable(itemIndex(item), names, reasons))
            convertible = true;
    }
    return convertible;
}

// Goes by the collected failures and ignores the result of the check, so a list with nothing
// checked also returns true. Otherwise the dialog shows the failures and the answer is false.
bool FfVideoModel::isAllItemsConvertable(QWidget *parent)
{
    QStringList names;
    QStringList reasons;
    checkSubItemConvertable(QModelIndex(), names, reasons);
    if (names.isEmpty())
        return true;
    OvDialogContainer<FfFileCannotConvertDlg> dialog(parent, 1);
    dialog.content()->setFileList(names, reasons);
    dialog.exec();
    return false;
}

// The conflict method is set here and not in the recursive part, so it happens once per request
// and not once per level. List and time are added to, not reset.
bool FfVideoModel::createConvertItemList(
    QModelIndexList &list, double &time, QWidget *parent, const QString &folder, bool flag)
{
    setGlobalOutputConflictMethod(false, false);
    return createConvertSubItemList(QModelIndex(), list, time, parent, folder, flag);
}

// Gathers the items to convert, each parent before its children. A checked DVD title goes in as
// one entry, a partially checked one only through its chapters, an unchecked one not at all. Other
// items go in themselves and their children are visited too. A failed prepareConvert ends the
// whole walk with false; what was already added to list and time stays.
bool FfVideoModel::createConvertSubItemList(const QModelIndex &index,
                                            QModelIndexList &list,
                                            double &time,
                                            QWidget *parent,
                                            const QString &folder,
                                            bool flag)
{
    FfVideoModelItem *parentItem = index.isValid() ? itemByModelIndex(index) : m_root;
    for (int row = 0; parentItem && row < parentItem->itemCount(); ++row) {
        FfVideoModelItem *item = parentItem->item(row);
        const Qt::CheckState state = item->checkState();
        const int type = item->itemType();
        bool prepare = false;
        bool visitChildren = true;
        if (item->outputCount(false) > 0 && state != Qt::Unchecked) {
            if (type == FfVideoModelItem::Type_DVDTitle) {
                prepare = state == Qt::Checked;
                visitChildren = state == Qt::PartiallyChecked;
            } else if (type == FfVideoModelItem::Type_DVDChapter) {
                prepare = true;
                visitChildren = false;
            } else {
                prepare = true;
            }
        }
        // Needed besides the branch above, which an unchecked title never enters: without it,
        // visitChildren would keep its default of true.
        if (type == FfVideoModelItem::Type_DVDTitle && state == Qt::Unchecked)
            visitChildren = false;
        if (prepare) {
            // Prepared before it is listed, so the list holds no item whose preparation failed.
            if (!item->prepareConvert(folder, parent))
                return false;
            list.append(itemIndex(item));
            // Each counted output takes its own pass: two outputs of 90 add 180.
            time += item->outputCount(true) * item->calcConvertTime(flag);
        }
        if (visitChildren &&
            !createConvertSubItemList(itemIndex(item), list, time, parent, folder, flag))
            return false;
    }
    return true;
}

// Only media and merged items can take a further output. An invalid index ends in false as well,
// since qobject_cast passes a null through.
bool FfVideoModel::addItemOutput(const QModelIndex &index)
{
    FfVideoModelItem *item = itemByModelIndex(index);
    if (auto *title = qobject_cast<FfMediaItem *>(item))
        return title->addOutput();
    if (auto *merged = qobject_cast<FfMergedItem *>(item))
        return merged->addOutput();
    return false;
}

// Applies the profile to everything below item, but not to item itself. A refusal is noted and the
// walk goes on, into the children of the refusing item too.
void FfVideoModel::applyProfile2Child(FfVideoModelItem *item,
                                      const QModelIndex &profileIndex,
                                      QStringList &names,
                                      QStringList &reasons)
{
    for (int row = 0; item && row < item->itemCount(); ++row) {
        FfVideoModelItem *child = item->item(row);
        QString reason;
        if (!child->setProfileIndex(profileIndex, false, true, reason)) {
            names.append(child
                             ->data(QString::fromLatin1(FfVideoModelItem::ffvideo_column_name),
                                    Qt::DisplayRole)
                             .toString());
            reasons.append(reason);
        }
        applyProfile2Child(child, profileIndex, names, reasons);
    }
}

// Items that accepted the profile keep it even if others refused; the dialog only reports the
// refusals.
void FfVideoModel::applyProfile2All(const QModelIndex &profileIndex, QWidget *parent)
{
    QStringList names;
    QStringList reasons;
    applyProfile2Child(m_root, profileIndex, names, reasons);
    if (names.isEmpty())
        return;
    OvDialogContainer<FfFileCannotConvertDlg> dialog(parent, 1);
    dialog.setWindowTitle(tr("Profile"));
    dialog.content()->setMessage(tr("Failed to set profile for the following file(s):"));
    dialog.content()->setFileList(names, reasons);
    dialog.exec();
}

// Copies just these six effect values; everything else in the target input keeps its own setting.
// The source must not be null and lives in the same tree, so it is recognised by its address and
// skipped.
void FfVideoModel::applyEffect2Child(FfVideoModelItem *item, const CIInput *source)
{
    for (int row = 0; item && row < item->itemCount(); ++row) {
        FfVideoModelItem *child = item->item(row);
        CIInput *target = child->input();
        if (target && target != source) {
            target->effect.brightness = source->effect.brightness;
            target->effect.contrast = source->effect.contrast;
            target->effect.hue = source->effect.hue;
            target->effect.saturation = source->effect.saturation;
            target->effect.volume = source->effect.volume;
            target->effect.deinterlace = source->effect.deinterlace;
        }
        applyEffect2Child(child, source);
    }
}

void FfVideoModel::applyEffect2All(const QModelIndex &index)
{
    FfVideoModelItem *item = itemByModelIndex(index);
    if (!item)
        return;
    // Tracks and their containers use the effects of the title they belong to: one level up from a
    // container, two from a track.
    const int type = item->itemType();
    if (type == FfVideoModelItem::Type_AudioTrackItemContainer ||
        type == FfVideoModelItem::Type_SubtitleItemContainer)
        item = item->parentItem();
    else if (type == FfVideoModelItem::Type_AudioTrackItem ||
             type == FfVideoModelItem::Type_SubtitleTrackItem)
        item = item->parentItem() ? item->parentItem()->parentItem() : nullptr;
    // An item without an input has no effects to pass on, so nothing changes.
    const CIInput *source = item ? item->input() : nullptr;
    if (source)
        applyEffect2Child(m_root, source);
}
