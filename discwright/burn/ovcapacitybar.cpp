/*
 * Turns a byte count into a coloured gauge in two separate steps. A new position or display type
 * picks the scale and converts the zone ends from bytes into units of that scale; painting then
 * works from these stored units alone and maps them to pixels at the current width. Resizing
 * therefore needs no new calculation, but a change that affects scale or zones shows only after
 * updateScale() has run. The colour and font setters touch neither and just ask for a repaint.
 */
#include "ovcapacitybar.h"

#include <QPaintEvent>
#include <QPainter>

namespace {

const int kBarHeight = 25;
// The 19 ticks divide the inner width into 20 slots. The even ones carry the nine labels, so label
// n stands at n tenths of the scale.
const int kTickCount = 19;
const int kTickSlots = 20;
const int kLabelCount = 9;

QStringList fiveGiBLabels()
{
    return {"0.5GB", "1GB", "1.5GB", "2GB", "2.5GB", "3GB", "3.5GB", "4GB", "4.5GB", ""};
}

} // namespace

// The 5 GiB labels are set here because the ruler is drawn even before the first position, while
// the scale maximum is still 0.
OvCapacityBar::OvCapacityBar(QWidget *parent)
    : QFrame(parent), m_scaleLabels(fiveGiBLabels()), m_borderColor(11, 21, 117),
      m_scaleLineColor(0, 0, 0), m_scaleTextColor(0, 0, 0), m_nullColor(180, 175, 169),
      m_greenColor(106, 242, 109), m_yellowColor(253, 249, 96), m_redColor(247, 43, 6)
{
    setMinimumHeight(kBarHeight);
    setMaximumHeight(kBarHeight);
}

OvCapacityBar::~OvCapacityBar() = default;

void OvCapacityBar::on_RefreshDisp()
{
    update();
}

void OvCapacityBar::on_setPos(quint64 bytes)
{
    m_position = bytes;
    updateScale();
    update();
}

void OvCapacityBar::setBorderColor(const QColor &color)
{
    m_borderColor = color;
    update();
}

void OvCapacityBar::setScaleLineColor(const QColor &color)
{
    m_scaleLineColor = color;
    update();
}

void OvCapacityBar::setScaleTextColor(const QColor &color)
{
    m_scaleTextColor = color;
    update();
}

void OvCapacityBar::setNullColor(const QColor &color)
{
    m_nullColor = color;
    update();
}

void OvCapacityBar::setGreenColor(const QColor &color)
{
    m_greenColor = color;
    update();
}

void OvCapacityBar::setYellowColor(const QColor &color)
{
    m_yellowColor = color;
    update();
}

void OvCapacityBar::setRedColor(const QColor &color)
{
    m_redColor = color;
    update();
}

void OvCapacityBar::setDispType(int type)
{
    m_dispType = type;
    updateScale();
    update();
}

void OvCapacityBar::setScaleTextSize(int pointSize)
{
    m_scaleTextSize = pointSize;
    update();
}

void OvCapacityBar::setScaleTextBold(int bold)
{
    m_scaleTextBold = bold;
    update();
}

void OvCapacityBar::setShowYellow(bool show)
{
    m_showYellow = show;
}

// The zero check covers the time before the first updateScale(). The division rounds down:
// 4,700,000,000 bytes on the 5 GiB scale give 8754 units, and on that scale anything up to 536,870
// bytes gives 0, an empty zone.
quint64 OvCapacityBar::toUnits(quint64 bytes) const
{
    // The scale maximum is always above the position, so the product stays far below 2^64.
    return m_scaleMaximum == 0 ? 0 : bytes * m_fullScale / m_scaleMaximum;
}

// Picks the smallest permitted scale that lies strictly above the position, then the zones. The
// maximum has to be set first, since toUnits() divides by it.
void OvCapacityBar::updateScale()
{
    const quint64 position = m_position;
    m_scaleLabels.clear();
    if (m_showYellow && m_dispType == 0 && position < k5GiB) {
        m_scaleMaximum = k5GiB;
        m_scaleLabels = fiveGiBLabels();
    } else if (position < k10GiB) {
        m_scaleMaximum = k10GiB;
        for (int k = 1; k <= kLabelCount; ++k)
            m_scaleLabels << QString("%1GB").arg(k);
        m_scaleLabels << QString();
    } else {
        // Adding 1 keeps the maximum above the position even on an exact multiple: 10 GiB gives 2
        // tens, a 20 GiB scale labelled 2GB, 4GB up to 18GB.
        const quint64 tens = position / k10GiB + 1;
        m_scaleMaximum = tens * k10GiB;
        for (quint64 k = 1; k <= quint64(kLabelCount); ++k)
            m_scaleLabels << QString("%1GB").arg(k * tens);
        m_scaleLabels << QString();
    }

    // The zone is chosen on bytes, its end kept in units: painting compares the units.
    if (m_showYellow) {
        // The ends are cumulative positions on the scale, not widths. 9,000,000,000 bytes on the
        // 10 GiB scale give green 4377, yellow 7916 and red 8381.
        if (position <= kD5Bytes) {
            m_greenEnd = toUnits(position);
            m_yellowEnd = 0;
            m_redEnd = 0;
        } else if (position <= kD9Bytes) {
            m_greenEnd = toUnits(kD5Bytes);
            m_yellowEnd = toUnits(position);
            m_redEnd = 0;
        } else {
            m_greenEnd = toUnits(kD5Bytes);
            m_yellowEnd = toUnits(kD9Bytes);
            m_redEnd = toUnits(position);
        }
    } else if (position <= kD9Bytes) {
        m_greenEnd = toUnits(position);
        // An equal yellow end makes the yellow zone empty, while red, which starts at the yellow
        // end, still follows green directly.
        m_yellowEnd = m_greenEnd;
        m_redEnd = 0;
    } else {
        m_greenEnd = toUnits(kD9Bytes);
        m_yellowEnd = m_greenEnd;
        m_redEnd = toUnits(position);
    }
}

void OvCapacityBar::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.save();

    const QRect whole = rect();
    const int innerLeft = whole.left() + 1;
    const int innerTop = whole.top() + 1;
    // Signed, so that a bar narrower or lower than its frame draws nothing inside it.
    const qint64 innerWidth = qMax<qint64>(0, whole.width() - 2);
    const qint64 innerHeight = qMax<qint64>(0, whole.height() - 2);
    const bool hasInside = innerWidth > 0 && innerHeight > 0;
    // Maps units to pixels, rounding down and limited to the full scale: with an inner width of
    // 198, 8754 units become 173 pixels.
    auto x = [innerWidth, this](quint64 units) {
        return int(innerWidth * qint64(qMin(units, m_fullScale)) / qint64(m_fullScale));
    };
    auto zone = [&](int left, int width, const QColor &color) {
        if (hasInside && width > 0)
            painter.fillRect(QRect(left, innerTop, width, int(innerHeight)), color);
    };

    // The border is what remains of this fill: everything drawn later stays one pixel inside it,
    // so this has to come first.
    painter.fillRect(whole, m_borderColor);

    // Follows the end of the last painted zone, where the empty colour starts; at 0 it fills the
    // whole inside. The tip is overwritten in the same way, so the last zone decides it.
    quint64 lastEnd = 0;
    QString tip;
    if (m_greenEnd > 0) {
        zone(innerLeft, x(m_greenEnd), m_greenColor);
        tip = tr("The file size is less than the capacity of D5 disc");
        lastEnd = m_greenEnd;
    }
    if (m_yellowEnd > 0 && m_yellowEnd > m_greenEnd) {
        if (m_showYellow) {
            zone(innerLeft + x(m_greenEnd), x(m_yellowEnd - m_greenEnd), m_yellowColor);
            tip = tr("The file size is less than the capacity of D9 disc");
        } else {
            // Reached only when yellow was switched off after the zones had been calculated with
            // it on.
            zone(innerLeft + x(m_greenEnd), x(m_yellowEnd - m_greenEnd), m_greenColor);
            tip = tr("The file size is less than the capacity of D5 disc");
        }
        lastEnd = m_yellowEnd;
    }
    if (m_redEnd > 0 && m_redEnd > m_greenEnd && m_redEnd > m_yellowEnd) {
        zone(innerLeft + x(m_yellowEnd), x(m_redEnd - m_yellowEnd), m_redColor);
        tip = tr("The file size is beyond the capacity of D9 disc");
        lastEnd = m_redEnd;
    }
    if (m_greenEnd == 0)
        tip = QString();
    // Setting a tool tip sends the widget a change event, so a repaint with the same text leaves
    // it alone.
    if (toolTip() != tip)
        setToolTip(tip);

    const int nullLeft = innerLeft + x(lastEnd);
    zone(nullLeft, int(innerLeft + innerWidth - nullLeft), m_nullColor);

    if (hasInside) {
        const int height = int(innerHeight);
        const int width = int(innerWidth);
        painter.setPen(QPen(m_scaleLineColor, 1));
        for (int k = 1; k <= kTickCount; ++k) {
            const int tickX = innerLeft + (k * width) / kTickSlots;
            // Labelled ticks are longer: at an inner height of 23 even ticks end at y 6 and odd
            // ones at y 4. In a very low bar the end falls above the start and the tick is left
            // out.
            const int bottom =
                (k % 2 == 0) ? innerTop + height / 3 - 2 : innerTop + ((2 * height) / 3) / 3 - 2;
            if (bottom >= innerTop)
                painter.drawLine(tickX, innerTop, tickX, bottom);
        }

        QFont font;
        // Qt rejects point sizes of 0 or less.
        font.setPointSize(qMax(1, m_scaleTextSize));
        font.setWeight(m_scaleTextBold == 1 ? QFont::Bold : QFont::Normal);
        painter.setFont(font);
        painter.setPen(m_scaleTextColor);
        for (int k = 2; k <= kTickCount; k += 2) {
            // The box reaches from the tick before to the tick after, which centres the text under
            // tick k. Tick 2 takes label 0 and tick 18 label 8.
            const QRect box(innerLeft + ((k - 1) * width) / kTickSlots, innerTop + (2 * height) / 5,
                            (2 * width) / kTickSlots, (3 * height) / 5);
            painter.drawText(box, Qt::AlignHCenter | Qt::AlignBottom,
                             m_scaleLabels.value(k / 2 - 1));
        }
    }

    painter.restore();
}
