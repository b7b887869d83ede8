/*
 * Runs FfVideoModel's adding of media and subtitle files end to end on small generated clips, and
 * checks rows, signals and the reports shown to the user. The clips are made once and shared,
 * while each test gets a new model. A media run goes on after appendFiles() returns, so runToEnd()
 * keeps the event loop turning until the model says the run is over. Meanwhile a timer-driven
 * catcher copies a result dialog into m_shown and accepts it, and the tests compare that copy
 * afterwards.
 */
#include "clipfactory.h"
#include "modalcatcher.h"

#include "ffaddfileprocessingdlg.h"
#include "ffaddfileresultdlg.h"
#include "ffaudiotrackitem.h"
#include "ffaudiotrackitemcontainer.h"
#include "fffileinputfilter.h"
#include "ffsubtitleitemcontainer.h"
#include "ffvideoitem.h"
#include "ffvideomodel.h"
#include "ffvideomodelitemcontainer.h"
#include "ovmessagebox.h"
#include "ovsettings.h"
#include "profilarymodel.h"

#include <QAbstractItemModelTester>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>

namespace {

// What a result dialog showed before it was closed.
struct Shown
{
    QString information;
    // Entry i of reasons explains entry i of files.
    QStringList files;
    QStringList reasons;
};

} // namespace

class TestFfAddFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test calls init() and cleanup() around each data row too, so every row of titleLimit()
    // starts from an empty model.
    void init();
    void cleanup();

    void folderOfValidAndInvalidFiles();
    void titleLimit_data();
    void titleLimit();
    void audioTrackLimit_data();
    void audioTrackLimit();
    void handedOverTracksUseTheApplicationsCount();
    void subtitleFiles();
    void cancelWhileLoadingKeepsWhatWasAdded();
    void cancelWhileScanningAddsNothing();
    void secondRunIsRefused();
    void openingFilm();
    void everyFileFailing();

private:
    bool runToEnd(const QStringList &files, FfVideoModelItem *target = nullptr, bool insert = true);
    void fillWithTitles(int count);
    QString copyOf(const QString &source, const QString &name);

    QTemporaryDir m_dir;
    QString m_clip;
    QString m_titleClip;
    // One file holding three audio streams, so that a single path can ask for three tracks.
    QString m_threeTracks;
    AVFileMediaInfo m_clipInfo{};
    COOutput m_videoProfile{};
    COOutput m_audioProfile{};
    FfFileInputFilter m_videoFilter;
    FfFileInputFilter m_trackFilter;
    ProfilaryModel *m_profiles = nullptr;
    FfVideoModel *m_model = nullptr;
    QAbstractItemModelTester *m_tester = nullptr;
    QList<Shown> m_shown;
    ModalCatcher<FfAddFileResultDlg> *m_results = nullptr;
};

// Column 1 is the file path, which folderOfValidAndInvalidFiles() reads through index(row, 1). The
// list ends at the null pointer.
static const char *const kColumns[] = {FfVideoModelItem::ffvideo_column_name,
                                       FfVideoModelItem::ffvideo_column_filepath, nullptr};

void TestFfAddFiles::initTestCase()
{
    QVERIFY(m_dir.isValid());
    OvSettings::setSettingsFile(m_dir.filePath("settings.ini"));
    m_clip = m_dir.filePath("clip.mkv");
    QVERIFY(ClipFactory::makeVideoClip(m_clip, 32, 24, 1.2, true));
    QVERIFY(ClipFactory::probe(m_clip, m_clipInfo));
    m_titleClip = m_dir.filePath("title.mkv");
    QVERIFY(ClipFactory::makeTitleClip(m_titleClip));
    m_threeTracks = m_dir.filePath("three.mka");
    // Each sine input is mapped to a stream of its own. Without the -map options ffmpeg would pick
    // just one audio stream.
    QVERIFY(ClipFactory::ffmpeg({"-f",         "lavfi", "-i",   "sine=duration=1.5",
                                 "-f",         "lavfi", "-i",   "sine=frequency=600:duration=1.5",
                                 "-f",         "lavfi", "-i",   "sine=frequency=900:duration=1.5",
                                 "-map",       "0",     "-map", "1",
                                 "-map",       "2",     "-c:a", "mp2",
                                 m_threeTracks}));
    // With wav in the title filter, music.wav gets past the suffix check and fails later for
    // having no video, a different reason from that of notes.txt. mka is accepted for tracks only.
    for (const char *ext : {"mkv", "wav"})
        m_videoFilter.addFileExt(ext);
    for (const char *ext : {"mka", "mkv", "wav"})
        m_trackFilter.addFileExt(ext);
    m_videoProfile.videoBitRate = 5000000;
    std::strcpy(m_audioProfile.audioCodec, "mp2");
    m_audioProfile.audioBitRate = 192000;
}

void TestFfAddFiles::init()
{
    m_profiles = new ProfilaryModel;
    m_model = new FfVideoModel;
    m_model->setProfileModel(m_profiles);
    m_model->setVideoProfile(&m_videoProfile);
    m_model->setAudioDefaultProfile(&m_audioProfile);
    m_model->setFileInputFilter(&m_videoFilter, &m_trackFilter);
    m_model->setShownColumns(kColumns);
    m_tester = new QAbstractItemModelTester(m_model,
                                            QAbstractItemModelTester::FailureReportingMode::QtTest);
    m_shown.clear();
    // The text and lists are copied before accept(), while the dialog is sure to exist. Accepting
    // it is needed because no user is there to close it.
    m_results = new ModalCatcher<FfAddFileResultDlg>([this](FfAddFileResultDlg *dialog) {
        m_shown.append({dialog->findChild<QLabel *>("lblInfo")->text(), dialog->failedFiles(),
                        dialog->reasons()});
        dialog->accept();
    });
}

void TestFfAddFiles::cleanup()
{
    // The catcher and the tester go before the model, and the model before the profiles it was
    // given.
    delete m_results;
    delete m_tester;
    delete m_model;
    delete m_profiles;
}

// Starts a media run and waits for its end. Returns false when the model refuses the run, when it
// takes longer than 60 seconds, or when the number of filesAppended signals is wrong. One signal
// is expected even if no file could be added; a run with a target and insert == false must send
// none.
bool TestFfAddFiles::runToEnd(const QStringList &files, FfVideoModelItem *target, bool insert)
{
    QSignalSpy appended(m_model, &FfVideoModel::filesAppended);
    if (!m_model->appendFiles(files, false, QModelIndex(), nullptr, target, insert))
        return false;
    if (!QTest::qWaitFor([&] { return !m_model->isAddRunActive(); }, 60000))
        return false;
    // Whatever the run ended with, no queued result may still be on its way.
    QTest::qWait(20);
    return appended.count() == ((target && !insert) ? 0 : 1);
}

void TestFfAddFiles::fillWithTitles(int count)
{
    QList<FfVideoModelItem *> titles;
    for (int i = 0; i < count; ++i)
        titles.append(m_model->createTitleItem(m_clip, &m_clipInfo, QImage(), false));
    QCOMPARE(m_model->insertItemsWithinLimit(m_model->virtualRoot(), titles, -1), count);
}

QString TestFfAddFiles::copyOf(const QString &source, const QString &name)
{
    const QString path = m_dir.filePath(name);
    // QFile::copy() refuses to overwrite, and the rows of titleLimit() reuse names such as
    // limit0.mkv in the shared directory. A failed copy yields an empty path.
    QFile::remove(path);
    return QFile::copy(source, path) ? path : QString();
}

void TestFfAddFiles::folderOfValidAndInvalidFiles()
{
    const QString folder = m_dir.filePath("mixed");
    QVERIFY(QDir().mkpath(folder + "/sub"));
    QVERIFY(QFile::copy(m_clip, folder + "/b.mkv"));
    QVERIFY(QFile::copy(m_clip, folder + "/a.mkv"));
    QVERIFY(QFile::copy(m_clip, folder + "/sub/d.mkv"));
    QVERIFY(ClipFactory::makeAudioClip(folder + "/music.wav", 1.5));
    QVERIFY(ClipFactory::makeVideoClip(folder + "/short.mkv", 32, 24, 0.5, true));
    // The temporary QFile closes at the end of the statement and leaves a file of zero bytes with
    // an accepted suffix.
    QFile(folder + "/empty.mkv").open(QIODevice::WriteOnly);
    QFile notes(folder + "/notes.txt");
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.write("text");
    notes.close();
    // A link back to the parent folder. If the scan followed it, the same files would turn up
    // again below sub/loop.
    QVERIFY(QFile::link(folder, folder + "/sub/loop"));
    QSignalSpy updates(m_model, &FfVideoModel::Update);

    QVERIFY(runToEnd({folder}));
    QCOMPARE(m_model->rowCount(), 3);
    const QStringList titles{m_model->data(m_model->index(0, 1)).toString(),
                             m_model->data(m_model->index(1, 1)).toString(),
                             m_model->data(m_model->index(2, 1)).toString()};
    // b.mkv was created before a.mkv, so the expected order is that of the paths and not of
    // creation.
    QCOMPARE(titles, QStringList({folder + "/a.mkv", folder + "/b.mkv", folder + "/sub/d.mkv"}));
    QCOMPARE(updates.count(), 3);
    auto *first = m_model->itemByModelIndex(m_model->index(0, 0));
    QCOMPARE(first->trackInfo()->kind, int(TrackTitleVideo));
    QCOMPARE(first->item(0)->itemCount(), 1);

    QCOMPARE(m_shown.size(), 1);
    QCOMPARE(m_shown.first().information, QString("Succeeded: 3 , Failed: 4."));
    QCOMPARE(m_shown.first().files, QStringList({folder + "/empty.mkv", folder + "/music.wav",
                                                 folder + "/notes.txt", folder + "/short.mkv"}));
    QCOMPARE(m_shown.first().reasons,
             QStringList({"Load file failed.", "This file doesn't contain any valid video stream",
                          "Unsupported file formats.", "File duration is less than 1 second."}));
}

void TestFfAddFiles::titleLimit_data()
{
    QTest::addColumn<int>("existing");
    QTest::addColumn<int>("files");
    QTest::addColumn<int>("added");
    QTest::addColumn<QString>("information");
    // The limit is 99 titles. With 97 present and 5 files, 99 - 97 = 2 fit and 3 are refused. An
    // empty information text means that nothing failed and no result dialog may appear, as with 98
    // + 1 = 99.
    QTest::newRow("97 + 5") << 97 << 5 << 2 << "Succeeded: 2 , Failed: 3.";
    QTest::newRow("98 + 1") << 98 << 1 << 1 << "";
    QTest::newRow("98 + 2") << 98 << 2 << 1 << "Succeeded: 1 , Failed: 1.";
    QTest::newRow("99 + 1") << 99 << 1 << 0 << "Succeeded: 0 , Failed: 1.";
}

void TestFfAddFiles::titleLimit()
{
    QFETCH(int, existing);
    QFETCH(int, files);
    QFETCH(int, added);
    QFETCH(QString, information);
    fillWithTitles(existing);
    QStringList paths;
    for (int i = 0; i < files; ++i)
        paths << copyOf(m_clip, QString("limit%1.mkv").arg(i));
    QVERIFY(runToEnd(paths));
    QCOMPARE(m_model->rowCount(), existing + added);
    if (information.isEmpty()) {
        QVERIFY(m_shown.isEmpty());
        return;
    }
    QCOMPARE(m_shown.size(), 1);
    QCOMPARE(m_shown.first().information, information);
    QCOMPARE(m_shown.first().reasons,
             QStringList(QList<QString>(files - added, "The maximum title number is 99")));
    // Files are taken in the order given, so the refused ones are the tail of the list: with 2 of
    // 5 added, limit2.mkv to limit4.mkv.
    QCOMPARE(m_shown.first().files, paths.mid(added));
}

void TestFfAddFiles::audioTrackLimit_data()
{
    QTest::addColumn<int>("existing");
    QTest::addColumn<int>("added");
    // m_threeTracks asks for 3 tracks and a title holds at most 8. From 6, two fit and one is
    // refused; from 5, all three just fit; from 8, none does. Each refused stream counts as a
    // failure of its own.
    QTest::newRow("6 + 3") << 6 << 2;
    QTest::newRow("5 + 3") << 5 << 3;
    QTest::newRow("8 + 3") << 8 << 0;
}

void TestFfAddFiles::audioTrackLimit()
{
    QFETCH(int, existing);
    QFETCH(int, added);
    fillWithTitles(1);
    auto *title = static_cast<FfVideoItem *>(m_model->virtualRoot()->item(0));
    FfAudioTrackItemContainer *audio = title->audioTrackItemContainer();
    QList<FfVideoModelItem *> tracks;
    // A new title already has an audio track, so the loop starts at the present count and only
    // fills up the rest: for 6 it creates 5.
    for (int i = audio->itemCount(); i < existing; ++i) {
        FfAudioTrackItem *track = audio->createAudioTrackItem();
        track->setFileInfo(m_clip, &m_clipInfo, QImage(), true);
        track->setAudioTrack(m_clipInfo.audio[0].streamId);
        QVERIFY(track->initTrackInfo(TrackOwnAudio, &m_videoProfile, &m_audioProfile, QString()));
        tracks.append(track);
    }
    m_model->insertItemsWithinLimit(audio, tracks, -1);
    QCOMPARE(audio->itemCount(), existing);

    QVERIFY(runToEnd({m_threeTracks}, audio, true));
    QCOMPARE(audio->itemCount(), existing + added);
    auto *last = static_cast<FfAudioTrackItem *>(audio->item(audio->itemCount() - 1));
    if (added > 0) {
        QCOMPARE(last->trackInfo()->kind, int(TrackAddedAudio));
        QCOMPARE(last->trackInfo()->addedAudioFile, m_threeTracks);
        QCOMPARE(last->trackInfo()->input, title->input());
    }
    QCOMPARE(m_model->audioTrackItemRows(), existing + added);
    const int refused = 3 - added;
    QCOMPARE(m_shown.size(), refused > 0 ? 1 : 0);
    if (refused > 0) {
        QCOMPARE(m_shown.first().reasons,
                 QStringList(QList<QString>(refused, "The maximum audio track number is 8")));
        QCOMPARE(m_shown.first().information,
                 QString("Succeeded: %1 , Failed: %2.").arg(added).arg(refused));
    }
}

// With insert == false the tracks are not put into the container but go out through
// ActAddAudioTrackItem, and the limit is counted from setCurrentRows() rather than from the
// container.
void TestFfAddFiles::handedOverTracksUseTheApplicationsCount()
{
    fillWithTitles(1);
    auto *title = static_cast<FfVideoItem *>(m_model->virtualRoot()->item(0));
    FfAudioTrackItemContainer *audio = title->audioTrackItemContainer();
    QList<FfVideoModelItem *> handed;
    connect(m_model, &FfVideoModel::ActAddAudioTrackItem, this,
            [&](const QList<FfVideoModelItem *> &items) { handed = items; });
    // 7 rows leave room for one track, so one is handed over and two are refused, although the
    // container itself holds 1 track and could take all three.
    m_model->setCurrentRows(7); // the track dialog's own list
    QVERIFY(runToEnd({m_threeTracks}, audio, false));
    QCOMPARE(handed.size(), 1);
    QCOMPARE(audio->itemCount(), 1); // nothing inserted
    QCOMPARE(handed.first()->itemType(), int(FfVideoModelItem::Type_AudioTrackItem));
    QCOMPARE(m_shown.size(), 1);
    QCOMPARE(m_shown.first().reasons.size(), 2);
    qDeleteAll(handed); // the receiver owns them

    // A run whose every stream is refused is still an audio run: an empty hand-over, and no
    // filesAppended.
    handed = {nullptr};
    // The null entry above is a marker: handed is empty afterwards only if the signal did arrive,
    // with an empty list. With 8 rows none of the three streams fits.
    m_model->setCurrentRows(8);
    QVERIFY(runToEnd({m_threeTracks}, audio, false));
    QVERIFY(handed.isEmpty());
    QCOMPARE(m_model->rowCount(), 1);
}

// Subtitle runs are finished when appendSubtitleFiles() returns, so the counts are checked at once
// and runToEnd() is not needed.
void TestFfAddFiles::subtitleFiles()
{
    fillWithTitles(1);
    auto *title = static_cast<FfVideoItem *>(m_model->virtualRoot()->item(0));
    FfSubtitleItemContainer *subtitles = title->subtitleItemContainer();
    QStringList files;
    for (int i = 0; i < 33; ++i) {
        files << m_dir.filePath(QString("cue%1.srt").arg(i, 2, 10, QChar('0')));
        QVERIFY(ClipFactory::makeSubtitleFile(files.last()));
    }
    QSignalSpy appended(m_model, &FfVideoModel::filesAppended);
    QVERIFY(m_model->appendSubtitleFiles(files.mid(0, 30), false, QModelIndex(), nullptr, subtitles,
                                         true));
    QCOMPARE(subtitles->itemCount(), 30);
    QCOMPARE(appended.count(), 1);
    QVERIFY(m_shown.isEmpty());

    // 30 + 3: two fit, the third is over the limit.
    QVERIFY(m_model->appendSubtitleFiles(files.mid(30), false, QModelIndex(), nullptr, subtitles,
                                         true));
    QCOMPARE(subtitles->itemCount(), 32);
    QCOMPARE(appended.count(), 2);
    QCOMPARE(m_shown.size(), 1);
    QCOMPARE(m_shown.first().information, QString("Succeeded: 2 , Failed: 1."));
    // The report on subtitles lists bare file names, where a media run lists full paths.
    QCOMPARE(m_shown.first().files, QStringList({"cue32.srt"}));
    QCOMPARE(m_shown.first().reasons, QStringList({"The maximum number of subtitle is 32"}));

    // A readable subtitle with another suffix, and a file that is no subtitle at all.
    FfSubtitleItemContainer *other =
        static_cast<FfVideoItem *>(m_model->createTitleItem(m_clip, &m_clipInfo, QImage(), false))
            ->subtitleItemContainer();
    m_model->insertItemsWithinLimit(m_model->virtualRoot(), {other->parentItem()}, -1);
    const QString txt = m_dir.filePath("cues.txt");
    QVERIFY(ClipFactory::makeSubtitleFile(txt));
    const QString garbage = m_dir.filePath("garbage.srt");
    QFile file(garbage);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("\x01\x02 nothing to read here\n");
    file.close();
    m_shown.clear();
    QVERIFY(m_model->appendSubtitleFiles({txt, garbage, files.first()}, false, QModelIndex(),
                                         nullptr, other, true));
    QCOMPARE(other->itemCount(), 1);
    QCOMPARE(m_shown.size(), 1);
    QCOMPARE(m_shown.first().information, QString("Succeeded: 1 , Failed: 2."));
    QCOMPARE(m_shown.first().files, QStringList({"cues.txt", "garbage.srt"}));
    // cues.txt and garbage.srt fail for different reasons. The valid cue00.srt behind them is
    // still added, so a failure does not end the run.
    QCOMPARE(
        m_shown.first().reasons,
        QStringList({"Failed to load file", "The content of the subtitle file is unrecognizable"}));
    // An empty list is a run with nothing to do and counts as success; a null container is
    // refused.
    QVERIFY(m_model->appendSubtitleFiles({}, false, QModelIndex(), nullptr, other, true));
    QVERIFY(!m_model->appendSubtitleFiles({txt}, false, QModelIndex(), nullptr, nullptr, true));
}

void TestFfAddFiles::cancelWhileLoadingKeepsWhatWasAdded()
{
    // Enough files that the run is still loading when the user cancels.
    const QString folder = m_dir.filePath("many");
    QVERIFY(QDir().mkpath(folder));
    QStringList paths;
    for (int i = 0; i < 300; ++i) {
        paths << folder + QString("/many%1.mkv").arg(i, 3, 10, QChar('0'));
        // 300 links to one clip stand for 300 files, far more than the 99 titles that fit.
        QVERIFY(QFile::link(m_titleClip, paths.last()));
    }
    // Cancel as the user would once a few files are in; Cancel twice only asks twice.
    QTimer poll;
    int clicks = 0;
    connect(&poll, &QTimer::timeout, this, [&] {
        auto *dialog = qobject_cast<FfAddFileProcessingDlg *>(QApplication::activeModalWidget());
        // Waits for page 0, the loading page, and for a progress of at least 3. The check of
        // clicks keeps later ticks from cancelling again.
        if (!dialog || clicks > 0 ||
            dialog->findChild<QStackedWidget *>("stackedWidget")->currentIndex() != 0 ||
            dialog->findChild<QProgressBar *>("loadProgress")->value() < 3)
            return;
        QSignalSpy cancel(dialog, &FfAddFileProcessingDlg::userCancelProcess);
        for (clicks = 0; clicks < 2; ++clicks)
            QTest::mouseClick(dialog->findChild<QPushButton *>("btnCancel"), Qt::LeftButton);
        QCOMPARE(cancel.count(), 2);
        QVERIFY(dialog->isVisible());
    });
    poll.start(1);
    QVERIFY(runToEnd({folder}));
    QCOMPARE(clicks, 2);
    // Titles added before the cancel stay. Left alone, the 300 files would fill the model to 99,
    // so a lower count shows that the run stopped early. A cancelled run opens no result dialog.
    QVERIFY(m_model->rowCount() >= 3);
    QVERIFY(m_model->rowCount() < 99);
    QVERIFY(m_shown.isEmpty());
}

// A cancel during the scan ends the run before a title is added and, unlike one while loading,
// sends no filesAppended. runToEnd() expects that signal, so the run is started and awaited by
// hand here.
void TestFfAddFiles::cancelWhileScanningAddsNothing()
{
    const QString folder = m_dir.filePath("big");
    QVERIFY(QDir().mkpath(folder));
    for (int i = 0; i < 300; ++i)
        QFile(folder + QString("/f%1.mkv").arg(i)).open(QIODevice::WriteOnly);
    QVERIFY(QFile::copy(m_clip, folder + "/real.mkv"));
    ModalCatcher<FfAddFileProcessingDlg> unused([](FfAddFileProcessingDlg *) {});
    QTimer poll;
    bool cancelled = false;
    connect(&poll, &QTimer::timeout, this, [&] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *dialog = qobject_cast<FfAddFileProcessingDlg *>(widget);
            if (dialog && dialog->isVisible() && !cancelled &&
                dialog->findChild<QStackedWidget *>("stackedWidget")->currentIndex() == 1) {
                QTest::keyClick(dialog, Qt::Key_Escape);
                cancelled = dialog->isCancelRequested();
            }
        }
    });
    // An interval of 0 fires whenever the event loop has no other events waiting, which helps to
    // hit the short scanning phase.
    poll.start(0);
    QSignalSpy appended(m_model, &FfVideoModel::filesAppended);
    QVERIFY(m_model->appendFiles({folder}, false, QModelIndex(), nullptr, nullptr, true));
    QVERIFY(QTest::qWaitFor([&] { return !m_model->isAddRunActive(); }, 20000));
    QTest::qWait(50);
    QVERIFY(cancelled);
    QCOMPARE(appended.count(), 0);
    QCOMPARE(m_model->rowCount(), 0);
    QVERIFY(m_shown.isEmpty());
}

void TestFfAddFiles::secondRunIsRefused()
{
    QSignalSpy appended(m_model, &FfVideoModel::filesAppended);
    // appendFiles() returns while the run is still active, so the second call meets a busy model
    // and gets false.
    QVERIFY(m_model->appendFiles({m_clip}, false, QModelIndex(), nullptr, nullptr, true));
    QVERIFY(!m_model->appendFiles({m_clip}, false, QModelIndex(), nullptr, nullptr, true));
    fillWithTitles(0);
    QVERIFY(!m_model->appendSubtitleFiles({m_clip}, false, QModelIndex(), nullptr, nullptr, true));
    QVERIFY(QTest::qWaitFor([&] { return !m_model->isAddRunActive(); }, 20000));
    // The refused calls leave nothing behind: the one signal and the one title come from the first
    // run. After that the model accepts a run again.
    QCOMPARE(appended.count(), 1);
    QCOMPARE(m_model->rowCount(), 1);
    QVERIFY(runToEnd({m_clip}));
    QCOMPARE(m_model->rowCount(), 2);
}

void TestFfAddFiles::openingFilm()
{
    fillWithTitles(2);
    QSignalSpy updates(m_model, &FfVideoModel::Update);
    // Makes the next run add the opening film. Its title goes in hidden at row 0, ahead of the two
    // existing ones, with a height of 0 and without an Update signal.
    m_model->startAppendHiddenItem();
    QVERIFY(runToEnd({m_titleClip}));
    QCOMPARE(m_model->rowCount(), 3);
    QCOMPARE(m_model->getHiddenItemsCount(), 1);
    FfVideoModelItem *film = m_model->itemByModelIndex(m_model->index(0, 0));
    QVERIFY(film->isHidden());
    QCOMPARE(m_model->data(m_model->index(0, 0), Qt::SizeHintRole).toSize().height(), 0);
    QCOMPARE(updates.count(), 0);
    // The next run is an ordinary one.
    QVERIFY(runToEnd({m_clip}));
    QCOMPARE(m_model->getHiddenItemsCount(), 1);
    QVERIFY(!m_model->itemByModelIndex(m_model->index(3, 0))->isHidden());

    // A film that cannot be loaded is reported by a warning only; the old one was removed.
    m_model->removeHiddenItems();
    OvScriptedMessageBoxes boxes;
    m_model->startAppendHiddenItem();
    // Neither path gives a film, yet one message box stands for the whole run. runToEnd() still
    // expects filesAppended once.
    QVERIFY(runToEnd({m_dir.filePath("missing.mkv"), m_threeTracks}));
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.last().title, QString("Edit Menu"));
    QCOMPARE(boxes.last().text, QString("The opening film is not available."));
    QCOMPARE(m_model->getHiddenItemsCount(), 0);
    QVERIFY(m_shown.isEmpty());
    QCOMPARE(m_model->rowCount(), 3);
}

// With nothing added the run still ends the normal way, with one filesAppended and a result dialog
// that reports 0 successes.
void TestFfAddFiles::everyFileFailing()
{
    QVERIFY(runToEnd({m_threeTracks, m_dir.filePath("settings.ini")}));
    QCOMPARE(m_model->rowCount(), 0);
    QCOMPARE(m_shown.size(), 1);
    QCOMPARE(m_shown.first().information, QString("Succeeded: 0 , Failed: 1."));
}

QTEST_MAIN(TestFfAddFiles)
#include "tst_ffaddfiles.moc"
