/*
 * Checks the widget in which the user picks where a disc goes: a writer, a folder or an ISO image.
 * The data of a combo entry tell what it is: 26 for no choice, 27 and 28 for the commands that
 * open a dialog, 29 and 30 for a chosen folder and image, otherwise the index of a writer. Tests
 * feed in drives through setDeviceList, queue dialog answers, choose entries by keyboard, then
 * compare the entries, the getters and the kinds sent by destinationChanged: 0 none, 1 writer, 2
 * folder, 3 image.
 */
#include "ovdestinationchoose.h"

#include "disckiln.h"
#include "dvddevice.h"
#include "ovfiledialog.h"
#include "ovfileutils.h"
#include "ovmessagebox.h"
#include "ovsettings.h"

#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// DW_BUILD_DIR has to be a string literal, as it is joined with the path at compile time.
const char *const kEngine = DW_BUILD_DIR "/lib/libhwe_engine.so";

// The chooser stores index as the data of the drive's entry. With -1 the drive counts as unable to
// write and gets no entry.
dvd_device writer(const QString &address, const QString &name, int index)
{
    dvd_device device;
    device.drive = address.toStdString();
    device.name = name.toStdString();
    device.index = index;
    return device;
}

QString entryText(const QString &address, const QString &name)
{
    return "[" + address + "] " + name;
}

QStringList texts(QComboBox *combo)
{
    QStringList all;
    for (int i = 0; i < combo->count(); ++i)
        all << combo->itemText(i);
    return all;
}

// Writers appear here by their own index, not by position: the two from listTwoWriters read 1, 0.
QList<int> datas(QComboBox *combo)
{
    QList<int> all;
    for (int i = 0; i < combo->count(); ++i)
        all << combo->itemData(i).toInt();
    return all;
}

// Chooses an entry with the keyboard, as a user does: the arrow keys activate the entry they
// move to; setting the current index beforehand activates nothing.
void activate(QComboBox *combo, int index)
{
    // QVERIFY returns from this helper only, so the helper must return void, and the calling test
    // goes on after a failure. Two entries are the minimum because the target is reached from a
    // neighbour.
    QVERIFY(index >= 0 && index < combo->count() && combo->count() > 1);
    if (index > 0) {
        // Starting beside the target makes the key move even if the target is already current. For
        // index 2 the combo is set to 1 and Down is pressed.
        combo->setCurrentIndex(index - 1);
        QTest::keyClick(combo, Qt::Key_Down);
    } else {
        // Entry 0 has nothing above it, so it is approached from entry 1 with Up.
        combo->setCurrentIndex(1);
        QTest::keyClick(combo, Qt::Key_Up);
    }
}

// Reduces the recorded signals to their first argument, the destination kind, so one comparison
// covers the number of reports and their order.
QList<int> kinds(const QSignalSpy &spy)
{
    QList<int> all;
    for (const QList<QVariant> &call : spy)
        all << call.at(0).toInt();
    return all;
}

// Receives what the open-folder button would hand to the desktop.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // QDesktopServices finds its handler by name through the meta-object, so this has to be a slot
    // that takes a QUrl.
    void open(const QUrl &url) { urls << url; }
};

} // namespace

// Qt Test calls init before and cleanup after each test and each data row, so every run gets a new
// folder, chooser and spy. initTestCase runs once, before all of them.
class TestOvDestinationChoose : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void constructedEmpty();
    void firstWriterAtStartUp_data();
    void firstWriterAtStartUp();
    void skipsDrivesThatCannotWrite();
    void choosesFolder();
    void choosesIsoImage();
    void writerAfterFolder();
    void chosenFolderAgain();
    void newDriveLists_data();
    void newDriveLists();
    void newDriveListKeepsFolder();
    void cancelledChoices_data();
    void cancelledChoices();
    void refusesReadOnlyFolder();
    void refusesIsoInReadOnlyFolderSilently();
    void volumeLabelTrimsBlanksOnly_data();
    void volumeLabelTrimsBlanksOnly();
    void openFolderButton();
    void keyboardReachesBothControls();

private:
    QString readOnlyFolder();
    // The pointer belongs to the current m_chooser and is valid only until cleanup deletes that
    // chooser.
    QComboBox *combo() const { return m_chooser->form()->cmbDest; }
    QToolButton *openButton() const { return m_chooser->form()->BtnOpenDVDFolder; }
    void listTwoWriters();

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ovDestinationChoose> m_chooser;
    std::unique_ptr<QSignalSpy> m_spy;
    QList<dvd_device> m_two;
};

void TestOvDestinationChoose::initTestCase()
{
    // The indexes run against the order of the list, 1 then 0, so a test notices when position and
    // index are mixed up.
    m_two = {writer("/dev/sr0", "ASUS DRW-24D5MT", 1), writer("/dev/sr1", "PIONEER BDR", 0)};
}

void TestOvDestinationChoose::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Settings outlast a chooser. A folder remembered by one test would be the start folder of the
    // next one's dialog and would upset the checks that a key is absent.
    OvSettings::removeApplicationParam(DestinationKey::Folder);
    OvSettings::removeApplicationParam(DestinationKey::Iso);
    m_chooser = std::make_unique<ovDestinationChoose>();
    // The spy is connected after construction, so it counts only what the chooser reports from
    // here on.
    m_spy = std::make_unique<QSignalSpy>(m_chooser.get(), &ovDestinationChoose::destinationChanged);
}

void TestOvDestinationChoose::cleanup()
{
    // Reverse order of creation: the spy goes while the chooser it watches still exists.
    m_spy.reset();
    m_chooser.reset();
    m_dir.reset();
}

QString TestOvDestinationChoose::readOnlyFolder()
{
    const QString folder = m_dir->filePath("read-only");
    QDir().mkpath(folder);
    // The owner may list and enter the folder but not create anything in it.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    // Permission bits do not stop root: a folder of the process file system does.
    if (OvFileUtils::isFolderPathWritable(folder))
        return "/proc";
    return folder;
}

void TestOvDestinationChoose::listTwoWriters()
{
    // setDeviceList returns the number of drives that can write. It also takes the first writer as
    // the destination and reports it, so the spy is cleared to leave the caller only its own
    // signals.
    QCOMPARE(m_chooser->setDeviceList(&m_two), 2);
    m_spy->clear();
}

void TestOvDestinationChoose::constructedEmpty()
{
    QCOMPARE(texts(combo()), (QStringList{"Please select the destination", "Save as DVD Folder",
                                          "Save as ISO (*.iso)"}));
    QCOMPARE(datas(combo()), (QList<int>{26, 27, 28}));
    QCOMPARE(combo()->currentIndex(), 0);
    QCOMPARE(m_chooser->destinationType(), 0);
    // isHidden is used because the chooser is never shown: isVisible would be false whether or not
    // the button had been hidden.
    QVERIFY(openButton()->isHidden());
    QCOMPARE(openButton()->text(), QString("..."));
    QCOMPARE(openButton()->toolTip(), QString("Open destination folder"));
    QCOMPARE(m_chooser->objectName(), QString("ovDestinationChoose"));
    QCOMPARE(m_spy->count(), 0);
}

void TestOvDestinationChoose::firstWriterAtStartUp_data()
{
    QTest::addColumn<int>("drives");
    QTest::newRow("no drive") << 0;
    QTest::newRow("one drive") << 1;
    QTest::newRow("two drives") << 2;
}

void TestOvDestinationChoose::firstWriterAtStartUp()
{
    QFETCH(int, drives);
    // The real burner on pseudo-drives, with no system drive listed.
    QVERIFY(QDir().mkpath(m_dir->filePath("sys/block")));
    // The variables must be set before burner.init(), during which the drives are looked up and
    // reported.
    qputenv("DISCWRIGHT_SYS_BLOCK", m_dir->filePath("sys/block").toUtf8());
    qputenv("DISCWRIGHT_HWE_ENGINE", kEngine);
    QStringList spec;
    const QString second = "stdio:" + m_dir->filePath("b.img");
    const QString first = "stdio:" + m_dir->filePath("a.img");
    // b.img is listed before a.img, so the order expected below cannot come from the
    // configuration.
    if (drives >= 2)
        spec << second + "?name=Second drive";
    if (drives >= 1)
        spec << first + "?name=First drive";
    qputenv("DISCWRIGHT_PSEUDO_DRIVES", spec.join(';').toUtf8());

    Disckiln burner;
    // Stays -1 if no list is ever reported, which tells that case from an empty list reported as
    // 0.
    int reported = -1;
    // With the chooser as context object the connection ends when the chooser is destroyed.
    connect(&burner, &Disckiln::deviceChanged, m_chooser.get(),
            [&](const QList<dvd_device> *devices, int, QString) {
                reported = m_chooser->setDeviceList(devices);
            });
    burner.init();
    QCOMPARE(reported, drives);
    // One list gives one report, even without drives; the kind is then 0 and the none entry stays.
    QCOMPARE(m_spy->count(), 1);
    if (drives == 0) {
        QCOMPARE(kinds(*m_spy), QList<int>{0});
        QCOMPARE(m_chooser->destinationType(), 0);
        QCOMPARE(texts(combo()), (QStringList{"Please select the destination", "Save as DVD Folder",
                                              "Save as ISO (*.iso)"}));
    } else {
        QCOMPARE(kinds(*m_spy), QList<int>{1});
        QCOMPARE(m_chooser->destinationType(), 1);
        // Sorted by address: a.img comes first whatever the configured order.
        QCOMPARE(m_chooser->drive(), first);
        QCOMPARE(m_chooser->destinationPath(), entryText(first, "First drive"));
        QCOMPARE(combo()->currentIndex(), 0);
        // The chooser hands back the burner's own index for the drive, whatever its position in
        // the combo.
        QCOMPARE(m_chooser->currentWriterIndex(), burner.devices().at(0).index);
        // The writers plus the two save commands; with a writer present the none entry is dropped.
        QCOMPARE(combo()->count(), drives + 2);
        QVERIFY(!texts(combo()).contains("Please select the destination"));
    }
    QVERIFY(openButton()->isHidden());
    burner.release();
    qunsetenv("DISCWRIGHT_PSEUDO_DRIVES");
    qunsetenv("DISCWRIGHT_HWE_ENGINE");
    qunsetenv("DISCWRIGHT_SYS_BLOCK");
}

void TestOvDestinationChoose::skipsDrivesThatCannotWrite()
{
    const QList<dvd_device> devices = {writer("/dev/sr0", "Reader", -1),
                                       writer("/dev/sr1", "Writer", 4)};
    QCOMPARE(m_chooser->setDeviceList(&devices), 1);
    QCOMPARE(texts(combo()), (QStringList{entryText("/dev/sr1", "Writer"), "Save as DVD Folder",
                                          "Save as ISO (*.iso)"}));
    // The writer is entry 0 of the combo but keeps its index 4; the reader with index -1 is left
    // out of both the entries and the count.
    QCOMPARE(m_chooser->currentWriterIndex(), 4);
    QCOMPARE(m_chooser->drive(), QString("/dev/sr1"));
}

void TestOvDestinationChoose::choosesFolder()
{
    OvScriptedFileDialogs dialogs;
    const QString folder = m_dir->filePath("out");
    QVERIFY(QDir().mkpath(folder));
    // The answer must be queued before the key press, as the dialog is asked for during it. No
    // folder sub exists, so the file system could not resolve this path: the expected entry needs
    // the text of the path cleaned up.
    dialogs.addAnswer(folder + "/sub/..");
    activate(combo(), 1);
    QCOMPARE(dialogs.count(), 1);
    QCOMPARE(dialogs.last().kind, QString("directory"));
    QCOMPARE(dialogs.last().caption, QString("Select Output Folder"));
    // init removed the remembered folder, so the first dialog starts in the user's documents.
    QCOMPARE(dialogs.last().dir,
             QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    // The answer in the system's form; the none entry is gone.
    QCOMPARE(texts(combo()), (QStringList{folder, "Save as DVD Folder", "Save as ISO (*.iso)"}));
    QCOMPARE(datas(combo()), (QList<int>{29, 27, 28}));
    QCOMPARE(combo()->currentIndex(), 0);
    QCOMPARE(m_chooser->destinationType(), 2);
    QCOMPARE(m_chooser->destinationPath(), folder);
    QCOMPARE(m_chooser->drive(), QString());
    QVERIFY(!openButton()->isHidden());
    QCOMPARE(OvSettings::applicationParam(DestinationKey::Folder).toString(), folder);
    QCOMPARE(kinds(*m_spy), QList<int>{2});

    // A second folder replaces the first and starts where the first was chosen.
    const QString other = m_dir->filePath("other");
    QVERIFY(QDir().mkpath(other));
    dialogs.addAnswer(other);
    // The folder command is still at 1, because the chosen folder took the place of the none entry
    // at 0.
    activate(combo(), 1);
    QCOMPARE(dialogs.last().dir, folder);
    QCOMPARE(texts(combo()), (QStringList{other, "Save as DVD Folder", "Save as ISO (*.iso)"}));
    QCOMPARE(kinds(*m_spy), (QList<int>{2, 2}));
}

void TestOvDestinationChoose::choosesIsoImage()
{
    listTwoWriters();
    OvScriptedFileDialogs dialogs;
    m_chooser->setVolumeLabel("  Summer Trip  ");
    const QString iso = m_dir->filePath("images/trip.iso");
    QVERIFY(QDir().mkpath(m_dir->filePath("images")));
    dialogs.addAnswer(iso);
    // The two writers at 0 and 1 push the folder command to 2 and the ISO command to 3.
    activate(combo(), 3);
    QCOMPARE(dialogs.count(), 1);
    const OvFileDialogRequest request = dialogs.last();
    QCOMPARE(request.kind, QString("saveFile"));
    QCOMPARE(request.caption, QString("Save As"));
    QCOMPARE(request.dir, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) +
                              "/Summer Trip.iso");
    QCOMPARE(request.filter, QString("Save As Image (*.iso)"));
    QCOMPARE(texts(combo()).first(), iso);
    QCOMPARE(datas(combo()), (QList<int>{30, 1, 0, 27, 28}));
    QCOMPARE(combo()->currentIndex(), 0);
    QCOMPARE(m_chooser->destinationType(), 3);
    QCOMPARE(m_chooser->destinationPath(), iso);
    QVERIFY(!openButton()->isHidden());
    // The folder of the image is remembered without the file name, so the next proposal can join
    // it with a new name.
    QCOMPARE(OvSettings::applicationParam(DestinationKey::Iso).toString(),
             m_dir->filePath("images"));
    QCOMPARE(kinds(*m_spy), QList<int>{3});

    // Without a label the proposal is "My DVD", in the remembered folder.
    ovDestinationChoose fresh;
    dialogs.addCancel();
    // The new chooser has no writers, so the ISO command is at 2. It was never given a label,
    // which differs from a label of blanks: that one proposes just ".iso".
    activate(fresh.form()->cmbDest, 2);
    QCOMPARE(dialogs.last().dir, m_dir->filePath("images") + "/My DVD.iso");
}

void TestOvDestinationChoose::writerAfterFolder()
{
    listTwoWriters();
    OvScriptedFileDialogs dialogs;
    dialogs.addAnswer(m_dir->path());
    activate(combo(), 2);
    QCOMPARE(datas(combo()), (QList<int>{29, 1, 0, 27, 28}));
    // The second writer stands at index 2 now; choosing it removes the folder entry and the
    // writer is found again at its own index.
    activate(combo(), 2);
    // Position 2 holds the folder command, data 27, once the folder entry is gone. The chosen
    // writer with data 0 has moved to 1, so keeping the old position would select the wrong entry.
    QCOMPARE(datas(combo()), (QList<int>{1, 0, 27, 28}));
    QCOMPARE(combo()->currentIndex(), 1);
    QCOMPARE(m_chooser->destinationType(), 1);
    QCOMPARE(m_chooser->currentWriterIndex(), 0);
    QCOMPARE(m_chooser->destinationPath(), entryText("/dev/sr1", "PIONEER BDR"));
    QCOMPARE(m_chooser->drive(), QString("/dev/sr1"));
    QVERIFY(openButton()->isHidden());
    QCOMPARE(kinds(*m_spy), (QList<int>{2, 1}));
}

void TestOvDestinationChoose::chosenFolderAgain()
{
    OvScriptedFileDialogs dialogs;
    dialogs.addAnswer(m_dir->path());
    activate(combo(), 1);
    // Entry 0 now has data 29, the chosen folder, and not the command 27. Choosing it opens no
    // dialog but is reported once more.
    activate(combo(), 0);
    QCOMPARE(dialogs.count(), 1);
    QCOMPARE(m_chooser->destinationType(), 2);
    QCOMPARE(combo()->currentIndex(), 0);
    QCOMPARE(kinds(*m_spy), (QList<int>{2, 2}));
}

void TestOvDestinationChoose::newDriveLists_data()
{
    QTest::addColumn<QList<dvd_device>>("next");
    QTest::addColumn<int>("kind");
    // A plain literal may be streamed into this column, as Qt Test turns const char * into
    // QString.
    QTest::addColumn<QString>("drive");
    QTest::addColumn<int>("currentIndex");
    QTest::addColumn<QStringList>("entries");

    const dvd_device sr0 = writer("/dev/sr0", "ASUS DRW-24D5MT", 1);
    const dvd_device sr1 = writer("/dev/sr1", "PIONEER BDR", 0);
    const dvd_device sr2 = writer("/dev/sr2", "LG GP57", 2);
    // The chosen sr1 moves from position 1 to 2 because sr2 now comes first; the selection has to
    // move with it.
    QTest::newRow("kept, moved down")
        << QList<dvd_device>{sr2, sr0, sr1} << 1 << "/dev/sr1" << 2
        << QStringList{entryText("/dev/sr2", "LG GP57"), entryText("/dev/sr0", "ASUS DRW-24D5MT"),
                       entryText("/dev/sr1", "PIONEER BDR"), "Save as DVD Folder",
                       "Save as ISO (*.iso)"};
    QTest::newRow("lost, another left") << QList<dvd_device>{sr0} << 1 << "/dev/sr0" << 0
                                        << QStringList{entryText("/dev/sr0", "ASUS DRW-24D5MT"),
                                                       "Save as DVD Folder", "Save as ISO (*.iso)"};
    // The chosen drive is still listed, but its index of -1 says it can no longer write, so it
    // counts as lost.
    QTest::newRow("no writer left")
        << QList<dvd_device>{writer("/dev/sr1", "PIONEER BDR", -1)} << 0 << QString() << 0
        << QStringList{"Please select the destination", "Save as DVD Folder",
                       "Save as ISO (*.iso)"};
    QTest::newRow("empty list") << QList<dvd_device>{} << 0 << QString() << 0
                                << QStringList{"Please select the destination",
                                               "Save as DVD Folder", "Save as ISO (*.iso)"};
}

void TestOvDestinationChoose::newDriveLists()
{
    QFETCH(QList<dvd_device>, next);
    QFETCH(int, kind);
    listTwoWriters();
    // The user picks the second writer.
    activate(combo(), 1);
    QCOMPARE(m_chooser->drive(), QString("/dev/sr1"));
    m_spy->clear();
    // Both scripts are in place before the new list arrives, so a dialog or message box opened by
    // it would be counted.
    OvScriptedFileDialogs dialogs;
    OvScriptedMessageBoxes boxes;

    m_chooser->setDeviceList(&next);
    QTEST(m_chooser->destinationType(), "kind");
    QTEST(m_chooser->drive(), "drive");
    QTEST(combo()->currentIndex(), "currentIndex");
    QTEST(texts(combo()), "entries");
    // One report for the list, even when the chosen writer is kept.
    QCOMPARE(kinds(*m_spy), QList<int>{kind});
    // Losing every writer never opens a dialog on its own.
    QCOMPARE(dialogs.count(), 0);
    QCOMPARE(boxes.count(), 0);
    if (kind == 1)
        QCOMPARE(m_chooser->destinationPath(), combo()->currentText());
}

void TestOvDestinationChoose::newDriveListKeepsFolder()
{
    listTwoWriters();
    OvScriptedFileDialogs dialogs;
    dialogs.addAnswer(m_dir->path());
    activate(combo(), 2);
    m_spy->clear();
    const QList<dvd_device> one = {writer("/dev/sr5", "New drive", 3)};
    QCOMPARE(m_chooser->setDeviceList(&one), 1);
    QCOMPARE(texts(combo()), (QStringList{m_dir->path(), entryText("/dev/sr5", "New drive"),
                                          "Save as DVD Folder", "Save as ISO (*.iso)"}));
    QCOMPARE(combo()->currentIndex(), 0);
    QCOMPARE(m_chooser->destinationType(), 2);
    QCOMPARE(m_chooser->destinationPath(), m_dir->path());
    // The writers changed but the destination did not, so nothing is reported, unlike in
    // newDriveLists, where a kept writer is reported again.
    QCOMPARE(m_spy->count(), 0);
    // With no writer at all the folder stays, without a none entry.
    const QList<dvd_device> none;
    QCOMPARE(m_chooser->setDeviceList(&none), 0);
    QCOMPARE(datas(combo()), (QList<int>{29, 27, 28}));
    QCOMPARE(m_chooser->destinationType(), 2);
    QCOMPARE(dialogs.count(), 1);
}

void TestOvDestinationChoose::cancelledChoices_data()
{
    QTest::addColumn<QString>("before"); // "", "writer" or "folder"
    QTest::addColumn<int>("command");    // 27 folder, 28 ISO
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("currentIndex");
    QTest::addColumn<QList<int>>("signalled");

    // Nothing chosen before: the combo shows no entry; going back reports twice.
    QTest::newRow("folder, nothing before") << "" << 27 << 0 << -1 << QList<int>{0, 0};
    QTest::newRow("ISO, nothing before") << "" << 28 << 0 << -1 << QList<int>{0, 0};
    // Two writers come first, so the folder command is at 2. Cancelling goes back to the second
    // writer at 1.
    QTest::newRow("folder, writer before") << "writer" << 27 << 1 << 1 << QList<int>{1, 1};
    // The entries are folder, folder command, ISO command. activate passes through entry 1 on its
    // way to 2, and the selection must still go back to 0, the last real choice. A folder is
    // reported once, a writer twice.
    QTest::newRow("ISO, folder before") << "folder" << 28 << 2 << 0 << QList<int>{2};
}

void TestOvDestinationChoose::cancelledChoices()
{
    QFETCH(QString, before);
    QFETCH(int, command);
    OvScriptedFileDialogs dialogs;
    if (before == "writer") {
        listTwoWriters();
        activate(combo(), 1);
    } else if (before == "folder") {
        dialogs.addAnswer(m_dir->path());
        activate(combo(), 1);
    }
    const QString pathBefore = m_chooser->destinationPath();
    const QStringList entriesBefore = texts(combo());
    m_spy->clear();

    dialogs.addCancel();
    // The position of a command depends on the entries before it: 27 is at 1 in a new chooser but
    // at 2 behind two writers. Looking it up by its data serves all rows.
    activate(combo(), combo()->findData(command));
    // The "folder" row has already used one dialog to choose its folder.
    QCOMPARE(dialogs.count(), before == "folder" ? 2 : 1);
    QTEST(m_chooser->destinationType(), "kind");
    QTEST(combo()->currentIndex(), "currentIndex");
    QTEST(kinds(*m_spy), "signalled");
    QCOMPARE(m_chooser->destinationPath(), pathBefore);
    // With nothing chosen before, only the index of -1 and the empty path are checked, not the
    // entries.
    if (!before.isEmpty())
        QCOMPARE(texts(combo()), entriesBefore);
    // A cancelled dialog must not leave a remembered folder. The Folder key could not be tested
    // like this, since the "folder" row sets it while preparing.
    QCOMPARE(OvSettings::contains(DestinationKey::Iso), false);
}

void TestOvDestinationChoose::refusesReadOnlyFolder()
{
    listTwoWriters();
    OvScriptedFileDialogs dialogs;
    OvScriptedMessageBoxes boxes;
    const QString folder = readOnlyFolder();
    dialogs.addAnswer(folder);
    activate(combo(), 2);
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.last().kind, QString("information"));
    QCOMPARE(boxes.last().text,
             "\"" + folder + "\" is not writable, please select destination again.");
    QCOMPARE(boxes.last().buttons, int(QMessageBox::Ok));
    // The refused folder leaves the earlier destination in place, here the first writer, which
    // listTwoWriters left selected. Nothing is remembered and the button stays hidden.
    QCOMPARE(m_chooser->destinationType(), 1);
    QCOMPARE(combo()->currentIndex(), 0);
    QVERIFY(!OvSettings::contains(DestinationKey::Folder));
    QVERIFY(openButton()->isHidden());
}

void TestOvDestinationChoose::refusesIsoInReadOnlyFolderSilently()
{
    OvScriptedFileDialogs dialogs;
    OvScriptedMessageBoxes boxes;
    dialogs.addAnswer(m_dir->path());
    activate(combo(), 1);
    // No file disc.iso exists, so the refusal must come from the folder it would be written to.
    // Unlike a refused output folder it shows no message; the folder chosen before simply stays.
    dialogs.addAnswer(readOnlyFolder() + "/disc.iso");
    activate(combo(), 2);
    QCOMPARE(boxes.count(), 0);
    QCOMPARE(m_chooser->destinationType(), 2);
    QCOMPARE(m_chooser->destinationPath(), m_dir->path());
    QCOMPARE(texts(combo()).first(), m_dir->path());
    QVERIFY(!OvSettings::contains(DestinationKey::Iso));
}

void TestOvDestinationChoose::volumeLabelTrimsBlanksOnly_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("proposedName");
    QTest::newRow("blanks around") << "  My Film  "
                                   << "My Film.iso";
    // Only blanks are removed. QString::trimmed() would take the tab away too, and this row would
    // fail.
    QTest::newRow("tab kept") << "\tMy Film "
                              << "\tMy Film.iso";
    // A label of blanks shrinks to nothing and is used as it is; "My DVD" is not put in its place.
    QTest::newRow("blanks only") << "   "
                                 << ".iso";
    QTest::newRow("empty") << ""
                           << ".iso";
}

void TestOvDestinationChoose::volumeLabelTrimsBlanksOnly()
{
    QFETCH(QString, label);
    QFETCH(QString, proposedName);
    // Set after init has built the chooser, so the expected start folder appears only if the
    // setting is read when the dialog opens, not in the constructor.
    OvSettings::setApplicationParam(DestinationKey::Iso, m_dir->path());
    m_chooser->setVolumeLabel(label);
    OvScriptedFileDialogs dialogs;
    // The proposal is all this test needs, so the dialog is cancelled.
    dialogs.addCancel();
    activate(combo(), 2);
    QCOMPARE(dialogs.last().dir, m_dir->path() + "/" + proposedName);
}

void TestOvDestinationChoose::openFolderButton()
{
    UrlRecorder recorder;
    // From here on, opening a file URL calls recorder.open, so the clicks start no file manager.
    QDesktopServices::setUrlHandler("file", &recorder, "open");
    OvScriptedFileDialogs dialogs;
    dialogs.addAnswer(m_dir->path());
    activate(combo(), 1);
    QTest::mouseClick(openButton(), Qt::LeftButton);
    // For an image the button opens the folder that holds it, so both clicks give the same URL.
    // The image file itself is never created.
    const QString iso = m_dir->filePath("disc.iso");
    dialogs.addAnswer(iso);
    activate(combo(), 2);
    QTest::mouseClick(openButton(), Qt::LeftButton);
    // Done before the comparison, which returns from the test on a failure, so that no handler is
    // left pointing at the local recorder.
    QDesktopServices::unsetUrlHandler("file");
    QCOMPARE(recorder.urls,
             (QList<QUrl>{QUrl::fromLocalFile(m_dir->path()), QUrl::fromLocalFile(m_dir->path())}));
}

void TestOvDestinationChoose::keyboardReachesBothControls()
{
    // Keyboard focus needs a shown window, so this test builds its own chooser inside one. The
    // window owns its children and the layout and deletes them at the end.
    QWidget window;
    QLineEdit *before = new QLineEdit(&window);
    ovDestinationChoose *chooser = new ovDestinationChoose(&window);
    QVBoxLayout *layout = new QVBoxLayout(&window);
    layout->addWidget(before);
    layout->addWidget(chooser);
    OvScriptedFileDialogs dialogs;
    dialogs.addAnswer(m_dir->path());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    before->setFocus();
    // Tab follows the order in which the widgets were created, unless it is changed: first the
    // line edit, then the chooser's combo box.
    QTest::keyClick(before, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), chooser->form()->cmbDest);
    // Arrow down to "Save as DVD Folder": the folder is chosen, the button appears.
    QTest::keyClick(chooser->form()->cmbDest, Qt::Key_Down);
    QCOMPARE(chooser->destinationType(), 2);
    // Tab skips hidden widgets, so the button can be reached only now that a chosen folder has
    // made it appear.
    QTest::keyClick(chooser->form()->cmbDest, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), chooser->form()->BtnOpenDVDFolder);
}

// Both classes with Q_OBJECT above, the recorder and the test, get their meta-object code from the
// moc output included below.
QTEST_MAIN(TestOvDestinationChoose)
#include "tst_ovdestinationchoose.moc"
