/*
 * Checks how FfVideoView turns skin text into pictures, borders and colours, and how it paints a
 * background cut into nine parts. The picture tests write small one-colour files to a shared
 * temporary directory, hand their paths to a setter and recognise the loaded picture by its size.
 * The thumbnail and product-skin tests set DISCWRIGHT_RESOURCE_ROOT before they create a view and
 * unset it at their end, because the environment belongs to the whole process. Tests with a
 * matching _data slot run once for each row of that table.
 */
#include "ffvideoview.h"
#include "ovresourcemgr.h"

#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

// Reaches the view's protected skin helpers.
class SkinProbe : public FfVideoView
{
public:
    using FfVideoView::paintItemBackground;
};

// Qt Test calls the private slots itself: initTestCase once before the rest, and a slot ending in
// _data to fill the table of the test it is named after. A new test has to be a private slot to be
// run.
class TestFfVideoViewSkin : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void tripleNeedsExactlyThreeParts();
    void pairAndThreeStateTakeTheFirstParts();
    void borders_data();
    void borders();
    void defaultThumbnails_data();
    void defaultThumbnails();
    void nineSlicePainting();
    void productSkinsReachTheProperties_data();
    void productSkinsReachTheProperties();

private:
    // Gives the full path of the written file, or an empty string when it could not be saved.
    QString picture(const QString &name, QSize size, const QColor &colour);
    // Lives as long as the test object, so files stay for later tests, and the same name
    // overwrites the earlier file. That is why the pair test uses pa.png (10 x 10) beside the
    // a.png (4 x 4) of the triple test.
    QTemporaryDir m_dir;
};

void TestFfVideoViewSkin::initTestCase()
{
    // A failure in initTestCase makes Qt Test skip the test functions, so none of them runs
    // without a place for its pictures.
    QVERIFY(m_dir.isValid());
}

QString TestFfVideoViewSkin::picture(const QString &name, QSize size, const QColor &colour)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    const QString path = m_dir.filePath(name);
    return image.save(path) ? path : QString();
}

void TestFfVideoViewSkin::tripleNeedsExactlyThreeParts()
{
    FfVideoView view;
    const QString a = picture("a.png", QSize(4, 4), Qt::red);
    const QString b = picture("b.png", QSize(5, 5), Qt::green);
    const QString c = picture("c.png", QSize(6, 6), Qt::blue);
    const QString d = picture("d.png", QSize(7, 7), Qt::yellow);
    view.setItemBranchOpenImage(a + "*" + b + "*" + c);
    QCOMPARE(view.itemBranchOpenImage(), a + "*" + b + "*" + c);

    // Two or four parts: the text is kept, the pictures are not touched.
    view.setItemBgImage(a + "*" + b + "*" + c);
    // Starts from a valid triple, so the two-part text is set on a property that already holds
    // pictures.
    view.setItemBgImage(d + "*" + d);
    QCOMPARE(view.itemBgImage(), d + "*" + d);
    view.setItemBgImage(d + "*" + d + "*" + d + "*" + d);
    QCOMPARE(view.itemBgImage(), d + "*" + d + "*" + d + "*" + d);
    // Which pictures a row then paints is checked with the list-mode rows of the view test.
}

void TestFfVideoViewSkin::pairAndThreeStateTakeTheFirstParts()
{
    FfVideoView view;
    const QString a = picture("pa.png", QSize(10, 10), Qt::red);
    const QString b = picture("pb.png", QSize(12, 12), Qt::green);
    const QString c = picture("pc.png", QSize(14, 14), Qt::blue);

    // A pair setter given three parts takes the first two: a (10 x 10) becomes the normal picture,
    // b (12 x 12) the H one, and c is ignored. The property still reads back the full text.
    view.setReportItemPlayImage(a + "*" + b + "*" + c);
    QCOMPARE(view.reportItemPlayImage(), a + "*" + b + "*" + c);
    QCOMPARE(view.imgReportItemPlayImage().size(), QSize(10, 10));
    QCOMPARE(view.imgReportItemPlayImageH().size(), QSize(12, 12));
    view.setReportItemPauseImage(a);
    QVERIFY(view.imgReportItemPauseImage().isNull()); // one part is not a pair

    view.setItemAddTrackImage(a + "*" + b);
    QVERIFY(view.imgAddTrackImage().isNull()); // two parts are not three states
    // With four parts the first three count, in the order normal, H, D: 10, 12 and 14 pixels. The
    // fourth, a again, must not displace c from the D place.
    view.setItemAddTrackImage(a + "*" + b + "*" + c + "*" + a);
    QCOMPARE(view.imgAddTrackImage().size(), QSize(10, 10));
    QCOMPARE(view.imgAddTrackImageH().size(), QSize(12, 12));
    QCOMPARE(view.imgAddTrackImageD().size(), QSize(14, 14));
    // The same files in reverse order show that the position in the text decides the state: c (14)
    // is now the normal picture and a (10) the D one.
    view.setItemEditTrackImage(c + "*" + b + "*" + a);
    QCOMPARE(view.imgEditTrackImage().size(), QSize(14, 14));
    QCOMPARE(view.imgEditTrackImageD().size(), QSize(10, 10));
    view.setItemMoveUpImage(a + "*" + a + "*" + a);
    QCOMPARE(view.imgMoveUpImageD().size(), QSize(10, 10));

    // Through the meta-object system, as a skin sets them.
    QVERIFY(view.setProperty("itemDeleteImage", b + "*" + a));
    QCOMPARE(view.imgDeleteImage().size(), QSize(12, 12));
    QVERIFY(view.setProperty("reportItemFontColorS", QColor(Qt::white)));
    QCOMPARE(view.reportItemFontColorS(), QColor(Qt::white));
    // Setting the S colour must leave the normal text colour at its default, black.
    QCOMPARE(view.reportItemFontColor(), QColor(Qt::black));
}

void TestFfVideoViewSkin::borders_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("readBack");
    // The third number of the text is the bottom edge, so "4,8,2,6" gives 2. The untouched border
    // reads "0,-1,-1,0" with bottom -1, which matches a default QRect: left and top 0, right and
    // bottom -1.
    QTest::addColumn<int>("bottom");

    QTest::newRow("four numbers") << "4,8,2,6"
                                  << "4,8,2,6" << 2;
    QTest::newRow("three numbers change nothing") << "1,2,3"
                                                  << "0,-1,-1,0" << -1;
    QTest::newRow("five numbers change nothing") << "1,2,3,4,5"
                                                 << "0,-1,-1,0" << -1;
    QTest::newRow("empty changes nothing") << ""
                                           << "0,-1,-1,0" << -1;
    // One bad number does not reject the text: the count of four decides, and "x" alone turns into
    // 0.
    QTest::newRow("not a number reads 0") << "x,8,2,6"
                                          << "0,8,2,6" << 2;
}

void TestFfVideoViewSkin::borders()
{
    QFETCH(QString, text);
    QFETCH(QString, readBack);
    QFETCH(int, bottom);
    // A new view for each row, so that a rejected text shows the default border and not one left
    // by an earlier row.
    FfVideoView view;
    view.setOpenItemBgBottomImageBorder(text);
    QCOMPARE(view.openItemBgBottomImageBorder(), readBack);
    QCOMPARE(view.openItemBottomHeight(), bottom);
    view.setItemBgImageBorder(text);
    QCOMPARE(view.itemBgImageBorder(), readBack);
}

void TestFfVideoViewSkin::defaultThumbnails_data()
{
    QTest::addColumn<QString>("accessor");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QString>("path");
    // Video has one file for both sizes; the other kinds keep large and small in separate
    // directories.
    const struct
    {
        const char *name;
        const char *large;
        const char *small;
    } kinds[] = {
        {"Video", "/video.png", "/video.png"},
        {"Audio", "/Cliploom/audio.png", "/DuZovuvAzazez/audio.png"},
        {"Merge", "/Cliploom/merge.png", "/DuZovuvAzazez/merge.png"},
        {"DVD", "/Cliploom/DVD.png", "/DuZovuvAzazez/DVD.png"},
        {"BD", "/Cliploom/BD.png", "/DuZovuvAzazez/BD.png"},
        {"Cue", "/Cliploom/cue.png", "/DuZovuvAzazez/cue.png"},
    };
    for (const auto &kind : kinds) {
        // Gives for example "thumbVideoImage", which serves as row name, accessor and property;
        // the second row of each kind appends "Small".
        const QString name = QString("thumb%1Image").arg(kind.name);
        QTest::newRow(qPrintable(name)) << name << name << QString(kind.large);
        QTest::newRow(qPrintable(name + "Small"))
            << name + "Small" << name + "Small" << QString(kind.small);
    }
}

void TestFfVideoViewSkin::defaultThumbnails()
{
    QFETCH(QString, accessor);
    QFETCH(QString, property);
    QFETCH(QString, path);
    QTemporaryDir root;
    // Creates the directory part of the path: "/Cliploom" for "/Cliploom/audio.png", and just the
    // root for "/video.png".
    QVERIFY(QDir().mkpath(root.path() + QFileInfo(path).path()));
    // 33 x 17 is unlike the 9 x 9 picture used further down, so the size tells which of the two
    // was loaded.
    QImage image(33, 17, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QVERIFY(image.save(root.path() + path));
    // Set before either view exists, so the root is in place whenever the view looks up its
    // default.
    qputenv("DISCWRIGHT_RESOURCE_ROOT", root.path().toUtf8());
    // Builds the accessor name from the row: "thumbVideoImage" becomes "imgThumbVideoImage". A
    // name that matches no branch returns a null image, whose size is 0 x 0, so a new row without
    // a branch here fails the size check.
    auto read = [&](FfVideoView &view) {
        QImage result;
        const QByteArray method =
            "img" + accessor.left(1).toUpper().toLatin1() + accessor.mid(1).toLatin1();
        // The accessors are plain functions; go through them by name for the table.
        if (method == "imgThumbVideoImage")
            result = view.imgThumbVideoImage();
        if (method == "imgThumbAudioImage")
            result = view.imgThumbAudioImage();
        if (method == "imgThumbMergeImage")
            result = view.imgThumbMergeImage();
        if (method == "imgThumbDVDImage")
            result = view.imgThumbDVDImage();
        if (method == "imgThumbBDImage")
            result = view.imgThumbBDImage();
        if (method == "imgThumbCueImage")
            result = view.imgThumbCueImage();
        if (method == "imgThumbVideoImageSmall")
            result = view.imgThumbVideoImageSmall();
        if (method == "imgThumbAudioImageSmall")
            result = view.imgThumbAudioImageSmall();
        if (method == "imgThumbMergeImageSmall")
            result = view.imgThumbMergeImageSmall();
        if (method == "imgThumbDVDImageSmall")
            result = view.imgThumbDVDImageSmall();
        if (method == "imgThumbBDImageSmall")
            result = view.imgThumbBDImageSmall();
        if (method == "imgThumbCueImageSmall")
            result = view.imgThumbCueImageSmall();
        return result;
    };
    {
        FfVideoView view;
        QCOMPARE(read(view).size(), QSize(33, 17));
        QCOMPARE(read(view).pixelColor(0, 0), QColor(Qt::magenta));
    }
    {
        // A loadable picture named by the skin wins.
        FfVideoView view;
        const QString own = picture("own.png", QSize(9, 9), Qt::cyan);
        QVERIFY(view.setProperty(qPrintable(property), own));
        QCOMPARE(view.property(qPrintable(property)).toString(), own);
        QCOMPARE(read(view).size(), QSize(9, 9));
    }
    qunsetenv("DISCWRIGHT_RESOURCE_ROOT");
}

void TestFfVideoViewSkin::nineSlicePainting()
{
    // A 30 x 20 picture whose nine parts have colours of their own; border left 5, top 4,
    // right 6, bottom 3.
    QImage source(30, 20, QImage::Format_RGB32);
    const int l = 5, t = 4, r = 6, b = 3;
    // The hues run from 0 (top left) to 2 * 40 + 2 * 120 = 320 (bottom right) in nine different
    // values below 360, so a part painted in the wrong place shows.
    auto colourAt = [&](int column, int row) {
        return QColor::fromHsv(column * 40 + row * 120, 255, 255);
    };
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 30; ++x) {
            // Source columns are 0 to 4, 5 to 23 and 24 to 29; the rows are 0 to 3, 4 to 16 and 17
            // to 19.
            const int column = x < l ? 0 : (x >= 30 - r ? 2 : 1);
            const int row = y < t ? 0 : (y >= 20 - b ? 2 : 1);
            source.setPixelColor(x, y, colourAt(column, row));
        }
    }
    SkinProbe view;
    QImage target(220, 70, QImage::Format_RGB32);
    target.fill(Qt::black);
    const QRect into(10, 10, 200, 50);
    {
        QPainter painter(&target);
        // The border QRect is not an area: its left, top, right and bottom hold the four margins.
        // Built from two points, it returns exactly 5, 4, 6 and 3.
        view.paintItemBackground(&painter, into, QPixmap::fromImage(source),
                                 QRect(QPoint(l, t), QPoint(r, b)));
    }
    auto part = [&](int x, int y) {
        // The expected part of a target pixel. QRect::right() is the last pixel inside, 10 + 200 -
        // 1 = 209, so the right column is x > 203, six pixels from 204 to 209. In the same way the
        // bottom row is y > 56, three pixels from 57 to 59.
        const int column = x < into.left() + l ? 0 : (x > into.right() - r ? 2 : 1);
        const int row = y < into.top() + t ? 0 : (y > into.bottom() - b ? 2 : 1);
        return colourAt(column, row);
    };
    // Corners keep their size; the 19 x 13 centre stretches to 189 x 43.
    const QList<QPoint> probes = {
        {10, 10}, {14, 13},  {15, 14},  {209, 10}, {204, 13}, {203, 14}, {10, 59},  {14, 57},
        {15, 56}, {209, 59}, {204, 57}, {110, 35}, {15, 14},  {203, 56}, {110, 11}, {11, 35},
    };
    for (const QPoint &at : probes)
        QCOMPARE(target.pixelColor(at).rgb(), part(at.x(), at.y()).rgb());
    // Nothing outside the target.
    QCOMPARE(target.pixelColor(9, 9), QColor(Qt::black));
    QCOMPARE(target.pixelColor(210, 60), QColor(Qt::black));

    // A null picture paints nothing.
    QImage untouched(20, 20, QImage::Format_RGB32);
    untouched.fill(Qt::black);
    {
        QPainter painter(&untouched);
        view.paintItemBackground(&painter, untouched.rect(), QPixmap(), QRect(0, 0, 2, 2));
    }
    QCOMPARE(untouched.pixelColor(10, 10), QColor(Qt::black));
}

void TestFfVideoViewSkin::productSkinsReachTheProperties_data()
{
    QTest::addColumn<QString>("skin");
    QTest::newRow("default") << "default";
    QTest::newRow("dark") << "dark";
}

void TestFfVideoViewSkin::productSkinsReachTheProperties()
{
    QFETCH(QString, skin);
    qputenv("DISCWRIGHT_RESOURCE_ROOT", DW_RESOURCE_DIR);
    const QString sheet = OvResourceMgr::skinStyleSheet(skin);
    QVERIFY(!sheet.isEmpty());
    FfVideoView view;
    view.setStyleSheet(sheet);
    // Property values in a style sheet are applied when the widget is polished. This view is not
    // shown, so polishing has to be forced before the pictures are read.
    view.ensurePolished();
    QVERIFY(!view.imgReportItemPlayImage().isNull());
    QVERIFY(!view.imgReportItemPlayImageH().isNull());
    QVERIFY(!view.imgReportItemPauseImage().isNull());
    QVERIFY(!view.imgReportItemPauseImageH().isNull());
    QCOMPARE(view.imgAddTrackImage().size(), QSize(16, 16));
    QVERIFY(!view.imgAddTrackImageD().isNull());
    QVERIFY(!view.imgEditTrackImageH().isNull());
    // Selected text stands out from the normal text.
    QVERIFY(view.reportItemFontColorS() != view.reportItemFontColor());
    // The default thumbnails the build draws are under the resource root.
    QCOMPARE(view.imgThumbVideoImage().size(), QSize(160, 120));
    QCOMPARE(view.imgThumbAudioImageSmall().size(), QSize(48, 36));
    qunsetenv("DISCWRIGHT_RESOURCE_ROOT");
}

// Supplies a main() with a QApplication, which the widgets and QPixmap need. The moc file is
// included below because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestFfVideoViewSkin)
#include "tst_ffvideoviewskin.moc"
