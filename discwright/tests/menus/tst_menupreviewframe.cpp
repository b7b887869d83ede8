// The menu picture box: its geometry for both aspects, the aspect taken from the stored video
// output (a whole record only), the pictures it shows and drops, and what it paints.
#include "menupreviewframe.h"
#include "menutestsupport.h"

#include <cooutput.h>
#include <ovsettings.h>

#include <QTemporaryDir>
#include <QtTest>

#include <cstring>

namespace {
const char kVideoOutputKey[] = "Preferences/VideoOutput";

QByteArray videoOutputRecord(int numerator, int denominator)
{
    COOutput output{};
    std::strcpy(output.videoCodec, "mpeg2video");
    output.width = 720;
    output.height = 576;
    output.aspectNumerator = numerator;
    output.aspectDenominator = denominator;
    return QByteArray(reinterpret_cast<const char *>(&output), sizeof(output));
}
} // namespace

class TestMenuPreviewFrame : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void boxGeometry_data();
    void boxGeometry();
    void aspectFromStoredOutput_data();
    void aspectFromStoredOutput();
    void pageThenNullPage();
    void noTitleTemplateAtTheFrameAspect();
    void paintsThePictureIntoTheBox();

private:
    QTemporaryDir m_dir;
};

void TestMenuPreviewFrame::initTestCase()
{
    QVERIFY(m_dir.isValid());
    qputenv("XDG_DATA_HOME", m_dir.filePath(QStringLiteral("userdata")).toUtf8());
    OvSettings::setSettingsFile(m_dir.filePath(QStringLiteral("settings.ini")));
}

void TestMenuPreviewFrame::init()
{
    OvSettings::removeApplicationParam(QLatin1String(kVideoOutputKey));
}

void TestMenuPreviewFrame::boxGeometry_data()
{
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<int>("aspect");
    QTest::addColumn<QRect>("box");
    QTest::newRow("320x240 4:3") << QSize(320, 240) << 0 << QRect(0, 0, 320, 240);
    QTest::newRow("320x240 16:9") << QSize(320, 240) << 1 << QRect(0, 30, 320, 180);
    QTest::newRow("321x300 4:3") << QSize(321, 300) << 0 << QRect(0, 30, 321, 240);
    QTest::newRow("100x50 16:9, box higher than the frame")
        << QSize(100, 50) << 1 << QRect(0, -3, 100, 56);
    QTest::newRow("any other flag is 16:9") << QSize(320, 240) << 7 << QRect(0, 30, 320, 180);
    QTest::newRow("odd 16:9 width truncates") << QSize(333, 400) << 1 << QRect(0, 106, 333, 187);
}

void TestMenuPreviewFrame::boxGeometry()
{
    QFETCH(QSize, frame);
    QFETCH(int, aspect);
    QFETCH(QRect, box);
    MenuPreviewFrame preview;
    preview.resize(frame);
    preview.setAspect(aspect);
    QCOMPARE(preview.aspect(), aspect);
    QCOMPARE(preview.pictureRect(), box);
    QCOMPARE(MenuPreviewFrame::pictureRect(QRect(QPoint(0, 0), frame), aspect), box);
}

void TestMenuPreviewFrame::aspectFromStoredOutput_data()
{
    QTest::addColumn<bool>("stored");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<int>("aspect");
    QTest::newRow("no record") << false << QByteArray() << 0;
    QTest::newRow("16:9 record") << true << videoOutputRecord(16, 9) << 1;
    QTest::newRow("4:3 record") << true << videoOutputRecord(4, 3) << 0;
    QTest::newRow("empty value") << true << QByteArray() << 0;
    // A record cut short, or with bytes to spare, is not a record: never read past its end.
    QTest::newRow("short record") << true << videoOutputRecord(16, 9).left(600) << 0;
    QTest::newRow("long record") << true << videoOutputRecord(16, 9) + QByteArray(4, '\0') << 0;
}

void TestMenuPreviewFrame::aspectFromStoredOutput()
{
    QFETCH(bool, stored);
    QFETCH(QByteArray, value);
    QFETCH(int, aspect);
    if (stored)
        OvSettings::setApplicationParam(QLatin1String(kVideoOutputKey), value);
    MenuPreviewFrame preview;
    QCOMPARE(preview.aspect(), aspect);
    QVERIFY(!preview.picture());
}

void TestMenuPreviewFrame::pageThenNullPage()
{
    auto menu = MenuTest::projectMenu(3);
    QCOMPARE(menu->getListMenuPages()->size(), 1);
    MenuPreviewFrame preview;
    preview.setPage(menu->getListMenuPages()->first());
    QVERIFY(preview.picture());
    QCOMPARE(*preview.picture(), MenuTest::firstPagePicture(menu.get()));
    QCOMPARE(preview.picture()->size(), QSize(720, 576));

    // Showing a page again replaces the picture (the old one is freed); a null page empties it.
    preview.setPage(menu->getListMenuPages()->first());
    QVERIFY(preview.picture());
    preview.setPage(nullptr);
    QVERIFY(!preview.picture());
}

void TestMenuPreviewFrame::noTitleTemplateAtTheFrameAspect()
{
    auto menu = MenuTest::projectMenu(0);
    MenuPreviewFrame preview;
    preview.setAspect(1);
    preview.showNoTitleTemplate(menu.get(), QStringLiteral("Scenery/Seaside"));
    QVERIFY(preview.picture());
    const QImage wide = MenuTest::noTitlePicture(menu.get(), QStringLiteral("Scenery/Seaside"), 1);
    QCOMPARE(*preview.picture(), wide);
    QVERIFY(wide != MenuTest::noTitlePicture(menu.get(), QStringLiteral("Scenery/Seaside"), 0));
    // Without a menu there is nothing to draw.
    preview.showNoTitleTemplate(nullptr, QStringLiteral("Scenery/Seaside"));
    QVERIFY(!preview.picture());
}

void TestMenuPreviewFrame::paintsThePictureIntoTheBox()
{
    auto menu = MenuTest::projectMenu(0);
    MenuPreviewFrame preview;
    preview.resize(320, 240);
    preview.setAspect(1);
    const QImage empty = preview.grab().toImage().convertToFormat(QImage::Format_RGB32);
    preview.showNoTitleTemplate(menu.get(), QStringLiteral("Animal/Meadow"));
    QVERIFY(preview.picture());
    // The picture stretched over the box: compared at a coarse scale, so the scaling filter
    // does not matter but a box out of place or out of shape does.
    const QImage shown = preview.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QSize coarse(40, 20);
    const QImage inBox =
        shown.copy(0, 30, 320, 180).scaled(coarse, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage expected = preview.picture()
                                ->convertToFormat(QImage::Format_RGB32)
                                .scaled(coarse, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    int differing = 0;
    for (int y = 0; y < coarse.height(); ++y) {
        for (int x = 0; x < coarse.width(); ++x) {
            const QColor a = inBox.pixelColor(x, y);
            const QColor b = expected.pixelColor(x, y);
            if (qAbs(a.red() - b.red()) > 20 || qAbs(a.green() - b.green()) > 20 ||
                qAbs(a.blue() - b.blue()) > 20)
                ++differing;
        }
    }
    QVERIFY2(differing <= 8, qPrintable(QString::number(differing)));
    // Above and below the box the frame stays as it was drawn without a picture.
    for (int x = 0; x < 320; x += 13) {
        QCOMPARE(shown.pixelColor(x, 10), empty.pixelColor(x, 10));
        QCOMPARE(shown.pixelColor(x, 225), empty.pixelColor(x, 225));
    }
    // A null page after the picture: nothing but the frame is painted.
    preview.setPage(nullptr);
    QCOMPARE(preview.grab().toImage().convertToFormat(QImage::Format_RGB32), empty);
}

QTEST_MAIN(TestMenuPreviewFrame)
#include "tst_menupreviewframe.moc"
