// Draws the product's own pictures (icons, preview stills) into the resource folder at build
// time, so the tree holds no binary pictures. Shapes only: no fonts are needed.

#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cstdio>

namespace {

// Pen widths and ring sizes are fractions of the radius, so the disc keeps its proportions at any
// size; a radius of 90 gets an outline 3.75 wide.
void drawDisc(QPainter &painter, const QPointF &centre, qreal radius)
{
    // The focal point lies a third of the radius up and to the left, which puts the highlight
    // there instead of in the middle.
    QRadialGradient shine(centre, radius, centre - QPointF(radius / 3, radius / 3));
    shine.setColorAt(0.0, QColor("#f4f7fb"));
    shine.setColorAt(0.6, QColor("#b8c6d9"));
    shine.setColorAt(1.0, QColor("#7f93b0"));
    painter.setPen(QPen(QColor("#46597a"), radius / 24));
    painter.setBrush(shine);
    painter.drawEllipse(centre, radius, radius);
    painter.setPen(QPen(QColor(255, 255, 255, 90), radius / 40));
    // Without this the ring would be filled with the gradient still set as the brush.
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(centre, radius * 0.72, radius * 0.72);
    painter.setPen(QPen(QColor("#46597a"), radius / 30));
    painter.setBrush(QColor("#2b3a55"));
    painter.drawEllipse(centre, radius * 0.16, radius * 0.16);
}

void drawPlay(QPainter &painter, const QPointF &centre, qreal size)
{
    QPainterPath triangle;
    // The triangle reaches from -0.35 to 0.5 of size across and 0.45 up and down: size 60 gives 51
    // by 54 pixels.
    triangle.moveTo(centre + QPointF(-size * 0.35, -size * 0.45));
    triangle.lineTo(centre + QPointF(size * 0.5, 0));
    triangle.lineTo(centre + QPointF(-size * 0.35, size * 0.45));
    triangle.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor("#ff9f1c"));
    painter.drawPath(triangle);
}

// The point is the centre of the note's head; the stem and flag rise above it, to 1.1 times size.
// At (290, 220) with size 80 the stem's top is at y = 132.
void drawNote(QPainter &painter, const QPointF &at, qreal size)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor("#ff9f1c"));
    painter.drawEllipse(at, size * 0.32, size * 0.24);
    painter.drawRect(QRectF(at.x() + size * 0.22, at.y() - size * 1.1, size * 0.1, size * 1.1));
    QPainterPath flag;
    // Starts at the stem's right edge, 0.22 + 0.1 = 0.32 of size, so that flag and stem join
    // without a gap.
    flag.moveTo(at.x() + size * 0.32, at.y() - size * 1.1);
    flag.cubicTo(at.x() + size * 0.7, at.y() - size * 0.9, at.x() + size * 0.8, at.y() - size * 0.6,
                 at.x() + size * 0.6, at.y() - size * 0.35);
    flag.lineTo(at.x() + size * 0.32, at.y() - size * 0.75);
    painter.drawPath(flag);
}

QImage icon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so the corners around the disc must be cleared first.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    drawDisc(painter, QPointF(size * 0.5, size * 0.5), size * 0.46);
    // Drawn after the disc so that it lies on top, at the lower right.
    drawPlay(painter, QPointF(size * 0.72, size * 0.72), size * 0.3);
    return image;
}

QImage still(bool audio)
{
    QImage image(640, 360, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient background(0, 0, 0, image.height());
    background.setColorAt(0, QColor("#1d2738"));
    background.setColorAt(1, QColor("#0b0f17"));
    // Covers the whole picture, so no separate fill is needed before it.
    painter.fillRect(image.rect(), background);
    if (audio) {
        drawNote(painter, QPointF(290, 220), 80);
        drawNote(painter, QPointF(370, 200), 60);
    } else {
        drawDisc(painter, QPointF(320, 180), 90);
        drawPlay(painter, QPointF(380, 240), 60);
    }
    return image;
}

bool save(const QImage &image, const QString &path)
{
    // Creates missing parent folders too. Its result is not looked at, because a folder that could
    // not be made shows up as a failed save just below.
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (image.save(path, "PNG"))
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <resource folder>\n", argv[0]);
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    // The chain stops at the first picture that cannot be written: later ones are not tried, and
    // the exit code is 1. Wrong usage gives 2.
    const bool ok = save(icon(64), root + "/icons/discwright.png") &&
                    save(icon(256), root + "/icons/discwright_large.png") &&
                    save(still(false), root + "/preview/preview_init.png") &&
                    save(still(true), root + "/preview/preview_audio.png");
    return ok ? 0 : 1;
}
