/*
 * Tests the frame window that wraps the main window: its title buttons, drop-down menu, keyboard
 * access, tooltips, close handling and look under each skin. QtTest runs init() and cleanup()
 * around every test and data row, so settings, product parameters and the resource root are set
 * afresh for each. Tests that change product parameters or the resource root do so before
 * constructing a frame, and read the outcome from the finished widgets. Where a menu opens in its
 * own event loop, a short timer observes it and closes it so that the test can go on.
 */
#include "mainwindow.h"
#include "mainwindowbase.h"
#include "mainwindowform.h"
#include "shelltesthelpers.h"

#include "ovmessagebox.h"
#include "ovproductinfo.h"
#include "ovresourcemgr.h"
#include "ovsettings.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

// A resource root with the given skins and translations, for the frame's sub-menus.
bool makeResourceRoot(const QString &root, const QStringList &skins, const QStringList &languages)
{
    // Each skin becomes a folder with a minimal style sheet. A false return means the tree may be
    // half built, so the caller has to stop there.
    for (const QString &skin : skins) {
        if (!QDir().mkpath(root + "/skins/" + skin))
            return false;
        QFile sheet(root + "/skins/" + skin + "/style.qss");
        if (!sheet.open(QIODevice::WriteOnly) || sheet.write("QWidget {}\n") < 0)
            return false;
    }
    QDir().mkpath(root + "/translations");
    // Translation files stay empty; just their names carry information. With no languages the
    // folder still exists but holds nothing.
    for (const QString &language : languages) {
        QFile translation(root + "/translations/discwright_" + language + ".qm");
        if (!translation.open(QIODevice::WriteOnly))
            return false;
    }
    return true;
}

// Turns the menu into a list of short names, so that content and order can be compared in one step
// and a failure is readable. A standard action is named by its slot number, as in "1", and an
// action that matches nothing becomes "?", which no expected list contains.
QStringList describe(const QMenu *menu, const MainWindowBase &frame)
{
    QStringList entries;
    for (QAction *action : menu->actions()) {
        if (action->isSeparator()) {
            // Actions without a sub-menu have a null menu(), so the comparisons below work only
            // while skinMenu() and languageMenu() are non-null, even when the frame leaves them
            // out of the drop-down menu.
            entries << "-";
        } else if (action->menu() == frame.skinMenu()) {
            entries << "skins";
        } else if (action->menu() == frame.languageMenu()) {
            entries << "languages";
        } else if (action == frame.mainWindow()->preferencesAction()) {
            entries << "preferences";
        } else {
            QString name = "?";
            for (int slot = 0; slot < OvMainWindowBase::StandardActionCount; ++slot) {
                if (action == frame.standardAction(OvMainWindowBase::StandardAction(slot)))
                    name = QString::number(slot);
            }
            entries << name;
        }
    }
    return entries;
}

} // namespace

class TestMainWindowBase : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void frameCarriesTheMainWindow();
    void dropdownMenu_data();
    void dropdownMenu();
    void facebookButton_data();
    void facebookButton();
    void menuOpensAfterTheClick();
    void keyboardReachesTheControls();
    void languageChangeRestoresTooltips();
    void closeThatQueryCloseIgnoresKeepsTheFrame();
    void screenshots();

private:
    // Holds the settings file and, for the menu test, the resource root. Recreated for every test,
    // so nothing written there carries over.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Value of DISCWRIGHT_RESOURCE_ROOT from before the test, put back by cleanup() because the
    // environment belongs to the whole process.
    QByteArray m_resourceRoot;
};

void TestMainWindowBase::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    OvSettings::setSettingsFile(m_dir->filePath("settings.ini"));
    m_resourceRoot = qgetenv("DISCWRIGHT_RESOURCE_ROOT");
    OvProductInfo::resetExtendParams();
}

void TestMainWindowBase::cleanup()
{
    qputenv("DISCWRIGHT_RESOURCE_ROOT", m_resourceRoot);
    OvProductInfo::resetExtendParams();
    // Settings move off the temporary file before m_dir.reset() deletes the directory that holds
    // it.
    OvSettings::setSettingsFile(QString());
    // The style sheet is application-wide and would otherwise reach the frames of later tests.
    qApp->setStyleSheet(QString());
    m_dir.reset();
}

void TestMainWindowBase::frameCarriesTheMainWindow()
{
    MainWindowBase frame;
    QCOMPARE(frame.objectName(), QString("MainWindowBase"));
    MainWindow *window = frame.mainWindow();
    QVERIFY(window);
    QCOMPARE(window->frameWindow(), &frame);
    // Looked up by object name, so renaming the client or title frame breaks these checks.
    auto *client = frame.findChild<QFrame *>("ovMainWindowClient");
    QVERIFY(client);
    QCOMPARE(window->parentWidget(), client);
    // The main window's menus go to the drop-down menu; its own bar is hidden.
    QVERIFY(window->menuBar()->isHidden());
    auto *tools = frame.findChild<QFrame *>("TitleTool");
    QVERIFY(tools);
    QCOMPARE(frame.customTitleContents(), tools);
    QCOMPARE(frame.titleToolsButton()->parentWidget(), tools);
    // The button stays out of the Tab order; keyboardReachesTheControls() covers F10 as the way to
    // the menu without a mouse.
    QCOMPARE(frame.titleToolsButton()->focusPolicy(), Qt::NoFocus);
    QVERIFY(frame.titleToolsButton()->isCheckable());
    QCOMPARE(frame.titleToolsButton()->toolTip(), QString("Menu"));
    QCOMPARE(frame.facebookButton()->toolTip(), QString("Find us on Facebook"));
}

void TestMainWindowBase::dropdownMenu_data()
{
    QTest::addColumn<QStringList>("skins");
    QTest::addColumn<QStringList>("languages");
    QTest::addColumn<QStringList>("expected");

    // Slots: 1 website (0 help and 2 feedback have nothing to open here), 3-6 the folders, log
    // and window position, 7-8 about, 9 exit.
    const QStringList standard{"1", "-", "3", "4", "5", "6", "-", "7", "8", "-", "9"};
    QTest::newRow("one skin, one language")
        << QStringList{"default"} << QStringList{} << QStringList{"preferences"} + standard;
    QTest::newRow("two skins, one language") << QStringList{"dark", "default"} << QStringList{}
                                             << QStringList{"skins", "preferences", "-"} + standard;
    // The row counts one language more than it creates files for: "de" alone makes two. A sub-menu
    // is expected only from two choices up, and a separator follows preferences only if at least
    // one sub-menu is there.
    QTest::newRow("one skin, two languages")
        << QStringList{"default"} << QStringList{"de"}
        << QStringList{"languages", "preferences", "-"} + standard;
    QTest::newRow("two skins, three languages")
        << QStringList{"dark", "default"} << QStringList{"de", "fr"}
        << QStringList{"skins", "languages", "preferences", "-"} + standard;
}

void TestMainWindowBase::dropdownMenu()
{
    QFETCH(QStringList, skins);
    QFETCH(QStringList, languages);
    QFETCH(QStringList, expected);
    const QString root = m_dir->filePath("resources");
    QVERIFY(makeResourceRoot(root, skins, languages));
    // Root and website address must be in place before the frame is constructed, since the menu is
    // examined right afterwards with no refresh. The address is what puts slot 1 in the expected
    // list.
    qputenv("DISCWRIGHT_RESOURCE_ROOT", root.toLocal8Bit());
    OvProductInfo::setExtendParam(OvProductParam::WebsiteUrl, "https://example.org/");

    MainWindowBase frame;
    QVERIFY(frame.dropdownMenu());
    QCOMPARE(describe(frame.dropdownMenu(), frame), expected);
}

void TestMainWindowBase::facebookButton_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("enabled");
    QTest::addColumn<bool>("shown");
    QTest::newRow("no address") << ""
                                << "1" << false;
    QTest::newRow("switched off") << "https://example.org/page"
                                  << "0" << false;
    QTest::newRow("address and switched on") << "https://example.org/page"
                                             << "1" << true;
}

void TestMainWindowBase::facebookButton()
{
    QFETCH(QString, url);
    QFETCH(QString, enabled);
    QFETCH(bool, shown);
    OvProductInfo::setExtendParam(OvProductParam::FacebookUrl, url);
    OvProductInfo::setExtendParam(OvProductParam::IsFacebookEnabled, enabled);
    MainWindowBase frame;
    // isVisible() is false for any child of a hidden window, so the frame has to be on screen
    // before the result means anything. The tools button check below shows that a hidden Facebook
    // button is not just a hidden title bar.
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    QCOMPARE(frame.facebookButton()->isVisible(), shown);
    QVERIFY(frame.titleToolsButton()->isVisible());
}

void TestMainWindowBase::menuOpensAfterTheClick()
{
    MainWindowBase frame;
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    QToolButton *button = frame.titleToolsButton();
    QMenu *menu = frame.dropdownMenu();

    // The menu runs its own loop; a watcher notes what it sees and closes it.
    bool seen = false;
    bool checkedWhileShown = false;
    QPoint shownAt;
    QTimer watcher;
    // State and position are recorded before hide(), because hiding ends the menu's loop and lets
    // the button change back.
    connect(&watcher, &QTimer::timeout, this, [&] {
        if (!menu->isVisible())
            return;
        seen = true;
        checkedWhileShown = button->isChecked();
        shownAt = menu->pos();
        menu->hide();
    });
    watcher.start(5);

    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(!menu->isVisible()); // not from within the click
    // Waiting here runs the event loop, which is what lets the postponed opening happen.
    QTRY_VERIFY_WITH_TIMEOUT(seen, 3000);
    QVERIFY(checkedWhileShown);
    // The button may be released a little after the menu disappears, hence another wait.
    QTRY_VERIFY_WITH_TIMEOUT(!button->isChecked(), 2000);
    // Under the button's bottom-left corner; a menu that would leave the screen moves left.
    const QPoint corner = button->mapToGlobal(QPoint(0, button->height()));
    // For a button 24 pixels high at global (500, 10) the corner is (500, 34): a menu at (420, 34)
    // passes, one at (510, 34) or (500, 40) fails.
    QCOMPARE(shownAt.y(), corner.y());
    QVERIFY(shownAt.x() <= corner.x());
}

void TestMainWindowBase::keyboardReachesTheControls()
{
    MainWindowBase frame;
    frame.show();
    frame.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&frame));
    MainWindowForm *ui = frame.mainWindow()->form();
    ui->BtnAddFiles->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), ui->BtnAddFiles);
    QStringList reached;
    // Records the focused control, then presses Tab, so the starting button is in the list too.
    // The walk ends once focus is back at the start; the limit of 20 stops it if the chain never
    // returns there.
    for (int i = 0; i < 20; ++i) {
        reached << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        if (QApplication::focusWidget() == ui->BtnAddFiles)
            break;
    }
    // Speed, copies and disc type are disabled, and so skipped, unless a writer is chosen.
    for (const char *name : {"BtnAddFiles", "BtnSettings", "cmbDest", "leDVDVolume",
                             "cmbWriteSpeed", "spinCopies", "cmbCDType", "BtnBurn"}) {
        QWidget *control = frame.mainWindow()->findChild<QWidget *>(name);
        QVERIFY2(control, name);
        if (control->isEnabled())
            QVERIFY2(reached.contains(name), qPrintable(reached.join(' ')));
    }

    // Delete removes from the title list although the menu bar that holds Remove is hidden.
    QSignalSpy removed(ui->actionRemove, &QAction::triggered);
    // Enabled by hand because no title has been added, and a disabled action would not trigger
    // from its shortcut.
    ui->actionRemove->setEnabled(true);
    ui->BtnBurn->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), ui->BtnBurn);
    QTest::keyClick(ui->BtnBurn, Qt::Key_Delete);
    QCOMPARE(removed.count(), 1);

    // F10 opens the drop-down menu, which the mouse alone would reach otherwise.
    QMenu *menu = frame.dropdownMenu();
    bool seen = false;
    QTimer watcher;
    connect(&watcher, &QTimer::timeout, this, [&] {
        if (menu->isVisible()) {
            seen = true;
            menu->hide();
        }
    });
    // Started before the key press, which may not return until the menu has been closed.
    watcher.start(5);
    QTest::keyClick(&frame, Qt::Key_F10);
    QTRY_VERIFY_WITH_TIMEOUT(seen, 3000);
}

void TestMainWindowBase::languageChangeRestoresTooltips()
{
    MainWindowBase frame;
    // Placeholder texts make sure that the strings compared below were set by the language change
    // and not left from construction.
    frame.titleToolsButton()->setToolTip("x");
    frame.facebookButton()->setToolTip("y");
    QEvent change(QEvent::LanguageChange);
    // sendEvent() delivers at once, so the tooltips can be checked without waiting.
    QCoreApplication::sendEvent(&frame, &change);
    QCOMPARE(frame.titleToolsButton()->toolTip(), QString("Menu"));
    QCOMPARE(frame.facebookButton()->toolTip(), QString("Find us on Facebook"));
}

void TestMainWindowBase::closeThatQueryCloseIgnoresKeepsTheFrame()
{
    MainWindowBase frame;
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    ShellTest::TitleListFixture titles;
    // A title in the list gives the close something to ask about.
    QVERIFY(titles.addTitleTo(frame.mainWindow()->form()->ffVideoForm));

    OvScriptedMessageBoxes boxes;
    // The answer is queued before close(), which asks and returns its result within the same call.
    // No makes it return false and leaves the frame visible.
    boxes.answerOnce("burn tasks", QMessageBox::No);
    QVERIFY(!frame.close());
    QVERIFY(frame.isVisible());
    QCOMPARE(boxes.count(), 1);

    boxes.answerOnce("burn tasks", QMessageBox::Yes);
    QVERIFY(frame.close());
    QVERIFY(!frame.isVisible());
    // The count runs on across both attempts, so 2 means that each close asked exactly once.
    QCOMPARE(boxes.count(), 2);
}

void TestMainWindowBase::screenshots()
{
    // Written to the build directory instead of m_dir, so the pictures remain after cleanup().
    const QString folder = QStringLiteral(DW_BUILD_DIR) + "/screenshots";
    QVERIFY(QDir().mkpath(folder));
    const QStringList skins = OvResourceMgr::installSkins();
    QVERIFY(skins.contains("default"));
    QVERIFY(skins.contains("dark"));
    for (const QString &skin : skins) {
        // The skin is chosen before the frame exists, so each picture shows a window built under
        // that skin.
        QVERIFY(OvResourceMgr::setCurrentSkin(skin));
        MainWindowBase frame;
        frame.loadDefaultWindowPos(0, 0, false);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        const QImage shot = frame.grab().toImage();
        QVERIFY(!shot.isNull());
        // The image is in device pixels and the frame in logical ones: at a ratio of 2, an 800x600
        // frame gives 1600x1200, which divides back to 800x600.
        QCOMPARE(shot.size() / shot.devicePixelRatio(), frame.size());
        const QString path = folder + "/mainwindow-" + skin + ".png";
        QVERIFY2(shot.save(path), qPrintable(path));
        qInfo("screenshot %s", qPrintable(path));
    }
}

// Supplies main() with a QApplication, which widgets require. The moc output is included below
// because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(TestMainWindowBase)
#include "tst_mainwindowbase.moc"
