// Draws the menu template library shipped with Discwright: template folders (some of them
// staged for resource packages), button sets, frame sets, the category names file and the
// picture shown when a disc has no menu. Every picture is drawn here with QPainter.
//
// Usage: menuvane-templategen <resource dir> <package staging dir>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QMap>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <QTextStream>
#include <QtMath>

#include <functional>

namespace {

// Both page shapes share this height; the shape is set by the width alone. SafeTop, SafeBottom and
// the vertical part of layoutFor are worked out from it.
constexpr int TemplateHeight = 576;
// Index 0 is the 4:3 page and index 1 the 16:9 page; AspectSection and AspectSuffix are read with
// the same index, so the three arrays must keep the same order and length. 1024 x 576 is exactly
// 16:9, while 720 x 576 is 5:4 in pixels and has to be stretched to look like 4:3.
constexpr int WidthForAspect[] = {720, 1024};
// configXml writes these strings out as element names exactly as spelled here, so changing a
// letter changes the file format.
constexpr const char *AspectSection[] = {"Resoulution_4_3", "Resoulution_16_9"};
// Goes into the names bg_4_3.png and preview_4_3.png, both in config.xml and when the pictures are
// saved, so the references match the files.
constexpr const char *AspectSuffix[] = {"4_3", "16_9"};

// A frame picture is drawn at this size; the thumbnail window sits inside it.
constexpr int FrameWidth = 240;
// Also the largest height layoutFor gives a slot (its limit of 180), so a frame picture is drawn
// at its own size or smaller on a page.
constexpr int FrameHeight = 180;
// Leaves a border of 20 pixels on all sides: 20 + 200 + 20 = 240 and 20 + 140 + 20 = 180.
// Decoration has to fit in that border, because drawFrame paints the window over whatever lies
// inside it.
const QRect FrameWindow(20, 20, 200, 140);

constexpr int ButtonWidth = 64;
constexpr int ButtonHeight = 40;

enum class FrameStyle { Polaroid, Gold, Rounded, Film, Snow, Neon, Wood };
enum class ButtonStyle { Bubble, Leaf, Star, Metal };
// The order matters: loops from 0 to 4 are cast to Symbol, and the same number indexes ButtonFile,
// Layout::buttons and the group names in buttonSetXml. A new or moved value needs all of them
// changed together.
enum class Symbol { First, Prior, Play, Next, Last };

// All names end in a four-character ".png", which callers cut off to build the _h and _s names of
// the highlighted and selected pictures.
const char *ButtonFile[] = {"btn_first.png", "btn_prior.png", "btn_play.png", "btn_next.png",
                            "btn_last.png"};

// Hands the result back unchanged, so a call can be wrapped in a return or an "ok && ..." chain
// while the failed path is still logged at the place where it is known.
bool check(bool ok, const QString &what)
{
    if (!ok)
        qCritical("templategen: cannot write %s", qPrintable(what));
    return ok;
}

bool save(const QImage &picture, const QString &path)
{
    // The result of mkpath is not looked at: if the folder could not be made, saving into it fails
    // too and is reported with the full path.
    QDir().mkpath(QFileInfo(path).path());
    // The format is given outright, so it does not depend on the suffix of the path.
    return check(picture.save(path, "PNG"), path);
}

bool writeText(const QString &path, const QString &text)
{
    // Makes the missing parent folders first; opening a file for writing does not create them.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // Truncate replaces an older file completely, so a second run with shorter text leaves no
    // remains of the first. Text mode turns line ends into those of the platform.
    if (!check(file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text), path))
        return false;
    // Declared after file and so destroyed before it: the stream flushes its buffer into a file
    // that is still open. Swapping the two declarations would break that.
    QTextStream stream(&file);
    stream << text;
    return true;
}

QImage transparentPicture(int width, int height)
{
    QImage picture(width, height, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels. The fill is needed because frames and buttons leave
    // parts of the picture unpainted, and those must be transparent.
    picture.fill(Qt::transparent);
    return picture;
}

// --- Backgrounds -----------------------------------------------------------------------

void sky(QPainter &p, int w, int h, const QColor &top, const QColor &bottom)
{
    // A vertical blend over the top h rows only. Callers may pass less than the page height, but
    // then have to paint the rest themselves, since the page images start with undefined pixels.
    QLinearGradient gradient(0, 0, 0, h);
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    p.fillRect(0, 0, w, h, gradient);
}

void sun(QPainter &p, QPointF centre, double radius, const QColor &color)
{
    // The glow reaches 2.2 times the radius and fades from a half-transparent centre to nothing.
    // It is painted first so that the solid disc covers its middle.
    QRadialGradient glow(centre, radius * 2.2);
    QColor halo = color;
    halo.setAlpha(110);
    glow.setColorAt(0, halo);
    glow.setColorAt(1, Qt::transparent);
    // Like most of the small drawing helpers, this one leaves its pen and brush set in the
    // painter. Code that draws after it must set its own or knowingly use what is left.
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(centre, radius * 2.2, radius * 2.2);
    p.setBrush(color);
    p.drawEllipse(centre, radius, radius);
}

void cloud(QPainter &p, QPointF at, double size)
{
    p.setPen(Qt::NoPen);
    // Slightly transparent, so the places where the three ellipses overlap come out a little
    // denser than the rims.
    p.setBrush(QColor(255, 255, 255, 220));
    p.drawEllipse(at, size, size * 0.6);
    p.drawEllipse(at + QPointF(size * 0.8, size * 0.1), size * 0.8, size * 0.5);
    p.drawEllipse(at + QPointF(-size * 0.8, size * 0.15), size * 0.7, size * 0.45);
}

void hill(QPainter &p, int w, int h, double base, double amplitude, double phase, const QColor &c)
{
    // A closed shape: up from the bottom left corner, along a sine curve of 1.3 waves, and down to
    // the bottom right corner. y grows downwards, so a larger base gives a lower hill.
    QPainterPath path(QPointF(0, h));
    // The curve is sampled in steps of 8 pixels. The widths in use, 200, 720 and 1024, are
    // multiples of 8, so the last sample falls on the right edge; another width would end in a
    // slanted cut from the last sample to the corner.
    for (int x = 0; x <= w; x += 8)
        path.lineTo(x, base + amplitude * std::sin(x / double(w) * 2 * M_PI * 1.3 + phase));
    path.lineTo(w, h);
    path.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPath(path);
}

void flower(QPainter &p, QPointF at, double size, const QColor &petal)
{
    p.setPen(Qt::NoPen);
    p.setBrush(petal);
    // Five petals 72 degrees apart, with their centres at distance size. Each has a radius of 0.8
    // size, so they overlap their neighbours and the flower reaches 1.8 size from its middle.
    for (int i = 0; i < 5; ++i) {
        const double a = i * 2 * M_PI / 5;
        p.drawEllipse(at + QPointF(std::cos(a), std::sin(a)) * size, size * 0.8, size * 0.8);
    }
    // The yellow middle is the same for all petal colours and comes last, so it covers the inner
    // ends of the petals.
    p.setBrush(QColor(255, 220, 60));
    p.drawEllipse(at, size * 0.7, size * 0.7);
}

void butterfly(QPainter &p, QPointF at, double size, const QColor &wing)
{
    // The wings and the body are given relative to the butterfly's own centre. save and restore
    // keep the moved origin, the pen and the brush from leaking into the caller's drawing.
    p.save();
    p.translate(at);
    p.setPen(Qt::NoPen);
    p.setBrush(wing);
    p.drawEllipse(QPointF(-size * 0.6, -size * 0.3), size * 0.6, size * 0.45);
    p.drawEllipse(QPointF(size * 0.6, -size * 0.3), size * 0.6, size * 0.45);
    p.drawEllipse(QPointF(-size * 0.45, size * 0.35), size * 0.4, size * 0.3);
    p.drawEllipse(QPointF(size * 0.45, size * 0.35), size * 0.4, size * 0.3);
    p.setBrush(QColor(60, 40, 30));
    p.drawRoundedRect(QRectF(-size * 0.1, -size * 0.6, size * 0.2, size * 1.2), 3, 3);
    p.restore();
}

void drawMeadow(QPainter &p, int w, int h)
{
    sky(p, w, h, QColor(110, 180, 240), QColor(220, 240, 255));
    sun(p, QPointF(w * 0.12, h * 0.14), 38, QColor(255, 225, 90));
    cloud(p, QPointF(w * 0.62, h * 0.24), 36);
    cloud(p, QPointF(w * 0.8, h * 0.2), 28);
    // The pale, higher hill comes first and the darker, lower one over it, which gives depth. The
    // different phases keep the crests from running in parallel.
    hill(p, w, h, h * 0.62, 22, 0.4, QColor(120, 190, 90));
    hill(p, w, h, h * 0.75, 18, 2.0, QColor(80, 160, 70));
    // A fixed seed, as in the other backgrounds with scattered details, makes repeated runs give
    // the same picture. Adding or removing a random call shifts the values of those that follow.
    QRandomGenerator random(11);
    const QColor petals[] = {QColor(255, 120, 160), QColor(255, 255, 255), QColor(190, 120, 255)};
    // The number follows the width, so both page shapes are about equally dense: 720 / 24 = 30
    // flowers and 1024 / 24 = 42. They stand between 0.8 and 0.98 of the height, on the front
    // hill.
    for (int i = 0; i < w / 24; ++i)
        flower(p, QPointF(random.bounded(w), h * 0.8 + random.bounded(h * 0.18)), 5, petals[i % 3]);
    butterfly(p, QPointF(w * 0.88, h * 0.45), 16, QColor(255, 150, 40));
    butterfly(p, QPointF(w * 0.06, h * 0.55), 12, QColor(120, 170, 255));
}

void pawPrint(QPainter &p, QPointF at, double size, double angle, const QColor &c)
{
    p.save();
    p.translate(at);
    // Degrees, turning clockwise on the page. At angle 0 the toes point up, so the 80 used for the
    // trail makes the prints walk to the right.
    p.rotate(angle);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(QPointF(0, size * 0.35), size * 0.55, size * 0.45);
    const QPointF toes[] = {{-size * 0.55, -size * 0.25},
                            {-size * 0.2, -size * 0.6},
                            {size * 0.2, -size * 0.6},
                            {size * 0.55, -size * 0.25}};
    for (const QPointF &toe : toes)
        p.drawEllipse(toe, size * 0.2, size * 0.26);
    p.restore();
}

void drawPawPrints(QPainter &p, int w, int h)
{
    // Centred above the middle of the page. Beyond its radius a gradient goes on with its last
    // colour, so the page is covered whatever its shape.
    QRadialGradient warm(QPointF(w / 2.0, h * 0.4), w * 0.8);
    warm.setColorAt(0, QColor(255, 236, 200));
    warm.setColorAt(1, QColor(245, 160, 90));
    p.fillRect(0, 0, w, h, warm);
    QRandomGenerator random(23);
    // Faint prints in random places, 18 on the narrow page and 25 on the wide one. The trail that
    // follows is less transparent and has nine prints on both pages, from 0.05 to 0.93 of the
    // width, with odd ones raised by 18 pixels as the other foot.
    for (int i = 0; i < w / 40; ++i)
        pawPrint(p, QPointF(random.bounded(w), random.bounded(h)), 14 + random.bounded(10),
                 random.bounded(360), QColor(150, 80, 40, 60));
    // A trail of prints walking across the page.
    for (int i = 0; i < 9; ++i)
        pawPrint(p, QPointF(w * 0.05 + i * w * 0.11, h * 0.93 - (i % 2) * 18), 12, 80,
                 QColor(120, 60, 30, 110));
}

void seagull(QPainter &p, QPointF at, double size)
{
    // Two arcs that meet at the given point, each bent by a control point half a size above it.
    QPainterPath path(at + QPointF(-size, 0));
    path.quadTo(at + QPointF(-size / 2, -size / 2), at);
    path.quadTo(at + QPointF(size / 2, -size / 2), at + QPointF(size, 0));
    p.setPen(QPen(QColor(60, 60, 70), 2.2, Qt::SolidLine, Qt::RoundCap));
    // Without this the brush of the previous shape would fill the area between wings and chord.
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

void drawSeaside(QPainter &p, int w, int h)
{
    // Three layers must together cover the page: the sky down to 0.6 of the height, the sea from
    // 0.55 to 0.85, and the beach from a curve around 0.8 to the bottom. The overlaps matter, as a
    // gap would show undefined pixels.
    sky(p, w, h * 0.6, QColor(40, 120, 210), QColor(170, 220, 250));
    sun(p, QPointF(w * 0.78, h * 0.16), 34, QColor(255, 240, 150));
    cloud(p, QPointF(w * 0.1, h * 0.3), 30);
    QLinearGradient sea(0, h * 0.55, 0, h * 0.8);
    sea.setColorAt(0, QColor(20, 110, 170));
    sea.setColorAt(1, QColor(60, 180, 200));
    p.fillRect(QRectF(0, h * 0.55, w, h * 0.3), sea);
    p.setPen(QPen(QColor(255, 255, 255, 120), 2));
    for (int row = 0; row < 5; ++row) {
        const double y = h * 0.58 + row * 18;
        // Odd rows start 30 pixels further right, half the spacing of 60, so the waves are
        // staggered. Arc angles are counted in sixteenths of a degree: 180 * 16 is the upper half
        // of the ellipse.
        for (int x = (row % 2) * 30; x < w; x += 60)
            p.drawArc(QRectF(x, y, 30, 10), 0, 180 * 16);
    }
    QPainterPath beach(QPointF(0, h * 0.8));
    // The control points lie at 0.76 and 0.84 of the height, so the waterline stays above 0.85,
    // where the sea's rectangle ends.
    beach.cubicTo(QPointF(w * 0.3, h * 0.76), QPointF(w * 0.6, h * 0.84), QPointF(w, h * 0.78));
    beach.lineTo(w, h);
    beach.lineTo(0, h);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(240, 215, 160));
    p.drawPath(beach);
    seagull(p, QPointF(w * 0.4, h * 0.22), 14);
    seagull(p, QPointF(w * 0.47, h * 0.27), 10);
    // A striped beach ball.
    const QPointF ball(w * 0.9, h * 0.9);
    const QColor stripes[] = {QColor(230, 50, 50), QColor(255, 255, 255), QColor(40, 90, 220)};
    // Six wedges of 60 degrees. With three colours, wedges i and i + 3 match, so opposite ones are
    // alike. The pen left by the last seagull outlines them; moving the gulls would change the
    // ball.
    for (int i = 0; i < 6; ++i) {
        p.setBrush(stripes[i % 3]);
        p.drawPie(QRectF(ball.x() - 22, ball.y() - 22, 44, 44), i * 60 * 16, 60 * 16);
    }
}

void drawMountains(QPainter &p, int w, int h)
{
    // The sky ends at 0.7 of the height and the lake starts at 0.72. The strip between them is
    // closed only by the mountains, whose bases overlap across the whole width, so narrowing or
    // dropping one can open a hole.
    sky(p, w, h * 0.7, QColor(90, 70, 150), QColor(250, 170, 110));
    const struct
    {
        double x, peak, width;
    } peaks[] = {{0.15, 0.28, 0.45}, {0.45, 0.18, 0.55}, {0.78, 0.3, 0.45}, {1.0, 0.35, 0.4}};
    // x and width are fractions of the page width, peak a fraction of its height. The list is
    // painted in order, so a later mountain covers the foot of an earlier one.
    for (const auto &m : peaks) {
        QPolygonF mountain{{w * (m.x - m.width / 2), h * 0.72},
                           {w * m.x, h * m.peak},
                           {w * (m.x + m.width / 2), h * 0.72}};
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(80, 80, 120));
        p.drawPolygon(mountain);
        // The cap's fourth point lies 0.02 of the height above its two lower corners, which
        // notches the lower edge of the snow.
        QPolygonF snow{{w * m.x - w * m.width * 0.09, h * (m.peak + 0.08)},
                       {w * m.x, h * m.peak},
                       {w * m.x + w * m.width * 0.09, h * (m.peak + 0.08)},
                       {w * m.x, h * (m.peak + 0.06)}};
        p.setBrush(QColor(250, 250, 255));
        p.drawPolygon(snow);
    }
    QLinearGradient lake(0, h * 0.72, 0, h);
    lake.setColorAt(0, QColor(120, 110, 170));
    lake.setColorAt(1, QColor(40, 60, 100));
    p.fillRect(QRectF(0, h * 0.72, w, h * 0.28), lake);
    for (int x = 10; x < w; x += 46) {
        // Varies the trees without a random generator: x = 10 gives 18 + 70 % 13 = 23 and x = 56
        // gives 18 + 392 % 13 = 20. Sizes stay between 18 and 30.
        const double size = 18 + (x * 7 % 13);
        QPolygonF tree{{double(x), h * 0.74 - size * 2.2},
                       {x - size * 0.6, h * 0.745},
                       {x + size * 0.6, h * 0.745}};
        p.setBrush(QColor(30, 70, 50));
        p.drawPolygon(tree);
    }
}

void balloon(QPainter &p, QPointF at, double size, const QColor &c)
{
    // The string goes first so that the balloon covers its upper end.
    p.setPen(QPen(QColor(120, 120, 120), 1.2));
    p.drawLine(at + QPointF(0, size * 1.2), at + QPointF(size * 0.2, size * 3.2));
    // The light spot sits up and to the left of the centre, fading to the plain colour, which
    // makes the ellipse look round.
    QRadialGradient shine(at - QPointF(size * 0.3, size * 0.4), size * 1.4);
    shine.setColorAt(0, c.lighter(160));
    shine.setColorAt(1, c);
    p.setPen(Qt::NoPen);
    p.setBrush(shine);
    p.drawEllipse(at, size, size * 1.2);
    p.drawPolygon(QPolygonF{at + QPointF(-4, size * 1.18), at + QPointF(4, size * 1.18),
                            at + QPointF(0, size * 1.32)});
}

void drawBirthday(QPainter &p, int w, int h)
{
    QRadialGradient party(QPointF(w / 2.0, h / 2.0), w * 0.75);
    party.setColorAt(0, QColor(255, 210, 235));
    party.setColorAt(1, QColor(170, 90, 200));
    p.fillRect(0, 0, w, h, party);
    QRandomGenerator random(5);
    const QColor colours[] = {QColor(255, 90, 90), QColor(255, 200, 40), QColor(80, 200, 120),
                              QColor(70, 150, 255), QColor(255, 255, 255)};
    // One piece of confetti for 5 pixels of width. save and restore are inside the loop because
    // translate and rotate add up; without them each piece would be placed relative to the one
    // before.
    for (int i = 0; i < w / 5; ++i) {
        p.save();
        p.translate(random.bounded(w), random.bounded(h));
        p.rotate(random.bounded(180));
        p.setPen(Qt::NoPen);
        p.setBrush(colours[i % 5]);
        p.drawRect(QRectF(-3, -1.5, 6, 3));
        p.restore();
    }
    balloon(p, QPointF(w * 0.06, h * 0.2), 26, QColor(230, 40, 60));
    balloon(p, QPointF(w * 0.07, h * 0.62), 22, QColor(40, 120, 230));
    balloon(p, QPointF(w * 0.92, h * 0.22), 26, QColor(250, 190, 20));
    balloon(p, QPointF(w * 0.93, h * 0.6), 20, QColor(60, 190, 100));
    // Bunting along the top edge.
    for (int x = 0; x < w; x += 40) {
        // Takes only the first four colours, leaving out the white the confetti also uses. Flags
        // are 36 wide at a spacing of 40, and have no outline because balloon leaves the pen off.
        p.setBrush(colours[(x / 40) % 4]);
        p.drawPolygon(QPolygonF{QPointF(x, 0), QPointF(x + 36, 0), QPointF(x + 18, 26)});
    }
}

void snowflake(QPainter &p, QPointF at, double size)
{
    p.setPen(QPen(QColor(255, 255, 255, 200), 1.6, Qt::SolidLine, Qt::RoundCap));
    // Six arms 60 degrees apart. At 0.6 of its length each arm carries two twigs, turned 0.7
    // radians (about 40 degrees) to either side.
    for (int i = 0; i < 6; ++i) {
        const double a = i * M_PI / 3;
        const QPointF tip = at + QPointF(std::cos(a), std::sin(a)) * size;
        p.drawLine(at, tip);
        const QPointF mid = at + QPointF(std::cos(a), std::sin(a)) * size * 0.6;
        p.drawLine(mid, mid + QPointF(std::cos(a + 0.7), std::sin(a + 0.7)) * size * 0.3);
        p.drawLine(mid, mid + QPointF(std::cos(a - 0.7), std::sin(a - 0.7)) * size * 0.3);
    }
}

void drawWinter(QPainter &p, int w, int h)
{
    sky(p, w, h, QColor(10, 20, 60), QColor(50, 80, 150));
    QRandomGenerator random(17);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < w / 6; ++i) {
        // The random opacity, from 100 to 249, makes some stars brighter than others. They keep to
        // the upper 0.7 of the page.
        p.setBrush(QColor(255, 255, 230, 100 + random.bounded(150)));
        p.drawEllipse(QPointF(random.bounded(w), random.bounded(h * 0.7)), 1.2, 1.2);
    }
    for (int i = 0; i < w / 30; ++i)
        snowflake(p, QPointF(random.bounded(w), random.bounded(h * 0.85)), 6 + random.bounded(8));
    // Painted after the snowflakes, so the ground hides those that reach below its crest. It also
    // turns off the pen that snowflake left on, which the tree below relies on.
    hill(p, w, h, h * 0.82, 10, 1.0, QColor(235, 240, 255));
    // A fir tree with a star.
    const double x = w * 0.92;
    // Three triangles 60 high, placed 36 apart, so neighbours overlap by 24 pixels. Half widths
    // grow from 40 to 50 to 60 towards the ground.
    for (int layer = 0; layer < 3; ++layer) {
        const double top = h * 0.5 + layer * 36;
        p.setBrush(QColor(30, 110, 60));
        p.drawPolygon(QPolygonF{QPointF(x, top), QPointF(x - 40 - layer * 10, top + 60),
                                QPointF(x + 40 + layer * 10, top + 60)});
    }
    p.setBrush(QColor(255, 215, 60));
    QPolygonF star;
    // Ten corners, 36 degrees apart, alternate between radius 12 and 5, which gives a star with
    // five points. Starting at -90 degrees puts the first point on top; the star's centre is the
    // tip of the tree.
    for (int i = 0; i < 10; ++i) {
        const double r = i % 2 ? 5 : 12;
        const double a = -M_PI / 2 + i * M_PI / 5;
        star << QPointF(x + r * std::cos(a), h * 0.5 + r * std::sin(a));
    }
    p.drawPolygon(star);
}

void drawCityLights(QPainter &p, int w, int h)
{
    sky(p, w, h, QColor(20, 10, 50), QColor(200, 90, 120));
    sun(p, QPointF(w * 0.85, h * 0.15), 26, QColor(250, 245, 220));
    QRandomGenerator random(31);
    int x = 0;
    // Buildings are placed side by side until the page is full; the last may run over the right
    // edge and is clipped. A width of at least 40 guarantees that the loop moves on.
    while (x < w) {
        const int width = 40 + random.bounded(50);
        // With h = 576 this is 115 plus 0 to 200. The casts to int select whole random numbers
        // instead of fractions.
        const int height = int(h * 0.2) + random.bounded(int(h * 0.35));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(25, 20, 40));
        p.drawRect(x, h - height, width, height);
        for (int wy = h - height + 10; wy < h - 12; wy += 16) {
            for (int wx = x + 6; wx < x + width - 8; wx += 12) {
                // Lights about one window in three. A random number is drawn for each window, lit
                // or not, so a change to the window grid also changes the sizes of the buildings
                // that follow.
                if (random.bounded(3) != 0)
                    continue;
                p.setBrush(QColor(255, 220, 120));
                p.drawRect(wx, wy, 6, 8);
            }
        }
        x += width + 2;
    }
}

void drawClassic(QPainter &p, int w, int h)
{
    QRadialGradient vignette(QPointF(w / 2.0, h / 2.0), w * 0.7);
    vignette.setColorAt(0, QColor(90, 30, 40));
    vignette.setColorAt(1, QColor(20, 5, 10));
    p.fillRect(0, 0, w, h, vignette);
    // Film strips along the top and the bottom edge.
    for (int y : {0, h - 34}) {
        // The strips are 34 high, the value also used for the lower strip's position and for the
        // upper end of the rays drawn below; change them together.
        p.fillRect(QRect(0, y, w, 34), QColor(15, 15, 15));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(230, 220, 200));
        for (int x = 8; x < w; x += 28)
            p.drawRoundedRect(QRectF(x, y + 9, 14, 16), 3, 3);
    }
    // Faint rays fan out from a point below the page. The 12 lines divide the width into 11 parts,
    // so i = 0 and i = 11 end at the left and right edge, right under the upper strip.
    p.setPen(QPen(QColor(220, 180, 90, 90), 1));
    for (int i = 0; i < 12; ++i)
        p.drawLine(QPointF(w / 2.0, h * 1.1), QPointF(i * w / 11.0, 34));
}

void drawGarden(QPainter &p, int w, int h)
{
    sky(p, w, h, QColor(150, 210, 240), QColor(240, 250, 235));
    sun(p, QPointF(w * 0.9, h * 0.1), 30, QColor(255, 235, 120));
    hill(p, w, h, h * 0.7, 12, 1.2, QColor(110, 180, 80));
    // A picket fence across the back of the beds.
    p.setPen(Qt::NoPen);
    // Pickets are 14 wide at a spacing of 22, so the hill shows through gaps of 8 pixels. The rail
    // is painted over them afterwards, and the flowers over both.
    p.setBrush(QColor(250, 250, 245));
    for (int x = 6; x < w; x += 22)
        p.drawPolygon(QPolygonF{QPointF(x, h * 0.72), QPointF(x + 7, h * 0.66),
                                QPointF(x + 14, h * 0.72), QPointF(x + 14, h * 0.84),
                                QPointF(x, h * 0.84)});
    p.fillRect(QRectF(0, h * 0.75, w, 6), QColor(235, 235, 228));
    QRandomGenerator random(41);
    const QColor tulips[] = {QColor(230, 40, 70), QColor(255, 200, 40), QColor(200, 80, 200)};
    for (int x = 10; x < w; x += 18) {
        const double y = h * 0.86 + random.bounded(h * 0.1);
        // Set inside the loop because flower turns the pen off; set only once, it would give a
        // stem to the first flower alone.
        p.setPen(QPen(QColor(50, 130, 50), 2));
        p.drawLine(QPointF(x, y), QPointF(x, y + 24));
        // Painted after its stem, so the blossom hides the stem's upper end. (x / 18) % 3 steps
        // through the colours one flower at a time.
        flower(p, QPointF(x, y), 4, tulips[(x / 18) % 3]);
    }
}

void leaf(QPainter &p, QPointF at, double size, double angle, const QColor &c)
{
    p.save();
    p.translate(at);
    p.rotate(angle);
    // Two curves from tip to tip with mirrored control points, so the leaf is 2 * size long. The
    // line drawn last from tip to tip is its vein.
    QPainterPath shape(QPointF(-size, 0));
    shape.quadTo(QPointF(0, -size * 0.7), QPointF(size, 0));
    shape.quadTo(QPointF(0, size * 0.7), QPointF(-size, 0));
    p.setPen(QPen(c.darker(140), 1.2));
    p.setBrush(c);
    p.drawPath(shape);
    p.drawLine(QPointF(-size, 0), QPointF(size, 0));
    p.restore();
}

void drawAutumn(QPainter &p, int w, int h)
{
    sky(p, w, h, QColor(250, 200, 120), QColor(190, 90, 40));
    QRandomGenerator random(53);
    const QColor leaves[] = {QColor(220, 90, 20), QColor(240, 170, 30), QColor(170, 40, 30),
                             QColor(150, 110, 40)};
    for (int i = 0; i < w / 9; ++i)
        leaf(p, QPointF(random.bounded(w), random.bounded(h)), 8 + random.bounded(10),
             random.bounded(360), leaves[i % 4]);
    // A branch along the top.
    p.setPen(QPen(QColor(90, 55, 30), 9, Qt::SolidLine, Qt::RoundCap));
    QPainterPath branch(QPointF(0, h * 0.06));
    branch.cubicTo(QPointF(w * 0.3, h * 0.14), QPointF(w * 0.6, h * 0.02), QPointF(w, h * 0.09));
    // The branch is an open curve; a brush would fill the area between it and the straight line
    // joining its ends.
    p.setBrush(Qt::NoBrush);
    p.drawPath(branch);
}

void heart(QPainter &p, QPointF at, double size, const QColor &c)
{
    // Starts at the lower tip, runs up the left side to the notch and down the right side. The
    // control points mirror each other around at.x(), which keeps the halves equal.
    QPainterPath shape(at + QPointF(0, size * 0.35));
    shape.cubicTo(at + QPointF(-size * 1.2, -size * 0.5), at + QPointF(-size * 0.4, -size * 1.1),
                  at + QPointF(0, -size * 0.4));
    shape.cubicTo(at + QPointF(size * 0.4, -size * 1.1), at + QPointF(size * 1.2, -size * 0.5),
                  at + QPointF(0, size * 0.35));
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPath(shape);
}

void drawWedding(QPainter &p, int w, int h)
{
    QRadialGradient soft(QPointF(w / 2.0, h * 0.45), w * 0.75);
    soft.setColorAt(0, QColor(255, 250, 245));
    soft.setColorAt(1, QColor(225, 180, 190));
    p.fillRect(0, 0, w, h, soft);
    QRandomGenerator random(61);
    for (int i = 0; i < w / 18; ++i)
        heart(p, QPointF(random.bounded(w), random.bounded(h)), 6 + random.bounded(8),
              QColor(220, 110, 140, 70 + random.bounded(80)));
    // Two rings in the lower corners.
    p.setBrush(Qt::NoBrush);
    // The rings have radius 16 and centres 20 pixels apart, so they interlock. They stay open only
    // because the brush was cleared first; the last heart would otherwise fill them.
    for (const QPointF &corner : {QPointF(w * 0.05, h * 0.9), QPointF(w * 0.95, h * 0.9)}) {
        p.setPen(QPen(QColor(200, 160, 60), 5));
        p.drawEllipse(corner + QPointF(-10, 0), 16, 16);
        p.drawEllipse(corner + QPointF(10, 0), 16, 16);
    }
}

void drawSkyline(QPainter &p, int w, int h)
{
    sky(p, w, h, QColor(70, 150, 230), QColor(200, 230, 250));
    cloud(p, QPointF(w * 0.2, h * 0.15), 30);
    cloud(p, QPointF(w * 0.75, h * 0.1), 24);
    QRandomGenerator random(67);
    int x = 0;
    // Fills the width as drawCityLights does, but gives buildings varying shades and draws all
    // their windows. Widths run from 36 to 79 and heights, for h = 576, from 144 to 373.
    while (x < w) {
        const int width = 36 + random.bounded(44);
        const int height = int(h * 0.25) + random.bounded(int(h * 0.4));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(60 + random.bounded(40), 80 + random.bounded(40), 120));
        p.drawRect(x, h - height, width, height);
        p.setBrush(QColor(190, 220, 240));
        for (int wy = h - height + 8; wy < h - 10; wy += 14)
            for (int wx = x + 5; wx < x + width - 7; wx += 10)
                p.drawRect(wx, wy, 5, 7);
        x += width + 3;
    }
}

// --- Frames ----------------------------------------------------------------------------

// A frame picture: decoration around the window, the window itself filled (the thumbnail
// is drawn over it), transparent outside.
QImage drawFrame(FrameStyle style, const QColor &tint = QColor())
{
    QImage picture = transparentPicture(FrameWidth, FrameHeight);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    // The inset of 4 leaves room for outlines and for the Polaroid shadow: moved by 3, its right
    // edge lies at 4 + 232 + 3 = 239, still inside the 240 pixels.
    const QRectF outer(4, 4, FrameWidth - 8, FrameHeight - 8);
    // A valid tint takes the place of the style's main colours, while shadow, film holes and some
    // outlines keep theirs. The default QColor() is invalid and selects the style's own look.
    // Tinted gradients become flat, since their three stops then get the same colour.
    const auto fill = [&](const QColor &c) { return tint.isValid() ? tint : c; };
    switch (style) {
    case FrameStyle::Polaroid:
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 70));
        p.drawRoundedRect(outer.translated(3, 3), 4, 4);
        p.setBrush(fill(QColor(252, 252, 248)));
        p.drawRoundedRect(outer, 4, 4);
        break;
    case FrameStyle::Gold: {
        QLinearGradient gold(0, 0, FrameWidth, FrameHeight);
        gold.setColorAt(0, fill(QColor(255, 230, 140)));
        gold.setColorAt(0.5, fill(QColor(200, 150, 40)));
        gold.setColorAt(1, fill(QColor(255, 220, 120)));
        p.setPen(QPen(QColor(120, 80, 10), 2));
        p.setBrush(gold);
        p.drawRoundedRect(outer, 14, 14);
        break;
    }
    case FrameStyle::Rounded:
        p.setPen(QPen(fill(QColor(255, 110, 170)), 4));
        p.setBrush(fill(QColor(255, 250, 252)));
        p.drawRoundedRect(outer, 26, 26);
        break;
    case FrameStyle::Film:
        p.setPen(Qt::NoPen);
        p.setBrush(fill(QColor(20, 20, 20)));
        p.drawRect(outer);
        p.setBrush(QColor(230, 220, 200));
        // The holes are 8 high and sit in the border, from 7 to 15 at the top and from 165 to 173
        // at the bottom, clear of the window between 20 and 160.
        for (int x = 12; x < FrameWidth - 14; x += 22) {
            p.drawRoundedRect(QRectF(x, 7, 10, 8), 2, 2);
            p.drawRoundedRect(QRectF(x, FrameHeight - 15, 10, 8), 2, 2);
        }
        break;
    case FrameStyle::Snow:
        p.setPen(QPen(fill(QColor(200, 225, 255)), 3));
        p.setBrush(fill(QColor(245, 250, 255)));
        p.drawRoundedRect(outer, 18, 18);
        break;
    case FrameStyle::Neon:
        // Outlines on one path, from wide and faint (width 8, alpha 40) to narrow and strong
        // (width 2, alpha 160), build up the glow. With a tint, the tint's own opacity is used
        // instead. The area between the line and the window stays transparent.
        for (int glow = 8; glow > 0; glow -= 2) {
            p.setPen(QPen(fill(QColor(255, 80, 200, 40 + 20 * (8 - glow))), glow));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(outer.adjusted(6, 6, -6, -6), 10, 10);
        }
        p.setPen(QPen(fill(QColor(255, 200, 250)), 2));
        p.drawRoundedRect(outer.adjusted(6, 6, -6, -6), 10, 10);
        break;
    case FrameStyle::Wood: {
        QLinearGradient wood(0, 0, FrameWidth, 0);
        wood.setColorAt(0, fill(QColor(140, 90, 50)));
        wood.setColorAt(0.5, fill(QColor(190, 130, 80)));
        wood.setColorAt(1, fill(QColor(130, 80, 45)));
        p.setPen(QPen(QColor(80, 50, 25), 2));
        p.setBrush(wood);
        p.drawRect(outer);
        break;
    }
    }
    // The window: a soft neutral fill shown where no thumbnail covers it.
    p.setPen(Qt::NoPen);
    // Painted after the decoration, because most styles fill their whole outer shape and would
    // otherwise cover the window.
    p.setBrush(QColor(40, 40, 48));
    p.drawRect(FrameWindow);
    return picture;
}

// --- Buttons ---------------------------------------------------------------------------

void drawSymbol(QPainter &p, Symbol symbol, const QRectF &box, const QColor &c)
{
    const double cx = box.center().x();
    const double cy = box.center().y();
    // Half the height of the symbol; the other measures are multiples of it, so a symbol scales
    // with its box. A button's box is 32 high, which gives 8.32, and the box of 200 in
    // noMenuPicture gives 52.
    const double s = box.height() * 0.26;
    const auto triangle = [&](double x, bool right) {
        // The sign alone turns the triangle around: the tip is at x + 0.7 * d and the base at x -
        // 0.7 * d, so x is the middle of its width of 1.4 * s.
        const double d = right ? s : -s;
        p.drawPolygon(QPolygonF{QPointF(x - d * 0.7, cy - s), QPointF(x + d * 0.7, cy),
                                QPointF(x - d * 0.7, cy + s)});
    };
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    switch (symbol) {
    case Symbol::Play:
        triangle(cx + 2, true);
        break;
    case Symbol::Next:
        // The triangles reach from -1.25 s to 1.25 s around the centre and overlap by 0.3 s in the
        // middle.
        triangle(cx - s * 0.55, true);
        triangle(cx + s * 0.55, true);
        break;
    case Symbol::Prior:
        triangle(cx + s * 0.55, false);
        triangle(cx - s * 0.55, false);
        break;
    case Symbol::First:
        // Bar and triangles together reach from -1.5 s to 1.5 s: the bar ends at -1.15 s, the
        // triangles cover -1.0 s to 0.4 s and 0.1 s to 1.5 s. Last is the mirror image, so both
        // look centred.
        p.drawRect(QRectF(cx - s * 1.5, cy - s, s * 0.35, s * 2));
        triangle(cx - s * 0.3, false);
        triangle(cx + s * 0.8, false);
        break;
    case Symbol::Last:
        p.drawRect(QRectF(cx + s * 1.15, cy - s, s * 0.35, s * 2));
        triangle(cx + s * 0.3, true);
        triangle(cx - s * 0.8, true);
        break;
    }
}

QImage drawButton(ButtonStyle style, Symbol symbol, const QColor &base, const QColor &mark)
{
    QImage picture = transparentPicture(ButtonWidth, ButtonHeight);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    // Inset, so the highlight outline along the button's edge lies on the light plate.
    const QRectF box(4, 4, ButtonWidth - 8, ButtonHeight - 8);
    // A light plate under the shape, where the highlight outline is drawn along the edge, so
    // the blue stands out on any page (rounder corners would leave the outline's corners off).
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(240, 240, 236));
    p.drawRoundedRect(QRectF(0, 0, ButtonWidth, ButtonHeight), 8, 8);
    // Light at the top and dark at the bottom makes the button look raised. base also sets the
    // Leaf outline, so callers get the highlighted and selected looks just by passing a lighter or
    // darker base.
    QLinearGradient shade(0, 0, 0, ButtonHeight);
    shade.setColorAt(0, base.lighter(140));
    shade.setColorAt(1, base.darker(120));
    switch (style) {
    case ButtonStyle::Bubble:
        p.setPen(QPen(QColor(255, 255, 255, 200), 2));
        p.setBrush(shade);
        p.drawRoundedRect(box, 18, 18);
        break;
    case ButtonStyle::Leaf: {
        // Runs through the middles of the four sides with the corners of the box as control
        // points, which gives a shape slightly fuller than an ellipse.
        QPainterPath leaf(QPointF(box.left(), box.center().y()));
        leaf.quadTo(box.topLeft(), QPointF(box.center().x(), box.top()));
        leaf.quadTo(box.topRight(), QPointF(box.right(), box.center().y()));
        leaf.quadTo(box.bottomRight(), QPointF(box.center().x(), box.bottom()));
        leaf.quadTo(box.bottomLeft(), QPointF(box.left(), box.center().y()));
        p.setPen(QPen(base.darker(150), 2));
        p.setBrush(shade);
        p.drawPath(leaf);
        break;
    }
    case ButtonStyle::Star:
        p.setPen(QPen(QColor(255, 240, 180), 2));
        p.setBrush(shade);
        p.drawEllipse(box);
        break;
    case ButtonStyle::Metal:
        p.setPen(QPen(QColor(60, 60, 60), 2));
        p.setBrush(shade);
        p.drawRect(box);
        break;
    }
    // Comes last, on top of the shape, and uses the inset box, so the symbol is centred on the
    // shape.
    drawSymbol(p, symbol, box, mark);
    return picture;
}

// --- Templates -------------------------------------------------------------------------

struct TemplateSpec
{
    // Folder level under menus/templates for specs that are not packages. The same word has to
    // appear in categoryNamesXml to get its translated names.
    QString category;
    // Folder name of the template. For packages it also names the .qrc file, so two packages must
    // not share it.
    QString entry;
    // This, germanName and caption go into XML attributes in double quotes without escaping, so
    // they must not contain a double quote, "&" or "<". An apostrophe, as in "Season's Greetings",
    // is fine.
    QString name;
    QString germanName;
    QString caption;
    QColor captionColor;
    // Used only in config.xml; the previews show the caption but no title names.
    QColor textColor;
    QString captionFont;
    // Must be at least 1, because layoutFor divides by a column count derived from it.
    int slotCount;
    // Called once for each page shape with the painter, width and height. It has to paint the
    // whole page, since the image it gets is not cleared beforehand.
    std::function<void(QPainter &, int, int)> background;
    FrameStyle frame;
    ButtonStyle buttons;
    QColor buttonColor;
    // True sends the folder to the staging directory and adds a .qrc file for it; false puts it
    // straight into the resource directory.
    bool package;
    QColor panelColor; // dark panels under the texts
};

QString rgb(const QColor &c)
{
    // Gives red, green and blue as decimals, for example "255,230,140". The alpha value is
    // dropped, so only opaque colours survive the trip.
    return QString("%1,%2,%3").arg(c.red()).arg(c.green()).arg(c.blue());
}

// Positions in page pixels. frames and texts run in parallel: entry k of both belongs to title k.
// config.xml, the plates painted into the background and the preview all take their positions from
// layoutFor, which keeps them in line with each other.
struct Layout
{
    QRect safe;                 // the title-safe area: what carries meaning stays inside
    QList<QRect> frames;
    QList<QRect> texts;
    QRect caption;
    QList<QRect> buttons; // First, Prior, Play, Next, Last
};

// A television may crop a tenth of the picture on each side.
constexpr int SafeTop = TemplateHeight / 10;
// For a height of 576 the area runs from 57 to 519.
constexpr int SafeBottom = TemplateHeight - TemplateHeight / 10;
constexpr int TextHeight = 26;
constexpr int TextGap = 6;
// Light plates under frames and buttons reach this far past them: the blue highlight outline
// is drawn just outside a frame and along a button's edge, and must stand out on them.
constexpr int PlateMargin = 7;

// The caption at the top and the button row at the bottom of the title-safe area, the titles
// in a grid between them; a 16:9 page puts more titles side by side.
Layout layoutFor(int slotCount, int width)
{
    Layout layout;
    const int safeLeft = width / 10;
    layout.safe = QRect(safeLeft, SafeTop, width - 2 * safeLeft, SafeBottom - SafeTop);
    layout.caption = QRect(layout.safe.left() + 8, SafeTop + 6, layout.safe.width() - 16, 48);
    // Fixed from the bottom up: 519 - 8 - 40 = 471. The title grid then has to fit between the
    // caption and this row.
    const int buttonTop = SafeBottom - 8 - ButtonHeight;
    // Centres five buttons of 64 with four gaps of 16, 384 pixels in all: on the 720 page the row
    // starts at (720 - 384) / 2 = 168. The 16 appears again in the loop below.
    const int start = (width - (5 * ButtonWidth + 4 * 16)) / 2;
    for (int i = 0; i < 5; ++i)
        layout.buttons << QRect(start + i * (ButtonWidth + 16), buttonTop, ButtonWidth, ButtonHeight);

    const bool wide = width > 720;
    // The wide page uses one row for up to four titles and two rows beyond that. The narrow page
    // goes 1, 2, 2, 2, 3, 3 and then 4 columns. Eight titles thus give 4 columns and 2 rows on
    // both.
    const int columns = wide ? (slotCount <= 4 ? slotCount : (slotCount + 1) / 2)
                             : (slotCount <= 2 ? slotCount : slotCount <= 4 ? 2
                                                          : slotCount <= 6 ? 3 : 4);
    // Division rounded up, so a partly filled last row still counts: 5 titles in 3 columns need (5
    // + 2) / 3 = 2 rows.
    const int rows = (slotCount + columns - 1) / columns;
    const int gapX = 28, gapY = 14;
    const int areaTop = layout.caption.bottom() + 18;
    const int areaBottom = buttonTop - 18;
    // The margin is taken off on both sides so that the light rims of the outermost frames stay
    // inside the title-safe area too.
    const int widest = (layout.safe.width() - 2 * PlateMargin - (columns - 1) * gapX) / columns;
    // What is left for a frame once the gaps between rows, and the name with its gap, are taken
    // off. For 2 rows on the 720 page: (453 - 128 - 14) / 2 - 6 - 26 = 123.
    const int tallest = (areaBottom - areaTop - (rows - 1) * gapY) / rows - TextGap - TextHeight;
    // The tighter of the two limits wins. Six titles on the 720 page: widest is 168, which would
    // allow a height of 126, but tallest is 123, so frames become 164 x 123 and keep 4:3. With two
    // titles the cap of 180 applies.
    const int frameHeight = qMin(qMin(tallest, widest * 3 / 4), 180);
    const int frameWidth = frameHeight * 4 / 3;
    const int rowHeight = frameHeight + TextGap + TextHeight + gapY;
    // Centres the grid vertically. rowHeight includes a gap below the row, which the last row does
    // not need, so one gapY is taken off again.
    const int top = areaTop + (areaBottom - areaTop - (rows * rowHeight - gapY)) / 2;
    for (int k = 0; k < slotCount; ++k) {
        const int column = k % columns;
        const int row = k / columns;
        // Counts the titles in this row so that a short last row is centred by itself: with 5
        // titles in 3 columns, the second row holds min(3, 5 - 3) = 2.
        const int inRow = qMin(columns, slotCount - row * columns);
        const int rowLeft = (width - (inRow * frameWidth + (inRow - 1) * gapX)) / 2;
        const QRect frame(rowLeft + column * (frameWidth + gapX), top + row * rowHeight, frameWidth,
                          frameHeight);
        layout.frames << frame;
        // A name is never wider than its frame, so neighbours keep apart.
        layout.texts << QRect(frame.x(), frame.bottom() + 1 + TextGap, frame.width(), TextHeight);
    }
    return layout;
}

// What makes texts and highlights readable on any background: a dark band under the caption
// and under each row of names; light rims around the frames and along the buttons' right and
// bottom edges, where the blue highlight outline is drawn (buttons carry a light plate of
// their own under their shape).
void drawReadingAids(QPainter &p, const Layout &layout, const QColor &panel)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QColor light(236, 236, 232);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(light, PlateMargin));
    for (const QRect &frame : layout.frames) {
        // Comes to 2.5, so the line runs 3.5 pixels outside the frame. A pen of 7 centred there
        // covers just the band from the frame's edge to PlateMargin beyond it.
        const double inset = PlateMargin / 2.0 - 1;
        p.drawRoundedRect(QRectF(frame).adjusted(-inset - 1, -inset - 1, inset + 1, inset + 1), 10,
                          10);
    }
    p.setPen(QPen(light, 3));
    // The shifted outline with its 3 pixel pen reaches 3 pixels past the right and bottom edges
    // but only 1 past the left and top.
    for (const QRect &button : layout.buttons)
        p.drawRoundedRect(QRectF(button).adjusted(0.5, 0.5, 1.5, 1.5), 9, 9);
    QColor shade = panel;
    // Not quite opaque, so a hint of the picture shows through the panels.
    shade.setAlpha(225);
    p.setPen(Qt::NoPen);
    p.setBrush(shade);
    p.drawRoundedRect(QRect(layout.safe.left(), layout.caption.top() - 4, layout.safe.width(),
                            layout.caption.height() + 8),
                      14, 14);
    // One band under all the names of a row.
    QMap<int, QRect> rows;
    // Names of one row share the same top, which serves as the key. A new key starts as a null
    // rectangle, and joining that with a text gives the text itself. Six titles in two rows end up
    // as two bands.
    for (const QRect &text : layout.texts)
        rows[text.top()] |= text;
    for (const QRect &row : std::as_const(rows))
        p.drawRoundedRect(row.adjusted(-6, -1, 6, 2), 8, 8);
    p.restore();
}

QString configXml(const TemplateSpec &spec)
{
    QString xml;
    QTextStream out(&xml);
    out << "<Template name=\"" << spec.name << "\">\n";
    out << "  <Language><Elems><Elem flag=\"de\" name=\"" << spec.germanName
        << "\"/></Elems></Language>\n";
    // Size of the frame picture and of its window as drawn, in contrast to the scaled values
    // written for the titles below.
    out << QString("  <Frame_org_rect w=\"%1\" h=\"%2\" v_x=\"%3\" v_y=\"%4\" v_w=\"%5\" "
                   "v_h=\"%6\"/>\n")
               .arg(FrameWidth)
               .arg(FrameHeight)
               .arg(FrameWindow.x())
               .arg(FrameWindow.y())
               .arg(FrameWindow.width())
               .arg(FrameWindow.height());
    for (int aspect = 0; aspect < 2; ++aspect) {
        const int width = WidthForAspect[aspect];
        const Layout layout = layoutFor(spec.slotCount, width);
        out << "  <" << AspectSection[aspect] << " preview=\"preview_" << AspectSuffix[aspect]
            << ".png\">\n";
        out << QString("    <Background file=\"bg_%1.png\" w=\"%2\" h=\"%3\"/>\n")
                   .arg(AspectSuffix[aspect])
                   .arg(width)
                   .arg(TemplateHeight);
        const QRect c = layout.caption;
        // Passing the three strings in one arg call replaces them together, so a percent sign in a
        // caption is not mistaken for a placeholder.
        out << QString("    <Caption x=\"%1\" y=\"%2\" w=\"%3\" h=\"%4\" font=\"%5\" "
                       "fontsize=\"26\" bold=\"true\" italic=\"false\" name=\"%6\" "
                       "color=\"%7\"/>\n")
                   .arg(c.x())
                   .arg(c.y())
                   .arg(c.width())
                   .arg(c.height())
                   .arg(spec.captionFont, spec.caption, rgb(spec.captionColor));
        out << "    <Titles>\n";
        for (int k = 0; k < spec.slotCount; ++k) {
            const QRect f = layout.frames.at(k);
            const QRect t = layout.texts.at(k);
            // The thumbnail window in the frame rect's own coordinates.
            const QRect v(f.width() * FrameWindow.x() / FrameWidth,
                          f.height() * FrameWindow.y() / FrameHeight,
                          f.width() * FrameWindow.width() / FrameWidth,
                          f.height() * FrameWindow.height() / FrameHeight);
            // The window is scaled with the frame, multiplying before dividing because these are
            // integers and the fraction is cut off. A frame of 164 x 123 gets x = 164 * 20 / 240 =
            // 13, y = 13, w = 136 and h = 95. All titles share the same three pictures.
            out << QString("      <Title name=\"frame.png\" highlight=\"frame_h.png\" "
                           "selected=\"frame_s.png\" x=\"%1\" y=\"%2\" w=\"%3\" h=\"%4\" "
                           "v_x=\"%5\" v_y=\"%6\" v_w=\"%7\" v_h=\"%8\">\n")
                       .arg(f.x())
                       .arg(f.y())
                       .arg(f.width())
                       .arg(f.height())
                       .arg(v.x())
                       .arg(v.y())
                       .arg(v.width())
                       .arg(v.height());
            out << QString("        <Text x=\"%1\" y=\"%2\" w=\"%3\" h=\"%4\" font=\"Arial\" "
                           "fontsize=\"13\" bold=\"true\" italic=\"false\" color=\"%5\"/>\n")
                       .arg(t.x())
                       .arg(t.y())
                       .arg(t.width())
                       .arg(t.height())
                       .arg(rgb(spec.textColor));
            out << "      </Title>\n";
        }
        out << "    </Titles>\n    <Navigation_buttons>\n";
        for (int i = 0; i < 5; ++i) {
            const QRect b = layout.buttons.at(i);
            const QString file = ButtonFile[i];
            const QString stem = file.left(file.size() - 4);
            // file and stem are filled in by one call and the numbers after that; arg replaces
            // both occurrences of %2. The names must match those writeTemplate saves.
            out << QString("      <Button name=\"%1\" highlight=\"%2_h.png\" selected=\"%2_s.png\" "
                           "x=\"%3\" y=\"%4\" w=\"%5\" h=\"%6\"/>\n")
                       .arg(file, stem)
                       .arg(b.x())
                       .arg(b.y())
                       .arg(b.width())
                       .arg(b.height());
        }
        out << "    </Navigation_buttons>\n";
        out << "  </" << AspectSection[aspect] << ">\n";
    }
    out << "</Template>\n";
    return xml;
}

// A stand-in photo for previews: a small landscape.
QImage samplePhoto(int index)
{
    // As large as FrameWindow, so composePage draws it without scaling. No fill is needed since
    // the sky covers the whole picture.
    QImage photo(200, 140, QImage::Format_ARGB32);
    QPainter p(&photo);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor skies[] = {QColor(120, 190, 250), QColor(250, 180, 120), QColor(160, 140, 230)};
    sky(p, 200, 140, skies[index % 3], QColor(230, 240, 255));
    // The index shifts the wave and so gives neighbouring photos different hills; the sky colours
    // repeat after three.
    hill(p, 200, 140, 95, 10, index, QColor(90, 160, 80));
    sun(p, QPointF(150, 40), 14, QColor(255, 230, 100));
    return photo;
}

QImage composePage(const TemplateSpec &spec,
                   int aspect,
                   const QImage &background,
                   const QImage &frame,
                   const QList<QImage> &buttons)
{
    const int width = WidthForAspect[aspect];
    const Layout layout = layoutFor(spec.slotCount, width);
    QImage page(width, TemplateHeight, QImage::Format_ARGB32);
    QPainter p(&page);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // This background already holds the plates and dark panels, so they are not drawn again here.
    p.drawImage(page.rect(), background);
    for (int k = 0; k < spec.slotCount; ++k) {
        // A copy for this title only. QImage shares its pixels until one copy is painted on, so
        // frame itself stays without a photo.
        QImage slot = frame;
        {
            // The inner block ends this painter before slot is used as a source for the page.
            QPainter sp(&slot);
            sp.drawImage(FrameWindow, samplePhoto(k));
        }
        p.drawImage(layout.frames.at(k), slot);
    }
    for (int i = 0; i < 5; ++i)
        p.drawImage(layout.buttons.at(i), buttons.at(i));
    QFont font(spec.captionFont);
    // The preview has its own size in pixels, independent of the fontsize in configXml; changing
    // one does not change the other.
    font.setPixelSize(34);
    font.setBold(true);
    p.setFont(font);
    p.setPen(spec.captionColor);
    p.drawText(layout.caption, Qt::AlignCenter, spec.caption);
    return page;
}

bool writeTemplate(const TemplateSpec &spec, const QString &folder)
{
    // From here on "ok && ..." skips further writing once something has failed, and the first
    // failure decides the result. The drawing that stands outside these chains still runs.
    bool ok = writeText(folder + "/config.xml", configXml(spec));
    const QImage frame = drawFrame(spec.frame);
    ok = ok && save(frame, folder + "/frame.png");
    // White marks the highlighted state and, in the next line, yellow the selected one; both keep
    // the geometry of the plain frame, so they can replace it in place.
    ok = ok && save(drawFrame(spec.frame, QColor(255, 255, 255)), folder + "/frame_h.png");
    ok = ok && save(drawFrame(spec.frame, QColor(255, 220, 0)), folder + "/frame_s.png");
    QList<QImage> buttons;
    for (int i = 0; i < 5; ++i) {
        const QString stem = QString(ButtonFile[i]).chopped(4);
        const QImage button =
            drawButton(spec.buttons, Symbol(i), spec.buttonColor, QColor(255, 255, 255));
        // Kept even when saving fails, because the strip and composePage read this list by index.
        buttons << button;
        ok = ok && save(button, folder + "/" + ButtonFile[i]);
        ok = ok && save(drawButton(spec.buttons, Symbol(i), spec.buttonColor.lighter(150),
                                   QColor(255, 255, 0)),
                        folder + "/" + stem + "_h.png");
        ok = ok && save(drawButton(spec.buttons, Symbol(i), spec.buttonColor.darker(150),
                                   QColor(255, 255, 255)),
                        folder + "/" + stem + "_s.png");
    }
    // Shows three of the five buttons, Prior, Play and Next, side by side in 192 x 40 pixels. The
    // loop starts at 1, hence the i - 1 in the position.
    QImage strip = transparentPicture(3 * ButtonWidth, ButtonHeight);
    {
        QPainter p(&strip);
        for (int i = 1; i < 4; ++i)
            p.drawImage(QPoint((i - 1) * ButtonWidth, 0), buttons.at(i));
    }
    ok = ok && save(strip, folder + "/btn_preview.png");
    for (int aspect = 0; aspect < 2; ++aspect) {
        // Not cleared, so spec.background must cover it completely. The artwork goes first and the
        // reading aids on top.
        QImage background(WidthForAspect[aspect], TemplateHeight, QImage::Format_ARGB32);
        {
            QPainter p(&background);
            p.setRenderHint(QPainter::Antialiasing);
            spec.background(p, background.width(), background.height());
            drawReadingAids(p, layoutFor(spec.slotCount, background.width()), spec.panelColor);
        }
        ok = ok && save(background, folder + QString("/bg_%1.png").arg(AspectSuffix[aspect]));
        const QImage page = composePage(spec, aspect, background, frame, buttons);
        // Ignoring the aspect ratio is intended: 720 x 576 is 5:4 in pixels and has to be squeezed
        // to the 4:3 of 160 x 120. 1024 x 576 fits 160 x 90 without distortion.
        const QSize previewSize = aspect == 0 ? QSize(160, 120) : QSize(160, 90);
        ok = ok && save(page.scaled(previewSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation),
                        folder + QString("/preview_%1.png").arg(AspectSuffix[aspect]));
    }
    return ok;
}

// A resource collection listing every file of a staged package at the package's top level.
bool writeQrc(const QString &folder, const QString &qrcPath)
{
    QString xml = "<RCC>\n  <qresource prefix=\"/\">\n";
    // Lists what is in the folder now, so the template has to be written first. Sorting by name
    // keeps the output the same from run to run.
    const QStringList files = QDir(folder).entryList(QDir::Files, QDir::Name);
    for (const QString &file : files)
        xml += QString("    <file alias=\"%1\">%2</file>\n").arg(file, QDir(folder).filePath(file));
    xml += "  </qresource>\n</RCC>\n";
    // main places this file next to the folder, not in it, so it does not get listed itself.
    return writeText(qrcPath, xml);
}

QList<TemplateSpec> templates()
{
    // Captions and names are light, on the dark panels drawn under them.
    const QColor white(255, 255, 255);
    // Values are matched to the fields of TemplateSpec by position. Several neighbours have the
    // same type, such as captionColor and textColor, so the compiler will not notice a swap.
    // Birthday, Winter and Wedding are the packages.
    return {
        {"Animal", "Meadow", "Happy Meadow", "Fröhliche Wiese", "Our Holidays", white,
         QColor(235, 255, 215), "Arial", 6, drawMeadow, FrameStyle::Polaroid, ButtonStyle::Leaf,
         QColor(90, 170, 60), false, QColor(25, 60, 20)},
        {"Animal", "PawPrints", "Paw Prints", "Pfotenabdrücke", "Family Pets",
         QColor(255, 235, 210), white, "Times New Roman", 4, drawPawPrints, FrameStyle::Wood,
         ButtonStyle::Bubble, QColor(200, 110, 50), false, QColor(70, 35, 15)},
        {"Scenery", "Seaside", "Seaside Holiday", "Urlaub am Meer", "Summer by the Sea", white,
         QColor(225, 245, 255), "Arial", 4, drawSeaside, FrameStyle::Polaroid, ButtonStyle::Bubble,
         QColor(30, 130, 200), false, QColor(10, 45, 85)},
        {"Scenery", "Mountains", "Mountain Trip", "Bergtour", "Up in the Mountains",
         QColor(255, 245, 230), white, "Times New Roman", 6, drawMountains, FrameStyle::Snow,
         ButtonStyle::Metal, QColor(90, 80, 140), false, QColor(30, 25, 55)},
        {"Festival", "Birthday", "Birthday Party", "Geburtstagsfeier", "Happy Birthday!", white,
         QColor(255, 230, 250), "Arial", 6, drawBirthday, FrameStyle::Rounded, ButtonStyle::Star,
         QColor(230, 60, 120), true, QColor(80, 20, 75)},
        {"Festival", "Winter", "Winter Holidays", "Winterferien", "Season's Greetings",
         QColor(255, 230, 140), QColor(230, 240, 255), "Times New Roman", 4, drawWinter,
         FrameStyle::Gold, ButtonStyle::Star, QColor(180, 30, 40), true, QColor(8, 12, 40)},
        {"Festival", "Wedding", "Wedding Day", "Hochzeitstag", "Just Married",
         QColor(255, 240, 200), white, "Times New Roman", 4, drawWedding, FrameStyle::Gold,
         ButtonStyle::Bubble, QColor(200, 120, 150), true, QColor(90, 40, 60)},
        {"Plant", "Garden", "Spring Garden", "Frühlingsgarten", "In the Garden", white,
         QColor(240, 255, 225), "Arial", 6, drawGarden, FrameStyle::Rounded, ButtonStyle::Leaf,
         QColor(70, 150, 60), false, QColor(30, 70, 30)},
        {"Plant", "Autumn", "Autumn Leaves", "Herbstlaub", "Autumn Walks", QColor(255, 230, 170),
         white, "Times New Roman", 8, drawAutumn, FrameStyle::Wood, ButtonStyle::Leaf,
         QColor(190, 90, 30), false, QColor(70, 30, 10)},
        {"City", "CityLights", "City Lights", "Lichter der Stadt", "City Trip",
         QColor(255, 220, 150), QColor(255, 230, 200), "Arial", 8, drawCityLights, FrameStyle::Neon,
         ButtonStyle::Metal, QColor(70, 40, 110), false, QColor(15, 10, 35)},
        {"City", "Skyline", "Skyline by Day", "Skyline am Tag", "Out in Town", white,
         QColor(230, 240, 255), "Arial", 6, drawSkyline, FrameStyle::Polaroid, ButtonStyle::Metal,
         QColor(50, 90, 160), false, QColor(20, 40, 80)},
        {"Other", "Classic", "Classic Cinema", "Kinoklassiker", "Home Movies",
         QColor(240, 200, 110), QColor(240, 220, 180), "Times New Roman", 2, drawClassic,
         FrameStyle::Film, ButtonStyle::Metal, QColor(120, 30, 40), false, QColor(10, 3, 5)},
    };
}

QString buttonSetXml(const QStringList &variants)
{
    // Same order as ButtonFile and Symbol, since kind indexes both arrays here.
    const char *groups[] = {"Button_First", "Button_Prior", "Button_Play", "Button_Next",
                            "Button_Last"};
    QString xml = "<ButtonSet>\n";
    for (int kind = 0; kind < 5; ++kind) {
        xml += QString("  <%1>\n").arg(groups[kind]);
        for (const QString &variant : variants) {
            // Gives, for example, "btn_play_2". writeButtonSet builds its file names in the same
            // way, so the two must be changed together.
            const QString stem = QString(ButtonFile[kind]).chopped(4) + "_" + variant;
            xml += QString("    <Button name=\"%1.png\" highlight=\"%1_h.png\" "
                           "selected=\"%1_s.png\"/>\n")
                       .arg(stem);
        }
        xml += QString("  </%1>\n").arg(groups[kind]);
    }
    return xml + "</ButtonSet>\n";
}

bool writeButtonSet(const QString &folder, ButtonStyle style, const QList<QColor> &colours)
{
    QStringList variants;
    bool ok = true;
    for (int v = 0; v < colours.size(); ++v) {
        // Colours are numbered from 1 in the order given; the number becomes part of the file
        // names.
        const QString variant = QString::number(v + 1);
        variants << variant;
        // Five buttons in three states: two colours make 30 pictures.
        for (int kind = 0; kind < 5; ++kind) {
            const QString stem =
                folder + "/" + QString(ButtonFile[kind]).chopped(4) + "_" + variant;
            ok = ok &&
                 save(drawButton(style, Symbol(kind), colours.at(v), Qt::white), stem + ".png");
            ok = ok && save(drawButton(style, Symbol(kind), colours.at(v).lighter(150), Qt::yellow),
                            stem + "_h.png");
            ok = ok && save(drawButton(style, Symbol(kind), colours.at(v).darker(150), Qt::white),
                            stem + "_s.png");
        }
    }
    // Written last and only when all pictures were saved, so a failed run does not write a new
    // list pointing to missing files.
    return ok && writeText(folder + "/config.xml", buttonSetXml(variants));
}

bool writeFrameSet(const QString &folder, const QList<FrameStyle> &styles)
{
    QString xml = "<FrameSet>\n";
    bool ok = true;
    for (int i = 0; i < styles.size(); ++i) {
        const QString stem = QString("frame_%1").arg(i + 1);
        ok = ok && save(drawFrame(styles.at(i)), folder + "/" + stem + ".png");
        ok = ok && save(drawFrame(styles.at(i), Qt::white), folder + "/" + stem + "_h.png");
        ok = ok &&
             save(drawFrame(styles.at(i), QColor(255, 220, 0)), folder + "/" + stem + "_s.png");
        // Unlike in a template, the frame is listed at its own size, so the window goes in without
        // scaling. The stem fills all three uses of %1.
        xml += QString("  <Frame name=\"%1.png\" highlight=\"%1_h.png\" selected=\"%1_s.png\" "
                       "w=\"%2\" h=\"%3\" v_x=\"%4\" v_y=\"%5\" v_w=\"%6\" v_h=\"%7\"/>\n")
                   .arg(stem)
                   .arg(FrameWidth)
                   .arg(FrameHeight)
                   .arg(FrameWindow.x())
                   .arg(FrameWindow.y())
                   .arg(FrameWindow.width())
                   .arg(FrameWindow.height());
    }
    xml += "</FrameSet>\n";
    return ok && writeText(folder + "/config.xml", xml);
}

QString categoryNamesXml()
{
    const struct
    {
        // category is used as an element name, so it must be a valid XML name without spaces, and
        // equal to the folder name used in templates().
        const char *category, *german, *french;
    } names[] = {{"Animal", "Tiere", "Animaux"},
                 {"Scenery", "Landschaften", "Paysages"},
                 {"Festival", "Feste", "Fêtes"},
                 {"Plant", "Pflanzen", "Plantes"},
                 {"City", "Städte", "Villes"},
                 {"Other", "Sonstige", "Autres"}};
    QString xml = "<TemplateNames>\n";
    for (const auto &n : names)
        xml += QString("  <%1>\n    <Template flag=\"de\" name=\"%2\"/>\n"
                       "    <Template flag=\"fr\" name=\"%3\"/>\n  </%1>\n")
                   .arg(n.category, n.german, n.french);
    return xml + "</TemplateNames>\n";
}

// The picture shown in place of a menu when the disc has none.
QImage noMenuPicture()
{
    QImage picture(720, 576, QImage::Format_ARGB32);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    sky(p, 720, 576, QColor(40, 50, 70), QColor(15, 18, 28));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 40));
    p.drawEllipse(QPointF(360, 260), 110, 110);
    // The box has the same centre as the disc, (360, 260), so the symbol sits in the middle of it.
    drawSymbol(p, Symbol::Play, QRectF(260, 160, 200, 200), QColor(255, 255, 255, 200));
    return picture;
}

} // namespace

int main(int argc, char **argv)
{
    // Needed for the text in the previews, as fonts require a QGuiApplication. It comes before the
    // count is checked because it removes the options Qt knows, such as -platform, from argc; only
    // the two folders should remain.
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        qCritical("usage: menuvane-templategen <resource dir> <package staging dir>");
        // Exit codes: 2 for a wrong call, 1 when something could not be written, 0 for success.
        return 2;
    }
    const QString resources = QString::fromLocal8Bit(argv[1]);
    const QString staging = QString::fromLocal8Bit(argv[2]);
    const QString menus = resources + "/menus";
    bool ok = true;
    for (const TemplateSpec &spec : templates()) {
        if (spec.package) {
            const QString folder = staging + "/" + spec.entry;
            // Deletes whatever is under this name in the staging directory. writeQrc lists all
            // files in the folder, so leftovers from an earlier run would end up in the package.
            // This is not tied to ok and happens even after an earlier failure.
            QDir(folder).removeRecursively();
            ok = ok && writeTemplate(spec, folder);
            ok = ok && writeQrc(folder, staging + "/" + spec.entry + ".qrc");
        } else {
            // These folders are not emptied first: files are overwritten, but ones that are no
            // longer produced stay until removed by hand.
            ok =
                ok && writeTemplate(spec, menus + "/templates/" + spec.category + "/" + spec.entry);
        }
    }
    ok = ok && writeText(menus + "/templates/templatename.xml", categoryNamesXml());
    ok = ok && writeButtonSet(menus + "/buttons/Bubbles", ButtonStyle::Bubble,
                              {QColor(40, 130, 220), QColor(230, 70, 120)});
    ok = ok && writeButtonSet(menus + "/buttons/Stars", ButtonStyle::Star,
                              {QColor(240, 170, 20), QColor(120, 60, 200)});
    ok = ok && writeFrameSet(menus + "/frames/Classic",
                             {FrameStyle::Polaroid, FrameStyle::Gold, FrameStyle::Wood});
    ok = ok && writeFrameSet(menus + "/frames/Fun",
                             {FrameStyle::Rounded, FrameStyle::Neon, FrameStyle::Snow});
    ok = ok && save(noMenuPicture(), resources + "/menu.png");
    return ok ? 0 : 1;
}
