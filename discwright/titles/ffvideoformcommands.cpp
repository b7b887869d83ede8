// The title commands of the title list page: adding files, a folder, dropped files and the
// opening film; the end of a load; changing a thumbnail; removing; ticking; moving. Each keeps
// the disc menu's title thumbnails in step and reports the new estimated size.

#include "ffvideoform.h"

#include "dvdmenuinfo.h"
#include "fffileinputfilter.h"
#include "ffvideomodel.h"
#include "ffvideomodelitem.h"
#include "ffvideoview.h"
#include "inputfilters.h"
#include "ovfiledialog.h"
#include "ovmessagebox.h"
#include "ovsettings.h"
#include "ovwaitingbar.h"
#include "titlesconstants.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QPointer>

namespace {

// Carries out the commands that change the title list and then brings selection, menu thumbnails
// and estimated size into line. The add commands hand files to the model, and its filesAppended
// signal leads to onFilesAppended, which selects the new title or moves a hidden film to the top.
// addingTitles tells selectLastAdded whether to look for a title or for a track under
// trackParentIndex. Removal holds guarded item pointers because rows shift, and a move sets
// movingItems so that the page's other slots stay quiet.
QString storedText(const char *key)
{
    return OvSettings::applicationParam(QLatin1String(key), QString()).toString();
}

} // namespace

// Returns true when the list is full and the user has been told, and the caller then gives up. The
// count is of top-level rows, so the hidden opening film takes a place too.
bool FFVideoForm::showTitleLimitMessage(const QString &title)
{
    if (!m_videoModel || m_videoModel->rowCount(QModelIndex()) < FfVideoModel::kMaxTitles)
        return false;
    OvMessageBox::message(nullptr, title, tr("You can add 99 video files at most."), 1,
                          QMessageBox::Ok, QMessageBox::NoButton, QMessageBox::Cancel);
    return true;
}

void FFVideoForm::onActAddVideo()
{
    // Makes selectLastAdded, reached through onFilesAppended, look for a new top-level row instead
    // of a track.
    addingTitles = true;
    if (showTitleLimitMessage(tr("Add File(s)")))
        return;
    // The stored value is a file path, so its folder is taken: /films/a.mkv opens the dialog in
    // /films.
    const QString startFolder = QFileInfo(storedText(TitleListKey::LastSelection)).dir().path();
    const QStringList files = OvFileDialog::getOpenFileNames(this, tr("Select Video File"),
                                                             startFolder, inputFilterString());
    // Leaving the dialog without a choice changes nothing, and a running preview plays on because
    // it is stopped only after this test.
    if (files.isEmpty())
        return;
    previewStop();
    if (m_videoModel->appendFiles(files, false, QModelIndex(), this, nullptr, true))
        emit switchstate(0);
    // Remembered whether or not the load succeeded, so the next dialog opens in the folder used
    // last.
    OvSettings::setApplicationParam(QLatin1String(TitleListKey::LastSelection), files.first());
}

void FFVideoForm::onActAddFolder()
{
    if (showTitleLimitMessage(tr("Add File")))
        return;
    const QString folder = OvFileDialog::getExistingDirectory(
        this, tr("Select Video Folder"), storedText(TitleListKey::LastVideoFolder),
        QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    if (folder.isEmpty())
        return;
    previewStop();
    if (m_videoModel->loadFolder(folder, false, QModelIndex(), this, nullptr)) {
        // Must be set before selectLastAdded, which would otherwise look for a track under
        // trackParentIndex.
        addingTitles = true;
        selectLastAdded();
        emit switchstate(0);
    }
    OvSettings::setApplicationParam(QLatin1String(TitleListKey::LastVideoFolder), folder);
}

void FFVideoForm::onFfVideoViewFileDropped(const QStringList &files)
{
    addingTitles = true;
    // An empty drop leaves the preview running.
    if (files.isEmpty())
        return;
    previewStop();
    m_videoModel->appendFiles(files, false, QModelIndex(), this, nullptr, true);
}

void FFVideoForm::onActAddHiddenVideo(const QString &path)
{
    // The pane may be playing the opening film that goes now.
    previewStop();
    m_videoModel->removeHiddenItems();
    // Sent before the test for an empty path, because an empty path is how the film is taken out
    // and the size must follow then too.
    emitEstimateSize();
    if (path.isEmpty())
        return;
    // Has to come before appendFiles, so that the model takes the next file as the hidden film and
    // not as an ordinary title.
    m_videoModel->startAppendHiddenItem();
    if (m_videoModel->appendFiles({path}, false, QModelIndex(), this, nullptr, true))
        emit switchstate(0);
}

void FFVideoForm::onFilesAppended()
{
    if (m_videoModel && m_videoModel->loadResult()) {
        // New titles come in at the end: with four top-level rows the last is row 3.
        const QModelIndex last = m_videoModel->index(m_videoModel->rowCount(QModelIndex()) - 1, 0);
        FfVideoModelItem *item = m_videoModel->itemByModelIndex(last);
        if (item && item->itemType() == FfVideoModelItem::Type_VideoItem) {
            // The film was appended last but belongs above the titles. thumbnailPosition subtracts
            // the hidden rows from a title's row, so a film left at the bottom would shift the
            // titles' thumbnail numbers by one.
            if (item->isHidden())
                m_videoModel->moveTop(last);
            else
                selectLastAdded();
        }
    } else if (menuInfo && menuInfo->isIntroMovieChanged()) {
        // The opening film did not load: the menu must not keep a film the disc lacks.
        menuInfo->setIntroMovie(QString());
    }
    // Cleared only after the branch above has read it, and also after a successful load, so that a
    // later load does not see an old change.
    if (menuInfo)
        menuInfo->clearIntroMovieChangeStatus();
    // Whatever the last file did, the files before it may have come in.
    emitEstimateSize();
}

void FFVideoForm::selectLastAdded()
{
    if (!m_videoModel)
        return;
    QModelIndex row;
    if (addingTitles) {
        row = m_videoModel->index(m_videoModel->rowCount(QModelIndex()) - 1, 0);
    } else {
        // The persistent index follows the container when rows shift, and it is tested because the
        // container may have gone. With three track rows the child taken is number 2.
        FfVideoModelItem *container = m_videoModel->itemByModelIndex(trackParentIndex);
        FfVideoModelItem *child =
            container ? container->item(m_videoModel->audioTrackItemRows() - 1) : nullptr;
        row = m_videoModel->itemIndex(child, 0);
    }
    if (!row.isValid())
        return;
    FfVideoView *listView = view();
    listView->scrollTo(row, QAbstractItemView::PositionAtBottom);
    if (QItemSelectionModel *selection = listView->selectionModel()) {
        // The old selection is replaced first, leaving a single row, which is what the page needs
        // to have a current title. Moving the current index then keeps that selection.
        selection->select(row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        selection->setCurrentIndex(row, QItemSelectionModel::Select | QItemSelectionModel::Current |
                                            QItemSelectionModel::Rows);
    }
}

void FFVideoForm::onActactionChange_Thumb()
{
    const QString path = OvFileDialog::getOpenFileName(
        this, tr("Select Thumbnail"), storedText(TitleListKey::LastThumbnail),
        QString::fromLatin1(TitleList::ThumbnailFilter));
    // currentItem is tested after the dialog has closed, because the dialog runs its own event
    // loop and the item may have gone meanwhile.
    if (path.isEmpty() || !QFileInfo::exists(path) || !currentItem ||
        currentItem->itemType() != FfVideoModelItem::Type_VideoItem)
        return;
    // A file that is no picture Qt can read would leave the title without any thumbnail.
    if (QImage(path).isNull()) {
        OvMessageBox::warning(this, tr("Select Thumbnail"),
                              tr("\"%1\" is not a picture that can be read. The thumbnail stays "
                                 "as it was.")
                                  .arg(QDir::toNativeSeparators(path)));
        return;
    }
    currentItem->setDecorationThumbnailByFile(path);
    currentItem->setThumbnailByFile(path);
    // Reached only when the picture was used, so a rejected file does not replace the remembered
    // one.
    OvSettings::setApplicationParam(QLatin1String(TitleListKey::LastThumbnail), path);
}

bool FFVideoForm::eventFilter(QObject *watched, QEvent *event)
{
    // The event type is tested before the cast, which is valid only for key events.
    if (watched == view() && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete && isRemoveEnabled())
        onActRemove();
    // The key goes on to the view either way.
    return QFrame::eventFilter(watched, event);
}

void FFVideoForm::onViewTriggerCurItemDelete()
{
    if (isRemoveEnabled())
        onActRemove();
}

void FFVideoForm::onActRemove()
{
    const QModelIndexList selected = view()->selectedItems();
    if (selected.isEmpty())
        return;
    // Rows move while earlier ones go: hold the items, not their indexes.
    // The button, the action and its Delete shortcut all come here: a selection holding a
    // track list or one of a file's own streams removes nothing, whatever reached this.
    QList<QPointer<FfVideoModelItem>> items;
    if (m_videoModel->isRemoveCanPerformed(selected)) {
        for (const QModelIndex &index : m_videoModel->filterRemoveIndexList(selected))
            items.append(m_videoModel->itemByModelIndex(index));
    }
    // The pane may be playing one of the items about to be deleted.
    previewStop();
    OvWaitingWidget waiting(this, true);
    waiting.show();
    QPointer<FfVideoModelItem> next;
    for (const QPointer<FfVideoModelItem> &item : std::as_const(items)) {
        // An item can go together with one removed earlier in this loop, so the guard and the
        // model are both asked before it is used.
        if (!item || !m_videoModel->isItemValid(item))
            continue;
        // Worked out anew for each item and before its removal. With no hidden rows, removing the
        // titles on rows 1 and 3 deletes thumbnail 1 first; the other title then stands on row 2,
        // so thumbnail 2 goes next. Positions read beforehand would hit the wrong picture.
        const int position = thumbnailPosition(item);
        if (menuInfo && position >= 0)
            menuInfo->deleteTitleThumbnails(position);
        FfVideoModelItem *focus = nullptr;
        if (m_videoModel->removeIndex(m_videoModel->itemIndex(item, 0), focus))
            next = focus;
    }
    emit updatePreview(menuInfo);
    // Tested again because the item offered as the next focus may itself have been removed later
    // in the loop.
    if (next && m_videoModel->isItemValid(next))
        view()->setCurrentIndex(m_videoModel->itemIndex(next, 0));
    waiting.close();
    emitEstimateSize();
}

void FFVideoForm::onActRemoveAll()
{
    // Stopped first, since the title being played is deleted with the rest.
    previewStop();
    m_videoModel->removeAll();
    if (menuInfo)
        menuInfo->clearAllTitleThumbnails();
    emitEstimateSize();
    emit updatePreview(menuInfo);
}

void FFVideoForm::onActCheckAll()
{
    m_videoModel->checkAll();
    refresh();
    // onModeldataChanged reports the size only for a change inside the current item, so a command
    // that touches the whole list reports it itself.
    emitEstimateSize();
}

void FFVideoForm::onActUncheckAll()
{
    m_videoModel->uncheckAll();
    refresh();
    emitEstimateSize();
}

void FFVideoForm::collectExpandedItems(const QModelIndex &index,
                                       QList<FfVideoModelItem *> &items) const
{
    if (!index.isValid())
        return;
    if (view()->isExpanded(index))
        items.append(m_videoModel->itemByModelIndex(index));
    // Children are visited even when the row is collapsed, so an open container inside a closed
    // title is remembered. Parents come before their children in the list.
    for (int row = 0; row < m_videoModel->rowCount(index); ++row)
        collectExpandedItems(m_videoModel->index(row, 0, index), items);
}

void FFVideoForm::expandItem(FfVideoModelItem *item)
{
    const QModelIndex index = m_videoModel->itemIndex(item, 0);
    if (m_videoModel->isIndexValid(index))
        view()->expand(index);
}

void FFVideoForm::restoreExpandedItems(const QList<FfVideoModelItem *> &items)
{
    for (FfVideoModelItem *item : items) {
        // These are plain pointers, so the model is asked whether it still holds the item before
        // it is expanded.
        if (m_videoModel->isItemValid(item))
            expandItem(item);
    }
}

void FFVideoForm::moveSelected(Move move)
{
    const QModelIndexList selected = view()->selectedItems();
    if (selected.size() != 1)
        return;
    const QModelIndex index = selected.first();
    QList<FfVideoModelItem *> expanded;
    // Gathered before the move, as items and not indexes, because the move changes the rows and
    // the view's expansion has to be put back.
    collectExpandedItems(index, expanded);
    const QModelIndex parentIndex = index.parent();
    // The old thumbnail number must be read now; after the move it can no longer be derived from
    // the row.
    const int position = thumbnailPosition(m_videoModel->itemByModelIndex(index));

    movingItems = true;
    int newRow = -1;
    switch (move) {
    case Move::Top:
        newRow = m_videoModel->moveTop(index);
        break;
    case Move::Up:
        newRow = m_videoModel->moveUp(index);
        break;
    case Move::Down:
        newRow = m_videoModel->moveDown(index);
        break;
    case Move::Bottom:
        newRow = m_videoModel->moveBottom(index);
        break;
    }
    // -1 means that nothing moved, and then thumbnails, expansion and selection stay untouched.
    if (newRow != -1) {
        if (position >= 0 && menuInfo) {
            // Targets are thumbnail numbers, not rows. With six rows, one of them hidden, the
            // title on row 3 has position 2: Top gives 0, Up 1, Down 3, and Bottom gives row 5
            // less 1, which is 4.
            int target = 0;
            switch (move) {
            case Move::Top:
                target = 0;
                break;
            case Move::Up:
                target = position - 1;
                break;
            case Move::Down:
                target = position + 1;
                break;
            case Move::Bottom:
                target = newRow - hiddenCount();
                break;
            }
            menuInfo->moveTitleThumbnails(position, target);
            const int type = currentItem ? currentItem->itemType() : 0;
            if (type != FfVideoModelItem::Type_AudioTrackItem &&
                type != FfVideoModelItem::Type_SubtitleTrackItem)
                emit updatePreview(menuInfo);
        }
        const QModelIndex newIndex = m_videoModel->index(newRow, 0, parentIndex);
        if (!expanded.isEmpty())
            restoreExpandedItems(expanded);
        // Done while movingItems is still set: the selection slot then updates the current item
        // but leaves the preview pane and the action states alone.
        view()->setCurrentIndex(newIndex);
    }
    movingItems = false;
}

void FFVideoForm::onActMoveTop()
{
    moveSelected(Move::Top);
}

void FFVideoForm::onActMoveUp()
{
    moveSelected(Move::Up);
}

void FFVideoForm::onActMoveDown()
{
    moveSelected(Move::Down);
}

void FFVideoForm::onActMoveBottom()
{
    moveSelected(Move::Bottom);
}

void FFVideoForm::onViewTriggerCurItemMoveUp()
{
    // Index 0 is the first place under the item's own parent, so nothing lies above it to change
    // places with.
    if (currentItem && currentItem->index() != 0)
        onActMoveUp();
}

void FFVideoForm::onViewTriggerCurItemMoveDown()
{
    if (!currentItem)
        return;
    FfVideoModelItem *parent = currentItem->parentItem();
    // The last child has no row below it: with five children, index 4 ends here.
    if (parent && parent->itemCount() == currentItem->index() + 1)
        return;
    onActMoveDown();
}
