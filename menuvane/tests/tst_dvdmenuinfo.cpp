/*
 * Drives a DVD menu through template choices, title changes, user overrides and the editor's
 * copy-and-save cycle, and checks the pages that come out. Fixture templates are written to a
 * temporary folder once. The tests then feed a CDVDMenuInfo numbered thumbnails and compare its
 * pages with a plain list holding the expected order. Overrides live outside the menu, in the
 * process-wide CCustomDVDMenu store and in custom files, so both are emptied before a test starts.
 * The last tests leave whole menus aside and check single pages, controls and the store directly.
 */
#include "customdvdmenu.h"
#include "customtempaltexmlparse.h"
#include "dvdmenuinfo.h"
#include "dvdsinglemenuinfo.h"
#include "menufixture.h"
#include "menuvaneconstants.h"
#include "templatexmlparse.h"

#include <ovresourcemgr.h>
#include <ovsettings.h>

#include <QTemporaryDir>
#include <QtTest>

using namespace Menuvane;

namespace {

// The index is hidden in the red channel, 15 steps apart, so a picture can be recognised after
// passing through the menu. Index 3 gives red 10 + 3 * 15 = 55. Red must stay within 255, so 16
// (red 250) is the highest usable index.
QImage thumbnail(int index)
{
    QImage picture(32, 24, QImage::Format_ARGB32);
    picture.fill(QColor(10 + index * 15, 100, 50));
    return picture;
}

// Inverse of thumbnail(): red 55 gives (55 - 10) / 15 = 3. A null picture yields -1, which matches
// no real index, so a lost thumbnail fails a comparison instead of reading pixel (0, 0) of an
// empty image.
int thumbnailIndex(const QImage &picture)
{
    return picture.isNull() ? -1 : (qRed(picture.pixel(0, 0)) - 10) / 15;
}

// Returns the keys in the order the map holds them. The expected lists are written in ascending
// type order, so the result can be compared directly, without sorting.
QList<int> buttonTypes(CDVDSingleMenuInfo *page)
{
    return page->getMapButtons()->keys();
}

} // namespace

// Qt Test runs the private slots in the order of declaration: initTestCase() once at the start,
// init() before each test function and each data row. layout_data() is no test itself; it supplies
// the rows for layout().
class TestDvdMenuInfo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void layout_data();
    void layout();
    void growingEqualsBuilding();
    void removingTitles();
    void movingTitles();
    void invalidThumbnailCallsAreIgnored();
    void titleTextOverrideBelongsToItsSlot();
    void overridesComeBackWithTheirTemplate();
    void clearedOverrideStaysCleared();
    void resetRestoresTemplate();
    void editorCycle();
    void customTemplateFileKeepsBackground();
    void copyIsIndependent();
    void openingFilmFlag();
    void sameTemplateDoesNotRebuild();
    void aspectChangeReadsTemplateAgain();
    void frameMaterialFitsSlot();
    void buttonMaterialWithoutButtons();
    void pageButtonsAndTexts();
    void controls();
    void customStore();

private:
    //! Checks the invariants of a built menu: slot counts, buttons by position, thumbnails.
    void verifyLayout(CDVDMenuInfo &menu, const QList<int> &thumbnailOrder);
    // Builds a template's public name, such as "Online/Grid4", not a path on disk. The same string
    // is the key of its record in the override store.
    QString templatePath(int slotCount) const { return QString("Online/Grid%1").arg(slotCount); }

    // Holds the templates, the settings file and the data folder of the run. The folder is deleted
    // with the test object, so nothing remains in the user's own directories.
    QTemporaryDir m_dir;
};

// The data folder and settings file are redirected before any menu is created, since a menu reads
// and writes both. A failure here makes Qt Test skip the test functions.
void TestDvdMenuInfo::initTestCase()
{
    QVERIFY(m_dir.isValid());
    qputenv("XDG_DATA_HOME", m_dir.filePath("data").toUtf8());
    OvSettings::setSettingsFile(m_dir.filePath("settings.ini"));
    const QString online = m_dir.filePath("online");
    // Both the configured menu path and the class's template directory point at the same folder,
    // so names starting with "Online/" resolve to the templates written below.
    OvSettings::setApplicationParam(SettingsKey::MenuPath, online);
    CDVDMenuInfo::setOtherTemplatesDir(online);
    for (int slotCount : {1, 4, 6})
        QVERIFY(MenuFixture::writeTemplate(online + QString("/Grid%1").arg(slotCount),
                                           MenuFixture::gridConfig(slotCount)));
    // A second template of the same shape, for switching back and forth.
    QVERIFY(MenuFixture::writeTemplate(online + "/Other", MenuFixture::gridConfig(4)));
}

void TestDvdMenuInfo::init()
{
    // Every test starts from an empty process-wide store and no custom files.
    for (const QString &name : CCustomDVDMenu::instance()->templates())
        CCustomDVDMenu::instance()->removeSetting(name);
    // Removing the folder takes the directory itself along, so it is created again for tests that
    // save custom files.
    QDir(OvResourceMgr::productDataDir()).removeRecursively();
    QDir().mkpath(OvResourceMgr::productDataDir());
}

// Works out the expected pages from the title count alone and compares them with the menu. Being a
// helper, a failed check returns from here only, and the calling test carries on with its next
// statement.
void TestDvdMenuInfo::verifyLayout(CDVDMenuInfo &menu, const QList<int> &thumbnailOrder)
{
    const int titles = thumbnailOrder.size();
    const int perPage = menu.getTitleCountEachPage();
    // Must come before the division below: a menu without pages reports 0 slots per page, so this
    // helper cannot be used on an emptied menu.
    QVERIFY(perPage > 0);
    // Rounds up, so a partly filled last page counts: 13 titles on 6 slots give (13 + 5) / 6 = 3
    // pages.
    const int pages = (titles + perPage - 1) / perPage;
    QCOMPARE(menu.pages(), pages);
    QCOMPARE(menu.getListMenuPages()->size(), pages);
    // Reads the template a second time, independently of the menu and with the menu's aspect
    // ratio, to have button positions to compare against.
    CTemplateXmlParse parse;
    QVERIFY(parse.setTemplatePath(menu.getTemplate(), menu.getAspectRatio()));
    for (int p = 0; p < pages; ++p) {
        CDVDSingleMenuInfo *page = menu.getListMenuPages()->at(p);
        QCOMPARE(page->getIndex(), p);
        // Pages before the last are full and the last takes the rest: 13 titles on 6 slots leave
        // 13 - 6 * 2 = 1. Unused slots must have no title or text object at all.
        const int slotCount = p < pages - 1 ? perPage : titles - perPage * (pages - 1);
        QCOMPARE(page->getTitleCount(), slotCount);
        QCOMPARE(page->getListTitles()->size(), slotCount);
        QCOMPARE(page->getListTexts()->size(), slotCount);
        // Play is on every page. First and Prior come in front of it from the second page on, Next
        // and Last follow it on all but the last page, so a middle page has all five and a single
        // page just Play.
        QList<int> expected{ControlType::Play};
        if (pages > 1 && p > 0)
            expected = QList<int>{ControlType::First, ControlType::Prior} + expected;
        if (pages > 1 && p < pages - 1)
            expected << ControlType::Next << ControlType::Last;
        QCOMPARE(buttonTypes(page), expected);
        // On a single page each of the five positions answers Play. Otherwise the positions follow
        // the button list and those past its end give 0: the first of several pages yields Play,
        // Next, Last, 0, 0.
        for (int position = 0; position < 5; ++position) {
            const int type = pages == 1 ? ControlType::Play : expected.value(position, 0);
            QCOMPARE(page->getBtnType(position), type);
        }
        for (auto it = page->getMapButtons()->cbegin(); it != page->getMapButtons()->cend(); ++it)
            QCOMPARE(it.value()->getRect(), parse.getNavigationButtonRect(it.key()));
        for (int s = 0; s < slotCount; ++s) {
            CDVDMenuTitleInfo *title = page->getListTitles()->at(s);
            QCOMPARE(title->getRect(), MenuFixture::gridFrame(s));
            QCOMPARE(page->getListTexts()->at(s)->getTitleTextRect(), MenuFixture::gridText(s));
            // Default texts are numbered by slot and do not travel with a title: page 1, slot 0
            // with 4 slots per page reads "Title5" whichever thumbnail sits there. Menus with a
            // title text override would therefore fail here.
            QCOMPARE(page->getListTexts()->at(s)->getString(),
                     QString("Title%1").arg(p * perPage + s + 1));
            QCOMPARE(thumbnailIndex(title->getThumbnail()), thumbnailOrder.at(p * perPage + s));
        }
    }
}

// The rows cover a partly filled page, an exactly full one, one title too many for a page, and a
// single-slot template where each title gets its own page. The numbers in slotsPerPage add up to
// the title count.
void TestDvdMenuInfo::layout_data()
{
    QTest::addColumn<int>("slotCount");
    QTest::addColumn<int>("titles");
    QTest::addColumn<QList<int>>("slotsPerPage");
    QTest::newRow("1 title, 6 slots") << 6 << 1 << QList<int>{1};
    QTest::newRow("4 titles, 6 slots") << 6 << 4 << QList<int>{4};
    QTest::newRow("5 titles, 6 slots") << 6 << 5 << QList<int>{5};
    QTest::newRow("13 titles, 6 slots") << 6 << 13 << QList<int>{6, 6, 1};
    QTest::newRow("1 title, 4 slots") << 4 << 1 << QList<int>{1};
    QTest::newRow("4 titles, 4 slots") << 4 << 4 << QList<int>{4};
    QTest::newRow("5 titles, 4 slots") << 4 << 5 << QList<int>{4, 1};
    QTest::newRow("13 titles, 4 slots") << 4 << 13 << QList<int>{4, 4, 4, 1};
    QTest::newRow("5 titles, 1 slot") << 1 << 5 << QList<int>{1, 1, 1, 1, 1};
}

void TestDvdMenuInfo::layout()
{
    QFETCH(int, slotCount);
    QFETCH(int, titles);
    QFETCH(QList<int>, slotsPerPage);
    CDVDMenuInfo menu;
    menu.setResolution(720, 576);
    menu.setTemplate(templatePath(slotCount));
    // A menu with a template but no titles already counts as built, with zero pages. Pages appear
    // as titles are added.
    QVERIFY(menu.isBuilt());
    QCOMPARE(menu.pages(), 0);
    QList<int> order;
    for (int i = 0; i < titles; ++i) {
        // The picture is gone at the end of each turn while its content is checked after the loop,
        // so the menu has to keep the image itself, not the pointer.
        QImage picture = thumbnail(i);
        menu.addTitleThumbnails(&picture);
        order << i;
    }
    QCOMPARE(menu.getTitleCountEachPage(), slotCount);
    QCOMPARE(menu.titlesCount(), titles);
    QList<int> counts;
    for (CDVDSingleMenuInfo *page : *menu.getListMenuPages())
        counts << page->getTitleCount();
    QCOMPARE(counts, slotsPerPage);
    verifyLayout(menu, order);
    QCOMPARE(menu.getTemplateName(), QString("Grid%1").arg(slotCount));
}

// Nine titles on 4 slots give pages of 4, 4 and 1. When the fifth and ninth titles open a new
// page, the page before it has to gain Next and Last, which building in one go gets right from the
// start.
void TestDvdMenuInfo::growingEqualsBuilding()
{
    // Pages grown title by title look like pages built at once.
    CDVDMenuInfo grown;
    grown.setTemplate(templatePath(4));
    for (int i = 0; i < 9; ++i) {
        QImage picture = thumbnail(i);
        grown.addTitleThumbnails(&picture);
    }
    // Here the titles come before the template, so setTemplate() has to lay out all nine at once.
    CDVDMenuInfo built;
    for (int i = 0; i < 9; ++i) {
        QImage picture = thumbnail(i);
        built.addTitleThumbnails(&picture);
    }
    built.setTemplate(templatePath(4));
    QCOMPARE(grown.pages(), built.pages());
    for (int p = 0; p < grown.pages(); ++p) {
        CDVDSingleMenuInfo *a = grown.getListMenuPages()->at(p);
        CDVDSingleMenuInfo *b = built.getListMenuPages()->at(p);
        QCOMPARE(buttonTypes(a), buttonTypes(b));
        QCOMPARE(a->getTitleCount(), b->getTitleCount());
    }
}

// Shrinks a menu from 13 titles to none and checks the whole layout after each removal except the
// final one. The order list repeats each removal, so thumbnails are checked as well as counts.
void TestDvdMenuInfo::removingTitles()
{
    CDVDMenuInfo menu;
    menu.setTemplate(templatePath(6));
    QList<int> order;
    for (int i = 0; i < 13; ++i) {
        QImage picture = thumbnail(i);
        menu.addTitleThumbnails(&picture);
        order << i;
    }
    // The only title of the last page: that page goes, the new last page loses Next and Last.
    menu.deleteTitleThumbnails(12);
    order.removeAt(12);
    verifyLayout(menu, order);
    QCOMPARE(menu.pages(), 2);
    // A title from the front: every later title moves up one slot.
    menu.deleteTitleThumbnails(0);
    order.removeAt(0);
    verifyLayout(menu, order);
    // Removes from the middle until one title is left. With 11 titles index 5 goes, and with 7
    // index 3 goes, which leaves 6 titles and makes the second page disappear on the way.
    for (int remaining = order.size(); remaining > 1; --remaining) {
        menu.deleteTitleThumbnails(remaining / 2);
        order.removeAt(remaining / 2);
        verifyLayout(menu, order);
    }
    QCOMPARE(buttonTypes(menu.getListMenuPages()->first()), QList<int>{ControlType::Play});
    menu.deleteTitleThumbnails(0);
    QCOMPARE(menu.pages(), 0);
    QVERIFY(menu.getListMenuPages()->isEmpty());
    // Deleting the last title leaves the menu unbuilt, unlike a fresh menu that has a template and
    // has never had a title.
    QVERIFY(!menu.isBuilt());
}

void TestDvdMenuInfo::movingTitles()
{
    CDVDMenuInfo menu;
    menu.setTemplate(templatePath(4));
    QList<int> order;
    for (int i = 0; i < 3; ++i) {
        QImage picture = thumbnail(i);
        menu.addTitleThumbnails(&picture);
        order << i;
    }
    // Only titles 0 to 2 exist, so the target 5 is out of range. The move is dropped rather than
    // cut down to the last position, and the order stays as it was.
    menu.moveTitleThumbnails(0, 5);
    verifyLayout(menu, order);
    for (int i = 3; i < 7; ++i) {
        QImage picture = thumbnail(i);
        menu.addTitleThumbnails(&picture);
        order << i;
    }
    // Moves across the page border in both directions with the meaning of QList::move, where the
    // target is the index after the move. 0 to 6 gives 1 2 3 4 5 6 0, then 5 to 1 gives 1 6 2 3 4
    // 5 0.
    menu.moveTitleThumbnails(0, 6);
    order.move(0, 6);
    verifyLayout(menu, order);
    menu.moveTitleThumbnails(5, 1);
    order.move(5, 1);
    verifyLayout(menu, order);
    QCOMPARE(menu.pages(), 2);
}

void TestDvdMenuInfo::invalidThumbnailCallsAreIgnored()
{
    CDVDMenuInfo menu;
    menu.setTemplate(templatePath(4));
    QList<int> order;
    for (int i = 0; i < 5; ++i) {
        QImage picture = thumbnail(i);
        menu.addTitleThumbnails(&picture);
        order << i;
    }
    QImage picture = thumbnail(9);
    // With five titles the valid indexes are 0 to 4, so -1 and 5 lie just outside both ends. A
    // null picture must neither add a title nor blank an existing one.
    menu.addTitleThumbnails(nullptr);
    menu.deleteTitleThumbnails(-1);
    menu.deleteTitleThumbnails(5);
    menu.moveTitleThumbnails(-1, 2);
    menu.moveTitleThumbnails(2, -1);
    menu.updateTitleThumbnails(&picture, 5);
    menu.updateTitleThumbnails(&picture, -1);
    menu.updateTitleThumbnails(nullptr, 0);
    verifyLayout(menu, order);
    menu.updateTitleThumbnails(&picture, 4);
    order[4] = 9;
    verifyLayout(menu, order);
    // Clearing the thumbnails removes the pages too, and with no page left the slots per page read
    // 0.
    menu.clearAllTitleThumbnails();
    QCOMPARE(menu.pages(), 0);
    QCOMPARE(menu.titlesCount(), 0);
    QCOMPARE(menu.getTitleCountEachPage(), 0);
}

void TestDvdMenuInfo::titleTextOverrideBelongsToItsSlot()
{
    CDVDMenuInfo menu;
    menu.setTemplate(templatePath(4));
    for (int i = 0; i < 7; ++i) {
        QImage picture = thumbnail(i);
        menu.addTitleThumbnails(&picture);
    }
    // Seven titles on 4 slots fill page 1 with three slots, so slot 2 there is the last one in
    // use. Page 1 and slot 2 are stored under the key 102, and slot 2 of page 0 keeps its default
    // text.
    menu.setTitleText("Beach day", 1, 2);
    QCOMPARE(menu.getTitleTexts().value(102), QString("Beach day"));
    QCOMPARE(menu.getListMenuPages()->at(1)->getListTexts()->at(2)->getString(),
             QString("Beach day"));
    QCOMPARE(menu.getListMenuPages()->at(0)->getListTexts()->at(2)->getString(), QString("Title3"));
    // Rebuilt pages take the override again; it stays with the slot, not the title.
    menu.clear();
    menu.build();
    QCOMPARE(menu.getListMenuPages()->at(1)->getListTexts()->at(2)->getString(),
             QString("Beach day"));
    // Removing a title empties the last slot of the last page: that slot is gone (its text with
    // it), while the override waits for it and shows again when a title fills it.
    menu.deleteTitleThumbnails(0);
    QCOMPARE(menu.getListMenuPages()->at(1)->getListTexts()->size(), 2);
    QCOMPARE(menu.getTitleTexts().value(102), QString("Beach day"));
    QImage picture = thumbnail(7);
    menu.addTitleThumbnails(&picture);
    QCOMPARE(menu.getListMenuPages()->at(1)->getListTexts()->size(), 3);
    QCOMPARE(menu.getListMenuPages()->at(1)->getListTexts()->at(2)->getString(),
             QString("Beach day"));
}

// Overrides are kept per template: saving stores them under Grid4, switching to Grid6 shows that
// template's own values, and switching back applies the saved ones to the new pages.
void TestDvdMenuInfo::overridesComeBackWithTheirTemplate()
{
    CDVDMenuInfo menu;
    menu.setTemplate(templatePath(4));
    for (int i = 0; i < 5; ++i) {
        QImage picture = thumbnail(i);
        menu.addTitleThumbnails(&picture);
    }
    const QString picture = m_dir.filePath("online/Other/bg.png");
    QFont font("DejaVu Serif");
    menu.setBgImage(picture);
    menu.setBgMusic("/music/song.mp2");
    // The flag in the font calls picks the target: false for the title texts, true for the
    // caption. The checks at the end read the font and size from a title text and the colour from
    // the caption.
    menu.setFont(font, false);
    menu.setFontSize(30, false);
    menu.setFontColor(QColor(1, 2, 3), true);
    menu.setCaptionText("Summer 2026");
    menu.setTitleText("Lake", 1, 0);
    menu.setLoopDuration(45);
    // Has to happen before the switch, since the values are later taken from the record saved for
    // Grid4.
    menu.saveCustomSettings();

    menu.setTemplate(templatePath(6));
    QCOMPARE(menu.loopDuration(), 30);
    // The menu's caption text is the user's override and is empty here, while the caption on the
    // page shows what is displayed, falling back to the template's "Holiday".
    QCOMPARE(menu.getCaptionText(), QString());
    CDVDSingleMenuInfo *page = menu.getListMenuPages()->first();
    QCOMPARE(page->getCaption()->getCaptionString(), QString("Holiday"));
    QVERIFY(page->getBackgroundImage().endsWith("online/Grid6/bg.png"));

    menu.setTemplate(templatePath(4));
    QCOMPARE(menu.getCaptionText(), QString("Summer 2026"));
    // The page is fetched again because changing the template replaces the pages, so the pointer
    // from Grid6 must not be used any longer.
    page = menu.getListMenuPages()->first();
    QCOMPARE(page->getBackgroundImage(), picture);
    QVERIFY(page->isCustomize());
    QCOMPARE(page->getBackgroundMusic(), QString("/music/song.mp2"));
    QCOMPARE(page->getCaption()->getCaptionString(), QString("Summer 2026"));
    QCOMPARE(page->getCaption()->getCaptionColor(), QColor(1, 2, 3));
    QCOMPARE(page->getListTexts()->first()->getFont().family(), QString("DejaVu Serif"));
    QCOMPARE(page->getListTexts()->first()->getFont().pointSize(), 30);
    QCOMPARE(menu.getListMenuPages()->at(1)->getListTexts()->first()->getString(), QString("Lake"));
}

// The second save has to replace the song stored by the first. If it skipped the cleared value,
// the round trip through Grid6 would bring the old music back.
void TestDvdMenuInfo::clearedOverrideStaysCleared()
{
    CDVDMenuInfo menu;
    menu.setTemplate(templatePath(4));
    QImage picture = thumbnail(0);
    menu.addTitleThumbnails(&picture);
    menu.setBgMusic("/music/song.mp2");
    menu.saveCustomSettings();
    menu.setBgMusic("");
    menu.saveCustomSettings();
    menu.setTemplate(templatePath(6));
    menu.setTemplate(templatePath(4));
    QCOMPARE(menu.getBgMusic(), QString());
    QCOMPARE(menu.getListMenuPages()->first()->getBackgroundMusic(), QString());
}

void TestDvdMenuInfo::resetRestoresTemplate()
{
    CDVDMenuInfo menu;
    menu.setTemplate(templatePath(4));
    QImage picture = thumbnail(0);
    menu.addTitleThumbnails(&picture);
    menu.setBgImage(m_dir.filePath("online/Other/bg.png"));
    menu.setBgMusic("/music/song.mp2");
    menu.setCaptionText("Ours");
    menu.saveCustomSettings();
    // Confirms the record exists first, so that its absence after reset() proves something.
    QVERIFY(CCustomDVDMenu::instance()->hasSetting(templatePath(4)));
    // Puts the template's values back on the pages and also drops both the store record and the
    // custom file. If either stayed, the overrides would return the next time the template is
    // chosen.
    menu.reset();
    CDVDSingleMenuInfo *page = menu.getListMenuPages()->first();
    QVERIFY(page->getBackgroundImage().endsWith("online/Grid4/bg.png"));
    QCOMPARE(page->getBackgroundMusic(), QString());
    QCOMPARE(page->getCaption()->getCaptionString(), QString("Holiday"));
    QVERIFY(!CCustomDVDMenu::instance()->hasSetting(templatePath(4)));
    QVERIFY(!QFile::exists(CustomTempalteXmlParse::customFilePath(templatePath(4))));
}

// Follows the editor's sequence: copy the menu, clone the store, attach the clone to the copy,
// edit, then take the copy back and commit the clone.
void TestDvdMenuInfo::editorCycle()
{
    CDVDMenuInfo menu;
    menu.setTemplate(templatePath(4));
    for (int i = 0; i < 5; ++i) {
        QImage picture = thumbnail(i);
        menu.addTitleThumbnails(&picture);
    }
    menu.setCaptionText("Before");
    menu.saveCustomSettings();

    CDVDMenuInfo *copy = menu.copy();
    CCustomDVDMenu *store = CCustomDVDMenu::instance()->clone();
    // Must come before the edits are saved: without its own store the copy would write to the
    // shared one, and the changes could no longer be given up.
    copy->setCustomMenu(store);
    copy->setCaptionText("Edited");
    copy->setIntroMovie("/films/intro.mpg");
    copy->saveCustomSettings();
    // The editor's changes stay in its copy until it saves.
    QCOMPARE(CCustomDVDMenu::instance()->getSetting(templatePath(4)).strCaptionText,
             QString("Before"));
    QCOMPARE(menu.getListMenuPages()->first()->getCaption()->getCaptionString(), QString("Before"));
    // Takes over the copy's state and deletes it, so the pointer is dead afterwards. The copy
    // works on the cloned store, which is why it goes before the clone is committed.
    menu.updateFromAndDeleteAnother(copy);
    QVERIFY(CCustomDVDMenu::instance()->commit(store));
    QCOMPARE(CCustomDVDMenu::instance()->getSetting(templatePath(4)).strCaptionText,
             QString("Edited"));
    QCOMPARE(menu.pages(), 2);
    QCOMPARE(menu.getListMenuPages()->at(1)->getCaption()->getCaptionString(), QString("Edited"));
    // Pages taken over must name the surviving menu as their manager, or they would point to the
    // deleted copy.
    QCOMPARE(menu.getListMenuPages()->at(1)->getManager(), &menu);
    QVERIFY(menu.isIntroMovieChanged());
    QCOMPARE(menu.titlesCount(), 5);

    // Restoring the defaults in the editor drops the record once the editor saves.
    copy = menu.copy();
    store = CCustomDVDMenu::instance()->clone();
    copy->setCustomMenu(store);
    // No save follows: reset() itself removes the record from the attached clone, and the commit
    // carries that removal into the shared store.
    copy->reset();
    menu.updateFromAndDeleteAnother(copy);
    QVERIFY(CCustomDVDMenu::instance()->commit(store));
    QVERIFY(!CCustomDVDMenu::instance()->hasSetting(templatePath(4)));
    QCOMPARE(menu.getListMenuPages()->at(0)->getCaption()->getCaptionString(), QString("Holiday"));
    // Passing the menu itself or null must change nothing. In particular the menu must not delete
    // itself, as it is a local object.
    menu.updateFromAndDeleteAnother(&menu);
    menu.updateFromAndDeleteAnother(nullptr);
    QCOMPARE(menu.pages(), 2);
}

// A background choice is kept in two places, the store and a custom file. The file is read
// directly first, then through a new menu whose store record is gone.
void TestDvdMenuInfo::customTemplateFileKeepsBackground()
{
    const QString picture = m_dir.filePath("online/Other/bg.png");
    {
        CDVDMenuInfo menu;
        menu.setTemplate(templatePath(6));
        menu.setBgImage(picture);
        menu.saveCustomSettings();
    }
    CustomTempalteXmlParse file(1);
    QVERIFY(file.parseCustomXml(templatePath(6)));
    QCOMPARE(file.getBackGroundImage(), QStringList{picture});
    QCOMPARE(file.getImageState(), QList<int>{1});
    QCOMPARE(file.getBackgroundMusic(), QStringList{""});

    // A later run starts with an empty store and finds the choice in the file.
    CCustomDVDMenu::instance()->removeSetting(templatePath(6));
    CDVDMenuInfo menu;
    menu.setTemplate(templatePath(6));
    QImage thumb = thumbnail(0);
    menu.addTitleThumbnails(&thumb);
    QCOMPARE(menu.getListMenuPages()->first()->getBackgroundImage(), picture);
}

void TestDvdMenuInfo::copyIsIndependent()
{
    CDVDMenuInfo menu;
    menu.setTemplate(templatePath(4));
    for (int i = 0; i < 6; ++i) {
        QImage picture = thumbnail(i);
        menu.addTitleThumbnails(&picture);
    }
    menu.setNoMenu(true);
    menu.setLoopDuration(50);
    CDVDMenuInfo *copy = menu.copy();
    // The copy is not marked as built and has no video output, yet it already carries its own
    // pages, titles and settings.
    QVERIFY(!copy->isBuilt());
    QCOMPARE(copy->isNoMenu(), true);
    QCOMPARE(copy->loopDuration(), 50);
    QCOMPARE(copy->pages(), 2);
    QCOMPARE(copy->titlesCount(), 6);
    QVERIFY(copy->getVideoOutput() == nullptr);
    QVERIFY(copy->getListMenuPages()->first() != menu.getListMenuPages()->first());
    QCOMPARE(copy->getListMenuPages()->first()->getManager(), copy);
    // Edits one caption and one title rectangle in the copy. The original staying unchanged shows
    // that the controls inside the pages are duplicated too, not only the page list.
    copy->setCaptionText("Copy only");
    copy->getListMenuPages()->first()->getListTitles()->first()->setRect(QRect(1, 1, 2, 2));
    QCOMPARE(menu.getListMenuPages()->first()->getCaption()->getCaptionString(),
             QString("Holiday"));
    QCOMPARE(menu.getListMenuPages()->first()->getListTitles()->first()->getRect(),
             MenuFixture::gridFrame(0));
    CDVDMenuInfo::release(copy);
}

// The flag reports that an editor's copy brought a different film. Setting a film directly or
// taking back an unchanged copy leaves it off, and clearing the film switches it off again.
void TestDvdMenuInfo::openingFilmFlag()
{
    CDVDMenuInfo menu;
    menu.setIntroMovie("/films/a.mpg");
    QVERIFY(!menu.isIntroMovieChanged());
    CDVDMenuInfo *copy = menu.copy();
    menu.updateFromAndDeleteAnother(copy);
    QVERIFY(!menu.isIntroMovieChanged());
    copy = menu.copy();
    copy->setIntroMovie("/films/b.mpg");
    menu.updateFromAndDeleteAnother(copy);
    QVERIFY(menu.isIntroMovieChanged());
    QCOMPARE(menu.getIntroMovie(), QString("/films/b.mpg"));
    menu.clearIntroMovie();
    QVERIFY(!menu.isIntroMovieChanged());
    QCOMPARE(menu.getIntroMovie(), QString());
}

// Choosing the current template again must keep the same page objects, so pointers to them stay
// valid. The duration of 40 was never saved, so its survival shows that the settings were not
// loaded afresh either.
void TestDvdMenuInfo::sameTemplateDoesNotRebuild()
{
    CDVDMenuInfo menu;
    menu.setTemplate(templatePath(4));
    QImage picture = thumbnail(0);
    menu.addTitleThumbnails(&picture);
    CDVDSingleMenuInfo *first = menu.getListMenuPages()->first();
    menu.setLoopDuration(40);
    menu.setTemplate(templatePath(4));
    QCOMPARE(menu.getListMenuPages()->first(), first);
    QCOMPARE(menu.loopDuration(), 40);
    menu.setAspectRatio(0);
    QCOMPARE(menu.getListMenuPages()->first(), first);
}

void TestDvdMenuInfo::aspectChangeReadsTemplateAgain()
{
    CDVDMenuInfo menu;
    menu.setResolution(720, 480);
    menu.setTemplate(templatePath(4));
    QImage picture = thumbnail(0);
    menu.addTitleThumbnails(&picture);
    menu.setAspectRatio(1);
    // clear() followed by build() lays the pages out again for the new ratio. The thumbnail is
    // kept throughout, which is why one page comes back.
    menu.clear();
    menu.build();
    QCOMPARE(menu.getAspectRatio(), 1);
    QCOMPARE(menu.pages(), 1);
    CDVDSingleMenuInfo *page = menu.getListMenuPages()->first();
    QCOMPARE(page->getAspectRatio(), 1);
    QCOMPARE(page->getWidth(), 720);
    QCOMPARE(page->getHeight(), 480);
    // The background rectangle stays in the template's 720 x 576 coordinates even though the
    // output resolution is 720 x 480.
    QCOMPARE(page->getBackgroundRect(), QRect(0, 0, 720, 576));
}

void TestDvdMenuInfo::frameMaterialFitsSlot()
{
    // A material frame of 100 x 80 whose window starts 10 pixels in, fitted to a 200 x 160 slot.
    const QString folder = m_dir.filePath("online/Frame100");
    QByteArray config = MenuFixture::gridConfig(1);
    // QByteArray::replace() does nothing when the text is not found, so this string must match the
    // fixture's output exactly. If the fixture changes its numbers or spacing, the checks below
    // fail.
    config.replace("x=\"40\" y=\"60\" w=\"160\" h=\"120\" v_x=\"10\" v_y=\"10\" v_w=\"140\" "
                   "v_h=\"100\"",
                   "x=\"0\" y=\"0\" w=\"100\" h=\"80\" v_x=\"10\" v_y=\"5\" v_w=\"70\" v_h=\"60\"");
    QVERIFY(MenuFixture::writeTemplate(folder, config));
    QByteArray wide = MenuFixture::gridConfig(2);
    // Replaces all occurrences, so both slots become 200 x 160 and the 100 x 80 material is
    // doubled in each direction.
    wide.replace("w=\"160\" h=\"120\"", "w=\"200\" h=\"160\"");
    QVERIFY(MenuFixture::writeTemplate(m_dir.filePath("online/Wide"), wide));

    CDVDMenuInfo menu;
    menu.setTemplate("Online/Wide");
    for (int i = 0; i < 2; ++i) {
        QImage picture = thumbnail(i);
        menu.addTitleThumbnails(&picture);
    }
    menu.setFrameImage("Online/Frame100");
    for (CDVDMenuTitleInfo *title : *menu.getListMenuPages()->first()->getListTitles()) {
        // left 2 x 10; right 199 - 2 x (99 - 79) = 159; top 2 x 5; bottom 159 - 2 x (79 - 64).
        QCOMPARE(title->getVideoRect(), QRect(QPoint(20, 10), QPoint(159, 129)));
        QVERIFY(title->getImage().endsWith("online/Frame100/frame.png"));
        QCOMPARE(title->getOrgSize(), QSize(100, 80));
        QCOMPARE(title->getRect().size(), QSize(200, 160));
    }
    // A material that cannot be read changes nothing and does not divide by zero.
    menu.setFrameImage("");
    menu.setFrameImage("Online/Missing");
    QCOMPARE(menu.getListMenuPages()->first()->getListTitles()->first()->getVideoRect(),
             QRect(QPoint(20, 10), QPoint(159, 129)));
}

void TestDvdMenuInfo::buttonMaterialWithoutButtons()
{
    QByteArray config = MenuFixture::gridConfig(2);
    // Cuts the whole element out, closing tag included, so the remaining configuration is still
    // well formed but offers no button images.
    const int start = config.indexOf("<Navigation_buttons>");
    const int end = config.indexOf("</Navigation_buttons>") + int(strlen("</Navigation_buttons>"));
    config.remove(start, end - start);
    QVERIFY(MenuFixture::writeTemplate(m_dir.filePath("online/NoButtons"), config));

    CDVDMenuInfo menu;
    menu.setTemplate(templatePath(4));
    QImage picture = thumbnail(0);
    menu.addTitleThumbnails(&picture);
    // Key 7 is the Play button. Button materials are changed in place, so this pointer stays
    // usable over both calls below.
    CDVDMenuButtonInfo *play = menu.getListMenuPages()->first()->getMapButtons()->value(7);
    const QString before = play->getImage();
    menu.setBtnImage("Online/NoButtons");
    QCOMPARE(play->getImage(), before);
    // The chosen material is remembered although it had no image to offer, so the stored name and
    // the images on screen may differ.
    QCOMPARE(menu.getBtnImage(), QString("Online/NoButtons"));
    menu.setBtnImage("Online/Other");
    QVERIFY(play->getImage().endsWith("online/Other/btn_play.png"));
    QCOMPARE(play->getRect(), MenuFixture::buttonRect("btn_play.png"));
}

void TestDvdMenuInfo::pageButtonsAndTexts()
{
    CDVDMenuInfo menu;
    menu.setTemplate(templatePath(6));
    for (int i = 0; i < 8; ++i) {
        QImage picture = thumbnail(i);
        menu.addTitleThumbnails(&picture);
    }
    CDVDSingleMenuInfo *second = menu.getListMenuPages()->at(1);
    // Eight titles on 6 slots leave two for this page, and numbering runs on from the first page,
    // hence "Title7".
    QCOMPARE(second->getListTexts()->first()->getString(), QString("Title7"));
    // Play is already there, the second Next is a duplicate and 42 is no known type, so of these
    // four calls only the first Next adds a button.
    second->addButton(ControlType::Play);
    second->addButton(ControlType::Next);
    second->addButton(ControlType::Next);
    second->addButton(42);
    QCOMPARE(buttonTypes(second), (QList<int>{5, 6, 7, 8}));
    second->deleteButton(ControlType::Next);
    second->deleteButton(ControlType::Next);
    QCOMPARE(buttonTypes(second), (QList<int>{5, 6, 7}));
    // The page has slots 0 and 1, so position 5 is out of range. A font size of 0 is refused as
    // well, and the template's 12 points remain.
    second->setTitleText("ignored", 5);
    second->setFontSize(0, false);
    QCOMPARE(second->getListTexts()->first()->getFont().pointSize(), 12);

    // A page without a template reader has nothing to build and does not crash.
    CDVDSingleMenuInfo bare(&menu);
    bare.setFont(QFont(), true);
    bare.setFontSize(20, true);
    bare.setFontColor(Qt::red, true);
    bare.setCaptionText("x");
    bare.reset();
    bare.setAspectRatio(1);
    QVERIFY(bare.getCaption() == nullptr);
    QCOMPARE(bare.getBackgroundImage(true), QString(""));
    QVERIFY(bare.getBackgroundImage(false).isNull());
}

// Checks the controls without a page: which values they refuse, and that copy() yields an object
// of the same type whose changes do not reach the original. The caller deletes the copies.
void TestDvdMenuInfo::controls()
{
    CDVDMenuTitleInfo title(ControlType::TitleSlot);
    title.setRect(QRect(10, 20, 100, 50));
    // The first rectangle also supplies the original size. Later values replace it only if valid:
    // the negative width is refused and 80 x 40 is taken.
    QCOMPARE(title.getOrgSize(), QSize(100, 50));
    title.setOrgSize(QSize(-1, 40));
    QCOMPARE(title.getOrgSize(), QSize(100, 50));
    title.setOrgSize(QSize(80, 40));
    QCOMPARE(title.getOrgSize(), QSize(80, 40));
    title.setVideoRect(QRect(5, 5, 20, 10));
    QCOMPARE(title.getOrgVideoRect(), QRect(5, 5, 20, 10));
    // These corners give a width of 3 - 9 + 1 = -5. Such an invalid rectangle is refused, and the
    // value that setVideoRect() filled in stays.
    title.setOrgVideoRect(QRect(QPoint(9, 9), QPoint(3, 3)));
    QCOMPARE(title.getOrgVideoRect(), QRect(5, 5, 20, 10));
    title.setThumbnail(thumbnail(3));
    CDVDMenuTitleInfo *titleCopy = title.copy();
    titleCopy->setRect(QRect());
    titleCopy->setThumbnail(QImage());
    titleCopy->setImage("changed");
    QCOMPARE(title.getRect(), QRect(10, 20, 100, 50));
    QCOMPARE(thumbnailIndex(title.getThumbnail()), 3);
    // The copy was given an empty rectangle, yet keeps the copied original size, since that is not
    // derived again from the new rectangle.
    QCOMPARE(titleCopy->getOrgSize(), QSize(80, 40));
    QCOMPARE(titleCopy->getType(), ControlType::TitleSlot);
    delete titleCopy;

    CDVDMenuTextInfo caption(ControlType::Caption);
    caption.setCaptionString("Caption");
    caption.setCaptionColor(Qt::yellow);
    // Clearing the control leaves the caption string and its colour in place, as the check here
    // and the copy made afterwards show.
    caption.clear();
    QCOMPARE(caption.getCaptionString(), QString("Caption"));
    CDVDMenuControlInfo *captionCopy = caption.copy();
    QCOMPARE(captionCopy->getType(), ControlType::Caption);
    QCOMPARE(static_cast<CDVDMenuTextInfo *>(captionCopy)->getCaptionColor(), QColor(Qt::yellow));
    // Deleted through the base class pointer, which requires CDVDMenuControlInfo to have a virtual
    // destructor.
    delete captionCopy;

    CDVDMenuButtonInfo button(ControlType::Next);
    button.setImage("a.png");
    button.setIsTemplateMaterial(true);
    CDVDMenuControlInfo *buttonCopy = button.copy();
    static_cast<CDVDMenuButtonInfo *>(buttonCopy)->setImage("b.png");
    QCOMPARE(button.getImage(), QString("a.png"));
    QVERIFY(buttonCopy->IsTemplateMaterail());
    QCOMPARE(buttonCopy->getType(), ControlType::Next);
    delete buttonCopy;
}

void TestDvdMenuInfo::customStore()
{
    CCustomDVDMenu store;
    // getSetting() creates a missing record and returns a reference to it, so use hasSetting() to
    // test for absence. A new record marks its values as not set: -1 for the size, an invalid
    // colour and a false flag.
    CCustomMenuSetting &made = store.getSetting("A/x");
    QCOMPARE(made.nTitleFontSize, -1);
    QVERIFY(!made.titleColor.isValid());
    QVERIFY(!made.bCaptionFontSet);
    QVERIFY(store.hasSetting("A/x"));
    store.getSetting("B/x").strCaptionText = "mine";
    store.getSetting("C/x").strCaptionText = "kept";

    CCustomDVDMenu other;
    other.getSetting("A/x").strBgMusic = "other";
    other.getSetting("B/x").strCaptionText = "theirs";
    // Merges: records found in the other store replace those of the same name as a whole or are
    // added, and a record only this store has, such as C/x, is kept.
    store.copyFrom(other);
    QCOMPARE(store.getSetting("A/x").strBgMusic, QString("other"));
    QCOMPARE(store.getSetting("B/x").strCaptionText, QString("theirs"));
    QCOMPARE(store.getSetting("C/x").strCaptionText, QString("kept"));
    // Copying from itself and removing an unknown name must both leave the three records alone.
    store.copyFrom(store);
    store.removeSetting("missing");
    QCOMPARE(store.templates().size(), 3);

    CCustomDVDMenu *clone = store.clone();
    clone->getSetting("C/x").strCaptionText = "changed";
    QCOMPARE(store.getSetting("C/x").strCaptionText, QString("kept"));
    clone->removeSetting("A/x");
    // Unlike copyFrom(), a commit replaces the whole content, so A/x, removed in the clone,
    // disappears here too. This is how a reset in the editor reaches the shared store.
    QVERIFY(store.commit(clone));
    QVERIFY(!store.hasSetting("A/x"));
    QCOMPARE(store.getSetting("C/x").strCaptionText, QString("changed"));
    QVERIFY(!store.commit(nullptr));
    // The store is a local object here, so committing it to itself must succeed without deleting
    // it.
    QVERIFY(store.commit(&store));
}

// Supplies main() and runs the class. The moc output is included after it because a class with
// Q_OBJECT is declared in this source file rather than in a header.
QTEST_MAIN(TestDvdMenuInfo)
#include "tst_dvdmenuinfo.moc"
