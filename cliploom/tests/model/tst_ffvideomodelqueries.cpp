/*
 * Checks how the title model answers questions about its rows and carries out batch operations:
 * removal, merging, conversion checks, and copying effects or profiles to all titles. One clip is
 * generated and probed once, and its probe record then feeds the titles that the tests build. A
 * new model and profile model surround each test, with a model tester attached so that a badly
 * signalled row change also fails the test. Below a title, row 0 is the audio track list and row 1
 * the subtitle list, which is why tests reach tracks through nested index calls.
 */
#include "clipfactory.h"
#include "modalcatcher.h"

#include "ffaudiotrackitem.h"
#include "ffaudiotrackitemcontainer.h"
#include "fffilecannotconvertdlg.h"
#include "ffmediainputitem.h"
#include "ffmediaoutputitem.h"
#include "ffmediaoutputitemcontainer.h"
#include "ffmergeditem.h"
#include "ffsubtitleitemcontainer.h"
#include "ffvideoitem.h"
#include "ffvideomodel.h"
#include "ffvideomodelitemcontainer.h"
#include "ovdialogcontainer.h"
#include "ovsettings.h"
#include "profilarymodel.h"

#include <QAbstractItemModelTester>
#include <QPointer>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>

using Item = FfVideoModelItem;

class TestFfVideoModelQueries : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs initTestCase once before the tests, and init and cleanup around each test
    // function and each data row, so no titles carry over from one case to the next.
    void initTestCase();
    void init();
    void cleanup();

    void removalFilterAndPermission();
    void removalFocus_data();
    void removalFocus();
    void removingTheOpeningFilmKeepsTheHiddenCount();
    void mergedTitles();
    void mergedLengthsAndOutputs();
    void mergeNames();
    void conversionChecksAndList();
    void effectsAndProfilesToAll();

private:
    FfVideoItem *addTitle(bool hidden = false);
    FfAudioTrackItem *addAddedTrack(FfVideoItem *title);
    // Makes a new index on each call, so it names whatever title stands at that row now. After a
    // removal the same number can mean another title.
    QModelIndex title(int row) const { return m_model->index(row, 0); }

    QTemporaryDir m_dir;
    QString m_clip;
    // Filled once and handed to the titles by pointer. Tests that need other values change an
    // item's own input record or a copy of this one, so later tests still read the probed data.
    AVFileMediaInfo m_info{};
    COOutput m_videoProfile{};
    COOutput m_audioProfile{};
    ProfilaryModel *m_profiles = nullptr;
    FfVideoModel *m_model = nullptr;
    QAbstractItemModelTester *m_tester = nullptr;
};

// The trailing nullptr ends the list, since setShownColumns gets no count.
static const char *const kColumns[] = {FfVideoModelItem::ffvideo_column_name,
                                       FfVideoModelItem::ffvideo_column_trimmed_length, nullptr};

void TestFfVideoModelQueries::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Settings are redirected into the temporary directory before the first model exists, so the
    // run works on its own settings file.
    OvSettings::setSettingsFile(m_dir.filePath("settings.ini"));
    m_clip = m_dir.filePath("title.mkv");
    QVERIFY(ClipFactory::makeTitleClip(m_clip));
    QVERIFY(ClipFactory::probe(m_clip, m_info));
    m_videoProfile.videoBitRate = 5000000;
    std::strcpy(m_audioProfile.audioCodec, "mp2");
    m_audioProfile.audioBitRate = 192000;
}

// The model is given its profile model and both default records before a title is created. The
// tester is attached while the model is still empty, so it watches the insertions of the test from
// the first one on.
void TestFfVideoModelQueries::init()
{
    m_profiles = new ProfilaryModel;
    m_model = new FfVideoModel;
    m_model->setProfileModel(m_profiles);
    m_model->setVideoProfile(&m_videoProfile);
    m_model->setAudioDefaultProfile(&m_audioProfile);
    m_model->setShownColumns(kColumns);
    m_tester = new QAbstractItemModelTester(m_model,
                                            QAbstractItemModelTester::FailureReportingMode::QtTest);
}

void TestFfVideoModelQueries::cleanup()
{
    // Deletion runs against the order of creation: the tester watches the model, and the model was
    // given a pointer to the profile model, so each goes before what it refers to.
    delete m_tester;
    delete m_model;
    delete m_profiles;
}

// Returns null when the model did not take exactly one row, so callers can verify the pointer. A
// hidden title goes in at row 0 and shifts the others down by one; an ordinary one is appended
// through position -1. The hidden flag is set first, so the row is already hidden when it enters
// the model.
FfVideoItem *TestFfVideoModelQueries::addTitle(bool hidden)
{
    FfVideoItem *item = m_model->createTitleItem(m_clip, &m_info, QImage(), false);
    item->setHidden(hidden);
    return m_model->insertItemsWithinLimit(m_model->virtualRoot(), {item}, hidden ? 0 : -1) == 1
               ? item
               : nullptr;
}

// Builds an extra audio track from the same clip and appends it behind the title's own tracks. The
// stream is chosen by the id found in the probe record, not by its position there, so the clip
// must have at least one audio stream.
FfAudioTrackItem *TestFfVideoModelQueries::addAddedTrack(FfVideoItem *owner)
{
    FfAudioTrackItem *track = owner->audioTrackItemContainer()->createAudioTrackItem();
    track->setFileInfo(m_clip, &m_info, QImage(), true);
    track->setAudioTrack(m_info.audio[0].streamId);
    track->initTrackInfo(TrackAddedAudio, &m_videoProfile, &m_audioProfile, QString());
    m_model->insertItemsWithinLimit(owner->audioTrackItemContainer(), {track}, -1);
    return track;
}

void TestFfVideoModelQueries::removalFilterAndPermission()
{
    FfVideoItem *first = addTitle();
    FfVideoItem *second = addTitle();
    QVERIFY(first && second);
    FfAudioTrackItem *added = addAddedTrack(second);
    // Four kinds of row take part below: the title, its audio track list, a track that came with
    // the title, and a track added later.
    const QModelIndex audioOfFirst = m_model->index(0, 0, title(0));
    const QModelIndex ownTrack = m_model->index(0, 0, audioOfFirst);
    const QModelIndex addedTrack = m_model->itemIndex(added);

    // A title and one of its tracks: only the title is touched.
    const QModelIndexList filtered = m_model->filterRemoveIndexList({ownTrack, title(0)});
    // The track disappears together with its title, so keeping both in the list would mean
    // removing it twice.
    QCOMPARE(filtered, QModelIndexList{title(0)});
    QVERIFY(m_model->isRemoveCanPerformed({ownTrack, title(0)}));
    // Taken alone, the rows that belong to a title by nature are refused: its own track, the track
    // list and a subtitle. Only a title or an added track qualifies, and an empty selection does
    // not.
    QVERIFY(!m_model->isRemoveCanPerformed({ownTrack}));
    QVERIFY(!m_model->isRemoveCanPerformed({audioOfFirst}));
    QVERIFY(!m_model->isRemoveCanPerformed({m_model->index(0, 0, m_model->index(1, 0, title(0)))}));
    QVERIFY(m_model->isRemoveCanPerformed({addedTrack}));
    QVERIFY(!m_model->isRemoveCanPerformed({}));

    FfVideoModelItem *next = first;
    QPointer<FfVideoModelItem> watched = added;
    // The QPointer turns null only if the item was really deleted. The added track was the last of
    // three, so the focus falls back to the one before it, at position 1.
    QVERIFY(m_model->removeIndex(addedTrack, next));
    QVERIFY(!watched);
    QCOMPARE(next, second->audioTrackItemContainer()->item(1));
    QCOMPARE(second->audioTrackItemContainer()->itemCount(), 2);
    next = first;
    QVERIFY(!m_model->removeIndexes({}, next));
    QCOMPARE(next, first); // untouched when nothing qualifies
}

// The focus rule in rows: take the row behind the removed ones, else the one before them, else
// nothing. Removing 1 of 0 to 2 gives 2, while removing 1 and 2 gives 0. In the last case only the
// hidden film at row 0 remains, and a hidden row never takes the focus, so the result is null.
void TestFfVideoModelQueries::removalFocus_data()
{
    QTest::addColumn<int>("titles");
    QTest::addColumn<bool>("hiddenFilm");
    QTest::addColumn<QList<int>>("removed");
    QTest::addColumn<int>("nextRow"); // row of the focus among the rows before the removal
    QTest::newRow("middle") << 3 << false << QList<int>{1} << 2;
    QTest::newRow("last") << 3 << false << QList<int>{2} << 1;
    QTest::newRow("last two") << 3 << false << QList<int>{1, 2} << 0;
    QTest::newRow("first two") << 3 << false << QList<int>{0, 1} << 2;
    QTest::newRow("all") << 2 << false << QList<int>{0, 1} << -1;
    QTest::newRow("last beside the film") << 1 << true << QList<int>{1} << -1;
}

void TestFfVideoModelQueries::removalFocus()
{
    QFETCH(int, titles);
    QFETCH(bool, hiddenFilm);
    QFETCH(QList<int>, removed);
    QFETCH(int, nextRow);
    QList<FfVideoModelItem *> rows;
    for (int i = 0; i < titles; ++i)
        rows.append(addTitle());
    // A hidden title enters the model at row 0, so it is prepended here too. That keeps positions
    // in rows equal to model rows.
    if (hiddenFilm)
        rows.prepend(addTitle(true));
    QModelIndexList selection;
    for (int row : removed)
        selection.append(title(row));
    FfVideoModelItem *expected = nextRow >= 0 ? rows.at(nextRow) : nullptr;
    // A value that no item has. If next started as null, the cases that expect null would pass
    // even when removeIndexes never wrote to it.
    FfVideoModelItem *next = reinterpret_cast<FfVideoModelItem *>(1);
    QVERIFY(m_model->removeIndexes(selection, next));
    QCOMPARE(next, expected);
    // Only the size of rows is used from here on, because the pointers of the removed titles no
    // longer refer to live items.
    QCOMPARE(m_model->rowCount(), rows.size() - removed.size());
}

void TestFfVideoModelQueries::removingTheOpeningFilmKeepsTheHiddenCount()
{
    addTitle();
    // The hidden title is added second but lands in front, so title(0) below is the hidden one.
    addTitle(true);
    QCOMPARE(m_model->getHiddenItemsCount(), 1);
    FfVideoModelItem *next = nullptr;
    QVERIFY(m_model->removeIndex(title(0), next));
    QCOMPARE(m_model->getHiddenItemsCount(), 0);
    QVERIFY(m_model->hasItemToShow());
    // The ordinary title has moved up to row 0, where nothing is above it, and the refused move is
    // reported as -1.
    QCOMPARE(m_model->moveUp(title(0)), -1);
}

void TestFfVideoModelQueries::mergedTitles()
{
    for (int i = 0; i < 4; ++i)
        QVERIFY(addTitle());
    // Merging needs at least two usable rows, and one invalid index spoils the whole selection.
    QVERIFY(!m_model->isMergeCanPerformed({title(0)}));
    QVERIFY(m_model->isMergeCanPerformed({title(0), title(1)}));
    QVERIFY(!m_model->isMergeCanPerformed({title(0), QModelIndex()}));

    QVERIFY(m_model->appendMergedItem({title(0), title(1), title(2)}));
    // The four sources stay in place and the merged title is appended, so it becomes row 4.
    QCOMPARE(m_model->rowCount(), 5);
    auto *merged = qobject_cast<FfMergedItem *>(m_model->itemByModelIndex(title(4)));
    QVERIFY(merged);
    QCOMPARE(merged->itemType(), int(Item::Type_MergedItem));
    QCOMPARE(merged->name(), QString("Merge"));
    QCOMPARE(merged->partCount(), 3);
    QCOMPARE(m_model->rowCount(title(4)), 3);
    QCOMPARE(merged->profileIndex(), m_profiles->defaultIndex());
    // The parts are copies: their own records, not the titles'.
    QVERIFY(merged->item(0)->input() != m_model->itemByModelIndex(title(0))->input());
    QCOMPARE(FfMediaInputItem::localPath(*merged->item(0)->input()), m_clip);

    // A merged title of three parts and one more title give four parts in that order.
    QVERIFY(m_model->appendMergedItem({title(4), title(3)}));
    auto *bigger = qobject_cast<FfMergedItem *>(m_model->itemByModelIndex(title(5)));
    // Merging is flat: the merged title contributes its three parts instead of becoming a part
    // itself, so 3 + 1 gives 4.
    QCOMPARE(bigger->partCount(), 4);
    QCOMPARE(bigger->name(), QString("Merge-1"));
    // Called without a buffer, inputList only reports how many records there are.
    QCOMPARE(bigger->inputList(nullptr, 0), 4);
    // Selecting a merged title and one of its own parts takes the merged title once.
    QVERIFY(m_model->appendMergedItem({title(5), m_model->index(0, 0, title(5)), title(0)}));
    // Row 5 brings four parts, its own selected part is dropped because its parent is selected
    // too, and row 0 adds one: 4 + 1 = 5.
    QCOMPARE(qobject_cast<FfMergedItem *>(m_model->itemByModelIndex(title(6)))->partCount(), 5);
    // A track list has no input to copy: one real part is not enough.
    QVERIFY(!m_model->appendMergedItem({title(0), m_model->index(0, 0, title(1))}));
    // Four titles and three merged ones; the refused call left no row behind.
    QCOMPARE(m_model->rowCount(), 7);
    // Merged titles add nothing to the estimate.
    const quint64 withMerged = m_model->totalEstimateSize();
    FfVideoModelItem *next = nullptr;
    QVERIFY(m_model->removeIndexes({title(4), title(5), title(6)}, next));
    // The same total before and after the three merged titles are removed shows that they counted
    // for nothing.
    QCOMPARE(m_model->totalEstimateSize(), withMerged);
}

void TestFfVideoModelQueries::mergedLengthsAndOutputs()
{
    // This merged title lives on the stack and is never inserted into the model. Its sources stay
    // with the test as well, which deletes them at the end; init only copies from them.
    FfMergedItem merged(m_model, nullptr);
    merged.setName("Merge");
    // The third trim is so short that it counts as no trim, and the full 10 seconds of that source
    // are used. The sum is therefore 61.6 + 30.2 + 10 = 101.8, not 92.1.
    const double trims[] = {61.6, 30.2, 0.3};
    QList<FfVideoModelItem *> sources;
    for (double trim : trims) {
        FfVideoItem *source = m_model->createTitleItem(m_clip, &m_info, QImage(), false);
        source->input()->mediaInfo.duration = trim < 0.5 ? 10.0 : 100.0;
        source->input()->trimLength = trim;
        sources.append(source);
    }
    QVERIFY(merged.init(sources, m_profiles->defaultIndex()));
    const QString trimmed = FfVideoModelItem::ffvideo_column_trimmed_length;
    // The display text drops the fraction, so 101.8 seconds read as 1:41, while the user role
    // keeps the exact value. The duration column ignores trims: 100 + 100 + 10 = 210 seconds, or
    // 3:30.
    QCOMPARE(merged.data(trimmed, Qt::DisplayRole).toString(), QString("00:01:41"));
    QCOMPARE(merged.data(trimmed, Qt::UserRole).toDouble(), 101.8);
    QCOMPARE(merged.data(trimmed, Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
    QCOMPARE(merged.data(FfVideoModelItem::ffvideo_column_duration, Qt::DisplayRole).toString(),
             QString("00:03:30"));
    // With true the time is half of the trimmed total, 101.8 / 2 = 50.9; with false it is the
    // whole.
    QCOMPARE(merged.calcConvertTime(true), 50.9);
    QCOMPARE(merged.calcConvertTime(false), 101.8);
    QCOMPARE(merged.data(FfVideoModelItem::ffvideo_column_output, Qt::DisplayRole).toString(),
             "Merge" + qobject_cast<FfMediaOutputItem *>(merged.outputs()->item(0))->extension());
    QVERIFY(!merged.data(FfVideoModelItem::ffvideo_column_resolution, Qt::DisplayRole).isValid());
    QCOMPARE(merged.flags(FfVideoModelItem::ffvideo_column_output), Qt::ItemIsEditable);

    CIInput records[3];
    // The result is the number of parts whatever size is passed, so a caller can see that a buffer
    // for one record was too small. The size must not exceed the real length of the array.
    QCOMPARE(merged.inputList(records, 1), 3);
    QCOMPARE(merged.inputList(records, 3), 3);
    QCOMPARE(records[1].trimLength, 30.2);

    // A single output is not shown as a child. From the second output on, the output list becomes
    // one more child behind the parts, at position 3. The merged title then has no single profile
    // or output name, so its profile index is invalid and the output cell can no longer be edited.
    QCOMPARE(merged.itemCount(), 3);
    QVERIFY(merged.addOutput());
    QCOMPARE(merged.itemCount(), 4);
    QCOMPARE(merged.item(3), merged.outputs());
    QCOMPARE(merged.itemIndex(merged.outputs()), 3);
    QVERIFY(!merged.profileIndex().isValid());
    QCOMPARE(merged.flags(FfVideoModelItem::ffvideo_column_output), Qt::NoItemFlags);
    QVERIFY(merged.prepareConvert(m_dir.path(), nullptr));
    QCOMPARE(merged.outputCount(false), 2);

    // The parts keep their own states; the outputs follow the merged title.
    merged.setCheckState(Qt::Unchecked);
    QCOMPARE(merged.item(0)->checkState(), Qt::Checked);
    // With true only ticked outputs are counted, while false, as used above, counts both.
    QCOMPARE(merged.outputCount(true), 0);
    // The conversion check names the first part that fails: an audio-only output needs sound.
    AVFileMediaInfo silentInfo = m_info;
    silentInfo.audioCount = 0;
    FfVideoItem *loud = m_model->createTitleItem(m_clip, &m_info, QImage(), false);
    // The test creates no file of this name. The check goes by the stream count in the info
    // record, and the name only has to show up in the message.
    FfVideoItem *silent =
        m_model->createTitleItem(m_dir.filePath("quiet.mkv"), &silentInfo, QImage(), false);
    FfVideoItem *silent2 =
        m_model->createTitleItem(m_dir.filePath("hush.mkv"), &silentInfo, QImage(), false);
    FfMergedItem checked(m_model, nullptr);
    checked.setName("Checked");
    QString reason;
    // Before init there is no profile, and that is reported first.
    QVERIFY(!checked.isConvertExecutable(reason));
    QCOMPARE(reason, QString("Output profile is empty."));
    QVERIFY(checked.init({loud, silent, silent2},
                         m_profiles->indexOfProfile(ProfilaryModel::AudioMp2)));
    reason.clear();
    // The first part passes and both silent ones fail, but only quiet.mkv is named, so the check
    // ends at the first failure.
    QVERIFY(!checked.isConvertExecutable(reason));
    QCOMPARE(reason, QString("\"quiet.mkv\" doesn't have a audio stream, so it cann't be "
                             "converted with a audio output profile."));
    delete loud;
    delete silent;
    delete silent2;

    FfMergedItem single(m_model, nullptr);
    // One source is too few and init returns false, yet the part has already been taken in. A
    // failed init therefore does not mean an empty item.
    QVERIFY(!single.init({sources.first()}, m_profiles->defaultIndex()));
    QCOMPARE(single.partCount(), 1);
    qDeleteAll(sources);
}

void TestFfVideoModelQueries::mergeNames()
{
    QCOMPARE(m_model->buildUsableMergeItemName(), QString("Merge"));
    // The first name has no number. With Merge and Merge-1 taken, the next free one is Merge-2.
    for (const char *name : {"Merge", "Merge-1"}) {
        auto *merged = new FfMergedItem(m_model, m_model);
        merged->setName(name);
        merged->setParentItem(m_model->virtualRoot());
        m_model->insertItemsWithinLimit(m_model->virtualRoot(), {merged}, -1);
    }
    QCOMPARE(m_model->buildUsableMergeItemName(), QString("Merge-2"));
}

void TestFfVideoModelQueries::conversionChecksAndList()
{
    FfVideoItem *first = addTitle();
    FfVideoItem *second = addTitle();
    // At least one ticked title is enough; with none ticked there is nothing to convert.
    QVERIFY(m_model->canPerformConvert());
    m_model->uncheckAll();
    QVERIFY(!m_model->canPerformConvert());
    m_model->checkAll();

    // Titles without a profile cannot be converted; the dialog lists them.
    QStringList listed;
    // The catcher must exist before the call that opens the dialog, and accepting the dialog lets
    // that call return. If the table is not found, the loop is skipped and the comparison of the
    // list fails instead.
    ModalCatcher<OvDialogEx> catcher([&](OvDialogEx *dialog) {
        auto *table = dialog->findChild<QTableWidget *>("tableErrorFiles");
        for (int row = 0; table && row < table->rowCount(); ++row)
            listed << table->item(row, 0)->text() + "|" + table->item(row, 1)->text();
        dialog->accept();
    });
    QVERIFY(!m_model->isAllItemsConvertable(nullptr));
    QCOMPARE(listed, QStringList({"title.mkv|Output profile is empty.",
                                  "title.mkv|Output profile is empty."}));

    m_model->applyProfile2All(m_profiles->defaultIndex(), nullptr);
    QCOMPARE(first->profileIndex(), m_profiles->defaultIndex());
    QCOMPARE(second->profileIndex(), m_profiles->defaultIndex());
    QVERIFY(m_model->isAllItemsConvertable(nullptr));
    // The count is still 1 from the first check, so neither applying the profile nor the second
    // check opened a dialog.
    QCOMPARE(catcher.count(), 1);

    QModelIndexList list;
    double time = 0;
    m_model->setGlobalOutputConflictMethod(true, true);
    QVERIFY(m_model->createConvertItemList(list, time, nullptr, m_dir.path(), false));
    QCOMPARE(list, QModelIndexList({title(0), title(1)}));
    // Neither title has been trimmed here, so the time is the full clip length twice.
    QCOMPARE(time, 2 * m_info.duration);
    bool overwrite = true;
    QVERIFY(!m_model->useGlobalOutputConflictMethod(overwrite)); // cleared by the list
    QVERIFY(!overwrite);

    second->setCheckState(Qt::Unchecked);
    list.clear();
    QVERIFY(m_model->createConvertItemList(list, time, nullptr, m_dir.path(), false));
    QCOMPARE(list.size(), 1);
    // An output can be added to a title but not to its audio track list.
    QVERIFY(m_model->addItemOutput(title(0)));
    QCOMPARE(first->outputCount(false), 2);
    QVERIFY(!m_model->addItemOutput(m_model->index(0, 0, title(0))));
}

void TestFfVideoModelQueries::effectsAndProfilesToAll()
{
    FfVideoItem *first = addTitle();
    FfVideoItem *second = addTitle();
    FfAudioTrackItem *added = addAddedTrack(second);
    // Each field gets a value of its own, so a copy that mixed up two fields would show.
    first->input()->effect.brightness = 12;
    first->input()->effect.contrast = -7;
    first->input()->effect.hue = 3;
    first->input()->effect.saturation = 40;
    first->input()->effect.volume = 128;
    first->input()->effect.deinterlace = 1;
    first->input()->effect.audio_delay = 2.5;

    // A subtitle row stands for its title.
    m_model->applyEffect2All(m_model->index(0, 0, m_model->index(1, 0, title(0))));
    // The copy reaches every kind of record that hangs on another title: its own input, an added
    // track and a subtitle.
    for (CIInput *record :
         {second->input(), added->input(), second->subtitleItemContainer()->item(0)->input()}) {
        QCOMPARE(record->effect.brightness, 12.0);
        QCOMPARE(record->effect.contrast, -7.0);
        QCOMPARE(record->effect.hue, 3.0);
        QCOMPARE(record->effect.saturation, 40.0);
        QCOMPARE(record->effect.volume, 128);
        QCOMPARE(record->effect.deinterlace, 1);
        QCOMPARE(record->effect.audio_delay, 0.0); // not one of the copied effects
    }

    // A profile index that names nothing is refused by both titles, listed in one dialog.
    int refused = 0;
    ModalCatcher<OvDialogEx> catcher([&](OvDialogEx *dialog) {
        QCOMPARE(dialog->windowTitle(), QString("Profile"));
        refused = dialog->findChild<QTableWidget *>("tableErrorFiles")->rowCount();
        dialog->accept();
    });
    m_model->applyProfile2All(QModelIndex(), nullptr);
    QCOMPARE(catcher.count(), 1);
    QCOMPARE(refused, 2);

    // Deleting a user profile gives its holders the default profile.
    ProfilaryItem custom = *m_profiles->profileByModelIndex(m_profiles->defaultIndex());
    const QModelIndex user = m_profiles->addUserProfile(custom);
    QString reason;
    QVERIFY(first->setProfileIndex(user, false, true, reason));
    // The low 16 bits of the internal id hold the profile id, which indexOfProfile turns back into
    // an index for the removal.
    QVERIFY(m_profiles->removeUserProfile(
        m_profiles->indexOfProfile(quint16(user.internalId() & 0xFFFF))));
    QCOMPARE(first->profileIndex(), m_profiles->defaultIndex());
}

// Because the class with Q_OBJECT is defined in this source file, the generated moc code has to be
// included below it.
QTEST_MAIN(TestFfVideoModelQueries)
#include "tst_ffvideomodelqueries.moc"
