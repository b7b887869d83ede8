// The title list view: model binding, report layout, row commands, selection and drops. The
// skin and the list-mode painting are in ffvideoviewskin.cpp.

#include "ffvideoview.h"

#include "fffiledrop.h"
#include "ffvideoitemdelegate.h"
#include "ffvideomodel.h"
#include "ffvideomodelitem.h"
#include "ovresourcemgr.h"
#include "profilarybox.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QDebug>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

namespace {

// The five columns of the report, in their order, with their initial relative widths.
const char *const kShownColumns[] = {
    FfVideoModelItem::ffvideo_column_name,
    FfVideoModelItem::ffvideo_column_duration,
    FfVideoModelItem::ffvideo_column_trimmed_length,
    FfVideoModelItem::ffvideo_column_estimated_size,
    FfVideoModelItem::ffvideo_column_filepath,
    nullptr,
};
// Paired by position with kShownColumns, so both lists need the same number of widths and keys.
// Only the ratios matter: the sum is 66, so restoreReportViewState gives a view 660 pixels wide
// columns of 180, 100, 100, 100 and 180.
const int kInitialWidths[] = {18, 10, 10, 10, 18};

// Row commands act this long after the click, on the row that is current by then.
constexpr int kDeferredCommandMs = 200;

} // namespace

// Both delegates exist before setViewMode runs, because its last step uses the input delegate. No
// model is bound yet, so the columns get their widths later, in setModel.
FfVideoView::FfVideoView(QWidget *parent) : QTreeView(parent)
{
    setContextMenuPolicy(Qt::CustomContextMenu);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setRootIsDecorated(true);
    setAllColumnsShowFocus(true);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked);
    setAttribute(Qt::WA_MouseTracking);

    m_inputDelegate = new FfVideoItemInputDelegate(this);
    m_inputDelegate->setView(this);
    m_addTrackDelegate = new FfAddTrackItemDelegate(this);
    m_addTrackDelegate->setView(this);

    connect(this, &QAbstractItemView::clicked, this, &FfVideoView::profileItemEdit);
    connect(this, &QAbstractItemView::doubleClicked, this, &FfVideoView::subtitleAudioEdit);
    header()->setStretchLastSection(false);
    connect(header(), &QHeaderView::sectionResized, this, &FfVideoView::onHeaderSectionResized);
    setViewMode(ReportMode);
}

FfVideoView::~FfVideoView() = default;

FfVideoModel *FfVideoView::ffVideoModel() const
{
    return m_model.data();
}

// A null model fails the cast as well, so a bound model can be replaced through here but not taken
// away.
void FfVideoView::setModel(QAbstractItemModel *model)
{
    auto *videoModel = qobject_cast<FfVideoModel *>(model);
    if (!videoModel || videoModel == m_model)
        return;
    if (m_model) {
        // QTreeView::setModel drops only the base class's own connections. These three were made
        // below and would go on calling this view for the old model.
        disconnect(m_model, &QAbstractItemModel::rowsInserted, this,
                   &FfVideoView::onModelRowsInserted);
        disconnect(m_model, &QAbstractItemModel::rowsRemoved, this,
                   &FfVideoView::onModelRowsRemoved);
        disconnect(m_model, &QAbstractItemModel::dataChanged, this,
                   &FfVideoView::onModelDataChanged);
    }
    // The header's own resizing while it takes the new columns is not the user's layout.
    m_resizeTracking = false;
    // Set before the base call, so that an override reached from it already works with the new
    // model.
    m_model = videoModel;
    QTreeView::setModel(videoModel);
    connect(videoModel, &QAbstractItemModel::rowsInserted, this, &FfVideoView::onModelRowsInserted);
    connect(videoModel, &QAbstractItemModel::rowsRemoved, this, &FfVideoView::onModelRowsRemoved);
    connect(videoModel, &QAbstractItemModel::dataChanged, this, &FfVideoView::onModelDataChanged);
    // The columns are chosen first; only then is keyColumn asked where the name and file path
    // columns lie.
    videoModel->setShownColumns(kShownColumns);

    setItemDelegateForColumn(videoModel->keyColumn(FfVideoModelItem::ffvideo_column_name),
                             m_inputDelegate);
    // Queued, because updateAllSizeHints announces a hint for each row: the layout runs after that
    // walk and not in the middle of it. Unique, because setModel may run again with another model
    // and the same delegate.
    connect(m_inputDelegate, &QAbstractItemDelegate::sizeHintChanged, this,
            &QAbstractItemView::doItemsLayout,
            Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
    setItemDelegateForColumn(videoModel->keyColumn(FfVideoModelItem::ffvideo_column_filepath),
                             m_addTrackDelegate);
    m_resizeTracking = true;
    // Applies the stored or initial layout to the new columns. In report mode this ends in
    // restoreReportViewState, which needs m_model to be set.
    changeShowViewMode(m_viewMode);
}

void FfVideoView::setViewMode(ViewMode mode)
{
    if (mode == m_viewMode)
        return;
    // Saved while m_viewMode still says ReportMode; saveReportViewState does nothing in any other
    // mode.
    if (m_viewMode == ReportMode)
        saveReportViewState();
    changeShowViewMode(mode);
    m_viewMode = mode;
    // Announced after m_viewMode has changed, so that a delegate asking viewMode() for its size
    // hint gets the new mode.
    if (m_inputDelegate)
        m_inputDelegate->updateAllSizeHints(QModelIndex());
}

// Takes the mode as an argument because setViewMode calls it before storing the new one. Only
// report mode touches the header and columns here; any other mode just asks for a repaint.
void FfVideoView::changeShowViewMode(ViewMode mode)
{
    if (mode == ReportMode) {
        m_resizeTracking = false;
        setHeaderHidden(false);
        m_resizeTracking = true;
        if (m_model) {
            // Showing a hidden section makes the header emit sectionResized. With tracking on,
            // that would save a half-built layout over the user's widths.
            m_resizeTracking = false;
            setColumnHidden(m_model->keyColumn(FfVideoModelItem::ffvideo_column_duration), false);
            setColumnHidden(m_model->keyColumn(FfVideoModelItem::ffvideo_column_trimmed_length),
                            false);
            m_resizeTracking = true;
            restoreReportViewState();
        }
    }
    update();
}

// Sets fixed widths that grow with the display zoom. At zoom 1.5 the name column gets the
// indentation plus int(187.5) = 187, and the duration, trimmed length and size columns get 108 +
// 10 = 118 each.
void FfVideoView::resizeListView()
{
    if (m_viewMode != ListMode)
        return;
    const double zoom = OvResourceMgr::getZoomDPI();
    m_resizeTracking = false;
    const int nameWidth = indentation() + int(125 * zoom);
    const int other = int(72 * zoom + 10);
    const int viewportWidth = viewport()->width();
    if (m_model) {
        setColumnWidth(m_model->keyColumn(FfVideoModelItem::ffvideo_column_name), nameWidth);
        setColumnWidth(m_model->keyColumn(FfVideoModelItem::ffvideo_column_duration), other);
        setColumnWidth(m_model->keyColumn(FfVideoModelItem::ffvideo_column_trimmed_length), other);
        setColumnWidth(m_model->keyColumn(FfVideoModelItem::ffvideo_column_estimated_size), other);
        setColumnWidth(m_model->keyColumn(FfVideoModelItem::ffvideo_column_filepath),
                       viewportWidth - 3 * other);
    }
    m_resizeTracking = true;
}

// Appends to m_reportLayout without clearing it, so the caller has to empty the list first.
// Without a model the position in kShownColumns stands in for the column number.
void FfVideoView::initReportViewState()
{
    for (int i = 0; kShownColumns[i]; ++i) {
        const int column = m_model ? m_model->keyColumn(kShownColumns[i]) : i;
        m_reportLayout.append(qMakePair(column, kInitialWidths[i]));
    }
}

// Replaces the stored layout with the header's present order and pixel widths. These later serve
// both as proportions and as lower limits in restoreReportViewState.
void FfVideoView::saveReportViewState()
{
    if (m_viewMode != ReportMode)
        return;
    m_reportLayout.clear();
    QHeaderView *head = header();
    if (!head)
        return;
    qDebug("saveReportViewState:");
    // The loop reads the first visual positions, as many as there are shown sections, and so
    // counts on hidden sections lying behind the shown ones.
    const int shown = head->count() - head->hiddenSectionCount();
    for (int i = 0; i < shown; ++i) {
        const int logical = head->logicalIndex(i);
        const int size = head->sectionSize(logical);
        m_reportLayout.append(qMakePair(logical, size));
        qDebug("%d: %d,%d", i, logical, size);
    }
}

// Scales the stored widths to the view's width and puts the columns back in their stored order.
// With the initial widths and a view of 700 pixels, the first four get 190, 106, 106 and 106, and
// the last takes the remaining 192, including what rounding down left over.
void FfVideoView::restoreReportViewState()
{
    double sum = 0;
    for (const auto &entry : std::as_const(m_reportLayout))
        sum += entry.second;
    // Widths saved from collapsed sections carry no proportions: start again from the
    // initial layout rather than divide by nothing.
    if (m_reportLayout.isEmpty() || sum <= 0) {
        m_reportLayout.clear();
        initReportViewState();
        sum = 0;
        for (const auto &entry : std::as_const(m_reportLayout))
            sum += entry.second;
    }
    QHeaderView *head = header();
    if (!head)
        return;
    // Both moving and resizing sections change the header. A tracked resize would call
    // saveReportViewState, which clears the very list this loop is reading.
    m_resizeTracking = false;
    qDebug("restoreReportViewState:");
    const int total = width();
    int used = 0;
    for (int i = 0; i < m_reportLayout.size(); ++i) {
        const int column = m_reportLayout.at(i).first;
        const int stored = m_reportLayout.at(i).second;
        // A stored column the present header does not have is skipped and uses up no width.
        if (column < 0 || column >= head->count())
            continue;
        const int visual = head->visualIndex(column);
        if (visual != i && i < head->count())
            head->moveSection(visual, i);
        int size = i == m_reportLayout.size() - 1 ? total - used : int(stored * total / sum);
        // No column gets narrower than its stored width. With 300 stored out of a sum of 1000, a
        // view of 1500 gives 450, but a view of 800 gives 300 and not 240, so the columns may then
        // be wider than the view.
        if (size < stored)
            size = stored;
        head->resizeSection(column, size);
        qDebug("%d: %d,%d", i, column, size);
        used += size;
    }
    m_resizeTracking = true;
}

QList<QModelIndex> FfVideoView::selectedItems() const
{
    if (!selectionModel())
        return {};
    return selectionModel()->selectedRows(0);
}

// Compares items and not indexes, because selectedItems() gives column 0 while index may lie in
// any column of the row.
bool FfVideoView::isItemSelected(const QModelIndex &index) const
{
    if (!m_model)
        return false;
    const FfVideoModelItem *item = m_model->itemByModelIndex(index);
    if (!item)
        return false;
    for (const QModelIndex &row : selectedItems()) {
        if (m_model->itemByModelIndex(row) == item)
            return true;
    }
    return false;
}

void FfVideoView::selectItem(const QModelIndex &index)
{
    if (!selectionModel() || !m_model || !index.isValid())
        return;
    // The range covers the row from its first to its last column, because selectedRows(0) reports
    // only rows selected in full. select() leaves currentIndex() where it was.
    const QModelIndex first = m_model->index(index.row(), 0, index.parent());
    const QModelIndex last =
        m_model->index(index.row(), m_model->columnCount(QModelIndex()) - 1, index.parent());
    selectionModel()->select(QItemSelection(first, last),
                             QItemSelectionModel::Select | QItemSelectionModel::Current);
}

// Climbs from the row towards its title; each step below the title must be a last child. For
// title, track list, track: the last track of the last list gives true, the last track of an
// earlier list gives false. An expanded row is refused at once, since its children come below it.
bool FfVideoView::isItemVisibleGroupLastItem(const QModelIndex &index) const
{
    if (!m_model || isExpanded(index) || !m_model->isItemLastChild(index))
        return false;
    QModelIndex at = index;
    for (;;) {
        const QModelIndex parentIndex = at.parent();
        // A title has no valid parent, so it ends here with false.
        if (!parentIndex.isValid())
            return false;
        if (m_model->isItemFirstLevelItem(parentIndex))
            return true;
        if (!m_model->isItemLastChild(parentIndex))
            return false;
        at = parentIndex;
    }
}

// Reads the cursor's position at the moment of the call, so no mouse event is needed; the index is
// invalid when no row lies under the cursor.
QModelIndex FfVideoView::hoverIndex() const
{
    return indexAt(viewport()->mapFromGlobal(QCursor::pos()));
}

// With the decorated root set in the constructor, a title is at level 1, its track list at 2 and a
// track at 3; an invalid index gives -1.
int FfVideoView::levelForIndex(const QModelIndex &index) const
{
    if (!index.isValid())
        return -1;
    int level = 0;
    for (QModelIndex at = index.parent(); at.isValid(); at = at.parent())
        ++level;
    return level + (rootIsDecorated() ? 1 : 0);
}

bool FfVideoView::areIndicesOfSameRow(const QModelIndex &a, const QModelIndex &b) const
{
    return m_model && m_model->itemByModelIndex(a) == m_model->itemByModelIndex(b);
}

// Looks at the selected rows and not at the current index; with two rows selected the answer is
// false for both.
bool FfVideoView::isSoleSelection(const QModelIndex &index) const
{
    if (!m_model || !selectionModel())
        return false;
    const QModelIndexList rows = selectionModel()->selectedRows(0);
    return rows.size() == 1 &&
           m_model->itemByModelIndex(rows.first()) == m_model->itemByModelIndex(index);
}

// The signal carries no index, so its receiver has to look up the current row. The view is the
// timer's context object, so nothing is emitted once the view is destroyed.
void FfVideoView::deferCommand(const QModelIndex &index, void (FfVideoView::*signal)())
{
    if (!isSoleSelection(index))
        setCurrentIndex(index);
    QTimer::singleShot(kDeferredCommandMs, this, signal);
}

void FfVideoView::triggerItemPlayEvent(const QModelIndex &index)
{
    if (!m_model)
        return;
    // Tracks carry input records of their own, but only a title plays in the preview.
    FfVideoModelItem *item = m_model->itemByModelIndex(index);
    if (!item || !item->input() || !m_model->isItemFirstLevelItem(index))
        return;
    // A title in any state but playing is started. A playing title that is not the only selected
    // row is neither paused nor made current.
    if (item->playState() != FfVideoModelItem::PlayState_Playing)
        deferCommand(index, &FfVideoView::triggerCurItemPlay);
    else if (isSoleSelection(index))
        emit triggerCurItemPause();
}

// The signal carries the index and goes out at once, so the selection and the current row stay as
// they are.
void FfVideoView::triggerItemAddTrack(const QModelIndex &index)
{
    if (isItemAddTrackCanContinue(index))
        emit triggerCurItemAddTrack(index);
}

void FfVideoView::triggerItemEditTrack(const QModelIndex &index)
{
    emit triggerCurItemEditTrack(index);
}

bool FfVideoView::isItemAddTrackCanContinue(const QModelIndex &index) const
{
    const FfVideoModelItem *item = m_model ? m_model->itemByModelIndex(index) : nullptr;
    if (!item)
        return false;
    // The count is taken before the new track is added, hence the strict comparison: a list of 7
    // audio tracks may take an eighth, a list of 8 takes no more.
    if (item->itemType() == FfVideoModelItem::Type_AudioTrackItemContainer)
        return item->itemCount() < FfVideoModel::kMaxAudioTracks;
    return item->itemCount() < FfVideoModel::kMaxSubtitles;
}

void FfVideoView::triggerItemProfileSetting(const QModelIndex &index)
{
    // The flags are asked by the column's key, so no index in the profile column is needed.
    const FfVideoModelItem *item = m_model ? m_model->itemByModelIndex(index) : nullptr;
    if (item && item->flags(QString::fromLatin1(FfVideoModelItem::ffvideo_column_profile)) &
                    Qt::ItemIsEditable)
        deferCommand(index, &FfVideoView::triggerCurItemProfileSetting);
}

void FfVideoView::triggerItemDelete(const QModelIndex &index)
{
    if (m_model && m_model->isRemoveCanPerformed({index}))
        deferCommand(index, &FfVideoView::triggerCurItemDelete);
}

void FfVideoView::triggerItemMoveUp(const QModelIndex &index)
{
    if (m_model && m_model->isMoveCanPerformed(index) && !m_model->isItemFirstChild(index))
        deferCommand(index, &FfVideoView::triggerCurItemMoveUp);
}

void FfVideoView::triggerItemMoveDown(const QModelIndex &index)
{
    if (m_model && m_model->isMoveCanPerformed(index) && !m_model->isItemLastChild(index))
        deferCommand(index, &FfVideoView::triggerCurItemMoveDown);
}

// Opens the editor of a profile cell and drops its list down at once, so that one click is enough.
void FfVideoView::profileItemEdit(const QModelIndex &index)
{
    if (!index.isValid() || m_rightRelease || !m_model ||
        index.column() != m_model->keyColumn(FfVideoModelItem::ffvideo_column_profile))
        return;
    // An editor still open on another cell closes when the view takes the focus.
    if (indexWidget(currentIndex()))
        setFocus(Qt::OtherFocusReason);
    // indexWidget gives the editor only after edit() has opened it, so the order matters. If the
    // editor is a ProfilaryBox, m_focusPending lets the next mouse move over the view take the
    // focus back.
    edit(index);
    if (auto *box = qobject_cast<ProfilaryBox *>(indexWidget(index))) {
        box->showPopup();
        m_focusPending = true;
    }
}

void FfVideoView::subtitleAudioEdit(const QModelIndex &index)
{
    emit doubleItemClicked(index);
}

void FfVideoView::onHeaderSectionResized(int, int, int)
{
    if (m_viewMode == ReportMode && m_resizeTracking)
        saveReportViewState();
}

// Size hints are announced again only in list mode, for all rows below the changed parent and not
// just for the new ones.
void FfVideoView::onModelRowsInserted(const QModelIndex &parent, int, int)
{
    if (m_viewMode == ListMode && m_inputDelegate)
        m_inputDelegate->updateAllSizeHints(parent);
}

void FfVideoView::onModelRowsRemoved(const QModelIndex &parent, int, int)
{
    if (m_viewMode == ListMode && m_inputDelegate)
        m_inputDelegate->updateAllSizeHints(parent);
}

// Does nothing itself: QTreeView handles dataChanged through its own connection.
void FfVideoView::onModelDataChanged(const QModelIndex &, const QModelIndex &) {}

void FfVideoView::onHeaderCheckStateChanged(int state)
{
    if (!m_model)
        return;
    // A partly checked header, the state between the two, changes no ticks.
    if (state == Qt::Checked)
        m_model->checkAll();
    else if (state == Qt::Unchecked)
        m_model->uncheckAll();
}

void FfVideoView::mousePressEvent(QMouseEvent *event)
{
    QTreeView::mousePressEvent(event);
}

void FfVideoView::mouseReleaseEvent(QMouseEvent *event)
{
    // Stored before the base handler runs, because that is where clicked() is emitted, and
    // profileItemEdit reads this flag.
    m_rightRelease = event->button() == Qt::RightButton;
    QTreeView::mouseReleaseEvent(event);
}

void FfVideoView::mouseMoveEvent(QMouseEvent *event)
{
    if (m_model) {
        const QModelIndex index = indexAt(event->position().toPoint());
        // Repaints the cell under the cursor, so that a button painted in it can follow the mouse.
        if (index.isValid() &&
            (index.column() == m_model->keyColumn(FfVideoModelItem::ffvideo_column_profile) ||
             index.column() == m_model->keyColumn(FfVideoModelItem::ffvideo_column_name)))
            update(index);
    }
    // This one move is used up by taking back the focus; QTreeView does not see it.
    if (m_focusPending) {
        setFocus(Qt::OtherFocusReason);
        m_focusPending = false;
        event->accept();
        return;
    }
    QTreeView::mouseMoveEvent(event);
}

void FfVideoView::resizeEvent(QResizeEvent *event)
{
    // The base handler may resize header sections itself, which must not be saved as the user's
    // layout.
    m_resizeTracking = false;
    QTreeView::resizeEvent(event);
    m_resizeTracking = true;
    // A resize event that brings the same size leaves the report columns alone. Without a model
    // they wait for setModel, which lays them out.
    const bool changed = size() != m_lastSize;
    m_lastSize = size();
    if (m_viewMode == ListMode)
        resizeListView();
    else if (m_viewMode == ReportMode && changed && m_model)
        restoreReportViewState();
}

void FfVideoView::dragEnterEvent(QDragEnterEvent *event)
{
    FfFileDrop::acceptUrls(event);
}

// Does not call QTreeView, whose version would judge the position by the model's own drop rules.
void FfVideoView::dragMoveEvent(QDragMoveEvent *event)
{
    FfFileDrop::acceptUrls(event);
}

void FfVideoView::dragLeaveEvent(QDragLeaveEvent *) {}

// Emits nothing when the drop yields no local files, so receivers never get an empty list from
// here.
void FfVideoView::dropEvent(QDropEvent *event)
{
    const QStringList files = FfFileDrop::localFiles(event);
    if (!files.isEmpty())
        emit fileDropped(files);
}

void FfVideoView::changeEvent(QEvent *event)
{
    QTreeView::changeEvent(event);
}

bool FfVideoView::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ContextMenu) {
        const auto *menuEvent = static_cast<QContextMenuEvent *>(event);
        const QModelIndex index = indexAt(menuEvent->pos());
        // Runs before the base call, which emits customContextMenuRequested, so the menu's handler
        // finds the row selected. A row that is already selected is left alone, which keeps a
        // selection of several rows for the menu.
        if (index.isValid() && !isItemSelected(index))
            selectItem(index);
    }
    return QTreeView::viewportEvent(event);
}

void FfVideoView::selectionChanged(const QItemSelection &selected, const QItemSelection &deselected)
{
    QTreeView::selectionChanged(selected, deselected);
    // Sends the whole selection and not the difference, after the base class has dealt with the
    // change.
    emit selectedItemsChanged(selectedItems());
}
