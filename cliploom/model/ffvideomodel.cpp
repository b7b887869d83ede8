/*
 * Presents a tree of titles, track lists and tracks to Qt's item views. An index carries the
 * item's pointer: itemByModelIndex reads it back, and itemIndex makes one only for items reachable
 * from m_root. Hidden titles fill the first m_hiddenCount rows of the root, and the moves,
 * insertions and removals of titles here work around that block. createTitleItem builds a title
 * outside the tree; insertItemsWithinLimit puts items in, applies the limits and takes ownership
 * of what it is given. Items report changes through itemDataChanged and itemChanged, which turn
 * them into signals for the views.
 */
#include "ffvideomodel.h"

#include "ffaudiotrackitem.h"
#include "ffaudiotrackitemcontainer.h"
#include "ffloadfilesthread.h"
#include "ffsubtitleitem.h"
#include "ffsubtitleitemcontainer.h"
#include "ffvideoitem.h"
#include "ffvideomodelitem.h"
#include "ffvideomodelitemcontainer.h"
#include "ffvideoview.h"
#include "ovresourcemgr.h"
#include "profilarymodel.h"

#include <QCoreApplication>
#include <QSize>

#include <algorithm>
#include <cstring>

namespace {

// Profiles are identified by the low 16 bits of their internal identifiers.
bool sameProfile(const QModelIndex &a, const QModelIndex &b)
{
    return (a.internalId() & 0xFFFF) == (b.internalId() & 0xFFFF);
}

} // namespace

FfVideoModel::FfVideoModel(QObject *parent) : QAbstractItemModel(parent)
{
    // The root is never shown as a row; an invalid index stands for it.
    m_root = new FfVideoModelItemContainer(this, nullptr);
}

FfVideoModel::~FfVideoModel()
{
    // A run still loading: its thread must end before it goes; results not yet delivered are
    // dropped with the thread's queued events.
    if (m_loadThread) {
        m_loadThread->stop();
        m_loadThread->wait();
        delete m_loadThread;
    }
    qDeleteAll(m_newItems);
    delete m_root;
}

QModelIndex FfVideoModel::index(int row, int column, const QModelIndex &parent) const
{
    if (row < 0 || column < 0 || column >= columnCount(parent))
        return QModelIndex();
    const FfVideoModelItem *parentItem = itemByModelIndex(parent);
    if (!parentItem)
        parentItem = m_root;
    FfVideoModelItem *child = parentItem->item(row);
    if (!child)
        return QModelIndex();
    // The index holds a bare pointer, so an item must leave the tree between the begin and end
    // calls for row removal, or views could keep an index to a deleted item.
    return createIndex(row, column, child);
}

QModelIndex FfVideoModel::parent(const QModelIndex &index) const
{
    const FfVideoModelItem *item = itemByModelIndex(index);
    if (!item)
        return QModelIndex();
    // For a title the parent is the root, for which itemIndex gives an invalid index, as Qt
    // expects of top-level rows. Column 0 is used because rowCount gives children to that column
    // alone.
    return itemIndex(item->parentItem(), 0);
}

int FfVideoModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() && parent.column() != 0)
        return 0;
    const FfVideoModelItem *item = parent.isValid() ? itemByModelIndex(parent) : m_root;
    return item ? item->itemCount() : 0;
}

int FfVideoModel::columnCount(const QModelIndex &) const
{
    return int(m_shownColumns.size());
}

QVariant FfVideoModel::data(const QModelIndex &index, int role) const
{
    const FfVideoModelItem *item = itemByModelIndex(index);
    const char *key = columnKey(index.column());
    if (!item || !key)
        return QVariant();
    if (role == Qt::SizeHintRole) {
        // A hidden title keeps its row and only loses its height, so row numbers in the views
        // still match those in the tree. At a zoom of 1.5 other rows are 37 high.
        const bool hiddenTitle = item->parentItem() == m_root && item->isHidden();
        return QSize(0, hiddenTitle ? 0 : int(25 * OvResourceMgr::getZoomDPI()));
    }
    return item->data(QString::fromLatin1(key), role);
}

bool FfVideoModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    FfVideoModelItem *item = itemByModelIndex(index);
    const char *key = columnKey(index.column());
    if (!item || !key)
        return false;
    return item->setData(QString::fromLatin1(key), value, role);
}

QVariant FfVideoModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    const char *key = orientation == Qt::Horizontal ? columnKey(section) : nullptr;
    if (!key)
        return QVariant();
    // The column key doubles as the source text for the translation.
    if (role == Qt::DisplayRole)
        return QCoreApplication::translate(FfVideoModelItem::ffvideo_columnname_context, key);
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    return QVariant();
}

Qt::ItemFlags FfVideoModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags result = QAbstractItemModel::flags(index);
    const FfVideoModelItem *item = itemByModelIndex(index);
    const char *key = columnKey(index.column());
    if (item && key)
        result |= item->flags(QString::fromLatin1(key));
    return result;
}

// The list ends with a null pointer, and a null list leaves no columns. Only the pointers are
// stored, so the key strings must live as long as the model uses them.
void FfVideoModel::setShownColumns(const char *const *keys)
{
    // The column count and the meaning of the columns change together, so the views are told to
    // start afresh.
    beginResetModel();
    m_shownColumns.clear();
    for (int column = 0; keys && keys[column]; ++column)
        m_shownColumns.insert(column, keys[column]);
    endResetModel();
}

const char *FfVideoModel::columnKey(int column) const
{
    return m_shownColumns.value(column, nullptr);
}

int FfVideoModel::keyColumn(const char *key) const
{
    if (!key)
        return -1;
    for (auto it = m_shownColumns.cbegin(); it != m_shownColumns.cend(); ++it) {
        // Compares the text, since equal keys may lie at different addresses.
        if (std::strcmp(it.value(), key) == 0)
            return it.key();
    }
    return -1;
}

FfVideoModelItem *FfVideoModel::itemByModelIndex(const QModelIndex &index) const
{
    // An index of another model is refused because its internal pointer need not be an item at
    // all, and the cast below would not notice.
    if (!index.isValid() || index.row() < 0 || index.column() < 0 || index.model() != this)
        return nullptr;
    return static_cast<FfVideoModelItem *>(index.internalPointer());
}

// Climbs to the root and asks each parent whether it really lists the child. The parent link alone
// proves nothing: a new item has it before it is appended. The depth limit ends the walk should
// the links form a loop. The item is dereferenced, so the pointer must still be alive.
bool FfVideoModel::isItemInTree(const FfVideoModelItem *item) const
{
    for (int depth = 0; item && depth < 64; ++depth) {
        if (item == m_root)
            return true;
        const FfVideoModelItem *parent = item->parentItem();
        if (!parent || parent->itemIndex(item) < 0)
            return false;
        item = parent;
    }
    return false;
}

// An invalid index is the right answer for the root but also what itemIndex gives for an item
// outside the tree; the return value tells the two apart.
bool FfVideoModel::rowParentIndex(const FfVideoModelItem *parent, QModelIndex &index) const
{
    index = QModelIndex();
    if (parent == m_root)
        return true;
    index = itemIndex(parent, 0);
    return index.isValid();
}

QModelIndex FfVideoModel::itemIndex(const FfVideoModelItem *item, int column) const
{
    if (!item || item == m_root || column < 0 || column >= columnCount() || !isItemInTree(item))
        return QModelIndex();
    return createIndex(item->index(), column, const_cast<FfVideoModelItem *>(item));
}

bool FfVideoModel::isItemValid(const FfVideoModelItem *item) const
{
    return item && item != m_root && isItemInTree(item);
}

bool FfVideoModel::isIndexValid(const QModelIndex &index) const
{
    return isItemValid(itemByModelIndex(index));
}

bool FfVideoModel::isItemVirtualRootItem(const QModelIndex &index) const
{
    return !index.isValid();
}

bool FfVideoModel::isItemFirstLevelItem(const QModelIndex &index) const
{
    const FfVideoModelItem *item = itemByModelIndex(index);
    return item && item->parentItem() == m_root;
}

bool FfVideoModel::isItemSecondLevelItem(const QModelIndex &index) const
{
    const FfVideoModelItem *item = itemByModelIndex(index);
    return item && item->parentItem() && item->parentItem()->parentItem() == m_root;
}

bool FfVideoModel::isItemFirstChild(const QModelIndex &index) const
{
    const FfVideoModelItem *item = itemByModelIndex(index);
    return item && item->index() == 0;
}

bool FfVideoModel::isItemLastChild(const QModelIndex &index) const
{
    const FfVideoModelItem *item = itemByModelIndex(index);
    return item && item->parentItem() && item->index() >= 0 &&
           item->index() == item->parentItem()->itemCount() - 1;
}

// True when a is b itself or lies above it. It follows parent links only, so it also works for an
// item not yet listed by its parent.
bool FfVideoModel::isAncestorItem(const FfVideoModelItem *a, const FfVideoModelItem *b) const
{
    for (const FfVideoModelItem *p = b; a && p; p = p->parentItem()) {
        if (p == a)
            return true;
    }
    return false;
}

// Asks the same as isAncestorItem, whether b lies under a, but searches down the child lists. An
// item not yet appended is therefore not found, and a does not count as its own descendant.
bool FfVideoModel::isDescendantItem(const FfVideoModelItem *a, const FfVideoModelItem *b) const
{
    if (!a || !b)
        return false;
    for (int row = 0; row < a->itemCount(); ++row) {
        const FfVideoModelItem *child = a->item(row);
        if (child && (child == b || isDescendantItem(child, b)))
            return true;
    }
    return false;
}

// Packs the parent's row and the item's row into one number. The title in row 2 gets 131072 and
// its child in row 1 gets 131073; the child in row 0 shares the title's number. The rows stay
// apart as long as a parent has fewer than 65536 children.
qint64 FfVideoModel::getItemOrder(const FfVideoModelItem *item) const
{
    if (!item)
        return 0;
    const FfVideoModelItem *parent = item->parentItem();
    if (!parent || parent == m_root)
        return qint64(item->index()) * 65536;
    return qint64(parent->index()) * 65536 + item->index();
}

int FfVideoModel::compareOrder(const FfVideoModelItem *a, const FfVideoModelItem *b) const
{
    const qint64 orderA = getItemOrder(a);
    const qint64 orderB = getItemOrder(b);
    return orderA == orderB ? 0 : (orderA > orderB ? 1 : -1);
}

void FfVideoModel::checkAll()
{
    for (int row = 0; row < m_root->itemCount(); ++row) {
        FfVideoModelItem *title = m_root->item(row);
        // The first two rows of a title are taken as its track lists. The state is set on the
        // lists, not on the title, and a missing row is skipped.
        for (int track = 0; track < 2; ++track) {
            if (FfVideoModelItem *container = title->item(track))
                container->setCheckState(Qt::Checked);
        }
    }
}

void FfVideoModel::uncheckAll()
{
    for (int row = 0; row < m_root->itemCount(); ++row) {
        FfVideoModelItem *title = m_root->item(row);
        for (int track = 0; track < 2; ++track) {
            if (FfVideoModelItem *container = title->item(track))
                container->setCheckState(Qt::Unchecked);
        }
    }
}

void FfVideoModel::checkIndex(const QModelIndex &index)
{
    if (FfVideoModelItem *item = itemByModelIndex(index))
        item->setCheckState(Qt::Checked);
}

void FfVideoModel::uncheckIndex(const QModelIndex &index)
{
    if (FfVideoModelItem *item = itemByModelIndex(index))
        item->setCheckState(Qt::Unchecked);
}

// With no titles the answer is true for whichever state is asked.
bool FfVideoModel::isAllFirstLevelItemStatus(Qt::CheckState state) const
{
    for (int row = 0; row < m_root->itemCount(); ++row) {
        if (m_root->item(row)->checkState() != state)
            return false;
    }
    return true;
}

bool FfVideoModel::isVirtualRootChecked() const
{
    return m_root->checkState() == Qt::Checked;
}

bool FfVideoModel::isVirtualRootUnchecked() const
{
    return m_root->checkState() == Qt::Unchecked;
}

// The lookup shared by moveUp, moveDown and moveBottom, which pass the container method to run.
// The result is -1 for an index without an item and for an item whose parent is not a container.
int FfVideoModel::moveInContainer(const QModelIndex &index,
                                  int (FfVideoModelItemContainer::*move)(FfVideoModelItem *))
{
    FfVideoModelItem *item = itemByModelIndex(index);
    auto *container =
        item ? qobject_cast<FfVideoModelItemContainer *>(item->parentItem()) : nullptr;
    if (!container)
        return -1;
    return (container->*move)(item);
}

int FfVideoModel::moveTop(const QModelIndex &index)
{
    FfVideoModelItem *item = itemByModelIndex(index);
    auto *container =
        item ? qobject_cast<FfVideoModelItemContainer *>(item->parentItem()) : nullptr;
    if (!container)
        return -1;
    // The top for a shown title is the first row below the hidden block: with one hidden title it
    // moves to row 1. A hidden title goes to row 0.
    if (container == m_root)
        return m_root->moveTo(item, item->isHidden() ? 0 : m_hiddenCount);
    return container->moveTop(item);
}

int FfVideoModel::moveUp(const QModelIndex &index)
{
    const FfVideoModelItem *item = itemByModelIndex(index);
    // The title in row m_hiddenCount is already the first shown one, and a step up would put it
    // among the hidden ones. With no hidden titles this stops row 0.
    if (item && item->parentItem() == m_root && item->index() <= m_hiddenCount)
        return -1;
    return moveInContainer(index, &FfVideoModelItemContainer::moveUp);
}

int FfVideoModel::moveDown(const QModelIndex &index)
{
    // A hidden title (the opening film) stays above the shown ones.
    const FfVideoModelItem *item = itemByModelIndex(index);
    if (item && item->parentItem() == m_root && item->index() < m_hiddenCount)
        return -1;
    return moveInContainer(index, &FfVideoModelItemContainer::moveDown);
}

int FfVideoModel::moveBottom(const QModelIndex &index)
{
    const FfVideoModelItem *item = itemByModelIndex(index);
    // As in moveDown, a hidden title must not leave its block, since m_hiddenCount describes the
    // first rows only by number.
    if (item && item->parentItem() == m_root && item->index() < m_hiddenCount)
        return -1;
    return moveInContainer(index, &FfVideoModelItemContainer::moveBottom);
}

bool FfVideoModel::isMoveCanPerformed(const QModelIndex &index) const
{
    const FfVideoModelItem *item = itemByModelIndex(index);
    return item && item->itemType() != FfVideoModelItem::Type_DVDChapterItemContainer;
}

// Takes effect in createTitleItem, which marks the titles it builds from then on as hidden; titles
// built earlier keep their state.
void FfVideoModel::startAppendHiddenItem()
{
    m_appendHidden = true;
}

bool FfVideoModel::hasItemToShow() const
{
    return m_root->itemCount() > 0 && m_root->itemCount() != m_hiddenCount;
}

void FfVideoModel::removeHiddenItems()
{
    const int hidden = m_hiddenCount;
    // Reset before the rows go, so code that runs on a removal notice does not take the rows that
    // move up for hidden ones.
    m_hiddenCount = 0;
    // Row 0 is removed each time because the remaining titles move up. The second condition covers
    // a tree with fewer titles than the count says.
    for (int i = 0; i < hidden && m_root->itemCount() > 0; ++i)
        m_root->removeItemNotify(m_root->item(0), true);
}

// Hidden titles stay; removeHiddenItems is the method that takes those out.
bool FfVideoModel::removeAll()
{
    const int count = m_root->itemCount();
    // With nothing to remove, the range below would end before it starts, which beginRemoveRows
    // does not accept.
    if (count <= m_hiddenCount)
        return true;
    // The whole block is announced once: with one hidden title and four in all, rows 1 to 3.
    // Removing from the end keeps the rows of the others unchanged meanwhile.
    beginRemoveRows(QModelIndex(), m_hiddenCount, count - 1);
    while (m_root->itemCount() > m_hiddenCount)
        m_root->removeItem(m_root->itemCount() - 1);
    endRemoveRows();
    return true;
}

quint64 FfVideoModel::totalEstimateSize() const
{
    quint64 total = 0;
    for (int row = 0; row < m_root->itemCount(); ++row) {
        FfVideoModelItem *title = m_root->item(row);
        // Titles of another type add nothing to the total.
        if (title->itemType() != FfVideoModelItem::Type_VideoItem)
            continue;
        total += title->calcEstimateSize();
        for (int list = 0; list < 2; ++list) {
            const FfVideoModelItem *container = title->item(list);
            for (int i = 0; container && i < container->itemCount(); ++i) {
                FfVideoModelItem *track = container->item(i);
                // The video of a title counts whatever its check state, but a track counts only
                // when it is checked.
                if (track->checkState() == Qt::Checked)
                    total += track->calcEstimateSize();
            }
        }
    }
    return total;
}

void FfVideoModel::setFfVideoView(FfVideoView *view)
{
    m_view = view;
}

FfVideoView *FfVideoModel::view() const
{
    return m_view.data();
}

void FfVideoModel::setFileInputFilter(FfFileInputFilter *videoFilter,
                                      FfFileInputFilter *trackFilter)
{
    m_videoFileFilter = videoFilter;
    m_trackFileFilter = trackFilter;
}

void FfVideoModel::setProfileModel(ProfilaryModel *profileModel)
{
    // Without this the earlier model could still reset profiles here, and setting the same model
    // twice would connect it twice.
    if (m_profileModel)
        disconnect(m_profileModel, nullptr, this, nullptr);
    m_profileModel = profileModel;
    if (m_profileModel)
        connect(m_profileModel, &ProfilaryModel::userprofileDelete, this,
                &FfVideoModel::itemProfileDelete);
}

QImage FfVideoModel::imgThumbVideoImage() const
{
    return m_view ? m_view->imgThumbVideoImage() : QImage();
}

QImage FfVideoModel::imgThumbVideoImageSmall() const
{
    return m_view ? m_view->imgThumbVideoImageSmall() : QImage();
}

// Returns the name without the suffix, though each try is checked with it. For "film" the tries
// are "film", "film-1", "film-2" and so on, until the root accepts one.
QString FfVideoModel::buildUsableOutputBaseName(FfVideoModelItem *item,
                                                const QString &base,
                                                const QString &suffix) const
{
    if (m_root->checkOutputFileNameUsablity(item, base + suffix))
        return base;
    for (int n = 1;; ++n) {
        const QString candidate = QStringLiteral("%1-%2").arg(base).arg(n);
        if (m_root->checkOutputFileNameUsablity(item, candidate + suffix))
            return candidate;
    }
}

// The return value tells whether the global choice applies; overwrite is written either way and
// means something only when it does.
bool FfVideoModel::useGlobalOutputConflictMethod(bool &overwrite) const
{
    overwrite = m_globalOverwrite;
    return m_useGlobalOutputConflict;
}

void FfVideoModel::setGlobalOutputConflictMethod(bool use, bool overwrite)
{
    m_useGlobalOutputConflict = use;
    m_globalOverwrite = overwrite;
}

// A key that is not among the shown columns has no cell to repaint, so the call does nothing.
void FfVideoModel::itemDataChanged(FfVideoModelItem *item, const char *key)
{
    const int column = keyColumn(key);
    if (column >= 0)
        itemDataChanged(item, column);
}

void FfVideoModel::itemDataChanged(FfVideoModelItem *item, int column)
{
    const QModelIndex cell = itemIndex(item, column);
    // An item outside the tree has no valid index. Items may thus report changes while they are
    // still being built, and no view hears of them.
    if (cell.isValid())
        emit dataChanged(cell, cell);
}

void FfVideoModel::itemChanged(FfVideoModelItem *item)
{
    const QModelIndex first = itemIndex(item, 0);
    const QModelIndex last = itemIndex(item, columnCount() - 1);
    if (first.isValid() && last.isValid())
        emit dataChanged(first, last);
}

// Collects in depth-first order, each item ahead of those below it. The starting item itself is
// not added, and false means only that it was null.
bool FfVideoModel::getSubItemWithOutput(FfVideoModelItem *item,
                                        QList<FfVideoModelItem *> &out) const
{
    if (!item)
        return false;
    for (int row = 0; row < item->itemCount(); ++row) {
        FfVideoModelItem *child = item->item(row);
        if (!child)
            continue;
        if (child->outputCount(false) > 0)
            out.append(child);
        getSubItemWithOutput(child, out);
    }
    return true;
}

void FfVideoModel::itemProfileDelete(const QModelIndex &profileIndex)
{
    if (!m_profileModel)
        return;
    QList<FfVideoModelItem *> withOutputs;
    // The list is complete before the first profile changes, so the walk does not run over items
    // being altered.
    getSubItemWithOutput(m_root, withOutputs);
    for (FfVideoModelItem *item : std::as_const(withOutputs)) {
        // An invalid index has the internal id 0 and would match a profile whose low 16 bits are
        // 0, hence the check for validity first.
        if (item->profileIndex().isValid() && sameProfile(item->profileIndex(), profileIndex)) {
            QString reason;
            item->setProfileIndex(m_profileModel->defaultIndex(), false, false, reason);
        }
    }
}

bool FfVideoModel::notifyModelIndexChanged(const QModelIndex &index)
{
    if (index.isValid())
        emit dataChanged(index, index);
    return true;
}

bool FfVideoModel::notifyIndexEditDataChanged(const QModelIndex &index)
{
    emit editDataChanged(index);
    return true;
}

FfVideoModelItem *FfVideoModel::thumbnailChangedItem() const
{
    return m_thumbnailItem.data();
}

void FfVideoModel::onUpdateThumbnails(QImage *image)
{
    // Receivers learn which item the picture is for while the relay runs.
    const QPointer<FfVideoModelItem> previous = m_thumbnailItem;
    // sender() is set only while a signal is being delivered, so this has to run as a connected
    // slot; a direct call would name no item.
    m_thumbnailItem = qobject_cast<FfVideoModelItem *>(sender());
    emit UpdateThumbnails(image);
    // Restores the outer value in case a receiver set off another relay. The QPointer turns null
    // if that item was deleted meanwhile. A receiver connected through a queue runs after this
    // line and no longer finds the item.
    m_thumbnailItem = previous;
}

// Returns a title that knows the root as its parent but is not yet one of its children;
// insertItemsWithinLimit can make it one. The result is null without a record or when the title
// refuses it.
FfVideoItem *FfVideoModel::createTitleItem(const QString &path,
                                           const AVFileMediaInfo *info,
                                           const QImage &thumbnail,
                                           bool thumbnailValid)
{
    if (!info)
        return nullptr;
    auto *title = new FfVideoItem(this, this);
    title->setParentItem(m_root);
    if (!title->setFileInfo(path, info, thumbnail, thumbnailValid)) {
        delete title;
        return nullptr;
    }
    title->initTrackInfo(TrackTitleVideo, m_videoProfile, nullptr, QString());
    if (m_appendHidden)
        title->setHidden(true);

    // The record holds at most 8 audio and 32 subtitle streams; the counts are clamped in case
    // a record says otherwise.
    FfAudioTrackItemContainer *audioTracks = title->audioTrackItemContainer();
    const int audioCount = std::clamp(info->audioCount, 0, kMaxAudioTracks);
    for (int i = 0; i < audioCount; ++i) {
        FfAudioTrackItem *track = audioTracks->createAudioTrackItem();
        track->setFileInfo(path, info, QImage(), true);
        track->setAudioTrack(info->audio[i].streamId);
        // A refused track is not in the container yet, so it has to be deleted here.
        if (track->initTrackInfo(TrackOwnAudio, m_videoProfile, m_audioDefaultProfile, QString()))
            audioTracks->appendItem(track);
        else
            delete track;
    }
    FfSubtitleItemContainer *subtitles = title->subtitleItemContainer();
    const int subtitleCount = std::clamp(info->subtitleCount, 0, kMaxSubtitles);
    for (int i = 0; i < subtitleCount; ++i) {
        FfSubtitleItem *subtitle = subtitles->createSubtitleItem();
        subtitle->setFileInfo(path, info, QImage(), thumbnailValid);
        // Must come before initTrackInfo, which uses this stream id to find the language of the
        // subtitle.
        subtitle->setSubtitleTrack(info->subtitle[i].streamId);
        if (subtitle->initTrackInfo(TrackOwnSubtitle, m_videoProfile, nullptr, QString()))
            subtitles->appendItem(subtitle);
        else
            subtitles->releaseSubtitleItem(subtitle);
    }
    return title;
}

// A result of -1 means that no limit applies, which is also the answer for a null parent.
int FfVideoModel::itemLimit(const FfVideoModelItem *parent) const
{
    if (parent == m_root)
        return kMaxTitles;
    if (!parent)
        return -1;
    switch (parent->itemType()) {
    case FfVideoModelItem::Type_AudioTrackItemContainer:
        return kMaxAudioTracks;
    case FfVideoModelItem::Type_SubtitleItemContainer:
        return kMaxSubtitles;
    default:
        return -1;
    }
}

// Takes over all the items, whatever happens: those inserted belong to the tree and the others are
// deleted, so a caller must not use its pointers without checking the returned count.
int FfVideoModel::insertItemsWithinLimit(FfVideoModelItemContainer *parent,
                                         QList<FfVideoModelItem *> items,
                                         int row)
{
    // Null entries go first, so they neither use up room under the limit nor reach the loop that
    // reads isHidden.
    items.removeAll(nullptr);
    if (!parent) {
        qDeleteAll(items);
        return 0;
    }
    const int limit = itemLimit(parent);
    // The first items win. With a limit of 32, 30 children and 5 new items, 2 are inserted and 3
    // deleted; a parent already at its limit takes none.
    const int allowed = limit < 0 ? int(items.size())
                                  : std::clamp(limit - parent->itemCount(), 0, int(items.size()));
    // Items refused by the limit never reach the tree; nothing else owns them.
    qDeleteAll(items.begin() + allowed, items.end());
    items.erase(items.begin() + allowed, items.end());
    // Hidden titles (the opening film) go in at the top and are counted there, already when
    // the views hear of the new rows.
    int hidden = 0;
    if (parent == m_root) {
        for (const FfVideoModelItem *title : std::as_const(items))
            hidden += title->isHidden() ? 1 : 0;
    }
    m_hiddenCount += hidden;
    // On failure the count is taken back and the items are deleted, which relies on
    // insertItemsNotify having kept none of them when it returns false.
    if (items.isEmpty() || !parent->insertItemsNotify(items, row)) {
        m_hiddenCount -= hidden;
        qDeleteAll(items);
        return 0;
    }
    return int(items.size());
}
