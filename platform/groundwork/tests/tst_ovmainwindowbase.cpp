/*
 * Checks the main window base class against the shipped resources, with QtTest running init and
 * cleanup around each test function. Every test gets its own settings file in a temporary
 * directory, so a skin or window size stored by one cannot reach the next. The tests build a
 * window, call appendStandardMenus to create the menus and actions, then trigger actions and read
 * the effect back from OvResourceMgr, OvSettings and the application style sheet. The application
 * object is shared by all tests, which is why cleanup also clears its style sheet.
 */
#include "ovmainwindowbase.h"
#include "ovmessagebox.h"
#include "ovresourcemgr.h"
#include "ovsettings.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

class TestOvMainWindowBase : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void shippedResources();
    void standardMenus();
    void skinMenuAppliesAndRemembers();
    void titleContentsGoOnTop();
    void windowPositionIsKept();
    void aboutGoesThroughMessageBoxes();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestOvMainWindowBase::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    OvSettings::setSettingsFile(m_dir->filePath("settings.ini"));
}

void TestOvMainWindowBase::cleanup()
{
    // Settings are pointed away from the temporary file before the directory that holds it is
    // deleted.
    OvSettings::setSettingsFile(QString());
    qApp->setStyleSheet(QString());
    m_dir.reset();
}

void TestOvMainWindowBase::shippedResources()
{
    // DW_RESOURCE_DIR comes from the build, so this test needs an environment that leads the
    // resource manager to that same folder.
    QCOMPARE(OvResourceMgr::productResourceRoot(), QString(DW_RESOURCE_DIR));
    for (const QString &path :
         {OvResourceMgr::applicationIconPath(), OvResourceMgr::applicationLargeIconPath(),
          OvResourceMgr::previewInitPictruePath(), OvResourceMgr::previewAudioPicturePath()}) {
        // QImage gives a null image for a missing file as well as for one it cannot decode, so
        // this covers both.
        const QImage image(path);
        QVERIFY2(!image.isNull(), qPrintable(path));
    }
    QCOMPARE(QImage(OvResourceMgr::applicationLargeIconPath()).size(), QSize(256, 256));
    QCOMPARE(OvResourceMgr::installSkins(), QStringList({"dark", "default"}));
    QVERIFY(!OvResourceMgr::skinStyleSheet("default").isEmpty());
}

void TestOvMainWindowBase::standardMenus()
{
    OvMainWindowBase window;
    // The menu pointers stay null until appendStandardMenus has run.
    QVERIFY(!window.skinMenu());
    QMenuBar bar;
    window.appendStandardMenus(&bar);
    QVERIFY(window.skinMenu());
    QVERIFY(window.languageMenu());
    QCOMPARE(window.skinMenu()->actions().size(), 2);
    QCOMPARE(window.languageMenu()->actions().size(), 1); // English only
    // Without help pages or web addresses those slots stay empty; the others are filled.
    QVERIFY(!window.standardAction(OvMainWindowBase::ActionHelp));
    QVERIFY(!window.standardAction(OvMainWindowBase::ActionWebsite));
    for (auto slot : {OvMainWindowBase::ActionOpenDataFolder, OvMainWindowBase::ActionAboutQt,
                      OvMainWindowBase::ActionAbout, OvMainWindowBase::ActionExit}) {
        QVERIFY(window.standardAction(slot));
        QVERIFY(!window.standardAction(slot)->text().isEmpty());
    }
    // The bar gains a single top-level entry, the help menu, and Exit sits inside it.
    QCOMPARE(bar.actions().size(), 1);
    const QMenu *help = bar.actions().first()->menu();
    QVERIFY(help);
    QVERIFY(help->actions().contains(window.standardAction(OvMainWindowBase::ActionExit)));
    // The group sizes must add up to the number of action slots, so a slot added to the enum
    // without adjusting a group fails here.
    int groups = 0;
    for (int count : OvMainWindowBase::StandardActionGroups)
        groups += count;
    QCOMPARE(groups, int(OvMainWindowBase::StandardActionCount));

    // Appending again adds the menus to another bar but makes no second set of actions.
    QAction *exit = window.standardAction(OvMainWindowBase::ActionExit);
    window.appendStandardMenus(nullptr);
    QCOMPARE(window.standardAction(OvMainWindowBase::ActionExit), exit);

    window.show();
    exit->trigger();
    QVERIFY(!window.isVisible());
}

void TestOvMainWindowBase::skinMenuAppliesAndRemembers()
{
    OvMainWindowBase window;
    window.appendStandardMenus(nullptr);
    QAction *dark = nullptr;
    for (QAction *action : window.skinMenu()->actions()) {
        // Each skin action carries the skin's name in its data, so the lookup does not depend on
        // the visible text.
        if (action->data().toString() == "dark")
            dark = action;
    }
    QVERIFY(dark);
    dark->trigger();
    // One trigger has to reach three places: the resource manager's current skin, the stored
    // setting and the style sheet of the running application.
    QCOMPARE(OvResourceMgr::currentSkin(), QString("dark"));
    QCOMPARE(OvSettings::currentSkin("default"), QString("dark"));
    QCOMPARE(qApp->styleSheet(), OvResourceMgr::skinStyleSheet("dark"));
    window.onMenuHelpToShow();
    QVERIFY(dark->isChecked());
}

void TestOvMainWindowBase::titleContentsGoOnTop()
{
    OvMainWindowBase window;
    auto *layout = new QVBoxLayout(&window);
    auto *client = new QLabel("client", &window);
    layout->addWidget(client);
    window.appendStandardMenus(nullptr);
    window.postCreateDerivedMainWindow(true, true, nullptr);
    QCOMPARE(window.windowTitle(), QString("Discwright"));
    // Created without a parent; setCustomTitleContents makes the window its parent, so the label
    // is destroyed with the window.
    auto *title = new QLabel("title");
    window.setCustomTitleContents(title);
    QCOMPARE(title->parentWidget(), &window);
    // The title is inserted at index 0 and pushes the client label, which was there first, to
    // index 1.
    QCOMPARE(layout->itemAt(0)->widget(), title);
    QCOMPARE(layout->itemAt(1)->widget(), client);
    QCOMPARE(window.customTitleContents(), title);
}

void TestOvMainWindowBase::windowPositionIsKept()
{
    {
        // The inner scope destroys the first window before the second loads, so the size can only
        // travel through the saved settings. With nothing saved the default 800x600 applies; after
        // the resize to 640x480 the second window must ignore the same default.
        OvMainWindowBase window;
        window.loadDefaultWindowPos(800, 600, false);
        QCOMPARE(window.size(), QSize(800, 600));
        window.resize(640, 480);
        window.move(30, 40);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.saveWindowPos();
    }
    OvMainWindowBase again;
    again.loadDefaultWindowPos(800, 600, false);
    QCOMPARE(again.size(), QSize(640, 480));
}

void TestOvMainWindowBase::aboutGoesThroughMessageBoxes()
{
    // Must exist before the action is triggered: without scripted answers a real modal box would
    // open and block the test.
    OvScriptedMessageBoxes boxes;
    OvMainWindowBase window;
    window.appendStandardMenus(nullptr);
    window.standardAction(OvMainWindowBase::ActionAbout)->trigger();
    QCOMPARE(boxes.count(), 1);
    QVERIFY(boxes.last().title.contains("Discwright"));
    QVERIFY(boxes.last().text.contains("DVD"));
}

// The test class uses Q_OBJECT inside a .cpp file, so the generated .moc has to be included after
// the class.
QTEST_MAIN(TestOvMainWindowBase)
#include "tst_ovmainwindowbase.moc"
