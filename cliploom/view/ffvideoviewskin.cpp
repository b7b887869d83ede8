// The title list view's skin: the pictures and colours its properties load, the default
// thumbnails, and the painting of list mode (background, nine-slice rows, branch marks).

#include "ffvideoview.h"

#include "ffvideomodel.h"
#include "ovresourcemgr.h"

#include <QHeaderView>
#include <QPaintEvent>
#include <QPainter>

namespace {

// Default thumbnails under the product resource root, in the order of FfVideoView::Thumb.
const char *const kDefaultThumbs[] = {
    "/video.png",
    "/Cliploom/audio.png",
    "/Cliploom/merge.png",
    "/Cliploom/DVD.png",
    "/Cliploom/BD.png",
    "/Cliploom/cue.png",
    "/video.png",
    "/DuZovuvAzazez/audio.png",
    "/DuZovuvAzazez/merge.png",
    "/DuZovuvAzazez/DVD.png",
    "/DuZovuvAzazez/BD.png",
    "/DuZovuvAzazez/cue.png",
};

} // namespace

// Text is a list of paths joined by '*', and the first needed parts load in order into slots 0, 1,
// 2 and so on. With exactly set, the count must match; otherwise extra parts are ignored. The
// pictures array must have at least needed slots.
void FfVideoView::setPictures(Pictures &pictures, const QString &text, int needed, bool exactly)
{
    // Stored before the count is checked, so the property reads back what was written even when no
    // picture gets loaded from it.
    pictures.text = text;
    // The split keeps empty parts: "a.png**c.png" counts as three, and slot 1 becomes a null
    // pixmap because its load fails.
    const QStringList parts = text.split(QLatin1Char('*'));
    // A wrong count leaves the pictures loaded earlier in place.
    if (exactly ? parts.size() != needed : parts.size() < needed)
        return;
    for (int i = 0; i < needed; ++i)
        pictures.pictures[i].load(parts.at(i));
}

// The whole text is one path here, not a '*' list. Slot 0 is the one paintEvent draws.
void FfVideoView::setViewBgImage(const QString &text)
{
    m_viewBg.text = text;
    m_viewBg.pictures[0].load(text);
}

// Replaces one thumbnail at once. A path that can't be loaded leaves a null image, which makes
// thumb() fall back to the default picture.
void FfVideoView::setThumb(Thumb which, const QString &path)
{
    m_thumbText[which] = path;
    m_thumbImage[which].load(path);
}

// Loads the default on first use and keeps it in the same slot that setThumb fills, so later calls
// return the stored image. If the default can't be read either, the image stays null and the next
// call tries again.
QImage FfVideoView::thumb(Thumb which)
{
    if (m_thumbImage[which].isNull())
        m_thumbImage[which].load(OvResourceMgr::instance()->productResourceRoot() +
                                 QLatin1String(kDefaultThumbs[which]));
    return m_thumbImage[which];
}

// Writes the margins in the order top, right, bottom, left, the same order imageBorderWriteHelper
// reads, so a value survives a round trip.
QString FfVideoView::imageBorderReadHelper(const QRect *border) const
{
    return QStringLiteral("%1,%2,%3,%4")
        .arg(border->top())
        .arg(border->right())
        .arg(border->bottom())
        .arg(border->left());
}

// The QRect is only a holder for four margins, not an area: "3,4,5,6" gives top 3, right 4, bottom
// 5, left 6. Its width() and height() mean nothing here.
void FfVideoView::imageBorderWriteHelper(QRect *border, const QString &text)
{
    // Empty text or any count other than four leaves the border as it was. A part that isn't a
    // number becomes 0, as toInt() returns on failure.
    if (text.isEmpty())
        return;
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 4)
        return;
    border->setTop(parts.at(0).toInt());
    border->setRight(parts.at(1).toInt());
    border->setBottom(parts.at(2).toInt());
    border->setLeft(parts.at(3).toInt());
}

// Cuts the pixmap into nine parts by the border margins. Corners keep their size, edges stretch
// along one axis and the centre along both, so a row of any width keeps its frame undistorted.
void FfVideoView::paintItemBackground(QPainter *painter,
                                      const QRect &target,
                                      const QPixmap &pixmap,
                                      const QRect &border) const
{
    if (pixmap.isNull())
        return;
    const qreal l = border.left(), t = border.top(), r = border.right(), b = border.bottom();
    const qreal w = pixmap.width(), h = pixmap.height();
    const qreal left = target.left(), top = target.top();
    // QRect::right() is the last pixel inside, hence the + 1. A target 100 wide at x 0 has right()
    // 99 and an exclusive edge of 100; with margins of 10 on both sides midW is 100 - 10 - 10 =
    // 80.
    const qreal right = target.right() + 1, bottom = target.bottom() + 1; // exclusive edges
    const qreal midW = right - r - (left + l), midH = bottom - b - (top + t);
    const qreal srcMidW = w - r - l, srcMidH = h - b - t;
    auto part = [&](qreal x, qreal y, qreal pw, qreal ph, qreal sx, qreal sy, qreal sw, qreal sh) {
        painter->drawPixmap(QRectF(x, y, pw, ph), pixmap, QRectF(sx, sy, sw, sh));
    };
    part(left, top, l, t, 0, 0, l, t);
    part(right - r, top, r, t, w - r, 0, r, t);
    part(left, bottom - b, l, b, 0, h - b, l, b);
    part(right - r, bottom - b, r, b, w - r, h - b, r, b);
    part(left + l, top, midW, t, l, 0, srcMidW, t);
    part(left, top + t, l, midH, 0, t, l, srcMidH);
    part(right - r, top + t, r, midH, w - r, t, r, srcMidH);
    part(left + l, bottom - b, midW, b, l, h - b, srcMidW, b);
    part(left + l, top + t, midW, midH, l, t, srcMidW, srcMidH);
}

// Slots are 0 normal, 1 hovered, 2 selected. Selection wins over hover, so a selected row doesn't
// change under the mouse.
QPixmap FfVideoView::statePicture(const Pictures &pictures, bool selected, bool hovered)
{
    if (selected)
        return pictures.pictures[2];
    if (hovered)
        return pictures.pictures[1];
    return pictures.pictures[0];
}

// The background goes down first and the base class then paints the rows over it. The inner scope
// matters: it ends this painter before QTreeView opens its own on the same viewport.
void FfVideoView::paintEvent(QPaintEvent *event)
{
    if (m_viewMode == ListMode) {
        QPainter painter(viewport());
        painter.drawPixmap(event->rect(), m_viewBg.pictures[0]);
    }
    QTreeView::paintEvent(event);
}

// Paints a list mode row in layers: the nine-slice background first, then the cells over it. Other
// modes, or a view without its model, use the stock row.
void FfVideoView::drawRow(QPainter *painter,
                          const QStyleOptionViewItem &option,
                          const QModelIndex &index) const
{
    if (m_viewMode != ListMode || !m_model) {
        QTreeView::drawRow(painter, option, index);
        return;
    }
    const QModelIndex hovered = hoverIndex();
    // Parent and row are compared but not the column, so the whole row lights up wherever the
    // mouse is in it. When whole rows aren't selectable, drawListRowCells marks just the hovered
    // cell.
    const bool hover = selectionBehavior() == QAbstractItemView::SelectRows &&
                       hovered.parent() == index.parent() && hovered.row() == index.row();
    const bool selected = isItemSelected(index);
    QRect area = option.rect;
    // An expanded first level row takes the top part of the open group's frame, a collapsed one
    // the closed picture. The rows beneath continue the frame, and the group's last visible row
    // closes it.
    if (m_model->isItemFirstLevelItem(index)) {
        const Pictures &background = isExpanded(index) ? m_openItemBgTop : m_itemBg;
        paintItemBackground(painter, area, statePicture(background, selected, hover),
                            background.border);
    } else {
        const Pictures &background =
            m_model->isItemSecondLevelItem(index) && m_model->isItemFirstChild(index)
                ? m_firstSubItemBg
                : m_subItemBg;
        if (isItemVisibleGroupLastItem(index)) {
            // The closing strip is cut from the row's own height. With area.bottom() 49 and a
            // strip of 6, the strip covers 44 to 49 and area ends at 43. The qMax stops a negative
            // height from growing area beyond the row.
            const int strip = qMax(0, openItemBottomHeight());
            QRect bottom = area;
            bottom.setTop(area.bottom() - strip + 1);
            area.setBottom(area.bottom() - strip);
            paintItemBackground(painter, bottom, m_openItemBgBottom.pictures[0],
                                m_openItemBgBottom.border);
        }
        paintItemBackground(painter, area, statePicture(background, selected, hover),
                            background.border);
    }
    // The cells get the shortened area, so their content is laid out above the closing strip.
    drawListRowCells(painter, option, index, area, hover);
}

// Does the work of the base class's cell loop, but within area instead of the full row height. It
// uses m_model unchecked, relying on the test in drawRow.
void FfVideoView::drawListRowCells(QPainter *painter,
                                   const QStyleOptionViewItem &option,
                                   const QModelIndex &index,
                                   const QRect &area,
                                   bool hovered) const
{
    const QHeaderView *head = header();
    const QModelIndex hoveredCell = hoverIndex();
    const bool reverse = isRightToLeft();
    int firstVisual = -1;
    int lastVisual = -1;
    // Finds the outermost shown columns in visual order, since the user may have moved or hidden
    // sections. They decide where the branch goes and which cells count as the row's ends.
    for (int visual = 0; visual < head->count(); ++visual) {
        if (head->isSectionHidden(head->logicalIndex(visual)))
            continue;
        if (firstVisual < 0)
            firstVisual = visual;
        lastVisual = visual;
    }
    for (int visual = 0; visual < head->count(); ++visual) {
        const int logical = head->logicalIndex(visual);
        if (head->isSectionHidden(logical))
            continue;
        const QModelIndex cell = index.sibling(index.row(), logical);
        QStyleOptionViewItem opt = option;
        QRect rect(columnViewportPosition(logical), area.top(), head->sectionSize(logical),
                   area.height());
        // State flags are set or cleared for each cell, because the option copied from the row may
        // already carry them.
        if (selectionModel() && selectionModel()->isSelected(cell))
            opt.state |= QStyle::State_Selected;
        else
            opt.state &= ~QStyle::State_Selected;
        if (hovered || cell == hoveredCell)
            opt.state |= QStyle::State_MouseOver;
        else
            opt.state &= ~QStyle::State_MouseOver;
        // A cell looks disabled if either its model flags or the whole view say so.
        const bool enabled = (m_model->flags(cell) & Qt::ItemIsEnabled) && isEnabled();
        opt.palette.setCurrentColorGroup(!enabled                           ? QPalette::Disabled
                                         : opt.state & QStyle::State_Active ? QPalette::Normal
                                                                            : QPalette::Inactive);
        if (firstVisual == lastVisual)
            opt.viewItemPosition = QStyleOptionViewItem::OnlyOne;
        else if (visual == firstVisual)
            opt.viewItemPosition = QStyleOptionViewItem::Beginning;
        else if (visual == lastVisual)
            opt.viewItemPosition = QStyleOptionViewItem::End;
        else
            opt.viewItemPosition = QStyleOptionViewItem::Middle;
        if (visual == firstVisual) {
            // The indent grows with depth: level 2 with an indentation of 20 reserves 40 pixels.
            // It is taken from the first shown column, on the right side in right-to-left layouts.
            const int branchWidth = qMax(0, levelForIndex(index)) * indentation();
            QRect branch = rect;
            branch.setWidth(qMin(branchWidth, rect.width()));
            if (reverse)
                branch.moveRight(rect.right());
            // Save and restore keep the clip and any painter changes made for the branch from
            // reaching the cell.
            painter->save();
            painter->setClipRect(branch);
            drawBranches(painter, branch, index);
            painter->restore();
            if (reverse)
                rect.setRight(rect.right() - branchWidth);
            else
                rect.setLeft(rect.left() + branchWidth);
        }
        opt.rect = rect;
        painter->save();
        // The clip stops a delegate from painting into the neighbouring column or the closing
        // strip.
        painter->setClipRect(rect);
        itemDelegateForIndex(cell)->paint(painter, opt, cell);
        painter->restore();
    }
}

// Draws a single open or closed picture for rows that have children, in place of the style's
// branch lines. The picture follows the row's selected and hovered state through statePicture.
void FfVideoView::drawBranches(QPainter *painter, const QRect &rect, const QModelIndex &index) const
{
    if (m_viewMode != ListMode || !m_model) {
        QTreeView::drawBranches(painter, rect, index);
        return;
    }
    if (m_model->rowCount(index) == 0)
        return;
    QRect mark = rect;
    // Only the indentation step next to the content holds the mark. For a rect from 0 to 39 and an
    // indentation of 20 it sits in 20 to 39; right-to-left it sits at the left end.
    mark.setWidth(indentation());
    if (isRightToLeft())
        mark.moveLeft(rect.left());
    else
        mark.moveRight(rect.right());
    const QModelIndex hovered = hoverIndex();
    const bool hover = selectionBehavior() == QAbstractItemView::SelectRows &&
                       hovered.parent() == index.parent() && hovered.row() == index.row();
    const QPixmap picture = statePicture(isExpanded(index) ? m_branchOpen : m_branchClose,
                                         isItemSelected(index), hover);
    if (picture.isNull())
        return;
    const QPoint centre((mark.left() + mark.right()) / 2, (mark.top() + mark.bottom()) / 2);
    // The picture is centred at its natural size, never scaled, and the clip below trims one
    // larger than the step.
    QRect at(QPoint(0, 0), picture.size());
    at.moveCenter(centre);
    painter->save();
    painter->setClipRect(mark);
    painter->drawPixmap(at.topLeft(), picture);
    painter->restore();
}
