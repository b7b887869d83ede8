/*
 * Builds the main window in the test process and checks its form, menus, action states, output
 * records and the question on closing. The window loads its video and audio records from the
 * settings while it is constructed, so tests that need stored values write them first. The records
 * are kept as the raw bytes of COOutput, which is why many checks compare sizes and whole byte
 * arrays. Menu and close handling are driven directly, by emitting signals or calling the window's
 * methods, and not through the mouse.
 */
#include "mainwindow.h"
#include "mainwindowform.h"
#include "shelltesthelpers.h"

#include "cooutput.h"
#include "dvdmenuinfo.h"
#include "fixedtext.h"
#include "outputprofiles.h"
#include "ovmessagebox.h"
#include "ovproductinfo.h"
#include "ovsettings.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <cstring>
#include <memory>

namespace {

// The form's own actions in the order they are created, compared name by name. The spelling is
// part of the check, since code and menus find the actions by these names.
const QStringList kActionNames{"actionAddVideo",
                               "actionAddFolder",
                               "actionLoad_Project",
                               "actionSave",
                               "actionSave_as",
                               "actionBurn_DVD",
                               "actionMinimize_to_Tray",
                               "actionExit",
                               "actionProperties",
                               "actionMoveUp",
                               "actionMoveDown",
                               "actionMoveTop",
                               "actionMoveBottom",
                               "actionRemove",
                               "actionClearAll",
                               "actionSelectAll",
                               "actionInvertSelection",
                               "actionMerge",
                               "actionBurn",
                               "actionOpen_Blog",
                               "actionSubtitleTrack",
                               "actionAudioTrack",
                               "actionEffect",
                               "actionCrop",
                               "actionTrim",
                               "actionWatermark",
                               "actionMenuEdit",
                               "actionTransition_Edit",
                               "actionMenu_Clip",
                               "actionPreferences",
                               "actionUser_Help",
                               "actionSupport",
                               "actionUpdate",
                               "actionHome_Page",
                               "actionVisit_Product",
                               "actionAbout",
                               "actionDefault_Skin",
                               "actionDeutsch",
                               "actionEnglish",
                               "actionEspahol",
                               "actionFrancais",
                               "actionItaliano",
                               "actionJap",
                               "actionChinese",
                               "actionDelete_Tempfiles",
                               "actionPop_CD_choise",
                               "actionAuto_Shutdown",
                               "actionSleeping",
                               "actionWaiting_Staus",
                               "actionExit_2",
                               "actionPop_CD",
                               "actionCheckAll",
                               "actionUncheckAll",
                               "actionMenu_Edit",
                               "actionChange_Thumb"};

// Lists a menu in its order, with "-" for a separator, so that grouping is compared together with
// the entries.
QStringList actionNames(const QMenu *menu)
{
    QStringList names;
    for (const QAction *action : menu->actions())
        names << (action->isSeparator() ? QStringLiteral("-") : action->objectName());
    return names;
}

// Reads a stored record back. Bytes of any other length are not copied, and the result stays all
// zero; a later check on the height then fails instead of reading past the end.
COOutput storedRecord(const char *key)
{
    COOutput record{};
    const QByteArray bytes = OvSettings::applicationParam(key).toByteArray();
    if (bytes.size() == qsizetype(sizeof record))
        std::memcpy(&record, bytes.constData(), sizeof record);
    return record;
}

// Copies the whole struct, including what lies behind the terminators of its text fields. Two
// records are equal here only if those bytes match as well.
QByteArray bytesOf(const COOutput &record)
{
    return QByteArray(reinterpret_cast<const char *>(&record), sizeof record);
}

// A record the user saved in the preferences: PAL 16:9 at 8 Mbit/s, with an options text
// longer than the program's own.
COOutput userRecord()
{
    // Starts from the German defaults, so the record has 576 lines at 25 frames per second, and
    // then differs from them in aspect, bit rate and options. Each difference shows whether the
    // stored record or the defaults were used.
    COOutput record = OutputProfiles::defaultVideoProfile("de");
    record.aspectNumerator = 16;
    record.aspectDenominator = 9;
    record.videoBitRate = 8000000;
    // 6 + 200 = 206 characters. If the program's shorter options were written over them without
    // clearing the field, the rest would show up behind.
    FixedText::write(record.extraOptions, QByteArray(" -g 12") + QByteArray(200, 'x'));
    return record;
}

} // namespace

// Each test constructs its own MainWindow after preparing the settings; the members hold nothing
// but the folder with the settings file.
class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void formActionsAndWidgets();
    void formTexts();
    void menusAndButtonMenus();
    void actionStatesWithoutCurrentItem();
    void contextMenuIsBuiltOnce();
    void disableMenuEdit();
    void currentItemIsForgottenWithItsRow();

    void videoOutput_data();
    void videoOutput();
    void videoOutputKeepsFieldsTerminated();
    void menuAudioOutput_data();
    void menuAudioOutput();
    void menuFollowsVideoOutput();
    void languageChange_data();
    void languageChange();

    void closeWithoutTitlesIsAccepted();
    void closeWithTitlesAsks_data();
    void closeWithTitlesAsks();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Gives each test and each data row an empty settings file, and sets the language afterwards so
// that it does not depend on an earlier test. English means 480 lines and 29.97 frames per second
// as the starting point of the video defaults.
void TestMainWindow::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    OvSettings::setSettingsFile(m_dir->filePath("settings.ini"));
    OvSettings::setCurrentLanguage("en");
}

void TestMainWindow::cleanup()
{
    // The settings let go of the file before its folder is removed.
    OvSettings::setSettingsFile(QString());
    m_dir.reset();
}

void TestMainWindow::formActionsAndWidgets()
{
    MainWindow window;
    QCOMPARE(window.objectName(), QString("MainWindow"));
    QCOMPARE(window.windowTitle(), QString("MainWindow"));
    QCOMPARE(window.size(), QSize(803, 357));

    QStringList names;
    // Direct children only, because menus and other widgets own actions of their own. The name
    // filter then leaves out actions that the window holds but the form did not name.
    for (const QAction *action :
         window.findChildren<QAction *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (action->objectName().startsWith("action"))
            names << action->objectName();
    }
    QCOMPARE(names, kActionNames);

    MainWindowForm *ui = window.form();
    // The bindings come from the platform, so the test asks Qt for the same list and does not name
    // a key.
    QCOMPARE(ui->actionRemove->shortcuts(), QKeySequence::keyBindings(QKeySequence::Delete));
    QCOMPARE(window.preferencesAction(), ui->actionPreferences);

    // Each pane stands where it goes, under its own name, until its class takes the place.
    const QList<QPair<const char *, const char *>> panes{
        {"ffVideoForm", "frmVideoPreviewContainer"},
        {"frmMenuSelAndPreviewContainer", "frmMenuContainer"},
        {"frmdestination", "frmBottomConainer"},
        {"frmCapacityBar", "frmBottomConainer"}};
    for (const auto &[pane, container] : panes) {
        // Searches the whole window by name, then compares the direct parent. A pane that exists
        // but was put into the wrong container fails at the second step.
        auto *frame = window.findChild<QFrame *>(pane);
        QVERIFY2(frame, pane);
        QCOMPARE(frame->parentWidget()->objectName(), QString(container));
    }
    QCOMPARE(ui->ffVideoForm->minimumSize(), QSize(400, 200));
    QVERIFY(window.findChild<QLineEdit *>("leDVDVolume"));
    QVERIFY(window.findChild<QToolButton *>("BtnBurn"));
    QCOMPARE(ui->cmbWriteSpeed->minimumWidth(), 120);
    QCOMPARE(ui->spinCopies->minimum(), 1);
    QVERIFY(ui->BtnTranstion->isHidden());
    QVERIFY(ui->BtnDVDPreview->isHidden());
    QCOMPARE(ui->BtnAddFiles->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);

    // The project objects exist for the window's life.
    QVERIFY(window.menuInfo());
    QVERIFY(window.burner());
    QVERIFY(window.videoOutput());
    QVERIFY(window.defaultAudioOutput());
    QVERIFY(window.menuAudioOutput());
    // A new window has no current title and nothing that counts towards the disc.
    QVERIFY(!window.currentItem());
    QCOMPARE(window.mediaSize(), 0ull);
}

void TestMainWindow::formTexts()
{
    MainWindow window;
    MainWindowForm *ui = window.form();
    // Compared with their ampersands, since these mark the access keys. Two entries of one menu
    // that share a letter would show up here first.
    const QList<QPair<QAction *, QString>> actions{{ui->actionAddVideo, "&Add Video..."},
                                                   {ui->actionAddFolder, "Add &Folder..."},
                                                   {ui->actionProperties, "&Properties..."},
                                                   {ui->actionMoveUp, "Move &Up"},
                                                   {ui->actionMoveDown, "Move &Down"},
                                                   {ui->actionMoveTop, "Move &Top"},
                                                   {ui->actionMoveBottom, "&Move Bottom"},
                                                   {ui->actionRemove, "&Remove"},
                                                   {ui->actionClearAll, "&Clear All"},
                                                   {ui->actionBurn, "&Burn..."},
                                                   {ui->actionSubtitleTrack, "&Subtitle..."},
                                                   {ui->actionAudioTrack, "&Audio Track..."},
                                                   {ui->actionEffect, "&Effect..."},
                                                   {ui->actionCrop, "&Crop..."},
                                                   {ui->actionTrim, "&Trim..."},
                                                   {ui->actionWatermark, "&Watermark..."},
                                                   {ui->actionPreferences, "&Preferences..."},
                                                   {ui->actionCheckAll, "C&heck All"},
                                                   {ui->actionUncheckAll, "&Uncheck All"},
                                                   {ui->actionMenu_Edit, "Edit &Menu..."},
                                                   {ui->actionChange_Thumb, "Change &Thumbnail"},
                                                   {ui->actionJap, "\u65e5\u672c\u8bed"},
                                                   {ui->actionChinese, "\u7b80\u4f53\u4e2d\u6587"},
                                                   {ui->actionSleeping, "Sleeping Staus"},
                                                   {ui->actionExit_2, "Exit"}};
    for (const auto &[action, text] : actions)
        QCOMPARE(action->text(), text);
    QCOMPARE(ui->actionEffect->toolTip(), QString("Trim"));

    const QList<std::tuple<QToolButton *, QString, QString>> buttons{
        {ui->BtnAddFiles, "Add Files", "Add Video(s)"},
        {ui->BtnEdit, "Edit", "Edit effect, trim, crop, watermark settings for current item"},
        {ui->BtnAudioTrack, "Audio Track", "Edit audio track"},
        {ui->BtnSubtitle, "Subtitle", "Edit subtitle"},
        {ui->BtnRemove, "Remove", "Remove"},
        {ui->BtnSettings, "Preferences", "Edit preferences"},
        {ui->BtnBurn, "Burn", "Burn"}};
    for (const auto &[button, text, tip] : buttons) {
        QCOMPARE(button->text(), text);
        QCOMPARE(button->toolTip(), tip);
    }
    QCOMPARE(ui->lblDstTip->text(), QString("Destination:"));
    QCOMPARE(ui->lblDVDVolumeTip->text(), QString("Volume Label:"));
    QCOMPARE(ui->lblWriteSpeedTip->text(), QString("Writing Speed:"));
    QCOMPARE(ui->lblCopiesTip->text(), QString("Copies:"));
    QCOMPARE(ui->lblDVDTypeTip->text(), QString("DVD Type:"));
    QCOMPARE(ui->lblcapacity->text(), QString("Estimated Capacity:"));
    QCOMPARE(ui->leDVDVolume->text(), QString("My DVD"));
    // Two entries with the smaller disc preselected; languageChange() expects the same state after
    // the texts were set again.
    QCOMPARE(ui->cmbCDType->count(), 2);
    QCOMPARE(ui->cmbCDType->itemText(0), QString("D5 (4.7G)"));
    QCOMPARE(ui->cmbCDType->itemText(1), QString("D9 (8.5G)"));
    QCOMPARE(ui->cmbCDType->currentIndex(), 0);
    // The disc type is free only while a writer is the destination.
    QCOMPARE(ui->cmbCDType->isEnabled(),
             ui->frmdestination->destinationType() == ovDestinationChoose::KindDisc);
}

void TestMainWindow::menusAndButtonMenus()
{
    MainWindow window;
    MainWindowForm *ui = window.form();
    QStringList bar;
    // Pairs the object name with the visible title, because the two do not agree for every menu:
    // menuActions is shown as Edit and menuEdit as Actions. Code that works with one of them must
    // go by the object name.
    for (const QAction *action : ui->menuBar->actions())
        bar << action->menu()->objectName() + "=" + action->text();
    // The names and the titles of two menus cross.
    QCOMPARE(bar, QStringList({"menuFile=&File", "menuActions=&Edit", "menuEdit=&Actions",
                               "menuTools=&Tools"}));
    QCOMPARE(actionNames(ui->menuFile),
             QStringList({"actionAddVideo", "actionAddFolder", "-", "actionProperties"}));
    QCOMPARE(actionNames(ui->menuEdit),
             QStringList({"actionEffect", "actionTrim", "actionCrop", "actionWatermark", "-",
                          "actionSubtitleTrack", "actionAudioTrack", "-", "actionMenu_Edit"}));
    QCOMPARE(actionNames(ui->menuActions),
             QStringList({"actionBurn", "-", "actionMoveTop", "actionMoveUp", "actionMoveDown",
                          "actionMoveBottom", "-", "actionRemove", "actionClearAll", "-",
                          "actionCheckAll", "actionUncheckAll", "-", "actionChange_Thumb"}));
    QCOMPARE(actionNames(ui->menuTools), QStringList({"actionPreferences"}));

    QVERIFY(ui->BtnAddFiles->menu());
    QCOMPARE(actionNames(ui->BtnAddFiles->menu()),
             QStringList({"actionAddVideo", "actionAddFolder"}));
    // In this mode a press on the button and a press on its arrow are separate: the arrow opens
    // the menu, the button acts by itself.
    QCOMPARE(ui->BtnAddFiles->popupMode(), QToolButton::MenuButtonPopup);
    QVERIFY(ui->BtnEdit->menu());
    QCOMPARE(actionNames(ui->BtnEdit->menu()),
             QStringList({"actionEffect", "actionTrim", "actionCrop", "actionWatermark"}));
    QCOMPARE(ui->BtnEdit->popupMode(), QToolButton::MenuButtonPopup);
    // The button can be reached with the Tab key.
    QVERIFY(ui->BtnAddFiles->focusPolicy() & Qt::TabFocus);
}

// Emits aboutToShow by hand in place of opening the menus. The window's handlers run before emit
// returns, so the next line already sees the new states.
void TestMainWindow::actionStatesWithoutCurrentItem()
{
    MainWindow window;
    MainWindowForm *ui = window.form();
    // Without a current title nothing can be edited or removed; Burn is always there.
    QVERIFY(ui->BtnBurn->isEnabled());
    for (QToolButton *button : {ui->BtnEdit, ui->BtnRemove, ui->BtnAudioTrack, ui->BtnSubtitle})
        QVERIFY2(!button->isEnabled(), qPrintable(button->objectName()));
    for (QAction *action : {ui->actionEffect, ui->actionTrim, ui->actionCrop, ui->actionWatermark})
        QVERIFY2(!action->isEnabled(), qPrintable(action->objectName()));

    // A menu asked for while the window is hidden is disabled.
    emit ui->menuFile->aboutToShow();
    QVERIFY(!ui->menuFile->isEnabled());
    emit ui->menuEdit->aboutToShow();
    QVERIFY(!ui->menuEdit->isEnabled());

    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // First puts the actions into the state that would be wrong here. Enabled moves and a disabled
    // Burn must both be turned round by the refresh; otherwise the checks below could pass without
    // any refresh at all.
    for (QAction *action : {ui->actionMoveTop, ui->actionMoveUp, ui->actionMoveDown,
                            ui->actionMoveBottom, ui->actionRemove, ui->actionClearAll})
        action->setEnabled(true);
    ui->actionBurn->setEnabled(false);
    emit ui->menuActions->aboutToShow();
    // This menu was disabled while the window was hidden. The signal came from menuActions, so one
    // refresh covers the other menu as well.
    QVERIFY(ui->menuEdit->isEnabled());
    QVERIFY(ui->actionBurn->isEnabled());
    for (QAction *action : {ui->actionMoveTop, ui->actionMoveUp, ui->actionMoveDown,
                            ui->actionMoveBottom, ui->actionRemove, ui->actionClearAll,
                            ui->actionAudioTrack, ui->actionSubtitleTrack, ui->actionChange_Thumb})
        QVERIFY2(!action->isEnabled(), qPrintable(action->objectName()));
    // These two are hidden and not just disabled, so the menu does not show them at all.
    QVERIFY(!ui->actionCheckAll->isVisible());
    QVERIFY(!ui->actionUncheckAll->isVisible());

    // The same method for the File menu: enabled against the rule, then expected to be disabled by
    // its own refresh.
    ui->actionProperties->setEnabled(true);
    emit ui->menuFile->aboutToShow();
    QVERIFY(ui->menuFile->isEnabled());
    QVERIFY(!ui->actionProperties->isEnabled());

    // The Edit button stays pressable with the keyboard only while it is enabled.
    QVERIFY(!ui->BtnEdit->isEnabled());
}

void TestMainWindow::contextMenuIsBuiltOnce()
{
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Asked for as the title list would do it, with a position; the window must be exposed first
    // so that the popup can appear.
    window.onFfVideoViewContextMenu(QPoint(3, 3));
    // Found by object name, since the window keeps the menu as a child. The count tells whether a
    // second call builds another.
    auto menus = window.findChildren<QMenu *>("titleListContextMenu");
    QCOMPARE(menus.size(), 1);
    QMenu *menu = menus.first();
    // Polled for up to two seconds, because the popup need not be visible at the moment the call
    // returns.
    QTRY_VERIFY_WITH_TIMEOUT(menu->isVisible(), 2000);
    QCOMPARE(actionNames(menu),
             QStringList({"actionAddVideo", "actionAddFolder", "-", "actionMoveTop", "actionMoveUp",
                          "actionMoveDown", "actionMoveBottom", "-", "actionRemove",
                          "actionClearAll", "-", "actionCheckAll", "actionUncheckAll", "-",
                          "actionProperties", "actionChange_Thumb", "-", "actionPreferences"}));
    // Showing it refreshed the states: nothing to move without a current title.
    QVERIFY(!window.form()->actionMoveUp->isEnabled());
    // Hidden before the second request, so that the later check on visibility proves a new showing
    // and not the old one.
    menu->hide();

    window.onFfVideoViewContextMenu(QPoint(5, 5));
    QCOMPARE(window.findChildren<QMenu *>("titleListContextMenu").size(), 1);
    // Checks the pointer from the first request, so it is the same menu that comes up again.
    QTRY_VERIFY_WITH_TIMEOUT(menu->isVisible(), 2000);
    menu->hide();
}

// The argument says disable: true turns the action off and false turns it on again. Both
// directions are checked, because an action that starts enabled would satisfy the second one
// alone.
void TestMainWindow::disableMenuEdit()
{
    MainWindow window;
    window.onDisableMenuEdit(true);
    QVERIFY(!window.form()->actionMenu_Edit->isEnabled());
    window.onDisableMenuEdit(false);
    QVERIFY(window.form()->actionMenu_Edit->isEnabled());
}

void TestMainWindow::currentItemIsForgottenWithItsRow()
{
    MainWindow window;
    ShellTest::TitleListFixture titles;
    // Creates a real clip of one title, probes it and inserts it into the window's model, which
    // then owns the title.
    QVERIFY(titles.addTitleTo(window.form()->ffVideoForm));
    FfVideoModelItem *title = titles.title();
    // Reports the current title directly, as the list would when a row is chosen.
    window.onCurrentItemChanged(title, false);
    QCOMPARE(window.currentItem(), title);

    // The row goes without a new current row being reported: the window forgets it.
    QVERIFY(window.form()->ffVideoForm->videoModel()->removeAll());
    QVERIFY(!window.currentItem());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Refreshes the states once more. This is where a window that had kept the old pointer would
    // reach into a title that no longer exists.
    emit window.form()->menuActions->aboutToShow();
    QVERIFY(!window.form()->actionMoveUp->isEnabled());
}

void TestMainWindow::videoOutput_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("flag");
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<bool>("userRecordUsed");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("frameRate");

    const QByteArray user = bytesOf(userRecord());
    QTest::newRow("first start en") << "en"
                                    << "" << QByteArray() << false << 480 << 29970;
    QTest::newRow("first start ja") << "ja"
                                    << "" << QByteArray() << false << 480 << 29970;
    QTest::newRow("first start de") << "de"
                                    << "" << QByteArray() << false << 576 << 25000;
    QTest::newRow("first start fr") << "fr"
                                    << "" << QByteArray() << false << 576 << 25000;
    // Language and record disagree on purpose: English would give 480 lines, the user's record has
    // 576, and with the flag "Y" the record wins.
    QTest::newRow("saved by the user") << "en"
                                       << "Y" << user << true << 576 << 25000;
    // The same record with "N" is ignored, so a record counts only once the user has confirmed it.
    QTest::newRow("never confirmed") << "en"
                                     << "N" << user << false << 480 << 29970;
    // A record must have exactly the size of the struct. A shorter one is dropped and so is the
    // longer one in the next row, although its first part would be a complete record.
    QTest::newRow("short record") << "en"
                                  << "Y" << user.left(1000) << false << 480 << 29970;
    QTest::newRow("longer record") << "en"
                                   << "Y" << (user + QByteArray(40, '\1')) << false << 480 << 29970;
    QTest::newRow("empty record") << "de"
                                  << "Y" << QByteArray() << false << 576 << 25000;
}

void TestMainWindow::videoOutput()
{
    QFETCH(QString, language);
    QFETCH(QString, flag);
    QFETCH(QByteArray, stored);
    QFETCH(bool, userRecordUsed);
    QFETCH(int, height);
    QFETCH(int, frameRate);

    OvSettings::setCurrentLanguage(language);
    // An empty flag or record is not written at all, which is how the first start looks to the
    // window.
    if (!flag.isEmpty())
        OvSettings::setApplicationParam(OutputProfileKey::IsSetVideoOutput, flag);
    if (!stored.isEmpty())
        OvSettings::setApplicationParam(OutputProfileKey::VideoOutput, stored);

    // Constructed only now, because the window reads language, flag and record at this point.
    MainWindow window;
    const COOutput *video = window.videoOutput();
    QVERIFY(video);
    // A first start writes "N". A flag that is already there stays as it was, even in the rows
    // where the record itself was rejected.
    QCOMPARE(OvSettings::applicationParam(OutputProfileKey::IsSetVideoOutput).toString(),
             flag.isEmpty() ? QString("N") : flag);
    QCOMPARE(video->width, 720);
    QCOMPARE(video->height, height);
    QCOMPARE(video->frameRate, frameRate);
    QCOMPARE(FixedText::read(video->videoCodec), QByteArray("mpeg2video"));
    // The options are always the program's, whole and with nothing after them.
    QCOMPARE(
        QByteArray(video->extraOptions, sizeof video->extraOptions),
        QByteArray(kDefaultVideoExtraOptions) +
            QByteArray(int(sizeof video->extraOptions - qstrlen(kDefaultVideoExtraOptions)), '\0'));
    // Separates the rows by aspect and bit rate: 16:9 at 8 Mbit/s comes from the user's record,
    // 4:3 at 5 Mbit/s from the defaults.
    if (userRecordUsed) {
        QCOMPARE(video->aspectNumerator, 16);
        QCOMPARE(video->videoBitRate, 8000000);
        // The user's record stays stored as it was.
        QCOMPARE(OvSettings::applicationParam(OutputProfileKey::VideoOutput).toByteArray(), stored);
    } else {
        QCOMPARE(video->aspectNumerator, 4);
        QCOMPARE(video->aspectDenominator, 3);
        QCOMPARE(video->videoBitRate, 5000000);
        QCOMPARE(video->streamSelection, OutputStreams::VideoWithAudio);
        // The format name is empty in the defaults.
        QCOMPARE(FixedText::read(video->formatName), QByteArray());
        // The defaults replace what was stored, whole.
        QCOMPARE(OvSettings::applicationParam(OutputProfileKey::VideoOutput).toByteArray(),
                 bytesOf(*video));
    }
}

void TestMainWindow::videoOutputKeepsFieldsTerminated()
{
    // A damaged record of the right length: every text field full to its last byte.
    QByteArray stored(int(sizeof(COOutput)), 'A');
    COOutput numbers = userRecord();
    // Puts valid numbers back into two stretches of the struct, from streamSelection up to
    // videoCodec and from width up to audioCodec. The copy relies on the order of the fields in
    // COOutput; a new text field inside a stretch would no longer be full and would weaken the
    // test.
    std::memcpy(stored.data() + offsetof(COOutput, streamSelection), &numbers.streamSelection,
                offsetof(COOutput, videoCodec) - offsetof(COOutput, streamSelection));
    std::memcpy(stored.data() + offsetof(COOutput, width), &numbers.width,
                offsetof(COOutput, audioCodec) - offsetof(COOutput, width));
    OvSettings::setApplicationParam(OutputProfileKey::IsSetVideoOutput, "Y");
    OvSettings::setApplicationParam(OutputProfileKey::VideoOutput, stored);

    MainWindow window;
    const COOutput *video = window.videoOutput();
    // qstrnlen stops at the given size, so a field without terminator would give its full size.
    // One less means that the last byte was set to zero and the rest was kept.
    QCOMPARE(qstrnlen(video->outputFile, sizeof video->outputFile), uint(511));
    QCOMPARE(qstrnlen(video->formatName, sizeof video->formatName), uint(31));
    QCOMPARE(qstrnlen(video->videoCodec, sizeof video->videoCodec), uint(31));
    QCOMPARE(qstrnlen(video->audioCodec, sizeof video->audioCodec), uint(31));
    QCOMPARE(FixedText::read(video->extraOptions), QByteArray(kDefaultVideoExtraOptions));
    // The language is English, whose default has 480 lines. 576 therefore shows that the damaged
    // record was repaired and used, not replaced.
    QCOMPARE(video->height, 576);
}

void TestMainWindow::menuAudioOutput_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<bool>("storedUsed");

    // Takes the defaults and changes codec and bit rate only, so those two fields tell the stored
    // record from the default one.
    COOutput ac3 = OutputProfiles::defaultAudioProfile();
    FixedText::write(ac3.audioCodec, "ac3");
    ac3.audioBitRate = 448000;
    QTest::newRow("first start") << QByteArray() << false;
    QTest::newRow("stored") << bytesOf(ac3) << true;
    // Cut to 600 bytes, which is no complete record, so the defaults are expected in its place.
    QTest::newRow("short") << bytesOf(ac3).left(600) << false;
}

// The menu's audio record has no flag for the user's consent, unlike the video record: a stored
// one of the right size is used as it is. Otherwise the default audio output is taken and stored
// too.
void TestMainWindow::menuAudioOutput()
{
    QFETCH(QByteArray, stored);
    QFETCH(bool, storedUsed);
    if (!stored.isEmpty())
        OvSettings::setApplicationParam(OutputProfileKey::MenuAudioOutput, stored);

    MainWindow window;
    const COOutput *defaultAudio = window.defaultAudioOutput();
    const COOutput *menuAudio = window.menuAudioOutput();
    // The default audio output: MP2 stereo at 48 kHz, what a DVD accepts.
    QCOMPARE(FixedText::read(defaultAudio->audioCodec), QByteArray("mp2"));
    QCOMPARE(defaultAudio->audioSampleRate, 48000);
    QCOMPARE(defaultAudio->audioChannels, 2);
    QCOMPARE(defaultAudio->audioBitRate, 192000);
    if (storedUsed) {
        QCOMPARE(FixedText::read(menuAudio->audioCodec), QByteArray("ac3"));
        QCOMPARE(menuAudio->audioBitRate, 448000);
    } else {
        // Compared as whole records, so a field that was not copied from the default shows as
        // well.
        QCOMPARE(bytesOf(*menuAudio), bytesOf(*defaultAudio));
        QCOMPARE(OvSettings::applicationParam(OutputProfileKey::MenuAudioOutput).toByteArray(),
                 bytesOf(*defaultAudio));
    }
}

void TestMainWindow::menuFollowsVideoOutput()
{
    OvSettings::setApplicationParam(OutputProfileKey::IsSetVideoOutput, "Y");
    OvSettings::setApplicationParam(OutputProfileKey::VideoOutput, bytesOf(userRecord()));
    MainWindow window;
    CDVDMenuInfo *menu = window.menuInfo();
    // The user's record is 16:9, for which the menu reports 1.
    QCOMPARE(menu->getAspectRatio(), 1);
    QCOMPARE(menu->getWidth(), 720);
    QCOMPARE(menu->getHeight(), 576);
    // Pointers are compared, not contents: the menu refers to the window's own records, so it sees
    // a later change to them and must not outlive them.
    QCOMPARE(menu->getVideoOutput(), window.videoOutput());
    QCOMPARE(menu->getAudioOutput(), window.menuAudioOutput());
}

// Both rows start from the same stored English record and differ in the flag alone. After the
// change to German the unconfirmed record becomes 576 lines at 25 frames per second, while the
// confirmed one keeps 480 at 29.97.
void TestMainWindow::languageChange_data()
{
    QTest::addColumn<QString>("flag");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("frameRate");
    QTest::newRow("never confirmed") << "N" << 576 << 25000;
    QTest::newRow("saved by the user") << "Y" << 480 << 29970;
}

void TestMainWindow::languageChange()
{
    QFETCH(QString, flag);
    QFETCH(int, height);
    QFETCH(int, frameRate);

    OvSettings::setApplicationParam(OutputProfileKey::IsSetVideoOutput, flag);
    OvSettings::setApplicationParam(OutputProfileKey::VideoOutput,
                                    bytesOf(OutputProfiles::defaultVideoProfile("en")));
    MainWindow window;
    // Both rows begin at 480 lines, so a 576 later on comes from the language change.
    QCOMPARE(window.videoOutput()->height, 480);
    // Label and disc type are moved away from their defaults, otherwise their reset could not be
    // seen.
    window.form()->leDVDVolume->setText("Holiday");
    window.form()->cmbCDType->setCurrentIndex(1);

    // The language must be set before the event is sent, because the window looks it up while
    // handling the event.
    OvSettings::setCurrentLanguage("de");
    QEvent change(QEvent::LanguageChange);
    // sendEvent handles the event before it returns, so an event on the stack is fine and the
    // results can be checked right away.
    QCoreApplication::sendEvent(&window, &change);

    QCOMPARE(window.videoOutput()->height, height);
    QCOMPARE(window.videoOutput()->frameRate, frameRate);
    // The new defaults are also written back, so the next start finds the same record as the
    // running window.
    QCOMPARE(storedRecord(OutputProfileKey::VideoOutput).height, height);
    // The label and the disc type start again.
    QCOMPARE(window.form()->leDVDVolume->text(), QString("My DVD"));
    QCOMPARE(window.form()->cmbCDType->currentIndex(), 0);
    // Setting the texts again must not add the two disc types a second time.
    QCOMPARE(window.form()->cmbCDType->count(), 2);
}

void TestMainWindow::closeWithoutTitlesIsAccepted()
{
    // Replaces the message boxes for the length of the test and counts them, so nothing waits for
    // a user.
    OvScriptedMessageBoxes boxes;
    MainWindow window;
    QCloseEvent event;
    // Called directly with an event of its own, so the window is not really closed and the answer
    // can be read from the event.
    window.queryClose(&event);
    QVERIFY(event.isAccepted());
    QCOMPARE(boxes.count(), 0);
}

void TestMainWindow::closeWithTitlesAsks_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("yes") << int(QMessageBox::Yes) << true;
    QTest::newRow("no") << int(QMessageBox::No) << false;
    // Closing the question without an answer counts as no, so the window stays.
    QTest::newRow("escape") << int(OvScriptedMessageBoxes::Escape) << false;
}

// The window asks once when titles are present and passes the answer on through the event. A new
// QCloseEvent is already accepted, so for "no" and "escape" the window has to refuse it actively.
void TestMainWindow::closeWithTitlesAsks()
{
    QFETCH(int, answer);
    QFETCH(bool, accepted);

    MainWindow window;
    ShellTest::TitleListFixture titles;
    QVERIFY(titles.addTitleTo(window.form()->ffVideoForm));

    OvScriptedMessageBoxes boxes;
    // The answer belongs to the box whose text contains "burn tasks"; it has to be prepared before
    // queryClose, which does not return until the question is answered.
    boxes.answer("burn tasks", answer);
    QCloseEvent event;
    window.queryClose(&event);
    QCOMPARE(event.isAccepted(), accepted);
    QCOMPARE(boxes.count(), 1);
    const OvMessageBoxRequest request = boxes.last();
    // The box itself is checked too, title, text and buttons, because another box with the same
    // answer would lead to the same result.
    QCOMPARE(request.title, OvProductInfo::productName());
    QCOMPARE(request.text, QString("You have some burn tasks. Are you sure to quit?"));
    QCOMPARE(request.buttons, int(QMessageBox::Yes | QMessageBox::No));
    // Yes is the default button, so the Enter key confirms quitting.
    QCOMPARE(request.defaultButton, int(QMessageBox::Yes));
    QCOMPARE(request.escapeButton, int(QMessageBox::Cancel));
}

// Provides the application object that widgets need before the first window is constructed.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
