/*
 * Checks the two dialogs of an add run by themselves, without a model: the progress dialog shown
 * while files are scanned and loaded, and the report on the files that failed. A user's attempt to
 * leave the progress dialog only raises a signal, and the code that runs the work has to close it.
 * Child widgets are looked up by object name, so renaming one in a dialog breaks these tests.
 */
#include "ffaddfileprocessingdlg.h"
#include "ffaddfileresultdlg.h"

#include "ovfiledialog.h"

#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

class TestFfAddFileDialogs : public QObject
{
    Q_OBJECT

private slots:
    void processingDialogOnlyAsksToCancel();
    void processingTexts();
    void minimumSizeFollowsTheZoom();
    void resultTableAndExport();
};

void TestFfAddFileDialogs::processingDialogOnlyAsksToCancel()
{
    FfAddFileProcessingDlg dialog;
    dialog.show();
    QSignalSpy cancel(&dialog, &FfAddFileProcessingDlg::userCancelProcess);
    QVERIFY(!dialog.isCancelRequested());
    auto *button = dialog.findChild<QPushButton *>("btnCancel");
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(cancel.count(), 2);
    QVERIFY(dialog.isCancelRequested());
    QTest::keyClick(&dialog, Qt::Key_Escape);
    // Two clicks, Escape and close() each ask once, which makes 4 in the spy. close() returns
    // false because the dialog refuses it and stays open.
    QVERIFY(!dialog.close());
    QCOMPARE(cancel.count(), 4);
    QVERIFY(dialog.isVisible());
    dialog.accept(); // the run closes it
    QVERIFY(!dialog.isVisible());
}

void TestFfAddFileDialogs::processingTexts()
{
    FfAddFileProcessingDlg dialog;
    QCOMPARE(dialog.windowTitle(), QString("Add File(s)"));
    auto *pages = dialog.findChild<QStackedWidget *>("stackedWidget");
    // Page 1 is the scanning page, on which a new dialog starts; showScanningPage(false) switches
    // to page 0.
    QCOMPARE(pages->currentIndex(), 1);
    QCOMPARE(dialog.findChild<QLabel *>("lblInfo")->text(),
             QString("Scanning. Please wait a moment."));
    QVERIFY(dialog.findChild<QProgressBar *>("progressBar")->isHidden());
    dialog.showScanningPage(false);
    QCOMPARE(pages->currentIndex(), 0);
    dialog.show();

    auto *path = dialog.findChild<QLabel *>("lblProcessFilePath");
    dialog.setProcessingFilePath("/v/a.mkv");
    QCOMPARE(path->text(), QString("Processing:/v/a.mkv"));
    // A folder name of 300 letters cannot fit, so the text is cut and ends in a single ellipsis
    // character (U+2026).
    const QString longPath = "/" + QString(300, 'x') + "/clip.mkv";
    dialog.setProcessingFilePath(longPath);
    QVERIFY(path->text().startsWith("Processing:/xxx"));
    QVERIFY(path->text().endsWith(QChar(0x2026)));
    QVERIFY(path->fontMetrics().horizontalAdvance(path->text()) <= path->width());
    dialog.setResultText("Succeeded");
    QCOMPARE(dialog.findChild<QLabel *>("lblProcessResult")->text(), QString("Result:Succeeded"));
    dialog.setProgressMaximum(7);
    dialog.setProgressValue(3);
    auto *progress = dialog.findChild<QProgressBar *>("loadProgress");
    QCOMPARE(progress->maximum(), 7);
    QCOMPARE(progress->value(), 3);
}

void TestFfAddFileDialogs::minimumSizeFollowsTheZoom()
{
    qputenv("DISCWRIGHT_ZOOM_DPI", "1.5");
    FfAddFileProcessingDlg dialog;
    // 418 x 137 scaled by 1.5 gives 627 x 205.5, and the half pixel is rounded up to 206. The
    // second dialog must come out unscaled, so the factor may not be remembered from the first
    // one.
    QCOMPARE(dialog.minimumSize(), QSize(627, 206));
    qunsetenv("DISCWRIGHT_ZOOM_DPI");
    FfAddFileProcessingDlg plain;
    QCOMPARE(plain.minimumSize(), QSize(418, 137));
}

void TestFfAddFileDialogs::resultTableAndExport()
{
    QTemporaryDir dir;
    FfAddFileResultDlg dialog;
    QCOMPARE(dialog.windowTitle(), QString("Add File(s)"));
    QCOMPARE(dialog.findChild<QLabel *>("lblInfo")->text(),
             QString("Failed to add the following file(s):"));
    dialog.setInformation("Succeeded: 1 , Failed: 2.");
    QCOMPARE(dialog.findChild<QLabel *>("lblInfo")->text(), QString("Succeeded: 1 , Failed: 2."));
    dialog.setFailedFiles({"/v/a.txt", "/v/b.mkv"},
                          {"Unsupported file formats.", "Load file failed."});
    auto *table = dialog.findChild<QTableWidget *>("tblFailedFiles");
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(table->horizontalHeaderItem(1)->text(), QString("Reason"));
    QCOMPARE(table->item(1, 1)->toolTip(), QString("Load file failed."));
    for (QPushButton *button : dialog.findChildren<QPushButton *>())
        QCOMPARE(button->focusPolicy(), Qt::NoFocus);

    OvScriptedFileDialogs files;
    // The answer has to be in place before the click that asks for a file name.
    files.addAnswer(dir.filePath("loadError.txt"));
    QTest::mouseClick(dialog.findChild<QPushButton *>("btnExport"), Qt::LeftButton);
    QCOMPARE(files.last().dir, QString("loadError.txt"));
    QFile exported(dir.filePath("loadError.txt"));
    QVERIFY(exported.open(QIODevice::ReadOnly));
    // One line per failed file, with a tab between path and reason and a newline after the last
    // line too.
    QCOMPARE(exported.readAll(),
             QByteArray("/v/a.txt\tUnsupported file formats.\n/v/b.mkv\tLoad file failed.\n"));

    // exec() blocks until the dialog is closed, so the click is queued first and delivered by the
    // event loop that exec() starts.
    QTimer::singleShot(0, &dialog, [&] {
        QTest::mouseClick(dialog.findChild<QPushButton *>("btnOK"), Qt::LeftButton);
    });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
}

QTEST_MAIN(TestFfAddFileDialogs)
#include "tst_ffaddfiledialogs.moc"
