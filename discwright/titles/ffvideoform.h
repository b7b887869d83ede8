#pragma once

#include "discwright_global.h"

#include <QFrame>
#include <QList>
#include <QModelIndex>
#include <QPersistentModelIndex>
#include <QPointer>

class CDVDMenuInfo;
class FfFileInputFilter;
class FfVideoModel;
class FfVideoModelItem;
class FfVideoView;
class GettingStartedFrm;
class MainWindow;
class QGridLayout;
class QImage;
class QStackedWidget;
class QVBoxLayout;
class TrackViewForm;
struct COOutput;

//! The widgets of the title list page.
struct FFVideoFormUi
{
    QVBoxLayout *verticalLayout = nullptr;
    QStackedWidget *stackedContent = nullptr;
    QWidget *pageGettingStart = nullptr;
    QVBoxLayout *verticalLayout_2 = nullptr;
    GettingStartedFrm *frmGettingStarted = nullptr;
    QWidget *pageFFVideoView = nullptr;
    QGridLayout *gridLayout = nullptr;
    FfVideoView *ffVideoView = nullptr;
};

//! The page of the main window that holds the disc's title list: the model and its view, or
//! the getting-started page while no title is visible. It plays the current title in the
//! shell's preview pane, answers the shell's questions about the selection, and keeps the
//! disc menu's title thumbnails in step with the titles.
class DISCWRIGHT_EXPORT FFVideoForm : public QFrame
{
    Q_OBJECT

public:
    explicit FFVideoForm(QWidget *parent = nullptr);
    ~FFVideoForm() override;

    void setOutputProfiles(MainWindow *window, COOutput *video, COOutput *audio);
    void setMenuInfo(CDVDMenuInfo *menu) { menuInfo = menu; }
    FfVideoModel *videoModel() const { return m_videoModel; }
    void setPreviewForm(TrackViewForm *form);
    FfVideoView *view() const;
    const FFVideoFormUi *form() const { return ui; }
    FfVideoModelItem *currentVideoItem() const;

    bool canPerformConvert() const;
    //! Top-level rows, the hidden opening film included.
    int titleCount() const;
    bool isCurrentAudioTrackContainer() const;
    bool isCurrentSubtitleContainer() const;
    bool hasItemToShow() const;
    bool isCurrentItemHasInput() const;
    bool isCheckAllEnabled() const;
    bool isUncheckAllEnabled() const;
    bool isFirstItem(FfVideoModelItem *item) const;
    bool isLastItem(FfVideoModelItem *item) const;
    bool isMovingItems() const { return movingItems; }
    bool isEditEnabled() const;
    bool isRemoveEnabled() const;

    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void currentItemChanged(FfVideoModelItem *item, bool force);
    void updatePreview(CDVDMenuInfo *menu);
    void contextMenu(const QPoint &point);
    //! 1 before a preview starts (the menu pane shows its preview), 0 after files were handed
    //! to the model (the menu pane shows the menu).
    void switchstate(int state);
    void estimateSize(quint64 size);
    void UpdateThumbnails(QImage *image);

public slots:
    // Title and track editing: the editor dialogs connect here.
    void onActEffect();
    void onActTrim();
    void onActCrop();
    void onActWatermark();
    void onActAddVideo();
    void onActAddFolder();
    void onActAddHiddenVideo(const QString &path);
    void onActRemove();
    void onActRemoveAll();
    void onActMoveTop();
    void onActMoveUp();
    void onActMoveDown();
    void onActMoveBottom();
    void onActCheckAll();
    void onActUncheckAll();
    void onActProperty();
    void onActactionChange_Thumb();
    void onFfVideoViewContextMenu(const QPoint &point);
    void onFfVideoViewSelectedItemsChanged(const QModelIndexList &indexes);
    void onFfVideoViewFileDropped(const QStringList &files);
    void onCurrentItemChanged(FfVideoModelItem *item, bool force);
    void onVideoEdit();
    void onAudioTrackSwitchPreview();
    void onUpdate(QImage *image);
    void onFilesAppended();
    void onViewPrevVideo();
    void onViewNextVideo();
    void onModeldataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight);
    void onModelEditDataChanged(const QModelIndex &index);
    void onModelRowsRemoved(const QModelIndex &parent, int first, int last);
    void onModelRowsInserted(const QModelIndex &parent, int first, int last);
    void onModelReset();
    void onViewTriggerCurItemPlay();
    void onViewTriggerCurItemPause();
    void onViewTriggerCurItemStop();
    void onViewTriggerCurItemDelete();
    void onViewTriggerCurItemMoveUp();
    void onViewTriggerCurItemMoveDown();
    void onViewTriggerCurItemAddTrack(const QModelIndex &index);
    void onViewTriggerCurItemEditTrack(const QModelIndex &index);
    void onUpdateEstimateSize();
    void onEditAudioTrack();
    void onEditSubtitleTrack();
    void onSubtitleAudioEdit(const QModelIndex &index);
    void onUpdateThumbnails(QImage *image);

protected:
    //! Selects and shows the last title added, or the last track of the last add-track run.
    void selectLastAdded();
    //! The row's item when expanded, then its children's, depth first.
    void collectExpandedItems(const QModelIndex &index, QList<FfVideoModelItem *> &items) const;
    void restoreExpandedItems(const QList<FfVideoModelItem *> &items);
    void expandItem(FfVideoModelItem *item);

private:
    enum class Move { Top, Up, Down, Bottom };
    void setupUi();
    void refresh();
    //! The menu thumbnail of a title: its row below the hidden rows; -1 for any other row.
    int thumbnailPosition(const FfVideoModelItem *item) const;
    int hiddenCount() const;
    bool showTitleLimitMessage(const QString &title);
    void moveSelected(Move move);
    void emitEstimateSize();
    //! Runs the track dialog for the title of index; the same row is current again afterwards.
    void openTrackDialog(const QModelIndex &index, bool audio);
    //! Runs the title editor on tab (0 effect, 1 trim, 2 crop, 3 watermark).
    void openEditDialog(int tab);

    // The shell's preview pane, when there is one.
    void previewStop();
    void previewPlay();
    void previewPause();
    void previewSetIndex(const QModelIndex &index);
    int previewPlayState() const;

    FFVideoFormUi *ui = nullptr;
    MainWindow *mainWindow = nullptr;
    // The pane lives on the menu pane; the guard forgets it should it go first.
    QPointer<TrackViewForm> previewForm;
    FfVideoModel *m_videoModel = nullptr;
    FfFileInputFilter *videoInputFilter = nullptr;
    FfFileInputFilter *trackInputFilter = nullptr;
    // Items are deleted by the model; the guard forgets one that went.
    QPointer<FfVideoModelItem> currentItem;
    CDVDMenuInfo *menuInfo = nullptr;
    bool movingItems = false;
    QPersistentModelIndex trackParentIndex;
    bool addingTitles = false;
};
