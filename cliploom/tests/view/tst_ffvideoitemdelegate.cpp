/*
 * Drives the title list's item delegates through a real, shown FfVideoView and checks row heights,
 * check boxes, play and track buttons and the pictures painted for them. Before every test init()
 * builds a new model and view, loads plain coloured button pictures and adds two titles, so
 * reading one pixel tells which picture was painted. Button positions come from the delegates' own
 * geometry by way of the two probe classes, so clicks follow the layout. The temporary directory
 * and the prepared fixture are shared by all tests; the model and the view are not.
 */
#include "titlelistfixture.h"

#include "ffvideoitemdelegate.h"
#include "ffvideoview.h"
#include "ovsettings.h"

#include <QMouseEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// Reaches the delegates' geometry, which is what the painting and the clicks use.
class InputProbe : public FfVideoItemInputDelegate
{
public:
    using FfVideoItemInputDelegate::checkRect;
    using FfVideoItemInputDelegate::thumbnailRect;
};
// A probe is made on the spot and given the view with setView(). It is not installed as a
// delegate, so calling it leaves the view as it was.
class TrackProbe : public FfAddTrackItemDelegate
{
public:
    using FfAddTrackItemDelegate::buttonRect;
};

// Painted pictures come back close to their colour (the style may blend them a little).
static bool near(const QColor &actual, const QColor &expected)
{
    // The limit is strict and holds for each channel: a difference of 47 passes, 48 does not. The
    // test colours lie well apart; Qt::red and Qt::darkRed, for example, differ by 127 in red.
    const bool close = qAbs(actual.red() - expected.red()) < 48 &&
                       qAbs(actual.green() - expected.green()) < 48 &&
                       qAbs(actual.blue() - expected.blue()) < 48;
    // The warning also comes up where a test expects near() to be false, so in the log it is not a
    // failure by itself.
    if (!close)
        qWarning() << "colour" << actual.name() << "is not near" << expected.name();
    return close;
}

class TestFfVideoItemDelegate : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void rowHeights_data();
    void rowHeights();
    void checkToggling();
    void playButton();
    void playAndPausePictures();
    void trackButtonGeometry();
    void trackButtons();
    void sizeHintsOfAllRows();

private:
    QString picture(const QString &name, QSize size, const QColor &colour);
    QStyleOptionViewItem optionFor(const QModelIndex &index) const;
    QPoint checkPoint(const QModelIndex &index) const;
    QPoint playPoint(const QModelIndex &index) const;
    QPoint trackButtonPoint(const QModelIndex &index) const;

    // Outlives the model and view of every test. The picture files in it are written again under
    // the same names by each init().
    QTemporaryDir m_dir;
    TitleListFixture m_titles;
    FfVideoModel *m_model = nullptr;
    FfVideoView *m_view = nullptr;
    // The title added first, which is in row 0 after init(). It belongs to the current test's
    // model and must not be used after cleanup().
    FfVideoItem *m_title = nullptr;
};

// Saves a picture of one flat colour in m_dir and returns its path; QImage takes the file format
// from the suffix in the name. If saving fails the path is empty, and so is that part of the
// joined text in init().
QString TestFfVideoItemDelegate::picture(const QString &name, QSize size, const QColor &colour)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    const QString path = m_dir.filePath(name);
    return image.save(path) ? path : QString();
}

void TestFfVideoItemDelegate::initTestCase()
{
    QVERIFY(m_dir.isValid());
    OvSettings::setSettingsFile(m_dir.filePath("settings.ini"));
    QVERIFY(m_titles.prepare(m_dir.path()));
}

void TestFfVideoItemDelegate::init()
{
    // The zoom variable belongs to the whole process. Clearing it here keeps a value from the
    // calling shell out of the sizes, and clearing it in cleanup() keeps one test's value out of
    // the next.
    qunsetenv("DISCWRIGHT_ZOOM_DPI");
    m_model = new FfVideoModel;
    m_view = new FfVideoView;
    m_view->setModel(m_model);
    // Both directions are needed: the view shows the model's rows, and the model asks its view for
    // default thumbnails.
    m_model->setFfVideoView(m_view);
    // A picture text is a list of paths joined by "*", two for play and pause and three for the
    // track buttons. The first picture of each text has a strong colour of its own, which is what
    // the pixel checks look for.
    m_view->setReportItemPlayImage(picture("play.png", QSize(20, 20), Qt::red) + "*" +
                                   picture("playh.png", QSize(20, 20), Qt::darkRed));
    m_view->setReportItemPauseImage(picture("pause.png", QSize(20, 20), Qt::green) + "*" +
                                    picture("pauseh.png", QSize(20, 20), Qt::darkGreen));
    // The third picture is the one trackButtons() expects once a list is full. The 16 x 16 size is
    // the base of the numbers in trackButtonGeometry().
    m_view->setItemAddTrackImage(picture("add.png", QSize(16, 16), Qt::cyan) + "*" +
                                 picture("addh.png", QSize(16, 16), Qt::darkCyan) + "*" +
                                 picture("addd.png", QSize(16, 16), Qt::gray));
    m_view->setItemEditTrackImage(picture("edit.png", QSize(16, 16), Qt::magenta) + "*" +
                                  picture("edith.png", QSize(16, 16), Qt::darkMagenta) + "*" +
                                  picture("editd.png", QSize(16, 16), Qt::gray));
    m_title = m_titles.addTitle(m_model);
    QVERIFY(m_title);
    QVERIFY(m_titles.addTitle(m_model));
    m_view->resize(700, 400);
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view));
    // With the pointer outside the view no row is hovered, so a pointer resting there by chance
    // cannot change which button picture is painted.
    QCursor::setPos(m_view->mapToGlobal(QPoint(-100, -100)));
}

void TestFfVideoItemDelegate::cleanup()
{
    // The view goes first, while the model it shows still exists.
    delete m_view;
    delete m_model;
    qunsetenv("DISCWRIGHT_ZOOM_DPI");
}

// The rectangle is in viewport coordinates, as mouse clicks and grabbed pictures are. It is empty
// for a row inside a collapsed parent, so tests that click on such rows expand them first;
// rowHeights() need not, because it reads nothing but size hints.
QStyleOptionViewItem TestFfVideoItemDelegate::optionFor(const QModelIndex &index) const
{
    QStyleOptionViewItem option;
    option.initFrom(m_view->viewport());
    option.rect = m_view->visualRect(index);
    return option;
}

QPoint TestFfVideoItemDelegate::checkPoint(const QModelIndex &index) const
{
    InputProbe probe;
    probe.setView(m_view);
    return probe.checkRect(optionFor(index), nullptr).center();
}

// Works in two steps: checkRect() is called just for the width taken by the check box, which
// thumbnailRect() needs to place the picture and its button. The slot is not used. If the button
// stays a null rectangle, which runs from 0 to -1, its centre is (0 + -1) / 2 = 0 both ways, a
// null point; playButton() tests for that.
QPoint TestFfVideoItemDelegate::playPoint(const QModelIndex &index) const
{
    InputProbe probe;
    probe.setView(m_view);
    int checkArea = 0;
    probe.checkRect(optionFor(index), &checkArea);
    int slot = 0;
    QRect button;
    probe.thumbnailRect(index, m_view->visualRect(index), checkArea, &slot, &button);
    return button.center();
}

// The result of buttonRect() is dropped, so the index must be a cell that has a button; otherwise
// the point means nothing.
QPoint TestFfVideoItemDelegate::trackButtonPoint(const QModelIndex &index) const
{
    TrackProbe probe;
    probe.setView(m_view);
    QRect button;
    probe.buttonRect(index, m_view->visualRect(index), &button);
    return button.center();
}

void TestFfVideoItemDelegate::rowHeights_data()
{
    QTest::addColumn<QByteArray>("zoom");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QList<int>>("heights"); // title, hidden title, container, track

    QTest::newRow("report 1.0") << QByteArray("1.0") << int(FfVideoView::ReportMode)
                                << QList<int>{40, 0, 35, 25};
    // Scaled heights lose their fraction: 35 * 1.5 = 52.5 becomes 52 and 25 * 1.5 = 37.5 becomes
    // 37.
    QTest::newRow("report 1.5") << QByteArray("1.5") << int(FfVideoView::ReportMode)
                                << QList<int>{60, 0, 52, 37};
    // In list mode a hidden title keeps the full 75, unlike in report mode where it shrinks to 0.
    QTest::newRow("list 1.0") << QByteArray("1.0") << int(FfVideoView::ListMode)
                              << QList<int>{75, 75, 58, 58};
}

void TestFfVideoItemDelegate::rowHeights()
{
    QFETCH(QByteArray, zoom);
    QFETCH(int, mode);
    QFETCH(QList<int>, heights);
    QVERIFY(m_titles.addTitle(m_model, true));
    // The zoom changes after the view has been built and shown, so it has to be read whenever a
    // size is asked for and not just once at the start.
    qputenv("DISCWRIGHT_ZOOM_DPI", zoom);
    m_view->setViewMode(FfVideoView::ViewMode(mode));
    QAbstractItemDelegate *delegate = m_view->itemDelegateForColumn(0);
    // The title added as hidden takes row 0 and pushes the titles from init() down, so the visible
    // title is read from row 1. The isHidden() check below guards this.
    const QModelIndex hidden = m_model->index(0, 0);
    const QModelIndex title = m_model->index(1, 0);
    const QModelIndex container = m_model->index(0, 0, title);
    const QModelIndex track = m_model->index(0, 0, container);
    QVERIFY(m_model->itemByModelIndex(hidden)->isHidden());
    QList<int> actual;
    for (const QModelIndex &index : {title, hidden, container, track})
        actual << delegate->sizeHint(optionFor(index), index).height();
    QCOMPARE(actual, heights);
    if (mode == FfVideoView::ReportMode && zoom == "1.0") {
        // The view lays its rows out by them.
        m_view->expandAll();
        // The tree lays out its rows with a delay, hence the retry. Once the title has its height
        // the same layout holds for the other two rows.
        QTRY_COMPARE(m_view->visualRect(title).height(), 40);
        QCOMPARE(m_view->visualRect(container).height(), 35);
        QCOMPARE(m_view->visualRect(track).height(), 25);
    }
}

// The steps lean on each other: the list goes from partially ticked to ticked to unticked, and the
// later checks expect it to be still unticked. A new step must leave it that way.
void TestFfVideoItemDelegate::checkToggling()
{
    // Titles have no box of their own; their track lists have one.
    const QModelIndex titleRow = m_model->index(0, 0);
    QVERIFY(!(m_model->flags(titleRow) & Qt::ItemIsUserCheckable));
    const QModelIndex title = m_model->index(0, 0, titleRow);
    auto state = [&] { return title.data(Qt::CheckStateRole).toInt(); };
    // One unticked track makes the list partially ticked.
    m_model->itemByModelIndex(m_model->index(0, 0, title))->setCheckState(Qt::Unchecked);
    QCOMPARE(state(), int(Qt::PartiallyChecked));
    // Without this the track list has no rectangle, and checkPoint() would give no usable place to
    // click.
    m_view->expand(titleRow);
    // A partially ticked box counts as not yet ticked, so the first click ticks the whole list and
    // the second one clears it.
    QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, checkPoint(title));
    QCOMPARE(state(), int(Qt::Checked));
    QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, checkPoint(title));
    QCOMPARE(state(), int(Qt::Unchecked));
    // A right button is not taken; the check state stays.
    QTest::mouseClick(m_view->viewport(), Qt::RightButton, {}, checkPoint(title));
    QCOMPARE(state(), int(Qt::Unchecked));

    // A double click on the box is consumed and changes nothing.
    QAbstractItemDelegate *delegate = m_view->itemDelegateForColumn(0);
    // Given to the delegate directly, so that its return value can be checked and no press or
    // release from the view mixes in.
    QMouseEvent doubleClick(QEvent::MouseButtonDblClick, QPointF(checkPoint(title)),
                            QPointF(m_view->viewport()->mapToGlobal(checkPoint(title))),
                            Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QStyleOptionViewItem option = optionFor(title);
    QVERIFY(delegate->editorEvent(&doubleClick, m_model, option, title));
    QCOMPARE(state(), int(Qt::Unchecked));
    // A left release elsewhere in the name cell is consumed too; a right one is not.
    const QPoint elsewhere(m_view->visualRect(title).right() - 5,
                           m_view->visualRect(title).center().y());
    // On a release the button is already up: it is named as the cause, while the set of buttons
    // still held is empty.
    QMouseEvent left(QEvent::MouseButtonRelease, QPointF(elsewhere), QPointF(elsewhere),
                     Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QVERIFY(delegate->editorEvent(&left, m_model, option, title));
    QMouseEvent right(QEvent::MouseButtonRelease, QPointF(elsewhere), QPointF(elsewhere),
                      Qt::RightButton, Qt::NoButton, Qt::NoModifier);
    QVERIFY(!delegate->editorEvent(&right, m_model, option, title));
    QCOMPARE(state(), int(Qt::Unchecked));

    // Space on the current name cell ticks; another key does not.
    m_view->setFocus();
    m_view->setCurrentIndex(title);
    QTest::keyClick(m_view, Qt::Key_Space);
    QCOMPARE(state(), int(Qt::Checked));
    QTest::keyClick(m_view, Qt::Key_Space);
    QCOMPARE(state(), int(Qt::Unchecked));
    QKeyEvent other(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QVERIFY(!delegate->editorEvent(&other, m_model, option, title));
}

void TestFfVideoItemDelegate::playButton()
{
    QSignalSpy play(m_view, &FfVideoView::triggerCurItemPlay);
    const QModelIndex second = m_model->index(1, 0);
    const QPoint button = playPoint(second);
    QVERIFY(m_view->visualRect(second).contains(button));
    QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, button);
    // The row becomes current within the click, but the play signal follows after a short delay,
    // so the next check has to wait for it.
    QCOMPARE(m_view->currentIndex().row(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(play.count(), 1, 2000);

    // Track lists have no thumbnail and so no button: a click there plays nothing.
    m_view->expandAll();
    const QModelIndex audio = m_model->index(0, 0, m_model->index(0, 0));
    QVERIFY(playPoint(audio).isNull() || !m_view->visualRect(audio).contains(playPoint(audio)));
    const QRect cell = m_view->visualRect(audio);
    QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {},
                      QPoint(cell.left() + 40, cell.center().y()));
    // Absence can be shown only after the play delay of 200 ms has passed; checking at once would
    // succeed even if a signal were on its way.
    QTest::qWait(300);
    QCOMPARE(play.count(), 1);
}

void TestFfVideoItemDelegate::playAndPausePictures()
{
    const QModelIndex first = m_model->index(0, 0);
    const QModelIndex second = m_model->index(1, 0);
    // A selected title shows its play button, which would spoil the plain colour sampled below.
    m_view->selectionModel()->clearSelection();
    // Grabbing paints the viewport anew, so a sample shows the current state without waiting for a
    // repaint.
    auto colourAt = [&](const QModelIndex &index) {
        return m_view->viewport()->grab().toImage().pixelColor(playPoint(index));
    };
    // The second title's bare thumbnail serves as reference. If it were red or green itself, the
    // later colour checks would prove nothing.
    const QColor plain = colourAt(second);
    QVERIFY(!near(plain, Qt::red) && !near(plain, Qt::green));

    // A playing title shows its pause button even when neither selected nor hovered.
    m_title->setPlayState(FfVideoModelItem::PlayState_Playing);
    QVERIFY(near(colourAt(first), Qt::green));
    // A title that is not playing shows its play button only when selected (or hovered).
    QCOMPARE(colourAt(second), plain);
    m_view->setCurrentIndex(second);
    QVERIFY(near(colourAt(second), Qt::red));
    m_title->setPlayState(FfVideoModelItem::PlayState_Stopped);
    QVERIFY(!near(colourAt(first), Qt::green));
}

void TestFfVideoItemDelegate::trackButtonGeometry()
{
    // A 16 x 16 picture at zoom 1.25 makes a 20 x 20 button at the cell's left, centred in its
    // height.
    qputenv("DISCWRIGHT_ZOOM_DPI", "1.25");
    TrackProbe probe;
    probe.setView(m_view);
    const QModelIndex title = m_model->index(0, 0);
    // Row 1 under a title is its subtitle list and column 4 the cell with the button. Nothing is
    // expanded, because buttonRect() is given made-up cells.
    const QModelIndex subtitles = m_model->index(1, 4, title);
    QRect button;
    QVERIFY(probe.buttonRect(subtitles, QRect(30, 100, 200, 35), &button));
    // 16 * 1.25 = 20 for each side, and the top is 100 + (35 - 20) / 2 = 107.5, cut to 107.
    QCOMPARE(button, QRect(30, 107, 20, 20));
    const QModelIndex track = m_model->index(0, 4, subtitles);
    QVERIFY(probe.buttonRect(track, QRect(0, 0, 200, 25), &button));
    QCOMPARE(button.size(), QSize(20, 20));
    // A title row has no button.
    QVERIFY(!probe.buttonRect(m_model->index(0, 4), QRect(0, 0, 200, 40), &button));
    // The rectangle still held the 20 x 20 button of the call before, so this shows that a refusal
    // also clears it.
    QVERIFY(button.isEmpty());
    // Without a picture there is none either.
    m_view->setItemEditTrackImage("/nonexistent/a.png*/nonexistent/b.png*/nonexistent/c.png");
    QVERIFY(!probe.buttonRect(track, QRect(0, 0, 200, 25), &button));
}

void TestFfVideoItemDelegate::trackButtons()
{
    QSignalSpy add(m_view, &FfVideoView::triggerCurItemAddTrack);
    QSignalSpy edit(m_view, &FfVideoView::triggerCurItemEditTrack);
    const QModelIndex title = m_model->index(0, 0);
    m_view->expandAll();
    const QModelIndex audio = m_model->index(0, 4, title);
    const QModelIndex subtitles = m_model->index(1, 4, title);
    // The cells are in column 4, but the parents are column 0 indexes, since child rows hang under
    // the first column.
    const QModelIndex track = m_model->index(0, 4, m_model->index(0, 0, title));
    m_view->scrollTo(track);

    QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, trackButtonPoint(audio));
    // Unlike play, the track commands are sent within the click, so no wait is needed.
    QCOMPARE(add.count(), 1);
    QCOMPARE(add.last().at(0).value<QModelIndex>().row(), 0);
    QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, trackButtonPoint(track));
    QCOMPARE(edit.count(), 1);
    // A press beside the button is consumed but commands nothing.
    const QRect cell = m_view->visualRect(audio);
    // At zoom 1.0 the button is 16 wide from the cell's left edge, so 60 pixels in is well beside
    // it.
    QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {},
                      QPoint(cell.left() + 60, cell.center().y()));
    QCOMPARE(add.count(), 1);

    // At the limit the disabled picture shows and a press adds nothing.
    QVERIFY(m_titles.fillSubtitles(m_model, m_title, 32));
    // Filling the list adds rows below it, so it is brought back into view. The index taken
    // earlier still serves because the list itself stays in row 1.
    m_view->scrollTo(subtitles);
    auto colourAt = [&](const QModelIndex &index) {
        return m_view->viewport()->grab().toImage().pixelColor(trackButtonPoint(index));
    };
    // The limit counts for each list separately: the subtitles are full, while the audio list
    // beside them still shows its normal picture.
    QVERIFY(near(colourAt(subtitles), Qt::gray));
    QVERIFY(near(colourAt(audio), Qt::cyan));
    QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, trackButtonPoint(subtitles));
    QCOMPARE(add.count(), 1);

    // Every event on a track row's Location cell is taken; on a title row none is.
    QAbstractItemDelegate *delegate = m_view->itemDelegateForColumn(4);
    QMouseEvent move(QEvent::MouseMove, QPointF(1, 1), QPointF(1, 1), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QStyleOptionViewItem option;
    option.rect = m_view->visualRect(track);
    QVERIFY(delegate->editorEvent(&move, m_model, option, track));
    option.rect = m_view->visualRect(m_model->index(0, 4));
    QVERIFY(!delegate->editorEvent(&move, m_model, option, m_model->index(0, 4)));
}

void TestFfVideoItemDelegate::sizeHintsOfAllRows()
{
    auto *delegate = qobject_cast<FfVideoItemDelegate *>(m_view->itemDelegateForColumn(0));
    QVERIFY(delegate);
    QSignalSpy hints(delegate, &QAbstractItemDelegate::sizeHintChanged);
    // An invalid index stands for the root, so the walk covers the whole model.
    delegate->updateAllSizeHints(QModelIndex());
    // Two titles, each with two lists of two tracks: 2 * (1 + 2 * (1 + 2)) rows, parents first.
    QCOMPARE(hints.count(), 14);
    QCOMPARE(hints.at(0).at(0).value<QModelIndex>(), m_model->index(0, 0));
    // The second signal belongs to the first title's audio list and not to the second title, so
    // the rows below a title follow it directly.
    QCOMPARE(hints.at(1).at(0).value<QModelIndex>(), m_model->index(0, 0, m_model->index(0, 0)));
}

// Q_OBJECT is used in a .cpp, so the generated moc code has to be included here, after the class.
QTEST_MAIN(TestFfVideoItemDelegate)
#include "tst_ffvideoitemdelegate.moc"
