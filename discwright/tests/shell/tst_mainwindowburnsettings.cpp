/*
 * Drives a real MainWindow through its burn settings: destination, write speed, disc type, copies,
 * volume label, capacity bar, preferences and preview volume. init() prepares a temporary folder,
 * a settings file in it and the environment, and each test then calls usePseudoDrives(), which
 * creates the window, so whatever the window has to find at start must be stored before that call.
 * Tests that need exact reports start without drives and call the window's slots themselves, while
 * those that rely on the engine's answers poll for them with a timeout. cleanup() takes the window
 * down before the things it was started with.
 */
#include "mainwindow.h"
#include "mainwindowform.h"
#include "menupreviewframe.h"
#include "shelltesthelpers.h"
#include "trackviewform.h"

#include "callbackinterface.h"
#include "cooutput.h"
#include "disckiln.h"
#include "dvdmenuinfo.h"
#include "outputprofiles.h"
#include "ovfiledialog.h"
#include "ovmessagebox.h"
#include "ovsettings.h"
#include "preferencesdlg.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QtTest>

#include <memory>

namespace {

// Adjacent string literals are joined here, so the build has to define DW_BUILD_DIR as a quoted
// string.
const char *const kEngine = DW_BUILD_DIR "/lib/libhwe_engine.so";
// 2295104 sectors of 2048 bytes. That is 372992 bytes above the 4700000000 limit probed in
// mediaSizes_data(), so a disc of this size counts as a full D5.
const unsigned long long kDvd5Capacity = 4700372992ULL;
// Compared with the tool tip character by character, including the line break and the blank that
// starts the second line.
const QString kLabelTip = "Volume label can't contain any of the following characters:\n"
                          " / \\ \" : * ? < > |";

// Builds the record of a drive that the engine does not know, for tests that hand a device list to
// the window themselves. The texts are stored as UTF-8, which is what toStdString() produces.
dvd_device writer(const QString &address, const QString &name, int index)
{
    dvd_device device;
    device.drive = address.toStdString();
    device.name = name.toStdString();
    device.index = index;
    return device;
}

// Chooses an entry of a combo box with the arrow keys, which activate what they reach.
void activate(QComboBox *combo, int index)
{
    // Setting the index from code does not emit activated(), but a key press does. So the
    // selection is first put beside the target and the key makes the last step: for index 3 the
    // row becomes 2 and Down activates 3.
    if (index > 0) {
        combo->setCurrentIndex(index - 1);
        QTest::keyClick(combo, Qt::Key_Down);
    } else {
        // The first row has no row above it, so it is reached from row 1 with Up, which needs a
        // list of at least two entries. The -1 that findData() returns for no match ends here too
        // and activates row 0.
        combo->setCurrentIndex(1);
        QTest::keyClick(combo, Qt::Key_Up);
    }
}

// Gives the visible texts in row order, so that one comparison covers the number, the order and
// the wording of the entries.
QStringList texts(QComboBox *combo)
{
    QStringList all;
    for (int i = 0; i < combo->count(); ++i)
        all << combo->itemText(i);
    return all;
}

} // namespace

// QtTest runs init() and cleanup() around each test function, and once more for each row of its
// data table. A slot ending in _data fills the table of the test that has the same name without
// the ending.
class TestMainWindowBurnSettings : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void followsPseudoDrivesAtStart();
    void withoutDrives();
    void mediaSizes_data();
    void mediaSizes();
    void writeSpeedLists();
    void estimateScale_data();
    void estimateScale();
    void volumeLabel_data();
    void volumeLabel();
    void pastedLabelIsCut();
    void destinationKinds();
    void mediaReportsKeepTheChooser_data();
    void mediaReportsKeepTheChooser();
    void preferencesAreReadBack_data();
    void preferencesAreReadBack();
    void preferencesRefreshTheBarFromTheTitleList();
    void previewVolumeReachesThePlayer_data();
    void previewVolumeReachesThePlayer();

private:
    void usePseudoDrives(const QStringList &drives);
    // Valid only after usePseudoDrives(), because m_window is empty until then.
    MainWindowForm *ui() const { return m_window->form(); }

    // Declared before m_window so that it is destroyed after it, which keeps the folder in place
    // for as long as the window lives.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<MainWindow> m_window;
    // Addresses of the two pseudo-drives, set by init() and pointing at image paths inside m_dir.
    // Tests append options such as "?name=First writer"; the chooser shows the address without
    // them.
    QString m_first;
    QString m_second;
};

// A failing check in here makes QtTest skip the test function, so no test runs with half of the
// setup.
void TestMainWindowBurnSettings::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // The settings live in the folder that goes away with the test, so a value stored for one data
    // row is not found by the next.
    OvSettings::setSettingsFile(m_dir->filePath("settings.ini"));
    // English fixes the texts compared below and also the NTSC default of 480 lines that
    // preferencesAreReadBack() starts from.
    OvSettings::setCurrentLanguage("en");
    // No system drive; the burner's own engine on pseudo-drives.
    QVERIFY(QDir().mkpath(m_dir->filePath("sys/block")));
    qputenv("DISCWRIGHT_SYS_BLOCK", m_dir->filePath("sys/block").toUtf8());
    qputenv("DISCWRIGHT_HWE_ENGINE", kEngine);
    m_first = "stdio:" + m_dir->filePath("a.img");
    m_second = "stdio:" + m_dir->filePath("b.img");
}

void TestMainWindowBurnSettings::cleanup()
{
    // The window goes first, while the folder, the settings file and the variables it was started
    // with are still there.
    m_window.reset();
    qunsetenv("DISCWRIGHT_PSEUDO_DRIVES");
    qunsetenv("DISCWRIGHT_HWE_ENGINE");
    qunsetenv("DISCWRIGHT_SYS_BLOCK");
    OvSettings::setSettingsFile(QString());
    m_dir.reset();
}

// Joins the drives with semicolons into one variable and creates the window afterwards, because
// the list has to be in place when the window looks for drives. A second call in the same test
// would replace the window.
void TestMainWindowBurnSettings::usePseudoDrives(const QStringList &drives)
{
    qputenv("DISCWRIGHT_PSEUDO_DRIVES", drives.join(';').toUtf8());
    m_window = std::make_unique<MainWindow>();
}

void TestMainWindowBurnSettings::followsPseudoDrivesAtStart()
{
    usePseudoDrives({m_first + "?capacity=4700372992&speeds=11080,5540&name=First writer",
                     m_second + "?name=Second writer"});
    ovDestinationChoose *destination = ui()->frmdestination;
    QCOMPARE(texts(destination->form()->cmbDest),
             (QStringList{"[" + m_first + "] First writer", "[" + m_second + "] Second writer",
                          "Save as DVD Folder", "Save as ISO (*.iso)"}));
    // The destination types met in these tests are 0 for nothing chosen, 1 for a writer, 2 for a
    // DVD folder and 3 for an ISO image. With writers present, the first one is chosen without
    // user action.
    QCOMPARE(destination->destinationType(), 1);
    QCOMPARE(destination->drive(), m_first);
    QVERIFY(ui()->spinCopies->isEnabled());
    // The burner answers the chosen writer with its speeds and its medium.
    QTRY_COMPARE_WITH_TIMEOUT(m_window->mediaSize(), kDvd5Capacity, 10000);
    // Single DVD speed is 1385 kB/s, so 11080 gives x 8.0 and 5540 gives x 4.0. The fastest comes
    // first with the recommendation, and a "Max" entry with the data 0xFFFF is added after the
    // drive's own speeds.
    QCOMPARE(texts(ui()->cmbWriteSpeed), (QStringList{"x 8.0 - Recommended", "x 4.0", "Max"}));
    QCOMPARE(ui()->cmbWriteSpeed->itemData(0).toInt(), 11080);
    QCOMPARE(ui()->cmbWriteSpeed->itemData(2).toInt(), 0xFFFF);
    QVERIFY(ui()->cmbWriteSpeed->isEnabled());
    // A single-layer disc fixes the disc type.
    QCOMPARE(ui()->cmbCDType->currentIndex(), 0);
    QVERIFY(!ui()->cmbCDType->isEnabled());
}

// Without a writer the chooser starts with a request to select something, and the controls that
// concern a writer are locked with copies at 1.
void TestMainWindowBurnSettings::withoutDrives()
{
    usePseudoDrives({});
    QCOMPARE(texts(ui()->frmdestination->form()->cmbDest),
             (QStringList{"Please select the destination", "Save as DVD Folder",
                          "Save as ISO (*.iso)"}));
    QCOMPARE(ui()->frmdestination->destinationType(), 0);
    QVERIFY(!ui()->cmbWriteSpeed->isEnabled());
    QVERIFY(!ui()->spinCopies->isEnabled());
    QCOMPARE(ui()->spinCopies->value(), 1);
    QVERIFY(!ui()->cmbCDType->isEnabled());
}

// Column "type" is the expected row of the disc type list, 0 for D5 and 1 for D9. Below 4700000000
// bytes the type stays free and the speeds are dropped; from there the type is locked to D5, and
// from 8500000000 to D9, with the speeds kept. The rows one byte under each limit show that the
// limits themselves belong to the larger class.
void TestMainWindowBurnSettings::mediaSizes_data()
{
    QTest::addColumn<unsigned long long>("bytes");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("typeEnabled");
    QTest::addColumn<bool>("speedsKept");
    QTest::newRow("no disc") << 0ULL << 0 << true << false;
    QTest::newRow("small disc") << 734003200ULL << 0 << true << false;
    QTest::newRow("one byte under D5") << 4699999999ULL << 0 << true << false;
    QTest::newRow("D5 exactly") << 4700000000ULL << 0 << false << true;
    QTest::newRow("DVD-5") << kDvd5Capacity << 0 << false << true;
    QTest::newRow("one byte under D9") << 8499999999ULL << 0 << false << true;
    QTest::newRow("D9 exactly") << 8500000000ULL << 1 << false << true;
    QTest::newRow("DVD-9") << 8547991552ULL << 1 << false << true;
}

void TestMainWindowBurnSettings::mediaSizes()
{
    QFETCH(unsigned long long, bytes);
    QFETCH(bool, speedsKept);
    // No writer, so that no report of the burner's comes in between.
    usePseudoDrives({});
    // One entry is enough to tell the outcomes apart: the list counts 1 afterwards if the report
    // kept the speeds and 0 if it dropped them.
    SpeedData fast{11080, "x 8.0"};
    const QList<SpeedData *> speeds{&fast};
    m_window->onWriteSpeedList(&speeds);
    // Start from a D9 choice the user made.
    ui()->cmbCDType->setEnabled(true);
    // Starting from row 1 makes the rows that expect 0 show a real move, and the enabling above
    // makes the rows that expect a locked list show that the report locked it.
    ui()->cmbCDType->setCurrentIndex(1);
    m_window->onMediaSize(bytes);
    QTEST(ui()->cmbCDType->currentIndex(), "type");
    QTEST(ui()->cmbCDType->isEnabled(), "typeEnabled");
    QCOMPARE(ui()->cmbWriteSpeed->count(), speedsKept ? 1 : 0);
    QCOMPARE(m_window->mediaSize(), bytes);
    // Parsing a disc resets the size to 0, whatever was reported before.
    m_window->onParseDisc();
    QCOMPARE(m_window->mediaSize(), 0ULL);
}

// A filled list enables the combo box; an empty list and a null pointer both clear and disable it.
void TestMainWindowBurnSettings::writeSpeedLists()
{
    usePseudoDrives({});
    QComboBox *combo = ui()->cmbWriteSpeed;
    SpeedData fast{11080, "x 8.0 - Recommended"};
    SpeedData max{0xFFFF, "Max"};
    const QList<SpeedData *> two{&fast, &max};
    m_window->onWriteSpeedList(&two);
    QCOMPARE(texts(combo), (QStringList{"x 8.0 - Recommended", "Max"}));
    QCOMPARE(combo->itemData(1, Qt::UserRole).toInt(), 0xFFFF);
    QVERIFY(combo->isEnabled());
    const QList<SpeedData *> none;
    m_window->onWriteSpeedList(&none);
    QCOMPARE(combo->count(), 0);
    QVERIFY(!combo->isEnabled());
    // Filled again so that the null pointer in the next call has entries to clear.
    m_window->onWriteSpeedList(&two);
    m_window->onWriteSpeedList(nullptr);
    QCOMPARE(combo->count(), 0);
    QVERIFY(!combo->isEnabled());
}

// A D5 bar starts with a scale of 5 GiB, which is 5368709120 bytes, and a D9 bar with 10 GiB. An
// estimate of exactly 5 GiB already moves the D5 bar to 10 GiB, one byte less does not, and 12 GiB
// moves the D9 bar to 20 GiB.
void TestMainWindowBurnSettings::estimateScale_data()
{
    QTest::addColumn<int>("discType");
    QTest::addColumn<quint64>("size");
    QTest::addColumn<quint64>("scale");
    const quint64 GiB = 1073741824ULL;
    QTest::newRow("D5, 1 GB") << 0 << 1000000000ULL << 5 * GiB;
    QTest::newRow("D5, exactly 5 GiB") << 0 << 5 * GiB << 10 * GiB;
    QTest::newRow("D5, one byte under 5 GiB") << 0 << 5 * GiB - 1 << 5 * GiB;
    QTest::newRow("D5, 6 GB") << 0 << 6000000000ULL << 10 * GiB;
    QTest::newRow("D9, 1 GB") << 1 << 1000000000ULL << 10 * GiB;
    QTest::newRow("D9, 12 GiB") << 1 << 12 * GiB << 20 * GiB;
}

void TestMainWindowBurnSettings::estimateScale()
{
    QFETCH(int, discType);
    QFETCH(quint64, size);
    usePseudoDrives({});
    ui()->cmbCDType->setCurrentIndex(discType);
    // The type list is locked without drives, but a change from code still goes through, and the
    // bar has to follow it.
    QCOMPARE(ui()->frmCapacityBar->dispType(), discType);
    // Created after the type change, so the count of 1 covers just the report made in the next
    // step.
    QSignalSpy estimates(m_window.get(), &MainWindow::estimateSize);
    m_window->onEstimateSize(size);
    QCOMPARE(estimates.count(), 1);
    QCOMPARE(estimates.at(0).at(0).value<quint64>(), size);
    QCOMPARE(ui()->frmCapacityBar->position(), size);
    QTEST(ui()->frmCapacityBar->scaleMaximum(), "scale");

    // Back under 5 GiB: with D5 the bar returns to the D5 scale, with D9 it stays.
    m_window->onEstimateSize(2000000000ULL);
    QCOMPARE(ui()->frmCapacityBar->scaleMaximum(),
             discType == 0 ? 5 * 1073741824ULL : 10 * 1073741824ULL);
}

// "typed" is sent as key presses, "label" is what must remain in the field, and "tip" tells
// whether the warning has to appear. Blanks are allowed characters and raise no warning.
void TestMainWindowBurnSettings::volumeLabel_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("tip");
    QTest::newRow("plain") << "Holiday 2026"
                           << "Holiday 2026" << false;
    QTest::newRow("colon between letters") << "a:b"
                                           << "ab" << true;
    QTest::newRow("all nine") << "x\\/?*\"<>|:y"
                              << "xy" << true;
    QTest::newRow("blanks kept") << "  a b  "
                                 << "  a b  " << false;
}

void TestMainWindowBurnSettings::volumeLabel()
{
    QFETCH(QString, typed);
    QFETCH(QString, label);
    QFETCH(bool, tip);
    usePseudoDrives({});
    // The test looks for a tool tip on the screen, so the window has to be shown and exposed
    // first.
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QLineEdit *edit = ui()->leDVDVolume;
    edit->clear();
    // A tip left by the previous row may linger for a moment after hideText(), so its end is
    // awaited; otherwise it could pass for a new one.
    QToolTip::hideText();
    QTRY_VERIFY(!QToolTip::isVisible());
    // Keys arrive one by one and the field is cleaned after each change: for "a:b" it holds "a",
    // still "a" after the colon, then "ab".
    QTest::keyClicks(edit, typed);
    QTEST(edit->text(), "label");
    if (tip) {
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), kLabelTip);
    } else {
        QVERIFY(!QToolTip::isVisible());
    }
    // The chooser keeps the label for its ISO proposal, blanks trimmed.
    QCOMPARE(ui()->frmdestination->volumeLabel(), label.trimmed());
}

// The field holds 33 characters at most. Of the 40 pasted here the 26 letters and the digits 0 to
// 6 remain, and the chooser gets the same shortened label.
void TestMainWindowBurnSettings::pastedLabelIsCut()
{
    usePseudoDrives({});
    QLineEdit *edit = ui()->leDVDVolume;
    edit->clear();
    const QString forty = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcd";
    QApplication::clipboard()->setText(forty);
    edit->setFocus();
    QTest::keySequence(edit, QKeySequence::Paste);
    if (edit->text().isEmpty())
        edit->insert(forty); // a platform without a clipboard
    QCOMPARE(edit->text(), forty.left(33));
    QCOMPARE(ui()->frmdestination->volumeLabel(), forty.left(33));
    // A pasted label with a forbidden character is both cleaned and cut.
    edit->setText("My:" + forty);
    // The colon is removed before the length is cut, so the result has "My" and 31 further
    // characters. Cutting first would leave 32 in total.
    QCOMPARE(edit->text(), ("My" + forty).left(33));
}

void TestMainWindowBurnSettings::destinationKinds()
{
    usePseudoDrives({m_first + "?capacity=4700372992&speeds=11080&name=First writer"});
    // The first media report has to be in before the destination changes; a late one would alter
    // the controls while they are being checked.
    QTRY_COMPARE_WITH_TIMEOUT(m_window->mediaSize(), kDvd5Capacity, 10000);
    // Any value above 1 will do; it makes the fall back to a single copy visible.
    ui()->spinCopies->setValue(3);
    QComboBox *dest = ui()->frmdestination->form()->cmbDest;
    OvScriptedFileDialogs dialogs;
    // Choosing the folder or ISO row opens a file dialog, so the answer has to be queued before
    // the row is activated.
    dialogs.addAnswer(m_dir->path());
    activate(dest, dest->findData(ovDestinationChoose::DataChooseFolder));
    QCOMPARE(ui()->frmdestination->destinationType(), 2);
    QCOMPARE(ui()->spinCopies->value(), 1);
    QVERIFY(!ui()->spinCopies->isEnabled());
    QVERIFY(!ui()->cmbWriteSpeed->isEnabled());
    QCOMPARE(ui()->cmbWriteSpeed->count(), 0);
    QVERIFY(!ui()->cmbCDType->isEnabled());
    QCOMPARE(ui()->cmbCDType->currentIndex(), 0);

    // Back to the writer: copies free again, the type locked until the next media report.
    activate(dest, 1);
    // The writer was in row 0 at the start and is in row 1 now that a folder has been chosen.
    QCOMPARE(ui()->frmdestination->destinationType(), 1);
    QVERIFY(ui()->spinCopies->isEnabled());
    QVERIFY(!ui()->cmbCDType->isEnabled());
    // The folder choice emptied the list, so the speeds have to be reported again: the drive's
    // single speed and "Max" make two entries.
    QTRY_COMPARE_WITH_TIMEOUT(ui()->cmbWriteSpeed->count(), 2, 10000);
    QVERIFY(ui()->cmbWriteSpeed->isEnabled());

    // An ISO image locks the same controls.
    const QString iso = m_dir->filePath("disc.iso");
    dialogs.addAnswer(iso);
    activate(dest, dest->findData(ovDestinationChoose::DataChooseIso));
    QCOMPARE(ui()->frmdestination->destinationType(), 3);
    QVERIFY(!ui()->spinCopies->isEnabled());
    QVERIFY(!ui()->cmbWriteSpeed->isEnabled());
}

// Reasons 0 to 2 concern the set of drives and rebuild the chooser. Reasons 3 and 4 concern the
// medium in a drive and must leave the entries as they are.
void TestMainWindowBurnSettings::mediaReportsKeepTheChooser_data()
{
    QTest::addColumn<int>("reason");
    QTest::addColumn<bool>("refilled");
    QTest::newRow("initial") << 0 << true;
    QTest::newRow("drive added") << 1 << true;
    QTest::newRow("drive removed") << 2 << true;
    QTest::newRow("media grew") << 3 << false;
    QTest::newRow("media shrank") << 4 << false;
}

void TestMainWindowBurnSettings::mediaReportsKeepTheChooser()
{
    QFETCH(int, reason);
    QFETCH(bool, refilled);
    usePseudoDrives({m_first + "?name=First writer", m_second + "?name=Second writer"});
    const QStringList before = texts(ui()->frmdestination->form()->cmbDest);
    // The reported drive is neither of the two at start, so a refilled chooser cannot be mistaken
    // for an untouched one.
    const QList<dvd_device> one{writer("/dev/sr3", "Other", 5)};
    m_window->onDeviceChanged(&one, reason, "/dev/sr3");
    const QStringList after = texts(ui()->frmdestination->form()->cmbDest);
    if (refilled)
        QCOMPARE(after,
                 (QStringList{"[/dev/sr3] Other", "Save as DVD Folder", "Save as ISO (*.iso)"}));
    else
        QCOMPARE(after, before);
}

void TestMainWindowBurnSettings::preferencesAreReadBack_data()
{
    QTest::addColumn<QString>("leave"); // "ok", or "cancel" answered Yes
    QTest::newRow("Ok") << "ok";
    QTest::newRow("Cancel, then Yes to saving") << "cancel";
}

// Both ways of saving from the dialog, Ok and Cancel answered with Yes, have to make the window
// read its records again.
void TestMainWindowBurnSettings::preferencesAreReadBack()
{
    QFETCH(QString, leave);
    usePseudoDrives({});
    QCOMPARE(m_window->videoOutput()->height, 480);
    QCOMPARE(m_window->menuInfo()->getAspectRatio(), 0);
    QCOMPARE(ui()->frmMenuSelAndPreviewContainer->previewFrame()->aspect(), 0);
    // A bar away from zero, so that the 0 expected at the end shows a refresh.
    m_window->onEstimateSize(6000000000ULL);
    QCOMPARE(ui()->frmCapacityBar->position(), 6000000000ULL);

    OvScriptedMessageBoxes boxes;
    boxes.answer("You have changed some settings", QMessageBox::Yes);
    // A failing QVERIFY inside the lambda leaves only the lambda, so this flag tells the test
    // itself that the dialog was found and driven.
    bool seen = false;
    // The dialog runs modally: it is driven from inside its own loop.
    QTimer::singleShot(0, this, [&]() {
        PreferencesDlg *dialog = qobject_cast<PreferencesDlg *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        seen = true;
        QCOMPARE(dialog->parentWidget(), m_window->window());
        // Another part of the program stored a new menu audio record meanwhile.
        COOutput menuAudio = *m_window->menuAudioOutput();
        menuAudio.audioBitRate = 224000;
        // The rate goes to the settings and not to the window, so finding 224000 in the window
        // later means that it read the stored record again.
        OvSettings::setApplicationParam(OutputProfileKey::MenuAudioOutput,
                                        OutputProfiles::toBytes(menuAudio));
        dialog->form()->cmbVideoFormat->setCurrentIndex(0);
        dialog->form()->cmbAspectRatio->setCurrentIndex(1);
        const QDialogButtonBox::StandardButton button =
            leave == "ok" ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel;
        QTest::mouseClick(dialog->form()->buttonBox->button(button), Qt::LeftButton);
    });
    // The click does not return until the modal dialog has closed, which is why the timer had to
    // be started first.
    QTest::mouseClick(ui()->BtnSettings, Qt::LeftButton);
    QVERIFY(seen);
    QCOMPARE(boxes.count(), leave == "ok" ? 0 : 1);
    // The window took the saved record, and so did the menu.
    QCOMPARE(m_window->videoOutput()->width, 720);
    QCOMPARE(m_window->videoOutput()->height, 576);
    QCOMPARE(m_window->videoOutput()->frameRate, 25000);
    QCOMPARE(m_window->videoOutput()->aspectNumerator, 16);
    QCOMPARE(m_window->menuInfo()->getAspectRatio(), 1);
    QCOMPARE(m_window->menuAudioOutput()->audioBitRate, 224000);
    // The dialog's aspect signal reached the menu pane while the dialog saved.
    QCOMPARE(ui()->frmMenuSelAndPreviewContainer->previewFrame()->aspect(), 1);
    // The capacity bar shows the title list's estimate again (nothing listed here).
    QCOMPARE(ui()->frmCapacityBar->position(), 0ULL);
}

void TestMainWindowBurnSettings::preferencesRefreshTheBarFromTheTitleList()
{
    usePseudoDrives({});
    ShellTest::TitleListFixture titles;
    QVERIFY(titles.addTitleTo(ui()->ffVideoForm));
    FfVideoModel *model = ui()->ffVideoForm->videoModel();
    const quint64 estimate = model->totalEstimateSize();
    QVERIFY(estimate > 0);
    // Puts a value in the bar that is not the title list's estimate. Ok is then pressed without an
    // edit, and the bar must still be set from the list.
    m_window->onEstimateSize(1);
    QTimer::singleShot(0, this, [&]() {
        auto *dialog = qobject_cast<PreferencesDlg *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        QTest::mouseClick(dialog->form()->buttonBox->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
    ui()->actionPreferences->trigger();
    QCOMPARE(ui()->frmCapacityBar->position(), estimate);
}

// An invalid QVariant means that the key is not stored at all, and the player then has to start
// with sound on at 100.
void TestMainWindowBurnSettings::previewVolumeReachesThePlayer_data()
{
    QTest::addColumn<QVariant>("enabled");
    QTest::addColumn<QVariant>("volume");
    QTest::addColumn<bool>("soundOn");
    QTest::addColumn<int>("shown");
    QTest::newRow("defaults") << QVariant() << QVariant() << true << 100;
    QTest::newRow("muted at 40") << QVariant(false) << QVariant(40) << false << 40;
    QTest::newRow("on at 65") << QVariant(true) << QVariant(65) << true << 65;
}

void TestMainWindowBurnSettings::previewVolumeReachesThePlayer()
{
    QFETCH(QVariant, enabled);
    QFETCH(QVariant, volume);
    // Stored before the window exists, since the player gets its volume while the window is set
    // up.
    if (enabled.isValid())
        OvSettings::setApplicationParam(PreferencesKey::PreviewEnableVolume, enabled);
    if (volume.isValid())
        OvSettings::setApplicationParam(PreferencesKey::PreviewVolume, volume);
    usePseudoDrives({});
    TrackViewForm *player = ui()->frmMenuSelAndPreviewContainer->previewForm();
    QVERIFY(player);
    // previewVolume() returns whether sound is on and writes the level into its argument; -1 is no
    // level, so a value left unset would show.
    int shownVolume = -1;
    QTEST(player->previewVolume(shownVolume), "soundOn");
    QTEST(shownVolume, "shown");
}

// Supplies main() with a QApplication. The moc output is included below because the class with
// Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(TestMainWindowBurnSettings)
#include "tst_mainwindowburnsettings.moc"
