/*
 * Draws a focus rectangle over the video and lets the mouse move and resize it. The rectangle is
 * stored in logic pixels: focusViewRect maps it to the widget for painting and hit testing,
 * toLogic maps mouse points back, and both go through pictureRect, so they follow the resize mode.
 * A press records the edges, the point and the rectangle it starts from, and later moves work from
 * that record. After setLogicVideo, changes go through takeFocus, which stores nothing that
 * accepts refuses. Mouse drags and the proportion setters emit focusRectChanged; the request slots
 * stay silent.
 */
#include "ovvideooperationviewer.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

constexpr int kGrip = 5; // pixels around an edge that grab it

} // namespace

OvVideoOperationViewer::OvVideoOperationViewer(QWidget *parent) : OvVideoViewer(parent)
{
    // Without tracking, Qt sends move events only while a button is down, and mouseMoveEvent could
    // not show the resize cursors on hover.
    setMouseTracking(true);
}

void OvVideoOperationViewer::setResizeMode(int mode)
{
    // A number outside the enum, such as -1 or 7, falls back to ResizeKeepAspect.
    m_resizeMode = (mode >= ResizeNone && mode <= ResizeKeepAspect) ? mode : ResizeKeepAspect;
    update();
}

QRect OvVideoOperationViewer::placePicture(const QSize &displaySize, const QRect &frame) const
{
    if (displaySize.isEmpty() || frame.isEmpty())
        return QRect();
    if (m_resizeMode == ResizeStretch)
        return frame;
    if (m_resizeMode == ResizeNone) {
        // The display size is used unscaled, so a picture larger than the frame gets a rectangle
        // that sticks out of it on both sides.
        QRect placed(QPoint(), displaySize);
        placed.moveCenter(frame.center());
        return placed;
    }
    return OvVideoViewer::placePicture(displaySize, frame);
}

QSize OvVideoOperationViewer::calcVideoHintEx(const QSize &picture,
                                              int aspectNumerator,
                                              int aspectDenominator) const
{
    if (picture.isEmpty())
        return QSize();
    // With an empty frame there is nothing to stretch to; the call then ends in calcVideoHint,
    // which returns the unfitted display size.
    if (m_resizeMode == ResizeStretch && !videoFrameRect().isEmpty())
        return videoFrameRect().size();
    // The height is kept and the width follows the aspect: 720x576 at 16:9 gives 1024x576.
    if (m_resizeMode == ResizeNone && aspectNumerator > 0 && aspectDenominator > 0)
        return QSize(qRound(double(picture.height()) * aspectNumerator / aspectDenominator),
                     picture.height());
    if (m_resizeMode == ResizeNone)
        return picture;
    return calcVideoHint(picture, aspectNumerator, aspectDenominator);
}

void OvVideoOperationViewer::setLogicVideo(const QSize &logicSize,
                                           const QRect &focus,
                                           const QSize &minSize)
{
    m_logicSize = logicSize;
    // Raised to 1x1 first, then cut to the picture, so the whole picture always satisfies the
    // minimum: 32x24 asked for a 20x10 picture becomes 20x10.
    m_minSize = minSize.expandedTo(QSize(1, 1)).boundedTo(logicSize.expandedTo(QSize(1, 1)));
    // A rectangle that reaches outside is cut, not shifted, and the cut ignores the smallest size:
    // 100x100 at (700, 400) in 720x480 becomes 20x80.
    m_focus = focus.intersected(QRect(QPoint(), logicSize));
    // An empty rectangle, or one wholly outside the picture, selects the whole picture.
    if (m_focus.isEmpty())
        m_focus = QRect(QPoint(), logicSize);
    update();
}

void OvVideoOperationViewer::setMaskUnfocusZone(bool mask)
{
    m_maskUnfocus = mask;
    update();
}

void OvVideoOperationViewer::setShowFocusZone(bool show)
{
    m_showFocus = show;
    update();
}

int OvVideoOperationViewer::heightFor(int width) const
{
    // Divides by m_ratio, so callers check that it is above 0 first. A result that rounds to 0
    // becomes 1, since a rectangle needs at least one line.
    return qMax(1, int(std::lround(width / m_ratio)));
}

int OvVideoOperationViewer::widthFor(int height) const
{
    return qMax(1, int(std::lround(height * m_ratio)));
}

bool OvVideoOperationViewer::accepts(const QRect &rect) const
{
    // m_minSize is never below 1x1, so empty and inverted rectangles fail here too. Until a logic
    // size is set, everything is refused.
    return !m_logicSize.isEmpty() && QRect(QPoint(), m_logicSize).contains(rect) &&
           rect.width() >= m_minSize.width() && rect.height() >= m_minSize.height();
}

bool OvVideoOperationViewer::takeFocus(const QRect &rect)
{
    // A refusal leaves the old rectangle in place. This method does not emit; the callers that
    // must report a change do so when it returns true.
    if (!accepts(rect))
        return false;
    m_focus = rect;
    update();
    return true;
}

QRect OvVideoOperationViewer::conformed(const QRect &rect) const
{
    if (!m_keepAspect || m_ratio <= 0)
        return rect;
    // Keep the width where the height fits; otherwise the height the picture leaves decides.
    QRect fitted(rect.topLeft(), QSize(rect.width(), heightFor(rect.width())));
    // The top-left corner stays. At 3:2 in 720x480, a rectangle at top 300 and 400 wide wants 267
    // lines; 180 are left, so it becomes 270x180.
    if (fitted.bottom() >= m_logicSize.height()) {
        fitted.setHeight(m_logicSize.height() - fitted.top());
        fitted.setWidth(widthFor(fitted.height()));
    }
    if (fitted.right() >= m_logicSize.width()) {
        fitted.setWidth(m_logicSize.width() - fitted.left());
        fitted.setHeight(heightFor(fitted.width()));
    }
    return fitted;
}

void OvVideoOperationViewer::setFocusZoneKeepAspectRatioByLogic(bool keep,
                                                                int width,
                                                                int height,
                                                                bool keepCurrent)
{
    m_keepAspect = keep;
    // Zero or negative numbers keep the earlier proportion. If there was none, m_ratio stays 0 and
    // resizing is free even with keep on.
    if (width > 0 && height > 0)
        m_ratio = double(width) / height;
    if (!keep || keepCurrent || m_ratio <= 0)
        return;
    const QRect fitted = conformed(m_focus);
    // The fitted rectangle can fall below the smallest size; it is then refused and nothing is
    // reported.
    if (fitted != m_focus && takeFocus(fitted))
        emit focusRectChanged(m_focus);
}

void OvVideoOperationViewer::setFocusZoneKeepAspectRatioByView(bool keep,
                                                               int ratioWidth,
                                                               int ratioHeight,
                                                               bool keepCurrent)
{
    int logicWidth = ratioWidth;
    int logicHeight = ratioHeight;
    const QSize display = inputVideo();
    // For 16:9 with 720x480 logic pixels displayed at 640x480, the ratio is 16/9 * 720/640 = 2. It
    // is worked out from the sizes at this call, so call again after either changes. While a size
    // is unknown, the numbers pass on as a logic proportion.
    if (ratioWidth > 0 && ratioHeight > 0 && !display.isEmpty() && !m_logicSize.isEmpty()) {
        // A logic pixel is display.width/logic.width wide on the screen.
        const double ratio = double(ratioWidth) / ratioHeight * m_logicSize.width() *
                             display.height() / (double(m_logicSize.height()) * display.width());
        // The ratio travels as two integers; a width of 10000 keeps the rounding of the height
        // small.
        logicWidth = 10000;
        logicHeight = qMax(1, int(std::lround(10000 / ratio)));
    }
    setFocusZoneKeepAspectRatioByLogic(keep, logicWidth, logicHeight, keepCurrent);
}

void OvVideoOperationViewer::onFocusLeftChanged(int left)
{
    // The size is kept, so a left that pushes the right edge out is refused whole, not shortened.
    takeFocus(m_focus.translated(left - m_focus.left(), 0));
}

void OvVideoOperationViewer::onFocusTopChanged(int top)
{
    takeFocus(m_focus.translated(0, top - m_focus.top()));
}

void OvVideoOperationViewer::onFocusWidthChanged(int width)
{
    QRect sized = m_focus;
    sized.setWidth(width);
    // The top-left corner is fixed and the rectangle grows right and down. If the height that
    // follows leaves the picture, the width is refused with it.
    if (m_keepAspect && m_ratio > 0)
        sized.setHeight(heightFor(width));
    takeFocus(sized);
}

void OvVideoOperationViewer::onFocusHeightChanged(int height)
{
    QRect sized = m_focus;
    sized.setHeight(height);
    if (m_keepAspect && m_ratio > 0)
        sized.setWidth(widthFor(height));
    takeFocus(sized);
}

QRect OvVideoOperationViewer::focusViewRect() const
{
    const QRect picture = pictureRect();
    if (m_logicSize.isEmpty() || !picture.isValid() || m_focus.isEmpty())
        return QRect();
    const double sx = double(picture.width()) / m_logicSize.width();
    const double sy = double(picture.height()) / m_logicSize.height();
    const int left = picture.left() + int(std::lround(m_focus.left() * sx));
    const int top = picture.top() + int(std::lround(m_focus.top() * sy));
    // QRect's right is inclusive, so the edge after it is scaled and 1 taken off again. At half
    // size, 100..299 becomes 50..149, 100 pixels wide; scaling 299 itself would round to 150, one
    // too many.
    const int right = picture.left() + int(std::lround((m_focus.right() + 1) * sx)) - 1;
    const int bottom = picture.top() + int(std::lround((m_focus.bottom() + 1) * sy)) - 1;
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

QPointF OvVideoOperationViewer::toLogic(const QPointF &viewPoint) const
{
    // Divides by the picture's size, so it needs a valid picture; the mouse handlers check
    // interactive() first. Points outside the picture give values outside the logic size, which
    // draggedRect limits.
    const QRect picture = pictureRect();
    return QPointF((viewPoint.x() - picture.left()) * m_logicSize.width() / picture.width(),
                   (viewPoint.y() - picture.top()) * m_logicSize.height() / picture.height());
}

bool OvVideoOperationViewer::interactive() const
{
    return m_showFocus && isEnabled() && focusViewRect().isValid();
}

int OvVideoOperationViewer::hitTest(const QPoint &p) const
{
    const QRect view = focusViewRect();
    if (!view.adjusted(-kGrip, -kGrip, kGrip, kGrip).contains(p))
        return None;
    int edges = None;
    // On a rectangle so narrow that both sides are in reach, left wins over right, and top over
    // bottom below.
    if (std::abs(p.x() - view.left()) <= kGrip)
        edges |= Left;
    else if (std::abs(p.x() - view.right()) <= kGrip)
        edges |= Right;
    if (std::abs(p.y() - view.top()) <= kGrip)
        edges |= Top;
    else if (std::abs(p.y() - view.bottom()) <= kGrip)
        edges |= Bottom;
    // Moving needs a point more than kGrip pixels from each edge.
    if (edges == None && view.contains(p))
        edges = Move;
    return edges;
}

void OvVideoOperationViewer::updateCursor(int edges)
{
    if (edges == Move)
        setCursor(Qt::SizeAllCursor);
    else if (edges == (Left | Top) || edges == (Right | Bottom))
        setCursor(Qt::SizeFDiagCursor);
    else if (edges == (Right | Top) || edges == (Left | Bottom))
        setCursor(Qt::SizeBDiagCursor);
    else if (edges & (Left | Right))
        setCursor(Qt::SizeHorCursor);
    else if (edges & (Top | Bottom))
        setCursor(Qt::SizeVerCursor);
    else
        unsetCursor();
}

QRect OvVideoOperationViewer::draggedRect(const QPointF &logicPoint) const
{
    const QRect bounds(QPoint(), m_logicSize);
    // Each move starts from the rectangle at the press, not from the last one, so rounding does
    // not add up and a mouse returning from outside lines up again.
    const QRect start = m_dragStartRect;
    if (m_dragEdges == Move) {
        const QPointF delta = logicPoint - m_dragStart;
        QRect moved = start.translated(int(std::lround(delta.x())), int(std::lround(delta.y())));
        // The size stays and the position stops at the border: 200 wide in 720 gives a left of at
        // most 520.
        moved.moveLeft(qBound(0, moved.left(), m_logicSize.width() - moved.width()));
        moved.moveTop(qBound(0, moved.top(), m_logicSize.height() - moved.height()));
        return moved;
    }
    // The full width is allowed, because an exclusive right edge of 720 ends on pixel 719.
    const int x = qBound(0, int(std::lround(logicPoint.x())), m_logicSize.width());
    const int y = qBound(0, int(std::lround(logicPoint.y())), m_logicSize.height());
    // Edges as exclusive coordinates, so that a width is simply right - left.
    int left = start.left(), top = start.top();
    int right = start.left() + start.width(), bottom = start.top() + start.height();
    // The opposite edge is fixed, so the dragged one stops at the smallest size and cannot cross
    // over.
    if (m_dragEdges & Left)
        left = qMin(x, right - m_minSize.width());
    if (m_dragEdges & Right)
        right = qMax(x, left + m_minSize.width());
    if (m_dragEdges & Top)
        top = qMin(y, bottom - m_minSize.height());
    if (m_dragEdges & Bottom)
        bottom = qMax(y, top + m_minSize.height());
    QRect sized(left, top, right - left, bottom - top);
    if (m_keepAspect && m_ratio > 0) {
        // The dragged side leads; the fixed corner stays put.
        if (m_dragEdges & (Left | Right))
            sized.setHeight(heightFor(sized.width()));
        else
            sized.setWidth(widthFor(sized.height()));
        // With a top corner dragged, setHeight has moved the bottom edge; this puts it back where
        // it was at the press.
        if (m_dragEdges & Top)
            sized.moveBottom(start.bottom());
        if (m_dragEdges & Left)
            sized.moveRight(start.right());
        // Cutting a kept proportion at the picture's edge would break it: stop there.
        if (!bounds.contains(sized))
            return m_focus;
    }
    // Cuts when the smallest size does not fit beside the fixed edge: left 700 with minimum 32
    // gives right 732, cut to 720. accepts then refuses the 20 pixels that remain.
    return sized.intersected(bounds);
}

void OvVideoOperationViewer::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !interactive()) {
        OvVideoViewer::mousePressEvent(event);
        return;
    }
    // A press away from the rectangle yields None, and the moves after it just update the cursor.
    m_dragEdges = hitTest(event->position().toPoint());
    m_dragStart = toLogic(event->position());
    m_dragStartRect = m_focus;
    updateCursor(m_dragEdges);
    event->accept();
}

void OvVideoOperationViewer::mouseMoveEvent(QMouseEvent *event)
{
    if (!interactive()) {
        OvVideoViewer::mouseMoveEvent(event);
        return;
    }
    if (m_dragEdges == None || !(event->buttons() & Qt::LeftButton)) {
        updateCursor(hitTest(event->position().toPoint()));
        return;
    }
    const QRect dragged = draggedRect(toLogic(event->position()));
    // Mouse moves that map to the same logic rectangle repaint and report nothing.
    if (dragged != m_focus && takeFocus(dragged))
        emit focusRectChanged(m_focus);
    event->accept();
}

void OvVideoOperationViewer::mouseReleaseEvent(QMouseEvent *event)
{
    // Cleared before any other check, so a drag also ends if the rectangle was hidden meanwhile.
    if (event->button() == Qt::LeftButton)
        m_dragEdges = None;
    OvVideoViewer::mouseReleaseEvent(event);
}

void OvVideoOperationViewer::paintEvent(QPaintEvent *event)
{
    OvVideoViewer::paintEvent(event);
    const QRect view = focusViewRect();
    if (!m_showFocus || !view.isValid())
        return;
    QPainter painter(this);
    if (m_maskUnfocus) {
        QPainterPath outside;
        outside.addRect(pictureRect());
        QPainterPath inside;
        inside.addRect(view);
        // Only the picture is dimmed; the frame around it keeps its colour.
        painter.fillPath(outside.subtracted(inside), QColor(0, 0, 0, 140));
    }
    painter.setPen(QPen(Qt::white, 1, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    // With a one pixel pen, drawRect covers one pixel more than the given width and height, hence
    // the -1.
    painter.drawRect(view.adjusted(0, 0, -1, -1));
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    for (const QPoint &corner :
         {view.topLeft(), view.topRight(), view.bottomLeft(), view.bottomRight()})
        painter.drawRect(QRect(corner - QPoint(2, 2), QSize(5, 5)));
}
