#pragma once

// Picture checks shared by the renderer tests.

#include <QImage>
#include <QRect>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace MenuPictures {

//! Relative luminance of a colour, as contrast rules for reading define it.
inline double luminance(QRgb colour)
{
    const auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(colour)) + 0.7152 * channel(qGreen(colour)) +
           0.0722 * channel(qBlue(colour));
}

//! Contrast ratio of two colours, 1 (none) to 21 (black on white).
inline double contrast(QRgb a, QRgb b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

inline QSet<QRgb> colours(const QImage &picture)
{
    QSet<QRgb> found;
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            found.insert(line[x]);
    }
    return found;
}

//! The smallest rectangle holding every pixel of colour inside area.
inline QRect boundsOf(const QImage &picture, QRgb colour, const QRect &area)
{
    QRect bounds;
    const QRect clipped = area.intersected(picture.rect());
    for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
        for (int x = clipped.left(); x <= clipped.right(); ++x) {
            if (picture.pixel(x, y) == colour)
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

//! The spumux button area of a menu button: title slots are enlarged around their outline,
//! navigation buttons take their rectangle plus one pixel; y coordinates rounded outwards to
//! even lines, as spumux wants them.
inline QRect spumuxArea(const QRect &rect, bool titleSlot, const QSize &page)
{
    int x0 = titleSlot ? rect.left() - 3 : rect.left();
    int y0 = titleSlot ? rect.top() - 3 : rect.top();
    int x1 = titleSlot ? rect.right() + 4 : rect.right() + 1;
    int y1 = titleSlot ? rect.bottom() + 4 : rect.bottom() + 1;
    y0 &= ~1;
    y1 = (y1 + 1) & ~1;
    x1 = qMin(x1, page.width() - 1);
    y1 = qMin(y1, page.height() - 2);
    return QRect(QPoint(x0, y0), QPoint(x1, y1));
}

} // namespace MenuPictures
