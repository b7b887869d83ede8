/*
 * Tests the seeking bars as a user and as a caller would use them, with key presses, mouse drags
 * and direct setters. Signal spies separate the two: changes by the caller must stay silent,
 * changes by the user must be reported. Each test builds its own widget, so the order of the tests
 * does not matter.
 */
#include "ovplayseekingbar.h"
#include "ovslider.h"
#include "ovtrimseekingbar.h"

#include <QSignalSpy>
#include <QtTest>

class TestOvSeekingBars : public QObject
{
    Q_OBJECT

private slots:
    void sliderDefaults();
    void usableRangeHoldsUserMoves_data();
    void usableRangeHoldsUserMoves();
    void trimMarkersFromTheCaller();
    void userDragsTrimMarkers();
};

void TestOvSeekingBars::sliderDefaults()
{
    OvSlider slider;
    QCOMPARE(slider.orientation(), Qt::Horizontal);
    QCOMPARE(slider.tickPosition(), QSlider::TicksAbove);
    QCOMPARE(slider.tickInterval(), 25);
    OvSlider vertical(Qt::Vertical);
    QCOMPARE(vertical.orientation(), Qt::Vertical);
}

// Every row runs the test once, in a range of 0 to 100 with 20 to 60 usable and a page step of 10.
void TestOvSeekingBars::usableRangeHoldsUserMoves_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("expected");
    QTest::newRow("End") << int(Qt::Key_End) << 30 << 60;
    QTest::newRow("Home") << int(Qt::Key_Home) << 30 << 20;
    // 55 + 10 would be 65, so the value must stop at 60.
    QTest::newRow("PageUp past the end") << int(Qt::Key_PageUp) << 55 << 60;
    QTest::newRow("Right within") << int(Qt::Key_Right) << 30 << 31;
}

void TestOvSeekingBars::usableRangeHoldsUserMoves()
{
    QFETCH(int, key);
    QFETCH(int, start);
    QFETCH(int, expected);
    OvPlaySeekingBar bar;
    bar.setRange(0, 100);
    bar.setPageStep(10);
    bar.setUsableRange(20, 60);
    bar.setValue(start);
    // The spies come after setValue, so they record the key press alone.
    QSignalSpy values(&bar, &QAbstractSlider::valueChanged);
    QSignalSpy actions(&bar, &QAbstractSlider::actionTriggered);
    QTest::keyClick(&bar, Qt::Key(key));
    QCOMPARE(bar.value(), expected);
    QCOMPARE(actions.count(), 1);
    // Checks the values on the way as well: a bar that jumped to 100 and then went back to 60
    // would pass the comparison above but fail here.
    for (const QList<QVariant> &value : values)
        QVERIFY(value.first().toInt() >= 20 && value.first().toInt() <= 60);
}

void TestOvSeekingBars::trimMarkersFromTheCaller()
{
    OvTrimSeekingBar bar;
    bar.setRange(0, 100);
    QSignalSpy starts(&bar, &OvTrimSeekingBar::trimStartChanged);
    QSignalSpy ends(&bar, &OvTrimSeekingBar::trimEndChanged);

    bar.setTrimStartEnd(10, 90, 1);
    QCOMPARE(bar.trimStart(), 10);
    QCOMPARE(bar.trimEnd(), 90);
    QVERIFY(bar.isTrimMarkersShown());
    // Positions outside the range are limited to it.
    bar.setTrimStartEnd(-5, 500, 1);
    QCOMPARE(bar.trimStart(), 0);
    QCOMPARE(bar.trimEnd(), 100);
    // An end before the start is raised to the start. The positions are stored even though the 0
    // hides the markers.
    bar.setTrimStartEnd(50, 40, 0);
    QCOMPARE(bar.trimStart(), 50);
    QCOMPARE(bar.trimEnd(), 50);
    QVERIFY(!bar.isTrimMarkersShown());

    bar.setTrimStartEnd(10, 30);
    bar.onTrimStartChanged(20);
    QCOMPARE(bar.trimStart(), 20);
    QCOMPARE(bar.trimEnd(), 30);
    // The length counts from the start: 20 + 50 = 70.
    bar.onTrimLengthChanged(50);
    QCOMPARE(bar.trimEnd(), 70);
    bar.onTrimEndChanged(15); // before the start: the start follows
    QCOMPARE(bar.trimStart(), 15);
    QCOMPARE(bar.trimEnd(), 15);
    bar.onTrimStartChanged(80); // after the end: the end follows
    QCOMPARE(bar.trimEnd(), 80);
    // None of the caller's changes above may come back as a signal.
    QCOMPARE(starts.count(), 0);
    QCOMPARE(ends.count(), 0);
}

void TestOvSeekingBars::userDragsTrimMarkers()
{
    OvTrimSeekingBar bar;
    bar.setRange(0, 100);
    bar.resize(300, bar.sizeHint().height());
    bar.setTrimStartEnd(10, 90, 1);
    // Set before the spies exist, so that any valueChanged counted below would come from dragging
    // a marker.
    bar.setValue(50);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    QSignalSpy starts(&bar, &OvTrimSeekingBar::trimStartChanged);
    QSignalSpy ends(&bar, &OvTrimSeekingBar::trimEndChanged);
    QSignalSpy values(&bar, &QAbstractSlider::valueChanged);
    // The presses are made close to the bottom edge, to hit the markers and not the slider's
    // handle.
    const int markerY = bar.height() - 3;
    // The drags below rely on x growing with the value.
    QVERIFY(bar.markerX(90) > bar.markerX(10));

    QTest::mousePress(&bar, Qt::LeftButton, {}, QPoint(bar.markerX(10), markerY));
    QTest::mouseMove(&bar, QPoint(bar.markerX(40), markerY));
    QCOMPARE(bar.trimStart(), 40);
    QCOMPARE(starts.last().first().toInt(), 40);
    // The start cannot pass the end.
    QTest::mouseMove(&bar, QPoint(bar.markerX(100), markerY));
    // The mouse is at 100, but the start stops at the end marker's 90.
    QCOMPARE(bar.trimStart(), 90);
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, QPoint(bar.markerX(100), markerY));

    // Both markers at 90 now: pressing to their right takes the end.
    QTest::mousePress(&bar, Qt::LeftButton, {}, QPoint(bar.markerX(90) + 2, markerY));
    QTest::mouseMove(&bar, QPoint(bar.markerX(95), markerY));
    QCOMPARE(bar.trimEnd(), 95);
    QCOMPARE(bar.trimStart(), 90);
    // Press and move together report the end once.
    QCOMPARE(ends.count(), 1);
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, QPoint(bar.markerX(95), markerY));

    QCOMPARE(bar.value(), 50); // the play position did not move
    QCOMPARE(values.count(), 0);
}

QTEST_MAIN(TestOvSeekingBars)
#include "tst_ovseekingbars.moc"
