/*
 * Limits user moves of a slider handle to a usable range and paints that range as a band. The
 * limits are stored as given and clamped when read, so they follow later changes of the slider's
 * range.
 */
#include "ovplayseekingbar.h"

#include "seekinggeometry.h"

#include <QPainter>

OvPlaySeekingBar::OvPlaySeekingBar(QWidget *parent) : OvPlaySeekingBar(Qt::Horizontal, parent) {}

OvPlaySeekingBar::OvPlaySeekingBar(Qt::Orientation orientation, QWidget *parent)
    : QSlider(orientation, parent)
{
    // actionTriggered comes before the new position is applied; correcting it here means
    // nobody ever sees a position outside the usable range.
    connect(this, &QAbstractSlider::actionTriggered, this,
            &OvPlaySeekingBar::keepWithinUsableRange);
}

void OvPlaySeekingBar::setUsableRange(int from, int to)
{
    // The handle is not moved here: one left outside the new limits stays there until the next
    // slider action.
    m_usableFrom = from;
    m_usableTo = to;
    update();
}

int OvPlaySeekingBar::usableMinimum() const
{
    // The initial 0..-1 is reversed and so selects the whole range. With a slider of 0..100,
    // limits 20..300 read as 20..100.
    return m_usableTo < m_usableFrom ? minimum() : qBound(minimum(), m_usableFrom, maximum());
}

int OvPlaySeekingBar::usableMaximum() const
{
    return m_usableTo < m_usableFrom ? maximum() : qBound(minimum(), m_usableTo, maximum());
}

void OvPlaySeekingBar::keepWithinUsableRange()
{
    const int bounded = qBound(usableMinimum(), sliderPosition(), usableMaximum());
    if (bounded != sliderPosition())
        setSliderPosition(bounded);
}

void OvPlaySeekingBar::paintEvent(QPaintEvent *event)
{
    QSlider::paintEvent(event);
    if (orientation() != Qt::Horizontal || maximum() <= minimum())
        return;
    const SeekingGeometry geometry(this);
    const int left = geometry.xOf(usableMinimum());
    const int right = geometry.xOf(usableMaximum());
    QPainter painter(this);
    // A range of one position still gets a band one pixel wide.
    painter.fillRect(QRect(left, height() - 3, qMax(1, right - left), 2),
                     palette().color(QPalette::Highlight));
}
