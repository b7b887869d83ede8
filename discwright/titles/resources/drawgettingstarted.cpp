// Draws the getting-started page's background at build time. The page shows it as a border
// image with borders of 3, 220, 130 and 3 pixels: the thin top and left edges stretch, the
// wide right and bottom bands carry the picture, and the bottom-right corner (220 x 130) holds
// a disc with a film strip that stays whole at every page size.

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.png\n", argv[0]);
        return 2;
    }
    const int width = 480;
    const int height = 320;
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    QLinearGradient background(0, 0, 0, height);
    background.setColorAt(0, QColor("#f7f9fc"));
    background.setColorAt(1, QColor("#e3e9f2"));
    painter.fillRect(image.rect(), background);
    painter.setPen(QPen(QColor("#c5cfdc"), 3));
    painter.drawLine(QPointF(1.5, 0), QPointF(1.5, height));
    painter.drawLine(QPointF(0, 1.5), QPointF(width, 1.5));

    // The corner picture: a disc partly behind a film strip.
    const QPointF centre(width - 95, height - 62);
    const qreal radius = 58;
    QRadialGradient shine(centre, radius, centre - QPointF(radius / 3, radius / 3));
    shine.setColorAt(0.0, QColor("#ffffff"));
    shine.setColorAt(0.6, QColor("#c9d5e6"));
    shine.setColorAt(1.0, QColor("#8fa3c0"));
    painter.setPen(QPen(QColor("#6d82a3"), 2));
    painter.setBrush(shine);
    painter.drawEllipse(centre, radius, radius);
    painter.setBrush(QColor("#f7f9fc"));
    painter.drawEllipse(centre, radius * 0.18, radius * 0.18);

    painter.save();
    painter.translate(width - 170, height - 40);
    painter.rotate(-12);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(43, 58, 85, 220));
    painter.drawRoundedRect(QRectF(-10, -22, 140, 44), 4, 4);
    painter.setBrush(QColor("#f7f9fc"));
    for (int i = 0; i < 9; ++i) {
        painter.drawRect(QRectF(-4 + i * 15, -18, 7, 6));
        painter.drawRect(QRectF(-4 + i * 15, 12, 7, 6));
    }
    painter.setBrush(QColor("#ff9f1c"));
    QPainterPath play;
    play.moveTo(52, -9);
    play.lineTo(70, 0);
    play.lineTo(52, 9);
    play.closeSubpath();
    painter.drawPath(play);
    painter.restore();
    painter.end();

    if (!image.save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
