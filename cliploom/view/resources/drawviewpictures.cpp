// Draws the title list's own pictures into the resource folder at build time, so the tree holds
// no binary pictures: the default thumbnails of titles without a picture of their own, and the
// row buttons the skins name (play, pause, add track, edit track). Shapes only, no fonts.

#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>
#include <functional>

namespace {

// The accent fills the main part of most signs and is also the face of hovered buttons, so
// changing it alters both.
const QColor kAccent("#ff9f1c");
const QColor kDeep("#1d2738");
const QColor kSteel("#46597a");

using Drawing = std::function<void(QPainter &, const QRectF &)>;

// A new QImage holds undefined pixels, so it must be filled before painting. The transparent fill
// leaves everything outside a button's shape see-through.
QImage canvas(QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// A thumbnail: a dark frame with the sign of its kind in the middle.
QImage thumbnail(QSize size, const Drawing &sign)
{
    QImage image = canvas(size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient background(0, 0, 0, size.height());
    background.setColorAt(0, QColor("#2b3a55"));
    background.setColorAt(1, QColor("#0b0f17"));
    painter.fillRect(image.rect(), background);
    // The frame scales with the width but never drops below one pixel: 160 wide gives 2, while 48
    // wide would give 0.6 and gets 1.
    painter.setPen(QPen(kSteel, qMax(1.0, size.width() / 80.0)));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(image.rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    // The sign gets a centred square of 60% of the shorter side. For 160 by 120 that is 72, placed
    // at (44, 24). Signs may therefore use the width as the unit on both axes.
    const qreal side = qMin(size.width(), size.height()) * 0.6;
    const QRectF area((size.width() - side) / 2, (size.height() - side) / 2, side, side);
    // The painter still has the frame's pen and no brush here, so each sign sets both before it
    // draws.
    sign(painter, area);
    return image;
}

// Works in fractions of the area, as the other signs do, so the same code serves any size.
void filmSign(QPainter &painter, const QRectF &area)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor("#b8c6d9"));
    const QRectF strip = area.adjusted(0, area.height() * 0.15, 0, -area.height() * 0.15);
    painter.drawRoundedRect(strip, area.width() * 0.06, area.width() * 0.06);
    painter.setBrush(kDeep);
    const qreal hole = area.width() / 12;
    for (int i = 0; i < 5; ++i) {
        // Five holes spaced 2.3 hole widths apart. In an area 72 wide a hole is 6, the first
        // starts at 4.8 and the last spans 60 to 66, which keeps them inside the strip.
        const qreal x = strip.left() + hole * (0.8 + i * 2.3);
        painter.drawRect(QRectF(x, strip.top() + hole * 0.5, hole, hole * 0.8));
        // 1.3 is the 0.5 gap plus the 0.8 height, so the lower row mirrors the upper one.
        painter.drawRect(QRectF(x, strip.bottom() - hole * 1.3, hole, hole * 0.8));
    }
    QPainterPath triangle;
    const QPointF c = area.center();
    const qreal s = area.width() * 0.18;
    triangle.moveTo(c + QPointF(-s * 0.8, -s));
    triangle.lineTo(c + QPointF(s, 0));
    triangle.lineTo(c + QPointF(-s * 0.8, s));
    triangle.closeSubpath();
    painter.setBrush(kAccent);
    painter.drawPath(triangle);
}

// Each stem ends at the height of its head's centre and overlaps the head's right side, so the
// shapes join without a gap. For the first note the head reaches 0.46 and the stem covers 0.42 to
// 0.47.
void noteSign(QPainter &painter, const QRectF &area)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(kAccent);
    const qreal s = area.width();
    painter.drawEllipse(QPointF(area.left() + s * 0.3, area.top() + s * 0.78), s * 0.16, s * 0.12);
    painter.drawEllipse(QPointF(area.left() + s * 0.72, area.top() + s * 0.68), s * 0.16, s * 0.12);
    painter.drawRect(QRectF(area.left() + s * 0.42, area.top() + s * 0.15, s * 0.05, s * 0.63));
    painter.drawRect(QRectF(area.left() + s * 0.84, area.top() + s * 0.05, s * 0.05, s * 0.63));
    // The beam runs from the left edge of the first stem to the right edge of the second (0.84 +
    // 0.05 = 0.89) and starts at the top of each. Moving a stem means moving these points too.
    QPainterPath beam;
    beam.moveTo(area.left() + s * 0.42, area.top() + s * 0.15);
    beam.lineTo(area.left() + s * 0.89, area.top() + s * 0.05);
    beam.lineTo(area.left() + s * 0.89, area.top() + s * 0.17);
    beam.lineTo(area.left() + s * 0.42, area.top() + s * 0.27);
    beam.closeSubpath();
    painter.drawPath(beam);
}

// Two pale blocks on the left and one accent block on the right. Both the left pair (0.1 to 0.9)
// and the right block (0.25 to 0.75) are centred on the area's middle height.
void mergeSign(QPainter &painter, const QRectF &area)
{
    painter.setPen(Qt::NoPen);
    const qreal s = area.width();
    painter.setBrush(QColor("#b8c6d9"));
    painter.drawRect(QRectF(area.left(), area.top() + s * 0.1, s * 0.42, s * 0.32));
    painter.drawRect(QRectF(area.left(), area.top() + s * 0.58, s * 0.42, s * 0.32));
    painter.setBrush(kAccent);
    painter.drawRect(QRectF(area.left() + s * 0.58, area.top() + s * 0.25, s * 0.42, s * 0.5));
}

// Takes a colour beyond what Drawing allows, so main wraps it in a lambda. The hole is painted in
// the dark colour rather than cut out, and keeps the steel outline.
void discSign(QPainter &painter, const QRectF &area, const QColor &colour)
{
    painter.setPen(QPen(kSteel, area.width() / 30));
    painter.setBrush(colour);
    painter.drawEllipse(area);
    painter.setBrush(kDeep);
    const qreal hole = area.width() * 0.12;
    painter.drawEllipse(area.center(), hole, hole);
}

// Four lines, each with a dot before it. Both loops must use the same y formula (0.15, 0.38, 0.61,
// 0.84 of the height) or the dots leave their lines.
void cueSign(QPainter &painter, const QRectF &area)
{
    painter.setPen(QPen(QColor("#b8c6d9"), area.width() / 14, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 4; ++i) {
        const qreal y = area.top() + area.height() * (0.15 + i * 0.23);
        painter.drawLine(QPointF(area.left() + area.width() * 0.3, y), QPointF(area.right(), y));
    }
    // The pen is dropped only after all lines are drawn; otherwise the dots would get a thick pale
    // outline.
    painter.setPen(Qt::NoPen);
    painter.setBrush(kAccent);
    for (int i = 0; i < 4; ++i) {
        const qreal y = area.top() + area.height() * (0.15 + i * 0.23);
        painter.drawEllipse(QPointF(area.left() + area.width() * 0.08, y), area.width() * 0.07,
                            area.width() * 0.07);
    }
}

// A round button of the given size with its sign.
QImage roundButton(int size, bool hover, const Drawing &sign)
{
    QImage image = canvas(QSize(size, size));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(255, 255, 255, hover ? 255 : 200), size / 12.0));
    painter.setBrush(hover ? kAccent : QColor(0, 0, 0, 150));
    // The inset leaves room for the outline, which is centred on the ellipse's edge. At size 24
    // the pen is 2 wide, so its outer half fills exactly the one pixel left.
    const QRectF outer = QRectF(image.rect()).adjusted(1, 1, -1, -1);
    painter.drawEllipse(outer);
    // The sign's area shrinks by 28% of the size on every side: at 24, the 22 pixel circle box
    // leaves 22 - 13.44 = 8.56 for the sign.
    sign(painter, outer.adjusted(size * 0.28, size * 0.28, -size * 0.28, -size * 0.28));
    return image;
}

// The triangle is pushed right, past the area's edge, because its weight lies near its upright
// side. With corners at 0.15, 0.15 and 1.1 the centroid falls at about 0.47, close to the circle's
// middle.
void playSign(QPainter &painter, const QRectF &area)
{
    QPainterPath triangle;
    triangle.moveTo(area.left() + area.width() * 0.15, area.top());
    triangle.lineTo(area.right() + area.width() * 0.1, area.center().y());
    triangle.lineTo(area.left() + area.width() * 0.15, area.bottom());
    triangle.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawPath(triangle);
}

// Two bars of 0.32 leave a gap of 0.36 between them.
void pauseSign(QPainter &painter, const QRectF &area)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    const qreal bar = area.width() * 0.32;
    painter.drawRect(QRectF(area.left(), area.top(), bar, area.height()));
    painter.drawRect(QRectF(area.right() - bar, area.top(), bar, area.height()));
}

// The state changes only the face colour in trackButton; the sign stays white in all three.
enum class ButtonState { Normal, Hover, Disabled };

// A small square button for the track rows: a plus (add) or a pencil (edit).
QImage trackButton(int size, ButtonState state, bool add)
{
    QImage image = canvas(QSize(size, size));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor face = state == ButtonState::Disabled ? QColor("#9aa5b5")
                        : state == ButtonState::Hover  ? kAccent
                                                       : QColor("#4f6f9f");
    painter.setPen(Qt::NoPen);
    painter.setBrush(face);
    painter.drawRoundedRect(QRectF(image.rect()).adjusted(0.5, 0.5, -0.5, -0.5), size / 5.0,
                            size / 5.0);
    painter.setPen(QPen(Qt::white, size / 7.0, Qt::SolidLine, Qt::RoundCap));
    // The margin keeps the strokes off the edge: at size 16 they run from 4 to 12, and the round
    // caps reach about 1.1 further.
    const qreal m = size * 0.25;
    if (add) {
        painter.drawLine(QPointF(size / 2.0, m), QPointF(size / 2.0, size - m));
        painter.drawLine(QPointF(m, size / 2.0), QPointF(size - m, size / 2.0));
    } else {
        painter.drawLine(QPointF(m, size - m), QPointF(size - m, m));
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        // The dot marks the pencil's lower left end. Its radius of 1.6 at size 16 exceeds half the
        // stroke, about 1.1, so it shows as a thicker tip.
        painter.drawEllipse(QPointF(m, size - m), size / 10.0, size / 10.0);
    }
    return image;
}

// Creates the target folder first, as QImage::save doesn't. The result of mkpath isn't checked
// because a missing folder makes the save itself fail. The image format follows from the file
// suffix.
bool save(const QImage &image, const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!image.save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

// Returns 0 when every picture was written, 1 when one or more failed and 2 for wrong usage. It
// runs without a QGuiApplication, which painting shapes on QImage allows; QPixmap or text would
// need one.
int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s RESOURCE_DIR\n", argv[0]);
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    const QSize large(160, 120);
    const QSize small(48, 36);
    // Binds a colour to discSign so that it fits Drawing. The inner lambda captures by value,
    // since the reference it was given is gone by the time the sign is drawn.
    auto disc = [](const QColor &colour) {
        return [colour](QPainter &p, const QRectF &a) { discSign(p, a, colour); };
    };
    const struct
    {
        // The name becomes the file name and must match, including case, the paths in the view's
        // table of default thumbnails.
        const char *name;
        Drawing sign;
    } kinds[] = {
        {"audio", noteSign},
        {"merge", mergeSign},
        {"DVD", disc(QColor("#d8dee8"))},
        {"BD", disc(QColor("#7fb2e6"))},
        {"cue", cueSign},
    };
    // The film picture is written once, at the large size, directly under the root; the view's
    // table names this one file for both sets.
    bool ok = save(thumbnail(large, filmSign), root + "/video.png");
    for (const auto &kind : kinds) {
        // &= always runs the save, where && would skip the rest after a failure. So one run
        // reports every file it can't write.
        ok &= save(thumbnail(large, kind.sign), root + "/Cliploom/" + kind.name + ".png");
        ok &= save(thumbnail(small, kind.sign), root + "/DuZovuvAzazez/" + kind.name + ".png");
    }
    const QString buttons = root + "/Cliploom/buttons/";
    ok &= save(roundButton(24, false, playSign), buttons + "play.png");
    ok &= save(roundButton(24, true, playSign), buttons + "play_hover.png");
    ok &= save(roundButton(24, false, pauseSign), buttons + "pause.png");
    ok &= save(roundButton(24, true, pauseSign), buttons + "pause_hover.png");
    const struct
    {
        // Appended to the base name: the normal state has no suffix and gives add_track.png, the
        // hovered one add_track_hover.png.
        const char *suffix;
        ButtonState state;
    } states[] = {
        {"", ButtonState::Normal},
        {"_hover", ButtonState::Hover},
        {"_disabled", ButtonState::Disabled},
    };
    for (const auto &state : states) {
        ok &=
            save(trackButton(16, state.state, true), buttons + "add_track" + state.suffix + ".png");
        ok &= save(trackButton(16, state.state, false),
                   buttons + "edit_track" + state.suffix + ".png");
    }
    return ok ? 0 : 1;
}
