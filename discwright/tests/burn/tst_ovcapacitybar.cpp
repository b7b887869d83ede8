/*
 * Checks a bar that draws a file size as green, yellow and red zones, with grey for the rest of
 * the scale. The bar keeps its zone ends as whole ten-thousandths of the scale, and the tests
 * check these numbers as well as the pixels and the tooltip that follow from them. Tests build
 * their own bar, give it a size through on_setPos where they need one, and call grab, which makes
 * a widget paint without being shown. Painting also sets the tooltip, so the tooltip texts are
 * compared after a grab.
 */
#include "ovcapacitybar.h"

#include <QImage>
#include <QPixmap>
#include <QtTest>

namespace {

const QString kD5Tip = "The file size is less than the capacity of D5 disc";
const QString kD9Tip = "The file size is less than the capacity of D9 disc";
const QString kBeyondTip = "The file size is beyond the capacity of D9 disc";
// The 64-bit type matters: 5 * GiB is 5368709120, which would overflow a 32-bit int.
const quint64 GiB = 1073741824ULL;

// scaleLabels() returns ten entries and the last one is empty, so the tests write out nine and add
// the tenth here.
QStringList labels(const QStringList &first9)
{
    return first9 + QStringList{QString()};
}

// Builds the labels of a scale of 10 * step GiB: step 2 gives 2GB, 4GB and so on up to 18GB for
// the 20 GiB scale. The 5 GiB scale moves in halves, so its labels are written out instead.
QStringList stepLabels(int step)
{
    QStringList texts;
    for (int k = 1; k <= 9; ++k)
        texts << QString("%1GB").arg(k * step);
    return labels(texts);
}

// QColor built from a pixel value ignores alpha and is opaque, so the comparison with a bar colour
// depends on red, green and blue alone.
QColor pixel(const QImage &image, int x, int y)
{
    return QColor(image.pixel(x, y));
}

} // namespace

// Qt Test runs the private slots as tests, but a slot ending in _data only fills the table for the
// slot it is named after, which then runs once for each row.
class TestOvCapacityBar : public QObject
{
    Q_OBJECT

private slots:
    void defaults();
    void scaleAndZones_data();
    void scaleAndZones();
    void zoneEdgesInPixels_data();
    void zoneEdgesInPixels();
    void showYellowTakesEffectLater();
    void narrowBarPaintsOnlyItsBorder_data();
    void narrowBarPaintsOnlyItsBorder();
    void styleSheetSetsColours();
    void boldLabels();
};

void TestOvCapacityBar::defaults()
{
    OvCapacityBar bar;
    QCOMPARE(bar.minimumHeight(), 25);
    QCOMPARE(bar.maximumHeight(), 25);
    QCOMPARE(bar.borderColor(), QColor(11, 21, 117));
    QCOMPARE(bar.scaleLineColor(), QColor(0, 0, 0));
    QCOMPARE(bar.scaleTextColor(), QColor(0, 0, 0));
    QCOMPARE(bar.nullColor(), QColor(180, 175, 169));
    QCOMPARE(bar.greenColor(), QColor(106, 242, 109));
    QCOMPARE(bar.yellowColor(), QColor(253, 249, 96));
    QCOMPARE(bar.redColor(), QColor(247, 43, 6));
    QCOMPARE(bar.scaleTextSize(), 7);
    QCOMPARE(bar.scaleTextBold(), 0);
    // No position has been set, so no scale has been computed yet, although the labels are already
    // those of the 5 GiB scale.
    QCOMPARE(bar.scaleMaximum(), 0ULL);
    QCOMPARE(bar.scaleLabels(),
             labels({"0.5GB", "1GB", "1.5GB", "2GB", "2.5GB", "3GB", "3.5GB", "4GB", "4.5GB"}));
    // Painting before any position: border, grey bar, no tooltip.
    bar.resize(402, 25);
    const QImage image = bar.grab().toImage();
    QCOMPARE(pixel(image, 0, 0), bar.borderColor());
    QCOMPARE(pixel(image, 100, 20), bar.nullColor());
    QCOMPARE(bar.toolTip(), QString());
    // The properties are the meta-object's, as skins set them.
    QCOMPARE(bar.property("redColor").value<QColor>(), QColor(247, 43, 6));
    // setProperty returns true only for a property declared in the class; an unknown name would
    // become a dynamic property and return false.
    QVERIFY(bar.setProperty("scaleTextSize", 9));
    QCOMPARE(bar.scaleTextSize(), 9);
}

// A zone end is bytes * 10000 / scale, rounded down. Green stops at the D5 mark of 4700000000
// bytes and yellow at the D9 mark of 8500000000. One unit is 536870.912 bytes on the 5 GiB scale
// and 1073741.824 on the 10 GiB scale.
void TestOvCapacityBar::scaleAndZones_data()
{
    // A streamed value must have exactly the type of its column, hence the ULL on the literals: a
    // plain int in a quint64 column fails an assertion.
    QTest::addColumn<quint64>("position");
    QTest::addColumn<int>("dispType");
    QTest::addColumn<bool>("showYellow");
    QTest::addColumn<quint64>("scale");
    QTest::addColumn<QStringList>("scaleLabels");
    QTest::addColumn<quint64>("green");
    QTest::addColumn<quint64>("yellow");
    QTest::addColumn<quint64>("red");
    QTest::addColumn<QString>("tip");

    const QStringList half =
        labels({"0.5GB", "1GB", "1.5GB", "2GB", "2.5GB", "3GB", "3.5GB", "4GB", "4.5GB"});
    const quint64 s5 = 5 * GiB, s10 = 10 * GiB;
    // With no bytes to show, the display type alone picks the scale: 0 gives 5 GiB and 1 gives 10
    // GiB.
    QTest::newRow("empty, D5 scale")
        << 0ULL << 0 << true << s5 << half << 0ULL << 0ULL << 0ULL << QString();
    QTest::newRow("empty, D9 scale")
        << 0ULL << 1 << true << s10 << stepLabels(1) << 0ULL << 0ULL << 0ULL << QString();
    // 536870 / 536870.912 rounds down to 0, so the file is treated like an empty one, without
    // green or tooltip. One byte more makes the first unit.
    QTest::newRow("under one unit")
        << 536870ULL << 0 << true << s5 << half << 0ULL << 0ULL << 0ULL << QString();
    QTest::newRow("one unit") << 536871ULL << 0 << true << s5 << half << 1ULL << 0ULL << 0ULL
                              << kD5Tip;
    // 4700000000 / 536870.912 = 8754.4, so the D5 mark is unit 8754 here and 4377 on the 10 GiB
    // scale.
    QTest::newRow("D5 mark") << 4700000000ULL << 0 << true << s5 << half << 8754ULL << 0ULL << 0ULL
                             << kD5Tip;
    // The file is over the mark but still inside unit 8754, which ends at 4700304834.56. Yellow
    // then ends where green ends, has no width, and the tooltip stays with D5. The next byte
    // starts unit 8755.
    QTest::newRow("past D5, same unit")
        << 4700304834ULL << 0 << true << s5 << half << 8754ULL << 8754ULL << 0ULL << kD5Tip;
    QTest::newRow("first yellow unit")
        << 4700304835ULL << 0 << true << s5 << half << 8754ULL << 8755ULL << 0ULL << kD9Tip;
    // The last byte before the scale changes rounds down to 9999. At exactly 5 GiB the scale
    // doubles, and the file fills only 5000 units.
    QTest::newRow("last byte under 5 GiB")
        << 5 * GiB - 1 << 0 << true << s5 << half << 8754ULL << 9999ULL << 0ULL << kD9Tip;
    QTest::newRow("5 GiB") << 5 * GiB << 0 << true << s10 << stepLabels(1) << 4377ULL << 5000ULL
                           << 0ULL << kD9Tip;
    QTest::newRow("1 GB on the D9 scale")
        << 1000000000ULL << 1 << true << s10 << stepLabels(1) << 931ULL << 0ULL << 0ULL << kD5Tip;
    QTest::newRow("D9 mark") << 8500000000ULL << 0 << true << s10 << stepLabels(1) << 4377ULL
                             << 7916ULL << 0ULL << kD9Tip;
    // The same rounding at the D9 mark: unit 7917 starts at 8500814020.6, so red is still empty
    // here and gets its first unit one byte later.
    QTest::newRow("past D9, same unit") << 8500814020ULL << 0 << true << s10 << stepLabels(1)
                                        << 4377ULL << 7916ULL << 7916ULL << kD9Tip;
    QTest::newRow("first red unit") << 8500814021ULL << 0 << true << s10 << stepLabels(1) << 4377ULL
                                    << 7916ULL << 7917ULL << kBeyondTip;
    // From 10 GiB on, the scale is the next multiple of 10 GiB above the size: 10 GiB gives 20 and
    // 25 GiB gives 30. The marks shrink with it, D9 from unit 7916 to 3958.
    QTest::newRow("10 GiB") << 10 * GiB << 0 << true << 20 * GiB << stepLabels(2) << 2188ULL
                            << 3958ULL << 5000ULL << kBeyondTip;
    QTest::newRow("12 GiB") << 12 * GiB << 1 << true << 20 * GiB << stepLabels(2) << 2188ULL
                            << 3958ULL << 6000ULL << kBeyondTip;
    QTest::newRow("25 GiB") << 25 * GiB << 0 << true << 30 * GiB << stepLabels(3) << 1459ULL
                            << 2638ULL << 8333ULL << kBeyondTip;
    // Without a yellow zone even a small file of display type 0 gets the 10 GiB scale. Green and
    // yellow then end together and run on past the D5 mark, to 5587 for 6000000000 bytes; beyond
    // D9 both stop at 7916 and red follows.
    QTest::newRow("no yellow: small") << 1000000000ULL << 0 << false << s10 << stepLabels(1)
                                      << 931ULL << 931ULL << 0ULL << kD5Tip;
    QTest::newRow("no yellow: between D5 and D9")
        << 6000000000ULL << 0 << false << s10 << stepLabels(1) << 5587ULL << 5587ULL << 0ULL
        << kD5Tip;
    QTest::newRow("no yellow: beyond D9") << 9000000000ULL << 0 << false << s10 << stepLabels(1)
                                          << 7916ULL << 7916ULL << 8381ULL << kBeyondTip;
}

void TestOvCapacityBar::scaleAndZones()
{
    QFETCH(quint64, position);
    QFETCH(int, dispType);
    QFETCH(bool, showYellow);
    OvCapacityBar bar;
    bar.resize(402, 25);
    bar.setShowYellow(showYellow);
    bar.setDispType(dispType);
    bar.on_setPos(position);
    QTEST(bar.scaleMaximum(), "scale");
    QTEST(bar.scaleLabels(), "scaleLabels");
    QTEST(bar.greenEnd(), "green");
    QTEST(bar.yellowEnd(), "yellow");
    QTEST(bar.redEnd(), "red");
    // The tooltip follows the zones only when the bar paints.
    QCOMPARE(bar.toolTip(), QString());
    bar.grab();
    QTEST(bar.toolTip(), "tip");

    // The same position reached the other way round gives the same scale.
    OvCapacityBar other;
    // Here the display type comes last and has to recompute the scale: 1000000000 bytes start on
    // the 5 GiB scale and move to 10 GiB when type 1 is set. The bar is not resized, as the units
    // do not depend on its width.
    other.setShowYellow(showYellow);
    other.on_setPos(position);
    other.setDispType(dispType);
    QTEST(other.scaleMaximum(), "scale");
    QTEST(other.greenEnd(), "green");
}

// Units become pixels as units * 400 / 10000, rounded down: 4377 gives 175.08, so 175. Yellow and
// red are rounded as widths of their own, not as end positions.
void TestOvCapacityBar::zoneEdgesInPixels_data()
{
    QTest::addColumn<quint64>("position");
    QTest::addColumn<int>("edge");      // first pixel right of the edge
    QTest::addColumn<QString>("left");  // colour property left of the edge
    QTest::addColumn<QString>("right"); // and right of it

    // 402 pixels wide: inner width 400 from x = 1. 6 GB on the 10 GiB scale: green to
    // x(4377) = 175 (x 1-175), yellow x(1210) = 48 wide (176-223), grey from 224.
    QTest::newRow("green to yellow") << 6000000000ULL << 176 << "greenColor"
                                     << "yellowColor";
    QTest::newRow("yellow to grey") << 6000000000ULL << 224 << "yellowColor"
                                    << "nullColor";
    // 9 GB: yellow ends at x(7916) = 316, red is x(8381 - 7916) = 18 wide (317-334), grey
    // starts at x(8381) = 335 past the inner left, at 336.
    QTest::newRow("yellow to red") << 9000000000ULL << 317 << "yellowColor"
                                   << "redColor";
    // Edge 334 reads pixels 333 and 334, both red. The row after it reads 336 and 337, both grey.
    QTest::newRow("end of red") << 9000000000ULL << 334 << "redColor"
                                << "redColor";
    QTest::newRow("start of grey") << 9000000000ULL << 337 << "nullColor"
                                   << "nullColor";
    // 2 GB on the 5 GiB scale: green to x(3725) = 149.
    QTest::newRow("green to grey") << 2000000000ULL << 150 << "greenColor"
                                   << "nullColor";
}

// Neither setShowYellow nor setDispType is called, so the rows also rely on the defaults: yellow
// shown, and the 5 GiB scale for a small file.
void TestOvCapacityBar::zoneEdgesInPixels()
{
    QFETCH(quint64, position);
    QFETCH(int, edge);
    QFETCH(QString, left);
    QFETCH(QString, right);
    OvCapacityBar bar;
    bar.resize(402, 25);
    bar.on_setPos(position);
    const QImage image = bar.grab().toImage();
    // Widget and image coordinates must match; with a device pixel ratio other than 1 the image
    // would have another width.
    QCOMPARE(image.width(), 402);
    // Low in the bar, clear of the ticks; the labels stand only around the even ticks.
    const int y = 21;
    QCOMPARE(pixel(image, edge - 1, y), bar.property(qPrintable(left)).value<QColor>());
    QCOMPARE(pixel(image, edge, y), bar.property(qPrintable(right)).value<QColor>());
    // The frame stays the border colour all round.
    QCOMPARE(pixel(image, 0, y), bar.borderColor());
    QCOMPARE(pixel(image, 401, y), bar.borderColor());
    QCOMPARE(pixel(image, edge, 0), bar.borderColor());
    QCOMPARE(pixel(image, edge, 24), bar.borderColor());
}

void TestOvCapacityBar::showYellowTakesEffectLater()
{
    OvCapacityBar bar;
    bar.resize(402, 25);
    bar.on_setPos(6000000000ULL);
    bar.grab();
    QCOMPARE(bar.toolTip(), kD9Tip);
    bar.setShowYellow(false);
    // Nothing recomputed: the zones are the ones of the yellow display...
    QCOMPARE(bar.yellowEnd(), 5587ULL);
    // ...but the next paint shows their second zone green, with the D5 tooltip.
    const QImage image = bar.grab().toImage();
    QCOMPARE(bar.toolTip(), kD5Tip);
    // x = 200 lies in the second zone, pixels 176 to 223, which was yellow in the first paint.
    QCOMPARE(pixel(image, 200, 21), bar.greenColor());
    // The next position recomputes without a yellow zone.
    bar.on_setPos(6000000000ULL);
    QCOMPARE(bar.greenEnd(), 5587ULL);
    QCOMPARE(bar.yellowEnd(), 5587ULL);
}

void TestOvCapacityBar::narrowBarPaintsOnlyItsBorder_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    // Width 1 gives an inner width of -1 and width 2 gives 0, so no pixel counts as inside and the
    // whole image must be border. Height 2 does the same with the rows.
    QTest::newRow("1 wide") << 1 << 25;
    QTest::newRow("2 wide") << 2 << 25;
    QTest::newRow("3 wide") << 3 << 25;
    QTest::newRow("2 high") << 200 << 2;
}

void TestOvCapacityBar::narrowBarPaintsOnlyItsBorder()
{
    QFETCH(int, width);
    QFETCH(int, height);
    OvCapacityBar bar;
    // Without this the bar's minimum height of 25 would override the requested height of 2.
    bar.setMinimumSize(0, 0);
    bar.resize(width, height);
    QCOMPARE(bar.size(), QSize(width, height));
    bar.on_setPos(9000000000ULL);
    const QImage image = bar.grab().toImage();
    const int innerWidth = width - 2;
    const int innerHeight = height - 2;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const bool inside = x >= 1 && y >= 1 && x <= innerWidth && y <= innerHeight;
            if (!inside)
                QCOMPARE(pixel(image, x, y), bar.borderColor());
        }
    }
    if (innerWidth == 1) {
        // One inner pixel column: the red end (8381 units) still covers nothing, the rest is grey.
        QCOMPARE(pixel(image, 1, height / 2), bar.nullColor());
    }
    // The tooltip depends on the zone ends in units, so it is right even where red covers no
    // pixel.
    QCOMPARE(bar.toolTip(), kBeyondTip);
}

void TestOvCapacityBar::styleSheetSetsColours()
{
    QWidget host;
    host.setStyleSheet("OvCapacityBar { qproperty-greenColor: rgb(1, 2, 3);"
                       " qproperty-borderColor: #102030; qproperty-scaleTextSize: 9; }");
    OvCapacityBar *bar = new OvCapacityBar(&host);
    bar->resize(402, 25);
    // Style sheet properties are applied when a widget is polished, which normally happens on
    // showing it. This bar is never shown, so polishing is forced before the getters are read.
    bar->ensurePolished();
    QCOMPARE(bar->greenColor(), QColor(1, 2, 3));
    QCOMPARE(bar->borderColor(), QColor(0x10, 0x20, 0x30));
    QCOMPARE(bar->scaleTextSize(), 9);
    bar->on_setPos(2000000000ULL);
    const QImage image = bar->grab().toImage();
    QCOMPARE(pixel(image, 100, 21), QColor(1, 2, 3));
    QCOMPARE(pixel(image, 0, 0), QColor(0x10, 0x20, 0x30));
}

void TestOvCapacityBar::boldLabels()
{
    // Labels are drawn in the text colour; bold ones cover more pixels than normal ones.
    auto inkOf = [](int bold) {
        OvCapacityBar bar;
        bar.resize(402, 25);
        bar.setScaleTextColor(QColor(255, 0, 255));
        bar.setScaleTextBold(bold);
        const QImage image = bar.grab().toImage();
        // Counts pixels close to the magenta text colour. The grey fill (red 180), the black ticks
        // and the border (red 11) all fail the test on red.
        int ink = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (QColor(image.pixel(x, y)).red() > 200 &&
                    QColor(image.pixel(x, y)).blue() > 200 &&
                    QColor(image.pixel(x, y)).green() < 150)
                    ++ink;
        return ink;
    };
    const int normal = inkOf(0);
    QVERIFY(normal > 0);
    QVERIFY2(inkOf(1) > normal, "bold labels should cover more pixels");
    // Only the value 1 is bold here; 2 draws the same as 0.
    QCOMPARE(inkOf(2), normal);
}

// The class with Q_OBJECT is defined in a .cpp file, so the moc output is included below it, where
// the class is known.
QTEST_MAIN(TestOvCapacityBar)
#include "tst_ovcapacitybar.moc"
