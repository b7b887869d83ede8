/*
 * Checks FfVideoModel, a tree of titles whose two child rows hold audio tracks and subtitles,
 * against a small clip made on disk. initTestCase makes and probes the clip once, and its result
 * in m_info feeds the items that the tests build. init then builds a new model with its profiles
 * and columns for every test, and cleanup destroys them. Tests fill the tree through addTitle and
 * newAudioTrack, act on items or on model indexes, and compare rows, check states, signals and
 * size estimates. A QAbstractItemModelTester stays attached throughout, so an inconsistent index
 * or a wrong row notification fails a test that does not look for it.
 */
#include "clipfactory.h"

#include "ffaudiotrackitem.h"
#include "ffaudiotrackitemcontainer.h"
#include "ffmediainputitem.h"
#include "ffmediaoutputitem.h"
#include "ffmediaoutputitemcontainer.h"
#include "ffsubtitleitem.h"
#include "ffsubtitleitemcontainer.h"
#include "ffvideoitem.h"
#include "ffvideomodel.h"
#include "ffvideomodelitemcontainer.h"
#include "ovsettings.h"
#include "profilarymodel.h"

#include <QAbstractItemModelTester>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>

using Item = FfVideoModelItem;

// The position in this list is the column number used throughout the tests: 0 is the name, 3 the
// estimated size, 4 the location. The closing nullptr ends the list and is not a column, so the
// model reports 5 columns. Reordering the entries shifts the expected values in cellData_data and
// flagsAndHeaders.
static const char *const kShownColumns[] = {
    FfVideoModelItem::ffvideo_column_name,
    FfVideoModelItem::ffvideo_column_duration,
    FfVideoModelItem::ffvideo_column_trimmed_length,
    FfVideoModelItem::ffvideo_column_estimated_size,
    FfVideoModelItem::ffvideo_column_filepath,
    nullptr,
};

// Qt Test calls the private slots by name: initTestCase once, init and cleanup around every test
// function and every data row, and cellData_data to supply the rows of cellData. Helpers must
// therefore stay out of the slots section, or they would be run as tests.
class TestFfVideoModel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void treeShapeAndIndexes();
    void cellData_data();
    void cellData();
    void flagsAndHeaders();
    void sizeHintOfHiddenTitle();
    void checkStatesPropagate();
    void checkAllAndUncheckAll();
    void movesOfTitlesAndTracks();
    void refusedMovesChangeNothing();
    void insertAndRemoveNotifications();
    void removeAllKeepsHiddenRows();
    void removalOfItemThatIsNotAChild();
    void limitsHoldAndRefusedItemsAreFreed();
    void corruptStreamCountsAreClamped();
    void totalEstimateSizeCountsCheckedTracks();
    void usableOutputBaseName();

private:
    // Returns null when the title could not be made or inserted, so callers verify the result
    // before using it. A hidden title goes to row 0, a shown one to the end.
    FfVideoItem *addTitle(bool hidden = false);
    // Counts hidden rows too: with one hidden title at the top, the first shown title is at row 1.
    QModelIndex titleIndex(int row) const { return m_model->index(row, 0); }
    // The returned track is not yet in the list. The caller owns it until an insertion accepts it.
    FfAudioTrackItem *newAudioTrack(FfVideoItem *title, int streamIndex);

    // Deletes the directory with the clip and the settings file when the test object is destroyed,
    // so both last for all tests.
    QTemporaryDir m_dir;
    QString m_clip;
    // Filled once and shared by all tests. A test that needs other stream counts must change a
    // copy, as corruptStreamCountsAreClamped does.
    AVFileMediaInfo m_info{};
    QImage m_thumbnail;
    // Track records keep the address of this profile and not a copy, so it has to outlive the
    // model. As a member of the test object it does.
    COOutput m_videoProfile{};
    COOutput m_audioProfile{};
    // These three live for one test only: init creates them and cleanup deletes them.
    ProfilaryModel *m_profiles = nullptr;
    FfVideoModel *m_model = nullptr;
    QAbstractItemModelTester *m_tester = nullptr;
};

// A failed check here stops the whole run, because Qt Test executes no test function after a
// failed initTestCase. That suits the tests below, which all rest on the probed clip.
void TestFfVideoModel::initTestCase()
{
    QVERIFY(m_dir.isValid());
    OvSettings::setSettingsFile(m_dir.filePath("settings.ini"));
    m_clip = m_dir.filePath("title.mkv");
    QVERIFY(ClipFactory::makeTitleClip(m_clip));
    QVERIFY(ClipFactory::probe(m_clip, m_info, &m_thumbnail));
    // The row numbers in the tests depend on these counts: a new title has audio tracks at rows 0
    // and 1, and subtitles at rows 0 and 1.
    QCOMPARE(m_info.audioCount, 2);
    QCOMPARE(m_info.subtitleCount, 2);
    m_videoProfile.width = 720;
    m_videoProfile.height = 576;
    // This rate and the audio rate below are the inputs of the figures in
    // totalEstimateSizeCountsCheckedTracks. Changing either one changes the expected sizes there.
    m_videoProfile.videoBitRate = 5000000;
    std::strcpy(m_audioProfile.audioCodec, "mp2");
    m_audioProfile.audioChannels = 2;
    m_audioProfile.audioBitRate = 192000;
}

// A new model for every test means that no row, check state or output name carries over from the
// test before.
void TestFfVideoModel::init()
{
    m_profiles = new ProfilaryModel;
    m_model = new FfVideoModel;
    m_model->setProfileModel(m_profiles);
    m_model->setVideoProfile(&m_videoProfile);
    m_model->setAudioDefaultProfile(&m_audioProfile);
    m_model->setShownColumns(kShownColumns);
    // Attached after the columns are set, so it starts from a finished column layout. It rechecks
    // the model on the model's change signals and reports a violation as a failure of the running
    // test.
    m_tester = new QAbstractItemModelTester(m_model,
                                            QAbstractItemModelTester::FailureReportingMode::QtTest);
}

// Runs in the reverse order of init: the tester observes the model and the model was given the
// profiles, so each object goes before the one it refers to.
void TestFfVideoModel::cleanup()
{
    delete m_tester;
    delete m_model;
    delete m_profiles;
}

FfVideoItem *TestFfVideoModel::addTitle(bool hidden)
{
    FfVideoItem *title = m_model->createTitleItem(m_clip, &m_info, m_thumbnail, true);
    if (!title)
        return nullptr;
    // Set before the insertion, so the row is already hidden when views and the tester first hear
    // of it.
    title->setHidden(hidden);
    // The call returns how many items it accepted, so 1 means that the title is in the tree. A
    // refused item has been deleted by the call, which is why the failure path returns null and
    // does not touch the title again.
    if (m_model->insertItemsWithinLimit(m_model->virtualRoot(), {title}, hidden ? 0 : -1) != 1)
        return nullptr;
    return title;
}

// Builds a track as the title's own audio in three steps: the clip it comes from, the stream in
// it, then the record that ties both to the two profiles. streamIndex is a position in
// m_info.audio, so 0 or 1 for this clip.
FfAudioTrackItem *TestFfVideoModel::newAudioTrack(FfVideoItem *title, int streamIndex)
{
    FfAudioTrackItem *track = title->audioTrackItemContainer()->createAudioTrackItem();
    track->setFileInfo(m_clip, &m_info, QImage(), true);
    // The track is given the stream's own id, not its position in the array. treeShapeAndIndexes
    // finds the same id again in the track record.
    track->setAudioTrack(m_info.audio[streamIndex].streamId);
    track->initTrackInfo(TrackOwnAudio, &m_videoProfile, &m_audioProfile, QString());
    return track;
}

// Walks one branch from the title at row 1 down to a track, and compares index() with parent() at
// every level on the way.
void TestFfVideoModel::treeShapeAndIndexes()
{
    FfVideoItem *first = addTitle();
    FfVideoItem *second = addTitle();
    QVERIFY(first && second);

    QCOMPARE(m_model->rowCount(), 2);
    QCOMPARE(m_model->columnCount(), 5);
    const QModelIndex title = titleIndex(1);
    QCOMPARE(m_model->itemByModelIndex(title), second);
    QCOMPARE(m_model->rowCount(title), 2);
    QVERIFY(!m_model->parent(title).isValid());

    // The two lists have fixed places under a title: audio at row 0, subtitles at row 1. Many
    // tests reach a list by these numbers.
    const QModelIndex audio = m_model->index(0, 0, title);
    const QModelIndex subtitles = m_model->index(1, 0, title);
    QCOMPARE(m_model->itemByModelIndex(audio)->itemType(), int(Item::Type_AudioTrackItemContainer));
    QCOMPARE(m_model->itemByModelIndex(subtitles)->itemType(),
             int(Item::Type_SubtitleItemContainer));
    QCOMPARE(m_model->parent(audio), title);
    QCOMPARE(m_model->rowCount(audio), 2);
    QCOMPARE(m_model->rowCount(subtitles), 2);
    const QModelIndex track = m_model->index(1, 0, audio);
    QCOMPARE(m_model->itemByModelIndex(track)->itemType(), int(Item::Type_AudioTrackItem));
    QCOMPARE(m_model->itemByModelIndex(m_model->index(0, 0, subtitles))->itemType(),
             int(Item::Type_SubtitleTrackItem));
    QCOMPARE(m_model->parent(track), audio);
    QCOMPARE(m_model->rowCount(track), 0);
    // A row or column one past the end gives an invalid index: rows 0 and 1 exist under the title,
    // and columns 0 to 4 at the top.
    QVERIFY(!m_model->index(2, 0, title).isValid());
    QVERIFY(!m_model->index(0, 5).isValid());

    // The root, and the title's input item and outputs, which are held but are not rows.
    QVERIFY(!m_model->itemIndex(m_model->virtualRoot()).isValid());
    QVERIFY(!m_model->itemIndex(second->inputItem()).isValid());
    QVERIFY(!m_model->isItemValid(m_model->virtualRoot()));
    QVERIFY(!m_model->isItemValid(second->outputs()));
    QVERIFY(m_model->isItemValid(m_model->itemByModelIndex(track)));
    QVERIFY(m_model->isItemFirstLevelItem(title));
    QVERIFY(m_model->isItemSecondLevelItem(audio));
    QVERIFY(m_model->isItemFirstChild(audio));
    QVERIFY(m_model->isItemLastChild(subtitles));
    QVERIFY(m_model->isItemVirtualRootItem(QModelIndex()));
    // Both questions take the upper item first and the lower one second.
    QVERIFY(m_model->isAncestorItem(second, m_model->itemByModelIndex(track)));
    QVERIFY(m_model->isDescendantItem(second, m_model->itemByModelIndex(track)));
    QVERIFY(!m_model->isDescendantItem(first, m_model->itemByModelIndex(track)));
    // The order value puts the title's row above the lower 16 bits and adds the row of the list
    // below. The title at row 1 gives 1 x 65536 = 65536, and its subtitle list, also at row 1,
    // gives 65537. A list thus sorts after its own title and before the next one.
    QCOMPARE(m_model->getItemOrder(second), qint64(65536));
    QCOMPARE(m_model->getItemOrder(m_model->itemByModelIndex(subtitles)), qint64(65536 + 1));
    QCOMPARE(m_model->compareOrder(first, second), -1);

    // A title carries its track record, input record, output and track containers.
    QCOMPARE(second->trackInfo()->kind, int(TrackTitleVideo));
    QCOMPARE(second->trackInfo()->input, second->input());
    QCOMPARE(second->trackInfo()->output, &m_videoProfile);
    // With false all outputs count. With true only checked ones do, as checkStatesPropagate shows
    // once the title is unchecked.
    QCOMPARE(second->outputCount(false), 1);
    QVERIFY(second->output(0, false));
    QCOMPARE(FfMediaInputItem::localPath(*second->input()), m_clip);
    auto *ownTrack = static_cast<FfAudioTrackItem *>(m_model->itemByModelIndex(track));
    QCOMPARE(ownTrack->trackInfo()->kind, int(TrackOwnAudio));
    // The track's record points at the title's input for the source file, while its own input and
    // audio output are held in separate fields. The pointers are compared, so equal copies would
    // not pass.
    QCOMPARE(ownTrack->trackInfo()->input, second->input());
    QCOMPARE(ownTrack->trackInfo()->ownAudioInput, ownTrack->input());
    QCOMPARE(ownTrack->trackInfo()->ownAudioOutput, ownTrack->audioOutput());
    QCOMPARE(ownTrack->trackInfo()->ownAudioStreamId, m_info.audio[1].streamId);
}

// The path column names a row: t is the title, a and s are its audio and subtitle lists, and a
// digit after the letter is a row in that list, so a1 is the second audio track. The text <clip>
// stands for the clip's path, which cellData fills in. An empty QVariant means that the cell must
// return no value at all.
void TestFfVideoModel::cellData_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("role");
    QTest::addColumn<QVariant>("expected");

    const int left = int(Qt::AlignLeft | Qt::AlignVCenter);
    QTest::newRow("title name") << "t" << 0 << int(Qt::DisplayRole) << QVariant("title.mkv");
    QTest::newRow("title name tip") << "t" << 0 << int(Qt::ToolTipRole) << QVariant("<clip>");
    QTest::newRow("title name align") << "t" << 0 << int(Qt::TextAlignmentRole) << QVariant(left);
    // 2 is the number of Qt::Checked. A new title and its tracks start out checked.
    QTest::newRow("title check") << "t" << 0 << int(Qt::CheckStateRole) << QVariant(2);
    // The clip lasts 2.02 s and the cell shows whole seconds.
    QTest::newRow("title length") << "t" << 1 << int(Qt::DisplayRole) << QVariant("00:00:02");
    QTest::newRow("title length tip") << "t" << 1 << int(Qt::ToolTipRole) << QVariant("00:00:02");
    QTest::newRow("title trimmed") << "t" << 2 << int(Qt::DisplayRole) << QVariant("00:00:02");
    QTest::newRow("title location") << "t" << 4 << int(Qt::DisplayRole) << QVariant("<clip>");
    QTest::newRow("title location align")
        << "t" << 4 << int(Qt::TextAlignmentRole) << QVariant(left);
    QTest::newRow("title edit role") << "t" << 0 << int(Qt::EditRole) << QVariant();
    QTest::newRow("title size hint") << "t" << 3 << int(Qt::SizeHintRole) << QVariant(QSize(0, 25));
    QTest::newRow("audio list") << "a" << 0 << int(Qt::DisplayRole) << QVariant("Audio Track");
    QTest::newRow("audio list check") << "a" << 0 << int(Qt::CheckStateRole) << QVariant(2);
    // In the location column a list has a tip but no text, as the next row checks.
    QTest::newRow("audio list tip")
        << "a" << 4 << int(Qt::ToolTipRole) << QVariant("Add audio track");
    QTest::newRow("audio list location") << "a" << 4 << int(Qt::DisplayRole) << QVariant();
    QTest::newRow("audio list length") << "a" << 1 << int(Qt::DisplayRole) << QVariant();
    // A track is named by its language with the file name in brackets.
    QTest::newRow("english track")
        << "a0" << 0 << int(Qt::DisplayRole) << QVariant("English(title.mkv)");
    QTest::newRow("french track") << "a1" << 0 << int(Qt::ToolTipRole)
                                  << QVariant("French(title.mkv)");
    QTest::newRow("track check") << "a1" << 0 << int(Qt::CheckStateRole) << QVariant(2);
    QTest::newRow("track tip") << "a1" << 4 << int(Qt::ToolTipRole) << QVariant("Edit audio track");
    QTest::newRow("track length") << "a1" << 1 << int(Qt::DisplayRole) << QVariant();
    QTest::newRow("subtitle list") << "s" << 0 << int(Qt::DisplayRole) << QVariant("Subtitle");
    QTest::newRow("subtitle list tip")
        << "s" << 4 << int(Qt::ToolTipRole) << QVariant("Add subtitle");
    QTest::newRow("english subtitle")
        << "s0" << 0 << int(Qt::DisplayRole) << QVariant("English(title.mkv)");
    // "ger" is only an alternative code; subtitles do not search those, so the stream keeps
    // the interface language.
    QTest::newRow("ger subtitle") << "s1" << 0 << int(Qt::DisplayRole)
                                  << QVariant("English(title.mkv)");
    QTest::newRow("subtitle tip") << "s1" << 4 << int(Qt::ToolTipRole) << QVariant("Edit subtitle");
}

void TestFfVideoModel::cellData()
{
    QFETCH(QString, path);
    QFETCH(int, column);
    QFETCH(int, role);
    QFETCH(QVariant, expected);
    QVERIFY(addTitle());

    // Starts at the title's cell in the tested column and uses that cell as the parent further
    // down. For a1 with column 4 the steps are title cell (0, 4), list (0, 0) below it, then track
    // cell (1, 4). The model therefore has to find children under a parent index of any column,
    // not only column 0.
    QModelIndex index = m_model->index(0, column);
    if (path.size() >= 2) {
        const QModelIndex list = m_model->index(path.at(0) == 'a' ? 0 : 1, 0, index);
        index = m_model->index(path.at(1).digitValue(), column, list);
    } else if (path != "t") {
        index = m_model->index(path == "a" ? 0 : 1, column, index);
    }
    QVERIFY(index.isValid());
    if (expected.toString() == "<clip>")
        expected = m_clip;
    const QVariant value = m_model->data(index, role);
    // Compared first, because an invalid value also converts to an empty string and the text
    // comparison alone could not tell the two apart.
    QCOMPARE(value.isValid(), expected.isValid());
    if (expected.isValid())
        QCOMPARE(value.toString(), expected.toString());
}

void TestFfVideoModel::flagsAndHeaders()
{
    FfVideoItem *title = addTitle();
    QVERIFY(title);
    const Qt::ItemFlags base = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    const Qt::ItemFlags checkable = base | Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate;
    const QModelIndex titleRow = titleIndex(0);
    const QModelIndex audio = m_model->index(0, 0, titleRow);
    // A title's name cell is not checkable by the user, although the title has a check state. The
    // lists and their tracks are checkable, and only in column 0.
    QCOMPARE(m_model->flags(titleRow), base);
    QCOMPARE(m_model->flags(audio), checkable);
    QCOMPARE(m_model->flags(m_model->index(0, 3, titleRow)), base);
    QCOMPARE(m_model->flags(m_model->index(0, 0, audio)), checkable);
    QCOMPARE(m_model->flags(m_model->index(0, 4, audio)), base);
    QCOMPARE(m_model->flags(m_model->index(1, 0, m_model->index(1, 0, titleRow))), checkable);

    // The input and output rows of a title answer the title list columns by key.
    FfMediaOutputItem *output = static_cast<FfMediaOutputItem *>(title->outputs()->item(0));
    QCOMPARE(output->flags(FfVideoModelItem::ffvideo_column_output), Qt::ItemIsEditable);
    QCOMPARE(output->data(FfVideoModelItem::ffvideo_column_status, Qt::DisplayRole).toInt(), 36);
    QCOMPARE(output->data(FfVideoModelItem::ffvideo_column_status, Qt::TextAlignmentRole).toInt(),
             int(Qt::AlignCenter));
    QCOMPARE(title->outputs()->data(FfVideoModelItem::ffvideo_column_name, Qt::DisplayRole),
             QVariant("Outputs"));

    QCOMPARE(m_model->headerData(0, Qt::Horizontal), QVariant("File Name"));
    QCOMPARE(m_model->headerData(3, Qt::Horizontal), QVariant("File Size"));
    QCOMPARE(m_model->headerData(3, Qt::Horizontal, Qt::TextAlignmentRole).toInt(), 129);
    QVERIFY(!m_model->headerData(0, Qt::Vertical).isValid());
    QVERIFY(!m_model->headerData(5, Qt::Horizontal).isValid());
    QVERIFY(!m_model->headerData(0, Qt::Horizontal, Qt::ToolTipRole).isValid());
    // keyColumn and columnKey are the two directions of one mapping over the shown columns. A key
    // that is not shown and a null key both give -1, and a position past the end gives a null key.
    QCOMPARE(m_model->keyColumn("Trimmed Length"), 2);
    QCOMPARE(m_model->keyColumn(FfVideoModelItem::ffvideo_column_profile), -1);
    QCOMPARE(m_model->keyColumn(nullptr), -1);
    QCOMPARE(QByteArray(m_model->columnKey(4)), QByteArray("Location"));
    QVERIFY(!m_model->columnKey(5));
}

void TestFfVideoModel::sizeHintOfHiddenTitle()
{
    // The row height follows this factor. It is 25 without the variable, and 25 x 1.5 = 37.5 loses
    // its fraction, which gives 37.
    qputenv("DISCWRIGHT_ZOOM_DPI", "1.5");
    QVERIFY(addTitle(true));
    QVERIFY(addTitle());
    QCOMPARE(m_model->getHiddenItemsCount(), 1);
    for (int column = 0; column < 5; ++column) {
        // A hidden title stays a row of the model and is collapsed by an empty size in every
        // column.
        QCOMPARE(m_model->data(m_model->index(0, column), Qt::SizeHintRole).toSize(), QSize(0, 0));
        QCOMPARE(m_model->data(m_model->index(1, column), Qt::SizeHintRole).toSize(), QSize(0, 37));
    }
    // The environment belongs to the whole process, so the variable would otherwise still scale
    // the rows in later tests.
    qunsetenv("DISCWRIGHT_ZOOM_DPI");
}

void TestFfVideoModel::checkStatesPropagate()
{
    FfVideoItem *title = addTitle();
    QVERIFY(title);
    FfAudioTrackItemContainer *audio = title->audioTrackItemContainer();
    // A third track makes the mixed states below possible: after one is unchecked, two remain
    // checked.
    QVERIFY(m_model->insertItemsWithinLimit(audio, {newAudioTrack(title, 0)}, -1) == 1);
    QCOMPARE(audio->itemCount(), 3);
    QSignalSpy changed(m_model, &QAbstractItemModel::dataChanged);

    // Unchecking one of three tracks makes the list and the title partially checked.
    const QModelIndex audioIndex = m_model->index(0, 0, titleIndex(0));
    QVERIFY(m_model->setData(m_model->index(1, 0, audioIndex), Qt::Unchecked, Qt::CheckStateRole));
    QCOMPARE(audio->item(1)->checkState(), Qt::Unchecked);
    QCOMPARE(audio->checkState(), Qt::PartiallyChecked);
    QCOMPARE(title->checkState(), Qt::PartiallyChecked);
    // One change reports at least three cells: the track, its list and the title.
    QVERIFY(changed.count() >= 3);
    QCOMPARE(title->outputCount(true), 1); // a partial state is not pushed to the outputs

    // Checking the last unchecked track turns the list and then the title back to checked, the
    // same upward path as before.
    audio->item(1)->setCheckState(Qt::Checked);
    QCOMPARE(audio->checkState(), Qt::Checked);
    QCOMPARE(title->checkState(), Qt::Checked);

    // A partial state on the list changes no track.
    audio->setCheckState(Qt::PartiallyChecked);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(audio->item(i)->checkState(), Qt::Checked);

    // Mixed tracks, then the list checked: every track follows, each telling its own cell.
    audio->item(0)->setCheckState(Qt::Unchecked);
    audio->item(2)->setCheckState(Qt::Unchecked);
    // Drops the signals of the setup, so the counts below belong to the single call that follows.
    changed.clear();
    audio->setCheckState(Qt::Checked);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(audio->item(i)->checkState(), Qt::Checked);
    QCOMPARE(title->checkState(), Qt::Checked);
    int trackCells = 0;
    int listCells = 0;
    for (const QList<QVariant> &arguments : std::as_const(changed)) {
        const QModelIndex cell = arguments.at(0).value<QModelIndex>();
        if (cell.parent() == audioIndex)
            ++trackCells;
        else if (cell == audioIndex)
            ++listCells;
    }
    // Tracks 0 and 2 change and report, while track 1 was already checked and stays silent. The
    // list reports once, not once more for every track that follows it.
    QCOMPARE(trackCells, 2);
    QCOMPARE(listCells, 1);

    // The list unchecked unchecks the title, which pushes the state to its outputs.
    audio->setCheckState(Qt::Unchecked);
    QCOMPARE(title->checkState(), Qt::Unchecked);
    QCOMPARE(title->outputCount(true), 0);
    // The output still exists but is unchecked, so it is found only when unchecked outputs are
    // included.
    QVERIFY(!title->output(0, true));
    QVERIFY(title->output(0, false));
}

void TestFfVideoModel::checkAllAndUncheckAll()
{
    m_model->checkAll(); // nothing to do on an empty list
    // With no titles both questions are true at once, since no row contradicts either of them. A
    // caller cannot conclude from a true answer that a title exists.
    QVERIFY(m_model->isAllFirstLevelItemStatus(Qt::Unchecked));
    QVERIFY(m_model->isAllFirstLevelItemStatus(Qt::Checked));

    QVERIFY(addTitle());
    QVERIFY(addTitle());
    m_model->uncheckAll();
    QVERIFY(m_model->isAllFirstLevelItemStatus(Qt::Unchecked));
    // The root has no row, but it keeps a state that follows from the titles, just as a title's
    // state follows from its lists.
    QVERIFY(m_model->isVirtualRootUnchecked());
    for (int row = 0; row < 2; ++row) {
        FfVideoModelItem *title = m_model->itemByModelIndex(titleIndex(row));
        for (int list = 0; list < 2; ++list) {
            QCOMPARE(title->item(list)->checkState(), Qt::Unchecked);
            for (int i = 0; i < title->item(list)->itemCount(); ++i)
                QCOMPARE(title->item(list)->item(i)->checkState(), Qt::Unchecked);
        }
    }
    m_model->checkAll();
    QVERIFY(m_model->isAllFirstLevelItemStatus(Qt::Checked));
    QVERIFY(m_model->isVirtualRootChecked());
    m_model->uncheckIndex(titleIndex(1));
    QCOMPARE(m_model->itemByModelIndex(titleIndex(1))->checkState(), Qt::Unchecked);
    QVERIFY(!m_model->isAllFirstLevelItemStatus(Qt::Checked));
    // One title checked and one unchecked leave the root partially checked.
    QCOMPARE(m_model->virtualRoot()->checkState(), Qt::PartiallyChecked);
}

void TestFfVideoModel::movesOfTitlesAndTracks()
{
    // One hidden row (the opening film) and titles at rows 1 to 3.
    FfVideoItem *a = addTitle();
    FfVideoItem *b = addTitle();
    FfVideoItem *c = addTitle();
    // Added last but placed at row 0, so the rows now read film, a, b, c.
    FfVideoItem *film = addTitle(true);
    QVERIFY(a && b && c && film);
    QCOMPARE(m_model->getHiddenItemsCount(), 1);
    QCOMPARE(m_model->itemByModelIndex(titleIndex(0)), film);

    // A move returns the new row, or -1 when nothing moved. Row 1 is already the highest place a
    // shown title can take below the hidden row.
    QCOMPARE(m_model->moveUp(titleIndex(1)), -1);
    QCOMPARE(m_model->moveTop(titleIndex(1)), -1);
    // The top for a shown title is row 1, not 0. The order becomes film, c, a, b, and the moveUp
    // after it gives film, c, b, a.
    QCOMPARE(m_model->moveTop(titleIndex(3)), 1);
    QCOMPARE(m_model->itemByModelIndex(titleIndex(1)), c);
    QCOMPARE(m_model->itemByModelIndex(titleIndex(2)), a);
    QCOMPARE(m_model->moveUp(titleIndex(3)), 2);
    QCOMPARE(m_model->itemByModelIndex(titleIndex(2)), b);
    // The opening film stays above the shown titles.
    QCOMPARE(m_model->moveDown(titleIndex(0)), -1);
    QCOMPARE(m_model->moveBottom(titleIndex(0)), -1);
    QCOMPARE(m_model->moveTop(titleIndex(0)), -1);
    QCOMPARE(m_model->itemByModelIndex(titleIndex(0)), film);
    // From film, c, b, a this gives film, b, c, a, and the moveBottom after it gives film, c, a,
    // b.
    QCOMPARE(m_model->moveDown(titleIndex(1)), 2);
    QCOMPARE(m_model->moveBottom(titleIndex(1)), 3);
    QCOMPARE(m_model->moveDown(titleIndex(3)), -1);

    const QModelIndex audio = m_model->index(0, 0, titleIndex(2));
    FfVideoModelItem *second = m_model->itemByModelIndex(m_model->index(1, 0, audio));
    // A track list has no hidden rows here, so its top is row 0.
    QCOMPARE(m_model->moveTop(m_model->index(1, 0, audio)), 0);
    QCOMPARE(m_model->itemByModelIndex(m_model->index(0, 0, audio)), second);

    m_model->removeHiddenItems();
    QCOMPARE(m_model->getHiddenItemsCount(), 0);
    QCOMPARE(m_model->rowCount(), 3);
    QVERIFY(m_model->hasItemToShow());
}

void TestFfVideoModel::refusedMovesChangeNothing()
{
    FfVideoItem *title = addTitle();
    QVERIFY(title);
    FfAudioTrackItemContainer *audio = title->audioTrackItemContainer();
    FfVideoModelItem *first = audio->item(0);
    FfVideoModelItem *last = audio->item(1);
    // A move takes the row out and puts it back in, so a count of zero shows that a refused move
    // stopped before the removal.
    QSignalSpy removed(m_model, &QAbstractItemModel::rowsRemoved);

    QCOMPARE(audio->moveDown(last), -1);
    QCOMPARE(audio->moveUp(first), -1);
    QCOMPARE(audio->moveTo(first, 0), -1);
    QCOMPARE(audio->moveTo(first, 2), -1); // beyond the last row: the track must not be lost
    QCOMPARE(audio->moveTo(first, -1), -1);
    QCOMPARE(audio->moveTop(title), -1); // not a child
    QCOMPARE(removed.count(), 0);
    QCOMPARE(audio->itemCount(), 2);
    QCOMPARE(audio->item(0), first);

    // The same two tracks do move when the target exists, which shows that the refusals above left
    // the list usable.
    QCOMPARE(audio->moveDown(first), 1);
    QCOMPARE(audio->item(1), first);
    QCOMPARE(audio->moveBottom(first), -1);
    QCOMPARE(m_model->moveTop(m_model->index(1, 0, m_model->index(0, 0, titleIndex(0)))), 0);
    QCOMPARE(audio->item(0), first);
    // A track list is not inside a container of its own: it cannot move.
    QCOMPARE(m_model->moveDown(m_model->index(0, 0, titleIndex(0))), -1);
    // True even for the only title, which has nowhere to go. The answer does not promise that a
    // move will change a row.
    QVERIFY(m_model->isMoveCanPerformed(titleIndex(0)));
    QVERIFY(!m_model->isMoveCanPerformed(QModelIndex()));
}

void TestFfVideoModel::insertAndRemoveNotifications()
{
    FfVideoItem *title = addTitle();
    QVERIFY(title);
    FfAudioTrackItemContainer *audio = title->audioTrackItemContainer();
    QSignalSpy inserted(m_model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(m_model, &QAbstractItemModel::rowsRemoved);

    const QList<FfVideoModelItem *> three{newAudioTrack(title, 0), newAudioTrack(title, 1),
                                          newAudioTrack(title, 0)};
    // Three tracks go in with one call and one signal. The list held two, so the new rows run from
    // 2 to 2 + 3 - 1 = 4.
    QVERIFY(audio->insertItemsNotify(three, -1));
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(inserted.at(0).at(0).value<QModelIndex>(), m_model->index(0, 0, titleIndex(0)));
    QCOMPARE(inserted.at(0).at(1).toInt(), 2);
    QCOMPARE(inserted.at(0).at(2).toInt(), 4);

    // An empty list of items is refused without a signal.
    QVERIFY(!audio->insertItemsNotify({}, -1));
    FfAudioTrackItem *extra = newAudioTrack(title, 0);
    // Position 6 is past the end of the five rows. Unlike insertItemsWithinLimit, this call leaves
    // a refused item with the caller, so the test deletes it.
    QVERIFY(!audio->insertItemsNotify({extra}, 6));
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(audio->itemCount(), 5);
    delete extra;

    QVERIFY(audio->removeItemNotify(three.at(1), true));
    QCOMPARE(removed.count(), 1);
    // The middle one of the three tracks stood at row 2 + 1 = 3.
    QCOMPARE(removed.at(0).at(1).toInt(), 3);
    QCOMPARE(audio->itemCount(), 4);

    // The list's name follows its count.
    while (audio->itemCount() > 0)
        QVERIFY(audio->removeItemNotify(audio->item(0), true));
    QCOMPARE(m_model->data(m_model->index(0, 0, titleIndex(0))).toString(),
             QString("No Audio Track"));
    QCOMPARE(m_model->data(m_model->index(1, 0, titleIndex(0))).toString(), QString("Subtitle"));

    // Moving a title is a removal and an insertion, and the title keeps its identity.
    FfVideoItem *second = addTitle();
    // addTitle has just inserted a row, so both spies are emptied before the move is counted.
    inserted.clear();
    removed.clear();
    QCOMPARE(m_model->moveTop(titleIndex(1)), 0);
    QCOMPARE(removed.count(), 1);
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(m_model->itemByModelIndex(titleIndex(0)), second);
    QCOMPARE(m_model->moveBottom(titleIndex(0)), 1);
    QCOMPARE(m_model->moveUp(titleIndex(1)), 0);
}

void TestFfVideoModel::removeAllKeepsHiddenRows()
{
    QVERIFY(addTitle(true));
    QSignalSpy aboutToRemove(m_model, &QAbstractItemModel::rowsAboutToBeRemoved);
    // Succeeds although there is nothing to remove.
    QVERIFY(m_model->removeAll()); // nothing below the hidden row: no notification
    QCOMPARE(aboutToRemove.count(), 0);
    QVERIFY(!m_model->hasItemToShow());
    for (int i = 0; i < 4; ++i)
        QVERIFY(addTitle());
    QVERIFY(m_model->hasItemToShow());
    QVERIFY(m_model->removeAll());
    // The four shown titles go as one range, rows 1 to 4, below the hidden row 0.
    QCOMPARE(aboutToRemove.count(), 1);
    QCOMPARE(aboutToRemove.at(0).at(1).toInt(), 1);
    QCOMPARE(aboutToRemove.at(0).at(2).toInt(), 4);
    QCOMPARE(m_model->rowCount(), 1);
    QVERIFY(m_model->itemByModelIndex(titleIndex(0))->isHidden());
    QCOMPARE(m_model->getHiddenItemsCount(), 1);
}

void TestFfVideoModel::removalOfItemThatIsNotAChild()
{
    FfVideoItem *title = addTitle();
    QVERIFY(title);
    FfAudioTrackItemContainer *audio = title->audioTrackItemContainer();
    FfSubtitleItemContainer *subtitles = title->subtitleItemContainer();
    // QPointer becomes null when its object is deleted, so the checks can tell a removed item from
    // a deleted one without touching freed memory.
    QPointer<FfVideoModelItem> subtitle = subtitles->item(0);

    // Another container's child is neither removed nor deleted.
    QVERIFY(!audio->removeItem(subtitle, true));
    QVERIFY(!audio->removeItemNotify(subtitle, true));
    QVERIFY(subtitle);
    QCOMPARE(subtitles->itemCount(), 2);
    // With two tracks the valid rows are 0 and 1. The values on either side of them are refused.
    QVERIFY(!audio->removeItem(-1));
    QVERIFY(!audio->removeItem(2));
    QCOMPARE(audio->itemCount(), 2);

    QPointer<FfVideoModelItem> track = audio->item(1);
    // Removal by row also deletes the item, so the pointer is null afterwards.
    QVERIFY(audio->removeItem(1));
    QVERIFY(!track);
    QCOMPARE(audio->itemCount(), 1);
}

void TestFfVideoModel::limitsHoldAndRefusedItemsAreFreed()
{
    FfVideoItem *title = addTitle();
    QVERIFY(title);
    FfAudioTrackItemContainer *audio = title->audioTrackItemContainer();
    QList<FfVideoModelItem *> tracks;
    QList<QPointer<FfVideoModelItem>> watched;
    for (int i = 0; i < 7; ++i) {
        tracks.append(newAudioTrack(title, i % 2));
        watched.append(tracks.last());
    }
    // Two tracks are already there and the limit is eight, so six of the seven fit. They are taken
    // from the front: the first one survives and the last one is freed.
    QCOMPARE(m_model->insertItemsWithinLimit(audio, tracks, -1), 6);
    QCOMPARE(audio->itemCount(), FfVideoModel::kMaxAudioTracks);
    QVERIFY(!watched.last());
    QVERIFY(watched.first());
    QPointer<FfVideoModelItem> ninth = newAudioTrack(title, 0);
    // A full list takes nothing even at position 0, and the refused track is still freed.
    QCOMPARE(m_model->insertItemsWithinLimit(audio, {ninth.data()}, 0), 0);
    QVERIFY(!ninth);

    FfSubtitleItemContainer *subtitles = title->subtitleItemContainer();
    QList<FfVideoModelItem *> more;
    for (int i = 0; i < 31; ++i) {
        FfSubtitleItem *subtitle = subtitles->createSubtitleItem();
        subtitle->setFileInfo(m_clip, &m_info, QImage(), true);
        QVERIFY(subtitle->initTrackInfo(TrackOwnSubtitle, &m_videoProfile, nullptr, QString()));
        more.append(subtitle);
    }
    // Taken before the insertion, since afterwards the last entry of the list is a pointer to a
    // freed item.
    QPointer<FfVideoModelItem> lastSubtitle = more.last();
    // 2 + 31 would make 33, one above the limit of 32.
    QCOMPARE(m_model->insertItemsWithinLimit(subtitles, more, -1), 30);
    QCOMPARE(subtitles->itemCount(), FfVideoModel::kMaxSubtitles);
    QVERIFY(!lastSubtitle);

    QList<FfVideoModelItem *> titles;
    for (int i = 0; i < 99; ++i)
        titles.append(m_model->createTitleItem(m_clip, &m_info, QImage(), false));
    QPointer<FfVideoModelItem> hundredth = titles.last();
    // One title is already there and 99 more are offered, so 98 fit and the limit is 99.
    QCOMPARE(m_model->insertItemsWithinLimit(m_model->virtualRoot(), titles, -1), 98);
    QCOMPARE(m_model->rowCount(), FfVideoModel::kMaxTitles);
    QVERIFY(!hundredth);
}

void TestFfVideoModel::corruptStreamCountsAreClamped()
{
    // Only the copy is altered, and it outlives the title built from it.
    AVFileMediaInfo info = m_info;
    info.audioCount = 12;
    info.subtitleCount = 40;
    // Fills all remaining array slots with the two real streams in turn, so a title that reads
    // past the first two still finds valid entries. The loop runs to the size of the array, not to
    // the false count.
    for (int i = 2; i < AVFileMediaInfo::kMaxAudioStreams; ++i)
        info.audio[i] = info.audio[i % 2];
    for (int i = 2; i < AVFileMediaInfo::kMaxSubtitleStreams; ++i)
        info.subtitle[i] = info.subtitle[i % 2];
    FfVideoItem *title = m_model->createTitleItem(m_clip, &info, QImage(), false);
    QVERIFY(title);
    QCOMPARE(title->audioTrackItemContainer()->itemCount(), 8);
    QCOMPARE(title->subtitleItemContainer()->itemCount(), 32);
    // The title was never put into the tree, so the test still owns it.
    delete title;
}

void TestFfVideoModel::totalEstimateSizeCountsCheckedTracks()
{
    QCOMPARE(m_model->totalEstimateSize(), quint64(0));
    FfVideoItem *title = addTitle();
    QVERIFY(title);
    FfAudioTrackItemContainer *audio = title->audioTrackItemContainer();
    QCOMPARE(m_model->insertItemsWithinLimit(audio, {newAudioTrack(title, 0)}, -1), 1);
    audio->item(2)->setCheckState(Qt::Unchecked);
    // With a partly checked audio list and no subtitles the title itself still counts in the
    // total.
    title->subtitleItemContainer()->setCheckState(Qt::Unchecked);
    QCOMPARE(audio->checkState(), Qt::PartiallyChecked);

    // 2 whole seconds of the 2.02 s clip: its probed rate (about 1 Mbit/s) is below the
    // output's 5 Mbit/s and below 2 Mbit/s, so the 5 Mbit/s cap holds: 1,250,000 bytes x 1.15.
    QVERIFY(m_info.bitRate > 500000 && m_info.bitRate < 2000000);
    QCOMPARE(title->calcEstimateSize(), quint64(1437500));
    // A track: 2 s x 192,000 bit/s = 48,000 bytes x 1.05.
    QCOMPARE(audio->item(0)->calcEstimateSize(), quint64(50400));
    QCOMPARE(title->subtitleItemContainer()->item(0)->calcEstimateSize(), quint64(0));
    // 1,437,500 for the title plus two checked tracks at 50,400 makes 1,538,300. The third track
    // is unchecked and adds nothing.
    QCOMPARE(m_model->totalEstimateSize(), quint64(1437500 + 2 * 50400));

    QVERIFY(addTitle());
    // The second title has its subtitles checked and they add nothing either. Two titles and four
    // tracks make 3,076,600.
    QCOMPARE(m_model->totalEstimateSize(), quint64(2 * 1437500 + 4 * 50400));
}

void TestFfVideoModel::usableOutputBaseName()
{
    FfVideoItem *first = addTitle();
    FfVideoItem *second = addTitle();
    QVERIFY(first && second);
    const QModelIndex profile = m_profiles->defaultIndex();
    auto *firstOutput = static_cast<FfMediaOutputItem *>(first->outputs()->item(0));
    auto *secondOutput = static_cast<FfMediaOutputItem *>(second->outputs()->item(0));
    // The order matters: the first output gets the plain name, and the second finds it taken and
    // becomes clip-1.
    firstOutput->setOutputName(profile, "clip");
    secondOutput->setOutputName(profile, "clip");
    const QString extension = firstOutput->extension();
    QVERIFY(!extension.isEmpty());
    QCOMPARE(firstOutput->baseName(), QString("clip"));
    QCOMPARE(secondOutput->baseName(), QString("clip-1"));
    // The output passed in is left out of the search, so its own name does not count as taken.
    // With nullptr none is left out: clip and clip-1 are both in use and the answer is clip-2.
    QCOMPARE(m_model->buildUsableOutputBaseName(firstOutput, "clip", extension), QString("clip"));
    QCOMPARE(m_model->buildUsableOutputBaseName(nullptr, "clip", extension), QString("clip-2"));
    // Names clash only together with their extension.
    QCOMPARE(m_model->buildUsableOutputBaseName(nullptr, "clip", ".other"), QString("clip"));
    // The profile cell is served by the profile model.
    QCOMPARE(secondOutput->data(FfVideoModelItem::ffvideo_column_profile, Qt::DisplayRole),
             m_profiles->data(profile, Qt::DisplayRole));
    QCOMPARE(second->profileIndex(), profile);
}

// Generates main, which creates the application object and runs the slots. The moc include after
// it is needed because a Q_OBJECT class defined in a source file has its meta-object code compiled
// there.
QTEST_MAIN(TestFfVideoModel)
#include "tst_ffvideomodel.moc"
