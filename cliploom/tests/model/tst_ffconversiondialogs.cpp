/*
 * Drives two conversion dialogs with simulated clicks and keys and checks what they hand back. The
 * overwrite question runs inside an OvDialogContainer, whose exec returns a code built from the
 * button and the tick box. The failure list is checked as a table, as a container run ended by OK,
 * and as a text export. The scripted action is queued before exec blocks, and scripted file and
 * message boxes are set up before the click that opens them.
 */
#include "ffconvertfileoverwritedlg.h"
#include "fffilecannotconvertdlg.h"

#include "ovdialogcontainer.h"
#include "ovfiledialog.h"
#include "ovmessagebox.h"

#include <QCheckBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

class TestFfConversionDialogs : public QObject
{
    Q_OBJECT

private slots:
    void overwriteAnswers_data();
    void overwriteAnswers();
    void overwriteQuestionForm();
    void cannotConvertTable();
    void cannotConvertExport();
    void exportFailures();

private:
    static QString readAll(const QString &path);
};

// A file that can't be opened yields a marker text, while an empty one yields an empty string, so
// a test can tell a file that was never written from one written with no content.
QString TestFfConversionDialogs::readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString("<none>");
}

void TestFfConversionDialogs::overwriteAnswers_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<int>("code");

    // The tick turns one answer into the answer for the files that follow: btnYes gives 0x4000
    // plain and 0x8000 ticked, btnNo gives 0x10000 and 0x20000.
    QTest::newRow("yes") << "btnYes" << false << 0x4000;
    QTest::newRow("yes to all") << "btnYes" << true << 0x8000;
    QTest::newRow("no") << "btnNo" << false << 0x10000;
    QTest::newRow("no to all") << "btnNo" << true << 0x20000;
    // Cancel has a single code, 0x400000. Escape, closing the window and reject must give it too,
    // ticked or not, so that leaving the question can't be read as permission to overwrite.
    QTest::newRow("cancel") << "btnCancel" << false << 0x400000;
    QTest::newRow("cancel, ticked") << "btnCancel" << true << 0x400000;
    QTest::newRow("escape") << "escape" << true << 0x400000;
    QTest::newRow("window closed") << "close" << false << 0x400000;
    QTest::newRow("rejected") << "reject" << true << 0x400000;
}

void TestFfConversionDialogs::overwriteAnswers()
{
    QFETCH(QString, action);
    QFETCH(bool, ticked);
    QFETCH(int, code);

    OvDialogContainer<FfConvertFileOverwriteDlg> container(nullptr, 1);
    container.content()->setMessage("File \"/tmp/x.m2v\" exists, overwrite it?");
    // exec blocks until the dialog ends, so the action is queued first and runs once the
    // container's event loop has started. The isVisible check confirms that it acts on a shown
    // window.
    QTimer::singleShot(0, &container, [&] {
        QVERIFY(container.isVisible());
        if (ticked)
            container.findChild<QCheckBox *>("chkApplyToFollowing")->setChecked(true);
        if (action == "escape")
            QTest::keyClick(&container, Qt::Key_Escape);
        else if (action == "close")
            container.close();
        else if (action == "reject")
            container.content()->reject();
        else
            QTest::mouseClick(container.findChild<QPushButton *>(action), Qt::LeftButton);
    });
    QCOMPARE(container.exec(), code);
}

void TestFfConversionDialogs::overwriteQuestionForm()
{
    FfConvertFileOverwriteDlg dialog;
    QCOMPARE(dialog.windowTitle(), QString("Overwrite Existed File"));
    QVERIFY(!(dialog.windowFlags() & Qt::WindowCloseButtonHint));
    dialog.setMessage("question");
    QCOMPARE(dialog.findChild<QLabel *>("labelMessage")->text(), QString("question"));
    QVERIFY(dialog.findChild<QLabel *>("labelMessage")->wordWrap());
    auto *check = dialog.findChild<QCheckBox *>("chkApplyToFollowing");
    QVERIFY(check && !check->isChecked());
    QCOMPARE(check->text(), QString("Apply to followings"));
    for (const char *name : {"btnYes", "btnNo", "btnCancel"}) {
        auto *button = dialog.findChild<QPushButton *>(name);
        QVERIFY(button);
        QCOMPARE(button->focusPolicy(), Qt::NoFocus);
    }
    // On its own the dialog reports its answer without closing itself.
    QSignalSpy finished(&dialog, &QDialog::finished);
    dialog.show();
    QTest::mouseClick(dialog.findChild<QPushButton *>("btnNo"), Qt::LeftButton);
    QCOMPARE(finished.count(), 1);
    // finished carries the result code as its first argument; 0x10000 is the same value that the
    // container run gives for a plain no.
    QCOMPARE(finished.at(0).at(0).toInt(), 0x10000);
}

void TestFfConversionDialogs::cannotConvertTable()
{
    FfFileCannotConvertDlg dialog;
    QCOMPARE(dialog.windowTitle(), QString("Information"));
    QCOMPARE(dialog.minimumSize(), QSize(500, 300));
    auto *label = dialog.findChild<QLabel *>("label");
    QCOMPARE(label->text(), QString("Could not perform conversion for the following file(s):"));
    dialog.setMessage("Failed to set profile for the following file(s):");
    QCOMPARE(label->text(), QString("Failed to set profile for the following file(s):"));

    // Files and reasons are paired by position: b.mkv, at index 1, becomes row 1 with r2 beside
    // it.
    dialog.setFileList({"a.mkv", "b.mkv", "c.mkv"}, {"Output profile is empty.", "r2", "r3"});
    auto *table = dialog.findChild<QTableWidget *>("tableErrorFiles");
    QCOMPARE(table->rowCount(), 3);
    QCOMPARE(table->columnCount(), 2);
    QCOMPARE(table->horizontalHeaderItem(0)->text(), QString("File Name"));
    QCOMPARE(table->horizontalHeaderItem(1)->text(), QString("Reason"));
    QCOMPARE(table->columnWidth(0), 200);
    QVERIFY(table->horizontalHeader()->stretchLastSection());
    QCOMPARE(table->item(1, 0)->text(), QString("b.mkv"));
    // The tool tip repeats the cell's text, so a path that is cut off by the 200 pixel column can
    // still be read.
    QCOMPARE(table->item(0, 1)->toolTip(), QString("Output profile is empty."));
    QCOMPARE(table->item(2, 0)->toolTip(), QString("c.mkv"));
    for (const char *name : {"btnExport", "btnOK"})
        QCOMPARE(dialog.findChild<QPushButton *>(name)->focusPolicy(), Qt::NoFocus);

    // OK ends the container's run as accepted.
    OvDialogContainer<FfFileCannotConvertDlg> container(nullptr, 1);
    // The title is set on the container before exec and must survive the run, instead of giving
    // way to the dialog's own title, Information.
    container.setWindowTitle("Profile");
    QTimer::singleShot(0, &container, [&] {
        QTest::mouseClick(container.findChild<QPushButton *>("btnOK"), Qt::LeftButton);
    });
    QCOMPARE(container.exec(), int(QDialog::Accepted));
    QCOMPARE(container.windowTitle(), QString("Profile"));
}

void TestFfConversionDialogs::cannotConvertExport()
{
    QTemporaryDir dir;
    FfFileCannotConvertDlg dialog;
    dialog.setFileList({"/v/a.mkv", "/v/b.mkv", "/v/c.mkv"}, {"one", "two", "three"});
    // An edit in the table does not reach the export, which writes the stored lists.
    dialog.findChild<QTableWidget *>("tableErrorFiles")->item(0, 1)->setText("edited");

    // Two answers serve the first two clicks. The third click finds none left, which acts as a
    // cancelled dialog, yet it is still counted and brings the count to 3.
    OvScriptedFileDialogs files;
    const QString target = dir.filePath("CannotConvert.txt");
    files.addAnswer(target);
    files.addAnswer(target);
    auto *exportButton = dialog.findChild<QPushButton *>("btnExport");
    QTest::mouseClick(exportButton, Qt::LeftButton);
    QCOMPARE(files.count(), 1);
    QCOMPARE(files.last().kind, QString("saveFile"));
    QCOMPARE(files.last().caption, QString("Save"));
    QCOMPARE(files.last().dir, QString("CannotConvert.txt"));
    QVERIFY(files.last().filter.isEmpty());
    const QString expected = "/v/a.mkv\tone\n/v/b.mkv\ttwo\n/v/c.mkv\tthree\n";
    QCOMPARE(readAll(target), expected);
    QTest::mouseClick(exportButton, Qt::LeftButton);
    QCOMPARE(readAll(target), expected); // the second export replaces the first

    // A cancelled save dialog writes nothing.
    QTest::mouseClick(exportButton, Qt::LeftButton);
    QCOMPARE(files.count(), 3);

    // An empty list exports an empty file; a short reasons list leaves the reason empty.
    FfFileCannotConvertDlg empty;
    empty.setFileList({}, {});
    QCOMPARE(empty.findChild<QTableWidget *>("tableErrorFiles")->rowCount(), 0);
    // exportTo writes straight to the given path, without the save dialog that the button opens
    // first.
    QVERIFY(empty.exportTo(dir.filePath("empty.txt")));
    QCOMPARE(readAll(dir.filePath("empty.txt")), QString());
    FfFileCannotConvertDlg shortReasons;
    shortReasons.setFileList({"x", "y"}, {"only"});
    QVERIFY(shortReasons.exportTo(dir.filePath("short.txt")));
    // y has no reason at its index, but the tab is still written, so each line keeps two fields.
    QCOMPARE(readAll(dir.filePath("short.txt")), QString("x\tonly\ny\t\n"));
}

void TestFfConversionDialogs::exportFailures()
{
    QTemporaryDir dir;
    FfFileCannotConvertDlg dialog;
    dialog.setFileList({"a"}, {"b"});
    OvScriptedFileDialogs files;
    OvScriptedMessageBoxes boxes;
    // The folders in this path don't exist, so the file can't be opened for writing; the failure
    // has to reach the user as one warning box.
    files.addAnswer(dir.filePath("no/such/folder/CannotConvert.txt"));
    QTest::mouseClick(dialog.findChild<QPushButton *>("btnExport"), Qt::LeftButton);
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.last().kind, QString("warning"));
    QVERIFY(boxes.last().text.contains("cannot be written"));
}

QTEST_MAIN(TestFfConversionDialogs)
#include "tst_ffconversiondialogs.moc"
