// The "Edit Menu" dialog around the menu editor: Save, the unsaved-changes question on Cancel,
// Escape and the close button, Restore Defaults, and the relay of the editor's redraw signal.
#include "menueditorcontainerdlg.h"
#include "menutestsupport.h"

#include <ovmessagebox.h>
#include <ovsettings.h>

#include <QDialogButtonBox>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Compared letter by letter with the text of the box, so a new wording in the dialog has to be
// repeated here.
const char kQuestion[] =
    "You have changed some settings. Do you want to save the changes before exiting?";
} // namespace

// Each test opens the dialog on a project menu of its own and drives it by clicks and keys.
// Whether edits were written is read from the menu itself, and whether the outside was told from
// the updatePreviewShow signal.
class TestMenuEditorContainerDlg : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void widgetTree();
    void saveWritesBackAndRelaysBeforeClosing();
    void questionTable_data();
    void questionTable();
    void restoreDefaultsThenSave();

private:
    // The dialog works on the caller's menu and hands the same pointer back in its signal, so the
    // menu must outlive it. The tests declare the menu first, which destroys the dialog before it.
    std::unique_ptr<MenuEditorContainerDlg> openDialog(CDVDMenuInfo *menu);

    QTemporaryDir m_dir;
    // Shared by all tests, which only pass its path around; none of them changes the file.
    QString m_film;
};

void TestMenuEditorContainerDlg::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Both redirections come before the first dialog is built, so that the run uses the temporary
    // folder in place of the user's own data and settings.
    qputenv("XDG_DATA_HOME", m_dir.filePath(QStringLiteral("userdata")).toUtf8());
    OvSettings::setSettingsFile(m_dir.filePath(QStringLiteral("settings.ini")));
    m_film = m_dir.filePath(QStringLiteral("opening.mpg"));
    QFile film(m_film);
    QVERIFY(film.open(QIODevice::WriteOnly));
    // Four bytes are enough, as these tests compare the path and never play the film.
    film.write("film");
}

std::unique_ptr<MenuEditorContainerDlg> TestMenuEditorContainerDlg::openDialog(CDVDMenuInfo *menu)
{
    auto dialog = std::make_unique<MenuEditorContainerDlg>();
    dialog->Init(menu);
    dialog->show();
    // QVERIFY returns without a value and cannot be used in this method, so a window that does not
    // appear gives null and the caller checks for it.
    if (!QTest::qWaitForWindowExposed(dialog.get()))
        return nullptr;
    return dialog;
}

void TestMenuEditorContainerDlg::widgetTree()
{
    // Built without Init() or show(), so these widgets must come from the constructor.
    MenuEditorContainerDlg dialog;
    QCOMPARE(dialog.objectName(), QStringLiteral("MenuEditorContainerDlg"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Edit Menu"));
    QVERIFY(dialog.findChild<QFrame *>(QStringLiteral("ovDialogExClient")));
    QCOMPARE(dialog.editor()->objectName(), QStringLiteral("frmMenuEdit"));
    QCOMPARE(dialog.editor()->parentWidget()->objectName(), QStringLiteral("ovDialogExClient"));
    QVERIFY(dialog.findChild<QFrame *>(QStringLiteral("frmButtonBoxBackGround")));
    QCOMPARE(dialog.buttonBox()->objectName(), QStringLiteral("buttonBox"));
    QCOMPARE(dialog.buttonBox()->standardButtons(),
             QDialogButtonBox::Save | QDialogButtonBox::Cancel | QDialogButtonBox::RestoreDefaults);
}

void TestMenuEditorContainerDlg::saveWritesBackAndRelaysBeforeClosing()
{
    auto menu = MenuTest::projectMenu(3);
    auto dialog = openDialog(menu.get());
    QVERIFY(dialog);
    QVERIFY(MenuTest::chooseOpeningFilm(dialog->editor(), m_film));
    QCOMPARE(menu->getIntroMovie(), QString()); // nothing reaches the menu before Save

    QList<bool> visibleAtRelay;
    CDVDMenuInfo *relayed = nullptr;
    // Sender and receiver share a thread, so the lambda runs inside the emit and sees the dialog
    // as it is at that moment.
    connect(dialog.get(), &MenuEditorContainerDlg::updatePreviewShow, this,
            [&](CDVDMenuInfo *argument) {
                relayed = argument;
                visibleAtRelay << dialog->isVisible();
            });
    OvScriptedMessageBoxes boxes;
    QTest::mouseClick(dialog->buttonBox()->button(QDialogButtonBox::Save), Qt::LeftButton);
    // One entry means one relay, and true means that it came before the dialog was hidden.
    QCOMPARE(visibleAtRelay, QList<bool>{true});
    QCOMPARE(relayed, menu.get());
    QVERIFY(!dialog->isVisible());
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    QCOMPARE(menu->getIntroMovie(), m_film);
    // Save also marks the film as changed, which is how the main window learns that it has a film
    // to take over.
    QVERIFY(menu->isIntroMovieChanged());
    QCOMPARE(boxes.count(), 0);
}

void TestMenuEditorContainerDlg::questionTable_data()
{
    QTest::addColumn<bool>("change");
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("staysOpen");
    QTest::addColumn<bool>("saved");
    const int yes = QMessageBox::Yes;
    const int no = QMessageBox::No;
    const int cancel = QMessageBox::Cancel;
    const int escape = OvScriptedMessageBoxes::Escape;
    for (const QString how : {"cancel button", "escape key", "close button"}) {
        const QByteArray name = how.toLatin1();
        // The answer plays no part without a question, but Yes would save and so show up if the
        // box came after all.
        QTest::newRow(name + ", no change") << false << how << yes << false << false << false;
        QTest::newRow(name + ", Yes") << true << how << yes << true << false << true;
        QTest::newRow(name + ", No") << true << how << no << true << false << false;
        QTest::newRow(name + ", Cancel") << true << how << cancel << true << true << false;
        // Escaping the box must act like its Cancel button, so this row expects the same as the
        // one above.
        QTest::newRow(name + ", box escaped") << true << how << escape << true << true << false;
    }
}

void TestMenuEditorContainerDlg::questionTable()
{
    QFETCH(bool, change);
    QFETCH(QString, how);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(bool, staysOpen);
    QFETCH(bool, saved);

    auto menu = MenuTest::projectMenu(3);
    auto dialog = openDialog(menu.get());
    QVERIFY(dialog);
    if (change)
        QVERIFY(MenuTest::chooseOpeningFilm(dialog->editor(), m_film));
    // Attached after the film is chosen, so it counts only what the way of closing brings about.
    QSignalSpy relays(dialog.get(), &MenuEditorContainerDlg::updatePreviewShow);
    OvScriptedMessageBoxes boxes;
    // Set before closing, because the question comes up and is answered inside the closing call.
    boxes.setDefaultAnswer(answer);

    // The button, the key event and the close event enter the dialog by different routes, and each
    // must reach the same question.
    if (how == QLatin1String("cancel button"))
        QTest::mouseClick(dialog->buttonBox()->button(QDialogButtonBox::Cancel), Qt::LeftButton);
    else if (how == QLatin1String("escape key"))
        QTest::keyClick(dialog.get(), Qt::Key_Escape);
    else
        dialog->close();

    QCOMPARE(boxes.count(), asked ? 1 : 0);
    if (asked) {
        const OvMessageBoxRequest request = boxes.last();
        QCOMPARE(request.kind, QStringLiteral("question"));
        QCOMPARE(request.title, QStringLiteral("Edit Menu"));
        QCOMPARE(request.text, QLatin1String(kQuestion));
        QCOMPARE(request.buttons, int(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel));
        QCOMPARE(request.defaultButton, int(QMessageBox::Yes));
        QCOMPARE(request.escapeButton, int(QMessageBox::Cancel));
    }
    QCOMPARE(dialog->isVisible(), staysOpen);
    // Yes relays once, exactly as the Save button does; the other answers relay nothing.
    QCOMPARE(relays.count(), saved ? 1 : 0);
    QCOMPARE(menu->getIntroMovie(), saved ? m_film : QString());
    // Checked only for a closed dialog, since the result means nothing while it is still open.
    if (!staysOpen)
        QCOMPARE(dialog->result(), int(saved ? QDialog::Accepted : QDialog::Rejected));
    // Reached by the rows that answer Cancel or escape the box.
    if (staysOpen) {
        // The edits are still there: saving now writes them.
        QVERIFY(dialog->editor()->isOriginalStatus());
        QTest::mouseClick(dialog->buttonBox()->button(QDialogButtonBox::Save), Qt::LeftButton);
        QVERIFY(!dialog->isVisible());
        QCOMPARE(menu->getIntroMovie(), m_film);
    }
}

void TestMenuEditorContainerDlg::restoreDefaultsThenSave()
{
    auto menu = MenuTest::projectMenu(3);
    menu->setCaptionText(QStringLiteral("Our Own Caption"));
    // Makes sure that the page took the caption over, or its return to the template's text below
    // would prove nothing.
    QCOMPARE(menu->getListMenuPages()->first()->getCaption()->getCaptionString(),
             QStringLiteral("Our Own Caption"));
    auto dialog = openDialog(menu.get());
    QVERIFY(dialog);
    QSignalSpy relays(dialog.get(), &MenuEditorContainerDlg::updatePreviewShow);

    // Restoring changes only what the editor holds: the dialog stays open, and nothing is relayed
    // or written yet.
    QTest::mouseClick(dialog->buttonBox()->button(QDialogButtonBox::RestoreDefaults),
                      Qt::LeftButton);
    QVERIFY(dialog->isVisible());
    QCOMPARE(relays.count(), 0);
    // The menu is untouched until Save.
    QCOMPARE(menu->getCaptionText(), QStringLiteral("Our Own Caption"));

    QTest::mouseClick(dialog->buttonBox()->button(QDialogButtonBox::Save), Qt::LeftButton);
    QVERIFY(!dialog->isVisible());
    QCOMPARE(relays.count(), 1);
    // An empty text means no caption of one's own, and the page then shows the one from the
    // template.
    QCOMPARE(menu->getCaptionText(), QString());
    // The template's own caption is back on the page.
    QCOMPARE(menu->getListMenuPages()->first()->getCaption()->getCaptionString(),
             QStringLiteral("Our Holidays"));
}

QTEST_MAIN(TestMenuEditorContainerDlg)
#include "tst_menueditorcontainerdlg.moc"
