/*
 * Checks how CTemplateXmlParse reads menu templates, using both the library that ships with the
 * program and small templates written into a temporary folder. Fixture tests write a config, have
 * the reader look it up through the "Online/" category, and compare what its getters answer. That
 * lookup goes through the MenuPath setting, so init() points it at the temporary folder again
 * before each test. The later tests follow .rcc packages: a reader registers its package with
 * CMenuResourceRegistry, and the files inside can be opened under the package root until the last
 * holder lets go.
 */
#include "dvdmenuinfo.h"
#include "dvdmenumaterialinfo.h"
#include "menufixture.h"
#include "menuresourceregistry.h"
#include "menuvaneconstants.h"
#include "templatexmlparse.h"

#include <ovsettings.h>

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace Menuvane;

// Qt Test runs the private slots in the order they are declared and feeds a slot from the one of
// the same name ending in _data. A new test therefore needs only a slot here and its body.
class TestTemplateXmlParse : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void shippedLibrary();
    void shippedTemplate_data();
    void shippedTemplate();
    void hostileConfig_data();
    void hostileConfig();
    void templatePaths_data();
    void templatePaths();
    void emptyOnlineFolderIsNotTheRoot();
    void onlyTheOnlineCategoryIsOnline();
    void readingRules();
    void localisedNames();
    void packageSharedByTwoReaders();
    void packageWithoutConfig();
    void equallyNamedPackagesStayApart();
    void copiedReaderHoldsItsOwnRegistration();
    void registryCounts();

private:
    // Must name the same folder as MenuPath in init(), because fixtures are written through this
    // path but read back as "Online/" plus the entry.
    QString online(const QString &entry) const { return m_dir.filePath("online/" + entry); }
    //! Writes a template folder under the online folder and reads it with aspect.
    bool readFixture(const QString &entry,
                     const QByteArray &config,
                     int aspect = 0,
                     CTemplateXmlParse *parse = nullptr);
    //! Packs a template folder into an .rcc file with Qt's resource compiler.
    bool makePackage(const QString &folder, const QString &packageFile);

    // Shared by all tests of the run and removed with its contents when the test object is
    // destroyed. Files written by one test are still there for the next, so tests use entry names
    // of their own.
    QTemporaryDir m_dir;
};

void TestTemplateXmlParse::initTestCase()
{
    // Every fixture path hangs off this folder, so a failure here stops the run before any test
    // starts.
    QVERIFY(m_dir.isValid());
    // Moves the settings into the temporary folder, so that the values set by the tests do not end
    // up in the user's own settings.
    OvSettings::setSettingsFile(m_dir.filePath("settings.ini"));
}

// Runs before each test and each data row. It undoes what earlier tests changed: two of them
// repoint MenuPath and one switches the language to German.
void TestTemplateXmlParse::init()
{
    OvSettings::setApplicationParam(SettingsKey::MenuPath, m_dir.filePath("online"));
    OvSettings::setCurrentLanguage("en");
}

bool TestTemplateXmlParse::readFixture(const QString &entry,
                                       const QByteArray &config,
                                       int aspect,
                                       CTemplateXmlParse *parse)
{
    // Reports failure through the return value, since a QVERIFY in a helper would leave only the
    // helper and not the calling test.
    if (!MenuFixture::writeTemplate(online(entry), config))
        return false;
    CTemplateXmlParse local;
    // Without a reader from the caller, a local one is used and gone on return, which is enough
    // when only acceptance matters. Pass a reader to look at the values afterwards or to reuse one
    // that has already read another template.
    return (parse ? parse : &local)->setTemplatePath("Online/" + entry, aspect);
}

bool TestTemplateXmlParse::makePackage(const QString &folder, const QString &packageFile)
{
    QString qrc = "<RCC><qresource prefix=\"/\">";
    // The alias drops the folder part, so "staging/a/Cat/bg.png" is found as "bg.png" directly
    // below the package root. Only files lying directly in the folder are packed, not those in
    // subfolders.
    for (const QString &file : QDir(folder).entryList(QDir::Files))
        qrc += QString("<file alias=\"%1\">%2</file>").arg(file, QDir(folder).filePath(file));
    qrc += "</qresource></RCC>";
    // The list is written next to the folder, not into it, so it cannot become part of a package
    // made from the same folder later.
    const QString qrcPath = folder + ".qrc";
    if (!MenuFixture::writeText(qrcPath, qrc.toUtf8()))
        return false;
    // The target folder may not exist yet, as with "other/Cat.rcc", whose folder is first created
    // here.
    QDir().mkpath(QFileInfo(packageFile).path());
    // Waits for the resource compiler to finish. A compiler that cannot be started or crashes
    // gives a negative value, so comparing with 0 covers those cases as well as an error exit.
    return QProcess::execute(MENUVANE_RCC, {"-binary", "-o", packageFile, qrcPath}) == 0;
}

void TestTemplateXmlParse::shippedLibrary()
{
    CDVDMenuMaterialInfo *materials = CDVDMenuMaterialInfo::instance();
    // Compares the order as well as the names, so moving a category fails here too.
    QCOMPARE(*materials->getSortTemplateDirs(),
             (QStringList{"Animal", "Scenery", "Festival", "Plant", "City", "Other"}));
    int templates = 0;
    int packages = 0;
    for (const QString &category : *materials->getSortTemplateDirs()) {
        QStringList entries;
        templates += materials->getTemplates(category, &entries);
        packages += entries.filter(QRegularExpression("\\.rcc$")).size();
    }
    QVERIFY(templates >= 6);
    QVERIFY(packages >= 1);
    QVERIFY(!materials->getButtonDirs()->isEmpty());
    QVERIFY(!materials->getFrameDirs()->isEmpty());
    // The default template is the first of the Animal category.
    CDVDMenuInfo menu;
    QCOMPARE(menu.getTemplate(), QString("Animal/Meadow"));
    QVERIFY(QFile::exists(QString(DW_RESOURCE_DIR) + "/menu.png"));
}

void TestTemplateXmlParse::shippedTemplate_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("aspect");
    CDVDMenuMaterialInfo *materials = CDVDMenuMaterialInfo::instance();
    // The rows come from the library itself, so a template added to it is tested without a change
    // here. Each one gives two rows, aspect 0 for 4:3 and aspect 1 for 16:9.
    for (const QString &category : *materials->getSortTemplateDirs()) {
        QStringList entries;
        materials->getTemplates(category, &entries);
        for (const QString &entry : entries) {
            const QString path = category + "/" + entry;
            QTest::newRow(qPrintable(path + " 4:3")) << path << 0;
            QTest::newRow(qPrintable(path + " 16:9")) << path << 1;
        }
    }
}

void TestTemplateXmlParse::shippedTemplate()
{
    QFETCH(QString, path);
    QFETCH(int, aspect);
    // For a packaged template, the picture paths checked below lead into the registered package,
    // so the reader has to live until the end of the test.
    CTemplateXmlParse parse;
    QVERIFY(parse.setTemplatePath(path, aspect));
    QVERIFY(!parse.getTemplateName().isEmpty());
    QCOMPARE(parse.getBackgoundRect(), QRect(0, 0, aspect == 0 ? 720 : 1024, 576));
    QVERIFY(QFileInfo(parse.getBackgroundImage()).isFile());
    // The picture must have exactly the size the config declares, for instance 1024x576 pixels for
    // 16:9.
    QCOMPARE(QImage(parse.getBackgroundImage()).size(), parse.getBackgoundRect().size());
    QVERIFY(QFileInfo(parse.getPreviewImage()).isFile());
    QVERIFY(QFileInfo(parse.getNavigationButtonImage(ControlType::PreviewButton)).isFile());
    QVERIFY(!parse.getTemplateCaptionName().isEmpty());
    QVERIFY(parse.getTemplateCaptionColor().isValid());
    QVERIFY(parse.getTitlesCount() >= 2);
    QCOMPARE(parse.getTitleFrameOrgSize(), QSize(240, 180));
    QVERIFY(parse.getTitleVideoOrgRect().isValid());
    // Frames and buttons have to keep clear of the border. QRect counts its last pixel as inside,
    // so a 720x576 background covers 0 to 719 and 0 to 575, and the allowed area becomes x 4 to
    // 714 and y 4 to 570.
    const QRect inside = parse.getBackgoundRect().adjusted(4, 4, -5, -5);
    for (int k = 0; k < parse.getTitlesCount(); ++k) {
        QVERIFY(QFileInfo(parse.getTitleFrameImage(k)).isFile());
        QVERIFY(QFileInfo(parse.getTitleFrameHighlight(k)).isFile());
        QVERIFY(QFileInfo(parse.getTitleFrameSelected(k)).isFile());
        QVERIFY(inside.contains(parse.getTitleFrameRect(k)));
        QVERIFY(parse.getTitleTextColor(k).isValid());
        QCOMPARE(parse.getTitleTextFont(k).family(), QString("Arial"));
        // Comparing with the earlier titles only is enough, because overlap is symmetric and each
        // pair is met once.
        for (int other = 0; other < k; ++other)
            QVERIFY(!parse.getTitleFrameRect(k).intersects(parse.getTitleFrameRect(other)));
    }
    QCOMPARE(parse.getNavigationButtonsCount(), 5);
    for (int type = ControlType::First; type <= ControlType::Last; ++type) {
        QVERIFY(QFileInfo(parse.getNavigationButtonImage(type)).isFile());
        QVERIFY(QFileInfo(parse.getNavigationButtonHighlight(type)).isFile());
        QVERIFY(QFileInfo(parse.getNavigationButtonSelected(type)).isFile());
        const QRect button = parse.getNavigationButtonRect(type);
        QVERIFY(inside.contains(button));
        // A button lying over a title frame would leave it unclear which of the two is meant at
        // that spot, so no button may touch any frame.
        for (int k = 0; k < parse.getTitlesCount(); ++k)
            QVERIFY(!button.intersects(parse.getTitleFrameRect(k)));
    }
}

void TestTemplateXmlParse::hostileConfig_data()
{
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<bool>("accepted");
    const QByteArray good = MenuFixture::gridConfig(2);
    // Makes a row from the valid config by changing one detail. The replacement hits every match
    // and does nothing when there is none; a row whose pattern no longer fits the fixture then
    // equals the valid config and fails for being accepted.
    const auto with = [&](const char *from, const char *to) {
        QByteArray changed = good;
        changed.replace(from, to);
        return changed;
    };
    // The control row: the unchanged fixture is accepted, so a refusal in a row derived from it
    // comes from the detail that was changed.
    QTest::newRow("valid") << good << true;
    QTest::newRow("not well-formed") << good.left(good.size() / 2) << false;
    QTest::newRow("not XML at all") << QByteArray("\x89PNG\r\n\x1a\n garbage") << false;
    QTest::newRow("empty file") << QByteArray() << false;
    QTest::newRow("missing background picture")
        << with("file=\"bg.png\"", "file=\"gone.png\"") << false;
    QTest::newRow("no background picture") << with("file=\"bg.png\"", "file=\"\"") << false;
    QTest::newRow("missing frame picture")
        << with("name=\"frame.png\"", "name=\"gone.png\"") << false;
    QTest::newRow("missing highlight picture")
        << with("highlight=\"frame_h.png\"", "highlight=\"gone.png\"") << false;
    // The fixture's buttons have an empty highlight, which the valid row shows to be allowed. A
    // highlight that is named must exist.
    QTest::newRow("missing button picture") << with("name=\"btn_next.png\" highlight=\"\"",
                                                    "name=\"btn_next.png\" highlight=\"gone.png\"")
                                            << false;
    QTest::newRow("missing preview") << with("preview=\"bg.png\"", "preview=\"gone.png\"") << false;
    QTest::newRow("huge background")
        << with("w=\"720\" h=\"576\"", "w=\"100000\" h=\"100000\"") << false;
    QTest::newRow("zero background") << with("w=\"720\" h=\"576\"", "w=\"0\" h=\"576\"") << false;
    QTest::newRow("background size not a number")
        << with("w=\"720\" h=\"576\"", "w=\"wide\" h=\"576\"") << false;
    QTest::newRow("negative background")
        << with("w=\"720\" h=\"576\"", "w=\"-720\" h=\"576\"") << false;
    QTest::newRow("huge frame") << with("w=\"160\" h=\"120\"", "w=\"160\" h=\"90000\"") << false;
    QTest::newRow("zero frame") << with("w=\"160\" h=\"120\"", "w=\"0\" h=\"120\"") << false;
    // The x value lies 47 below the largest 32-bit int, 2147483647, so adding a frame width such
    // as 160 would overflow.
    QTest::newRow("coordinate overflow")
        << with("x=\"40\" y=\"60\"", "x=\"2147483600\" y=\"60\"") << false;
    QTest::newRow("huge video window")
        << with("v_w=\"140\" v_h=\"100\"", "v_w=\"140\" v_h=\"1000000\"") << false;
    // Frame_org_rect is optional and missing from the fixture, so it is inserted just ahead of the
    // 4:3 section. Once present, its sizes have to be within limits as well.
    QTest::newRow("huge frame reference size")
        << with("<Resoulution_4_3", "<Frame_org_rect w=\"90000\" h=\"90000\" v_x=\"1\" v_y=\"1\" "
                                    "v_w=\"2\" v_h=\"2\"/><Resoulution_4_3")
        << false;
    QTest::newRow("zero frame reference size")
        << with("<Resoulution_4_3", "<Frame_org_rect v_x=\"1\" v_y=\"1\"/><Resoulution_4_3")
        << false;
    QTest::newRow("huge button") << with("w=\"60\" h=\"40\"", "w=\"60\" h=\"40000\"") << false;
    QTest::newRow("huge font") << with("fontsize=\"12\"", "fontsize=\"100000\"") << false;
    QTest::newRow("picture outside the template")
        << with("file=\"bg.png\"", "file=\"../Grid2/bg.png\"") << false;
    QTest::newRow("absolute picture path")
        << with("file=\"bg.png\"", "file=\"/usr/share/pixmaps/debian-logo.png\"") << false;
    // "Resoulution" is the spelling the reader expects in config files. Changing it to the usual
    // spelling makes the section unknown, so correcting it in the reader alone would break
    // existing templates.
    QTest::newRow("no aspect section") << with("Resoulution_4_3", "Resolution_4_3") << false;
    QByteArray manyTitles = good;
    QString titles;
    // Adds 40 titles to the two of the fixture. Each is small and well within the background, so
    // it is their number that gets the config refused.
    for (int k = 0; k < 40; ++k)
        titles += MenuFixture::titleElement(QRect(0, 0, 10, 10), QRect(0, 0, 5, 5), QRect());
    manyTitles.replace("<Titles>", "<Titles>" + titles.toUtf8());
    QTest::newRow("more titles than a menu can have") << manyTitles << false;
    QByteArray huge = good;
    // The two megabytes of padding sit in an XML comment, so the document stays well-formed and
    // only its size is out of line.
    huge.replace("</Template>", "<!--" + QByteArray(2 * 1024 * 1024, 'x') + "--></Template>");
    QTest::newRow("file larger than any template") << huge << false;
}

void TestTemplateXmlParse::hostileConfig()
{
    QFETCH(QByteArray, config);
    QFETCH(bool, accepted);
    // The row name doubles as the folder name, which gives every row a folder of its own with no
    // files left from another row.
    QCOMPARE(readFixture(QTest::currentDataTag(), config), accepted);
}

void TestTemplateXmlParse::templatePaths_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("empty") << QString();
    QTest::newRow("category only") << QString("Animal");
    QTest::newRow("trailing slash") << QString("Animal/");
    QTest::newRow("online without entry") << QString("Online/");
    QTest::newRow("leaves the library") << QString("Animal/../../../etc");
    QTest::newRow("absolute") << QString("/etc/passwd");
    QTest::newRow("missing entry") << QString("Animal/NoSuchTemplate");
    QTest::newRow("file that is no package") << QString("templatename.xml/x");
    QTest::newRow("package suffix in capitals") << QString("Online/Upper.RCC");
}

void TestTemplateXmlParse::templatePaths()
{
    QFETCH(QString, path);
    // Only the "Upper.RCC" row needs this file. With it in place, that row is about an existing
    // file and not about a missing one.
    MenuFixture::writeText(online("Upper.RCC"), "not a package");
    CTemplateXmlParse parse;
    QVERIFY(!parse.setTemplatePath(path, 0));
    // Animal/Meadow can be read with aspects 0 and 1, so it is the aspect 2 that is refused here.
    QVERIFY(!parse.setTemplatePath("Animal/Meadow", 2));
}

void TestTemplateXmlParse::emptyOnlineFolderIsNotTheRoot()
{
    // Shows first that the entry can be read, so the refusal below is due to the emptied setting
    // alone.
    QVERIFY(readFixture("Grid2", MenuFixture::gridConfig(2)));
    OvSettings::setApplicationParam(SettingsKey::MenuPath, QString());
    CTemplateXmlParse parse;
    QVERIFY(!parse.setTemplatePath("Online/Grid2", 0));
    // With an empty folder the entry would otherwise be looked up at the file system's root.
    QVERIFY(!parse.setTemplatePath("Online/tmp", 0));
}

void TestTemplateXmlParse::onlyTheOnlineCategoryIsOnline()
{
    // An entry whose name holds "Online" belongs to its own category, not to the online folder.
    QVERIFY(readFixture("Online Cat", MenuFixture::gridConfig(2)));
    CTemplateXmlParse parse;
    // The fixture exists in the online folder only. A reader that looked for "Online" anywhere in
    // the path would find it there and wrongly accept this one.
    QVERIFY(!parse.setTemplatePath("Animal/Online Cat", 0));
    // From here on this variable hides the online() helper within the function.
    CTemplateXmlParse online;
    QVERIFY(online.setTemplatePath("Online/Online Cat", 0));
}

void TestTemplateXmlParse::readingRules()
{
    QByteArray config = MenuFixture::gridConfig(2, 720, 576);
    // Three different numbers show that red, green and blue are taken in this order. The config
    // gives no alpha, and the colour comes out opaque.
    config.replace("color=\"255,255,0\"", "color=\"12,34,56\"");
    CTemplateXmlParse parse;
    QVERIFY(readFixture("Rules", config, 0, &parse));
    QCOMPARE(parse.getTemplateCaptionColor(), QColor(12, 34, 56, 255));
    QCOMPARE(parse.getTemplateCaptionRect(), QRect(200, 10, 320, 40));
    QCOMPARE(parse.getTemplateCaptionFont().family(), QString("Arial"));
    QCOMPARE(parse.getTemplateCaptionFont().pointSize(), 24);
    QCOMPARE(parse.getTemplateCaptionFont().weight(), QFont::Bold);
    QCOMPARE(parse.getTemplateCaptionName(), QString("Holiday"));
    QCOMPARE(parse.getTitlesCount(), 2);
    QCOMPARE(parse.getTitleFrameRect(1), MenuFixture::gridFrame(1));
    QCOMPARE(parse.getTitleVideoRect(1), QRect(10, 10, 140, 100));
    QCOMPARE(parse.getTitleTextRect(1), MenuFixture::gridText(1));
    QCOMPARE(parse.getTitleTextFont(0).weight(), QFont::Normal);
    QCOMPARE(parse.getTitleTextColor(0), QColor(255, 255, 255));
    // No Frame_org_rect: the first frame gives the reference size and window.
    QCOMPARE(parse.getTitleFrameOrgSize(), QSize(160, 120));
    QCOMPARE(parse.getTitleVideoOrgRect(), QRect(10, 10, 140, 100));
    QCOMPARE(parse.getNavigationButtonRect(ControlType::Next),
             MenuFixture::buttonRect("btn_next.png"));
    QVERIFY(parse.getNavigationButtonImage(ControlType::PreviewButton)
                .endsWith("/Rules/btn_preview.png"));
    // No button answers to the numbers 4 and 10, so the reader gives an empty path and a null
    // rectangle, not a neighbouring button.
    QCOMPARE(parse.getNavigationButtonImage(4), QString());
    QCOMPARE(parse.getNavigationButtonRect(10), QRect());
    // Out-of-range slots answer defaults instead of reading past the lists.
    QCOMPARE(parse.getTitleFrameRect(7), QRect());
    QCOMPARE(parse.getTitleFrameImage(-1), QString());
    QCOMPARE(parse.getTitleTextColor(9), QColor(255, 255, 255));
    QCOMPARE(parse.getCurrMenuLanguageName(), QString());

    QByteArray odd = MenuFixture::gridConfig(1);
    // A colour with two numbers instead of three does not make the template unreadable; only the
    // colour comes out invalid.
    odd.replace("color=\"255,255,0\"", "color=\"1,2\"");
    // A title outside Titles still counts; a title without Text has an empty text box.
    odd.replace("<Navigation_buttons>",
                "<Navigation_buttons>" +
                    MenuFixture::buttonElement("btn_next.png", QRect(1, 2, 3, 4)).toUtf8() +
                    MenuFixture::buttonElement("btn_other.png", QRect(1, 2, 3, 4)).toUtf8());
    odd.replace("</Titles>",
                "</Titles><Title name=\"frame.png\" x=\"5\" y=\"5\" w=\"10\" h=\"10\"/>");
    CTemplateXmlParse oddParse;
    QVERIFY(readFixture("Odd", odd, 0, &oddParse));
    // Callers have to check isValid() before they use a caption colour, since a template with a
    // broken one is still accepted.
    QVERIFY(!oddParse.getTemplateCaptionColor().isValid());
    QCOMPARE(oddParse.getTitlesCount(), 2);
    // QRect(0, 0, 0, 0) and a default QRect compare equal, so this does not tell a missing text
    // box from an out-of-range slot. The colour does: it is invalid for a title without Text, but
    // white for a slot that does not exist.
    QCOMPARE(oddParse.getTitleTextRect(1), QRect(0, 0, 0, 0));
    QCOMPARE(oddParse.getTitleTextFont(1).family(), QString());
    QVERIFY(!oddParse.getTitleTextColor(1).isValid());
    // Five buttons from the fixture plus the two inserted ones: a repeated name and an unknown
    // name both count.
    QCOMPARE(oddParse.getNavigationButtonsCount(), 7);
    // Two buttons are now called btn_next.png. The inserted one at (1, 2) comes first in the file,
    // yet the fixture's own rectangle is returned, so the later entry wins.
    QCOMPARE(oddParse.getNavigationButtonRect(ControlType::Next),
             MenuFixture::buttonRect("btn_next.png"));

    QByteArray noTitles = MenuFixture::gridConfig(2);
    // The Title elements stay in the file, but without an enclosing or preceding Titles element
    // none of them is counted, and the template is still accepted.
    noTitles.replace("<Titles>", "<Group>").replace("</Titles>", "</Group>");
    CTemplateXmlParse noTitlesParse;
    QVERIFY(readFixture("NoTitles", noTitles, 0, &noTitlesParse));
    QCOMPARE(noTitlesParse.getTitlesCount(), 0);
    QCOMPARE(noTitlesParse.getTitleTextColor(0), QColor(255, 255, 255, 255));
    QCOMPARE(noTitlesParse.getTitleFrameRect(0), QRect());
    // There is no first frame to take the reference size from, so the size stays invalid. Code
    // that scales by it has to expect that.
    QCOMPARE(noTitlesParse.getTitleFrameOrgSize(), QSize());

    // Only the 4:3 section: the 16:9 reading is refused.
    QByteArray onlyFourThree = MenuFixture::gridConfig(1);
    const int start = onlyFourThree.indexOf("<Resoulution_16_9");
    // Cuts from the opening tag to the end of the closing one; 19 is the length of
    // "</Resoulution_16_9>". Both positions are worked out before anything is removed.
    onlyFourThree.remove(start, onlyFourThree.indexOf("</Resoulution_16_9>") + 19 - start);
    QVERIFY(readFixture("FourThree", onlyFourThree, 0));
    QVERIFY(!readFixture("FourThree", onlyFourThree, 1));
}

void TestTemplateXmlParse::localisedNames()
{
    OvSettings::setCurrentLanguage("de");
    CTemplateXmlParse meadow;
    QVERIFY(meadow.setTemplatePath("Animal/Meadow", 0));
    QCOMPARE(meadow.getCurrMenuLanguageName(), QString::fromUtf8("Fröhliche Wiese"));
    // Plant is left out on purpose of the comparison: the names come back for the categories
    // passed in, in their order, and not for the whole library.
    QStringList categories{"Animal", "Scenery", "Festival", "City", "Other"};
    QVERIFY(meadow.parseDirectoryNameXml(&categories));
    QCOMPARE(meadow.getTemplateNames(), (QStringList{"Tiere", "Landschaften", "Feste",
                                                     QString::fromUtf8("Städte"), "Sonstige"}));
    // The same reader on a template that names no language of its own: no name is left over.
    QVERIFY(readFixture("Plain", MenuFixture::gridConfig(1), 0, &meadow));
    QCOMPARE(meadow.getTemplateName(), QString("Grid1"));
    QCOMPARE(meadow.getCurrMenuLanguageName(), QString());
    OvSettings::setCurrentLanguage("en");
    CTemplateXmlParse english;
    QVERIFY(english.setTemplatePath("Animal/Meadow", 0));
    // With English set, the language name is empty and the name to show comes from
    // getTemplateName().
    QCOMPARE(english.getCurrMenuLanguageName(), QString());
    QCOMPARE(english.getTemplateName(), QString("Happy Meadow"));
}

void TestTemplateXmlParse::packageSharedByTwoReaders()
{
    const QString package =
        CDVDMenuMaterialInfo::instance()->getTemplateRootDir() + "/Festival/Birthday.rcc";
    const QString root = CMenuResourceRegistry::packageRoot(package);
    // Nothing may hold the package at the start, otherwise the counts below would be off. It also
    // shows that readers of earlier tests have given it back.
    QVERIFY(!QFile::exists(root + "/config.xml"));
    // Created on the heap so that it can be destroyed while the second reader is still using the
    // package.
    auto *first = new CTemplateXmlParse;
    QVERIFY(first->setTemplatePath("Festival/Birthday.rcc", 1));
    QVERIFY(first->getBackgroundImage().startsWith(root + "/"));
    {
        CTemplateXmlParse second;
        QVERIFY(second.setTemplatePath("Festival/Birthday.rcc", 0));
        // The two readers use different aspects but share one root, so the count for this package
        // and root is 2.
        QCOMPARE(CMenuResourceRegistry::instance()->useCount(package, root), 2);
        // Takes the count from 2 to 1. The files have to stay available, because the second
        // reader's picture paths still lead into the package.
        delete first;
        QVERIFY(QFile::exists(root + "/config.xml"));
        QVERIFY(!QImage(second.getBackgroundImage()).isNull());
    }
    QCOMPARE(CMenuResourceRegistry::instance()->useCount(package, root), 0);
    QVERIFY(!QFile::exists(root + "/config.xml"));
}

void TestTemplateXmlParse::packageWithoutConfig()
{
    const QString folder = m_dir.filePath("staging/Empty");
    QVERIFY(MenuFixture::writeTemplate(folder, MenuFixture::gridConfig(1)));
    // Leaves the pictures but no config, so the package itself can be registered and the reading
    // fails only afterwards.
    QFile::remove(folder + "/config.xml");
    QVERIFY(makePackage(folder, online("Empty.rcc")));
    const QString root = CMenuResourceRegistry::packageRoot(online("Empty.rcc"));
    {
        CTemplateXmlParse parse;
        QVERIFY(!parse.setTemplatePath("Online/Empty.rcc", 0));
        // A failed reading does not release the package at once. It stays registered until the
        // reader is destroyed at the end of this block.
        QVERIFY(QFile::exists(root + "/bg.png"));
    }
    QVERIFY(!QFile::exists(root + "/bg.png"));
}

void TestTemplateXmlParse::equallyNamedPackagesStayApart()
{
    QByteArray first = MenuFixture::gridConfig(1);
    first.replace("name=\"Grid1\"", "name=\"First Cat\"");
    QByteArray second = MenuFixture::gridConfig(2);
    second.replace("name=\"Grid2\"", "name=\"Second Cat\"");
    QVERIFY(MenuFixture::writeTemplate(m_dir.filePath("staging/a/Cat"), first));
    QVERIFY(MenuFixture::writeTemplate(m_dir.filePath("staging/b/Cat"), second));
    // Both packages are called Cat.rcc and differ only in their folder, so a root made from the
    // file name alone would be the same for both.
    QVERIFY(makePackage(m_dir.filePath("staging/a/Cat"), online("Cat.rcc")));
    QVERIFY(makePackage(m_dir.filePath("staging/b/Cat"), m_dir.filePath("other/Cat.rcc")));
    CTemplateXmlParse a;
    QVERIFY(a.setTemplatePath("Online/Cat.rcc", 0));
    // The same template path now leads to the other package. Reader a stays alive, so both
    // packages are registered at once and would collide if they shared a root.
    OvSettings::setApplicationParam(SettingsKey::MenuPath, m_dir.filePath("other"));
    CTemplateXmlParse b;
    QVERIFY(b.setTemplatePath("Online/Cat.rcc", 0));
    QCOMPARE(a.getTemplateName(), QString("First Cat"));
    QCOMPARE(b.getTemplateName(), QString("Second Cat"));
    QCOMPARE(b.getTitlesCount(), 2);
}

void TestTemplateXmlParse::copiedReaderHoldsItsOwnRegistration()
{
    const QString package =
        CDVDMenuMaterialInfo::instance()->getTemplateRootDir() + "/Festival/Winter.rcc";
    const QString root = CMenuResourceRegistry::packageRoot(package);
    auto *original = new CTemplateXmlParse;
    QVERIFY(original->setTemplatePath("Festival/Winter.rcc", 0));
    CTemplateXmlParse copy(*original);
    CTemplateXmlParse assigned;
    assigned = copy;
    // The original, the copy and the assigned reader each count once. A copy that did not register
    // itself would lose its pictures as soon as the original is deleted.
    QCOMPARE(CMenuResourceRegistry::instance()->useCount(package, root), 3);
    delete original;
    QVERIFY(QFile::exists(copy.getBackgroundImage()));
    // Assigning an empty reader gives up the package held before. The count went from 3 to 2 with
    // the original and now drops to 1, which is the copy.
    assigned = CTemplateXmlParse();
    QCOMPARE(CMenuResourceRegistry::instance()->useCount(package, root), 1);
}

void TestTemplateXmlParse::registryCounts()
{
    CMenuResourceRegistry *registry = CMenuResourceRegistry::instance();
    const QString package =
        CDVDMenuMaterialInfo::instance()->getTemplateRootDir() + "/Festival/Winter.rcc";
    // Unregistering something that was never registered has no effect: the count stays at 0 and
    // does not turn negative.
    registry->unregisterPackage("/no/such.rcc", ":/nothing");
    QCOMPARE(registry->useCount("/no/such.rcc", ":/nothing"), 0);
    registry->registerPackage(package, ":/one");
    // Registrations are kept by package and root together, so one package can be mounted under two
    // roots, and releasing one leaves the other in place.
    registry->registerPackage(package, ":/two");
    QVERIFY(QFile::exists(":/one/config.xml"));
    QVERIFY(QFile::exists(":/two/config.xml"));
    registry->unregisterPackage(package, ":/one");
    QVERIFY(!QFile::exists(":/one/config.xml"));
    QVERIFY(QFile::exists(":/two/config.xml"));
    registry->unregisterPackage(package, ":/two");
    QVERIFY(!QFile::exists(":/two/config.xml"));
}

// The test class is defined in a .cpp file, so the file moc generates for it has to be included
// here, below the class definition; without it the program does not link.
QTEST_MAIN(TestTemplateXmlParse)
#include "tst_templatexmlparse.moc"
