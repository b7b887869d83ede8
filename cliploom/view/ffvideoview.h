/*
 * Declares the widget that shows titles with their track lists and lets the page act on them. A
 * click on a painted button goes from a delegate to one of the triggerItem methods, which checks
 * it against the model and emits a signal; most of these signals come after a short delay and name
 * no row, so the receiver reads the current one. Column widths live in a stored layout that is
 * saved when the user resizes the header and scaled when the view changes size, with a shared flag
 * keeping the view's own resizing out of it. The skin fills pictures, borders and colours through
 * properties, and painting reads them back through getters. A model has to be bound before the row
 * commands have any effect, except for editing a track, which is passed on unchecked.
 */
#pragma once

#include "cliploom_global.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPair>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QTreeView>

class FfAddTrackItemDelegate;
class FfVideoItemInputDelegate;
// Declared only by name here; code that calls the model's own methods has to include
// ffvideomodel.h.
class FfVideoModel;

//! The tree view of the title list. It binds itself to the model's column keys, keeps the
//! report layout of its columns proportional to its width, turns the row buttons its delegates
//! paint into commands for the page, and reports selection changes and dropped files.
//! The skin sets its pictures and colours through the properties below (style-sheet
//! "qproperty-" lines); pictures are given as paths, several joined by '*', borders as
//! "top,right,bottom,left".
class CLIPLOOM_EXPORT FfVideoView : public QTreeView
{
    Q_OBJECT
    Q_PROPERTY(QString viewBgImage READ viewBgImage WRITE setViewBgImage)
    Q_PROPERTY(QString itemBgImage READ itemBgImage WRITE setItemBgImage)
    Q_PROPERTY(QString itemBgImageBorder READ itemBgImageBorder WRITE setItemBgImageBorder)
    Q_PROPERTY(QString openItemBgTopImage READ openItemBgTopImage WRITE setOpenItemBgTopImage)
    Q_PROPERTY(QString openItemBgTopImageBorder READ openItemBgTopImageBorder WRITE
                   setOpenItemBgTopImageBorder)
    Q_PROPERTY(
        QString openItemBgBottomImage READ openItemBgBottomImage WRITE setOpenItemBgBottomImage)
    Q_PROPERTY(QString openItemBgBottomImageBorder READ openItemBgBottomImageBorder WRITE
                   setOpenItemBgBottomImageBorder)
    Q_PROPERTY(QString subItemBgImage READ subItemBgImage WRITE setSubItemBgImage)
    Q_PROPERTY(QString subItemBgImageBorder READ subItemBgImageBorder WRITE setSubItemBgImageBorder)
    Q_PROPERTY(QString firstSubItemBgImage READ firstSubItemBgImage WRITE setFirstSubItemBgImage)
    Q_PROPERTY(QString firstSubItemBgImageBorder READ firstSubItemBgImageBorder WRITE
                   setFirstSubItemBgImageBorder)
    Q_PROPERTY(QString itemBranchOpenImage READ itemBranchOpenImage WRITE setItemBranchOpenImage)
    Q_PROPERTY(QString itemBranchCloseImage READ itemBranchCloseImage WRITE setItemBranchCloseImage)
    Q_PROPERTY(QColor itemFontColor READ itemFontColor WRITE setItemFontColor)
    Q_PROPERTY(QColor itemFontColorH READ itemFontColorH WRITE setItemFontColorH)
    Q_PROPERTY(QColor itemFontColorS READ itemFontColorS WRITE setItemFontColorS)
    Q_PROPERTY(QColor itemFontColorI READ itemFontColorI WRITE setItemFontColorI)
    Q_PROPERTY(QString thumbVideoImage READ thumbVideoImage WRITE setThumbVideoImage)
    Q_PROPERTY(QString thumbAudioImage READ thumbAudioImage WRITE setThumbAudioImage)
    Q_PROPERTY(QString thumbMergeImage READ thumbMergeImage WRITE setThumbMergeImage)
    Q_PROPERTY(QString thumbDVDImage READ thumbDVDImage WRITE setThumbDVDImage)
    Q_PROPERTY(QString thumbBDImage READ thumbBDImage WRITE setThumbBDImage)
    Q_PROPERTY(QString thumbCueImage READ thumbCueImage WRITE setThumbCueImage)
    Q_PROPERTY(QString thumbVideoImageSmall READ thumbVideoImageSmall WRITE setThumbVideoImageSmall)
    Q_PROPERTY(QString thumbAudioImageSmall READ thumbAudioImageSmall WRITE setThumbAudioImageSmall)
    Q_PROPERTY(QString thumbMergeImageSmall READ thumbMergeImageSmall WRITE setThumbMergeImageSmall)
    Q_PROPERTY(QString thumbDVDImageSmall READ thumbDVDImageSmall WRITE setThumbDVDImageSmall)
    Q_PROPERTY(QString thumbBDImageSmall READ thumbBDImageSmall WRITE setThumbBDImageSmall)
    Q_PROPERTY(QString thumbCueImageSmall READ thumbCueImageSmall WRITE setThumbCueImageSmall)
    Q_PROPERTY(QString listItemPlayImage READ listItemPlayImage WRITE setListItemPlayImage)
    Q_PROPERTY(QString reportItemPlayImage READ reportItemPlayImage WRITE setReportItemPlayImage)
    Q_PROPERTY(QString listItemPauseImage READ listItemPauseImage WRITE setListItemPauseImage)
    Q_PROPERTY(QString reportItemPauseImage READ reportItemPauseImage WRITE setReportItemPauseImage)
    Q_PROPERTY(QString itemProfileSettingImage READ itemProfileSettingImage WRITE
                   setItemProfileSettingImage)
    Q_PROPERTY(QString itemDeleteImage READ itemDeleteImage WRITE setItemDeleteImage)
    Q_PROPERTY(QString itemMoveUpImage READ itemMoveUpImage WRITE setItemMoveUpImage)
    Q_PROPERTY(QString itemMoveDownImage READ itemMoveDownImage WRITE setItemMoveDownImage)
    Q_PROPERTY(QString itemAddTrackImage READ itemAddTrackImage WRITE setItemAddTrackImage)
    Q_PROPERTY(QString itemEditTrackImage READ itemEditTrackImage WRITE setItemEditTrackImage)
    Q_PROPERTY(QColor reportItemFontColor READ reportItemFontColor WRITE setReportItemFontColor)
    Q_PROPERTY(QColor reportItemFontColorH READ reportItemFontColorH WRITE setReportItemFontColorH)
    Q_PROPERTY(QColor reportItemFontColorS READ reportItemFontColorS WRITE setReportItemFontColorS)
    Q_PROPERTY(QColor reportItemFontColorI READ reportItemFontColorI WRITE setReportItemFontColorI)

public:
    // Neither value is 0, which is what m_viewMode starts with. So the constructor's
    // setViewMode(ReportMode) counts as a change and is carried out.
    enum ViewMode {
        ListMode = 1,
        ReportMode = 2,
    };
    Q_ENUM(ViewMode)

    explicit FfVideoView(QWidget *parent = nullptr);
    ~FfVideoView() override;

    //! Binds an FfVideoModel (anything else is ignored) and shows its five report columns.
    void setModel(QAbstractItemModel *model) override;
    // Null until setModel has bound a model, and null again once that model is destroyed.
    FfVideoModel *ffVideoModel() const;

    ViewMode viewMode() const { return m_viewMode; }
    // Setting the present mode again does nothing. Leaving report mode first saves the column
    // order and widths, and coming back restores them.
    void setViewMode(ViewMode mode);

    //! Column 0 of every fully selected row.
    QList<QModelIndex> selectedItems() const;
    // True for an index in any column of a selected row; false without a model.
    bool isItemSelected(const QModelIndex &index) const;
    //! Selects the whole row of index and makes it the current selection.
    void selectItem(const QModelIndex &index);
    //! True for the last visible row of the group below a title (never for a title itself).
    bool isItemVisibleGroupLastItem(const QModelIndex &index) const;

    //! Play button of a title: plays 200 ms later, or pauses at once the playing sole selection.
    void triggerItemPlayEvent(const QModelIndex &index);
    // Emits triggerCurItemAddTrack at once, and only while isItemAddTrackCanContinue allows
    // another track.
    void triggerItemAddTrack(const QModelIndex &index);
    // Passes the index on unchecked, so the receiver has to deal with an invalid one.
    void triggerItemEditTrack(const QModelIndex &index);
    //! Fewer than 8 audio tracks in an audio track list, fewer than 32 rows in any other.
    bool isItemAddTrackCanContinue(const QModelIndex &index) const;
    // Ignored unless the model marks the row's profile as editable.
    void triggerItemProfileSetting(const QModelIndex &index);
    // Asks the model whether this single row may be removed; if not, neither the current row nor
    // anything else changes.
    void triggerItemDelete(const QModelIndex &index);
    // Ignored for the first child of a parent, so the receiver is not asked to move a row above
    // its siblings.
    void triggerItemMoveUp(const QModelIndex &index);
    // The same for the last child, which has no sibling below to change places with.
    void triggerItemMoveDown(const QModelIndex &index);
    // Only clears a flag: it hides no header section and asks for no repaint.
    void hideProfileColumn() { m_profileColumnShown = false; }

    // Skin: texts as set, pictures, borders and colours.
    QString viewBgImage() const { return m_viewBg.text; }
    void setViewBgImage(const QString &text);
    QString itemBgImage() const { return m_itemBg.text; }
    // Background and branch pictures go through setTriple, which asks for exactly three: normal,
    // hover and selected.
    void setItemBgImage(const QString &text) { setTriple(m_itemBg, text); }
    QString itemBgImageBorder() const { return imageBorderReadHelper(&m_itemBg.border); }
    void setItemBgImageBorder(const QString &text)
    {
        // The text begins with the top, while a QRect begins with the left. "1,2,3,4" thus means
        // top 1, right 2, bottom 3 and left 4, stored as left() 4, top() 1, right() 2 and bottom()
        // 3.
        imageBorderWriteHelper(&m_itemBg.border, text);
    }
    QString openItemBgTopImage() const { return m_openItemBgTop.text; }
    void setOpenItemBgTopImage(const QString &text) { setTriple(m_openItemBgTop, text); }
    QString openItemBgTopImageBorder() const
    {
        return imageBorderReadHelper(&m_openItemBgTop.border);
    }
    void setOpenItemBgTopImageBorder(const QString &text)
    {
        imageBorderWriteHelper(&m_openItemBgTop.border, text);
    }
    QString openItemBgBottomImage() const { return m_openItemBgBottom.text; }
    void setOpenItemBgBottomImage(const QString &text) { setTriple(m_openItemBgBottom, text); }
    QString openItemBgBottomImageBorder() const
    {
        return imageBorderReadHelper(&m_openItemBgBottom.border);
    }
    void setOpenItemBgBottomImageBorder(const QString &text)
    {
        imageBorderWriteHelper(&m_openItemBgBottom.border, text);
    }
    QString subItemBgImage() const { return m_subItemBg.text; }
    void setSubItemBgImage(const QString &text) { setTriple(m_subItemBg, text); }
    QString subItemBgImageBorder() const { return imageBorderReadHelper(&m_subItemBg.border); }
    void setSubItemBgImageBorder(const QString &text)
    {
        imageBorderWriteHelper(&m_subItemBg.border, text);
    }
    QString firstSubItemBgImage() const { return m_firstSubItemBg.text; }
    void setFirstSubItemBgImage(const QString &text) { setTriple(m_firstSubItemBg, text); }
    QString firstSubItemBgImageBorder() const
    {
        return imageBorderReadHelper(&m_firstSubItemBg.border);
    }
    void setFirstSubItemBgImageBorder(const QString &text)
    {
        imageBorderWriteHelper(&m_firstSubItemBg.border, text);
    }
    QString itemBranchOpenImage() const { return m_branchOpen.text; }
    void setItemBranchOpenImage(const QString &text) { setTriple(m_branchOpen, text); }
    QString itemBranchCloseImage() const { return m_branchClose.text; }
    void setItemBranchCloseImage(const QString &text) { setTriple(m_branchClose, text); }

    QColor itemFontColor() const { return m_itemFontColor; }
    // The colour setters only store the value and ask for no repaint; a colour changed while the
    // view is visible shows at the next painting.
    void setItemFontColor(const QColor &colour) { m_itemFontColor = colour; }
    QColor itemFontColorH() const { return m_itemFontColorH; }
    void setItemFontColorH(const QColor &colour) { m_itemFontColorH = colour; }
    QColor itemFontColorS() const { return m_itemFontColorS; }
    void setItemFontColorS(const QColor &colour) { m_itemFontColorS = colour; }
    QColor itemFontColorI() const { return m_itemFontColorI; }
    void setItemFontColorI(const QColor &colour) { m_itemFontColorI = colour; }

    // Gives back the path set by the skin, which stays empty when the product's own picture is
    // used instead.
    QString thumbVideoImage() const { return m_thumbText[ThumbVideo]; }
    void setThumbVideoImage(const QString &path) { setThumb(ThumbVideo, path); }
    QString thumbAudioImage() const { return m_thumbText[ThumbAudio]; }
    void setThumbAudioImage(const QString &path) { setThumb(ThumbAudio, path); }
    QString thumbMergeImage() const { return m_thumbText[ThumbMerge]; }
    void setThumbMergeImage(const QString &path) { setThumb(ThumbMerge, path); }
    QString thumbDVDImage() const { return m_thumbText[ThumbDVD]; }
    void setThumbDVDImage(const QString &path) { setThumb(ThumbDVD, path); }
    QString thumbBDImage() const { return m_thumbText[ThumbBD]; }
    void setThumbBDImage(const QString &path) { setThumb(ThumbBD, path); }
    QString thumbCueImage() const { return m_thumbText[ThumbCue]; }
    void setThumbCueImage(const QString &path) { setThumb(ThumbCue, path); }
    QString thumbVideoImageSmall() const { return m_thumbText[ThumbVideoSmall]; }
    void setThumbVideoImageSmall(const QString &path) { setThumb(ThumbVideoSmall, path); }
    QString thumbAudioImageSmall() const { return m_thumbText[ThumbAudioSmall]; }
    void setThumbAudioImageSmall(const QString &path) { setThumb(ThumbAudioSmall, path); }
    QString thumbMergeImageSmall() const { return m_thumbText[ThumbMergeSmall]; }
    void setThumbMergeImageSmall(const QString &path) { setThumb(ThumbMergeSmall, path); }
    QString thumbDVDImageSmall() const { return m_thumbText[ThumbDVDSmall]; }
    void setThumbDVDImageSmall(const QString &path) { setThumb(ThumbDVDSmall, path); }
    QString thumbBDImageSmall() const { return m_thumbText[ThumbBDSmall]; }
    void setThumbBDImageSmall(const QString &path) { setThumb(ThumbBDSmall, path); }
    QString thumbCueImageSmall() const { return m_thumbText[ThumbCueSmall]; }
    void setThumbCueImageSmall(const QString &path) { setThumb(ThumbCueSmall, path); }

    QString listItemPlayImage() const { return m_listPlay.text; }
    // Play, pause, profile and delete buttons go through setPair, which needs two pictures, normal
    // and hover, and does not insist on that exact number.
    void setListItemPlayImage(const QString &text) { setPair(m_listPlay, text); }
    QString reportItemPlayImage() const { return m_reportPlay.text; }
    void setReportItemPlayImage(const QString &text) { setPair(m_reportPlay, text); }
    QString listItemPauseImage() const { return m_listPause.text; }
    void setListItemPauseImage(const QString &text) { setPair(m_listPause, text); }
    QString reportItemPauseImage() const { return m_reportPause.text; }
    void setReportItemPauseImage(const QString &text) { setPair(m_reportPause, text); }
    QString itemProfileSettingImage() const { return m_profileSetting.text; }
    void setItemProfileSettingImage(const QString &text) { setPair(m_profileSetting, text); }
    QString itemDeleteImage() const { return m_delete.text; }
    void setItemDeleteImage(const QString &text) { setPair(m_delete, text); }
    QString itemMoveUpImage() const { return m_moveUp.text; }
    // The move and track buttons have a third picture for the disabled state, hence setThreeState.
    void setItemMoveUpImage(const QString &text) { setThreeState(m_moveUp, text); }
    QString itemMoveDownImage() const { return m_moveDown.text; }
    void setItemMoveDownImage(const QString &text) { setThreeState(m_moveDown, text); }
    QString itemAddTrackImage() const { return m_addTrack.text; }
    void setItemAddTrackImage(const QString &text) { setThreeState(m_addTrack, text); }
    QString itemEditTrackImage() const { return m_editTrack.text; }
    void setItemEditTrackImage(const QString &text) { setThreeState(m_editTrack, text); }

    QColor reportItemFontColor() const { return m_reportFontColor; }
    void setReportItemFontColor(const QColor &colour) { m_reportFontColor = colour; }
    QColor reportItemFontColorH() const { return m_reportFontColorH; }
    void setReportItemFontColorH(const QColor &colour) { m_reportFontColorH = colour; }
    QColor reportItemFontColorS() const { return m_reportFontColorS; }
    void setReportItemFontColorS(const QColor &colour) { m_reportFontColorS = colour; }
    QColor reportItemFontColorI() const { return m_reportFontColorI; }
    void setReportItemFontColorI(const QColor &colour) { m_reportFontColorI = colour; }

    // The picture getters read fixed places in the array: 0 is normal, 1 is hover, 2 is selected
    // or disabled. They return a null pixmap as long as the skin has set no picture.
    QPixmap imgListItemPlayImage() const { return m_listPlay.pictures[0]; }
    QPixmap imgListItemPlayImageH() const { return m_listPlay.pictures[1]; }
    QPixmap imgReportItemPlayImage() const { return m_reportPlay.pictures[0]; }
    QPixmap imgReportItemPlayImageH() const { return m_reportPlay.pictures[1]; }
    QPixmap imgListItemPauseImage() const { return m_listPause.pictures[0]; }
    QPixmap imgListItemPauseImageH() const { return m_listPause.pictures[1]; }
    QPixmap imgReportItemPauseImage() const { return m_reportPause.pictures[0]; }
    QPixmap imgReportItemPauseImageH() const { return m_reportPause.pictures[1]; }
    QPixmap imgProfileSettingImage() const { return m_profileSetting.pictures[0]; }
    QPixmap imgProfileSettingImageH() const { return m_profileSetting.pictures[1]; }
    QPixmap imgDeleteImage() const { return m_delete.pictures[0]; }
    QPixmap imgDeleteImageH() const { return m_delete.pictures[1]; }
    QPixmap imgMoveUpImage() const { return m_moveUp.pictures[0]; }
    QPixmap imgMoveUpImageH() const { return m_moveUp.pictures[1]; }
    // A getter for the third picture exists only for the four buttons set through setThreeState.
    QPixmap imgMoveUpImageD() const { return m_moveUp.pictures[2]; }
    QPixmap imgMoveDownImage() const { return m_moveDown.pictures[0]; }
    QPixmap imgMoveDownImageH() const { return m_moveDown.pictures[1]; }
    QPixmap imgMoveDownImageD() const { return m_moveDown.pictures[2]; }
    QPixmap imgAddTrackImage() const { return m_addTrack.pictures[0]; }
    QPixmap imgAddTrackImageH() const { return m_addTrack.pictures[1]; }
    QPixmap imgAddTrackImageD() const { return m_addTrack.pictures[2]; }
    QPixmap imgEditTrackImage() const { return m_editTrack.pictures[0]; }
    QPixmap imgEditTrackImageH() const { return m_editTrack.pictures[1]; }
    QPixmap imgEditTrackImageD() const { return m_editTrack.pictures[2]; }

    //! The default thumbnails: the skin's picture, else the product's own under the resource
    //! root; a null image when neither can be read. Loaded once and kept.
    QImage imgThumbVideoImage() { return thumb(ThumbVideo); }
    // The thumbnail getters are not const, because a first call may have to load the picture.
    // Const painting code in a delegate can still call them, since its view() returns a pointer to
    // a non-const view.
    QImage imgThumbAudioImage() { return thumb(ThumbAudio); }
    QImage imgThumbMergeImage() { return thumb(ThumbMerge); }
    QImage imgThumbDVDImage() { return thumb(ThumbDVD); }
    QImage imgThumbBDImage() { return thumb(ThumbBD); }
    QImage imgThumbCueImage() { return thumb(ThumbCue); }
    QImage imgThumbVideoImageSmall() { return thumb(ThumbVideoSmall); }
    QImage imgThumbAudioImageSmall() { return thumb(ThumbAudioSmall); }
    QImage imgThumbMergeImageSmall() { return thumb(ThumbMergeSmall); }
    QImage imgThumbDVDImageSmall() { return thumb(ThumbDVDSmall); }
    QImage imgThumbBDImageSmall() { return thumb(ThumbBDSmall); }
    QImage imgThumbCueImageSmall() { return thumb(ThumbCueSmall); }

    //! Height of the strip under an open group: the bottom of its border, -1 until set.
    int openItemBottomHeight() const { return m_openItemBgBottom.border.bottom(); }

signals:
    // Carries column 0 of every fully selected row after the change, not just the rows that
    // changed; the list is empty when nothing is selected.
    void selectedItemsChanged(QModelIndexList indexes);
    // Emitted only for a drop that holds at least one local file.
    void fileDropped(QStringList files);
    // Comes 200 ms after the click and names no row: the receiver takes the row that is current
    // when it arrives.
    void triggerCurItemPlay();
    // Comes without delay, and only when the playing title is the sole selection.
    void triggerCurItemPause();
    void triggerCurItemStop();
    // This signal and the delete and move signals below are delayed like triggerCurItemPlay. The
    // model's conditions were checked at the click, not again when the signal goes out.
    void triggerCurItemProfileSetting();
    void triggerCurItemDelete();
    void triggerCurItemMoveUp();
    void triggerCurItemMoveDown();
    // Carries its index, because adding a track does not make the row current first.
    void triggerCurItemAddTrack(QModelIndex index);
    void triggerCurItemEditTrack(QModelIndex index);
    // Sent for a double click in any column, so a receiver interested in one column has to check
    // the index.
    void doubleItemClicked(QModelIndex index);

public slots:
    // Acts only on a valid index in the profile column, and not when the last mouse button
    // released was the right one.
    void profileItemEdit(const QModelIndex &index);
    void subtitleAudioEdit(const QModelIndex &index);
    // Ignores its arguments and saves the whole layout anew, since one entry alone would not keep
    // order and widths together.
    void onHeaderSectionResized(int logicalIndex, int oldSize, int newSize);
    // Matters in list mode only; in report mode the slot returns without doing anything.
    void onModelRowsInserted(const QModelIndex &parent, int first, int last);
    void onModelRowsRemoved(const QModelIndex &parent, int first, int last);
    void onModelDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight);
    //! 2 ticks every title's tracks, 0 unticks them.
    void onHeaderCheckStateChanged(int state);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    // Records which button was released, for profileItemEdit.
    void mouseReleaseEvent(QMouseEvent *event) override;
    // Repaints the name or profile cell under the cursor, and gives the view the focus back after
    // a profile list was opened.
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    // The drag and drop handlers replace those of QTreeView completely, so files are taken by the
    // view itself and not offered to the model.
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void changeEvent(QEvent *event) override;
    // Selects the row under the cursor before a context menu is requested.
    bool viewportEvent(QEvent *event) override;
    void selectionChanged(const QItemSelection &selected,
                          const QItemSelection &deselected) override;
    void drawRow(QPainter *painter,
                 const QStyleOptionViewItem &option,
                 const QModelIndex &index) const override;
    void
    drawBranches(QPainter *painter, const QRect &rect, const QModelIndex &index) const override;

    // Does not store the mode; that is left to setViewMode. setModel also calls it, with the
    // present mode, to lay out a new model's columns.
    void changeShowViewMode(ViewMode mode);
    // Does nothing outside list mode, so it is called after the mode is set.
    void resizeListView();
    // Appends entries, so the stored layout must be empty before the call.
    void initReportViewState();
    // Does nothing outside report mode, which keeps the fixed widths of list mode from replacing
    // the user's layout.
    void saveReportViewState();
    // Falls back to the initial layout when the stored one is empty or its widths add up to 0.
    // Leaves the stored layout itself unscaled, so repeated resizing adds up no rounding errors.
    void restoreReportViewState();

    QModelIndex hoverIndex() const;
    // Counts the ancestors, plus one for a decorated root; -1 for an invalid index.
    int levelForIndex(const QModelIndex &index) const;
    // Compares the items behind the indexes, so the columns may differ. False without a model.
    bool areIndicesOfSameRow(const QModelIndex &a, const QModelIndex &b) const;

    //! "top,right,bottom,left" of a border.
    QString imageBorderReadHelper(const QRect *border) const;
    //! Takes exactly four comma-separated numbers, top, right, bottom, left; else nothing.
    void imageBorderWriteHelper(QRect *border, const QString &text);
    //! Draws pixmap into target in nine parts: corners keep their size, edges and centre
    //! stretch. The border's left, top, right and bottom are the corner sizes.
    void paintItemBackground(QPainter *painter,
                             const QRect &target,
                             const QPixmap &pixmap,
                             const QRect &border) const;

    //! The stored report layout: (logical column, width) in visual order.
    QList<QPair<int, int>> reportLayout() const { return m_reportLayout; }

private:
    // One skin entry. The text is kept as it was set so that the property can be read back; the
    // border comes from a property of its own and is written separately from the pictures.
    struct Pictures
    {
        QString text;
        QPixmap pictures[3]; // normal, hover, selected or disabled
        // Four separate sizes packed into a QRect, so width() and height() mean nothing here: left
        // 4 and right 2 would give a width of -1. A border not yet set has left and top 0 and
        // right and bottom -1, as in a default QRect.
        QRect border;        // left, top, right, bottom as the corners
    };
    // Indexes m_thumbText and m_thumbImage alike. The small pictures repeat the order of the large
    // ones six places on, so ThumbCue is 5 and ThumbCueSmall is 11.
    enum Thumb {
        ThumbVideo,
        ThumbAudio,
        ThumbMerge,
        ThumbDVD,
        ThumbBD,
        ThumbCue,
        ThumbVideoSmall,
        ThumbAudioSmall,
        ThumbMergeSmall,
        ThumbDVDSmall,
        ThumbBDSmall,
        ThumbCueSmall,
        // Stays last, because it gives both arrays their size, at present 12; a new kind belongs
        // before it.
        ThumbCount
    };

    // Static, so it can change only the entry handed to it. The three wrappers below fix the
    // number of pictures and whether that number must match exactly.
    static void setPictures(Pictures &pictures, const QString &text, int needed, bool exactly);
    static void setTriple(Pictures &pictures, const QString &text)
    {
        setPictures(pictures, text, 3, true);
    }
    static void setPair(Pictures &pictures, const QString &text)
    {
        setPictures(pictures, text, 2, false);
    }
    static void setThreeState(Pictures &pictures, const QString &text)
    {
        setPictures(pictures, text, 3, false);
    }
    void setThumb(Thumb which, const QString &path);
    // Not const, since it may keep a newly loaded picture for later calls.
    QImage thumb(Thumb which);
    //! The picture of a background for a row: selected, else hovered, else normal.
    static QPixmap statePicture(const Pictures &pictures, bool selected, bool hovered);
    // True when exactly one row is selected in full and it is the row of index, in any column.
    bool isSoleSelection(const QModelIndex &index) const;
    //! Makes index current unless it is the sole selection, then emits signal 200 ms later.
    void deferCommand(const QModelIndex &index, void (FfVideoView::*signal)());
    void drawListRowCells(QPainter *painter,
                          const QStyleOptionViewItem &option,
                          const QModelIndex &index,
                          const QRect &area,
                          bool hovered) const;

    // The view does not own the model. The pointer turns null when the model is destroyed, which
    // is why methods test it before use.
    QPointer<FfVideoModel> m_model;
    // Set by profileItemEdit when it opens a profile list; the next mouse move takes the focus
    // back and clears it.
    bool m_focusPending = false;
    // Rewritten at each button release, so it describes the latest one only.
    bool m_rightRelease = false;
    bool m_profileColumnShown = true;

    Pictures m_viewBg;
    Pictures m_itemBg;
    Pictures m_openItemBgTop;
    Pictures m_openItemBgBottom;
    Pictures m_subItemBg;
    Pictures m_firstSubItemBg;
    Pictures m_branchOpen;
    Pictures m_branchClose;
    // Black until the skin sets something else, so text can be painted without a skin.
    QColor m_itemFontColor{Qt::black};
    QColor m_itemFontColorH{Qt::black};
    QColor m_itemFontColorS{Qt::black};
    QColor m_itemFontColorI{Qt::black};
    QColor m_reportFontColor{Qt::black};
    QColor m_reportFontColorH{Qt::black};
    QColor m_reportFontColorS{Qt::black};
    QColor m_reportFontColorI{Qt::black};

    // Starts as neither mode. Until the constructor ends with report mode, header resizes are
    // therefore not saved.
    ViewMode m_viewMode = ViewMode(0);
    // Both delegates are children of the view and deleted with it; setItemDelegateForColumn does
    // not take them over.
    FfVideoItemInputDelegate *m_inputDelegate = nullptr;
    FfAddTrackItemDelegate *m_addTrackDelegate = nullptr;
    // Holds relative widths such as 18 and 10 after initReportViewState, but pixels after
    // saveReportViewState. Restoring works with both, because it divides each width by the sum of
    // all.
    QList<QPair<int, int>> m_reportLayout;
    // False while the view itself changes the header, so that only the user's resizing is saved.
    // It is a plain flag and not a counter: changeShowViewMode and restoreReportViewState can
    // leave it true, so code that needs it false must not rely on it after calling them.
    bool m_resizeTracking = true;
    // The size at the last resize event, by which resizeEvent tells a real change from a repeated
    // event.
    QSize m_lastSize{0, 0};

    QString m_thumbText[ThumbCount];
    // Pictures once loaded, at the same index as their path in m_thumbText.
    QImage m_thumbImage[ThumbCount];
    // List and report mode have play and pause pictures of their own; the remaining buttons below
    // have one set each.
    Pictures m_listPlay;
    Pictures m_reportPlay;
    Pictures m_listPause;
    Pictures m_reportPause;
    Pictures m_profileSetting;
    Pictures m_delete;
    Pictures m_moveUp;
    Pictures m_moveDown;
    Pictures m_addTrack;
    Pictures m_editTrack;
};
