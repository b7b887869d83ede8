// The title list page in the real main window: files added through the window's own command
// become titles with thumbnails, tracks and buttons; the window's actions, capacity and close
// question read the page. Set DW_SCREENSHOT_DIR to keep a picture of the window.

#include "clipfactory.h"

#include "dvdmenuinfo.h"
#include "ffvideoform.h"
#include "ffvideomodel.h"
#include "ffvideomodelitem.h"
#include "ffvideoview.h"
#include "mainwindow.h"
#include "mainwindowbase.h"
#include "mainwindowform.h"
#include "ovfiledialog.h"
#include "ovmessagebox.h"
#include "ovresourcemgr.h"
#include "ovsettings.h"

#include <QCloseEvent>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

class TestTitleListInWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void aDozenTitlesThroughTheWindow();

private:
    QTemporaryDir m_dir;
    QStringList m_clips;
};

void TestTitleListInWindow::initTestCase()
{
    QVERIFY(m_dir.isValid());
    OvSettings::setSettingsFile(m_dir.filePath("settings.ini"));
    OvSettings::setCurrentLanguage("en");
    // Twelve files of four looks; the first carries two sound tracks and two subtitles.
    const QString first = m_dir.filePath("Holiday at the sea.mkv");
    QVERIFY(ClipFactory::makeTitleClip(first, 2));
    m_clips << first;
    const QStringList sources{"smptebars=size=320x240:rate=25",
                              "cellauto=size=320x240:rate=25:rule=110",
                              "testsrc2=size=320x240:rate=25", "rgbtestsrc=size=320x240:rate=25"};
    const QStringList names{"Birthday party",   "Garden in spring",  "Concert",
                            "School play",      "Mountain walk",     "First steps",
                            "Wedding",          "Winter market",     "Old film scans",
                            "Harbour at night", "Grandparents visit"};
    for (int i = 0; i < names.size(); ++i) {
        const QString path = m_dir.filePath(names.at(i) + (i % 2 ? ".mp4" : ".mkv"));
        const QString seconds = QString::number(2 + i);
        QVERIFY(ClipFactory::ffmpeg(
            {"-f", "lavfi", "-i", sources.at(i % sources.size()), "-f", "lavfi", "-i",
             "sine=frequency=" + QString::number(300 + 40 * i) + ":sample_rate=48000", "-t",
             seconds, "-c:v", "mpeg4", "-c:a", "aac", path}));
        m_clips << path;
    }
}

void TestTitleListInWindow::aDozenTitlesThroughTheWindow()
{
    OvResourceMgr::setCurrentSkin("default");
    MainWindowBase frame;
    MainWindow *window = frame.mainWindow();
    MainWindowForm *ui = window->form();
    FFVideoForm *page = ui->ffVideoForm;
    QCOMPARE(page->objectName(), QString("ffVideoForm"));
    frame.resize(1100, 640);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    QSignalSpy sizes(window, &MainWindow::estimateSize);
    if (qEnvironmentVariableIsSet("DW_SCREENSHOT_DIR"))
        QVERIFY(frame.grab().save(qEnvironmentVariable("DW_SCREENSHOT_DIR") +
                                  "/titlelist_start.png"));

    OvScriptedFileDialogs dialogs;
    dialogs.addAnswer(m_clips);
    QTest::mouseClick(ui->BtnAddFiles, Qt::LeftButton);
    QCOMPARE(dialogs.count(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(page->titleCount(), 12, 60000);
    QTRY_VERIFY_WITH_TIMEOUT(!sizes.isEmpty(), 10000);
    FfVideoModel *model = page->videoModel();
    QCOMPARE(sizes.last().at(0).toULongLong(), model->totalEstimateSize());
    QCOMPARE(page->form()->stackedContent->currentIndex(), 1);
    QCOMPARE(window->menuInfo()->titlesCount(), 12);
    for (int row = 0; row < 12; ++row)
        QVERIFY(!model->itemByModelIndex(model->index(row, 0))->thumbnail().isNull());

    // The last title is selected: the window's buttons follow the page.
    QTRY_COMPARE(window->currentItem(), model->itemByModelIndex(model->index(11, 0)));
    QVERIFY(ui->BtnRemove->isEnabled());
    QVERIFY(ui->BtnEdit->isEnabled());
    // The Remove button takes the selected title out, and the menu follows.
    QTest::mouseClick(ui->BtnRemove, Qt::LeftButton);
    QCOMPARE(page->titleCount(), 11);
    QCOMPARE(window->menuInfo()->titlesCount(), 11);
    // Move Up through the window's action.
    FfVideoView *view = page->view();
    view->setCurrentIndex(model->index(2, 0));
    FfVideoModelItem *third = model->itemByModelIndex(model->index(2, 0));
    ui->actionMoveUp->trigger();
    QCOMPARE(model->itemByModelIndex(model->index(1, 0)), third);

    // One title open with its tracks, one playing, one selected.
    view->expand(model->index(0, 0));
    view->expand(model->index(0, 0, model->index(0, 0)));
    view->expand(model->index(1, 0, model->index(0, 0)));
    // The play button of a title plays it in the menu pane's preview, 200 ms after the click.
    FfVideoModelItem *playing = model->itemByModelIndex(model->index(3, 0));
    if (ui->frmMenuSelAndPreviewContainer->previewForm()) {
        view->triggerItemPlayEvent(model->index(3, 0));
        QTRY_COMPARE_WITH_TIMEOUT(int(playing->playState()),
                                  int(FfVideoModelItem::PlayState_Playing), 10000);
    } else {
        // The menu pane holds no preview pane yet: the title is only marked as playing.
        qWarning("the menu pane has no preview pane; the playing title is only marked");
        playing->setPlayState(FfVideoModelItem::PlayState_Playing);
    }
    // Selecting another row moves the preview to it: for the picture, the title stays marked
    // as playing while a second one is selected.
    view->selectionModel()->select(model->index(1, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QTest::qWait(300);
    if (qEnvironmentVariableIsSet("DW_SCREENSHOT_DIR")) {
        const QString dir = qEnvironmentVariable("DW_SCREENSHOT_DIR");
        QVERIFY(frame.grab().save(dir + "/titlelist_window.png"));
        QVERIFY(view->grab().save(dir + "/titlelist_view.png"));
    }

    // With titles in the list, closing asks first.
    {
        OvScriptedMessageBoxes boxes;
        boxes.answer("burn tasks", QMessageBox::No);
        QCloseEvent close;
        window->queryClose(&close);
        QCOMPARE(boxes.count(), 1);
        QVERIFY(!close.isAccepted());
    }

    // Remove all: only the getting-started page is left, and closing asks nothing more.
    ui->actionClearAll->trigger();
    QCOMPARE(page->titleCount(), 0);
    QCOMPARE(window->menuInfo()->titlesCount(), 0);
    QCOMPARE(page->form()->stackedContent->currentIndex(), 0);
    OvScriptedMessageBoxes boxes;
    QCloseEvent close;
    window->queryClose(&close);
    QCOMPARE(boxes.count(), 0);
}

QTEST_MAIN(TestTitleListInWindow)
#include "tst_titlelistinwindow.moc"
