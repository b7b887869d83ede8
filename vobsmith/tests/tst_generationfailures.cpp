/*
 * Drives the DVD generation into failure, stop, pause, resume and deletion, and checks which
 * signals, texts and files remain. Tests of a whole phase wrap a CDVDGenerate in Phase, start it
 * with generateNext() and spin the event loop until one end signal arrives. Tests of a single step
 * get it from makeStep() or titleVideoStep() and call start(), pause(), stop() or delete it
 * directly. Fake programs take the place of mplex, spumux and dvdauthor; they are chosen through
 * settings and steered through environment variables, which cleanup() resets after each data row.
 * The clip and the subtitle file made in initTestCase() are shared, while the work folder changes
 * with m_run.
 */
#include "dvdauthorthread.h"
#include "dvdgenerate.h"
#include "generationfixture.h"
#include "mplexthread.h"
#include "spumuxthread.h"
#include "streamconvert.h"

#include <ovsettings.h>
#include <qffconverterwrapper.h>

#include <subtitlefixture.h>
#include <subtitlepicture.h>

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTime>
#include <QXmlStreamReader>

#include <memory>

#include <cerrno>
#include <csignal>

using namespace GenerationFixture;

namespace {

// Ends in a slash because useProgram() and makeStep() append the bare program name to it.
const QString kFakes = QStringLiteral(DW_TEST_SOURCE_DIR "/fakes/");

//! A step converting the title's video streams into temp.
std::unique_ptr<CSeprateVideoStreams> titleVideoStep(CDVDTitle *title, const QString &temp)
{
    auto step = std::make_unique<CSeprateVideoStreams>(nullptr, nullptr);
    step->init(QStringLiteral("/usr/bin"), temp);
    // A list of CDVDVideo pointers does not convert to a list of base pointers, so the streams are
    // copied one by one.
    QList<CDVDBaseElement *> videos;
    for (CDVDVideo *video : *title->getVideoList())
        videos.append(video);
    step->setStreams(videos, CSeprateVideoStreams::TitleVideo);
    return step;
}

//! The names of this process's threads.
QStringList threadNames()
{
    // Linux lists a process's threads as folders under /proc/self/task, each with its name in
    // comm.
    QStringList names;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // A thread may end between the listing and this open; the open then fails and the thread
        // is left out, so the result holds just threads that could still be read.
        QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
        if (comm.open(QIODevice::ReadOnly))
            names << QString::fromLatin1(comm.readAll()).trimmed();
    }
    return names;
}

// Points a program at its fake, or stores an empty path for it. The name serves both as the
// settings key and as the file name in the fakes folder, so the two have to match.
void useProgram(const char *name, bool fake)
{
    OvSettings::setApplicationParam(QStringLiteral("Programs/") + name,
                                    fake ? kFakes + name : QString());
}

// Runs one generation phase and records its signals. The spies are connected before the
// constructor body runs, so signals sent during setMode(), addItem() or init() are recorded too.
struct Phase
{
    // The items are passed on as plain pointers, so the project that supplies them has to stay
    // alive as long as the phase.
    Phase(int mode, const QList<CDVDBaseElement *> &items, const QString &tempDir)
        : finished(&generate, &CDVDGenerate::finished),
          canceled(&generate, &CDVDGenerate::canceled), errors(&generate, &CDVDGenerate::error),
          paused(&generate, &CDVDGenerate::paused), continued(&generate, &CDVDGenerate::continued),
          todo(&generate, &CDVDGenerate::currentToDo)
    {
        generate.setMode(mode);
        for (CDVDBaseElement *item : items)
            generate.addItem(item);
        generate.init(QStringLiteral("/usr/bin"), tempDir);
    }

    bool ended() const { return !finished.isEmpty() || !canceled.isEmpty(); }
    // Waits until the phase has reported exactly this text as its current work. Returns false on
    // timeout, and also when the phase ends first, even if the text came in the same round as the
    // end.
    bool waitFor(const QString &text, int timeoutMs = 60000)
    {
        QElapsedTimer timer;
        timer.start();
        while (!ended() && timer.elapsed() < timeoutMs) {
            // The whole record is searched each round, so a text that was reported before the
            // call, or followed by others since, is still found.
            for (const QList<QVariant> &arguments : todo) {
                if (arguments.first().toString() == text)
                    return true;
            }
            // Runs the event loop; without it no queued signal would reach the phase or the spies.
            QTest::qWait(10);
        }
        return false;
    }
    // Returns true only for exactly one end signal. A timeout gives a sum of 0, and a phase that
    // reports both finished and canceled, or one of them twice, gives 2 or more; all of these
    // fail.
    bool waitEnd(int timeoutMs = 120000)
    {
        QElapsedTimer timer;
        timer.start();
        while (!ended() && timer.elapsed() < timeoutMs)
            QTest::qWait(20);
        QTest::qWait(100); // nothing may follow the end
        return finished.count() + canceled.count() == 1;
    }
    // Gives the last error's text, or an empty string without errors, so it can be used as a
    // failure message at any time.
    QString errorText() const
    {
        return errors.isEmpty() ? QString() : errors.last().first().toString();
    }
    QString lastToDo() const { return todo.isEmpty() ? QString() : todo.last().first().toString(); }

    // Has to stay the first member: members are initialised in this order and the spies take its
    // address. Destruction runs the other way, so the spies are gone before the generator is, and
    // they can't see what its destructor sends.
    CDVDGenerate generate{nullptr, nullptr};
    QSignalSpy finished;
    QSignalSpy canceled;
    QSignalSpy errors;
    QSignalSpy paused;
    QSignalSpy continued;
    QSignalSpy todo;
};

} // namespace

// Qt Test runs the private slots in the order of their declaration, feeds a test the rows of the
// slot with the same name plus _data, and calls cleanup() after each row.
class TestGenerationFailures : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void failures_data();
    void failures();
    void stopInEachPhase_data();
    void stopInEachPhase();
    void stopBeforeTheFirstStepStarted_data();
    void stopBeforeTheFirstStepStarted();
    void pauseBeforeTheFirstStepStarted();
    void pauseAndContinue_data();
    void pauseAndContinue();
    void deletedWhileRunning();
    void tooManyButtons();
    void buttonArea_data();
    void buttonArea();
    void subtitlePictures();
    void pictureSubtitlesOfTheFile();
    void pauseWhileTheChildStarts_data();
    void pauseWhileTheChildStarts();
    void deletingARunningStepReturnsAtOnce_data();
    void deletingARunningStepReturnsAtOnce();
    void deletingAConversionBeforeItsStartIsHeard();

private:
    //! Two titles; the second with a subtitle file. brokenSecond removes the second's source
    //! once it was probed.
    std::unique_ptr<Project> twoTitles(bool brokenSecond = false);
    //! A step of `kind` ("conversion", "mplex", "spumux", "dvdauthor") on the second title of
    //! `project` (all titles for dvdauthor), with the files it reads in place and the fake
    //! program in `mode` recording into `record`.
    std::unique_ptr<PipelineStep> makeStep(const QString &kind,
                                           Project &project,
                                           const QByteArray &mode,
                                           const QString &record);
    // Gives the same folder throughout one data row and a new one after cleanup(). A test and
    // makeStep() can therefore both call it and mean the same place.
    QString tempDir() const { return m_dir.filePath(QStringLiteral("work%1").arg(m_run)); }

    // Holds the clips, the settings and all work folders, and removes them when the test object is
    // destroyed.
    QTemporaryDir m_dir;
    QString m_clip;
    QString m_srt;
    // Counts the finished rows; it keeps work folders and the copied clips of twoTitles() apart.
    int m_run = 0;
};

void TestGenerationFailures::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The data folder and the settings file are moved into the temporary folder before any test
    // stores a program path.
    qputenv("XDG_DATA_HOME", m_dir.filePath("data").toUtf8());
    OvSettings::setSettingsFile(m_dir.filePath("settings.ini"));
    m_clip = m_dir.filePath("clip.mkv");
    QVERIFY(makeClip(m_clip, 1, 1, "160x120"));
    m_srt = m_dir.filePath("file.srt");
    // One cue from 0.1 s to 0.9 s.
    QVERIFY(writeSrt(m_srt, "1\n00:00:00,100 --> 00:00:00,900\nWords\n\n"));
}

// Environment variables and settings outlast a test, and child programs inherit the environment
// when they start. Whatever a row has set is therefore taken back here, even when the row failed
// halfway.
void TestGenerationFailures::cleanup()
{
    for (const char *name : {"mplex", "spumux"})
        useProgram(name, false);
    qunsetenv("FAKE_MPLEX_MODE");
    qunsetenv("FAKE_SPUMUX_MODE");
    qunsetenv("FAKE_SPUMUX_RECORD");
    qunsetenv("FAKE_MPLEX_RECORD");
    qunsetenv("FAKE_DVDAUTHOR_MODE");
    qunsetenv("FAKE_DVDAUTHOR_RECORD");
    // makeStep() sets this key directly and not through useProgram(), so it is removed separately.
    OvSettings::removeApplicationParam(QStringLiteral("Programs/dvdauthor"));
    ++m_run;
}

// Returns null when one of the titles can't be added; callers check this before they use the
// project. Only the second title has a subtitle file, so spumux has work in title 2 alone.
std::unique_ptr<Project> TestGenerationFailures::twoTitles(bool brokenSecond)
{
    auto project = std::make_unique<Project>();
    TitleSpec first;
    first.clip = m_clip;
    first.audioLanguages = {29};
    TitleSpec second = first;
    if (brokenSecond) {
        // The second title gets its own copy, so that removing it leaves the shared clip whole.
        // The run number keeps the name unique, as QFile::copy() refuses to overwrite a file.
        second.clip = m_dir.filePath(QStringLiteral("gone%1.mkv").arg(m_run));
        QFile::copy(m_clip, second.clip);
    }
    second.subtitleFileLanguages = {27};
    second.subtitleFile = m_srt;
    if (!project->addTitle(first) || !project->addTitle(second))
        return nullptr;
    if (brokenSecond)
        QFile::remove(second.clip);
    return project;
}

// An empty mode means that the fake of that program is not used. Each of the errorParts has to
// occur in the last error's text.
void TestGenerationFailures::failures_data()
{
    QTest::addColumn<QString>("mplexMode");
    QTest::addColumn<QString>("spumuxMode");
    QTest::addColumn<bool>("brokenSecond");
    QTest::addColumn<QStringList>("errorParts");

    QTest::newRow("mplex exits 1")
        << "fail"
        << "" << false
        << QStringList{"Failed to combine audio and video into title set 1.", "**ERROR"};
    // The exit code is 0 here, so the failure can only be known from what the program printed.
    QTest::newRow("mplex error line, exit 0")
        << "errorline"
        << "" << false
        << QStringList{"Failed to combine audio and video into title set 1.", "not a recognised"};
    // Neither the exit code nor an error line has to give this away: the missing output is the
    // failure the message names.
    QTest::newRow("mplex writes nothing") << "nothing"
                                          << "" << false << QStringList{"mplex wrote no output."};
    QTest::newRow("spumux leaves no file")
        << ""
        << "nofile" << false
        << QStringList{"Failed to add subtitles 2 to title set 2.", "spumux wrote no output."};
    QTest::newRow("spumux error line, exit 0")
        << ""
        << "masks" << false << QStringList{"Cannot pick button masks"};
    QTest::newRow("spumux exits 1") << ""
                                    << "fail" << false << QStringList{"ERR: 34"};
    QTest::newRow("converter fails in the second title")
        << ""
        << "" << true << QStringList{"Converting video stream 1 failed."};
}

// Whichever step fails, the phase has to end once, as canceled, with a single error and the text
// for a failure. The checks after that depend on the step: results of steps that were completed
// stay, the failed step's do not.
void TestGenerationFailures::failures()
{
    QFETCH(QString, mplexMode);
    QFETCH(QString, spumuxMode);
    QFETCH(bool, brokenSecond);
    QFETCH(QStringList, errorParts);
    useProgram("mplex", !mplexMode.isEmpty());
    useProgram("spumux", !spumuxMode.isEmpty());
    // The variables are set even for an empty mode; the fake that would read them is not selected
    // then.
    qputenv("FAKE_MPLEX_MODE", mplexMode.toUtf8());
    qputenv("FAKE_SPUMUX_MODE", spumuxMode.toUtf8());

    auto project = twoTitles(brokenSecond);
    QVERIFY(project);
    const QString temp = tempDir();
    Phase phase(CDVDGenerate::Titles, project->titles(), temp);
    phase.generate.generateNext();
    QVERIFY(phase.waitEnd());
    QCOMPARE(phase.finished.count(), 0);
    // A failure ends in the same signal as a stop by the user. The error count and the last text
    // tell them apart: "is failed." here, "is canceled." after a stop.
    QCOMPARE(phase.canceled.count(), 1);
    QCOMPARE(phase.errors.count(), 1);
    for (const QString &part : errorParts)
        QVERIFY2(phase.errorText().contains(part), qPrintable(phase.errorText()));
    QCOMPARE(phase.lastToDo(), QStringLiteral("Titles generation is failed."));

    // No file that is not there, or not whole, is left as a title's VOB.
    const auto *first = static_cast<CDVDTitle *>(project->titles().at(0));
    const auto *second = static_cast<CDVDTitle *>(project->titles().at(1));
    for (const CDVDTitle *title : {first, second}) {
        if (!title->getVobFile().isEmpty())
            QVERIFY(QFileInfo(title->getVobFile()).size() > 0);
    }
    // Title 1 is the first to be combined, so it is the one that is left without a VOB.
    if (!mplexMode.isEmpty()) {
        QVERIFY(first->getVobFile().isEmpty());
        QVERIFY(!QFileInfo::exists(temp + "/titleset1_title0_mplex.vob"));
    }
    // spumux works on the VOB that mplex made. When it fails, title 2 keeps that earlier file, its
    // subtitle track is not marked as ready, and no spumux output is left.
    if (!spumuxMode.isEmpty()) {
        QCOMPARE(second->getVobFile(), temp + "/titleset2_title0_mplex.vob");
        QVERIFY(!second->getSubpictureList()->first()->isSubtitleReady());
        QVERIFY(!QFileInfo::exists(temp + "/titleset2_title0_spumux2.vob"));
    }
    // Title 1 has already been combined when the conversion of title 2 fails, and it keeps its
    // VOB.
    if (brokenSecond) {
        QCOMPARE(first->getVobFile(), temp + "/titleset1_title0_mplex.vob");
        QVERIFY(second->getVobFile().isEmpty());
    }
}

// stopAfter is compared with the reported text as a whole, so it has to match the generator's
// wording. Parts of it also select the fakes in the test.
void TestGenerationFailures::stopInEachPhase_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("stopAfter");
    QTest::addColumn<QString>("canceledText");
    QTest::newRow("menu conversion") << int(CDVDGenerate::Menus) << "Generate Menu 1:"
                                     << "Menu generation is canceled.";
    QTest::newRow("title conversion") << int(CDVDGenerate::Titles) << "Generate Title 1:"
                                      << "Titles generation is canceled.";
    QTest::newRow("mplex") << int(CDVDGenerate::Titles)
                           << "Combine multiple video streams and audio streams into title 1..."
                           << "Titles generation is canceled.";
    QTest::newRow("spumux") << int(CDVDGenerate::Titles)
                            << "Combine multiple subtitle streams into title 2..."
                            << "Titles generation is canceled.";
}

void TestGenerationFailures::stopInEachPhase()
{
    QFETCH(int, mode);
    QFETCH(QString, stopAfter);
    QFETCH(QString, canceledText);
    // The rows are told apart by their text: "video streams" occurs only in the mplex row and
    // "subtitle" only in the spumux row. The conversion rows use neither fake, and the spumux row
    // gets its VOB from mplex without the fake.
    useProgram("mplex", stopAfter.contains("video streams"));
    useProgram("spumux", stopAfter.contains("subtitle"));
    qputenv("FAKE_MPLEX_MODE", "slow");
    qputenv("FAKE_SPUMUX_MODE", "slow");

    auto project = twoTitles();
    QVERIFY(project);
    QVERIFY(project->setMenu(m_dir.filePath("online"), 1, 2, 20));
    Phase phase(mode, mode == CDVDGenerate::Menus ? project->menuPgcs() : project->titles(),
                tempDir());
    phase.generate.generateNext();
    QVERIFY(phase.waitFor(stopAfter));
    // The text comes when a step begins. The combining steps get 500 ms so that their child is
    // likely to be running; a conversion gets only 50 ms, since the short clip could be done
    // otherwise.
    QTest::qWait(stopAfter.contains("Combine") ? 500 : 50);
    // Makes sure that the stop meets a phase that is still at work; otherwise the checks below
    // would prove nothing.
    QVERIFY(!phase.ended());
    phase.generate.stop();
    QVERIFY(phase.waitEnd(30000));
    QCOMPARE(phase.finished.count(), 0);
    QCOMPARE(phase.canceled.count(), 1);
    // A stop that was asked for is not an error, although it ends a child or a conversion early.
    QCOMPARE(phase.errors.count(), 0);
    QCOMPARE(phase.lastToDo(), canceledText);
}

void TestGenerationFailures::stopBeforeTheFirstStepStarted_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("canceledText");
    QTest::newRow("menus") << int(CDVDGenerate::Menus) << "Menu generation is canceled.";
    QTest::newRow("titles") << int(CDVDGenerate::Titles) << "Titles generation is canceled.";
}

void TestGenerationFailures::stopBeforeTheFirstStepStarted()
{
    // The user may press Stop the moment the phase begins, while its first step is still
    // preparing (a menu page being drawn): the stop must not be lost.
    QFETCH(int, mode);
    QFETCH(QString, canceledText);
    useProgram("mplex", false);
    useProgram("spumux", false);
    auto project = twoTitles();
    QVERIFY(project);
    QVERIFY(project->setMenu(m_dir.filePath("online"), 1, 2, 20));
    Phase phase(mode, mode == CDVDGenerate::Menus ? project->menuPgcs() : project->titles(),
                tempDir());
    // The test doesn't return to its event loop between these two calls, so the stop arrives
    // before queued signals of the first step can be handled here.
    phase.generate.generateNext();
    phase.generate.stop();
    QVERIFY(phase.waitEnd(30000));
    QCOMPARE(phase.finished.count(), 0);
    QCOMPARE(phase.canceled.count(), 1);
    QCOMPARE(phase.errors.count(), 0);
    QCOMPARE(phase.lastToDo(), canceledText);
}

// Like the early stop, but the request has to be remembered as a pause: it takes effect once the
// step can be held, and the phase still finishes after resume().
void TestGenerationFailures::pauseBeforeTheFirstStepStarted()
{
    useProgram("mplex", false);
    useProgram("spumux", false);
    auto project = twoTitles();
    QVERIFY(project);
    QVERIFY(project->setMenu(m_dir.filePath("online"), 1, 2, 20));
    Phase phase(CDVDGenerate::Menus, project->menuPgcs(), tempDir());
    phase.generate.generateNext();
    phase.generate.pause();
    QTRY_COMPARE_WITH_TIMEOUT(phase.paused.count(), 1, 10000);
    QCOMPARE(phase.generate.state(), int(CDVDGenerate::Paused));
    // Lets reports that were already on their way arrive before the count is taken as the
    // baseline.
    QTest::qWait(300);
    const int todoWhilePaused = phase.todo.count();
    // During this second the count must not change and the phase must not end.
    QTest::qWait(1000);
    QVERIFY(!phase.ended());
    QCOMPARE(phase.todo.count(), todoWhilePaused);
    phase.generate.resume();
    QTRY_COMPARE_WITH_TIMEOUT(phase.continued.count(), 1, 10000);
    QVERIFY(phase.waitEnd());
    QCOMPARE(phase.finished.count(), 1);
    QVERIFY2(phase.errors.isEmpty(), qPrintable(phase.errorText()));
}

void TestGenerationFailures::pauseAndContinue_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("pauseAfter");
    QTest::newRow("menu conversion") << int(CDVDGenerate::Menus) << "Generate Menu 1:";
    QTest::newRow("mplex") << int(CDVDGenerate::Titles)
                           << "Combine multiple video streams and audio streams into title 1...";
}

// Pauses a step in full work, checks that nothing advances, and then expects the phase to finish
// normally. The fakes for mplex and spumux take over in the title row, so that the time a child
// needs is known.
void TestGenerationFailures::pauseAndContinue()
{
    QFETCH(int, mode);
    QFETCH(QString, pauseAfter);
    useProgram("mplex", mode == CDVDGenerate::Titles);
    qputenv("FAKE_MPLEX_MODE", "slow");
    useProgram("spumux", true);
    qputenv("FAKE_SPUMUX_MODE", "copy");

    auto project = twoTitles();
    QVERIFY(project);
    QVERIFY(project->setMenu(m_dir.filePath("online"), 1, 2, 20));
    Phase phase(mode, mode == CDVDGenerate::Menus ? project->menuPgcs() : project->titles(),
                tempDir());
    phase.generate.generateNext();
    QVERIFY(phase.waitFor(pauseAfter));
    // The step has to be under way before it can be paused; a child program that is still
    // starting is held as soon as it runs.
    QTRY_COMPARE_WITH_TIMEOUT(phase.generate.state(), int(CDVDGenerate::Running), 10000);
    phase.generate.pause();
    QTRY_COMPARE_WITH_TIMEOUT(phase.paused.count(), 1, 10000);
    QCOMPARE(phase.generate.state(), int(CDVDGenerate::Paused));
    QTest::qWait(300); // reports already under way when the pause came
    const int todoWhilePaused = phase.todo.count();
    // The slow fake takes less than 3.5 s. If the pause didn't hold the child, it would be done by
    // then and the next step would report itself.
    QTest::qWait(mode == CDVDGenerate::Titles ? 3500 : 1000);
    QVERIFY(!phase.ended());
    QCOMPARE(phase.todo.count(), todoWhilePaused); // nothing moves while paused
    phase.generate.resume();
    QTRY_COMPARE_WITH_TIMEOUT(phase.continued.count(), 1, 10000);
    QVERIFY(phase.waitEnd());
    QCOMPARE(phase.finished.count(), 1);
    QVERIFY2(phase.errors.isEmpty(), qPrintable(phase.errorText()));
}

void TestGenerationFailures::deletedWhileRunning()
{
    // The frame may drop a phase at any time: the running child ends with it, quietly.
    useProgram("mplex", true);
    qputenv("FAKE_MPLEX_MODE", "slow");
    auto project = twoTitles();
    QVERIFY(project);
    const QString temp = tempDir();
    // Kept on the heap so that the test can destroy the phase at a chosen moment and go on
    // afterwards.
    auto phase = std::make_unique<Phase>(CDVDGenerate::Titles, project->titles(), temp);
    phase->generate.generateNext();
    QVERIFY(phase->waitFor("Combine multiple video streams and audio streams into title 1..."));
    QTest::qWait(300);
    // The phase's own spies are destroyed ahead of the generator. This one lives outside and would
    // still catch a signal sent from the generator's destructor.
    QSignalSpy canceled(&phase->generate, &CDVDGenerate::canceled);
    phase.reset();
    QTest::qWait(3500); // longer than the fake takes
    QCOMPARE(canceled.count(), 0);
    // The slow fake would have finished during the wait, so an output file here would mean that
    // the child went on without its phase.
    QVERIFY(!QFileInfo::exists(temp + "/titleset1_title0_mplex.vob"));
}

void TestGenerationFailures::tooManyButtons()
{
    useProgram("spumux", true);
    qputenv("FAKE_SPUMUX_MODE", "copy");
    const QString record = m_dir.filePath("spumux-record");
    qputenv("FAKE_SPUMUX_RECORD", record.toUtf8());

    auto project = twoTitles();
    QVERIFY(project);
    QVERIFY(project->setMenu(m_dir.filePath("online"), 1, 1, 2));
    auto *pgc = static_cast<CDVDPgc *>(project->menuPgcs().first());
    // Fills the page up to 37 buttons, one more than the 36 that a 4:3 menu may have.
    while (pgc->getButtonList()->size() < 37) {
        auto *button = static_cast<CDVDButton *>(pgc->createChild(DVDElementType::Button));
        button->setName(QStringLiteral("Button_%1").arg(pgc->getButtonList()->size()));
        button->setCommand(QStringLiteral("jump title 1;"));
        // All added buttons share one place; only their number matters to this test.
        button->setRect(QRect(10, 10, 20, 20));
    }
    Phase phase(CDVDGenerate::Menus, project->menuPgcs(), tempDir());
    phase.generate.generateNext();
    QVERIFY(phase.waitEnd());
    QCOMPARE(phase.canceled.count(), 1);
    QVERIFY2(phase.errorText().contains("37 buttons") && phase.errorText().contains("at most 36"),
             qPrintable(phase.errorText()));
    QVERIFY(!QFileInfo::exists(record)); // refused before spumux ran
    QCOMPARE(phase.lastToDo(), QStringLiteral("Menu generation is failed."));
}

void TestGenerationFailures::buttonArea_data()
{
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<bool>("title");
    QTest::addColumn<QRect>("area"); // x0, y0 to x1, y1 as left, top, right, bottom

    QTest::newRow("title button") << QRect(100, 100, 160, 120) << true
                                  << QRect(QPoint(97, 96), QPoint(263, 224));
    QTest::newRow("title button at the top left corner")
        << QRect(1, 2, 50, 40) << true << QRect(QPoint(0, 0), QPoint(54, 46));
    QTest::newRow("title button at the bottom right corner")
        << QRect(600, 500, 120, 76) << true << QRect(QPoint(597, 496), QPoint(720, 576));
    QTest::newRow("navigation button on odd lines")
        << QRect(120, 501, 60, 40) << false << QRect(QPoint(120, 500), QPoint(180, 542));
}

void TestGenerationFailures::buttonArea()
{
    QFETCH(QRect, rect);
    QFETCH(bool, title);
    QFETCH(QRect, area);
    const QRect made = CSpumuxThread::buttonArea(rect, title, QSize(720, 576));
    // The edges are compared as plain numbers. Here right and bottom lie just behind the last
    // pixel, unlike a QRect made from a size, whose right() is left + width - 1.
    QCOMPARE(QRect(QPoint(made.left(), made.top()), QPoint(made.right(), made.bottom())), area);
    // 720 and 576 are allowed because these edges are exclusive.
    QVERIFY(made.left() >= 0 && made.top() >= 0 && made.right() <= 720 && made.bottom() <= 576);
    // Both ends have to be even, as an interlaced picture's lines belong to two fields in turn.
    QCOMPARE(made.top() % 2, 0);
    QCOMPARE(made.bottom() % 2, 0);
    QCOMPARE(CSpumuxThread::maxButtons(DVDFormat::Aspect4x3), 36);
    QCOMPARE(CSpumuxThread::maxButtons(DVDFormat::Aspect16x9), 18);
    // 3723004 ms are 3600000 + 120000 + 3000 + 4, that is 1 h, 2 min, 3 s and 4 ms.
    QCOMPARE(CSpumuxThread::timeText(3723004), QStringLiteral("01:02:03.004"));
}

void TestGenerationFailures::subtitlePictures()
{
    // A subtitle file on a title trimmed to start at 1 s, with a delay of 0.5 s: the cue at
    // 1.2-2.0 s of the file shows at 0.7-1.5 s of the title; the cue at 0.1 s falls before it.
    useProgram("spumux", true);
    qputenv("FAKE_SPUMUX_MODE", "copy");
    const QString srt = m_dir.filePath("timed.srt");
    QVERIFY(writeSrt(srt, "1\n00:00:00,100 --> 00:00:00,300\nBefore the title\n\n"
                          "2\n00:00:01,200 --> 00:00:02,000\nWide words here\n\n"));
    const QString clip = m_dir.filePath("long.mkv");
    QVERIFY(makeClip(clip, 3, 1, "160x120"));
    Project project;
    TitleSpec spec;
    spec.clip = clip;
    spec.audioLanguages = {29};
    spec.subtitleFileLanguages = {29};
    spec.subtitleFile = srt;
    // A time in the title is the file's time plus the delay minus the trim start. The second cue
    // starts at 1.2 + 0.5 - 1.0 = 0.7 s and ends at 2.0 + 0.5 - 1.0 = 1.5 s, exactly the title's
    // length. The first would end at 0.3 + 0.5 - 1.0 = -0.2 s.
    spec.trimStart = 1.0;
    spec.trimLength = 1.5;
    spec.subtitleDelay = 0.5;
    QVERIFY(project.addTitle(spec));
    const QString temp = tempDir();
    Phase phase(CDVDGenerate::Titles, project.titles(), temp);
    phase.generate.generateNext();
    QVERIFY(phase.waitEnd());
    QVERIFY2(phase.finished.count() == 1, qPrintable(phase.errorText()));

    QFile file(temp + "/title_subtitle2.xml");
    QVERIFY(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    QList<QXmlStreamAttributes> spus;
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("spu"))
            spus << xml.attributes();
    }
    // The cue that ends before the title begins must not leave an element, not even an empty one.
    QCOMPARE(spus.size(), 1);
    const QXmlStreamAttributes &spu = spus.first();
    QCOMPARE(spu.value("start").toString(), QStringLiteral("00:00:00.700"));
    QCOMPARE(spu.value("end").toString(), QStringLiteral("00:00:01.500"));
    // The attribute holds the path of the picture file; a missing or unreadable file gives a null
    // image.
    const QImage picture(spu.value("image").toString());
    QVERIFY(!picture.isNull());
    // A DVD subpicture has two bits per pixel, hence four colours at most. At least two are needed
    // for text to stand out from its background.
    QVERIFY(SubtitlePicture::colourCount(picture) <= 4);
    QVERIFY(SubtitlePicture::colourCount(picture) >= 2);
    const int x = spu.value("xoffset").toInt();
    const int y = spu.value("yoffset").toInt();
    QVERIFY(x >= 0 && y >= 0 && x + picture.width() <= 720 && y + picture.height() <= 576);
    // The picture has to start on an even line to keep its two fields in order.
    QCOMPARE(y % 2, 0);
    // Its last line ends where the track puts the bottom line: 8 % above the frame's bottom.
    QVERIFY(qAbs(y + picture.height() - int(576 * 0.92)) <= 2);
    // The fill is the track's yellow.
    bool yellow = false;
    // Both loops end at the first match. pixel() returns the alpha value as well and qRgb() stands
    // for full opacity, so a half-transparent yellow would not count.
    for (int py = 0; py < picture.height() && !yellow; ++py)
        for (int px = 0; px < picture.width() && !yellow; ++px)
            yellow = picture.pixel(px, py) == qRgb(255, 255, 0);
    QVERIFY(yellow);
}

namespace {
//! The spu elements of a spumux project.
QList<QXmlStreamAttributes> spusOf(const QString &path)
{
    // A file that can't be opened gives an empty list, which the caller's check of the size then
    // reports.
    QList<QXmlStreamAttributes> spus;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return spus;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("spu"))
            spus << xml.attributes();
    }
    return spus;
}
} // namespace

void TestGenerationFailures::pictureSubtitlesOfTheFile()
{
    // The file's picture subtitles show 1.0-2.5 s and 3.0-4.0 s; the title keeps 0.5 s to 4.5 s
    // and the track is delayed by 0.2 s, so they show at 0.7-2.2 s and 2.7-3.7 s of the title,
    // through the real spumux into the title's VOB.
    const QString folder = m_dir.filePath("pictures");
    QDir().mkpath(folder);
    QVERIFY(SubtitleFixture::makeSubtitledVob(folder));
    Project project;
    TitleSpec spec;
    spec.clip = folder + "/subtitled.vob";
    spec.internalSubtitleLanguages = {29};
    // The same sum as for subtitle files: 1.0 + 0.2 - 0.5 = 0.7 s and 2.5 + 0.2 - 0.5 = 2.2 s for
    // the first picture, 2.7 s and 3.7 s for the second. Both end before the title's 4.0 s, so
    // neither is cut.
    spec.trimStart = 0.5;
    spec.trimLength = 4.0;
    spec.subtitleDelay = 0.2;
    CDVDTitle *title = project.addTitle(spec);
    QVERIFY(title);
    const QString temp = tempDir();
    Phase phase(CDVDGenerate::Titles, project.titles(), temp);
    phase.generate.generateNext();
    QVERIFY(phase.waitEnd());
    QVERIFY2(phase.finished.count() == 1, qPrintable(phase.errorText()));
    QVERIFY(title->getSubpictureList()->first()->isSubtitleReady());
    // Once the subtitles are in, the title points to the spumux output and no longer to that of
    // mplex.
    QCOMPARE(title->getVobFile(), temp + "/titleset1_title0_spumux1.vob");

    const QList<QXmlStreamAttributes> spus = spusOf(temp + "/title_subtitle1.xml");
    QCOMPARE(spus.size(), 2);
    // The stream's times come in 90 kHz ticks: a millisecond either way.
    const auto near = [](const QXmlStreamAttributes &spu, const char *name, int ms) {
        // A missing or malformed attribute gives an invalid time, which counts as not near.
        const QTime time = QTime::fromString(spu.value(name).toString(), "hh:mm:ss.zzz");
        // For 2200 ms, anything from 2198 to 2202 passes.
        return time.isValid() && qAbs(time.msecsSinceStartOfDay() - ms) <= 2;
    };
    QVERIFY(near(spus.at(0), "start", 700));
    QVERIFY(near(spus.at(0), "end", 2200));
    QVERIFY(near(spus.at(1), "start", 2700));
    QVERIFY(near(spus.at(1), "end", 3700));
    for (const QXmlStreamAttributes &spu : spus) {
        const QImage picture(spu.value("image").toString());
        QVERIFY(!picture.isNull());
        QVERIFY(SubtitlePicture::colourCount(picture) <= 4);
        const int x = spu.value("xoffset").toInt();
        const int y = spu.value("yoffset").toInt();
        QVERIFY(x >= 0 && y >= 0 && x + picture.width() <= 720 && y + picture.height() <= 576);
        QCOMPARE(y % 2, 0);
    }
}

// Builds a step as a phase would, but without running the ones before it. The step gets pointers
// into the project, so the project has to outlive it; callers declare the project first for that
// reason.
std::unique_ptr<PipelineStep> TestGenerationFailures::makeStep(const QString &kind,
                                                               Project &project,
                                                               const QByteArray &mode,
                                                               const QString &record)
{
    const QString temp = tempDir();
    QDir().mkpath(temp);
    // Title 2 is the one with a subtitle file, so it can serve each of the kinds.
    auto *title = static_cast<CDVDTitle *>(project.titles().at(1));
    const auto writeFile = [](const QString &path) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write("data") == 4;
    };
    // A conversion reads the title's own clip and starts no child program here, so mode and record
    // are not used for it.
    if (kind == "conversion")
        return titleVideoStep(title, temp);
    // The converted streams and the title's VOB, as the steps before would have left them.
    for (CDVDVideo *video : *title->getVideoList()) {
        video->setFile(temp + QStringLiteral("/video%1.m2v").arg(video->getID()));
        writeFile(video->getFile());
    }
    for (CDVDAudio *audio : *title->getAudioList()) {
        audio->setFile(temp + QStringLiteral("/audio%1.mp2").arg(audio->getID()));
        writeFile(audio->getFile());
    }
    // dvdauthor reads the VOBs of all titles, while the other steps work on one; every title
    // therefore gets a file.
    for (CDVDBaseElement *each : project.titles()) {
        auto *other = static_cast<CDVDTitle *>(each);
        other->setVobFile(temp + QStringLiteral("/title%1.vob").arg(other->getParent()->getID()));
        writeFile(other->getVobFile());
    }
    if (kind == "mplex") {
        // The path and the variables have to be in place before start(), since the child takes
        // over the environment at that moment.
        useProgram("mplex", true);
        qputenv("FAKE_MPLEX_MODE", mode);
        qputenv("FAKE_MPLEX_RECORD", record.toUtf8());
        auto step = std::make_unique<CMplexThread>();
        step->setElement(title, CMplexThread::Title);
        step->setDirs(QStringLiteral("/usr/bin"), temp);
        return step;
    }
    if (kind == "spumux") {
        useProgram("spumux", true);
        qputenv("FAKE_SPUMUX_MODE", mode);
        qputenv("FAKE_SPUMUX_RECORD", record.toUtf8());
        auto step = std::make_unique<CSpumuxThread>();
        step->setElement(title, CSpumuxThread::Title);
        step->setDirs(QStringLiteral("/usr/bin"), temp);
        return step;
    }
    OvSettings::setApplicationParam(QStringLiteral("Programs/dvdauthor"), kFakes + "dvdauthor");
    qputenv("FAKE_DVDAUTHOR_MODE", mode);
    qputenv("FAKE_DVDAUTHOR_RECORD", record.toUtf8());
    // No menu was made for this project, so the disc is set up without one before the step gets
    // it.
    project.dvd.setHasMenu(false);
    project.dvd.createVmgmNoMenu(project.vmgm);
    auto step = std::make_unique<CDVDAuthorThread>();
    step->setDVDElement(&project.dvd);
    step->init(QStringLiteral("/usr/bin"), temp);
    step->setOutputDir(temp + QStringLiteral("/out"));
    return step;
}

// There is no row for the conversion: the test waits for a child's process id and casts the step
// to ChildProgramStep.
void TestGenerationFailures::pauseWhileTheChildStarts_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("dvdauthor") << "dvdauthor";
    QTest::newRow("mplex") << "mplex";
    QTest::newRow("spumux") << "spumux";
}

void TestGenerationFailures::pauseWhileTheChildStarts()
{
    // A pause asked for before the child runs (while the step prepares it, or while it starts)
    // holds the step as soon as it can be held, and the child with it.
    QFETCH(QString, kind);
    auto project = twoTitles();
    QVERIFY(project);
    const QString record = tempDir() + QStringLiteral("/record.txt");
    std::unique_ptr<PipelineStep> step = makeStep(kind, *project, "slow", record);
    // The spies are connected before start() so that no early signal is missed.
    QSignalSpy started(step.get(), &PipelineStep::started);
    QSignalSpy paused(step.get(), &PipelineStep::paused);
    QSignalSpy continued(step.get(), &PipelineStep::continued);
    QSignalSpy canceled(step.get(), &PipelineStep::canceled);
    QSignalSpy errors(step.get(), &PipelineStep::error);
    step->start();
    // Follows start() without a run of the event loop in between, so the request comes before the
    // step has reported its start here.
    step->pause();
    QTRY_COMPARE_WITH_TIMEOUT(paused.count(), 1, 10000);
    // A step that is held right away still reports its start, once, and doesn't skip it for the
    // pause.
    QCOMPARE(started.count(), 1);
    QCOMPARE(static_cast<ChildProgramStep *>(step.get())->state(), int(PipelineStep::Paused));
    step->resume();
    QTRY_COMPARE_WITH_TIMEOUT(continued.count(), 1, 10000);
    // The child runs by now (or is held no more): it records its process id at once.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(record + ".pid"), 10000);
    // The stop comes after a pause and a resume; it still has to end the step with one canceled
    // signal and no error.
    step->stop();
    QTRY_COMPARE_WITH_TIMEOUT(canceled.count(), 1, 10000);
    // The text is picked with a condition because first() must not be called on an empty list.
    QVERIFY2(errors.isEmpty(), errors.isEmpty() ? "" : qPrintable(errors.first().first().toString()));
    QCOMPARE(paused.count(), 1);
    QTest::qWait(100); // nothing follows the end
    QCOMPARE(canceled.count(), 1);
}

// Gives each kind two rows: deleted straight after start(), and deleted once it is at work.
void TestGenerationFailures::deletingARunningStepReturnsAtOnce_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("childRunning"); // false: deleted right after start()
    for (const char *kind : {"conversion", "mplex", "spumux", "dvdauthor"}) {
        QTest::addRow("%s, just started", kind) << kind << false;
        QTest::addRow("%s, running", kind) << kind << true;
    }
}

void TestGenerationFailures::deletingARunningStepReturnsAtOnce()
{
    // The frame may drop a step at any time from the GUI thread: the deletion returns at once,
    // reports nothing, and leaves no child program running.
    QFETCH(QString, kind);
    QFETCH(bool, childRunning);
    auto project = twoTitles();
    QVERIFY(project);
    const QString record = tempDir() + QStringLiteral("/record.txt");
    std::unique_ptr<PipelineStep> step = makeStep(kind, *project, "slow", record);
    QSignalSpy started(step.get(), &PipelineStep::started);
    step->start();
    if (childRunning) {
        QTRY_COMPARE_WITH_TIMEOUT(started.count(), 1, 20000);
        // The started signal alone doesn't prove that the fake has run its first lines; the file
        // with its process id does. A conversion has no such file.
        if (kind != "conversion")
            QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(record + ".pid"), 10000);
        QTest::qWait(100);
    }
    // Shows that the step is really destroyed inside reset() and not merely handed on to be
    // deleted later.
    QSignalSpy ended(step.get(), &QObject::destroyed);
    QElapsedTimer clock;
    clock.start();
    step.reset();
    // Read before the test waits for anything else, so it covers the deletion alone.
    const qint64 took = clock.elapsed();
    QVERIFY2(took <= 50, qPrintable(QStringLiteral("the deletion took %1 ms").arg(took)));
    QCOMPARE(ended.count(), 1);
    QTest::qWait(500); // a child that outlived its step would have recorded itself by now
    QFile pidFile(record + ".pid");
    if (pidFile.open(QIODevice::ReadOnly)) {
        const pid_t pid = pidFile.readAll().trimmed().toInt();
        // toInt() gives 0 for unreadable text, and kill() with 0 would address the test's own
        // process group instead of the child.
        QVERIFY(pid > 0);
        // Signal 0 sends nothing and only asks whether the process exists; ESRCH means that it
        // doesn't. A child that has ended but has not been waited for still counts as existing, so
        // the question is repeated for up to 5 s.
        QTRY_VERIFY_WITH_TIMEOUT(::kill(pid, 0) != 0 && errno == ESRCH, 5000);
    } else {
        // Without the file there was no child to look for. That is fine for a conversion, or when
        // the step was deleted before its child could write, but not in a row that has seen the
        // file already.
        QVERIFY(!childRunning || kind == "conversion");
    }
}

void TestGenerationFailures::deletingAConversionBeforeItsStartIsHeard()
{
    // The converter's worker runs from its start on, while the step hears of the start only
    // from the event loop. Each picture of this clip keeps the decoder busy for a second or
    // more, which it cannot break off: a step deleted in between that joined the worker would
    // hold the GUI thread for as long.
    const QString clip = m_dir.filePath(QStringLiteral("heavy.mkv"));
    // One picture per second for two seconds makes a clip of two very large pictures, and JPEG
    // 2000 is slow to decode.
    QVERIFY(ffmpeg({"-f", "lavfi", "-i", "testsrc2=size=7680x4320:rate=1:duration=2", "-pix_fmt",
                    "yuv420p", "-c:v", "jpeg2000", clip}));
    Project project;
    TitleSpec spec;
    spec.clip = clip;
    auto *title = project.addTitle(spec);
    QVERIFY(title);
    const QString temp = tempDir();
    QVERIFY(QDir().mkpath(temp));
    // Kept as its own type, not as a PipelineStep, because converter() is asked for below.
    std::unique_ptr<CSeprateVideoStreams> step = titleVideoStep(title, temp);
    // Counted before start() as the level to which the process has to return.
    const int threadsBefore = threadNames().size();

    step->start();
    // No event loop runs from here on until the step is gone.
    QVERIFY(step->converter());
    QCOMPARE(step->converter()->ffConverterState(), int(QFFConverterWrapper::Converting));
    // Sleeps without handling events, where qWait() would deliver the converter's start signal and
    // end the very situation under test.
    QThread::msleep(300); // the worker is inside the source's first picture by now
    // Still idle although its converter is at work: the step has not yet heard of the start, so
    // its deletion can't rely on its own state.
    QCOMPARE(step->state(), int(CSeprateVideoStreams::Idle));
    QElapsedTimer clock;
    clock.start();
    step.reset();
    const qint64 took = clock.elapsed();
    // A hang guard: the worker's picture alone takes several times as long.
    QVERIFY2(took < 250, qPrintable(QStringLiteral("the deletion took %1 ms").arg(took)));

    // The converter is stopped and deleted on a thread of its own, which ends with it and its
    // worker; nothing of the conversion is left behind.
    QTRY_VERIFY_WITH_TIMEOUT(threadNames().size() <= threadsBefore, 60000);
    QVERIFY(!threadNames().contains(QStringLiteral("converter reaper")));
    // Partly written streams count as leftovers too; the work folder has to be empty of files.
    QCOMPARE(QDir(temp).entryList(QDir::Files), QStringList());
}

// The class with Q_OBJECT is defined in a source file, so the code that moc generates for it has
// to be included below, after the class is complete.
QTEST_MAIN(TestGenerationFailures)
#include "tst_generationfailures.moc"
