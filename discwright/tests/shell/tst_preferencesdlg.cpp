/*
 * Tests the preferences dialog against real settings: what loadSettings() shows, what
 * saveSettings() writes, which edits count as changes and how each way of leaving the dialog ends.
 * A typical test stores its values first, then builds the dialog, loads, edits the form and
 * compares the settings afterwards. The video profile is stored as the raw bytes of a whole
 * COOutput record, which store() writes and storedNow() reads without going through the dialog.
 * init() gives each test its own settings file and home folder, and questions and folder choosers
 * are answered by scripts, so that nothing waits for a user.
 */
#include "preferencesdlg.h"

#include "burnkeys.h"
#include "cooutput.h"
#include "menuvaneconstants.h"
#include "outputprofiles.h"
#include "ovfiledialog.h"
#include "ovfileutils.h"
#include "ovmessagebox.h"
#include "ovproductinfo.h"
#include "ovsettings.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <cstring>

namespace {

// Makes a complete record from the English default and overwrites it. The frame rate is given
// times 1000, so 29970 means 29.97 frames a second, and the bit rate in bits a second.
COOutput storedRecord(int width, int height, int frameRate, int bitRate, int num, int den)
{
    COOutput record = OutputProfiles::defaultVideoProfile("en");
    // Fields the dialog does not own carry values it must leave alone.
    std::strcpy(record.outputFile, "ufile:/videos/out.mpg");
    std::strcpy(record.formatName, "dvd");
    std::strcpy(record.audioCodec, "ac3");
    record.audioSampleRate = 48000;
    record.audioChannels = 6;
    record.audioBitRate = 448000;
    std::strcpy(record.extraOptions, " -g 12");
    record.width = width;
    record.height = height;
    record.frameRate = frameRate;
    record.videoBitRate = bitRate;
    record.aspectNumerator = num;
    record.aspectDenominator = den;
    return record;
}

// Writes the record under the key the dialog reads, so it has to be called before loadSettings().
void store(const COOutput &record)
{
    OvSettings::setApplicationParam(OutputProfileKey::VideoOutput, OutputProfiles::toBytes(record));
}

// Reads the stored record back. If nothing is stored or the size is wrong, the result is all
// zeros, so the comparison in the test fails on plain values and not on half a record.
COOutput storedNow()
{
    const QByteArray bytes =
        OvSettings::applicationParam(OutputProfileKey::VideoOutput).toByteArray();
    COOutput record;
    std::memset(&record, 0, sizeof record);
    // The copy takes a fixed number of bytes, so the size has to match exactly before it.
    if (bytes.size() == qsizetype(sizeof record))
        std::memcpy(&record, bytes.constData(), sizeof record);
    return record;
}

QStringList items(QComboBox *combo)
{
    QStringList all;
    for (int i = 0; i < combo->count(); ++i)
        all << combo->itemText(i);
    return all;
}

} // namespace

// The settings file, the HOME variable and the product parameters are changed for the length of
// one test function or data row; init() sets them and cleanup() puts them back.
class TestPreferencesDlg : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void form();
    void zoomWidens();
    void showsStoredRecord_data();
    void showsStoredRecord();
    void savesRecordBackWhole();
    void storedTextsAreTerminated();
    void withoutWholeRecord_data();
    void withoutWholeRecord();
    void loadsAndSavesOtherSettings();
    void restoreDefaults_data();
    void restoreDefaults();
    void restoreDefaultsRefusesUnwritableFolder();
    void changeTest_data();
    void changeTest();
    void unsavedQuestion_data();
    void unsavedQuestion();
    void okSavesWithoutQuestion();
    void onlineMenuFolder();
    void snapshotFolderBrowse();
    void onlineUrlIsEscaped();
    void shutDownWhenBurnDone_data();
    void shutDownWhenBurnDone();
    void keyboardReachesTheControls();
    void languageChangeRefillsLists();

private:
    QString readOnlyFolder();

    std::unique_ptr<QTemporaryDir> m_dir;
    // The HOME value found by init(), kept so that cleanup() can restore it.
    QByteArray m_home;
};

void TestPreferencesDlg::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    OvSettings::setSettingsFile(m_dir->filePath("settings.ini"));
    OvSettings::setCurrentLanguage("en");
    // The default folders follow the home folder.
    m_home = qgetenv("HOME");
    // The folder is created as well as named, so that folders below it can be made by the tests
    // that need them.
    QVERIFY(QDir().mkpath(m_dir->filePath("home")));
    qputenv("HOME", m_dir->filePath("home").toUtf8());
    // These parameters are set through static calls and are not tied to a dialog, so a value set
    // by one test would still be there for the next. They are reset before and after.
    OvProductInfo::resetExtendParams();
}

void TestPreferencesDlg::cleanup()
{
    qputenv("HOME", m_home);
    // Cleared here and not in zoomWidens(), because a failing check leaves that test at once.
    qunsetenv("DISCWRIGHT_ZOOM_DPI");
    OvSettings::setSettingsFile(QString());
    OvProductInfo::resetExtendParams();
    m_dir.reset();
}

// Supplies a folder that the dialog has to refuse. It stays empty, so the temporary folder can
// still be removed: deleting an entry needs write permission on its parent, not on the entry.
QString TestPreferencesDlg::readOnlyFolder()
{
    const QString folder = m_dir->filePath("read-only");
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    // Permission bits do not stop root: a folder of the process file system does.
    if (OvFileUtils::isFolderPathWritable(folder))
        return "/proc";
    return folder;
}

// Looks at the dialog as it is constructed, before any settings are loaded.
void TestPreferencesDlg::form()
{
    PreferencesDlg dialog;
    PreferencesDlgForm *ui = dialog.form();
    QCOMPARE(dialog.objectName(), QString("PreferencesDlg"));
    QCOMPARE(dialog.windowTitle(), QString("Preferences"));
    QCOMPARE(items(ui->cmbVideoFormat), (QStringList{"PAL", "NTSC"}));
    QCOMPARE(items(ui->cmbAspectRatio), (QStringList{"4:3", "16:9"}));
    QCOMPARE(items(ui->cmbSnapshotType), (QStringList{"JPEG", "PNG", "BMP"}));
    QCOMPARE(items(ui->cmbVideoBitrate),
             (QStringList{"8 MBit/s", "7 MBit/s", "6 MBit/s", "5 MBit/s", "4 MBit/s", "3 MBit/s",
                          "2 MBit/s"}));
    QCOMPARE(items(ui->cmbUpdateInterval), (QStringList{"Every Day", "Every Week", "Every Month"}));
    // The item data is the interval in days. It is what gets stored, so the texts can be
    // translated without touching the settings.
    QCOMPARE(ui->cmbUpdateInterval->itemData(0).toInt(), 1);
    QCOMPARE(ui->cmbUpdateInterval->itemData(1).toInt(), 7);
    QCOMPARE(ui->cmbUpdateInterval->itemData(2).toInt(), 30);
    QCOMPARE(ui->spinBoxChapterDuraition->minimum(), 3);
    QCOMPARE(ui->spinBoxChapterDuraition->maximum(), 99);
    QCOMPARE(ui->spinBoxChapterDuraition->value(), 15);
    // isHidden() tells whether the widget was hidden on purpose. isVisible() would be of no use
    // here, since the dialog itself is not shown.
    QVERIFY(ui->groupBox_tempFiles->isHidden());
    QCOMPARE(ui->groupUpdateSetting->isHidden(), !OvProductInfo::isUpdateEnabled());
    QVERIFY(ui->editOutputFolder->isReadOnly());
    QVERIFY(ui->editSnapshotFolder->isReadOnly());
    QVERIFY(ui->lblVideoFmt->alignment() & Qt::AlignRight);
    QVERIFY(ui->buttonBox->button(QDialogButtonBox::Ok));
    QVERIFY(ui->buttonBox->button(QDialogButtonBox::Cancel));
    QVERIFY(ui->buttonBox->button(QDialogButtonBox::RestoreDefaults));
    QVERIFY(ui->lblOnlineUrl->openExternalLinks());
    // The widths without zoom; zoomWidens() expects one and a half times these values.
    QCOMPARE(dialog.minimumWidth(), 500);
    QCOMPARE(ui->lblLocation_2->minimumWidth(), 80);
}

void TestPreferencesDlg::zoomWidens()
{
    // Set before the dialog is built, because the widths are checked right after construction. 500
    // times 1.5 is 750, and 80 times 1.5 is 120.
    qputenv("DISCWRIGHT_ZOOM_DPI", "1.5");
    PreferencesDlg dialog;
    QCOMPARE(dialog.minimumWidth(), 750);
    QCOMPARE(dialog.form()->lblLocation_1->minimumWidth(), 120);
    QCOMPARE(dialog.form()->lblImageType_1->minimumWidth(), 120);
}

// The first five columns go into the stored record, the others are what the form must show for it.
// The frame height decides the format, 480 for NTSC and 576 for PAL, and the resolution list
// offers the sizes of that format alone.
void TestPreferencesDlg::showsStoredRecord_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("bitRate");
    QTest::addColumn<int>("num");
    QTest::addColumn<int>("den");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QStringList>("resolutions");
    QTest::addColumn<QString>("resolution");
    QTest::addColumn<QString>("aspect");
    QTest::addColumn<QString>("bitrateText");

    QTest::newRow("NTSC 16:9 8M") << 720 << 480 << 8000000 << 16 << 9 << "NTSC"
                                  << QStringList{"NTSC 720*480"} << "NTSC 720*480"
                                  << "16:9"
                                  << "8 MBit/s";
    QTest::newRow("PAL 4:3 5M") << 720 << 576 << 5000000 << 4 << 3 << "PAL"
                                << QStringList{"PAL 720*576"} << "PAL 720*576"
                                << "4:3"
                                << "5 MBit/s";
    // A rate between two rows leaves the first entry; an unknown aspect leaves the list alone.
    QTest::newRow("rate between rows")
        << 720 << 576 << 4500000 << 3 << 2 << "PAL" << QStringList{"PAL 720*576"} << "PAL 720*576"
        << "4:3"
        << "8 MBit/s";
    // A frame size of no row: the format stays PAL and the resolution list empty.
    QTest::newRow("size of no row")
        << 1280 << 720 << 2000000 << 16 << 9 << "PAL" << QStringList{} << ""
        << "16:9"
        << "2 MBit/s";
}

void TestPreferencesDlg::showsStoredRecord()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, bitRate);
    QFETCH(int, num);
    QFETCH(int, den);
    QFETCH(QString, format);
    // The rate is 29970 in each row, also in the PAL ones, so that the save below shows the rate
    // being taken from the format.
    store(storedRecord(width, height, 29970, bitRate, num, den));
    PreferencesDlg dialog;
    dialog.loadSettings();
    PreferencesDlgForm *ui = dialog.form();
    QCOMPARE(ui->cmbVideoFormat->currentText(), format);
    QTEST(items(ui->cmbResolotion), "resolutions");
    QTEST(ui->cmbResolotion->currentText(), "resolution");
    QTEST(ui->cmbAspectRatio->currentText(), "aspect");
    QTEST(ui->cmbVideoBitrate->currentText(), "bitrateText");
    // Loading alone is no change, even in the row where the list shows 8 MBit/s for a stored rate
    // of 4500000.
    QVERIFY(!dialog.hasChanges());

    // Saved untouched: the frame size stays (also one of no row), the rate follows the list.
    const COOutput before = storedNow();
    dialog.saveSettings();
    const COOutput after = storedNow();
    QCOMPARE(after.width, width);
    QCOMPARE(after.height, height);
    // 4500000 matches no entry, so the list stays on its first one, and saving writes that entry's
    // 8000000. The other rates come back as they were.
    QCOMPARE(after.videoBitRate, bitRate == 4500000 ? 8000000 : bitRate);
    QCOMPARE(after.frameRate, format == "NTSC" ? 29970 : 25000);
    QCOMPARE(QByteArray(after.extraOptions), QByteArray(before.extraOptions));

    // Switching the format fills the list and picks its first entry.
    if (width == 1280) {
        ui->cmbVideoFormat->setCurrentIndex(1);
        QCOMPARE(items(ui->cmbResolotion), QStringList{"NTSC 720*480"});
        QCOMPARE(ui->cmbResolotion->currentIndex(), 0);
    }
}

// Edits the owned fields in both directions and checks that the rest of the record comes through a
// save unchanged.
void TestPreferencesDlg::savesRecordBackWhole()
{
    const COOutput original = storedRecord(720, 480, 29970, 8000000, 16, 9);
    store(original);
    PreferencesDlg dialog;
    int signalled = -1;
    // The signal passes the aspect as the row of the list, 0 for 4:3 and 1 for 16:9. Starting from
    // -1 shows whether it was emitted at all.
    connect(&dialog, &PreferencesDlg::aspectRatio, this, [&](int &aspect) { signalled = aspect; });
    dialog.loadSettings();
    PreferencesDlgForm *ui = dialog.form();
    ui->cmbVideoFormat->setCurrentIndex(0);
    // The resolution list is refilled as soon as the format changes, without waiting for a save.
    QCOMPARE(ui->cmbResolotion->currentText(), QString("PAL 720*576"));
    ui->cmbAspectRatio->setCurrentIndex(0);
    ui->cmbVideoBitrate->setCurrentIndex(ui->cmbVideoBitrate->findText("3 MBit/s"));
    dialog.saveSettings();

    // Starts as a copy of the stored record, so the fields not set below stand for what the dialog
    // must leave alone.
    COOutput expected = original;
    expected.width = 720;
    expected.height = 576;
    expected.frameRate = 25000;
    expected.videoBitRate = 3000000;
    expected.aspectNumerator = 4;
    expected.aspectDenominator = 3;
    const QByteArray stored =
        OvSettings::applicationParam(OutputProfileKey::VideoOutput).toByteArray();
    // The stored form has a fixed size. A record of a different length is not used when loading,
    // so a change in the layout of COOutput would make the stored profiles fall back to the
    // defaults; withoutWholeRecord() covers the sizes on either side.
    QCOMPARE(stored.size(), 1160);
    // Compares the whole record byte for byte, including text fields such as outputFile and
    // extraOptions that have no control in the dialog.
    QCOMPARE(stored, OutputProfiles::toBytes(expected));
    QCOMPARE(OvSettings::applicationParam(OutputProfileKey::IsSetVideoOutput).toString(),
             QString("Y"));
    QCOMPARE(signalled, 0);

    // And the other way: 16:9 NTSC.
    ui->cmbVideoFormat->setCurrentIndex(1);
    ui->cmbAspectRatio->setCurrentIndex(1);
    // The same dialog saves a second time without loading again, so its record has to be usable
    // after the first save.
    dialog.saveSettings();
    QCOMPARE(signalled, 1);
    const COOutput ntsc = storedNow();
    QCOMPARE(ntsc.height, 480);
    QCOMPARE(ntsc.frameRate, 29970);
    QCOMPARE(ntsc.aspectNumerator, 16);
    QCOMPARE(ntsc.aspectDenominator, 9);
}

void TestPreferencesDlg::storedTextsAreTerminated()
{
    COOutput record = storedRecord(720, 576, 25000, 5000000, 4, 3);
    // Fills the arrays to the last byte, leaving no terminator, as a damaged stored record might.
    std::memset(record.extraOptions, 'x', sizeof record.extraOptions);
    std::memset(record.videoCodec, 'c', sizeof record.videoCodec);
    store(record);
    PreferencesDlg dialog;
    dialog.loadSettings();
    // Loading puts a terminator in the last byte: a length of one less than the array means that
    // just this byte was given up.
    QCOMPARE(qstrlen(dialog.videoOutput()->extraOptions), uint(sizeof record.extraOptions - 1));
    QCOMPARE(qstrlen(dialog.videoOutput()->videoCodec), uint(sizeof record.videoCodec - 1));
    dialog.saveSettings();
    // The terminator is part of what is saved, so the next reader finds a proper string.
    QCOMPARE(storedNow().extraOptions[sizeof record.extraOptions - 1], '\0');
}

// A whole record has 1160 bytes, so 1159 and 1161 miss it by one on either side. In those cases,
// as with nothing stored, the language decides the format: NTSC for "en" and PAL for "de".
void TestPreferencesDlg::withoutWholeRecord_data()
{
    QTest::addColumn<int>("size"); // -1: nothing stored
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("format");
    QTest::newRow("nothing, en") << -1 << "en"
                                 << "NTSC";
    QTest::newRow("nothing, de") << -1 << "de"
                                 << "PAL";
    QTest::newRow("short, en") << 1159 << "en"
                               << "NTSC";
    QTest::newRow("long, en") << 1161 << "en"
                              << "NTSC";
}

void TestPreferencesDlg::withoutWholeRecord()
{
    QFETCH(int, size);
    QFETCH(QString, language);
    QFETCH(QString, format);
    OvSettings::setCurrentLanguage(language);
    if (size >= 0) {
        // The beginning of a real NTSC 16:9 record: never to be used in part.
        QByteArray bytes = OutputProfiles::toBytes(storedRecord(720, 480, 29970, 8000000, 16, 9));
        // Cuts the last byte off for 1159 and adds a single 'z' for 1161. The record says 16:9 and
        // 8 MBit/s while the defaults say 4:3 and 5 MBit/s, so the use of even a part of it would
        // show below.
        bytes.resize(size, 'z');
        OvSettings::setApplicationParam(OutputProfileKey::VideoOutput, bytes);
    }
    PreferencesDlg dialog;
    dialog.loadSettings();
    PreferencesDlgForm *ui = dialog.form();
    // The defaults the main window uses for the language.
    QCOMPARE(ui->cmbVideoFormat->currentText(), format);
    QCOMPARE(ui->cmbResolotion->currentIndex(), 0);
    QCOMPARE(ui->cmbAspectRatio->currentText(), QString("4:3"));
    QCOMPARE(ui->cmbVideoBitrate->currentText(), QString("5 MBit/s"));
    QVERIFY(!dialog.hasChanges());

    // Changing the format and saving work on those defaults.
    ui->cmbVideoFormat->setCurrentIndex(format == "NTSC" ? 0 : 1);
    dialog.saveSettings();
    // The saved record must be the language's default profile with the size and the frame rate of
    // the new format, and nothing else altered.
    const COOutput expectedBase = OutputProfiles::defaultVideoProfile(language);
    COOutput expected = expectedBase;
    expected.width = 720;
    expected.height = format == "NTSC" ? 576 : 480;
    expected.frameRate = format == "NTSC" ? 25000 : 29970;
    QCOMPARE(OvSettings::applicationParam(OutputProfileKey::VideoOutput).toByteArray(),
             OutputProfiles::toBytes(expected));
    QCOMPARE(OvSettings::applicationParam(OutputProfileKey::IsSetVideoOutput).toString(),
             QString("Y"));
}

void TestPreferencesDlg::loadsAndSavesOtherSettings()
{
    const QString output = m_dir->filePath("work");
    const QString snapshots = m_dir->filePath("shots");
    // The trailing slash here and the two in the menu path below are there to be removed: the form
    // shows "work" and "menus".
    OvSettings::setOutputDocumentDir(output + "/");
    OvSettings::setSnapshotDir(snapshots);
    OvSettings::setSnapshotFormat("BMP");
    OvSettings::setAppAutoUpdateEnabled(true);
    OvSettings::setAppUpdateCheckInterval(30);
    OvSettings::setApplicationParam(BurnKey::SkipMenu, true);
    OvSettings::setApplicationParam(BurnKey::DeleteTempFiles, false);
    OvSettings::setApplicationParam(BurnKey::ChapterDurationSetting, false);
    OvSettings::setApplicationParam(BurnKey::ChapterDurations, 42);
    OvSettings::setApplicationParam(Menuvane::SettingsKey::MenuPath, m_dir->filePath("menus//"));

    PreferencesDlg dialog;
    dialog.loadSettings();
    PreferencesDlgForm *ui = dialog.form();
    QCOMPARE(ui->editOutputFolder->text(), output);
    // With the cursor at the start, a path too long for the field shows its beginning.
    QCOMPARE(ui->editOutputFolder->cursorPosition(), 0);
    QCOMPARE(ui->editSnapshotFolder->text(), snapshots);
    QCOMPARE(ui->cmbSnapshotType->currentText(), QString("BMP"));
    QVERIFY(ui->chkAutoUpdate->isChecked());
    QVERIFY(ui->cmbUpdateInterval->isEnabled());
    // The stored 30 is looked up in the item data and selects "Every Month".
    QCOMPARE(ui->cmbUpdateInterval->currentText(), QString("Every Month"));
    QVERIFY(ui->cbSkipRootMenu->isChecked());
    QVERIFY(!ui->cbDeleteTempFiles->isChecked());
    QVERIFY(!ui->cbChapterDuration->isChecked());
    QCOMPARE(ui->spinBoxChapterDuraition->value(), 42);
    QCOMPARE(ui->lineEditOnlineMenus->text(), m_dir->filePath("menus"));
    QVERIFY(ui->lineEditOnlineMenus->isReadOnly());

    // Everything flipped, then saved.
    ui->cmbSnapshotType->setCurrentIndex(1);
    ui->chkAutoUpdate->setChecked(false);
    // The interval can be chosen only while automatic updates are on, and the list follows the
    // check box at once.
    QVERIFY(!ui->cmbUpdateInterval->isEnabled());
    // Picks the interval of 1 day while updates are off, to show that the stored 30 survives the
    // save.
    ui->cmbUpdateInterval->setCurrentIndex(0);
    ui->cbSkipRootMenu->setChecked(false);
    ui->cbDeleteTempFiles->setChecked(true);
    ui->cbChapterDuration->setChecked(true);
    ui->spinBoxChapterDuraition->setValue(5);
    dialog.saveSettings();
    QCOMPARE(OvSettings::outputDocumentDir(), output);
    QCOMPARE(OvSettings::snapshotDir(), snapshots);
    QCOMPARE(OvSettings::snapshotFormat(), QString("PNG"));
    QCOMPARE(OvSettings::appAutoUpdateEnabled(), false);
    // The interval is written only while automatic updates are on.
    QCOMPARE(OvSettings::appUpdateCheckInterval(), 30);
    QCOMPARE(OvSettings::applicationParam(BurnKey::SkipMenu).toBool(), false);
    QCOMPARE(OvSettings::applicationParam(BurnKey::DeleteTempFiles).toBool(), true);
    QCOMPARE(OvSettings::applicationParam(BurnKey::ChapterDurationSetting).toBool(), true);
    QCOMPARE(OvSettings::applicationParam(BurnKey::ChapterDurations).toInt(), 5);
    QCOMPARE(OvSettings::applicationParam(Menuvane::SettingsKey::MenuPath).toString(),
             m_dir->filePath("menus"));

    // The same choice with updates on: now the save writes the 1.
    ui->chkAutoUpdate->setChecked(true);
    ui->cmbUpdateInterval->setCurrentIndex(0);
    dialog.saveSettings();
    QCOMPARE(OvSettings::appUpdateCheckInterval(), 1);
}

// "en" and "ja" restore NTSC, "fr" and "de" restore PAL.
void TestPreferencesDlg::restoreDefaults_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("format");
    QTest::newRow("en") << "en"
                        << "NTSC";
    QTest::newRow("ja") << "ja"
                        << "NTSC";
    QTest::newRow("fr") << "fr"
                        << "PAL";
    QTest::newRow("de") << "de"
                        << "PAL";
    // Other languages keep the format shown (the stored record's, below).
    QTest::newRow("it") << "it"
                        << "PAL";
    QTest::newRow("zh") << "zh"
                        << "PAL";
}

void TestPreferencesDlg::restoreDefaults()
{
    QFETCH(QString, language);
    QFETCH(QString, format);
    // Each value stored here differs from its default, so the checks after the click see a real
    // change: 8 MBit/s has to become 5, 30 days become 7 and 40 minutes become 15.
    store(storedRecord(720, 576, 25000, 8000000, 16, 9));
    OvSettings::setSnapshotFormat("BMP");
    OvSettings::setSnapshotDir(m_dir->filePath("shots"));
    OvSettings::setAppAutoUpdateEnabled(false);
    OvSettings::setAppUpdateCheckInterval(30);
    OvSettings::setApplicationParam(BurnKey::SkipMenu, true);
    OvSettings::setApplicationParam(BurnKey::DeleteTempFiles, false);
    OvSettings::setApplicationParam(BurnKey::ChapterDurationSetting, false);
    OvSettings::setApplicationParam(BurnKey::ChapterDurations, 40);
    const QString videoFolder = OvSettings::defaultOutputRootDir() + "/Video";
    // The default output folder must exist, or the dialog keeps the old one and shows a message,
    // as the next test checks.
    QVERIFY(QDir().mkpath(videoFolder));

    PreferencesDlg dialog;
    dialog.loadSettings();
    // Changed after loading, so the format checked below follows from restoring and not from the
    // language at load time.
    OvSettings::setCurrentLanguage(language);
    OvScriptedMessageBoxes boxes;
    QTest::mouseClick(dialog.form()->buttonBox->button(QDialogButtonBox::RestoreDefaults),
                      Qt::LeftButton);
    PreferencesDlgForm *ui = dialog.form();
    QCOMPARE(boxes.count(), 0);
    QCOMPARE(ui->editOutputFolder->text(), videoFolder);
    QCOMPARE(ui->editSnapshotFolder->text(), OvSettings::defaultSnapshotDir());
    QCOMPARE(ui->cmbSnapshotType->currentText(), QString("JPEG"));
    QVERIFY(ui->cbDeleteTempFiles->isChecked());
    QVERIFY(ui->chkAutoUpdate->isChecked());
    QCOMPARE(ui->cmbUpdateInterval->currentData().toInt(), 7);
    QVERIFY(!ui->cbSkipRootMenu->isChecked());
    QCOMPARE(ui->cmbVideoFormat->currentText(), format);
    QCOMPARE(ui->cmbResolotion->currentIndex(), 0);
    QCOMPARE(ui->cmbResolotion->currentText(),
             format + (format == "PAL" ? " 720*576" : " 720*480"));
    QCOMPARE(ui->cmbAspectRatio->currentIndex(), 0);
    QCOMPARE(ui->cmbVideoBitrate->currentText(), QString("5 MBit/s"));
    QVERIFY(ui->cbChapterDuration->isChecked());
    QCOMPARE(ui->spinBoxChapterDuraition->value(), 15);
    // Nothing is written until a save, and the dialog is still open.
    QCOMPARE(OvSettings::snapshotFormat(), QString("BMP"));
    QCOMPARE(storedNow().aspectNumerator, 16);
}

// A default folder that cannot be written to is reported and not taken over, but the refusal must
// not stop the other defaults.
void TestPreferencesDlg::restoreDefaultsRefusesUnwritableFolder()
{
    const QString work = m_dir->filePath("work");
    QVERIFY(QDir().mkpath(work));
    OvSettings::setOutputDocumentDir(work);
    PreferencesDlg dialog;
    dialog.loadSettings();
    dialog.form()->cbChapterDuration->setChecked(false);
    OvScriptedMessageBoxes boxes;
    // The default folder (home/Videos/Video) does not exist here.
    dialog.restoreDefaults();
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.last().text, "\"" + OvSettings::defaultOutputRootDir() +
                                    "/Video\" is not writable, please select destination again.");
    QCOMPARE(dialog.form()->editOutputFolder->text(), work);
    // The chapter option was switched off above and is on again, although the folder was refused.
    QVERIFY(dialog.form()->cbChapterDuration->isChecked());
}

// Two edits do not count as changes. The interval is not saved while updates are off, so there is
// nothing to ask about; a new online menu folder does not raise the question either, though Ok
// saves it.
void TestPreferencesDlg::changeTest_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("changed");
    QTest::newRow("nothing") << "" << false;
    QTest::newRow("delete temp files") << "deleteTemp" << true;
    QTest::newRow("snapshot type") << "snapshotType" << true;
    QTest::newRow("skip menu") << "skipMenu" << true;
    QTest::newRow("video format") << "format" << true;
    QTest::newRow("aspect") << "aspect" << true;
    QTest::newRow("bit rate") << "bitrate" << true;
    QTest::newRow("chapters") << "chapters" << true;
    QTest::newRow("chapter minutes") << "minutes" << true;
    QTest::newRow("auto update") << "autoUpdate" << true;
    QTest::newRow("interval while update was off") << "interval" << false;
    QTest::newRow("snapshot folder") << "snapshotFolder" << true;
    QTest::newRow("online menu folder") << "online" << false;
    QTest::newRow("change and back") << "back" << false;
}

void TestPreferencesDlg::changeTest()
{
    QFETCH(QString, change);
    // PAL, 4:3 and 5 MBit/s are stored, so row 1 of the format and aspect lists and row 0 of the
    // bit rates are each a different choice.
    store(storedRecord(720, 576, 25000, 5000000, 4, 3));
    // Needed for the interval row, where the list is altered while updates are off.
    OvSettings::setAppAutoUpdateEnabled(false);
    PreferencesDlg dialog;
    dialog.loadSettings();
    PreferencesDlgForm *ui = dialog.form();
    if (change == "deleteTemp")
        ui->cbDeleteTempFiles->toggle();
    else if (change == "snapshotType")
        ui->cmbSnapshotType->setCurrentIndex(2);
    else if (change == "skipMenu")
        ui->cbSkipRootMenu->toggle();
    else if (change == "format")
        ui->cmbVideoFormat->setCurrentIndex(1);
    else if (change == "aspect")
        ui->cmbAspectRatio->setCurrentIndex(1);
    else if (change == "bitrate")
        ui->cmbVideoBitrate->setCurrentIndex(0);
    else if (change == "chapters")
        ui->cbChapterDuration->toggle();
    else if (change == "minutes")
        ui->spinBoxChapterDuraition->setValue(20);
    else if (change == "autoUpdate")
        ui->chkAutoUpdate->toggle();
    else if (change == "interval")
        ui->cmbUpdateInterval->setCurrentIndex(2);
    else if (change == "snapshotFolder")
        ui->editSnapshotFolder->setText(m_dir->path());
    else if (change == "online")
        ui->lineEditOnlineMenus->setText(m_dir->path());
    else if (change == "back") {
        // The form is compared with what was loaded; that a control was touched does not count, so
        // going back to the old value ends with no change.
        ui->cmbAspectRatio->setCurrentIndex(1);
        ui->cmbAspectRatio->setCurrentIndex(0);
    }
    QTEST(dialog.hasChanges(), "changed");
}

// Three ways of leaving times four answers make twelve rows. Yes saves and closes, No closes
// without saving, and Cancel keeps the dialog open. Escape in the question has to act as Cancel.
void TestPreferencesDlg::unsavedQuestion_data()
{
    QTest::addColumn<QString>("how"); // "cancel button", "escape key" or "close"
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<bool>("open");
    for (const char *how : {"cancel button", "escape key", "close"}) {
        QTest::addRow("%s, Yes", how) << how << int(QMessageBox::Yes) << true << false;
        QTest::addRow("%s, No", how) << how << int(QMessageBox::No) << false << false;
        QTest::addRow("%s, Cancel", how) << how << int(QMessageBox::Cancel) << false << true;
        QTest::addRow("%s, Escape", how)
            << how << int(OvScriptedMessageBoxes::Escape) << false << true;
    }
}

void TestPreferencesDlg::unsavedQuestion()
{
    QFETCH(QString, how);
    QFETCH(int, answer);
    PreferencesDlg dialog;
    dialog.loadSettings();
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Leaves by the route named in the row. The expectations are the same for all three, so the
    // question may not depend on how the dialog is left.
    auto leave = [&]() {
        if (how == "cancel button")
            QTest::mouseClick(dialog.form()->buttonBox->button(QDialogButtonBox::Cancel),
                              Qt::LeftButton);
        else if (how == "escape key")
            QTest::keyClick(&dialog, Qt::Key_Escape);
        else
            dialog.close();
    };

    // Without changes the dialog goes without a question.
    {
        // The block ends this script's life before the second one is created, so the count further
        // down starts at zero.
        OvScriptedMessageBoxes boxes;
        leave();
        QCOMPARE(boxes.count(), 0);
        QVERIFY(!dialog.isVisible());
        // saveSettings() writes this key along with the video profile, so its absence shows that
        // nothing was saved.
        QVERIFY(!OvSettings::contains(OutputProfileKey::IsSetVideoOutput));
    }

    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // A single edit is enough to raise the question. Its key is not in the fresh settings file, so
    // finding it there later proves a save.
    dialog.form()->cbSkipRootMenu->setChecked(true);
    OvScriptedMessageBoxes boxes;
    // The script picks its answer by the beginning of the question's text.
    boxes.answer("You have changed some settings", answer);
    leave();
    QCOMPARE(boxes.count(), 1);
    const OvMessageBoxRequest question = boxes.last();
    QCOMPARE(question.kind, QString("question"));
    QCOMPARE(question.title, QString("Preferences"));
    QCOMPARE(question.text, QString("You have changed some settings. Do you want to save the "
                                    "changes before exiting?"));
    QCOMPARE(question.buttons, int(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel));
    QCOMPARE(question.defaultButton, int(QMessageBox::Yes));
    QCOMPARE(question.escapeButton, int(QMessageBox::Cancel));
    QTEST(OvSettings::contains(BurnKey::SkipMenu), "saved");
    QTEST(dialog.isVisible(), "open");
    // If the dialog stays open, the edit must still be in the form. If it closes, the result is
    // Rejected even after Yes, so a caller cannot tell from the result whether settings were saved
    // and has to read them again.
    if (dialog.isVisible())
        QVERIFY(dialog.form()->cbSkipRootMenu->isChecked());
    else
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

// Ok saves at once, also when there are changes, and is the one way of leaving that ends with
// Accepted.
void TestPreferencesDlg::okSavesWithoutQuestion()
{
    PreferencesDlg dialog;
    dialog.loadSettings();
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.form()->spinBoxChapterDuraition->setValue(33);
    OvScriptedMessageBoxes boxes;
    QTest::mouseClick(dialog.form()->buttonBox->button(QDialogButtonBox::Ok), Qt::LeftButton);
    QCOMPARE(boxes.count(), 0);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(OvSettings::applicationParam(BurnKey::ChapterDurations).toInt(), 33);
    QCOMPARE(OvSettings::applicationParam(OutputProfileKey::IsSetVideoOutput).toString(),
             QString("Y"));
}

// Follows the online menu folder through a refused choice, an accepted one, Cancel and finally Ok.
void TestPreferencesDlg::onlineMenuFolder()
{
    PreferencesDlg dialog;
    dialog.loadSettings();
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    PreferencesDlgForm *ui = dialog.form();
    OvScriptedFileDialogs dialogs;
    OvScriptedMessageBoxes boxes;

    const QString locked = readOnlyFolder();
    // The answer is queued before the click, because the button opens the folder chooser and waits
    // for it.
    dialogs.addAnswer(locked);
    QTest::mouseClick(ui->btnOnlineMenusBrowse, Qt::LeftButton);
    QCOMPARE(dialogs.last().caption, QString("Select Menu Folder"));
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.last().text, "\"" + locked + "\" is not writable, please select another one.");
    QCOMPARE(ui->lineEditOnlineMenus->text(), QString());

    const QString menus = m_dir->filePath("menus");
    QVERIFY(QDir().mkpath(menus));
    // The "/." at the end must be gone from the field, which shows the cleaned path.
    dialogs.addAnswer(menus + "/.");
    QTest::mouseClick(ui->btnOnlineMenusBrowse, Qt::LeftButton);
    QCOMPARE(ui->lineEditOnlineMenus->text(), menus);
    // Still the one message from the refused folder: a writable folder is taken without a word.
    QCOMPARE(boxes.count(), 1);

    // Only the online folder changed: Cancel closes without a question and without saving.
    QTest::mouseClick(ui->buttonBox->button(QDialogButtonBox::Cancel), Qt::LeftButton);
    QCOMPARE(boxes.count(), 1);
    QVERIFY(!dialog.isVisible());
    QVERIFY(!OvSettings::contains(Menuvane::SettingsKey::MenuPath));

    // Ok saves it.
    dialog.show();
    // The dialog was shown again without loading, so the field still holds the folder chosen
    // before Cancel, and Ok now stores it.
    QTest::mouseClick(ui->buttonBox->button(QDialogButtonBox::Ok), Qt::LeftButton);
    QCOMPARE(OvSettings::applicationParam(Menuvane::SettingsKey::MenuPath).toString(), menus);
}

// A refused folder and a cancelled chooser both leave the field as it was; a writable folder
// replaces it and counts as a change.
void TestPreferencesDlg::snapshotFolderBrowse()
{
    const QString shots = m_dir->filePath("shots");
    QVERIFY(QDir().mkpath(shots));
    OvSettings::setSnapshotDir(shots);
    PreferencesDlg dialog;
    dialog.loadSettings();
    PreferencesDlgForm *ui = dialog.form();
    OvScriptedFileDialogs dialogs;
    OvScriptedMessageBoxes boxes;
    const QString locked = readOnlyFolder();
    dialogs.addAnswer(locked);
    QTest::mouseClick(ui->btnSnapshotFolderBrowse, Qt::LeftButton);
    QCOMPARE(dialogs.last().caption, QString("Select Snapshot Folder"));
    // The chooser opens in the folder shown at present.
    QCOMPARE(dialogs.last().dir, shots);
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.last().text,
             "\"" + locked + "\" is not writable, please select destination again.");
    QCOMPARE(ui->editSnapshotFolder->text(), shots);
    QVERIFY(!dialog.hasChanges());

    // A cancelled chooser must not empty the field.
    dialogs.addCancel();
    QTest::mouseClick(ui->btnSnapshotFolderBrowse, Qt::LeftButton);
    QCOMPARE(ui->editSnapshotFolder->text(), shots);

    const QString other = m_dir->filePath("other");
    QVERIFY(QDir().mkpath(other));
    dialogs.addAnswer(other);
    QTest::mouseClick(ui->btnSnapshotFolderBrowse, Qt::LeftButton);
    QCOMPARE(ui->editSnapshotFolder->text(), other);
    // Unlike the online menu folder, this one counts as a change and would raise the question on
    // leaving.
    QVERIFY(dialog.hasChanges());
    dialog.saveSettings();
    QCOMPARE(OvSettings::snapshotDir(), other);
}

// The address goes into rich text twice, as link target and as visible text. Unescaped, its
// quotation mark would end the href attribute early and its tags would be read as markup.
void TestPreferencesDlg::onlineUrlIsEscaped()
{
    OvProductInfo::setExtendParam(OvProductParam::OnlineMenuUrl,
                                  "https://example.org/menus?a=1&b=<i>\"x\"</i>");
    PreferencesDlg dialog;
    dialog.loadSettings();
    const QString text = dialog.form()->lblOnlineUrl->text();
    const QString escaped = "https://example.org/menus?a=1&amp;b=&lt;i&gt;&quot;x&quot;&lt;/i&gt;";
    QCOMPARE(text, "<a href=\"" + escaped + "\">" + escaped + "</a>");

    // Loading builds the label anew, so a second call picks up an address that has changed since.
    OvProductInfo::setExtendParam(OvProductParam::OnlineMenuUrl, "https://example.org/m");
    dialog.loadSettings();
    QCOMPARE(dialog.form()->lblOnlineUrl->text(),
             QString("<a href=\"https://example.org/m\">https://example.org/m</a>"));
}

// Just the exact text "Shut Down" means yes; another case, a trailing blank or a missing value
// means no.
void TestPreferencesDlg::shutDownWhenBurnDone_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<bool>("shutDown");
    QTest::newRow("absent") << QVariant() << false;
    QTest::newRow("No Action") << QVariant("No Action") << false;
    QTest::newRow("Shut Down") << QVariant("Shut Down") << true;
    QTest::newRow("other case") << QVariant("shut down") << false;
    QTest::newRow("trailing blank") << QVariant("Shut Down ") << false;
}

void TestPreferencesDlg::shutDownWhenBurnDone()
{
    QFETCH(QVariant, stored);
    // The absent row stores nothing, so the key is really missing and not merely invalid.
    if (stored.isValid())
        OvSettings::setApplicationParam(PreferencesKey::DoneAction, stored);
    QTEST(PreferencesDlg::isShutDownWhenBurnDone(), "shutDown");
}

// Walks through the dialog with Tab and notes where the focus lands. The order is not checked,
// only that each control listed is reached.
void TestPreferencesDlg::keyboardReachesTheControls()
{
    PreferencesDlg dialog;
    dialog.loadSettings();
    dialog.show();
    dialog.activateWindow();
    // Key focus is given to widgets of the active window, so focusWidget() can be relied on only
    // after this wait.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    dialog.form()->cmbVideoFormat->setFocus();
    QList<QWidget *> reached;
    // Takes more steps than there are controls in the list below. Tab wraps around at the end, so
    // the extra steps merely visit some widgets again.
    for (int step = 0; step < 30; ++step) {
        reached << QApplication::focusWidget();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    PreferencesDlgForm *ui = dialog.form();
    for (QWidget *control : std::initializer_list<QWidget *>{
             ui->cmbVideoFormat, ui->cmbResolotion, ui->cmbAspectRatio, ui->cmbVideoBitrate,
             ui->cbSkipRootMenu, ui->cbChapterDuration, ui->spinBoxChapterDuraition,
             ui->btnSnapshotFolderBrowse, ui->cmbSnapshotType, ui->btnOnlineMenusBrowse,
             ui->buttonBox->button(QDialogButtonBox::Ok)})
        QVERIFY2(reached.contains(control), qPrintable(control->objectName()));
}

void TestPreferencesDlg::languageChangeRefillsLists()
{
    // No stored record: the refilled format list must still find a record to work on.
    OvProductInfo::setExtendParam(OvProductParam::OnlineMenuUrl, "https://example.org/m");
    PreferencesDlg dialog;
    dialog.loadSettings();
    PreferencesDlgForm *ui = dialog.form();
    // Moves the lists away from their first rows, so that the return to row 0 after the event
    // shows that they were refilled.
    ui->cmbVideoFormat->setCurrentIndex(1);
    ui->cmbAspectRatio->setCurrentIndex(1);
    ui->cmbSnapshotType->setCurrentIndex(2);
    ui->cmbUpdateInterval->setCurrentIndex(2);
    QEvent change(QEvent::LanguageChange);
    // sendEvent() delivers the event before it returns and leaves it to the caller, so it can live
    // on the stack and the checks can follow at once.
    QApplication::sendEvent(&dialog, &change);
    QCOMPARE(items(ui->cmbVideoFormat), (QStringList{"PAL", "NTSC"}));
    QCOMPARE(ui->cmbVideoFormat->currentIndex(), 0);
    // The resolution list follows the refilled format list: with PAL back in front it holds the
    // PAL size again.
    QCOMPARE(items(ui->cmbResolotion), QStringList{"PAL 720*576"});
    QCOMPARE(ui->cmbAspectRatio->currentIndex(), 0);
    QCOMPARE(ui->cmbSnapshotType->currentIndex(), 0);
    QCOMPARE(ui->cmbUpdateInterval->count(), 3);
    // The link is filled by loadSettings(), not by the refill, so it stays empty until the next
    // load.
    QCOMPARE(ui->lblOnlineUrl->text(), QString());
    QCOMPARE(dialog.windowTitle(), QString("Preferences"));
}

// Runs the slots with a QApplication, which the widgets need; the moc output has to follow the
// class declared above.
QTEST_MAIN(TestPreferencesDlg)
#include "tst_preferencesdlg.moc"
