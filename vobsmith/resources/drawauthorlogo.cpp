// Draws the picture the authoring frame shows while it works: film frames running into a disc,
// at the frame's picture size (398 x 152). Shapes only, so no fonts are needed.

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cstdio>

// The exit code tells the caller what happened: 0 for a saved picture, 1 when it cannot be
// written, 2 for a wrong number of arguments.
int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output.png>\n", argv[0]);
        return 2;
    }
    const QString output = QString::fromLocal8Bit(argv[1]);
    // The result is not looked at, because a folder that cannot be made shows up as a failed save
    // at the end.
    QDir().mkpath(QFileInfo(output).absolutePath());

    QImage image(398, 152, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so the fill has to come first. It also keeps the
    // corners outside the rounded panel transparent.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    QLinearGradient sky(0, 0, 0, 152);
    sky.setColorAt(0, QColor("#2b3a55"));
    sky.setColorAt(1, QColor("#16203a"));
    painter.setPen(Qt::NoPen);
    painter.setBrush(sky);
    painter.drawRoundedRect(QRectF(4, 4, 390, 144), 10, 10);

    // A film strip of three frames.
    const QRectF strip(24, 46, 190, 60);
    painter.setBrush(QColor("#0d1322"));
    painter.drawRect(strip);
    painter.setBrush(QColor("#c9d3e3"));
    // The holes start at x = 30 and step by 16 while x is below 208, which gives 12 per row; the
    // last spans 206 to 214, the strip's right edge.
    for (qreal x = strip.left() + 6; x < strip.right() - 6; x += 16) {
        painter.drawRect(QRectF(x, strip.top() + 4, 8, 6));
        painter.drawRect(QRectF(x, strip.bottom() - 10, 8, 6));
    }
    const QColor frames[] = {QColor("#ff9f1c"), QColor("#2ec4b6"), QColor("#e71d36")};
    for (int i = 0; i < 3; ++i) {
        painter.setBrush(frames[i]);
        // The frames begin at x = 32, 93 and 154, each 52 wide with a gap of 9, so the last ends
        // at 206, 8 short of the strip's edge.
        painter.drawRect(QRectF(strip.left() + 8 + i * 61, strip.top() + 14, 52, 32));
    }

    // The arrow into the disc.
    QPainterPath arrow;
    arrow.moveTo(226, 66);
    arrow.lineTo(254, 66);
    arrow.lineTo(254, 56);
    // The tip lies on y = 76, the middle line of both strip and disc, and 4 pixels before the
    // disc's left edge at 330 - 52 = 278.
    arrow.lineTo(274, 76);
    arrow.lineTo(254, 96);
    arrow.lineTo(254, 86);
    arrow.lineTo(226, 86);
    arrow.closeSubpath();
    painter.setBrush(QColor("#ff9f1c"));
    painter.drawPath(arrow);

    // The disc.
    const QPointF centre(330, 76);
    const qreal radius = 52;
    QRadialGradient shine(centre, radius, centre - QPointF(radius / 3, radius / 3));
    shine.setColorAt(0.0, QColor("#f4f7fb"));
    shine.setColorAt(0.6, QColor("#b8c6d9"));
    shine.setColorAt(1.0, QColor("#7f93b0"));
    painter.setPen(QPen(QColor("#46597a"), 2));
    painter.setBrush(shine);
    painter.drawEllipse(centre, radius, radius);
    painter.setPen(QPen(QColor(255, 255, 255, 90), 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(centre, radius * 0.72, radius * 0.72);
    painter.setPen(QPen(QColor("#46597a"), 1.5));
    painter.setBrush(QColor("#2b3a55"));
    painter.drawEllipse(centre, radius * 0.16, radius * 0.16);
    painter.end();

    // No format is passed, so Qt picks it from the suffix of the file name.
    if (!image.save(output)) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
