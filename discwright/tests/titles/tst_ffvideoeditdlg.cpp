/*
 * Drives the video edit dialog through its widgets and checks what the user would see and what
 * ends up in the title. One small clip is generated up front, and a fresh model holding a single
 * title made from it is built before each test run and destroyed after it. The tests open the
 * dialog without blocking, change spin boxes or press buttons, then compare the editor's working
 * copy with the title's own input. Questions the dialog raises are answered by scripted message
 * boxes, which also count and record them.
 */
#include "clipfactory.h"

#include "duzovuvazazez.h"
#include "ffvideoeditdlg.h"
#include "ffvideoitem.h"
#include "ffvideomodel.h"
#include "ovmessagebox.h"
#include "ovproductinfo.h"
#include "ovsettings.h"
#include "ovvideooperationviewer.h"
#include "profilarymodel.h"

#include "ciinput.h"
#include "cooutput.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>

namespace {
// The list ends with a null pointer, since setShownColumns() receives no length with it.
const char *const kColumns[] = {FfVideoModelItem::ffvideo_column_name, nullptr};
}

class TestFfVideoEditDlg : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    // QtTest runs question() once for each row that question_data() adds, with init() and
    // cleanup() around every row. The same pairing holds for audioOnlyProduct().
    void question_data();
    void question();
    void okAsksNothing();
    void restoreDefaultsResetsTheShownPage();
    void audioOnlyProduct_data();
    void audioOnlyProduct();
    void previewStartsOnceTheDialogRuns();
    void cropAndTextWatermarkShown();

private:
    void changeBrightness(FfVideoEditDlg &dialog);

    // Holds the clip and the settings file, and removes both when the test object is destroyed.
    QTemporaryDir m_dir;
    QString m_clip;
    // Both profiles are handed to the models by address. As members of the test object they
    // outlive every model that init() creates.
    COOutput m_videoProfile{};
    COOutput m_audioProfile{};
    ProfilaryModel *m_profiles = nullptr;
    FfVideoModel *m_model = nullptr;
    FfVideoItem *m_title = nullptr;
};

void TestFfVideoEditDlg::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Redirected before any model or dialog exists, so that settings used by the tests live in the
    // temporary folder.
    OvSettings::setSettingsFile(m_dir.filePath("settings.ini"));
    m_clip = m_dir.filePath("clip.mkv");
    // The 320 pixel width matters later: restoreDefaultsResetsTheShownPage() expects the crop
    // width to return to 320.
    QVERIFY(ClipFactory::makeVideoClip(m_clip, 320, 240, 3, false));
    m_videoProfile.width = 720;
    m_videoProfile.height = 576;
    std::strcpy(m_audioProfile.audioCodec, "mp2");
}

void TestFfVideoEditDlg::init()
{
    m_profiles = new ProfilaryModel;
    m_model = new FfVideoModel;
    // The profiles and shown columns are set up before the title is created, so the title is made
    // by a fully configured model.
    m_model->setProfileModel(m_profiles);
    m_model->setVideoProfile(&m_videoProfile);
    m_model->setAudioDefaultProfile(&m_audioProfile);
    m_model->setShownColumns(kColumns);
    AVFileMediaInfo info{};
    QVERIFY(ClipFactory::probe(m_clip, info));
    m_title = m_model->createTitleItem(m_clip, &info, QImage(), false);
    QVERIFY(m_title);
    // The title has to be in the model before the tests can call itemIndex() on it; the result 1
    // confirms that the single item was accepted.
    QCOMPARE(m_model->insertItemsWithinLimit(m_model->virtualRoot(), {m_title}, -1), 1);
}

void TestFfVideoEditDlg::cleanup()
{
    OvProductInfo::resetExtendParams();
    // The model goes first because it was given m_profiles, which therefore has to exist for as
    // long as the model does.
    delete m_model;
    delete m_profiles;
}

// Makes the smallest edit that counts as a change: brightness goes from 0 to 30 in the editor,
// while the title itself keeps 0.
void TestFfVideoEditDlg::changeBrightness(FfVideoEditDlg &dialog)
{
    dialog.findChild<QSpinBox *>("spxBrightness")->setValue(30);
    QVERIFY(dialog.editor()->isParamsChanged());
}

void TestFfVideoEditDlg::question_data()
{
    QTest::addColumn<bool>("changed");
    QTest::addColumn<int>("how"); // 0 Cancel button, 1 Escape key, 2 the window's close
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("open");
    QTest::addColumn<int>("result");

    // Three ways of closing times five cases gives 15 rows. In the "no change" rows the answer is
    // never used, as no question is expected.
    for (int how = 0; how < 3; ++how) {
        // The order of these names must match the switch in question(): index 1, for example, is
        // the Escape key in both places.
        const QString way = QStringList{"Cancel button", "Escape key", "close button"}.at(how);
        QTest::newRow(qPrintable("no change, " + way))
            << false << how << int(QMessageBox::Yes) << false << false << int(QDialog::Rejected);
        QTest::newRow(qPrintable("Yes, " + way))
            << true << how << int(QMessageBox::Yes) << true << false << int(QDialog::Accepted);
        QTest::newRow(qPrintable("No, " + way))
            << true << how << int(QMessageBox::No) << true << false << int(QDialog::Rejected);
        // The dialog stays open here, so the result column is only a filler that question() does
        // not compare.
        QTest::newRow(qPrintable("Cancel, " + way))
            << true << how << int(QMessageBox::Cancel) << true << true << int(QDialog::Rejected);
        QTest::newRow(qPrintable("Escape on the question, " + way))
            << true << how << int(OvScriptedMessageBoxes::Escape) << true << true
            << int(QDialog::Rejected);
    }
}

void TestFfVideoEditDlg::question()
{
    QFETCH(bool, changed);
    QFETCH(int, how);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(bool, open);
    QFETCH(int, result);

    OvScriptedMessageBoxes boxes;
    // The answer is tied to a fragment of the question's text, so rewording the question in the
    // dialog also affects this script.
    boxes.answer("save the changes", answer);
    FfVideoEditDlg dialog;
    dialog.setPreviewVolume(true, 40);
    QVERIFY(dialog.Init(m_model->itemIndex(m_title), 0));
    // open() returns at once, unlike exec(), which lets the test go on to operate the dialog
    // itself.
    dialog.open();
    QVERIFY(dialog.isVisible());
    if (changed)
        changeBrightness(dialog);
    switch (how) {
    case 0:
        dialog.buttonBox()->button(QDialogButtonBox::Cancel)->click();
        break;
    case 1:
        QTest::keyClick(&dialog, Qt::Key_Escape);
        break;
    default:
        dialog.close();
        break;
    }
    QCOMPARE(boxes.count(), asked ? 1 : 0);
    if (asked) {
        QCOMPARE(boxes.last().title, QString("Edit"));
        QCOMPARE(boxes.last().text, QString("You have changed some settings. Do you want to save "
                                            "the changes before exiting?"));
        QCOMPARE(boxes.last().buttons,
                 int(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel));
        QCOMPARE(boxes.last().defaultButton, int(QMessageBox::Yes));
        QCOMPARE(boxes.last().escapeButton, int(QMessageBox::Cancel));
    }
    QCOMPARE(dialog.isVisible(), open);
    if (!open)
        QCOMPARE(dialog.result(), result);
    else
        QVERIFY(dialog.editor()->isParamsChanged()); // the changes are still there
    // The preview volume set before Init() must survive whichever way the dialog was closed, or
    // was kept open.
    int volume = 0;
    QVERIFY(dialog.previewVolume(volume));
    QCOMPARE(volume, 40);
    // Nothing reaches the title unless the caller asks for it.
    QCOMPARE(m_title->input()->effect.brightness, 0.0);
    if (!open && result == QDialog::Accepted) {
        // Starts as true so that the later check proves GetEditParams() cleared it.
        bool all = true;
        QVERIFY(dialog.GetEditParams(m_model->itemIndex(m_title), all));
        QVERIFY(!all);
        QCOMPARE(m_title->input()->effect.brightness, 30.0);
    }
}

void TestFfVideoEditDlg::okAsksNothing()
{
    // No answer is scripted, because OK must accept the changes without raising a question.
    OvScriptedMessageBoxes boxes;
    FfVideoEditDlg dialog;
    QCOMPARE(dialog.windowTitle(), QString("Edit"));
    QVERIFY(dialog.Init(m_model->itemIndex(m_title), 1));
    dialog.open();
    changeBrightness(dialog);
    dialog.buttonBox()->button(QDialogButtonBox::Ok)->click();
    QCOMPARE(boxes.count(), 0);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

void TestFfVideoEditDlg::restoreDefaultsResetsTheShownPage()
{
    FfVideoEditDlg dialog;
    QVERIFY(dialog.Init(m_model->itemIndex(m_title), 0));
    dialog.open();
    changeBrightness(dialog);
    auto *cropWidth = dialog.findChild<QSpinBox *>("spinCropWidth");
    cropWidth->setValue(200);
    dialog.buttonBox()->button(QDialogButtonBox::RestoreDefaults)->click();
    QVERIFY(dialog.isVisible());
    // The first restore touches only the page on show: brightness falls from 30 to 0, yet the crop
    // width stays at 200.
    QCOMPARE(dialog.editor()->editedInput().effect.brightness, 0.0);
    QCOMPARE(dialog.editor()->editedInput().crop.width, 200);
    // With the page at index 2 shown, the same button resets the crop instead, after which nothing
    // differs from the initial state.
    dialog.findChild<QTabWidget *>("tabVideoEdit")->setCurrentIndex(2);
    dialog.buttonBox()->button(QDialogButtonBox::RestoreDefaults)->click();
    QCOMPARE(dialog.editor()->editedInput().crop.width, 320);
    QVERIFY(!dialog.editor()->isParamsChanged());
}

void TestFfVideoEditDlg::audioOnlyProduct_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("tabs");
    QTest::newRow("1") << "1" << 2;
    QTest::newRow("0") << "0" << 4;
    QTest::newRow("text") << "yes" << 4;
    // An empty value means that the parameter is not set at all, which is different from setting
    // it to an empty text.
    QTest::newRow("none") << "" << 4;
}

void TestFfVideoEditDlg::audioOnlyProduct()
{
    QFETCH(QString, value);
    QFETCH(int, tabs);
    // Set before the dialog is constructed, so the tabs are built with it in force. cleanup()
    // resets it, which keeps one row's value out of the next.
    if (!value.isEmpty())
        OvProductInfo::setExtendParam(OvProductParam::IsOnlyAudioOutput, value);
    FfVideoEditDlg dialog;
    QVERIFY(dialog.Init(m_model->itemIndex(m_title), 0));
    QCOMPARE(dialog.findChild<QTabWidget *>("tabVideoEdit")->count(), tabs);
}

void TestFfVideoEditDlg::previewStartsOnceTheDialogRuns()
{
    FfVideoEditDlg dialog;
    QVERIFY(dialog.Init(m_model->itemIndex(m_title), 0));
    QVERIFY(!dialog.editor()->preview()); // not before the dialog's loop runs
    dialog.open();
    // The macro keeps processing events while it polls, which gives the preview the running loop
    // it waits for.
    QTRY_VERIFY_WITH_TIMEOUT(dialog.editor()->preview(), 2000);
    // Focus may rest on the editor or on one of its child widgets; either is accepted.
    QTRY_VERIFY(dialog.editor()->hasFocus() ||
                dialog.editor()->isAncestorOf(QApplication::focusWidget()));
    dialog.buttonBox()->button(QDialogButtonBox::Ok)->click();
}

void TestFfVideoEditDlg::cropAndTextWatermarkShown()
{
    // The dialog as a user sees it: a crop rectangle on the source, a text mark on the output.
    // With DW_SCREENSHOT_DIR set, the dialog's picture is kept there.
    FfVideoEditDlg dialog;
    dialog.resize(900, 640);
    QVERIFY(dialog.Init(m_model->itemIndex(m_title), 3));
    dialog.open();
    // Emitting the viewer's signal takes the place of dragging with the mouse. The rectangle fits
    // the 320 by 240 source, reaching x = 240 and y = 180.
    emit dialog.findChild<OvVideoOperationViewer *>("wdgOrgVideo")
        ->focusRectChanged(QRect(40, 30, 200, 150));
    dialog.findChild<QCheckBox *>("chkWatermarkEnable")->setChecked(true);
    QTest::keyClicks(dialog.findChild<QLineEdit *>("edtWatermarkText"), "My Holiday DVD");
    emit dialog.findChild<OvVideoOperationViewer *>("wdgOutVideo")
        ->focusRectChanged(QRect(16, 180, 160, 40));
    const CIInput &r = dialog.editor()->editedInput();
    QCOMPARE(r.crop.width, 200);
    QVERIFY(r.markFile);
    auto *out = dialog.findChild<OvVideoOperationViewer *>("wdgOutVideo");
    auto *org = dialog.findChild<OvVideoOperationViewer *>("wdgOrgVideo");
    // Pictures reach the viewers some time after opening, so both are polled for up to five
    // seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!out->currentImage().isNull() && !org->currentImage().isNull(), 5000);
    QVERIFY(out->isShowFocusZone());
    QCOMPARE(org->focusRect(), QRect(40, 30, 200, 150));
    // Lets events run a little longer, so pending repaints can finish before the dialog is
    // grabbed.
    QTest::qWait(300);
    const QString folder = qEnvironmentVariable("DW_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        QVERIFY(dialog.grab().save(folder + "/ffvideoeditdlg.png"));
    // Scripted only now, since the question is expected from reject() alone. Answering No lets the
    // dialog close with the edits dropped.
    OvScriptedMessageBoxes boxes;
    boxes.answer("save the changes", QMessageBox::No);
    dialog.reject();
    QCOMPARE(boxes.count(), 1);
}

// Supplies a main() with a QApplication, which widgets need. The moc output is included below
// because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestFfVideoEditDlg)
#include "tst_ffvideoeditdlg.moc"
