/*
 * Builds a small resource tree in a temporary folder and checks what CDVDMenuMaterialInfo lists
 * from it: categories in their order, the templates of a category, and the frame and button sets.
 * The slots share one catalogue object and run in declaration order. initTestCase must set the
 * resource root before the first instance() call, and categoryOrderWithUserAndOnline creates the
 * user and online folders that listingTemplates and userTemplatesAreReadable go on to use.
 */
#include "dvdmenuinfo.h"
#include "dvdmenumaterialinfo.h"
#include "menufixture.h"
#include "templatexmlparse.h"

#include <ovsettings.h>

#include <QTemporaryDir>
#include <QtTest>

class TestDvdMenuMaterialInfo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void categoryOrder();
    void categoryOrderWithUserAndOnline();
    void listingTemplates();
    void userTemplatesAreReadable();
    void setFolders();

private:
    QString templates(const QString &path) const
    {
        return m_dir.filePath("resources/menus/templates/" + path);
    }
    // QVERIFY returns only from this helper: a failed mkdir marks the test as failed, but the
    // caller carries on.
    void mkdir(const QString &path) { QVERIFY(QDir().mkpath(path)); }
    void touch(const QString &path)
    {
        QDir().mkpath(QFileInfo(path).path());
        QVERIFY(MenuFixture::writeText(path, "x"));
    }

    QTemporaryDir m_dir;
};

void TestDvdMenuMaterialInfo::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The catalogue scans the resource root once, when it is first asked for.
    qputenv("DISCWRIGHT_RESOURCE_ROOT", m_dir.filePath("resources").toUtf8());
    OvSettings::setSettingsFile(m_dir.filePath("settings.ini"));
    for (const char *category : {"City", "Animal", "Travel", "Other", "Birds"})
        mkdir(templates(QString::fromLatin1(category) + "/Template1"));
    mkdir(templates("Empty"));
    touch(templates("loose.txt"));
    mkdir(templates("Birds/beta"));
    mkdir(templates("Birds/Alpha"));
    mkdir(templates("Birds/Zeta"));
    touch(templates("City/b.rcc"));
    touch(templates("City/A.rcc"));
    touch(templates("City/c.RCC"));
    mkdir(m_dir.filePath("resources/menus/frames/b"));
    mkdir(m_dir.filePath("resources/menus/frames/A"));
    touch(m_dir.filePath("resources/menus/buttons/x.rcc"));
    touch(m_dir.filePath("resources/menus/buttons/Y.RCC"));
    mkdir(m_dir.filePath("resources/menus/buttons/folder"));
    // With an online folder already set, categoryOrder could meet an extra "Online" category.
    QVERIFY(CDVDMenuInfo::getOtherTemplatesDir().isEmpty());
}

void TestDvdMenuMaterialInfo::categoryOrder()
{
    CDVDMenuMaterialInfo *materials = CDVDMenuMaterialInfo::instance();
    // Not alphabetical: City comes before Birds, and Other follows Travel.
    QCOMPARE(*materials->getSortTemplateDirs(),
             (QStringList{"Animal", "City", "Birds", "Travel", "Other"}));
    QCOMPARE(*materials->getTemplateDirsAfterSort(), *materials->getSortTemplateDirs());
    QVERIFY(!materials->getTemplateDirs()->contains("Empty"));
    QVERIFY(!materials->getTemplateDirs()->contains("loose.txt"));
}

void TestDvdMenuMaterialInfo::categoryOrderWithUserAndOnline()
{
    mkdir(templates("user_templates/Mine"));
    mkdir(m_dir.filePath("online/Web"));
    CDVDMenuInfo::setOtherTemplatesDir(m_dir.filePath("online"));
    CDVDMenuMaterialInfo *materials = CDVDMenuMaterialInfo::instance();
    // In a full run categoryOrder has already caused the scan, so without update() the two new
    // folders would not show up.
    materials->update();
    QCOMPARE(
        *materials->getSortTemplateDirs(),
        (QStringList{"Animal", "City", "Birds", "Travel", "user's templates", "Other", "Online"}));
    QVERIFY(materials->getTemplateDirs()->contains("Online"));
}

void TestDvdMenuMaterialInfo::listingTemplates()
{
    CDVDMenuMaterialInfo *materials = CDVDMenuMaterialInfo::instance();
    // The stale entry shows that the list is replaced, not appended to: otherwise City would give
    // four entries instead of three.
    QStringList entries{"stale"};
    // Packages win over folders and are listed without regard to letter case.
    QCOMPARE(materials->getTemplates("City", &entries), 3);
    QCOMPARE(entries, (QStringList{"A.rcc", "b.rcc", "c.RCC"}));
    // Folders are listed by name, capitals first.
    QCOMPARE(materials->getTemplates("Birds", &entries), 4);
    // Code order puts "Zeta" before "beta", since 'Z' is 90 and 'b' is 98.
    QCOMPARE(entries, (QStringList{"Alpha", "Template1", "Zeta", "beta"}));
    QCOMPARE(materials->getTemplates("Online", &entries), 1);
    QCOMPARE(entries, QStringList{"Web"});
    QCOMPARE(materials->getTemplates("user's templates", &entries), 1);
    QCOMPARE(entries, QStringList{"Mine"});
    // The list still holds "Mine" from the call before, so an unknown category must also clear it.
    QCOMPARE(materials->getTemplates("Nowhere", &entries), 0);
    QVERIFY(entries.isEmpty());
    QCOMPARE(materials->getTemplates("../..", &entries), 0);
    // Animal does have a template; the count is 0 because there is no list to fill.
    QCOMPARE(materials->getTemplates("Animal", nullptr), 0);
}

void TestDvdMenuMaterialInfo::userTemplatesAreReadable()
{
    QVERIFY(
        MenuFixture::writeTemplate(templates("user_templates/Mine"), MenuFixture::gridConfig(2)));
    CTemplateXmlParse parse;
    // The category is addressed by its displayed name, although its folder on disk is
    // user_templates.
    QVERIFY(parse.setTemplatePath("user's templates/Mine", 0));
    QCOMPARE(parse.getTitlesCount(), 2);
    // The package with a capital suffix is listed, but is not read as a package.
    CTemplateXmlParse upper;
    QVERIFY(!upper.setTemplatePath("City/c.RCC", 0));
}

void TestDvdMenuMaterialInfo::setFolders()
{
    CDVDMenuMaterialInfo *materials = CDVDMenuMaterialInfo::instance();
    QCOMPARE(*materials->getFrameDirs(), (QStringList{"A", "b"}));
    // Sorted without regard to case, since code order would put "Y.RCC" first. The plain folder
    // beside the packages is left out.
    QCOMPARE(*materials->getButtonDirs(), (QStringList{"x.rcc", "Y.RCC"}));
    QCOMPARE(materials->getFrameRootDir(), m_dir.filePath("resources/menus/frames"));
    QCOMPARE(materials->getButtonRootDir(), m_dir.filePath("resources/menus/buttons"));
    QCOMPARE(materials->getTemplateRootDir(), m_dir.filePath("resources/menus/templates"));
}

QTEST_MAIN(TestDvdMenuMaterialInfo)
#include "tst_dvdmenumaterialinfo.moc"
