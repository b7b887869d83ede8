#pragma once

#include "streamsel_global.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>

// Subtitle pictures as a DVD subpicture takes them: at most four colours counting the fully
// transparent one, hard edges (no antialiasing), placed inside the output frame at an even line.
namespace SubtitlePicture {

//! The largest number of colours a DVD subpicture holds, transparency included.
inline constexpr int kMaxColours = 4;

//! Reduces picture to at most kMaxColours colours: pixels less than half opaque become fully
//! transparent, the others take the nearest of the three most frequent opaque colours.
STREAMSEL_EXPORT QImage quantize(const QImage &picture);

//! Distinct colours of a picture, every fully transparent pixel counted as one colour.
STREAMSEL_EXPORT int colourCount(const QImage &picture);

//! Scales a picture placed at offset in a frame of sourceFrame pixels to the output frame
//! without smoothing, then moves it inside the output frame (cutting what cannot fit) with its
//! top at an even line. The picture and offset are changed in place; false when nothing is left.
STREAMSEL_EXPORT bool fitToFrame(QImage &picture, QPoint &offset, QSize sourceFrame, QSize frame);

//! A text cue drawn as a subtitle in the output frame: the text in colour with a black outline,
//! centred, its last line ending at (1 - verticalPosition) x the frame height. The family is
//! resolved through fontconfig. Empty picture for empty text.
STREAMSEL_EXPORT QImage renderText(const QString &text,
                                   const QFont &font,
                                   const QColor &colour,
                                   double verticalPosition,
                                   QSize frame,
                                   QPoint *offset);

} // namespace SubtitlePicture
