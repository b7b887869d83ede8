// The title list page: its widgets and connections, page switching, the shell's state tests,
// the preview control and the menu thumbnails of loaded and changed titles. The commands that
// change the list are in ffvideoformcommands.cpp.

#include "ffvideoform.h"

#include "dvdmenuinfo.h"
#include "fffileinputfilter.h"
#include "ffvideomodel.h"
#include "ffvideomodelitem.h"
#include "ffvideomodelitemcontainer.h"
#include "ffvideoview.h"
#include "gettingstartedfrm.h"
#include "inputfilters.h"
#include "mainwindow.h"
#include "ovresourcemgr.h"
#include "scribbit.h"
#include "titlesconstants.h"
#include "trackviewform.h"

#include <QGridLayout>
#include <QImage>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>


// Builds the title list page and ties the model, the view that shows it and the shell's preview
// pane and menu together. View signals set the current item or drive the preview. Model signals
// switch between the two stacked pages, refresh the shell's action states and pass pictures on to
// the menu thumbnails. Two fields are shared throughout: currentItem answers the shell's questions
// about the selection, and movingItems quiets preview and refresh while a row is being moved. The
// shell hands in its window, pane and menu through setters, and until then the page works without
// them.
FFVideoForm::FFVideoForm(QWidget *parent) : QFrame(parent)
{
    Log("Discwright", 1, "entry of FFVideoForm::FFVideoForm");
    setupUi();
    Log("Discwright", 1, "FFVideoForm  setupUi finished");

    FfVideoView *listView = ui->ffVideoView;
    // The page filters the list's events to catch the Delete key. The filter compares the watched
    // object with view(), so setupUi must have created the list before this.
    listView->installEventFilter(this);
    listView->setAlternatingRowColors(true);
    listView->setAllColumnsShowFocus(true);

    const InputFilters filters = buildInputFilter();
    videoInputFilter = filters.video;
    trackInputFilter = filters.track;
    // The page keeps both for as long as the model it hands them to.
    if (videoInputFilter)
        videoInputFilter->setParent(this);
    if (trackInputFilter)
        trackInputFilter->setParent(this);

    m_videoModel = new FfVideoModel(this);
    m_videoModel->setFileInputFilter(videoInputFilter, trackInputFilter);
    listView->setModel(m_videoModel);
    m_videoModel->setFfVideoView(listView);

    connect(listView, &FfVideoView::selectedItemsChanged, this,
            &FFVideoForm::onFfVideoViewSelectedItemsChanged);
    connect(listView, &FfVideoView::fileDropped, this, &FFVideoForm::onFfVideoViewFileDropped);
    connect(listView, &FfVideoView::triggerCurItemAddTrack, this,
            &FFVideoForm::onViewTriggerCurItemAddTrack);
    connect(listView, &FfVideoView::triggerCurItemEditTrack, this,
            &FFVideoForm::onViewTriggerCurItemEditTrack);
    connect(listView, &FfVideoView::triggerCurItemPlay, this,
            &FFVideoForm::onViewTriggerCurItemPlay);
    connect(listView, &FfVideoView::triggerCurItemPause, this,
            &FFVideoForm::onViewTriggerCurItemPause);
    connect(listView, &FfVideoView::triggerCurItemStop, this,
            &FFVideoForm::onViewTriggerCurItemStop);
    connect(listView, &FfVideoView::triggerCurItemDelete, this,
            &FFVideoForm::onViewTriggerCurItemDelete);
    connect(listView, &FfVideoView::triggerCurItemMoveUp, this,
            &FFVideoForm::onViewTriggerCurItemMoveUp);
    connect(listView, &FfVideoView::triggerCurItemMoveDown, this,
            &FFVideoForm::onViewTriggerCurItemMoveDown);
    connect(listView, &FfVideoView::doubleItemClicked, this, &FFVideoForm::onSubtitleAudioEdit);
    connect(listView, &QWidget::customContextMenuRequested, this,
            &FFVideoForm::onFfVideoViewContextMenu);
    // Two picture signals with different effects: UpdateThumbnails replaces the menu picture of a
    // title already there, Update adds a further one.
    connect(m_videoModel, &FfVideoModel::UpdateThumbnails, this, &FFVideoForm::onUpdateThumbnails);
    connect(m_videoModel, &FfVideoModel::Update, this, &FFVideoForm::onUpdate);
    connect(m_videoModel, &QAbstractItemModel::dataChanged, this, &FFVideoForm::onModeldataChanged);
    connect(m_videoModel, &FfVideoModel::editDataChanged, this,
            &FFVideoForm::onModelEditDataChanged);
    connect(m_videoModel, &QAbstractItemModel::rowsInserted, this,
            &FFVideoForm::onModelRowsInserted);
    connect(m_videoModel, &QAbstractItemModel::rowsRemoved, this, &FFVideoForm::onModelRowsRemoved);
    connect(m_videoModel, &QAbstractItemModel::modelReset, this, &FFVideoForm::onModelReset);
    connect(m_videoModel, &FfVideoModel::filesAppended, this, &FFVideoForm::onFilesAppended);
    // The getting-started page feeds the same slots as the list, so dropping files and the context
    // menu work whether or not a title is visible.
    connect(ui->frmGettingStarted, &GettingStartedFrm::fileDropped, this,
            &FFVideoForm::onFfVideoViewFileDropped);
    connect(ui->frmGettingStarted, &QWidget::customContextMenuRequested, this,
            &FFVideoForm::onFfVideoViewContextMenu);

    ui->frmGettingStarted->setAcceptDrops(true);
    listView->setAcceptDrops(true);
    ui->frmGettingStarted->setStyleSheet(QString::fromLatin1(TitleList::GettingStartedStyle)
                                             .arg(OvResourceMgr::productResourceRoot()));
    Log("Discwright", 1, "exit of FFVideoForm::FFVideoForm");
}

FFVideoForm::~FFVideoForm()
{
    // Only the struct of pointers is freed here. The widgets it names belong to the page through
    // Qt's parent links and are destroyed by the base class after this body.
    delete ui;
}

// Runs once, before anything else in the constructor reads ui. The order of the addWidget calls on
// stackedContent matters: the getting-started page becomes index 0 and the list index 1, and the
// row slots switch pages by these numbers.
void FFVideoForm::setupUi()
{
    ui = new FFVideoFormUi;
    setObjectName(QStringLiteral("FFVideoForm"));
    resize(608, 411);
    setWindowTitle(tr("Frame"));
    ui->verticalLayout = new QVBoxLayout(this);
    ui->verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    ui->verticalLayout->setSpacing(0);
    ui->verticalLayout->setContentsMargins(0, 0, 0, 0);
    ui->stackedContent = new QStackedWidget(this);
    ui->stackedContent->setObjectName(QStringLiteral("stackedContent"));
    ui->verticalLayout->addWidget(ui->stackedContent);

    // Created without a parent; addWidget on the stack below takes ownership.
    ui->pageGettingStart = new QWidget;
    ui->pageGettingStart->setObjectName(QStringLiteral("pageGettingStart"));
    ui->verticalLayout_2 = new QVBoxLayout(ui->pageGettingStart);
    ui->verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    ui->verticalLayout_2->setSpacing(0);
    ui->verticalLayout_2->setContentsMargins(0, 0, 0, 0);
    ui->frmGettingStarted = new GettingStartedFrm(ui->pageGettingStart);
    ui->frmGettingStarted->setObjectName(QStringLiteral("frmGettingStarted"));
    ui->verticalLayout_2->addWidget(ui->frmGettingStarted);
    ui->stackedContent->addWidget(ui->pageGettingStart);

    ui->pageFFVideoView = new QWidget;
    ui->pageFFVideoView->setObjectName(QStringLiteral("pageFFVideoView"));
    ui->gridLayout = new QGridLayout(ui->pageFFVideoView);
    ui->gridLayout->setObjectName(QStringLiteral("gridLayout"));
    ui->gridLayout->setSpacing(0);
    ui->gridLayout->setContentsMargins(0, 0, 0, 0);
    ui->ffVideoView = new FfVideoView(ui->pageFFVideoView);
    ui->ffVideoView->setObjectName(QStringLiteral("ffVideoView"));
    ui->ffVideoView->setFrameShape(QFrame::NoFrame);
    ui->ffVideoView->setFrameShadow(QFrame::Plain);
    ui->gridLayout->addWidget(ui->ffVideoView, 0, 0);
    ui->stackedContent->addWidget(ui->pageFFVideoView);
    ui->stackedContent->setCurrentIndex(0);
}

void FFVideoForm::setPreviewForm(TrackViewForm *form)
{
    // Null is accepted and detaches the pane, since each preview helper tests the pointer before
    // using it.
    previewForm = form;
}

FfVideoModelItem *FFVideoForm::currentVideoItem() const
{
    // Gives null once the model has deleted the item, so callers must test the result and should
    // not hold it across a change of the list.
    return currentItem.data();
}

FfVideoView *FFVideoForm::view() const
{
    // Null until setupUi has created the list.
    return ui ? ui->ffVideoView : nullptr;
}

void FFVideoForm::setOutputProfiles(MainWindow *window, COOutput *video, COOutput *audio)
{
    // Until a window is set, refresh does nothing. The two profiles are not kept here but passed
    // straight to the model.
    mainWindow = window;
    if (m_videoModel) {
        m_videoModel->setVideoProfile(video);
        m_videoModel->setAudioDefaultProfile(audio);
    }
}

void FFVideoForm::refresh()
{
    // moveSelected keeps movingItems set for the whole move, so signals sent in between do not
    // make the shell work out its actions from a half-finished list.
    if (mainWindow && !movingItems)
        mainWindow->updateActionStates();
}

int FFVideoForm::hiddenCount() const
{
    return m_videoModel ? m_videoModel->getHiddenItemsCount() : 0;
}

int FFVideoForm::thumbnailPosition(const FfVideoModelItem *item) const
{
    if (!item || !m_videoModel || item->itemType() != FfVideoModelItem::Type_VideoItem ||
        item->parentItem() != m_videoModel->virtualRoot() || item->isHidden())
        return -1;
    // Menu thumbnails are numbered without the hidden rows: with one hidden row, the title on row
    // 3 has thumbnail 2. This relies on hidden rows standing at the top, which onFilesAppended
    // arranges. A title on row 0 while a hidden row still sits below it would give -1, the same
    // answer as for no thumbnail.
    const int position = item->index() - hiddenCount();
    return position >= 0 ? position : -1;
}

void FFVideoForm::emitEstimateSize()
{
    emit estimateSize(m_videoModel ? m_videoModel->totalEstimateSize() : 0);
}

// The shell's questions.

bool FFVideoForm::canPerformConvert() const
{
    return m_videoModel && m_videoModel->canPerformConvert();
}

int FFVideoForm::titleCount() const
{
    return m_videoModel ? m_videoModel->rowCount(QModelIndex()) : 0;
}

bool FFVideoForm::isCurrentAudioTrackContainer() const
{
    return currentItem && currentItem->itemType() == FfVideoModelItem::Type_AudioTrackItemContainer;
}

bool FFVideoForm::isCurrentSubtitleContainer() const
{
    return currentItem && currentItem->itemType() == FfVideoModelItem::Type_SubtitleItemContainer;
}

bool FFVideoForm::hasItemToShow() const
{
    // The row count includes the hidden opening film, so it is not enough by itself; the model
    // must also report an item to show.
    return m_videoModel && m_videoModel->rowCount(QModelIndex()) > 0 &&
           m_videoModel->hasItemToShow();
}

bool FFVideoForm::isCurrentItemHasInput() const
{
    return currentItem && currentItem->input();
}

// This and isUncheckAllEnabled can both be true at once: each is ruled out only when the model
// says that the first-level items all have the state its command would set.
bool FFVideoForm::isCheckAllEnabled() const
{
    return m_videoModel && !m_videoModel->isAllFirstLevelItemStatus(Qt::Checked);
}

bool FFVideoForm::isUncheckAllEnabled() const
{
    return m_videoModel && !m_videoModel->isAllFirstLevelItemStatus(Qt::Unchecked);
}

bool FFVideoForm::isFirstItem(FfVideoModelItem *item) const
{
    // index() is the place under the item's own parent, so a track can be first in its container
    // just as a title can be first in the list.
    return item && item->index() == 0;
}

bool FFVideoForm::isLastItem(FfVideoModelItem *item) const
{
    // With five children the last has index 4, and 4 + 1 equals the count. An item without a
    // parent is not counted as last.
    return item && item->parentItem() && item->parentItem()->itemCount() == item->index() + 1;
}

bool FFVideoForm::isEditEnabled() const
{
    if (!currentItem)
        return false;
    const int type = currentItem->itemType();
    // An item with an input can be edited. The two track containers are let through by type,
    // whatever input() gives for them.
    return currentItem->input() || type == FfVideoModelItem::Type_AudioTrackItemContainer ||
           type == FfVideoModelItem::Type_SubtitleItemContainer;
}

bool FFVideoForm::isRemoveEnabled() const
{
    if (isCurrentAudioTrackContainer() || isCurrentSubtitleContainer())
        return false;
    // The test above looks at the current item alone, while this one lets the model judge the
    // whole selection.
    return m_videoModel && m_videoModel->isRemoveCanPerformed(view()->selectedItems());
}

// Reactions to the view and the model.

void FFVideoForm::onFfVideoViewContextMenu(const QPoint &point)
{
    emit contextMenu(point);
}

void FFVideoForm::onFfVideoViewSelectedItemsChanged(const QModelIndexList &indexes)
{
    // The shell follows the current title also while no preview pane is known; only the
    // preview waits for one.
    const QModelIndex index = indexes.size() == 1 ? indexes.first() : QModelIndex();
    // An empty or multiple selection hands the pane an invalid index. During a move the pane is
    // left alone, so selection changes caused by the move do not reset it.
    if (previewForm && !movingItems)
        previewSetIndex(index);
    FfVideoModelItem *item = m_videoModel ? m_videoModel->itemByModelIndex(index) : nullptr;
    // Must be set before refresh, because the shell's questions are answered from it. A hidden
    // title counts as no current item.
    currentItem = item && item->isHidden() ? nullptr : item;
    emit currentItemChanged(currentItem, false);
    refresh();
}

void FFVideoForm::onCurrentItemChanged(FfVideoModelItem *item, bool force)
{
    if (item != currentItem || force)
        currentItem = item;
}

void FFVideoForm::onUpdate(QImage *image)
{
    // Without a menu the picture goes nowhere and no update is announced.
    if (!menuInfo)
        return;
    menuInfo->addTitleThumbnails(image);
    emit updatePreview(menuInfo);
}

void FFVideoForm::onModeldataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight)
{
    refresh();
    // The size is reported only when the change begins and ends in the current item. A range
    // across several items just refreshes the actions. Testing currentItem first keeps a null
    // lookup from matching a null current item.
    if (currentItem && m_videoModel->itemByModelIndex(topLeft) == currentItem &&
        m_videoModel->itemByModelIndex(bottomRight) == currentItem)
        emitEstimateSize();
}

void FFVideoForm::onModelEditDataChanged(const QModelIndex &index)
{
    refresh();
    if (!currentItem || !previewForm || m_videoModel->itemByModelIndex(index) != currentItem)
        return;
    // Playing, or about to play: the preview starts again with the new settings.
    const int state = previewPlayState();
    const bool wasPlaying = state == 1 || state == 3;
    previewStop();
    // The index is set again, at column 0, so that the pane reads the title afresh after the stop.
    previewSetIndex(m_videoModel->itemIndex(currentItem, 0));
    // Playing waits for the event loop, so it starts after this slot has returned. With the page
    // as context object, the call is dropped if the page is destroyed first.
    if (wasPlaying)
        QTimer::singleShot(1, this, [this] { previewPlay(); });
}

void FFVideoForm::onModelRowsInserted(const QModelIndex &, int, int)
{
    // Also runs when tracks are inserted under a title. Rows that leave nothing to show, such as a
    // hidden film alone, do not bring up the list.
    if (m_videoModel->hasItemToShow())
        ui->stackedContent->setCurrentIndex(1);
    refresh();
}

void FFVideoForm::onModelRowsRemoved(const QModelIndex &, int, int)
{
    if (m_videoModel->rowCount(QModelIndex()) == 0 || !m_videoModel->hasItemToShow())
        ui->stackedContent->setCurrentIndex(0);
    refresh();
}

void FFVideoForm::onModelReset()
{
    // The slot ignores its arguments and asks the model afresh, so it serves a reset as well. It
    // can only switch to the getting-started page; the list comes back when rows are inserted.
    onModelRowsRemoved(QModelIndex(), 0, 0);
}

void FFVideoForm::onUpdateEstimateSize()
{
    emitEstimateSize();
}

void FFVideoForm::onUpdateThumbnails(QImage *image)
{
    // The title whose picture changed: the menu thumbnail follows that title, whichever rows
    // are selected (a snapshot may be taken while one of its tracks is selected).
    FfVideoModelItem *changed = m_videoModel->thumbnailChangedItem();
    // Climbs to the top-level title: from a track to its container, then to the title, whose
    // parent is the virtual root, where the loop ends.
    while (changed && changed->parentItem() && changed->parentItem() != m_videoModel->virtualRoot())
        changed = changed->parentItem();
    if (changed) {
        view()->update(m_videoModel->itemIndex(changed, 0));
        const int position = thumbnailPosition(changed);
        // The menu may hold fewer thumbnails than there are titles: with two thumbnails, position
        // 2 is out of range and is skipped.
        if (menuInfo && position >= 0 && position < menuInfo->titlesCount())
            menuInfo->updateTitleThumbnails(image, position);
        emit updatePreview(menuInfo);
        return;
    }
    // Reached when the model names no changed item. The picture then goes to each selected title;
    // a selected track has position -1 and is only repainted.
    const QModelIndexList selected = view()->selectedItems();
    if (selected.isEmpty())
        return;
    for (const QModelIndex &index : selected) {
        view()->update(index);
        const int position = thumbnailPosition(m_videoModel->itemByModelIndex(index));
        if (menuInfo && position >= 0 && position < menuInfo->titlesCount())
            menuInfo->updateTitleThumbnails(image, position);
    }
    emit updatePreview(menuInfo);
}

// Preview triggers of the view.

void FFVideoForm::onViewTriggerCurItemPlay()
{
    // Tested before the signal, so that the menu pane is not switched to a preview that cannot
    // play.
    if (!previewForm)
        return;
    emit switchstate(1);
    previewPlay();
}

void FFVideoForm::onViewTriggerCurItemPause()
{
    previewPause();
}

void FFVideoForm::onViewTriggerCurItemStop()
{
    previewStop();
}

// Title and track editing belongs to the editor dialogs, which are not on this page yet.


void FFVideoForm::onAudioTrackSwitchPreview() {}
void FFVideoForm::onViewPrevVideo() {}
void FFVideoForm::onViewNextVideo() {}

// The preview pane.

void FFVideoForm::previewStop()
{
    if (previewForm)
        previewForm->on_stop();
}

void FFVideoForm::previewPlay()
{
    if (previewForm)
        previewForm->on_play();
}

void FFVideoForm::previewPause()
{
    if (previewForm)
        previewForm->on_pause();
}

void FFVideoForm::previewSetIndex(const QModelIndex &index)
{
    if (previewForm)
        previewForm->setPreviewIndex(index);
}

int FFVideoForm::previewPlayState() const
{
    // Without a pane the state is 0, which onModelEditDataChanged takes as not playing.
    return previewForm ? previewForm->playState() : 0;
}
