/*
 * Tests the checks that run before a burn: they take the user's choices, ask questions through
 * message boxes and fill a DVDAUTHORPARAMS record. The main test is driven by a table. Each row
 * gives choices, faked free space and scripted answers, and names the return value, the boxes in
 * order and the record fields expected. The fake storage function replaces the real reader for the
 * table rows only, and cleanup() takes it out again so that the other tests measure the real file
 * system. Work and destination folders are made afresh for each test and row under one temporary
 * directory.
 */
#include "preburnchecks.h"
#include "workfolder.h"

#include <disckiln.h>
#include <dvdauthorparams.h>
#include <ovmessagebox.h>
#include <ovsettings.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Decimal gigabytes. The table's free space, estimates and media sizes are all scaled by this one
// factor, so only their ratios decide a row. The unsigned 64-bit type keeps the products from
// overflowing an int.
constexpr quint64 kGB = 1000ULL * 1000 * 1000;

// The table compares shown texts with these constants character by character, so a change of
// wording in the checks must be repeated here.
const char kSelect[] = "Please select the destination.";
const char kLabel[] = "Please input volume label.";
const char kTempNull[] =
    "Temporary directory is NULL. Please set it in the Preferences window and start again.";
const char kTempFailed[] = "Creating temporary directory failed, please choose temporary "
                           "directory in the Preferences window again.";
// Shares the words "not enough" with the destination and disc texts. A scripted answer for that
// pattern can therefore match several boxes, and it is the expected list of boxes that tells which
// one came up.
const char kTempSpace[] = "Temporary directory has not enough space, please choose temporary "
                          "directory in the Preferences window again.";
// Expected for a folder destination and for an ISO file whose folder is missing, and also when the
// storage of the ISO file cannot be read.
const char kFolderMissing[] =
    "Destination folder does not exist, please select the destination again.";
const char kReplace[] = "The same folder exists in destination, whether or not to replace it?";
const char kDestSpace[] =
    "The selected destination has not enough space, please choose the destination again.";
const char kDiscSpace[] =
    "Target disc has not enough space, it may cause failure, whether to continue?";
const char kNoDisc[] = "There is no disc or the disc is not writable. Please insert a blank "
                       "disc,such as: DVD-R/RW, DVD+R/RW. Click Ignore button if you want to "
                       "continue.";
// Only the start of the shown text, so it is compared with startsWith() and not for equality.
const char kInsideWork[] = "The destination is inside the folder for temporary files";

} // namespace

// QtTest runs each private slot as a test, except init() and cleanup(), which it calls around
// every test and every table row, and the _data slots, which supply the rows.
class TestPreBurnChecks : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void checks_data();
    void checks();
    void nullRecordIsRefused();
    void tempRootTrailingSlashIsDropped();
    void tempFolderNumbersAreFreshAndMade();
    void tooLongIsRefusedNeverCut_data();
    void tooLongIsRefusedNeverCut();
    void destinationInsideWorkFolderIsRefused();
    void fileSystemFreeSpace();

private:
    //! Replaces $root, $dest, $iso and $temp in a text of the table.
    QString expand(QString text) const;

    // Held by pointer so that each row can get a new directory; resetting it deletes the directory
    // with everything a test made in it.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_root;
    QString m_dest;
    // Known only after the checks have run, because the folder's number is chosen there. A text
    // with $temp can be expanded only after this is set.
    QString m_temp;
    // The tests only look at its address, to see whether the record was given the burner from the
    // choices.
    Disckiln m_burner;
};

// Runs before every row, so a folder left by one row cannot cause a replace question in the next.
// "work" and "dest" are siblings: neither path is a prefix of the other, which the fake storage
// function relies on to tell them apart. "Existing" is there for the rows that use it as label and
// must meet a folder of that name.
void TestPreBurnChecks::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_root = m_dir->filePath("work");
    m_dest = m_dir->filePath("dest");
    QVERIFY(QDir().mkpath(m_root));
    QVERIFY(QDir().mkpath(m_dest));
    QVERIFY(QDir().mkpath(m_dest + "/Existing"));
}

void TestPreBurnChecks::cleanup()
{
    // The function set by checks() captures that method's local variables by reference, so it must
    // not be called once the method has returned. Clearing it here also covers a failed
    // comparison, which leaves the test early.
    PreBurnChecks::setStorageFunction({});
    m_dir.reset();
}

// Works on a copy of the text. The paths of a row are known only when it runs, since init() makes
// a new directory each time, so the table holds placeholders instead.
QString TestPreBurnChecks::expand(QString text) const
{
    text.replace("$root", m_root);
    text.replace("$dest", m_dest);
    text.replace("$temp", m_temp);
    return text;
}

void TestPreBurnChecks::checks_data()
{
    // Values are streamed into a row in the order of these columns, and QtTest checks their type.
    // A new column needs a value at the same place in every row.
    QTest::addColumn<int>("destination");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("root");
    // Free space of the temporary folder's storage and of the destination's, in GB; whether the
    // destination is on the temporary folder's storage.
    QTest::addColumn<int>("tempFree");
    // Two values are special: 0 stands for free space that is not known, and -1 makes the fake
    // function report no valid storage at all.
    QTest::addColumn<int>("destFree");
    QTest::addColumn<bool>("sameStorage");
    QTest::addColumn<int>("estimate");
    // In GB like the estimate; 0 stands for no usable disc in the drive.
    QTest::addColumn<int>("mediaSize");
    // "pattern=answer;..." with Yes, No, Escape, Ignore, Cancel.
    QTest::addColumn<QString>("answers");
    QTest::addColumn<int>("result");
    QTest::addColumn<QStringList>("boxes");
    // 0 when the record was not given a destination, 1 for a folder, 2 for an ISO file, 3 for a
    // disc.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("target");
    // Empty when the DVD folder is written straight to the destination. checks() also takes a
    // non-empty value as the sign that the burner and strictMedia must be set.
    QTest::addColumn<QString>("workDVD");

    // Copied into int variables because the column is of type int and an enum value streamed
    // directly would not match it.
    const int none = PreBurnChecks::DestinationNone;
    const int disc = PreBurnChecks::DestinationDisc;
    const int folder = PreBurnChecks::DestinationFolder;
    const int iso = PreBurnChecks::DestinationIso;
    const QString out = "$dest/My DVD";
    const QString work = "$temp/My DVD";
    const QString isoFile = "$dest/My DVD.iso";

    QTest::newRow("no destination")
        << none << ""
        << "My DVD"
        << "$root" << 50 << 50 << false << 4 << 0 << "" << -1 << QStringList{kSelect} << 0 << ""
        << "";
    QTest::newRow("empty label") << folder << "$dest"
                                 << ""
                                 << "$root" << 50 << 50 << false << 4 << 0 << "" << -1
                                 << QStringList{kLabel} << 0 << ""
                                 << "";
    QTest::newRow("blank label") << folder << "$dest"
                                 << "   "
                                 << "$root" << 50 << 50 << false << 4 << 0 << "" << -1
                                 << QStringList{kLabel} << 0 << ""
                                 << "";
    QTest::newRow("dot label") << folder << "$dest"
                               << "."
                               << "$root" << 50 << 50 << false << 4 << 0 << "" << -1
                               << QStringList{kLabel} << 0 << ""
                               << "";
    // The blanks around the dots must not hide them: a label that comes down to "." or ".." would
    // name the current or the parent folder.
    QTest::newRow("dots label") << folder << "$dest"
                                << " .. "
                                << "$root" << 50 << 50 << false << 4 << 0 << "" << -1
                                << QStringList{kLabel} << 0 << ""
                                << "";
    QTest::newRow("control label")
        << folder << "$dest"
        << "My\nDVD"
        << "$root" << 50 << 50 << false << 4 << 0 << "" << -1 << QStringList{kLabel} << 0 << ""
        << "";
    // As part of a path this label would lead out of the chosen folder, to a sibling of it named
    // x.
    QTest::newRow("slash label") << folder << "$dest"
                                 << "../x"
                                 << "$root" << 50 << 50 << false << 4 << 0 << "" << -1
                                 << QStringList{kLabel} << 0 << ""
                                 << "";
    QTest::newRow("no temp root") << folder << "$dest"
                                  << "My DVD"
                                  << "" << 50 << 50 << false << 4 << 0 << "" << -1
                                  << QStringList{kTempNull} << 0 << ""
                                  << "";
    // The fake function still reports 50 GB here because the path starts with the work folder. The
    // refusal must therefore come from failing to make the folder, and not from the space check.
    QTest::newRow("temp root missing") << folder << "$dest"
                                       << "My DVD"
                                       << "$root/gone/deeper" << 50 << 50 << false << 4 << 0 << ""
                                       << -1 << QStringList{kTempFailed} << 0 << ""
                                       << "";

    // DVD folder.
    QTest::newRow("folder") << folder << "$dest"
                            << "My DVD"
                            << "$root" << 50 << 50 << false << 4 << 0 << "" << 1 << QStringList{}
                            << 1 << out << "";
    QTest::newRow("folder with slash")
        << folder << "$dest/"
        << "My DVD"
        << "$root" << 50 << 50 << false << 4 << 0 << "" << 1 << QStringList{} << 1 << out << "";
    // The fake storage is valid for any path below the destination folder, so this row passes only
    // if the folder's existence is checked by itself.
    QTest::newRow("folder missing") << folder << "$dest/none"
                                    << "My DVD"
                                    << "$root" << 50 << 50 << false << 4 << 0 << "" << -1
                                    << QStringList{kFolderMissing} << 0 << ""
                                    << "";
    QTest::newRow("folder empty path") << folder << ""
                                       << "My DVD"
                                       << "$root" << 50 << 50 << false << 4 << 0 << "" << -1
                                       << QStringList{kFolderMissing} << 0 << ""
                                       << "";
    // 3 GB free against an estimate of 4 GB raises the question, and No ends the checks.
    QTest::newRow("temp space no") << folder << "$dest"
                                   << "My DVD"
                                   << "$root" << 3 << 50 << false << 4 << 0 << "not enough=No" << -1
                                   << QStringList{kTempSpace} << 0 << ""
                                   << "";
    // Escape counts as consent here, whereas for the replace question it counts as refusal. Only
    // an explicit No stops at a space warning.
    QTest::newRow("temp space escape goes on")
        << folder << "$dest"
        << "My DVD"
        << "$root" << 3 << 50 << false << 4 << 0 << "not enough=Escape" << 1
        << QStringList{kTempSpace} << 1 << out << "";
    // Zero free bytes is treated as unknown, not as a full disk, so no box may appear although 0
    // is less than the estimate of 4.
    QTest::newRow("temp space unknown")
        << folder << "$dest"
        << "My DVD"
        << "$root" << 0 << 50 << false << 4 << 0 << "" << 1 << QStringList{} << 1 << out << "";
    QTest::newRow("replace yes") << folder << "$dest"
                                 << "Existing"
                                 << "$root" << 50 << 50 << false << 4 << 0 << "same folder=Yes" << 1
                                 << QStringList{kReplace} << 1 << "$dest/Existing"
                                 << "";
    QTest::newRow("replace no") << folder << "$dest"
                                << "Existing"
                                << "$root" << 50 << 50 << false << 4 << 0 << "same folder=No" << -1
                                << QStringList{kReplace} << 0 << ""
                                << "";
    // Replacing would cost the user a folder, so nothing but an explicit Yes may allow it.
    QTest::newRow("replace escape keeps the folder")
        << folder << "$dest"
        << "Existing"
        << "$root" << 50 << 50 << false << 4 << 0 << "same folder=Escape" << -1
        << QStringList{kReplace} << 0 << ""
        << "";
    QTest::newRow("dest space no") << folder << "$dest"
                                   << "My DVD"
                                   << "$root" << 50 << 3 << false << 4 << 0 << "not enough=No" << -1
                                   << QStringList{kDestSpace} << 0 << ""
                                   << "";
    // The temporary folder has 50 GB, so its own check passes silently and the single box belongs
    // to the destination with its 3 GB.
    QTest::newRow("dest space yes") << folder << "$dest"
                                    << "My DVD"
                                    << "$root" << 50 << 3 << false << 4 << 0 << "not enough=Yes"
                                    << 1 << QStringList{kDestSpace} << 1 << out << "";
    QTest::newRow("dest space unknown")
        << folder << "$dest"
        << "My DVD"
        << "$root" << 50 << 0 << false << 4 << 0 << "" << 1 << QStringList{} << 1 << out << "";
    // On the temporary folder's storage the intermediate files and the disc need room at once.
    QTest::newRow("same storage twice") << folder << "$dest"
                                        << "My DVD"
                                        << "$root" << 6 << 6 << true << 4 << 0 << "not enough=No"
                                        << -1 << QStringList{kDestSpace} << 0 << ""
                                        << "";
    // 9 GB covers two times the estimate of 4, which is 8. With 6 GB in the row above, the
    // temporary check passes (6 against 4) but the destination check does not (6 against 8).
    QTest::newRow("same storage enough")
        << folder << "$dest"
        << "My DVD"
        << "$root" << 9 << 9 << true << 4 << 0 << "" << 1 << QStringList{} << 1 << out << "";
    // The same 6 GB as in the "same storage twice" row, but on a storage of its own, where only
    // one copy of 4 GB has to fit.
    QTest::newRow("other storage once")
        << folder << "$dest"
        << "My DVD"
        << "$root" << 50 << 6 << false << 4 << 0 << "" << 1 << QStringList{} << 1 << out << "";

    // ISO image.
    QTest::newRow("iso") << iso << isoFile << "My DVD"
                         << "$root" << 50 << 50 << false << 4 << 0 << "" << 1 << QStringList{} << 2
                         << isoFile << work;
    // The work folder is expected although the answer was No: for an ISO file it is entered in the
    // record before the destination is examined, while kind and target are entered only on
    // success.
    QTest::newRow("iso space no") << iso << isoFile << "My DVD"
                                  << "$root" << 50 << 3 << false << 4 << 0 << "not enough=No" << -1
                                  << QStringList{kDestSpace} << 0 << "" << work;
    QTest::newRow("iso space escape")
        << iso << isoFile << "My DVD"
        << "$root" << 50 << 3 << false << 4 << 0 << "not enough=Escape" << 1
        << QStringList{kDestSpace} << 2 << isoFile << work;
    QTest::newRow("iso same storage twice")
        << iso << isoFile << "My DVD"
        << "$root" << 6 << 6 << true << 4 << 0 << "not enough=No" << -1 << QStringList{kDestSpace}
        << 0 << "" << work;
    QTest::newRow("iso folder missing") << iso << "$dest/none/My DVD.iso"
                                        << "My DVD"
                                        << "$root" << 50 << 50 << false << 4 << 0 << "" << -1
                                        << QStringList{kFolderMissing} << 0 << "" << work;
    // Differs from 0, the unknown space: with no valid storage the checks refuse at once, with no
    // question to answer.
    QTest::newRow("iso space unreadable") << iso << isoFile << "My DVD"
                                          << "$root" << 50 << -1 << false << 4 << 0 << "" << -1
                                          << QStringList{kFolderMissing} << 0 << "" << work;

    // Disc.
    QTest::newRow("disc") << disc << ""
                          << "My DVD"
                          << "$root" << 50 << 50 << false << 4 << 5 << "" << 1 << QStringList{} << 3
                          << "" << work;
    // An estimate of 6 GB against a disc of 5 GB. In the "disc" row above, 4 GB fits and no box
    // appears.
    QTest::newRow("disc too small yes")
        << disc << ""
        << "My DVD"
        << "$root" << 50 << 50 << false << 6 << 5 << "Target disc=Yes" << 1
        << QStringList{kDiscSpace} << 3 << "" << work;
    QTest::newRow("disc too small escape")
        << disc << ""
        << "My DVD"
        << "$root" << 50 << 50 << false << 6 << 5 << "Target disc=Escape" << 1
        << QStringList{kDiscSpace} << 3 << "" << work;
    // The kind is 3 even though the result is -1: the disc fields are filled before the disc
    // itself is checked. Callers must go by the return value, not by the kind.
    QTest::newRow("disc too small no") << disc << ""
                                       << "My DVD"
                                       << "$root" << 50 << 50 << false << 6 << 5 << "Target disc=No"
                                       << -1 << QStringList{kDiscSpace} << 3 << "" << work;
    QTest::newRow("no disc ignore") << disc << ""
                                    << "My DVD"
                                    << "$root" << 50 << 50 << false << 4 << 0 << "no disc=Ignore"
                                    << 1 << QStringList{kNoDisc} << 3 << "" << work;
    QTest::newRow("no disc cancel") << disc << ""
                                    << "My DVD"
                                    << "$root" << 50 << 50 << false << 4 << 0 << "no disc=Cancel"
                                    << -1 << QStringList{kNoDisc} << 3 << "" << work;
    // This box offers Ignore and Cancel, so Escape means Cancel and stops, unlike the Yes and No
    // question about a disc that is too small.
    QTest::newRow("no disc escape") << disc << ""
                                    << "My DVD"
                                    << "$root" << 50 << 50 << false << 4 << 0 << "no disc=Escape"
                                    << -1 << QStringList{kNoDisc} << 3 << "" << work;
}

// Runs one row: installs the fake storage, scripts the answers, calls fillDVDAuthorParams() once,
// then compares the boxes, the temporary folder and the record in turn.
void TestPreBurnChecks::checks()
{
    QFETCH(int, destination);
    QFETCH(QString, path);
    QFETCH(QString, label);
    QFETCH(QString, root);
    QFETCH(int, tempFree);
    QFETCH(int, destFree);
    QFETCH(bool, sameStorage);
    QFETCH(int, estimate);
    QFETCH(int, mediaSize);
    QFETCH(QString, answers);
    QFETCH(int, result);
    QFETCH(QStringList, boxes);
    QFETCH(int, kind);
    QFETCH(QString, target);
    QFETCH(QString, workDVD);

    // The temporary folder's storage and the destination's, by path.
    PreBurnChecks::setStorageFunction([&](const QString &location) {
        PreBurnChecks::Storage storage;
        // Matching by prefix also covers folders below the root, such as the numbered temporary
        // folder and the DVD folder in it.
        if (location.startsWith(m_root)) {
            storage.valid = true;
            storage.id = "temp";
            storage.bytesFree = quint64(tempFree) * kGB;
        } else if (location.startsWith(m_dest) && destFree >= 0) {
            storage.valid = true;
            // Equal ids are how the checks see that both places share one storage and that the
            // space is needed twice.
            storage.id = sameStorage ? "temp" : "dest";
            storage.bytesFree = quint64(destFree) * kGB;
        }
        // For any other path, or with destFree at -1, the storage goes back as constructed. The
        // guard above also keeps -1 from turning into a huge unsigned size.
        return storage;
    });

    // Must be in place before the checks run, because it answers their boxes and records them for
    // the comparisons below.
    OvScriptedMessageBoxes script;
    const QMap<QString, int> buttons{{"Yes", QMessageBox::Yes},
                                     {"No", QMessageBox::No},
                                     {"Ignore", QMessageBox::Ignore},
                                     {"Cancel", QMessageBox::Cancel},
                                     {"Escape", OvScriptedMessageBoxes::Escape}};
    // A rule such as "not enough=No" is split at the first equals sign into the pattern "not
    // enough" and the button No. A misspelt button name would give 0, since QMap::value() returns
    // a default value for an unknown key.
    for (const QString &rule : answers.split(';', Qt::SkipEmptyParts))
        script.answer(rule.section('=', 0, 0), buttons.value(rule.section('=', 1)));

    PreBurnChecks::Choices choices;
    choices.destination = destination;
    choices.destinationPath = expand(path);
    choices.label = label;
    choices.tempRoot = expand(root);
    choices.estimate = quint64(estimate) * kGB;
    choices.mediaSize = quint64(mediaSize) * kGB;
    // This value and the next three are all different from what an empty record holds, so a zero
    // found later proves that the field was left alone.
    choices.writerIndex = 2;
    choices.writeSpeed = 5540;
    choices.copies = 2;
    choices.dualLayer = true;
    choices.burner = &m_burner;

    // Starting from an empty record lets the comparisons below detect fields that were filled when
    // they should not be.
    DVDAUTHORPARAMS record = DvdAuthorParams::emptyRecord();
    PreBurnChecks checks;
    QCOMPARE(checks.fillDVDAuthorParams(&record, choices), result);

    QStringList shown;
    for (const OvMessageBoxRequest &request : script.requests()) {
        shown << request.text;
        QCOMPARE(request.title, QString("Discwright"));
        QCOMPARE(request.defaultButton, int(QMessageBox::NoButton));
        QCOMPARE(request.escapeButton, int(QMessageBox::Cancel));
    }
    // Compares number, order and wording at once, so an extra question fails the row just as a
    // missing one does.
    QCOMPARE(shown, boxes);
    for (const OvMessageBoxRequest &request : script.requests()) {
        if (request.text == kNoDisc)
            QCOMPARE(request.buttons, int(QMessageBox::Ignore | QMessageBox::Cancel));
        else if (request.kind == "warning")
            QCOMPARE(request.buttons, int(QMessageBox::Yes | QMessageBox::No));
        else
            QCOMPARE(request.buttons, int(QMessageBox::Ok));
    }

    // The per-burn folder: made once the temporary root was accepted, named temp_<digits>.
    m_temp = checks.temporaryFolder();
    const bool madeTemp = !m_temp.isEmpty();
    // Follows the order of the checks: destination, label, temporary root, then the folder. A row
    // refused later, such as "temp space no", still has its folder made.
    QCOMPARE(madeTemp, !shown.contains(kSelect) && !shown.contains(kLabel) &&
                           !shown.contains(kTempNull) && !shown.contains(kTempFailed));
    if (madeTemp) {
        // The root is escaped because a path can hold characters with a meaning in a regular
        // expression.
        QVERIFY(QRegularExpression("^" + QRegularExpression::escape(m_root) + "/temp_\\d+$")
                    .match(m_temp)
                    .hasMatch());
        QVERIFY(QFileInfo(m_temp).isDir());
        QCOMPARE(DvdAuthorParams::text(record.tempDir), m_temp);
    } else {
        QCOMPARE(DvdAuthorParams::text(record.tempDir), QString());
    }
    // The label is entered before the temporary root is looked at, so the "no temp root" row
    // returns -1 and still has its label in the record.
    if (!shown.contains(kSelect) && !shown.contains(kLabel))
        QCOMPARE(DvdAuthorParams::text(record.label), label);
    else
        QCOMPARE(DvdAuthorParams::text(record.label), QString());

    // Every other field.
    QCOMPARE(int(record.kind), kind);
    QCOMPARE(DvdAuthorParams::text(record.target), expand(target));
    QCOMPARE(DvdAuthorParams::text(record.workDVD), expand(workDVD));
    // True for ISO files and discs, which are built in the temporary folder first, provided the
    // checks got as far as entering that folder.
    const bool throughTemp = !workDVD.isEmpty();
    QCOMPARE(record.burner, throughTemp ? &m_burner : nullptr);
    QCOMPARE(int(record.strictMedia), throughTemp ? 1 : 0);
    // An ISO file or a DVD folder must leave the drive settings at zero although the choices
    // carried them.
    const bool discFields = destination == PreBurnChecks::DestinationDisc && kind == 3;
    QCOMPARE(record.writerIndex, discFields ? 2 : 0);
    QCOMPARE(record.writeSpeed, discFields ? 5540 : 0);
    QCOMPARE(record.copies, discFields ? 2 : 0);
    // The value 1 comes from dualLayer being true in the choices.
    QCOMPARE(record.discType, discFields ? 1 : 0);
    // Nothing of the user's was removed or made.
    QVERIFY(QFileInfo(m_dest + "/Existing").isDir());
    QVERIFY(!QFileInfo::exists(m_dest + "/My DVD"));
}

// The choices have no label, which would normally bring up a box. A count of 0 shows that the null
// record is refused before any question is asked.
void TestPreBurnChecks::nullRecordIsRefused()
{
    OvScriptedMessageBoxes script;
    PreBurnChecks checks;
    PreBurnChecks::Choices choices;
    choices.destination = PreBurnChecks::DestinationFolder;
    QCOMPARE(checks.fillDVDAuthorParams(nullptr, choices), -1);
    QCOMPARE(script.count(), 0);
}

void TestPreBurnChecks::tempRootTrailingSlashIsDropped()
{
    // Both kinds of slash must go. A root ending in "work/" that was joined as it stands would
    // give "work//temp_1", which the expression below does not match.
    for (const char *end : {"/", "\\"}) {
        OvScriptedMessageBoxes script;
        PreBurnChecks checks;
        PreBurnChecks::Choices choices;
        choices.destination = PreBurnChecks::DestinationFolder;
        choices.destinationPath = m_dest;
        choices.label = "My DVD";
        choices.tempRoot = m_root + end;
        DVDAUTHORPARAMS record = DvdAuthorParams::emptyRecord();
        QCOMPARE(checks.fillDVDAuthorParams(&record, choices), 1);
        QVERIFY2(QRegularExpression("^" + QRegularExpression::escape(m_root) + "/temp_\\d+$")
                     .match(checks.temporaryFolder())
                     .hasMatch(),
                 qPrintable(checks.temporaryFolder()));
    }
}

// Each call must return a new name and have made the folder already, so that two burns cannot
// share one. The final count of 50 shows that no other folders were left beside them.
void TestPreBurnChecks::tempFolderNumbersAreFreshAndMade()
{
    QSet<QString> made;
    for (int i = 0; i < 50; ++i) {
        const QString path = PreBurnChecks::makeTempFolderPath(m_root);
        QVERIFY(QFileInfo(path).isDir());
        QVERIFY(!made.contains(path));
        made.insert(path);
    }
    QCOMPARE(QDir(m_root).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 50);
    // Two levels are missing here, and the root is not created on the way; an empty string is the
    // sign of failure.
    QCOMPARE(PreBurnChecks::makeTempFolderPath(m_root + "/missing/deeper"), QString());
    QCOMPARE(PreBurnChecks::makeTempFolderPath(QString()), QString());
}

// Each row makes one of the texts too long for the record and keeps the others short, so that the
// refusal can only come from the one named.
void TestPreBurnChecks::tooLongIsRefusedNeverCut_data()
{
    QTest::addColumn<int>("destination");
    QTest::addColumn<QString>("what");
    QTest::newRow("label") << int(PreBurnChecks::DestinationFolder) << "label";
    QTest::newRow("output folder") << int(PreBurnChecks::DestinationFolder) << "folder";
    QTest::newRow("iso file") << int(PreBurnChecks::DestinationIso) << "iso";
    QTest::newRow("temporary root") << int(PreBurnChecks::DestinationFolder) << "root";
}

void TestPreBurnChecks::tooLongIsRefusedNeverCut()
{
    QFETCH(int, destination);
    QFETCH(QString, what);
    // Each folder name below 255 bytes, the whole path over the record's 256.
    const QString deep = m_dest + "/" + QString(120, 'a') + "/" + QString(120, 'b');
    QVERIFY(QDir().mkpath(deep));

    PreBurnChecks::Choices choices;
    choices.destination = destination;
    choices.label = what == "label" ? QString(300, 'L') : QString("My DVD");
    choices.tempRoot = m_root;
    if (what == "root") {
        // Made in two steps of 200 and 60 characters because a single name of that length could
        // not be created. The slashes bring the addition to 262, too long whatever the work
        // folder's own path is. The folder must exist, or the checks would complain about that
        // instead.
        const QString longRoot = m_root + "/" + QString(200, 'r');
        QVERIFY(QDir().mkpath(longRoot));
        choices.tempRoot = longRoot + "/" + QString(60, 's');
        QVERIFY(QDir().mkpath(choices.tempRoot));
    }
    choices.destinationPath = what == "folder" ? deep : what == "iso" ? deep + "/x.iso" : m_dest;
    OvScriptedMessageBoxes script;
    DVDAUTHORPARAMS record = DvdAuthorParams::emptyRecord();
    PreBurnChecks checks;
    QCOMPARE(checks.fillDVDAuthorParams(&record, choices), -1);
    QCOMPARE(script.count(), 1);
    QVERIFY2(script.last().text.contains("too long"), qPrintable(script.last().text));
    // A path cut to fit could name another folder, so on refusal the target must stay empty and
    // not hold a shortened text.
    QCOMPARE(DvdAuthorParams::text(record.target), QString());
    QCOMPARE(int(record.kind), 0);
}

void TestPreBurnChecks::destinationInsideWorkFolderIsRefused()
{
    // The application's own work folder is emptied at exit: nothing kept may go inside it.
    const QString workFolder = m_dir->filePath("cache/" + WorkFolder::folderName());
    // The chosen folder really exists, so the refusal cannot be put down to a missing destination.
    QVERIFY(QDir().mkpath(workFolder + "/chosen"));
    for (int destination :
         {int(PreBurnChecks::DestinationFolder), int(PreBurnChecks::DestinationIso)}) {
        // The work folder is also the temporary root here, as in the accepted case below. The two
        // cases differ only in where that root is, which is what the rule must go by.
        PreBurnChecks::Choices choices;
        choices.destination = destination;
        choices.destinationPath = destination == PreBurnChecks::DestinationFolder
                                      ? workFolder + "/chosen"
                                      : workFolder + "/chosen/My DVD.iso";
        choices.label = "My DVD";
        choices.tempRoot = workFolder;
        OvScriptedMessageBoxes script;
        DVDAUTHORPARAMS record = DvdAuthorParams::emptyRecord();
        PreBurnChecks checks;
        QCOMPARE(checks.fillDVDAuthorParams(&record, choices), -1);
        QCOMPARE(script.count(), 1);
        QVERIFY(script.last().text.startsWith(kInsideWork));
        QCOMPARE(int(record.kind), 0);
    }
    // The same folder as a temporary root the user chose is not emptied at exit: allowed.
    const QString chosenRoot = m_dir->filePath("mytemp");
    QVERIFY(QDir().mkpath(chosenRoot + "/chosen"));
    PreBurnChecks::Choices choices;
    choices.destination = PreBurnChecks::DestinationFolder;
    choices.destinationPath = chosenRoot + "/chosen";
    choices.label = "My DVD";
    choices.tempRoot = chosenRoot;
    OvScriptedMessageBoxes script;
    DVDAUTHORPARAMS record = DvdAuthorParams::emptyRecord();
    PreBurnChecks checks;
    // The destination lies below the temporary root and is still accepted, so being inside the
    // root is not by itself a reason to refuse.
    QCOMPARE(checks.fillDVDAuthorParams(&record, choices), 1);
}

void TestPreBurnChecks::fileSystemFreeSpace()
{
    // The real reader: a path that does not exist yet is measured on its nearest folder.
    const quint64 free = PreBurnChecks::diskFreeSpace(m_dest);
    QVERIFY(free > 0);
    const quint64 deeper = PreBurnChecks::diskFreeSpace(m_dest + "/not/yet/made");
    QVERIFY(deeper > 0);
    // The two readings are taken one after the other while other programs may write, so they need
    // only agree within 1 GB. The signed casts keep the difference from wrapping around when the
    // second reading is the smaller.
    QVERIFY(qAbs(qint64(deeper) - qint64(free)) < qint64(kGB));
    QCOMPARE(PreBurnChecks::storageOf(m_dest).id, PreBurnChecks::storageOf(m_root).id);
    QVERIFY(PreBurnChecks::storageOf(m_dest).valid);
    // An empty path gives 0, the same value that the checks take for unknown space.
    QCOMPARE(PreBurnChecks::diskFreeSpace(QString()), quint64(0));
    // On Linux /proc is a mount of its own, so its id must differ from that of a folder on disk.
    // This line ties the test to systems that have /proc.
    QVERIFY(PreBurnChecks::storageOf("/proc").id != PreBurnChecks::storageOf(m_dest).id);
}

// The class with Q_OBJECT is declared in this source file and not in a header, so the moc output
// has to be included after it.
QTEST_MAIN(TestPreBurnChecks)
#include "tst_preburnchecks.moc"
