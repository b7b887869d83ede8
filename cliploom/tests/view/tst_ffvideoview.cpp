/*
 * Tests the title list view together with its model: default thumbnails, column setup and widths,
 * the command signals behind the row buttons, file drops, mouse selection and the painted row
 * backgrounds. For each test init() joins a new model and view but adds no titles and does not
 * show the view, so tests add titles, and show the view where they need real geometry or painting.
 * The commands are checked by counting signals. Play, move and delete signals arrive with a delay,
 * so showing that one does not come takes a wait longer than that delay.
 */
#include "titlelistfixture.h"

#include "ffmediainputitem.h"
#include "ffvideomodel.h"
#include "ffvideoview.h"
#include "ovsettings.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QtTest>

class TestFfVideoView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void defaultThumbnails();
    void itemsWithoutPictureTakeTheDefaults();
    void bindsTheFiveColumnsOnce();
    void reportLayout_data();
    void reportLayout();
    void playButtonDefersPlayAndPausesAtOnce();
    void deferredCommandsMakeTheRowCurrent();
    void addTrackLimits();
    void dragsAndDrops();
    void rightClickSelects();
    void doubleClickReportsTheRow();
    void lastVisibleRowOfAGroup();
    void listModeRowBackgrounds();

private:
    QTemporaryDir m_dir;
    TitleListFixture m_titles;
    FfVideoModel *m_model = nullptr;
    FfVideoView *m_view = nullptr;
};

// RGB32 has no transparency and PNG loses nothing, so a colour read back from a saved picture can
// be compared exactly.
static QImage filled(QSize size, Qt::GlobalColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Looks the section up by column key, so the caller does not depend on column numbers. The view
// must already have its FfVideoModel.
static int sectionOf(FfVideoView *view, const char *key)
{
    return view->header()->sectionSize(view->ffVideoModel()->keyColumn(key));
}

void TestFfVideoView::initTestCase()
{
    QVERIFY(m_dir.isValid());
    OvSettings::setSettingsFile(m_dir.filePath("settings.ini"));
    QVERIFY(m_titles.prepare(m_dir.path()));
}

void TestFfVideoView::init()
{
    m_model = new FfVideoModel;
    m_titles.attach(m_model);
    m_view = new FfVideoView;
    m_view->setModel(m_model);
    m_model->setFfVideoView(m_view);
}

void TestFfVideoView::cleanup()
{
    // The view goes first, while the model it shows still exists.
    delete m_view;
    delete m_model;
}

void TestFfVideoView::defaultThumbnails()
{
    QTemporaryDir resources;
    // Set before the view exists and cleared at the end, since the variable belongs to the whole
    // process and would carry over to later tests.
    qputenv("DISCWRIGHT_RESOURCE_ROOT", resources.path().toUtf8());
    {
        // The inner block ends the view and the model while the resource directory and the
        // variable are still there.
        FfVideoView view;
        // A missing picture must not be remembered as a result: the same view finds video.png as
        // soon as it has been saved.
        QVERIFY(view.imgThumbVideoImage().isNull()); // no picture yet
        QVERIFY(filled(QSize(64, 48), Qt::red).save(resources.filePath("video.png")));
        QCOMPARE(view.imgThumbVideoImage().size(), QSize(64, 48));
        // Until a small picture is set, the small one comes from video.png too, as the red pixel
        // shows.
        QCOMPARE(view.imgThumbVideoImageSmall().pixelColor(0, 0), QColor(Qt::red));

        // The small picture has a cache of its own; a skin's picture replaces the default.
        const QString skin = resources.filePath("skin.png");
        QVERIFY(filled(QSize(20, 10), Qt::blue).save(skin));
        // The call above has already loaded the small default, so the setter has to drop that
        // cached picture. The large one must stay untouched by this.
        view.setThumbVideoImageSmall(skin);
        QCOMPARE(view.thumbVideoImageSmall(), skin);
        QCOMPARE(view.imgThumbVideoImageSmall().size(), QSize(20, 10));
        QCOMPARE(view.imgThumbVideoImage().size(), QSize(64, 48));
        // Loaded once and kept.
        QVERIFY(QFile::remove(resources.filePath("video.png")));
        QCOMPARE(view.imgThumbVideoImage().size(), QSize(64, 48));

        // Declared after the view and so destroyed before it; the model never holds a pointer to a
        // view that is gone.
        FfVideoModel model;
        QVERIFY(model.imgThumbVideoImage().isNull());
        model.setFfVideoView(&view);
        QCOMPARE(model.view(), &view);
        // The model keeps no defaults of its own but hands on the view's, including a picture set
        // by a skin.
        QCOMPARE(model.imgThumbVideoImageSmall().size(), QSize(20, 10));
    }
    qunsetenv("DISCWRIGHT_RESOURCE_ROOT");
}

void TestFfVideoView::itemsWithoutPictureTakeTheDefaults()
{
    QTemporaryDir resources;
    qputenv("DISCWRIGHT_RESOURCE_ROOT", resources.path().toUtf8());
    QVERIFY(filled(QSize(96, 72), Qt::green).save(resources.filePath("video.png")));
    FfVideoView view;
    FfVideoModel model;
    model.setFfVideoView(&view);
    // The braces set every field to zero, so the item sees nothing but the values filled in below.
    AVFileMediaInfo info{};
    info.duration = 3;
    info.hasVideo = 1;
    info.width = 160;
    info.height = 120;
    FfMediaInputItem item(&model, nullptr);
    // The null QImage stands for a file without a picture, which is the case where the default
    // steps in.
    QVERIFY(item.setFileInfo("/v/clip.mkv", &info, QImage(), false));
    QCOMPARE(item.thumbnail().size(), QSize(96, 72));
    // Half of 96 x 72 in both directions, so the 4:3 shape is kept.
    QCOMPARE(item.decorationThumbnail().size(), QSize(48, 36));
    QCOMPARE(item.decorationThumbnail().pixelColor(1, 1), QColor(Qt::green));

    // Without a view the model has no defaults: the item gets null pictures.
    FfVideoModel bare;
    FfMediaInputItem plain(&bare, nullptr);
    QVERIFY(plain.setFileInfo("/v/clip.mkv", &info, QImage(), false));
    QVERIFY(plain.thumbnail().isNull());
    qunsetenv("DISCWRIGHT_RESOURCE_ROOT");
}

void TestFfVideoView::bindsTheFiveColumnsOnce()
{
    QCOMPARE(m_view->ffVideoModel(), m_model);
    QCOMPARE(m_model->columnCount(), 5);
    QCOMPARE(m_model->keyColumn(FfVideoModelItem::ffvideo_column_name), 0);
    QCOMPARE(m_model->keyColumn(FfVideoModelItem::ffvideo_column_filepath), 4);
    QCOMPARE(m_view->viewMode(), FfVideoView::ReportMode);
    QVERIFY(!m_view->isHeaderHidden());
    // The name and file path columns have delegates of their own. For a column without one Qt
    // returns null here and the view's general delegate does the work.
    QVERIFY(m_view->itemDelegateForColumn(0) != m_view->itemDelegateForColumn(4));
    QVERIFY(m_view->itemDelegateForColumn(0));
    QVERIFY(m_view->itemDelegateForColumn(4));
    QVERIFY(!m_view->itemDelegateForColumn(1));

    // Setting the same model again must do nothing. A reset would show that the columns had been
    // built a second time.
    QSignalSpy resets(m_model, &QAbstractItemModel::modelAboutToBeReset);
    m_view->setModel(m_model);
    QCOMPARE(resets.count(), 0);
    QStandardItemModel other;
    // A model that is not an FfVideoModel is refused, and the current one stays bound.
    m_view->setModel(&other);
    QCOMPARE(m_view->model(), m_model);
    QCOMPARE(m_view->ffVideoModel(), m_model);

    // A second model takes the place of the first; rows of the first reach the view no more.
    FfVideoModel second;
    m_view->setModel(&second);
    QCOMPARE(m_view->ffVideoModel(), &second);
    QCOMPARE(second.columnCount(), 5);
    QVERIFY(m_titles.addTitle(m_model));
    // This is the row count of the second model, which stays empty although the first has just got
    // a title.
    QCOMPARE(m_view->model()->rowCount(), 0);
}

void TestFfVideoView::reportLayout_data()
{
    QTest::addColumn<int>("width");
    // The value -2 means that all five columns are collapsed to 0; the "zero sum" row uses it.
    QTest::addColumn<int>("userColumn"); // -1: no user resize
    QTest::addColumn<int>("userWidth");
    QTest::addColumn<int>("finalWidth");
    QTest::addColumn<QList<int>>("sizes");

    // These widths add up to 660 and are the base of the scaling: twice the width gives 1320 / 660
    // = 2 times each column.
    QTest::newRow("initial") << 660 << -1 << 0 << 660 << QList<int>{180, 100, 100, 100, 180};
    QTest::newRow("twice as wide") << 660 << -1 << 0 << 1320 << QList<int>{360, 200, 200, 200, 360};
    // Scaled to 33 the columns would be 9, 5, 5, 5 and 9. Instead each stops at a tenth of its
    // initial width, and together they take 66, more than the view has.
    QTest::newRow("too narrow keeps the minimums")
        << 660 << -1 << 0 << 33 << QList<int>{18, 10, 10, 10, 18};
    // 180 * 661 / 660 is 180.27, cut to 180, and the three middle columns stay at 100. The last
    // gets what is left: 661 - 480 = 181.
    QTest::newRow("odd width: last takes the rest")
        << 660 << -1 << 0 << 661 << QList<int>{180, 100, 100, 100, 181};
    // The user widened the first column; narrower than the stored sum, every column keeps
    // its stored width and together they are wider than the view.
    QTest::newRow("widened then narrowed")
        << 660 << 0 << 300 << 700 << QList<int>{300, 100, 100, 100, 180};
    // With the first column at 300 the stored sum is 300 + 3 * 100 + 180 = 780. The 700 of the row
    // above is less, so nothing is scaled there; 1560 is twice as much, so every column doubles.
    QTest::newRow("widened then wider")
        << 660 << 0 << 300 << 1560 << QList<int>{600, 200, 200, 200, 360};
    // Widths stored from collapsed sections carry no proportions: the initial layout holds.
    QTest::newRow("zero sum") << 660 << -2 << 0 << 1320 << QList<int>{360, 200, 200, 200, 360};
}

void TestFfVideoView::reportLayout()
{
    QFETCH(int, width);
    QFETCH(int, userColumn);
    QFETCH(int, userWidth);
    QFETCH(int, finalWidth);
    QFETCH(QList<int>, sizes);

    // Inside a window, so that no window manager holds the view to a minimum size.
    QWidget window;
    // Wider than the largest view width in the table, 1560, so the view fits inside the window.
    window.resize(2000, 400);
    m_view->setParent(&window);
    m_view->setGeometry(0, 0, width, 300);
    // The stored widths are the minimums here, not the header's own.
    m_view->header()->setMinimumSectionSize(1);
    window.show();
    // A hidden widget gets its resize event when it is shown, so the first layout at the starting
    // width has to be over before a user's resize is imitated.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    if (userColumn >= 0)
        m_view->header()->resizeSection(userColumn, userWidth);
    // With all widths at 0 the stored sum is 0 and there is nothing to divide by, so the result
    // must come from the initial widths instead.
    if (userColumn == -2) {
        for (int column = 0; column < 5; ++column)
            m_view->header()->resizeSection(column, 0);
    }
    m_view->resize(finalWidth, 300);
    // Makes sure the view really has the new width; otherwise wrong columns would be blamed on the
    // layout.
    QCOMPARE(m_view->width(), finalWidth);
    const char *const keys[] = {
        FfVideoModelItem::ffvideo_column_name, FfVideoModelItem::ffvideo_column_duration,
        FfVideoModelItem::ffvideo_column_trimmed_length,
        FfVideoModelItem::ffvideo_column_estimated_size, FfVideoModelItem::ffvideo_column_filepath};
    QList<int> actual;
    for (const char *key : keys)
        actual << sectionOf(m_view, key);
    // The window deletes its children when it goes out of scope, and cleanup() deletes the view as
    // well, so the view is taken out first. This stands before the comparison because a failed
    // QCOMPARE leaves the function at once.
    m_view->setParent(nullptr);
    QCOMPARE(actual, sizes);
}

void TestFfVideoView::playButtonDefersPlayAndPausesAtOnce()
{
    FfVideoItem *first = m_titles.addTitle(m_model);
    QVERIFY(m_titles.addTitle(m_model));
    const QModelIndex row0 = m_model->index(0, 0);
    const QModelIndex row1 = m_model->index(1, 0);
    QSignalSpy play(m_view, &FfVideoView::triggerCurItemPlay);
    QSignalSpy pause(m_view, &FfVideoView::triggerCurItemPause);

    // Not playing: the title becomes current and plays 200 ms later, not at once.
    QElapsedTimer clock;
    clock.start();
    // Calls what a click on the play button leads to, so the view need not be shown.
    m_view->triggerItemPlayEvent(row0);
    QCOMPARE(m_view->currentIndex().row(), 0);
    // selectedItems() counts rows and not cells, so one selected title gives 1 although it has
    // five columns.
    QCOMPARE(m_view->selectedItems().size(), 1);
    QCOMPARE(play.count(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(play.count(), 1, 2000);
    // The bound is 190 and not 200 because Qt's default coarse timers are accurate to 5 per cent
    // and may fire that much early.
    QVERIFY(clock.elapsed() >= 190);
    QCOMPARE(pause.count(), 0);

    // Playing and the sole selection: pause at once.
    first->setPlayState(FfVideoModelItem::PlayState_Playing);
    m_view->triggerItemPlayEvent(row0);
    QCOMPARE(pause.count(), 1);

    // Playing, but two rows selected: nothing.
    m_view->selectionModel()->select(row1, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QCOMPARE(m_view->selectedItems().size(), 2);
    m_view->triggerItemPlayEvent(row0);
    // Longer than the 200 ms delay, so a play signal sent by mistake would have arrived before the
    // counts are checked.
    QTest::qWait(300);
    QCOMPARE(pause.count(), 1);
    QCOMPARE(play.count(), 1);

    // Rows without an input record (track lists, tracks) have no play button.
    m_view->triggerItemPlayEvent(m_model->index(0, 0, row0));
    m_view->triggerItemPlayEvent(m_model->index(0, 0, m_model->index(0, 0, row0)));
    QTest::qWait(300);
    QCOMPARE(play.count(), 1);
}

void TestFfVideoView::deferredCommandsMakeTheRowCurrent()
{
    QVERIFY(m_titles.addTitle(m_model));
    QVERIFY(m_titles.addTitle(m_model));
    const QModelIndex row0 = m_model->index(0, 0);
    const QModelIndex row1 = m_model->index(1, 0);
    QSignalSpy down(m_view, &FfVideoView::triggerCurItemMoveDown);
    QSignalSpy up(m_view, &FfVideoView::triggerCurItemMoveUp);
    QSignalSpy remove(m_view, &FfVideoView::triggerCurItemDelete);

    m_view->triggerItemMoveUp(row0);   // the first row cannot go up
    m_view->triggerItemMoveDown(row1); // nor the last down
    m_view->triggerItemMoveDown(row0);
    // The row becomes current within the call and the signal follows later. That order matters
    // because the signals speak of the current item.
    QCOMPARE(m_view->currentIndex(), row0);
    m_view->triggerItemDelete(row1);
    QCOMPARE(m_view->currentIndex(), row1);
    // A track list cannot be removed.
    m_view->triggerItemDelete(m_model->index(0, 0, row0));
    // Waits for the command given last among those accepted. The move down was asked for earlier
    // with the same delay, so it can then be checked directly.
    QTRY_COMPARE_WITH_TIMEOUT(remove.count(), 1, 2000);
    QCOMPARE(down.count(), 1);
    // Gives the refused commands time to show up, counted from the last accepted one.
    QTest::qWait(250);
    QCOMPARE(up.count(), 0);
    QCOMPARE(remove.count(), 1);

    // Two clicks within the delay give two commands.
    m_view->triggerItemMoveUp(row1);
    // Each call needs a delay of its own: one shared timer, restarted by the second call, would
    // give a single signal. The view just announces the command and nothing here carries it out,
    // so row1 stays valid for both calls.
    m_view->triggerItemMoveUp(row1);
    QTRY_COMPARE_WITH_TIMEOUT(up.count(), 2, 2000);
}

void TestFfVideoView::addTrackLimits()
{
    FfVideoItem *title = m_titles.addTitle(m_model);
    QVERIFY(title);
    const QModelIndex titleIndex = m_model->index(0, 0);
    const QModelIndex audio = m_model->index(0, 0, titleIndex);
    const QModelIndex subtitles = m_model->index(1, 0, titleIndex);
    QSignalSpy add(m_view, &FfVideoView::triggerCurItemAddTrack);
    QSignalSpy edit(m_view, &FfVideoView::triggerCurItemEditTrack);

    // The number is the total the list has afterwards, not how many tracks are added. At 7 one
    // more fits, and at 8 the audio list is full; for subtitles the same step lies between 31 and
    // 32.
    QVERIFY(m_titles.fillAudioTracks(m_model, title, 7));
    QVERIFY(m_view->isItemAddTrackCanContinue(audio));
    m_view->triggerItemAddTrack(audio);
    QCOMPARE(add.count(), 1);
    QCOMPARE(add.last().at(0).value<QModelIndex>(), audio);
    QVERIFY(m_titles.fillAudioTracks(m_model, title, 8));
    QVERIFY(!m_view->isItemAddTrackCanContinue(audio));
    // The limit holds in the command itself and not just in the look of the button, so a direct
    // call is refused too.
    m_view->triggerItemAddTrack(audio);
    QCOMPARE(add.count(), 1);

    QVERIFY(m_titles.fillSubtitles(m_model, title, 31));
    QVERIFY(m_view->isItemAddTrackCanContinue(subtitles));
    QVERIFY(m_titles.fillSubtitles(m_model, title, 32));
    QVERIFY(!m_view->isItemAddTrackCanContinue(subtitles));
    m_view->triggerItemAddTrack(subtitles);
    QCOMPARE(add.count(), 1);
    QVERIFY(!m_view->isItemAddTrackCanContinue(QModelIndex()));

    const QModelIndex track = m_model->index(0, 0, audio);
    // The audio list is still full here, which does not matter: the limit stops adding, not
    // editing.
    m_view->triggerItemEditTrack(track);
    QCOMPARE(edit.count(), 1);
    QCOMPARE(edit.last().at(0).value<QModelIndex>(), track);
}

void TestFfVideoView::dragsAndDrops()
{
    m_view->setAcceptDrops(true); // as the title list page does
    QSignalSpy dropped(m_view, &FfVideoView::fileDropped);
    // Sends a drag enter and then the drop, as in a real drag, to the viewport, which is the
    // widget that receives such events in a scroll area. The mime data is only borrowed, so the
    // callers can keep it on the stack.
    auto drop = [&](QMimeData *data) {
        QDragEnterEvent entering(QPoint(10, 10), Qt::CopyAction | Qt::MoveAction, data,
                                 Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(m_view->viewport(), &entering);
        QDropEvent event(QPointF(10, 10), Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(m_view->viewport(), &event);
        return event.isAccepted();
    };
    auto enter = [&](QMimeData *data) {
        QDragEnterEvent event(QPoint(10, 10), Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton,
                              Qt::NoModifier);
        // Starts out refused, so the result is true only if a handler accepts the event.
        event.ignore();
        QCoreApplication::sendEvent(m_view->viewport(), &event);
        // The drag offers both copying and moving, and the view has to settle on copying, since a
        // source that is told its files were moved may remove them.
        return event.isAccepted() && event.dropAction() == Qt::CopyAction;
    };

    QMimeData files;
    files.setUrls({QUrl::fromLocalFile("/v/one.mp4"), QUrl::fromLocalFile("/v/two.mkv")});
    QVERIFY(enter(&files));
    QVERIFY(drop(&files));
    QCOMPARE(dropped.count(), 1);
    // One drop gives one signal with all its paths, in the order of the urls.
    QCOMPARE(dropped.last().at(0).toStringList(), (QStringList{"/v/one.mp4", "/v/two.mkv"}));

    // A web address names no file and is left out.
    QMimeData mixed;
    mixed.setUrls({QUrl("https://example.org/clip.mp4"), QUrl::fromLocalFile("/v/three.avi")});
    QVERIFY(drop(&mixed));
    QCOMPARE(dropped.count(), 2);
    QCOMPARE(dropped.last().at(0).toStringList(), QStringList{"/v/three.avi"});
    QMimeData web;
    web.setUrls({QUrl("https://example.org/clip.mp4")});
    // What counts is that no signal comes for an empty path list; whether such a drop is accepted
    // is left open.
    drop(&web);
    QCOMPARE(dropped.count(), 2);

    // Plain text is refused.
    QMimeData text;
    text.setText("/v/one.mp4");
    QVERIFY(!enter(&text));
    QVERIFY(!drop(&text));
    QCOMPARE(dropped.count(), 2);
}

void TestFfVideoView::rightClickSelects()
{
    QVERIFY(m_titles.addTitle(m_model));
    QVERIFY(m_titles.addTitle(m_model));
    m_view->resize(600, 300);
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view));
    // Qt sends this signal only under the CustomContextMenu policy. The test does not set it, so
    // the view has to do so itself.
    QSignalSpy menu(m_view, &QWidget::customContextMenuRequested);
    const QPoint at = m_view->visualRect(m_model->index(1, 2)).center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, m_view->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(m_view->viewport(), &event);
    QCOMPARE(menu.count(), 1);
    // The click was in column 2, but the whole row is selected and reported by its column 0 index.
    QCOMPARE(m_view->selectedItems(), QModelIndexList{m_model->index(1, 0)});

    // On a selected row the selection stays as it is.
    m_view->selectionModel()->select(m_model->index(0, 0),
                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Row 0 joins row 1 in the selection, and the second event again falls on row 1. Reducing the
    // selection here would make commands for several titles impossible from the menu.
    QCOMPARE(m_view->selectedItems().size(), 2);
    QContextMenuEvent again(QContextMenuEvent::Mouse, at, m_view->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(m_view->viewport(), &again);
    QCOMPARE(m_view->selectedItems().size(), 2);
    QCOMPARE(menu.count(), 2);
}

void TestFfVideoView::doubleClickReportsTheRow()
{
    QVERIFY(m_titles.addTitle(m_model));
    m_view->resize(600, 300);
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view));
    QSignalSpy doubled(m_view, &FfVideoView::doubleItemClicked);
    // Column 2 is chosen to show that the signal carries the very cell that was hit and not the
    // row's first cell.
    const QModelIndex cell = m_model->index(0, 2);
    const QPoint at = m_view->visualRect(cell).center();
    QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(m_view->viewport(), Qt::LeftButton, {}, at);
    // The single click before must not be reported, so just the double click counts.
    QCOMPARE(doubled.count(), 1);
    QCOMPARE(doubled.last().at(0).value<QModelIndex>(), cell);
}

void TestFfVideoView::lastVisibleRowOfAGroup()
{
    QVERIFY(m_titles.addTitle(m_model));
    const QModelIndex title = m_model->index(0, 0);
    const QModelIndex audio = m_model->index(0, 0, title);
    const QModelIndex subtitles = m_model->index(1, 0, title);
    const QModelIndex lastSubtitle = m_model->index(1, 0, subtitles);
    // The title is collapsed here, yet it does not count as the last row, and the subtitle list
    // below does. The answer thus looks at whether the list itself is expanded, not at whether its
    // title is.
    QVERIFY(!m_view->isItemVisibleGroupLastItem(title));
    QVERIFY(!m_view->isItemVisibleGroupLastItem(audio));
    QVERIFY(m_view->isItemVisibleGroupLastItem(subtitles)); // collapsed: the group ends here
    m_view->expand(subtitles);
    QVERIFY(!m_view->isItemVisibleGroupLastItem(subtitles));
    // The fixture gives each list two tracks, so row 1 is the last one and the group now ends
    // there.
    QVERIFY(m_view->isItemVisibleGroupLastItem(lastSubtitle));
    QVERIFY(!m_view->isItemVisibleGroupLastItem(m_model->index(0, 0, subtitles)));
}

void TestFfVideoView::listModeRowBackgrounds()
{
    QVERIFY(m_titles.addTitle(m_model));
    QVERIFY(m_titles.addTitle(m_model));
    auto save = [&](const char *name, Qt::GlobalColor colour) {
        const QString path = m_dir.filePath(name);
        return filled(QSize(12, 12), colour).save(path) ? path : QString();
    };
    const QString red = save("red.png", Qt::red);
    const QString green = save("green.png", Qt::green);
    const QString blue = save("blue.png", Qt::blue);
    const QString yellow = save("yellow.png", Qt::yellow);
    // The order is normal, hovered, selected: the checks below expect red for a plain row, green
    // under the cursor and blue when selected.
    m_view->setItemBgImage(red + "*" + green + "*" + blue);
    m_view->setItemBgImageBorder("2,2,2,2");
    // Two or four parts keep the pictures of the last good text.
    m_view->setItemBgImage(yellow + "*" + yellow);
    // Yellow is expected nowhere below, so if either of these texts were taken, the colour checks
    // would show it.
    m_view->setItemBgImage(yellow + "*" + yellow + "*" + yellow + "*" + yellow);
    m_view->setViewMode(FfVideoView::ListMode);
    QCOMPARE(m_view->viewMode(), FfVideoView::ListMode);
    m_view->resize(600, 400);
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view));
    // Waits until the rows have their list mode height, because the sample points are worked out
    // from the row rectangles.
    QTRY_COMPARE(m_view->visualRect(m_model->index(0, 0)).height(), 75);

    QCursor::setPos(m_view->mapToGlobal(QPoint(-50, -50)));
    auto backgroundOf = [&](int row) {
        const QRect cell = m_view->visualRect(m_model->index(row, 0));
        // The colours are compared exactly, so this point must lie where nothing but the
        // background is painted: clear of the row's contents, 100 pixels in and 4 below the top.
        return m_view->viewport()->grab().toImage().pixelColor(cell.left() + 100, cell.top() + 4);
    };
    QCOMPARE(backgroundOf(0), QColor(Qt::red));
    // Selected and under the cursor: the selected picture wins.
    m_view->selectItem(m_model->index(0, 0));
    QCursor::setPos(
        m_view->viewport()->mapToGlobal(m_view->visualRect(m_model->index(0, 0)).center()));
    // Blue is right whether or not the platform really moves the cursor, so this check can stand
    // before the skip below.
    QCOMPARE(backgroundOf(0), QColor(Qt::blue));
    QCOMPARE(backgroundOf(1), QColor(Qt::red));
    const QPoint over =
        m_view->viewport()->mapToGlobal(m_view->visualRect(m_model->index(1, 0)).center());
    QCursor::setPos(over);
    // Some platforms ignore setPos(). Only the last check depends on real hovering, so everything
    // above has been tested by the time the test is skipped.
    if (QCursor::pos() != over)
        QSKIP("this platform does not move the cursor, so hovering cannot be checked");
    QCOMPARE(backgroundOf(1), QColor(Qt::green));
}

QTEST_MAIN(TestFfVideoView)
#include "tst_ffvideoview.moc"
