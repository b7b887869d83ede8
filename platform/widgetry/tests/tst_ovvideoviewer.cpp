/*
 * Tests where the viewers place pictures, what they paint, and how the focus rectangle answers
 * callers and the mouse. Most tests check geometry on a widget that is never shown, or read pixels
 * from a grab; those that send mouse or key events show the window first. The expected rectangles
 * are exact, so they also pin down how the viewers round.
 */
#include "ovvideofullscreenviewer.h"
#include "ovvideooperationviewer.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// One colour throughout, so scaling cannot change what a sampled pixel inside the picture shows.
QImage filled(const QSize &size, const QColor &colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

QColor pixelAt(QWidget &widget, const QPoint &point)
{
    // grab() paints the widget at once, even while it is hidden, so no pending update has to be
    // waited for.
    return widget.grab().toImage().pixelColor(point);
}

} // namespace

class TestOvVideoViewer : public QObject
{
    Q_OBJECT

private slots:
    void picturePlacement_data();
    void picturePlacement();
    void drawsThePictureInItsRect();
    void videoHint_data();
    void videoHint();
    void staticPicture();
    void resizeModes();
    void focusRequests();
    void keepAspectByLogicAndView();
    void userDragsAndResizes();
    void fullScreenControlBar();
};

// Aspect 0 keeps the shape and 2 is 16:9; an empty display size means square pixels.
void TestOvVideoViewer::picturePlacement_data()
{
    QTest::addColumn<QSize>("image");
    QTest::addColumn<QSize>("display");
    QTest::addColumn<int>("aspect");
    QTest::addColumn<QRect>("expected");

    // In a 400 x 300 viewer.
    QTest::newRow("square pixels") << QSize(400, 300) << QSize() << 0 << QRect(0, 0, 400, 300);
    // 768x576 has the viewer's own 4:3 shape, so the picture fills it although its stored shape is
    // 5:4.
    QTest::newRow("PAL 4:3 display size")
        << QSize(720, 576) << QSize(768, 576) << 0 << QRect(0, 0, 400, 300);
    // 1024x576 at 400 wide is 225 high. Of the 75 rows left, 37 go above and 38 below.
    QTest::newRow("PAL 16:9 display size")
        << QSize(720, 576) << QSize(1024, 576) << 0 << QRect(0, 37, 400, 225);
    // 576 lines at 16:9 are 1024 wide, so this must match the row before.
    QTest::newRow("16:9 by aspect") << QSize(720, 576) << QSize() << 2 << QRect(0, 37, 400, 225);
    // Full height leaves 300 columns, 150 on each side.
    QTest::newRow("tall picture") << QSize(100, 300) << QSize() << 0 << QRect(150, 0, 100, 300);
    QTest::newRow("small picture is scaled up")
        << QSize(40, 30) << QSize() << 0 << QRect(0, 0, 400, 300);
}

void TestOvVideoViewer::picturePlacement()
{
    QFETCH(QSize, image);
    QFETCH(QSize, display);
    QFETCH(int, aspect);
    QFETCH(QRect, expected);
    OvVideoViewer viewer;
    viewer.resize(400, 300);
    // Without a picture there is no rectangle, whatever the widget's size.
    QVERIFY(!viewer.isPictureRectValid());
    viewer.setInputVideo(display);
    viewer.setAspectRatio(OvVideoViewer::AspectRatio(aspect));
    viewer.onUpdateVideo(filled(image, Qt::red));
    QCOMPARE(viewer.pictureRect(), expected);
    QVERIFY(viewer.isPictureRectValid());
    QCOMPARE(viewer.videoFrameRect(), QRect(0, 0, 400, 300));
}

void TestOvVideoViewer::drawsThePictureInItsRect()
{
    OvVideoViewer viewer;
    viewer.resize(400, 300);
    viewer.setInputVideo(QSize(1024, 576));
    viewer.onUpdateVideo(filled(QSize(720, 576), Qt::red));
    QCOMPARE(pixelAt(viewer, QPoint(200, 150)), QColor(Qt::red));
    // The picture starts at row 37, so row 10 lies in the bar above it.
    QCOMPARE(pixelAt(viewer, QPoint(200, 10)), QColor(Qt::black)); // letterbox bar
    viewer.ClearVideo();
    QVERIFY(viewer.currentImage().isNull());
    QCOMPARE(pixelAt(viewer, QPoint(200, 150)), QColor(Qt::black));
}

void TestOvVideoViewer::videoHint_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<int>("numerator");
    QTest::addColumn<int>("denominator");
    QTest::addColumn<QSize>("expected");
    QTest::newRow("16:9 in 400x300") << QSize(720, 576) << 16 << 9 << QSize(400, 225);
    // 480 lines at 4:3 are 640 wide, which fits the frame exactly.
    QTest::newRow("4:3 in 400x300") << QSize(720, 480) << 4 << 3 << QSize(400, 300);
    // 400 * 480 / 720 is 266.7; the scaling drops the fraction.
    QTest::newRow("square pixels") << QSize(720, 480) << 0 << 0 << QSize(400, 266);
    QTest::newRow("empty picture") << QSize() << 4 << 3 << QSize();
}

void TestOvVideoViewer::videoHint()
{
    QFETCH(QSize, picture);
    QFETCH(int, numerator);
    QFETCH(int, denominator);
    QFETCH(QSize, expected);
    OvVideoViewer viewer;
    viewer.resize(400, 300);
    QCOMPARE(viewer.calcVideoHint(picture, numerator, denominator), expected);
}

void TestOvVideoViewer::staticPicture()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("idle.png");
    // A real file is needed, because the viewer loads the still picture by its path.
    QVERIFY(filled(QSize(64, 48), Qt::blue).save(path));

    OvVideoViewer viewer;
    viewer.resize(400, 300);
    viewer.setShowStaticPicture(true, path);
    QVERIFY(viewer.isShowStaticPicture());
    QCOMPARE(pixelAt(viewer, QPoint(200, 150)), QColor(Qt::blue));
    // Frames arriving meanwhile wait behind the still picture.
    viewer.onUpdateVideo(filled(QSize(400, 300), Qt::red));
    // The red frame has been stored but must not show yet; it appears once the still picture is
    // switched off.
    QCOMPARE(pixelAt(viewer, QPoint(200, 150)), QColor(Qt::blue));
    viewer.setShowStaticPicture(false, QString());
    QVERIFY(!viewer.isShowStaticPicture());
    QCOMPARE(pixelAt(viewer, QPoint(200, 150)), QColor(Qt::red));
    // A missing file shows black rather than an old picture.
    viewer.setShowStaticPicture(true, dir.filePath("missing.png"));
    // The red frame is still stored, yet black must win while still picture mode is on.
    QCOMPARE(pixelAt(viewer, QPoint(200, 150)), QColor(Qt::black));
}

void TestOvVideoViewer::resizeModes()
{
    OvVideoOperationViewer viewer;
    viewer.resize(400, 300);
    viewer.setInputVideo(QSize(200, 100));
    viewer.onUpdateVideo(filled(QSize(200, 100), Qt::red));
    QCOMPARE(viewer.resizeMode(), int(OvVideoOperationViewer::ResizeKeepAspect));
    // 200x100 doubled is 400x200, which leaves 50 rows above and below.
    QCOMPARE(viewer.pictureRect(), QRect(0, 50, 400, 200));
    viewer.setResizeMode(OvVideoOperationViewer::ResizeStretch);
    // Stretching fills the frame and gives up the picture's 2:1 shape.
    QCOMPARE(viewer.pictureRect(), QRect(0, 0, 400, 300));
    QCOMPARE(viewer.calcVideoHintEx(QSize(200, 100), 0, 0), QSize(400, 300));
    viewer.setResizeMode(OvVideoOperationViewer::ResizeNone);
    // The display size is kept and centred: (400 - 200) / 2 and (300 - 100) / 2.
    QCOMPARE(viewer.pictureRect(), QRect(100, 100, 200, 100));
    // Without resizing the hint is not fitted into the frame: 576 * 16 / 9 = 1024.
    QCOMPARE(viewer.calcVideoHintEx(QSize(720, 576), 16, 9), QSize(1024, 576));
    // The plain number stands for ResizeKeepAspect, so the same hint is now fitted into 400x300.
    viewer.setResizeMode(2);
    QCOMPARE(viewer.calcVideoHintEx(QSize(720, 576), 16, 9), QSize(400, 225));
}

void TestOvVideoViewer::focusRequests()
{
    OvVideoOperationViewer viewer;
    // No picture is needed: requests work purely in logic pixels.
    viewer.setLogicVideo(QSize(720, 480), QRect(0, 0, 700, 480), QSize(32, 24));
    QSignalSpy changed(&viewer, &OvVideoOperationViewer::focusRectChanged);

    viewer.onFocusLeftChanged(40); // 40 + 700 leaves the picture
    QCOMPARE(viewer.focusRect(), QRect(0, 0, 700, 480));
    // 20 + 700 = 720 just fits; touching the picture's edge is allowed.
    viewer.onFocusLeftChanged(20);
    QCOMPARE(viewer.focusRect(), QRect(20, 0, 700, 480));
    viewer.onFocusWidthChanged(600);
    QCOMPARE(viewer.focusRect(), QRect(20, 0, 600, 480));
    viewer.onFocusWidthChanged(20); // below the smallest size
    QCOMPARE(viewer.focusRect().width(), 600);
    viewer.onFocusHeightChanged(400);
    // 80 + 400 = 480 ends on the last line, so the request for 81 below is one too many.
    viewer.onFocusTopChanged(80);
    QCOMPARE(viewer.focusRect(), QRect(20, 80, 600, 400));
    viewer.onFocusTopChanged(81);
    QCOMPARE(viewer.focusRect().top(), 80);
    viewer.onFocusLeftChanged(-1);
    QCOMPARE(viewer.focusRect().left(), 20);
    QCOMPARE(changed.count(), 0); // requests are not reported back

    // A rectangle handed in is clamped into the picture.
    viewer.setLogicVideo(QSize(720, 480), QRect(700, 400, 100, 100), QSize(32, 24));
    // Cut at the right and bottom edges, which leaves it narrower than the smallest width of 32.
    QCOMPARE(viewer.focusRect(), QRect(700, 400, 20, 80));
}

void TestOvVideoViewer::keepAspectByLogicAndView()
{
    OvVideoOperationViewer viewer;
    viewer.setLogicVideo(QSize(720, 480), QRect(0, 0, 720, 480), QSize(32, 24));
    QSignalSpy changed(&viewer, &OvVideoOperationViewer::focusRectChanged);

    // At preview creation the stored rectangle stays as it is.
    viewer.setFocusZoneKeepAspectRatioByLogic(true, 720, 480, true);
    QVERIFY(viewer.isKeepingAspectRatio());
    QCOMPARE(changed.count(), 0);
    // 720:480 is 1.5, so a width of 360 brings a height of 240, and a height of 120 below a width
    // of 180.
    viewer.onFocusWidthChanged(360);
    QCOMPARE(viewer.focusRect(), QRect(0, 0, 360, 240));
    viewer.onFocusHeightChanged(120);
    QCOMPARE(viewer.focusRect(), QRect(0, 0, 180, 120));
    // A width whose height would leave the picture is refused.
    viewer.onFocusTopChanged(300);
    viewer.onFocusWidthChanged(400);
    QCOMPARE(viewer.focusRect(), QRect(0, 300, 180, 120));

    // The user picks 16:9 on the screen; the rectangle conforms at once and says so.
    viewer.setLogicVideo(QSize(720, 480), QRect(0, 0, 720, 480), QSize(32, 24));
    viewer.setInputVideo(QSize(854, 480)); // anamorphic 16:9: logic pixels are wider
    viewer.setFocusZoneKeepAspectRatioByView(true, 16, 9, false);
    // 16:9 on this screen is the whole anamorphic frame: nothing to change or report.
    QCOMPARE(viewer.focusRect(), QRect(0, 0, 720, 480));
    // 16/9 * 720/854 is about 1.499, and 720 divided by that rounds to 480 lines, the height it
    // already has.
    QCOMPARE(changed.count(), 0);
    viewer.setInputVideo(QSize(640, 480)); // 4:3 display: 16:9 needs fewer lines
    // The logic proportion is worked out during the call, so the new display size counts only once
    // the proportion is set again.
    viewer.setFocusZoneKeepAspectRatioByView(true, 16, 9, false);
    // 16/9 * 720/640 = 2, and 720 / 2 = 360.
    QCOMPARE(viewer.focusRect(), QRect(0, 0, 720, 360));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.last().first().toRect(), QRect(0, 0, 720, 360));

    // With the proportion released, the height changes alone and the width stays 720.
    viewer.setFocusZoneKeepAspectRatioByLogic(false, 0, 0, false);
    viewer.onFocusHeightChanged(100);
    QCOMPARE(viewer.focusRect(), QRect(0, 0, 720, 100));
}

void TestOvVideoViewer::userDragsAndResizes()
{
    OvVideoOperationViewer viewer;
    // Half the logic size, so each view pixel stands for two logic pixels in every step below.
    viewer.resize(360, 240);
    viewer.setInputVideo(QSize(720, 480));
    viewer.onUpdateVideo(filled(QSize(720, 480), Qt::darkGreen));
    viewer.setLogicVideo(QSize(720, 480), QRect(100, 100, 200, 100), QSize(32, 24));
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    QCOMPARE(viewer.pictureRect(), QRect(0, 0, 360, 240));
    // Logic columns 100 to 299 become view columns 50 to 149.
    QCOMPARE(viewer.focusViewRect(), QRect(50, 50, 100, 50));
    QSignalSpy changed(&viewer, &OvVideoOperationViewer::focusRectChanged);

    // Moving: 10 view pixels are 20 logic pixels here.
    QTest::mousePress(&viewer, Qt::LeftButton, {}, QPoint(100, 75));
    // The mouse moves by (10, 5), so the rectangle moves by (20, 10).
    QTest::mouseMove(&viewer, QPoint(110, 80));
    QCOMPARE(viewer.focusRect(), QRect(120, 110, 200, 100));
    QCOMPARE(changed.last().first().toRect(), QRect(120, 110, 200, 100));
    // Far beyond the edge: the rectangle stops at the picture's edge.
    QTest::mouseMove(&viewer, QPoint(400, 300));
    // The right and bottom edges end at 720 and 480, and the size stays 200x100.
    QCOMPARE(viewer.focusRect(), QRect(520, 380, 200, 100));
    QTest::mouseRelease(&viewer, Qt::LeftButton, {}, QPoint(400, 300));

    // Resizing by the bottom-right corner.
    viewer.setLogicVideo(QSize(720, 480), QRect(100, 100, 200, 100), QSize(32, 24));
    // Right and bottom are inclusive: the view covers 50..149 by 50..99, so this is its last
    // pixel.
    QTest::mousePress(&viewer, Qt::LeftButton, {}, QPoint(149, 99));
    QTest::mouseMove(&viewer, QPoint(175, 120));
    // The edges go to the mouse itself: (175, 120) is logic (350, 240), which is 250x140 from
    // (100, 100).
    QCOMPARE(viewer.focusRect(), QRect(100, 100, 250, 140));
    QTest::mouseRelease(&viewer, Qt::LeftButton, {}, QPoint(175, 120));

    // The left edge, with the proportion kept: the height follows the width.
    viewer.setFocusZoneKeepAspectRatioByLogic(true, 2, 1, false);
    QCOMPARE(viewer.focusRect(), QRect(100, 100, 250, 125));
    // Row 80 is far from the top and bottom edges, so just the left one is grabbed.
    QTest::mousePress(&viewer, Qt::LeftButton, {}, QPoint(50, 80));
    QTest::mouseMove(&viewer, QPoint(25, 80));
    // The left edge goes to 50 and the right one stays at 350. The width of 300 then gives a
    // height of 150, with the top unmoved.
    QCOMPARE(viewer.focusRect(), QRect(50, 100, 300, 150));
    QTest::mouseRelease(&viewer, Qt::LeftButton, {}, QPoint(25, 80));

    // The smallest size holds however far the user drags.
    viewer.setFocusZoneKeepAspectRatioByLogic(false, 0, 0, true);
    const QRect before = viewer.focusRect();
    const QRect view = viewer.focusViewRect();
    QTest::mousePress(&viewer, Qt::LeftButton, {}, view.bottomRight());
    QTest::mouseMove(&viewer, QPoint(1, 1)); // QPoint(0, 0) would mean the centre
    // The top-left corner holds while the dragged one stops at the smallest size.
    QCOMPARE(viewer.focusRect(), QRect(before.topLeft(), QSize(32, 24)));
    QTest::mouseRelease(&viewer, Qt::LeftButton, {}, QPoint(1, 1));

    // Hidden rectangle: no dragging.
    viewer.setShowFocusZone(false);
    const int reports = changed.count();
    // focusViewRect still answers while the rectangle is hidden, so the press lands where it would
    // otherwise start a move.
    QTest::mousePress(&viewer, Qt::LeftButton, {}, viewer.focusViewRect().center());
    QTest::mouseMove(&viewer, QPoint(300, 200));
    QTest::mouseRelease(&viewer, Qt::LeftButton, {}, QPoint(300, 200));
    QCOMPARE(changed.count(), reports);
}

void TestOvVideoViewer::fullScreenControlBar()
{
    OvVideoFullScreenViewer viewer;
    QVERIFY(viewer.isWindow());
    // The QPointer turns null if the viewer deletes the bar, which the check after handing it back
    // relies on.
    QPointer<QPushButton> bar = new QPushButton("bar");
    viewer.resize(640, 360);
    viewer.setControlBar(bar);
    QCOMPARE(bar->parentWidget(), &viewer);
    // Inclusive bottom: the last of 360 rows is 359, so the bar sits on the lower edge.
    QCOMPARE(bar->geometry().bottom(), 359);
    QCOMPARE(bar->width(), 640);
    viewer.setControlBar(nullptr);
    QVERIFY(bar); // handed back, not deleted
    QVERIFY(!bar->parentWidget());
    QVERIFY(bar->isHidden());
    // Without a parent the bar is the test's own to delete.
    delete bar;

    QSignalSpy escaped(&viewer, &OvVideoFullScreenViewer::escapePressed);
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    // Escape must both emit the signal and take the viewer off the screen.
    QTest::keyClick(&viewer, Qt::Key_Escape);
    QCOMPARE(escaped.count(), 1);
    QVERIFY(!viewer.isVisible());
}

QTEST_MAIN(TestOvVideoViewer)
#include "tst_ovvideoviewer.moc"
