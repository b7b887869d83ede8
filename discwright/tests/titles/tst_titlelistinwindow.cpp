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
#include "menuselandpreviewform.h"
#include "ovfiledialog.h"
#include "ovmessagebox.h"
#include "ovresourcemgr.h"
#include "ovsettings.h"
#include "ovvideoviewer_dwr.h"
#include "trackviewform.h"

#include <QCloseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QToolButton>
#include <QtTest>

class TestTitleListInWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void aDozenTitlesThroughTheWindow();
    void subtitleStreamsAreReadOffTheGuiThread();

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

void TestTitleListInWindow::subtitleStreamsAreReadOffTheGuiThread()
{
    // Two titles with a subtitle stream of their own: reading one means demuxing the whole
    // file, so the longer the file the longer the read.
    const auto makeSubtitledClip = [this](const QString &name, int seconds, const QString &text) {
        const QString srt = m_dir.filePath(name + ".srt");
        QFile cues(srt);
        if (!cues.open(QIODevice::WriteOnly))
            return QString();
        cues.write(QStringLiteral("1\n00:00:00,000 --> 00:00:%1,000\n%2\n\n")
                       .arg(seconds - 1, 2, 10, QLatin1Char('0'))
                       .arg(text)
                       .toUtf8());
        cues.close();
        const QString clip = m_dir.filePath(name + ".mkv");
        const QString length = QString::number(seconds);
        const QString video = "testsrc2=size=640x360:rate=25:duration=" + length;
        const QString sound = "sine=frequency=500:sample_rate=48000:duration=" + length;
        const bool made = ClipFactory::ffmpeg(
            {"-f",   "lavfi", "-i",   video,  "-f",   "lavfi", "-i", sound,  "-i",
             srt,    "-map",  "0",    "-map", "1",    "-map",  "2",  "-c:v", "mpeg4",
             "-q:v", "4",     "-c:a", "aac",  "-c:s", "srt",   clip});
        return made ? clip : QString();
    };
    const QString longClip = makeSubtitledClip("Long lecture", 59, "Words of the lecture");
    const QString shortClip = makeSubtitledClip("Short greeting", 8, "Hello from the greeting");
    QVERIFY(!longClip.isEmpty() && !shortClip.isEmpty());

    OvResourceMgr::setCurrentSkin("default");
    MainWindowBase frame;
    MainWindow *window = frame.mainWindow();
    MainWindowForm *ui = window->form();
    FFVideoForm *page = ui->ffVideoForm;
    frame.resize(1100, 640);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    TrackViewForm *pane = ui->frmMenuSelAndPreviewContainer->previewForm();
    QVERIFY(pane);
    OvVideoViewer_dwr *viewer = pane->viewer();

    OvScriptedFileDialogs dialogs;
    dialogs.addAnswer({longClip, shortClip});
    QTest::mouseClick(ui->BtnAddFiles, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(page->titleCount(), 2, 60000);
    FfVideoModel *model = page->videoModel();
    QTRY_VERIFY_WITH_TIMEOUT(!model->isAddRunActive(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!viewer->isReadingSubtitles(), 10000);
    FfVideoModelItem *longTitle = model->itemByModelIndex(model->index(0, 0));
    FfVideoModelItem *shortTitle = model->itemByModelIndex(model->index(1, 0));
    FfVideoView *view = page->view();
    // A click on a title's length, away from its thumbnail's play button.
    const auto clickTitle = [view, model](int row) {
        const QRect cell = view->visualRect(model->index(row, 1));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    };

    // Selecting a title returns before its subtitles are read: they come from a worker.
    QSignalSpy read(viewer, &OvVideoViewer_dwr::subtitlesRead);
    clickTitle(0);
    QCOMPARE(pane->title(), longTitle);
    QVERIFY(viewer->isOverlayActive());
    QVERIFY(viewer->isReadingSubtitles());
    QCOMPARE(viewer->subtitleEndTime(), qint64(0));
    // Another title at once: what the first read finds goes nowhere.
    clickTitle(1);
    QCOMPARE(pane->title(), shortTitle);
    QVERIFY(viewer->isReadingSubtitles());
    QTRY_COMPARE_WITH_TIMEOUT(read.size(), 1, 20000);
    QVERIFY(QThreadPool::globalInstance()->waitForDone(20000));
    QTest::qWait(50);
    QCOMPARE(read.size(), 1);
    // Cue times count from the video's start, a few milliseconds into the file.
    QVERIFY2(qAbs(viewer->subtitleEndTime() - 7000) < 100,
             qPrintable(QString::number(viewer->subtitleEndTime())));

    // Played, the short title shows its own line, never the other title's.
    auto *previewTab = ui->frmMenuSelAndPreviewContainer->findChild<QToolButton *>(
        QStringLiteral("BtnPreviewSwitch"));
    QVERIFY(previewTab);
    QTest::mouseClick(previewTab, Qt::LeftButton);
    QVERIFY(viewer->isVisible());
    auto *play = pane->findChild<QPushButton *>(QStringLiteral("BtnPlay"));
    QVERIFY(play && play->isEnabled());
    QTest::mouseClick(play, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(viewer->subtitleText(), QString("Hello from the greeting"), 10000);
    if (qEnvironmentVariableIsSet("DW_SCREENSHOT_DIR")) {
        const QString dir = qEnvironmentVariable("DW_SCREENSHOT_DIR");
        QVERIFY(frame.grab().save(dir + "/titlelist_subtitle_window.png"));
        QVERIFY(pane->grab().save(dir + "/titlelist_subtitle_pane.png"));
    }

    // The long title, selected alone, gets its own subtitles.
    clickTitle(0);
    QTRY_COMPARE_WITH_TIMEOUT(read.size(), 2, 20000);
    QVERIFY2(qAbs(viewer->subtitleEndTime() - 58000) < 100,
             qPrintable(QString::number(viewer->subtitleEndTime())));
    // Titles removed while their subtitles are read leave nothing for the read to touch, and
    // nothing of it shows.
    clickTitle(1);
    QVERIFY(viewer->isReadingSubtitles());
    ui->actionClearAll->trigger();
    QCOMPARE(page->titleCount(), 0);
    QVERIFY(QThreadPool::globalInstance()->waitForDone(20000));
    QTest::qWait(50);
    QCOMPARE(read.size(), 2);
    QVERIFY(!viewer->isReadingSubtitles());
    QVERIFY(!viewer->isOverlayActive());
    QCOMPARE(viewer->subtitleEndTime(), qint64(0));
}

QTEST_MAIN(TestTitleListInWindow)
#include "tst_titlelistinwindow.moc"
