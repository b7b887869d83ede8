/*
 * Builds the menu part of a disc from a real CDVDMenuInfo and checks the chains and buttons that
 * come out. The init step writes a four-slot template that fillMenu then names, so it has to run
 * before any test fills a menu. A test fills a model, hands it to createVmgmMenus and reads the
 * finished tree back through menusOf, comparing page split, button names, commands and rectangles.
 * Two further cases cover a disc without a menu and a model without pages.
 */
#include "discfixture.h"

#include "../../menuvane/tests/menufixture.h"

#include <dvdmenuinfo.h>
#include <dvdsinglemenuinfo.h>
#include <menuvaneconstants.h>
#include <ovsettings.h>

#include <QTemporaryDir>
#include <QTest>

// The builder fed with the real disc menu model: pages laid out from a template.
class TestDvdElementMenus : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    // Title i gets a picture with red value i * 20, so title 9 has 180. QColor takes channels up
    // to 255, which limits this to 13 titles.
    void fillMenu(CDVDMenuInfo &menu, int titles)
    {
        menu.setResolution(720, 576);
        menu.setTemplate(QStringLiteral("Online/Grid4"));
        for (int i = 0; i < titles; ++i) {
            QImage picture(32, 24, QImage::Format_ARGB32);
            picture.fill(QColor(i * 20, 0, 0));
            menu.addTitleThumbnails(&picture);
        }
    }

    // Takes the last child of the video manager, so a create call must have added the menus
    // element before; the cast itself is unchecked.
    static const CDVDMenus *menusOf(const DiscFixture &disc)
    {
        return static_cast<const CDVDMenus *>(disc.element({disc.vmgm})->getChildren()->last());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        qputenv("XDG_DATA_HOME", m_dir.filePath("data").toUtf8());
        OvSettings::setSettingsFile(m_dir.filePath(QStringLiteral("settings.ini")));
        const QString online = m_dir.filePath(QStringLiteral("online"));
        OvSettings::setApplicationParam(Menuvane::SettingsKey::MenuPath, online);
        // The name "Online/Grid4" used in fillMenu is found through this folder, where the next
        // step writes Grid4.
        CDVDMenuInfo::setOtherTemplatesDir(online);
        QVERIFY(MenuFixture::writeTemplate(online + QStringLiteral("/Grid4"),
                                           MenuFixture::gridConfig(4)));
    }

    void threePagesOfFourFourAndTwo()
    {
        CDVDMenuInfo menu;
        fillMenu(menu, 10);
        QCOMPARE(menu.getListMenuPages()->size(), 3);
        DiscFixture disc;
        QCOMPARE(disc.dvd.createVmgmMenus(disc.vmgm, &menu), 1);

        const QList<CDVDPgc *> pgcs = *menusOf(disc)->getPgcList();
        QCOMPARE(pgcs.size(), 3);
        // Runs on across the pages while button names restart: the first button of page 2 is
        // Button_1 but jumps to title 5.
        int titleNumber = 0;
        for (int p = 0; p < 3; ++p) {
            const CDVDPgc *pgc = pgcs.at(p);
            QCOMPARE(pgc->getMenuPage(), menu.getListMenuPages()->at(p));
            QCOMPARE(pgc->getTitleCount(), p < 2 ? 4 : 2);
            const QList<CDVDButton *> buttons = *pgc->getButtonList();
            for (int s = 0; s < pgc->getTitleCount(); ++s) {
                QCOMPARE(buttons.at(s)->getName(), QStringLiteral("Button_%1").arg(s + 1));
                QCOMPARE(buttons.at(s)->getCommand(),
                         QStringLiteral("{ g0 = 888; jump title %1; }").arg(++titleNumber));
                // The template's background is the menu's size, so the frames are unscaled.
                QCOMPARE(buttons.at(s)->getRect(), MenuFixture::gridFrame(s));
            }
        }
        QCOMPARE(titleNumber, 10);

        // Page 2 (of 3) has First, Prior, Play, Next and Last, in that order after its titles.
        const QList<CDVDButton *> middle = *pgcs.at(1)->getButtonList();
        // Four titles plus five navigation buttons make nine, so navigation takes indexes 4 to 8.
        QCOMPARE(middle.size(), 9);
        QStringList navigation;
        for (int b = 4; b < 9; ++b)
            navigation << middle.at(b)->getCommand();
        QCOMPARE(navigation, (QStringList{"jump menu 1;", "jump menu 1;", "jump title 1;",
                                          "jump menu 3;", "jump menu 3;"}));
        QCOMPARE(middle.at(4)->getRect(), MenuFixture::buttonRect(QStringLiteral("btn_first.png")));
        // Page 3: its two titles, then its navigation from Button_3 on.
        const QList<CDVDButton *> last = *pgcs.at(2)->getButtonList();
        QCOMPARE(last.at(2)->getName(), QStringLiteral("Button_3"));
        QCOMPARE(last.at(2)->getCommand(), QStringLiteral("jump menu 1;")); // First
        // Page 1's Last jumps to menu 3.
        QCOMPARE(pgcs.at(0)->getButtonList()->last()->getCommand(), QStringLiteral("jump menu 3;"));
    }

    void noMenuGivesTheChainThatStartsTitleOne()
    {
        CDVDMenuInfo menu;
        fillMenu(menu, 3);
        menu.setNoMenu(true);
        // A model marked as having no menu and a null model must give the same single chain, even
        // though the first one holds three titles.
        for (CDVDMenuInfo *model : {&menu, static_cast<CDVDMenuInfo *>(nullptr)}) {
            DiscFixture disc;
            QCOMPARE(disc.dvd.createVmgmMenus(disc.vmgm, model), 1);
            const QList<CDVDPgc *> pgcs = *menusOf(disc)->getPgcList();
            QCOMPARE(pgcs.size(), 1);
            QCOMPARE(pgcs.first()->getCommand(), QStringLiteral("jump title 1;"));
            QVERIFY(pgcs.first()->getChildren()->isEmpty());
        }
    }

    void menuWithoutPagesMakesNothing()
    {
        CDVDMenuInfo menu;
        fillMenu(menu, 0);
        DiscFixture disc;
        QCOMPARE(disc.dvd.createVmgmMenus(disc.vmgm, &menu), 0);
        QVERIFY(menusOf(disc)->getChildren()->isEmpty());
        // No element has this id, so the builder reports 0 pages instead of creating something.
        QCOMPARE(disc.dvd.createVmgmMenus(disc.vmgm + 5, &menu), 0);
    }
};

QTEST_MAIN(TestDvdElementMenus)
#include "tst_dvdelementmenus.moc"
