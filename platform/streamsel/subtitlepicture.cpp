/*
 * Draws text cues and brings pictures down to the colours and placement a DVD subpicture allows.
 * renderText draws with antialiasing off, passes the result through quantize and then fitToFrame;
 * both also work alone on pictures from elsewhere. Nothing is kept between calls except the font
 * families drawableFamily has resolved, which are shared under a mutex.
 */
#include "subtitlepicture.h"

#include "cfontspro.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QHash>
#include <QMutex>
#include <QPainter>
#include <QSet>

#include <algorithm>

namespace SubtitlePicture {

namespace {
// A single value for transparent pixels, so that hidden RGB values under zero alpha cannot count
// as extra colours.
constexpr QRgb kTransparent = 0x00000000;
//! Pixels of outline around every glyph.
constexpr int kOutline = 2;
//! Point size used when the track's font has none, for a 576-line frame.
constexpr int kDefaultPixelSize = 28;

// Squared RGB distance without alpha; the root is not needed to compare distances. The largest
// result, 3 x 255 x 255 = 195075, fits an int.
int distance(QRgb a, QRgb b)
{
    const int dr = qRed(a) - qRed(b), dg = qGreen(a) - qGreen(b), db = qBlue(a) - qBlue(b);
    return dr * dr + dg * dg + db * db;
}

//! The family Qt draws for a fontconfig family: the font file fontconfig picks is loaded into
//! the application's fonts once.
QString drawableFamily(const QString &family)
{
    static QMutex mutex;
    static QHash<QString, QString> families;
    // Held over the lookup and the font loading, so two threads asking for the same family load
    // its file once.
    QMutexLocker lock(&mutex);
    const auto known = families.constFind(family);
    if (known != families.constEnd())
        return *known;
    QString result = family;
    const QString file = CFontsPro::getInstance()->getFontFile(family);
    // With no file, or one Qt cannot load, the requested name itself is stored as the answer, so
    // the failure is not retried on later calls.
    if (!file.isEmpty()) {
        const int id = QFontDatabase::addApplicationFont(file);
        const QStringList loaded = QFontDatabase::applicationFontFamilies(id);
        if (!loaded.isEmpty())
            result = loaded.first();
    }
    families.insert(family, result);
    return result;
}
} // namespace

QImage quantize(const QImage &picture)
{
    QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    QHash<QRgb, int> histogram;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // The same threshold as in the recolouring loop below; a pixel recoloured there must
            // have been counted here.
            if (qAlpha(line[x]) >= 128)
                ++histogram[line[x] | 0xff000000];
        }
    }
    QList<QPair<int, QRgb>> byCount;
    for (auto it = histogram.constBegin(); it != histogram.constEnd(); ++it)
        byCount.append({it.value(), it.key()});
    // QHash has no fixed iteration order, so equal counts are ordered by colour value; the same
    // picture then gives the same palette on each run.
    std::sort(byCount.begin(), byCount.end(), [](const auto &a, const auto &b) {
        return a.first > b.first || (a.first == b.first && a.second < b.second);
    });
    QList<QRgb> kept;
    for (const auto &entry : byCount) {
        // One of the four places belongs to transparency, which leaves three opaque colours.
        if (kept.size() == kMaxColours - 1)
            break;
        kept.append(entry.second);
    }
    // Remembers the answer per colour, so the search over kept runs once for each distinct colour,
    // not for each pixel.
    QHash<QRgb, QRgb> mapped;
    for (int y = 0; y < image.height(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) < 128) {
                line[x] = kTransparent;
                continue;
            }
            const QRgb opaque = line[x] | 0xff000000;
            auto it = mapped.find(opaque);
            if (it == mapped.end()) {
                // kept cannot be empty here: this pixel passed the alpha test, so the histogram
                // had at least one entry.
                QRgb best = kept.first();
                for (QRgb candidate : kept) {
                    // A kept colour has distance 0 to itself and stays unchanged. The strict
                    // comparison gives ties to the more frequent colour, which comes first in
                    // kept.
                    if (distance(candidate, opaque) < distance(best, opaque))
                        best = candidate;
                }
                it = mapped.insert(opaque, best);
            }
            line[x] = *it;
        }
    }
    return image;
}

// Partly transparent pixels count with their alpha: the same red at alpha 255 and at alpha 100
// makes two colours.
int colourCount(const QImage &picture)
{
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            colours.insert(qAlpha(line[x]) == 0 ? kTransparent : line[x]);
    }
    return colours.size();
}

bool fitToFrame(QImage &picture, QPoint &offset, QSize sourceFrame, QSize frame)
{
    if (picture.isNull() || frame.isEmpty())
        return false;
    // An empty sourceFrame means picture and offset are already in output pixels. Example: from
    // 1920 x 1080 to 720 x 576 the factors are 0.375 and 0.533, so a 400 x 100 picture at (760,
    // 910) becomes 150 x 53 at (285, 485).
    if (!sourceFrame.isEmpty() && sourceFrame != frame) {
        const double sx = double(frame.width()) / sourceFrame.width();
        const double sy = double(frame.height()) / sourceFrame.height();
        const QSize scaled(qMax(1, int(picture.width() * sx + 0.5)),
                           qMax(1, int(picture.height() * sy + 0.5)));
        // Fast transformation repeats or drops pixels without blending, so a quantized picture
        // gains no colours.
        picture = picture.scaled(scaled, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        offset = QPoint(int(offset.x() * sx), int(offset.y() * sy));
    }
    QRect placed(offset, picture.size());
    // A picture larger than the frame gets the range 0 to 0: it starts at the edge and loses its
    // right or lower part below.
    placed.moveLeft(qBound(0, placed.left(), qMax(0, frame.width() - placed.width())));
    placed.moveTop(qBound(0, placed.top(), qMax(0, frame.height() - placed.height())));
    placed.moveTop(placed.top() & ~1);
    const QRect visible = placed.intersected(QRect(QPoint(0, 0), frame));
    if (visible.isEmpty())
        return false;
    // visible is in frame coordinates, while copy wants them relative to the picture's own corner.
    if (visible != placed)
        picture = picture.copy(visible.translated(-placed.topLeft()));
    offset = visible.topLeft();
    return true;
}

QImage renderText(const QString &text,
                  const QFont &font,
                  const QColor &colour,
                  double verticalPosition,
                  QSize frame,
                  QPoint *offset)
{
    // Trimming also removes blank lines at both ends, which would otherwise add height and lift
    // the text.
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || frame.isEmpty())
        return QImage();
    QFont drawn(drawableFamily(font.family()));
    // pointSizeF is negative for a font sized in pixels, so such a font gets the default too. The
    // size grows with the frame: 28 in 480 lines gives 28 x 480 / 576 + 0.5 = 23.8, cut to 23
    // pixels.
    const double points = font.pointSizeF() > 0 ? font.pointSizeF() : kDefaultPixelSize;
    drawn.setPixelSize(qMax(8, int(points * frame.height() / 576.0 + 0.5)));
    drawn.setBold(font.bold());
    drawn.setItalic(font.italic());
    // Smoothing is turned off in the font and in the painter; blended glyph edges would bring in
    // shades that compete for the three opaque colours.
    drawn.setStyleStrategy(QFont::NoAntialias);
    drawn.setHintingPreference(QFont::PreferFullHinting);

    const QFontMetrics metrics(drawn);
    const QStringList lines = trimmed.split(QLatin1Char('\n'));
    int width = 0;
    for (const QString &line : lines)
        width = qMax(width, metrics.horizontalAdvance(line));
    // Room for the outline on both sides and one spare pixel each; a line wider than the frame is
    // clipped, not wrapped.
    width = qMin(width + 2 * kOutline + 2, frame.width());
    const int lineHeight = metrics.height();
    const int height = qMin(lineHeight * int(lines.size()) + 2 * kOutline + 2, frame.height());

    QImage picture(width, height, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setFont(drawn);
    // rgb() drops the colour's alpha, so a translucent colour is drawn opaque and cannot fall
    // under the threshold of quantize.
    const QColor fill = colour.isValid() ? QColor(colour.rgb()) : QColor(Qt::white);
    // Black never meets a white fill; a black fill gets a white outline.
    const QColor outline = qGray(fill.rgb()) < 64 ? QColor(Qt::white) : QColor(Qt::black);
    // The outlines of all lines are drawn before any fill; otherwise the outline of one line could
    // cover the glyphs of its neighbour.
    for (int pass = 0; pass < 2; ++pass) {
        painter.setPen(pass == 0 ? outline : fill);
        for (int i = 0; i < lines.size(); ++i) {
            const QRect box(0, kOutline + 1 + i * lineHeight, width, lineHeight);
            if (pass == 0) {
                // Stamps the text at 5 x 5 offsets, which gives a square outline two pixels wide.
                for (int dx = -kOutline; dx <= kOutline; ++dx)
                    for (int dy = -kOutline; dy <= kOutline; ++dy)
                        painter.drawText(box.translated(dx, dy), Qt::AlignHCenter | Qt::AlignTop,
                                         lines.at(i));
            } else {
                painter.drawText(box, Qt::AlignHCenter | Qt::AlignTop, lines.at(i));
            }
        }
    }
    // The painter must let go of the picture before the picture is replaced.
    painter.end();
    picture = quantize(picture);

    // Example: position 0.1 in 576 lines puts the bottom at 518, and a picture 40 high starts at
    // 478. If the top comes out negative, fitToFrame pulls it back to 0.
    const int bottom = int(frame.height() * (1.0 - qBound(0.0, verticalPosition, 1.0)));
    QPoint position((frame.width() - width) / 2, bottom - height);
    fitToFrame(picture, position, QSize(), frame);
    if (offset)
        *offset = position;
    return picture;
}

} // namespace SubtitlePicture
