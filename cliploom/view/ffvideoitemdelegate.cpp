/*
 * Sizes, paints and handles input for the rows of an FfVideoView, with one delegate for the check
 * box, thumbnail and text and another for the button that adds or edits a track. Both find the
 * FfVideoModelItem behind an index through the view's model and do little or nothing without one.
 * No geometry is stored: painting and mouse handling call the same rectangle helpers, so a change
 * there moves the drawn button and its click area together. Clicks on a button go back to the view
 * through its trigger methods, while check changes go through the model's setData.
 */
#include "ffvideoitemdelegate.h"

#include "ffvideomodel.h"
#include "ffvideomodelitem.h"
#include "ffvideoview.h"
#include "ovresourcemgr.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

// Row heights at zoom 1.
constexpr int kListTitleHeight = 75;
// In list mode this height goes to rows below the first level, whatever their type.
constexpr int kListOtherHeight = 58;
constexpr int kReportTitleHeight = 40;
constexpr int kReportContainerHeight = 35;
constexpr int kReportTrackHeight = 25;

// Null when there is no view, no model or no item. A non-null result therefore also proves that
// the view is set, and callers use view() after that one test.
FfVideoModelItem *itemOf(const FfVideoView *view, const QModelIndex &index)
{
    FfVideoModel *model = view ? view->ffVideoModel() : nullptr;
    return model ? model->itemByModelIndex(index) : nullptr;
}

// Items address their data by column name instead of column number; the name column holds both the
// text and the check state.
QString nameKey()
{
    return QString::fromLatin1(FfVideoModelItem::ffvideo_column_name);
}

// Selection is tested before hover, so a selected row under the mouse keeps its selection colour.
// State_Active then chooses between the two selection colours.
QColor textColour(const QStyleOptionViewItem &option,
                  const QColor &selectedActive,
                  const QColor &selectedInactive,
                  const QColor &hovered,
                  const QColor &normal)
{
    if (option.state & QStyle::State_Selected)
        return option.state & QStyle::State_Active ? selectedActive : selectedInactive;
    if (option.state & QStyle::State_MouseOver)
        return hovered;
    return normal;
}

// Fractions are cut off: 25 pixels at zoom 1.5 give 37. A null picture gives 0 x 0, which callers
// see as an empty rectangle.
QSize scaledSize(const QPixmap &picture, double zoom)
{
    return QSize(int(picture.width() * zoom), int(picture.height() * zoom));
}

} // namespace

FfVideoItemDelegate::FfVideoItemDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

FfVideoItemDelegate::~FfVideoItemDelegate() = default;

// Walks depth first through everything below the parent and reports column 0 of each row; the
// parent itself is not reported. An invalid index covers the whole model. Needed when something
// that sizeHint reads, such as the view mode, zoom or hidden state, has changed.
void FfVideoItemDelegate::updateAllSizeHints(const QModelIndex &parent)
{
    FfVideoModel *model = m_view ? m_view->ffVideoModel() : nullptr;
    if (!model)
        return;
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        emit sizeHintChanged(index);
        updateAllSizeHints(index);
    }
}

FfVideoItemInputDelegate::FfVideoItemInputDelegate(QObject *parent) : FfVideoItemDelegate(parent) {}

FfVideoItemInputDelegate::~FfVideoItemInputDelegate() = default;

QSize FfVideoItemInputDelegate::sizeHint(const QStyleOptionViewItem &option,
                                         const QModelIndex &index) const
{
    // The base hint supplies the width, and also the height wherever no case below sets one.
    QSize hint = QStyledItemDelegate::sizeHint(option, index);
    FfVideoModel *model = view() ? view()->ffVideoModel() : nullptr;
    if (!model)
        return hint;
    const double zoom = OvResourceMgr::getZoomDPI();
    if (view()->viewMode() == FfVideoView::ListMode) {
        // List mode looks at the level and not at the item type. The product is cut to whole
        // pixels: at zoom 1.25 a first-level row gets 93 (from 93.75) and the others 72 (from
        // 72.5).
        hint.setHeight(
            int((model->isItemFirstLevelItem(index) ? kListTitleHeight : kListOtherHeight) * zoom));
        return hint;
    }
    const FfVideoModelItem *item = model->itemByModelIndex(index);
    if (!item)
        return hint;
    switch (item->itemType()) {
    case FfVideoModelItem::Type_VideoItem:
        // In report mode a hidden title collapses to height 0 while its row stays in the model.
        hint.setHeight(item->isHidden() ? 0 : int(kReportTitleHeight * zoom));
        break;
    case FfVideoModelItem::Type_AudioTrackItemContainer:
    case FfVideoModelItem::Type_SubtitleItemContainer:
        hint.setHeight(int(kReportContainerHeight * zoom));
        break;
    case FfVideoModelItem::Type_AudioTrackItem:
    case FfVideoModelItem::Type_SubtitleTrackItem:
        hint.setHeight(int(kReportTrackHeight * zoom));
        break;
    default:
        break;
    }
    return hint;
}

QRect FfVideoItemInputDelegate::checkRect(const QStyleOptionViewItem &option,
                                          int *checkAreaWidth) const
{
    QStyleOptionViewItem opt(option);
    // Forces the style to reserve room for a check box even if the row has none, so the text of
    // checkable and plain rows starts at the same x.
    opt.features |= QStyleOptionViewItem::HasCheckIndicator;
    const QWidget *widget = view();
    const QStyle *style = widget ? widget->style() : QApplication::style();
    const QRect rect = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, widget);
    // The width the check box takes from the row, margins included: an indicator of 16 with a
    // focus margin of 2 gives 16 + 4 + 2 = 22.
    if (checkAreaWidth)
        *checkAreaWidth =
            rect.width() + 2 * style->pixelMetric(QStyle::PM_FocusFrameHMargin, &opt, widget) + 2;
    return rect;
}

// Places the thumbnail behind the check area, with the play button centred on it. The results are
// cleared first, so a row without a thumbnail, or one in list mode, yields slot 0 and an empty
// button that no click can hit.
QRect FfVideoItemInputDelegate::thumbnailRect(const QModelIndex &index,
                                              const QRect &cell,
                                              int offset,
                                              int *slotWidth,
                                              QRect *buttonRect) const
{
    if (slotWidth)
        *slotWidth = 0;
    if (buttonRect)
        *buttonRect = QRect();
    const FfVideoModelItem *item = itemOf(view(), index);
    if (!item || item->thumbnail().isNull() || view()->viewMode() == FfVideoView::ListMode)
        return QRect();
    const QSize decoration = item->decorationThumbnail().size();
    const int x0 = cell.left() + offset;
    // The slot is 10 wider than the picture, 5 on each side. With cell left 0, offset 22 and a
    // picture 48 wide, the centre is (22 + 79) / 2 = 50, the picture covers 27 to 74 and the slot
    // 22 to 79.
    const QPoint centre((x0 + (x0 + decoration.width() + 9)) / 2, (cell.top() + cell.bottom()) / 2);
    if (slotWidth)
        *slotWidth = decoration.width() + 10;
    QRect thumb(QPoint(0, 0), decoration);
    thumb.moveCenter(centre);
    if (buttonRect) {
        // The normal play picture sets the size for all button states; the pause and H pictures
        // are scaled into this same rectangle.
        QRect button(QPoint(0, 0),
                     scaledSize(view()->imgReportItemPlayImage(), OvResourceMgr::getZoomDPI()));
        button.moveCenter(centre);
        *buttonRect = button;
    }
    return thumb;
}

void FfVideoItemInputDelegate::drawCheck(QPainter *painter,
                                         const QStyleOptionViewItem &option,
                                         const QRect &rect,
                                         int state) const
{
    if (rect.isEmpty())
        return;
    QStyleOptionViewItem opt(option);
    opt.state &= ~QStyle::State_HasFocus;
    opt.rect = rect;
    // The option may already carry one of these flags from the row. All three are cleared so that
    // the style sees just the one chosen from the state argument.
    opt.state &= ~(QStyle::State_On | QStyle::State_NoChange | QStyle::State_Off);
    if (state == Qt::Checked)
        opt.state |= QStyle::State_On;
    else if (state == Qt::PartiallyChecked)
        opt.state |= QStyle::State_NoChange;
    else if (state == Qt::Unchecked)
        opt.state |= QStyle::State_Off;
    const QWidget *widget = view();
    const QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &opt, painter, widget);
}

// Reads the live mouse position in viewport coordinates, the same system as the row rectangles.
// The hover look is thus decided at the moment of painting and changes with the next repaint.
QPoint FfVideoItemInputDelegate::cursorInViewport() const
{
    return view() ? view()->viewport()->mapFromGlobal(QCursor::pos()) : QPoint(-1, -1);
}

void FfVideoItemInputDelegate::drawThumbnail(QPainter *painter,
                                             const QStyleOptionViewItem &option,
                                             const QRect &thumbRect,
                                             const QRect &buttonRect,
                                             const QModelIndex &index) const
{
    FfVideoModelItem *item = itemOf(view(), index);
    if (thumbRect.isEmpty() || !item || item->thumbnail().isNull())
        return;
    const QPoint cursor = cursorInViewport();
    const bool overThumb = thumbRect.contains(cursor);
    const bool showButton =
        (option.state & (QStyle::State_Selected | QStyle::State_MouseOver)) || overThumb;
    // The H picture needs the cursor over the thumbnail as well as the button, so a part of the
    // button that sticks out of the thumbnail does not light up.
    const bool hoverButton = overThumb && buttonRect.contains(cursor);
    QPixmap button;
    // A playing item shows the pause button without any hover or selection; otherwise the play
    // button appears while the row is selected or under the mouse.
    if (item->playState() == FfVideoModelItem::PlayState_Playing)
        button =
            hoverButton ? view()->imgReportItemPauseImageH() : view()->imgReportItemPauseImage();
    else if (showButton)
        button = hoverButton ? view()->imgReportItemPlayImageH() : view()->imgReportItemPlayImage();
    painter->drawImage(thumbRect, item->decorationThumbnail());
    // Without an input there is nothing to play, so no button is drawn; editorEvent makes the same
    // test before it triggers playback.
    if (item->input() && !button.isNull())
        painter->drawPixmap(buttonRect, button);
}

void FfVideoItemInputDelegate::paint(QPainter *painter,
                                     const QStyleOptionViewItem &option,
                                     const QModelIndex &index) const
{
    FfVideoModel *model = view() ? view()->ffVideoModel() : nullptr;
    FfVideoModelItem *item = itemOf(view(), index);
    if (!model || !item) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem opt(option);
    const QRect cell = opt.rect;
    int checkArea = 0;
    const QRect check = checkRect(opt, &checkArea);
    int slot = 0;
    QRect button;
    const QRect thumb = thumbnailRect(index, cell, checkArea, &slot, &button);
    // Any one of these flags gets a check box drawn. Toggling it is stricter and asks for
    // ItemIsUserCheckable, see toggleCheckState.
    const bool checkable = model->flags(index) & (Qt::ItemIsAutoTristate | Qt::ItemIsUserTristate |
                                                  Qt::ItemIsUserCheckable);
    const int checkState = item->data(nameKey(), Qt::CheckStateRole).toInt();
    const QString name = item->data(nameKey(), Qt::DisplayRole).toString();

    if (view()->viewMode() == FfVideoView::ReportMode) {
        painter->save();
        // Keeps a thumbnail or button taller than the row from painting over its neighbours; the
        // restore at the end of this branch lifts the clip again.
        painter->setClipRect(cell);
        QStyleOptionViewItem panel(opt);
        initStyleOption(&panel, index);
        // initStyleOption has just filled in text, icon and check state from the model. They are
        // stripped so the style draws the row's panel alone, and the contents painted below do not
        // appear twice.
        panel.features &= ~(QStyleOptionViewItem::HasCheckIndicator |
                            QStyleOptionViewItem::HasDecoration | QStyleOptionViewItem::HasDisplay);
        panel.icon = QIcon();
        panel.text.clear();
        const QWidget *widget = view();
        widget->style()->drawControl(QStyle::CE_ItemViewItem, &panel, painter, widget);
        if (checkable)
            drawCheck(painter, opt, check, checkState);
        if (slot != 0)
            drawThumbnail(painter, opt, thumb, button, index);
        QRect text = cell;
        // setLeft moves the left edge and keeps the right one, so the width shrinks to what is
        // left for the text. With a check area of 22 and a slot of 58 the text starts 80 pixels
        // in, and the elision uses the reduced width.
        text.setLeft(cell.left() + slot + checkArea);
        painter->setPen(textColour(opt, view()->reportItemFontColorS(),
                                   view()->reportItemFontColorI(), view()->reportItemFontColorH(),
                                   view()->reportItemFontColor()));
        painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                          painter->fontMetrics().elidedText(name, Qt::ElideMiddle, text.width()));
        painter->restore();
        return;
    }

    if (checkable)
        drawCheck(painter, opt, check, checkState);
    if (slot != 0)
        drawThumbnail(painter, opt, thumb, button, index);
    QRect text = cell;
    // In list mode the slot is 0, so with a check area of 22 the text starts 27 pixels in.
    text.setLeft(cell.left() + slot + checkArea + 5);
    text.setRight(cell.right() - 5);
    const QFontMetrics metrics = painter->fontMetrics();
    // The name is always the first line. Resolution and duration each add a line if they are not
    // empty, and each line is shortened on its own, so a long name does not cost the others their
    // text.
    QStringList lines{metrics.elidedText(name, Qt::ElideMiddle, text.width())};
    for (const char *key :
         {FfVideoModelItem::ffvideo_column_resolution, FfVideoModelItem::ffvideo_column_duration}) {
        const QString value = item->data(QString::fromLatin1(key), Qt::DisplayRole).toString();
        if (!value.isEmpty())
            lines << metrics.elidedText(value, Qt::ElideMiddle, text.width());
    }
    painter->save();
    painter->setPen(textColour(opt, view()->itemFontColorS(), view()->itemFontColorI(),
                               view()->itemFontColorH(), view()->itemFontColor()));
    // Drawn as one block of one to three lines, which AlignVCenter centres as a whole.
    painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter, lines.join(QLatin1Char('\n')));
    painter->restore();
}

bool FfVideoItemInputDelegate::toggleCheckState(QAbstractItemModel *model,
                                                const QStyleOptionViewItem &option,
                                                const QModelIndex &index) const
{
    const Qt::ItemFlags flags = model->flags(index);
    if (!(flags & Qt::ItemIsUserCheckable) || !(flags & Qt::ItemIsEnabled) ||
        !(option.state & QStyle::State_Enabled))
        return false;
    const QVariant value = index.data(Qt::CheckStateRole);
    if (!value.isValid())
        return false;
    // A partially checked row becomes checked, not unchecked. The result of setData is passed on,
    // so a change the model refuses is reported as not handled.
    const int next = value.toInt() == Qt::Checked ? Qt::Unchecked : Qt::Checked;
    return model->setData(index, next, Qt::CheckStateRole);
}

bool FfVideoItemInputDelegate::editorEvent(QEvent *event,
                                           QAbstractItemModel *model,
                                           const QStyleOptionViewItem &option,
                                           const QModelIndex &index)
{
    if (!view() || !view()->ffVideoModel() || !model)
        return false;
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        int checkArea = 0;
        const QRect check = checkRect(opt, &checkArea);
        int slot = 0;
        QRect button;
        // Called for the slot and the button; the thumbnail rectangle it returns is not needed for
        // the hit tests.
        thumbnailRect(index, opt.rect, checkArea, &slot, &button);
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        const QPoint at = mouse->position().toPoint();
        if (check.contains(at)) {
            // Qt delivers a double click between two releases, and each release on the box toggles
            // it. Acting here as well would toggle once more, so the event is just swallowed.
            if (event->type() == QEvent::MouseButtonDblClick)
                return true;
            return toggleCheckState(model, option, index);
        }
        if (button.contains(at)) {
            FfVideoModelItem *item = itemOf(view(), index);
            // Playback starts on the release. A double click on the button is consumed without
            // triggering it again.
            if (event->type() == QEvent::MouseButtonRelease && item && item->input())
                view()->triggerItemPlayEvent(index);
            return true;
        }
        // A left click elsewhere in the cell also counts as handled by the delegate.
        return true;
    }
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Space || key == Qt::Key_Select)
            return toggleCheckState(model, option, index);
        return false;
    }
    default:
        return QStyledItemDelegate::editorEvent(event, model, opt, index);
    }
}

FfAddTrackItemDelegate::FfAddTrackItemDelegate(QObject *parent) : FfVideoItemDelegate(parent) {}

QSize FfAddTrackItemDelegate::sizeHint(const QStyleOptionViewItem &option,
                                       const QModelIndex &index) const
{
    return QStyledItemDelegate::sizeHint(option, index);
}

// Containers get the add picture, tracks the edit picture, and other types have no button. False
// also comes back when the picture is null, since its rectangle is empty; the button is then
// neither painted nor clickable.
bool FfAddTrackItemDelegate::buttonRect(const QModelIndex &index,
                                        const QRect &cell,
                                        QRect *rect) const
{
    *rect = QRect();
    const FfVideoModelItem *item = itemOf(view(), index);
    if (!item)
        return false;
    QPixmap picture;
    switch (item->itemType()) {
    case FfVideoModelItem::Type_AudioTrackItemContainer:
    case FfVideoModelItem::Type_SubtitleItemContainer:
        picture = view()->imgAddTrackImage();
        break;
    case FfVideoModelItem::Type_AudioTrackItem:
    case FfVideoModelItem::Type_SubtitleTrackItem:
        picture = view()->imgEditTrackImage();
        break;
    default:
        return false;
    }
    // Left-aligned and centred in height: a picture 16 high in a cell of 35 starts (35 - 16) / 2 =
    // 9 pixels below the top.
    const QSize size = scaledSize(picture, OvResourceMgr::getZoomDPI());
    *rect = QRect(QPoint(cell.left(), cell.top() + (cell.height() - size.height()) / 2), size);
    return !rect->isEmpty();
}

void FfAddTrackItemDelegate::paint(QPainter *painter,
                                   const QStyleOptionViewItem &option,
                                   const QModelIndex &index) const
{
    // The base class paints first, so the button lies on top of the row's background.
    QStyledItemDelegate::paint(painter, option, index);
    const FfVideoModelItem *item = itemOf(view(), index);
    QRect button;
    if (!item || !buttonRect(index, option.rect, &button))
        return;
    const bool over = button.contains(view()->viewport()->mapFromGlobal(QCursor::pos()));
    QPixmap picture;
    const int type = item->itemType();
    if (type == FfVideoModelItem::Type_AudioTrackItemContainer ||
        type == FfVideoModelItem::Type_SubtitleItemContainer) {
        // When the view says no further track can be added, the D picture is used whether or not
        // the mouse is over it.
        if (!view()->isItemAddTrackCanContinue(index))
            picture = view()->imgAddTrackImageD();
        else
            picture = over ? view()->imgAddTrackImageH() : view()->imgAddTrackImage();
    } else {
        // buttonRect has already turned away other types, so this branch sees audio and subtitle
        // tracks and nothing else.
        picture = over ? view()->imgEditTrackImageH() : view()->imgEditTrackImage();
    }
    painter->drawPixmap(button, picture);
}

bool FfAddTrackItemDelegate::editorEvent(QEvent *event,
                                         QAbstractItemModel *,
                                         const QStyleOptionViewItem &option,
                                         const QModelIndex &index)
{
    const FfVideoModelItem *item = itemOf(view(), index);
    if (!item)
        return false;
    const int type = item->itemType();
    // Relies on the order of the enum: the track and container types must lie between these two
    // values, and any type added between them would be treated here as a track.
    if (type < FfVideoModelItem::Type_AudioTrackItemContainer ||
        type > FfVideoModelItem::Type_SubtitleTrackItem)
        return false;
    // This button acts on the press, unlike the play button, which waits for the release.
    if (event->type() == QEvent::MouseButtonPress) {
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        QRect button;
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (buttonRect(index, opt.rect, &button) && mouse->button() == Qt::LeftButton &&
            button.contains(mouse->position().toPoint())) {
            if (type == FfVideoModelItem::Type_AudioTrackItemContainer ||
                type == FfVideoModelItem::Type_SubtitleItemContainer)
                view()->triggerItemAddTrack(index);
            else
                view()->triggerItemEditTrack(index);
        }
    }
    // All events on container and track rows are reported as handled, even those that did nothing
    // here, and none is passed to the base class.
    return true;
}
