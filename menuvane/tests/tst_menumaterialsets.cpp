// Button and frame set readers: folders and .rcc packages, their config.xml layout, bounds.
#include "menubuttonsetconfig.h"
#include "menuframesetconfig.h"
#include "menuresourceregistry.h"

#include "editorfixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Creates the folders on the way, since QFile does not, and replaces an existing file. The file is
// closed when the function returns, so a reader called next sees the whole content.
void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

// Covers four cases in one set: a button directly in its group, one nested deeper, a second group
// of the same type, and names that lead out of the set folder.
const QByteArray kButtonConfig = R"(<ButtonSet name="Round">
  <Button_Play>
    <Button name="play1.png" highlight="play1_h.png" selected="play1_s.png"/>
    <Group><Button name="play2.png" highlight="play2_h.png" selected="play2_s.png"/></Group>
  </Button_Play>
  <Button_Play><Button name="ignored.png"/></Button_Play>
  <Button_Next><Button name="next.png" highlight="next_h.png" selected="next_s.png"/></Button_Next>
  <Button_First><Button name="../../etc/passwd" highlight="/etc/hosts" selected="f_s.png"/></Button_First>
</ButtonSet>)";

// The second frame is nested and the third has no w and h, so both the search order and the
// missing size can be checked.
const QByteArray kFrameConfig = R"(<FrameSet>
  <Frame name="f1.png" highlight="f1_h.png" selected="f1_s.png" w="200" h="150"
         v_x="10" v_y="12" v_w="180" v_h="126"/>
  <Group><Frame name="f2.png" w="100" h="80" v_x="5" v_y="6" v_w="90" v_h="68"/></Group>
  <Frame name="f3.png" v_x="1" v_y="2" v_w="3" v_h="4"/>
</FrameSet>)";
} // namespace

class TestMenuMaterialSets : public QObject
{
    Q_OBJECT

private slots:
    void buttonSetFolder();
    void buttonSetWithoutConfig();
    void buttonSetBadPaths_data();
    void buttonSetBadPaths();
    void frameSetFolder();
    void frameSetMissingOrBroken_data();
    void frameSetMissingOrBroken();
    void packagesStayReadableWhileARecordLives();
};

void TestMenuMaterialSets::buttonSetFolder()
{
    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("Round/config.xml")), kButtonConfig);
    const QString root = dir.filePath(QStringLiteral("Round"));

    CMenuButtonSetConfig set;
    QVERIFY(set.load(root));
    // Buttons are addressed by type and index. Type 7 is Play, 8 is Next and 5 is First; index 1
    // is the button nested in Group.
    QCOMPARE(set.getCount(7), 2); // the second Button_Play group is not read
    QCOMPARE(set.getImage(7, 0), root + QStringLiteral("/play1.png"));
    QCOMPARE(set.getHighlight(7, 1), root + QStringLiteral("/play2_h.png"));
    QCOMPARE(set.getSelected(7, 1), root + QStringLiteral("/play2_s.png"));
    QCOMPARE(set.getCount(8), 1);
    QCOMPARE(set.getImage(8, 0), root + QStringLiteral("/next.png"));
    // Types 6 and 9 are known but have no element in this file, while 10 lies outside the range 5
    // to 9. All of them answer 0.
    QCOMPARE(set.getCount(6), 0);
    QCOMPARE(set.getCount(9), 0);
    QCOMPARE(set.getCount(10), 0);
    // An index past the end or below zero gives an empty string, so callers can ask without
    // checking the count first.
    QCOMPARE(set.getImage(7, 2), QString());
    QCOMPARE(set.getImage(7, -1), QString());
    QCOMPARE(set.getImage(10, 0), QString());
    QCOMPARE(set.getSelected(6, 0), QString());
}

void TestMenuMaterialSets::buttonSetWithoutConfig()
{
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath(QStringLiteral("Empty")));
    CMenuButtonSetConfig set;
    // An existing folder is enough for load to succeed; without config.xml the set just has no
    // buttons. False is kept for a path that cannot be a set, such as the missing folder and the
    // text file below.
    QVERIFY(set.load(dir.filePath(QStringLiteral("Empty"))));
    for (int type = 5; type <= 9; ++type)
        QCOMPARE(set.getCount(type), 0);

    // Elements left open make the XML malformed. That is treated like a missing config.xml: load
    // succeeds and the count stays 0.
    writeFile(dir.filePath(QStringLiteral("Broken/config.xml")), "<ButtonSet><Button_Play>");
    CMenuButtonSetConfig broken;
    QVERIFY(broken.load(dir.filePath(QStringLiteral("Broken"))));
    QCOMPARE(broken.getCount(7), 0);

    CMenuButtonSetConfig missing;
    QVERIFY(!missing.load(dir.filePath(QStringLiteral("Nothing"))));
    writeFile(dir.filePath(QStringLiteral("plain.txt")), "x");
    CMenuButtonSetConfig notASet;
    QVERIFY(!notASet.load(dir.filePath(QStringLiteral("plain.txt"))));
    CMenuButtonSetConfig capitalSuffix;
    writeFile(dir.filePath(QStringLiteral("Set.RCC")), "x");
    QVERIFY(!capitalSuffix.load(dir.filePath(QStringLiteral("Set.RCC"))));
}

void TestMenuMaterialSets::buttonSetBadPaths_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<bool>("empty");
    QTest::newRow("name climbing out of the set") << 0 << true;
    QTest::newRow("absolute highlight") << 1 << true;
    QTest::newRow("plain selected name") << 2 << false;
}

void TestMenuMaterialSets::buttonSetBadPaths()
{
    QFETCH(int, which);
    QFETCH(bool, empty);
    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("Round/config.xml")), kButtonConfig);
    CMenuButtonSetConfig set;
    QVERIFY(set.load(dir.filePath(QStringLiteral("Round"))));
    // The entry with bad names still counts as a button. Each of its three paths is judged on its
    // own, so two are blanked and "f_s.png" stays usable.
    QCOMPARE(set.getCount(5), 1);
    // 0 picks the normal picture, 1 the highlighted and any other value the selected one.
    const QString path = which == 0   ? set.getImage(5, 0)
                         : which == 1 ? set.getHighlight(5, 0)
                                      : set.getSelected(5, 0);
    QCOMPARE(path.isEmpty(), empty);
}

void TestMenuMaterialSets::frameSetFolder()
{
    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("Gold/config.xml")), kFrameConfig);
    const QString root = dir.filePath(QStringLiteral("Gold"));

    CMenuFrameSetConfig set;
    // Unlike the button set, load here returns the number of frames, so 0 means that there is
    // nothing to use.
    QCOMPARE(set.load(root), 3);
    QCOMPARE(set.getCount(), 3);
    QCOMPARE(set.getImage(0), root + QStringLiteral("/f1.png"));
    QCOMPARE(set.getHighlight(0), root + QStringLiteral("/f1_h.png"));
    QCOMPARE(set.getSelected(0), root + QStringLiteral("/f1_s.png"));
    // The frame rectangle always starts at (0, 0) and takes only its size from w and h; the video
    // rectangle takes position and size from the four v_ attributes.
    QCOMPARE(set.getFrameRect(0), QRect(0, 0, 200, 150));
    QCOMPARE(set.getVideoRect(0), QRect(10, 12, 180, 126));
    QCOMPARE(set.getImage(1), root + QStringLiteral("/f2.png")); // nested, in document order
    QCOMPARE(set.getFrameRect(1), QRect(0, 0, 100, 80));
    QCOMPARE(set.getImage(2), root + QStringLiteral("/f3.png"));
    QCOMPARE(set.getFrameRect(2), QRect(0, 0, 0, 0)); // no w and h
    QCOMPARE(set.getVideoRect(2), QRect(1, 2, 3, 4));
    QCOMPARE(set.getImage(3), QString());
    // QRect() equals QRect(0, 0, 0, 0), so an index out of range and a frame without a size give
    // the same rectangle. The picture path tells them apart: it is empty only for the bad index
    // here.
    QCOMPARE(set.getFrameRect(3), QRect());
    QCOMPARE(set.getVideoRect(-1), QRect());
    QCOMPARE(set.getHighlight(-1), QString());
}

void TestMenuMaterialSets::frameSetMissingOrBroken_data()
{
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<bool>("writeConfig");
    QTest::newRow("no config.xml") << QByteArray() << false;
    QTest::newRow("malformed") << QByteArray("<FrameSet><Frame") << true;
    QTest::newRow("no frames") << QByteArray("<FrameSet><Other/></FrameSet>") << true;
}

void TestMenuMaterialSets::frameSetMissingOrBroken()
{
    QFETCH(QByteArray, config);
    QFETCH(bool, writeConfig);
    QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("Set"));
    // The folder exists in each row, so the first row tests a missing config.xml and not a missing
    // folder.
    QDir().mkpath(root);
    if (writeConfig)
        writeFile(root + QStringLiteral("/config.xml"), config);
    CMenuFrameSetConfig set;
    // No file, malformed XML and a file without frames end alike: 0 frames and empty answers.
    QCOMPARE(set.load(root), 0);
    QCOMPARE(set.getCount(), 0);
    QCOMPARE(set.getImage(0), QString());
}

// The nested blocks set the lifetime of each record, and the registry's use count follows them: 1,
// 2, back to 1, then 0, at which point the contents of the package are no longer reachable.
void TestMenuMaterialSets::packagesStayReadableWhileARecordLives()
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("src"));
    writeFile(source + QStringLiteral("/config.xml"), kFrameConfig);
    // Any bytes will do, as the test checks only that the file exists and never decodes it.
    writeFile(source + QStringLiteral("/f1.png"), "picture bytes");
    const QString package = dir.filePath(QStringLiteral("Gold.rcc"));
    QVERIFY(EditorFixture::packFolder(source, package, QStringLiteral(MENUVANE_RCC)));

    const QString root = CMenuResourceRegistry::packageRoot(package);
    {
        CMenuFrameSetConfig first;
        QCOMPARE(first.load(package), 3);
        // Paths from a package lie under its root in the resource system, not beside the .rcc file
        // on disk.
        QVERIFY(first.getImage(0).startsWith(root + QLatin1Char('/')));
        QVERIFY(QFile::exists(first.getImage(0)));
        {
            CMenuFrameSetConfig second;
            QCOMPARE(second.load(package), 3);
            // Both records loaded the same package under the same root, so they share one entry
            // that counts two users.
            QCOMPARE(CMenuResourceRegistry::instance()->useCount(package, root), 2);
        }
        // The first record still holds the package open.
        QVERIFY(QFile::exists(first.getImage(0)));
        QCOMPARE(CMenuResourceRegistry::instance()->useCount(package, root), 1);
    }
    QCOMPARE(CMenuResourceRegistry::instance()->useCount(package, root), 0);
    // The path was readable while a record lived; now that the last one is gone, it no longer
    // exists.
    QVERIFY(!QFile::exists(root + QStringLiteral("/config.xml")));

    // A button set package without config.xml loads (no buttons) and is released in the end.
    const QString emptySource = dir.filePath(QStringLiteral("empty"));
    // Gives the package some content while leaving out config.xml.
    writeFile(emptySource + QStringLiteral("/readme.txt"), "no config");
    const QString emptyPackage = dir.filePath(QStringLiteral("Bare.rcc"));
    QVERIFY(EditorFixture::packFolder(emptySource, emptyPackage, QStringLiteral(MENUVANE_RCC)));
    const QString emptyRoot = CMenuResourceRegistry::packageRoot(emptyPackage);
    {
        CMenuButtonSetConfig buttons;
        QVERIFY(buttons.load(emptyPackage));
        QCOMPARE(buttons.getCount(7), 0);
        // A set without buttons holds its package just as a full one does, and lets go of it when
        // the record is destroyed.
        QCOMPARE(CMenuResourceRegistry::instance()->useCount(emptyPackage, emptyRoot), 1);
    }
    QCOMPARE(CMenuResourceRegistry::instance()->useCount(emptyPackage, emptyRoot), 0);
}

// No GUI application is started: the readers deal only in paths, counts and rectangles, and no
// picture is loaded.
QTEST_GUILESS_MAIN(TestMenuMaterialSets)
#include "tst_menumaterialsets.moc"
