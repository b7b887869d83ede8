/*
 * Adds two draggable trim markers in a strip below a slider. A left press near a marker starts a
 * drag that lasts until the left button is released; other presses go on to the slider and move
 * its handle. Painting, hit testing and dragging convert between values and pixels through
 * SeekingGeometry, so a marker is grabbed where it is drawn. Changes made through the slots emit
 * no trim signal, so a caller can connect both directions without a loop.
 */
#include "ovtrimseekingbar.h"

#include "seekinggeometry.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kMarkerHeight = 8; // the strip under the groove that holds the markers
constexpr int kMarkerGrip = 6;

} // namespace

OvTrimSeekingBar::OvTrimSeekingBar(QWidget *parent) : OvTrimSeekingBar(Qt::Horizontal, parent) {}

OvTrimSeekingBar::OvTrimSeekingBar(Qt::Orientation orientation, QWidget *parent)
    : QSlider(orientation, parent)
{
}

void OvTrimSeekingBar::setTrimStartEnd(int start, int end, int markersShown)
{
    m_trimStart = bounded(start);
    // The start is settled first and wins: 60 and 40 in a range of 0..100 put both markers at 60.
    m_trimEnd = qMax(m_trimStart, bounded(end));
    m_markersShown = markersShown != 0;
    update();
}

void OvTrimSeekingBar::onTrimStartChanged(int start)
{
    m_trimStart = bounded(start);
    // A start beyond the end pushes the end along: with 20..50, a start of 70 gives 70..70.
    m_trimEnd = qMax(m_trimEnd, m_trimStart);
    update();
}

void OvTrimSeekingBar::onTrimEndChanged(int end)
{
    m_trimEnd = bounded(end);
    m_trimStart = qMin(m_trimStart, m_trimEnd);
    update();
}

void OvTrimSeekingBar::onTrimLengthChanged(int length)
{
    // A negative length counts as 0, and the end is clamped: start 80 with length 50 in 0..100
    // ends at 100.
    onTrimEndChanged(m_trimStart + qMax(0, length));
}

QSize OvTrimSeekingBar::sizeHint() const
{
    return QSlider::sizeHint() + QSize(0, kMarkerHeight);
}

QSize OvTrimSeekingBar::minimumSizeHint() const
{
    return QSlider::minimumSizeHint() + QSize(0, kMarkerHeight);
}

int OvTrimSeekingBar::markerX(int value) const
{
    return SeekingGeometry(this).xOf(bounded(value));
}

OvTrimSeekingBar::Marker OvTrimSeekingBar::markerAt(const QPoint &point) const
{
    // The grip area begins two pixels above the marker strip, so it covers the bottom 10 pixels.
    if (!m_markersShown || point.y() < height() - kMarkerHeight - 2)
        return Marker::None;
    const int startDistance = qAbs(point.x() - markerX(m_trimStart));
    const int endDistance = qAbs(point.x() - markerX(m_trimEnd));
    // A press up to 6 pixels to either side of the nearer marker still takes it.
    if (qMin(startDistance, endDistance) > kMarkerGrip)
        return Marker::None;
    // Markers on top of each other: take the one that can move towards the press.
    if (startDistance == endDistance)
        return point.x() < markerX(m_trimStart) ? Marker::Start : Marker::End;
    return startDistance < endDistance ? Marker::Start : Marker::End;
}

void OvTrimSeekingBar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && isEnabled()) {
        m_dragging = markerAt(event->position().toPoint());
        if (m_dragging != Marker::None) {
            event->accept();
            return;
        }
    }
    QSlider::mousePressEvent(event);
}

void OvTrimSeekingBar::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging == Marker::None) {
        QSlider::mouseMoveEvent(event);
        return;
    }
    const int value = bounded(SeekingGeometry(this).valueAt(event->position().toPoint().x()));
    if (m_dragging == Marker::Start) {
        // Unlike the slots, a drag stops at the other marker: with 20..50, pulling the start to 70
        // leaves it at 50.
        const int start = qMin(value, m_trimEnd);
        // Mouse moves that map to the same value repaint and emit nothing.
        if (start != m_trimStart) {
            m_trimStart = start;
            update();
            emit trimStartChanged(start);
        }
    } else {
        const int end = qMax(value, m_trimStart);
        if (end != m_trimEnd) {
            m_trimEnd = end;
            update();
            emit trimEndChanged(end);
        }
    }
    event->accept();
}

void OvTrimSeekingBar::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_dragging != Marker::None && event->button() == Qt::LeftButton) {
        m_dragging = Marker::None;
        event->accept();
        return;
    }
    QSlider::mouseReleaseEvent(event);
}

void OvTrimSeekingBar::paintEvent(QPaintEvent *event)
{
    QSlider::paintEvent(event);
    if (!m_markersShown || orientation() != Qt::Horizontal)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int startX = markerX(m_trimStart);
    const int endX = markerX(m_trimEnd);
    const int top = height() - kMarkerHeight;
    // Markers at the same place still leave a line one pixel wide.
    painter.fillRect(QRect(startX, top, qMax(1, endX - startX), 2),
                     palette().color(QPalette::Highlight));
    painter.setPen(Qt::NoPen);
    painter.setBrush(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Highlight));
    for (int x : {startX, endX}) {
        QPainterPath triangle;
        // The tip marks the exact position; the base, 8 pixels wide, rests on the widget's bottom
        // edge.
        triangle.moveTo(x, top);
        triangle.lineTo(x - kMarkerHeight / 2.0, height());
        triangle.lineTo(x + kMarkerHeight / 2.0, height());
        triangle.closeSubpath();
        painter.drawPath(triangle);
    }
}
