/*
 * Generates small two-title DVD projects with one or two titles allowed at once and checks that
 * the disc, the reports and the state after a stop or failure match those of titles made one after
 * another. Phase wraps one CDVDGenerate run: signal spies keep its reports, and a timer samples
 * the title, conversion and subtitle objects for signs of overlap while the event loop turns.
 * author() chains a menu phase, a title phase and dvdauthor, then reads the disc back through
 * lsdvd. The /proc helpers look for threads and child processes left after a stop. The last test
 * drives the authoring window instead of a Phase.
 */
#include "dvdauthorparams.h"
#include "dvdauthorthread.h"
#include "dvdgenerate.h"
#include "dvdnavwalker.h"
#include "framedvdauthor.h"
#include "generatetitle.h"
#include "generationfixture.h"
#include "spumuxthread.h"
#include "streamconvert.h"

#include <ovmessagebox.h>
#include <ovsettings.h>

#include <QDir>
#include <QDomDocument>
#include <QFileInfo>
#include <QMap>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <unistd.h>

#include <algorithm>

using namespace GenerationFixture;

// Titles whose work overlaps: the disc and the reports must be those of one title after another.

namespace {

// Ends in a slash, so a program's name can be appended directly.
const QString kFakes = QStringLiteral(DW_TEST_SOURCE_DIR "/fakes/");

// What two discs are compared by. The length is kept as lsdvd's text, so equality is exact, and
// the order of the languages counts.
struct LsdvdTitle
{
    QString length;
    QStringList audio;
    QStringList subpictures;
    bool operator==(const LsdvdTitle &other) const
    {
        return length == other.length && audio == other.audio && subpictures == other.subpictures;
    }
};

// Lists the disc's titles in the order lsdvd prints them. If lsdvd cannot run or prints no
// readable XML the list is empty, so callers check its size or content before relying on it.
QList<LsdvdTitle> readBack(const QString &folder)
{
    QProcess process;
    process.start(QStringLiteral("lsdvd"), {"-x", "-Ox", folder});
    process.waitForFinished(60000);
    const QByteArray text = process.readAllStandardOutput();
    QList<LsdvdTitle> titles;
    QDomDocument document;
    // Anything printed before the XML declaration is cut off. Without a declaration indexOf()
    // gives -1, mid() keeps the whole text, and it is left to the parser to reject it.
    if (!document.setContent(text.mid(text.indexOf("<?xml"))))
        return titles;
    for (QDomElement track = document.documentElement().firstChildElement("track"); !track.isNull();
         track = track.nextSiblingElement("track")) {
        LsdvdTitle title;
        title.length = track.firstChildElement("length").text();
        for (QDomElement audio = track.firstChildElement("audio"); !audio.isNull();
             audio = audio.nextSiblingElement("audio"))
            title.audio << audio.firstChildElement("langcode").text();
        for (QDomElement sub = track.firstChildElement("subp"); !sub.isNull();
             sub = sub.nextSiblingElement("subp"))
            title.subpictures << sub.firstChildElement("langcode").text();
        titles << title;
    }
    return titles;
}

//! The threads of this process that carry the main thread's name: the converter's and the
//! decoders' threads (Qt's own threads have names of their own).
int unnamedThreads()
{
    // A thread may end between the listing and this read. Its file then cannot be opened and the
    // empty result matches no name, so the thread is not counted.
    auto comm = [](const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    // The trailing newline stays on: it is in both texts that are compared.
    const QByteArray mainName = comm(QStringLiteral("/proc/self/comm"));
    const QString self = QString::number(getpid());
    int count = 0;
    for (const QString &task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs)) {
        // The main thread's task id equals the process id, so it is left out of its own count.
        if (task != self && task != "." && task != ".." &&
            comm(QStringLiteral("/proc/self/task/%1/comm").arg(task)) == mainName)
            ++count;
    }
    return count;
}

//! Processes whose parent is this process.
QStringList childProcesses()
{
    // Entries are kept as "pid (name)", so a failed comparison names the process that was left.
    QStringList children;
    const QByteArray self = QByteArray::number(getpid());
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        if (!entry.at(0).isDigit())
            continue;
        // A process can be gone by the time its file is opened; it is then no child any more and
        // is skipped.
        QFile file(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray stat = file.readAll();
        // "pid (name) state ppid ...": the name may hold spaces, so read after its ')'.
        const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
        // From "812 (my tool) S 400 ..." the fields start at "S", so index 1 is the parent, "400".
        // A child that has exited but has not been waited for still has this entry and still
        // counts.
        if (fields.size() > 1 && fields.at(1) == self)
            children << QString::fromUtf8(stat.left(stat.lastIndexOf(')') + 1));
    }
    return children;
}

//! One run of a phase with its reports, and the most conversions seen running at once.
struct Phase
{
    // The spies are connected before init() runs, so what the generator reports from there on is
    // recorded. The constructor starts the sampling but not the generation; the test does that
    // with run() or generateNext().
    Phase(int mode, const QList<CDVDBaseElement *> &items, const QString &tempDir, int atOnce)
        : finished(&generate, &CDVDGenerate::finished),
          canceled(&generate, &CDVDGenerate::canceled), errors(&generate, &CDVDGenerate::error),
          progress(&generate, &CDVDGenerate::progressChanged),
          todo(&generate, &CDVDGenerate::currentToDo)
    {
        generate.setMode(mode);
        generate.setTitlesAtOnce(atOnce);
        for (CDVDBaseElement *item : items)
            generate.addItem(item);
        // A failure is kept here, because a constructor cannot return it; run() then refuses to
        // start.
        initialised = generate.init(QStringLiteral("/usr/bin"), tempDir);
        // The states are read while the signal is being emitted. Read after waitEnd(), which goes
        // on for another 200 ms, a title that ended slightly too late would look as if it had
        // ended in time.
        QObject::connect(&generate, &CDVDGenerate::canceled, &generate, [this] {
            // Every title, also those that ran ahead, has ended when the phase says so.
            for (const CGenerateTitle *title : generate.findChildren<CGenerateTitle *>())
                runningAtEnd += title->state() != CDVDItemGenerate::NotRunning ? 1 : 0;
        });
        // Samples are taken about every millisecond, and just while events are processed. The
        // peaks are therefore what was seen: a peak of 2 proves an overlap, while a very short one
        // could slip between two samples.
        watch.setInterval(1);
        QObject::connect(&watch, &QTimer::timeout, &generate, [this] {
            int conversions = 0;
            int titles = 0;
            QList<QObject *> convertingVideo;
            QList<QObject *> convertingAudio;
            // findChildren() searches the whole tree below the generator, so it reaches the steps
            // that belong to the titles.
            for (CSeprateVideoStreams *step : generate.findChildren<CSeprateVideoStreams *>()) {
                if (step->state() != CSeprateVideoStreams::Converting)
                    continue;
                // A step's parent is its title's generator.
                if (step->mode() == CSeprateVideoStreams::TitleVideo) {
                    // Only title video counts as a conversion. Steps in another mode go to the
                    // audio list and do not raise mostConversions.
                    ++conversions;
                    convertingVideo << step->parent();
                } else {
                    convertingAudio << step->parent();
                }
            }
            // Compared after both lists are complete, since a title's audio step may be found
            // before its video step. Once set, the flag stays set for the rest of the run.
            for (QObject *title : convertingAudio)
                audioBesideVideo = audioBesideVideo || convertingVideo.contains(title);
            for (const CGenerateTitle *title : generate.findChildren<CGenerateTitle *>())
                titles += title->state() == CDVDItemGenerate::Running ? 1 : 0;
            int subtitleSteps = 0;
            for (const CSpumuxThread *step : generate.findChildren<CSpumuxThread *>()) {
                if (step->hasEnded())
                    continue;
                // Counted whichever title the step belongs to, so a peak of 1 means no two
                // subtitle steps were seen together. The flag below needs different parents:
                // subtitles beside their own title's video do not set it.
                ++subtitleSteps;
                for (QObject *title : convertingVideo)
                    subtitlesBesideVideo = subtitlesBesideVideo || title != step->parent();
            }
            mostSubtitleSteps = qMax(mostSubtitleSteps, subtitleSteps);
            mostConversions = qMax(mostConversions, conversions);
            mostTitles = qMax(mostTitles, titles);
            // At least one video must be converting in the same sample in which some title is in
            // the NotRunning state.
            const QList<CGenerateTitle *> all = generate.findChildren<CGenerateTitle *>();
            if (conversions > 0 && std::any_of(all.begin(), all.end(), [](auto *title) {
                    return title->state() == CDVDItemGenerate::NotRunning;
                }))
                endedWhileOtherConverts = true;
        });
        // Running before generateNext() is called, so the first overlap is sampled too.
        watch.start();
    }

    bool ended() const { return !finished.isEmpty() || !canceled.isEmpty(); }
    // qWait() keeps the event loop turning, which the generator's signals and the watch timer
    // need. The result is true for exactly one end signal: a time-out without an end gives 0,
    // finished followed by canceled gives 2, and both return false.
    bool waitEnd(int timeoutMs = 120000)
    {
        QElapsedTimer timer;
        timer.start();
        while (!ended() && timer.elapsed() < timeoutMs)
            QTest::qWait(10);
        QTest::qWait(200); // nothing may follow the end
        return finished.count() + canceled.count() == 1;
    }
    // For runs that must succeed: a cancelled phase also ends, but returns false here.
    bool run()
    {
        if (!initialised)
            return false;
        generate.generateNext();
        return waitEnd() && finished.count() == 1;
    }
    // Texts of the currentToDo signal in the order they came. A test passes the count it noted
    // earlier as from, to see just what was reported since.
    QStringList lines(int from = 0) const
    {
        QStringList texts;
        for (int i = from; i < todo.size(); ++i)
            texts << todo.at(i).first().toString();
        return texts;
    }
    //! The lines without the percentages, which depend on when the converter reports.
    QStringList steadyLines() const
    {
        QStringList texts = lines();
        texts.removeIf([](const QString &text) { return text.contains("conversion progress"); });
        return texts;
    }
    // Values may repeat but not fall, and none may exceed 1000: 0, 400, 400, 1000 passes, 400, 390
    // does not. A run without any progress passes too, so whoever needs the full 1000 checks the
    // last value as well.
    bool progressGrows() const
    {
        int last = -1;
        for (const QList<QVariant> &arguments : progress) {
            const int value = arguments.first().toInt();
            if (value < last || value > 1000)
                return false;
            last = value;
        }
        return true;
    }
    // The first error of the run, or an empty text if there was none.
    QString errorText() const
    {
        return errors.isEmpty() ? QString() : errors.first().first().toString();
    }

    // Must stay the first member. Members are built in the order they are declared, and the spies
    // below connect to this object; on destruction it goes last, after the spies and the timer.
    CDVDGenerate generate{nullptr, nullptr};
    QSignalSpy finished;
    QSignalSpy canceled;
    QSignalSpy errors;
    QSignalSpy progress;
    QSignalSpy todo;
    QTimer watch;
    bool initialised = false;
    int mostConversions = 0;
    int mostTitles = 0;
    int mostSubtitleSteps = 0;
    int runningAtEnd = 0;
    //! A title had ended while another one still converted.
    bool endedWhileOtherConverts = false;
    //! A title's audio converted while its video did.
    bool audioBesideVideo = false;
    //! A title made its subtitles while another one converted its video.
    bool subtitlesBesideVideo = false;
};

} // namespace

// Qt Test calls initTestCase() once at the start and cleanup() after every test or data row. The
// clips, the music and the thread baseline are shared, while the generated files go to a folder
// per run, so no run finds another's output.
class TestGenerationOverlap : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void sameDiscAsOneAfterAnother();
    void stopWhileTitlesOverlap_data();
    void stopWhileTitlesOverlap();
    void failureOfATitleAheadWaitsForItsTurn();
    void subtitlesOfATitleAheadBesideTheTitleBefore();
    void audioAgainWhenTheVideoComesOutShorter();
    void titlesBesideTheMenus_data();
    void titlesBesideTheMenus();

private:
    // What author() hands back for comparison. titles is filled last, so an empty list means some
    // stage failed, although the lines and peaks may already be there.
    struct Disc
    {
        QList<LsdvdTitle> titles;
        QStringList lines;
        int mostConversions = 0;
        int mostTitles = 0;
        int mostSubtitleSteps = 0;
        bool audioBesideVideo = false;
    };
    Disc author(int atOnce, const QString &folder);
    std::unique_ptr<Project> project(const QString &firstClip, const QString &secondClip);

    QTemporaryDir m_dir;
    QString m_short1;
    QString m_short2;
    QString m_long;
    QString m_srt;
    QString m_music;
    // Count of unnamed threads before any generation; a stop must bring the count back to this or
    // below.
    int m_baseThreads = 0;
};

void TestGenerationOverlap::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The data folder and the settings file are moved into the temporary folder, so that a test
    // run does not touch the user's own.
    qputenv("XDG_DATA_HOME", m_dir.filePath("data").toUtf8());
    OvSettings::setSettingsFile(m_dir.filePath("settings.ini"));
    m_srt = m_dir.filePath("file.srt");
    // Many short cues: making their pictures takes a while, so that the subtitle steps of the
    // two titles would meet if nothing kept them apart.
    QByteArray cues;
    // Each cue lasts 15 ms and starts 20 ms after the one before. Cue 0 runs from 100 to 115 ms
    // and cue 39 from 880 to 895 ms, so the times fit the three millisecond digits; from 46 cues
    // on, the last ones would need a fourth.
    for (int cue = 0; cue < 40; ++cue)
        cues += QStringLiteral("%1\n00:00:00,%2 --> 00:00:00,%3\nLine number %1\n\n")
                    .arg(cue + 1)
                    .arg(cue * 20 + 100, 3, 10, QLatin1Char('0'))
                    .arg(cue * 20 + 115, 3, 10, QLatin1Char('0'))
                    .toUtf8();
    QVERIFY(writeSrt(m_srt, cues));
    m_short1 = m_dir.filePath("one.mkv");
    m_short2 = m_dir.filePath("two.mkv");
    m_long = m_dir.filePath("long.mkv");
    // The 3-second clips are done quickly, while the 60-second one keeps converting long enough
    // for a test to act in the meantime.
    QVERIFY(makeClip(m_short1, 3, 2, "320x240"));
    QVERIFY(makeClip(m_short2, 3, 1, "352x288"));
    QVERIFY(makeClip(m_long, 60, 1, "320x240"));
    m_music = m_dir.filePath("music.wav");
    QVERIFY(
        ffmpeg({"-f", "lavfi", "-i", "sine=frequency=330:sample_rate=48000:duration=2", m_music}));
    // Taken once the clips are made and before the first phase, so threads that a generation
    // leaves behind show up as an excess.
    m_baseThreads = unnamedThreads();
}

void TestGenerationOverlap::cleanup()
{
    // Undoes the slow mplex of stopWhileTitlesOverlap(). It belongs here and not at the end of
    // that test, because a failed check returns from the test early while cleanup() still runs.
    OvSettings::setApplicationParam(QStringLiteral("Programs/mplex"), QString());
    qunsetenv("FAKE_MPLEX_MODE");
}

std::unique_ptr<Project> TestGenerationOverlap::project(const QString &firstClip,
                                                        const QString &secondClip)
{
    // Gives nullptr if either title cannot be added, so callers check the result before using it.
    auto made = std::make_unique<Project>();
    TitleSpec first;
    first.clip = firstClip;
    // Just m_short1 gets two audio languages. The tests expect 29 to be read back from the disc as
    // "en", 27 as "de" and 35 as "fr", so a mixed-up title or stream shows.
    first.audioLanguages = firstClip == m_short1 ? QList<int>{29, 27} : QList<int>{29};
    // Both titles have subtitles: their pictures and spumux files are named per stream.
    first.subtitleFileLanguages = {29};
    first.subtitleFile = m_srt;
    TitleSpec second;
    second.clip = secondClip;
    second.audioLanguages = {35};
    second.subtitleFileLanguages = {27};
    second.subtitleFile = m_srt;
    if (!made->addTitle(first, 2000) || !made->addTitle(second, 3000))
        return nullptr;
    return made;
}

// Runs menus, titles and dvdauthor strictly in turn on one work folder; atOnce reaches both
// phases. A stage that fails returns early with disc.titles still empty, which the caller's size
// check then catches.
TestGenerationOverlap::Disc TestGenerationOverlap::author(int atOnce, const QString &folder)
{
    Disc disc;
    auto made = project(m_short1, m_short2);
    if (!made || !made->setMenu(m_dir.filePath("online"), 1, 2, 1, m_music)) {
        qWarning("the project cannot be made");
        return disc;
    }
    const QString temp = folder + "/work";
    Phase menus(CDVDGenerate::Menus, made->menuPgcs(), temp, atOnce);
    if (!menus.run()) {
        qWarning() << "menus:" << menus.errorText();
        return disc;
    }
    Phase titles(CDVDGenerate::Titles, made->titles(), temp, atOnce);
    const bool done = titles.run();
    // Copied before the result is checked, so the reports and peaks are there even if the phase
    // failed.
    disc.lines = titles.steadyLines();
    disc.mostConversions = titles.mostConversions;
    disc.mostTitles = titles.mostTitles;
    disc.mostSubtitleSteps = titles.mostSubtitleSteps;
    disc.audioBesideVideo = titles.audioBesideVideo;
    // progressGrows() alone would accept a run that stops short, so the last value must also be
    // 1000.
    if (!done || !titles.progressGrows() || titles.progress.last().first().toInt() != 1000) {
        qWarning() << "titles:" << titles.errorText() << titles.lines();
        return disc;
    }
    CDVDAuthorThread author;
    author.setDVDElement(&made->dvd);
    if (!author.init(QStringLiteral("/usr/bin"), temp) || !author.setOutputDir(folder + "/disc"))
        return disc;
    // Both spies exist before start(), so an end that comes at once is not missed and the wait
    // below does not run into its time-out.
    QSignalSpy authored(&author, &CDVDAuthorThread::finished);
    QSignalSpy failed(&author, &CDVDAuthorThread::canceled);
    author.start();
    QElapsedTimer timer;
    timer.start();
    while (authored.isEmpty() && failed.isEmpty() && timer.elapsed() < 60000)
        QTest::qWait(20);
    if (authored.isEmpty())
        return disc;
    DvdNavWalker walker(folder + "/disc");
    const DvdNavWalker::Stop stop = walker.run();
    // Started from the beginning, the disc must come to rest in a menu with two buttons or more.
    if (!walker.isOpen() || !stop.ok || !stop.inMenu || stop.buttons < 2) {
        qWarning() << "the disc's menus cannot be walked:" << walker.error();
        return disc;
    }
    disc.titles = readBack(folder + "/disc");
    return disc;
}

void TestGenerationOverlap::sameDiscAsOneAfterAnother()
{
    const Disc serial = author(1, m_dir.filePath("serial"));
    const Disc overlapped = author(2, m_dir.filePath("overlapped"));
    // The watch tells the two apart: one conversion at a time, then two at once.
    QCOMPARE(serial.mostTitles, 1);
    QCOMPARE(serial.mostConversions, 1);
    QCOMPARE(overlapped.mostTitles, 2);
    QCOMPARE(overlapped.mostConversions, 2);
    QVERIFY(!serial.audioBesideVideo);
    QVERIFY(overlapped.audioBesideVideo);
    // The subtitle pictures and spumux files are named per stream: one title at a time.
    QCOMPARE(overlapped.mostSubtitleSteps, 1);

    // The serial disc is checked against known content first. Otherwise two failed runs, both with
    // empty lists, would compare as equal.
    QCOMPARE(serial.titles.size(), 2);
    QCOMPARE(serial.titles.at(0).audio, QStringList({"en", "de"}));
    QCOMPARE(serial.titles.at(0).subpictures, QStringList({"en"}));
    QCOMPARE(serial.titles.at(1).subpictures, QStringList({"de"}));
    QVERIFY(serial.titles == overlapped.titles);
    // The same reports in the same order, whatever ran ahead.
    QVERIFY(serial.lines.contains("Generate Title 2:"));
    // The check above also ensures that the list holds the second title's report, so this does not
    // compare two empty lists.
    QCOMPARE(overlapped.lines, serial.lines);
}

void TestGenerationOverlap::stopWhileTitlesOverlap_data()
{
    QTest::addColumn<bool>("slowMplex");
    QTest::newRow("two conversions") << false;
    QTest::newRow("mplex beside a conversion") << true;
}

void TestGenerationOverlap::stopWhileTitlesOverlap()
{
    QFETCH(bool, slowMplex);
    if (slowMplex) {
        OvSettings::setApplicationParam(QStringLiteral("Programs/mplex"), kFakes + "mplex");
        qputenv("FAKE_MPLEX_MODE", "slow");
    }
    // The second title is the long one: it still converts while the first is multiplexed.
    auto made = slowMplex ? project(m_short1, m_long) : project(m_long, m_long);
    QVERIFY(made);
    const QString temp = m_dir.filePath(slowMplex ? "stopmplex" : "stopconversions");
    Phase phase(CDVDGenerate::Titles, made->titles(), temp, 2);
    phase.generate.generateNext();
    // The moment at which the test may stop the phase, polled from the event loop until it comes.
    auto overlapping = [&phase, slowMplex] {
        const QList<CSeprateVideoStreams *> steps =
            phase.generate.findChildren<CSeprateVideoStreams *>();
        const int converting = int(std::count_if(steps.begin(), steps.end(), [](auto *step) {
            return step->mode() == CSeprateVideoStreams::TitleVideo &&
                   step->state() == CSeprateVideoStreams::Converting;
        }));
        if (!slowMplex)
            return converting == 2;
        // The report shows that title 1 has reached multiplexing, the child process that a program
        // is really running, and the single conversion that title 2 is still busy.
        return converting == 1 && !childProcesses().isEmpty() &&
               phase.lines().contains(
                   "Combine multiple video streams and audio streams into title 1...");
    };
    // An early end also stops the wait, so the next check fails at once instead of after a minute.
    QTRY_VERIFY_WITH_TIMEOUT(overlapping() || phase.ended(), 60000);
    QVERIFY(!phase.ended());
    // No events are processed between this count and stop(), so the lines from this index on
    // belong to the stop.
    const int linesBefore = phase.todo.size();
    phase.generate.stop();
    QVERIFY(phase.waitEnd(30000));
    QCOMPARE(phase.finished.count(), 0);
    QCOMPARE(phase.canceled.count(), 1);
    QVERIFY2(phase.errors.isEmpty(), qPrintable(phase.errorText()));
    QCOMPARE(phase.runningAtEnd, 0);
    // Nothing is reported done after the stop, and the title that ran ahead never appears.
    const QStringList after = phase.lines(linesBefore);
    QCOMPARE(after.last(), QStringLiteral("Titles generation is canceled."));
    for (const QString &line : after)
        QVERIFY2(!line.contains("completed"), qPrintable(line));
    QVERIFY(!phase.lines().contains("Generate Title 2:"));
    // The stop may come before any progress was reported; otherwise the last value must lie below
    // the full 1000.
    QVERIFY(phase.progress.isEmpty() || phase.progress.last().first().toInt() < 1000);
    // Neither title may be left pointing to a VOB, not even the one that had come as far as
    // multiplexing.
    for (CDVDBaseElement *element : made->titles())
        QVERIFY(static_cast<CDVDTitle *>(element)->getVobFile().isEmpty());
    // Every child ended: no mplex or spumux left, no converter thread.
    QTRY_COMPARE_WITH_TIMEOUT(childProcesses(), QStringList(), 10000);
    // Not an equality: threads that were part of the baseline may have ended since.
    QTRY_VERIFY_WITH_TIMEOUT(unnamedThreads() <= m_baseThreads, 10000);
}

void TestGenerationOverlap::failureOfATitleAheadWaitsForItsTurn()
{
    // The second title's source is gone: it fails while the first converts, and that failure is
    // reported as the second title's, once the first is done.
    const QString gone = m_dir.filePath("gone.mkv");
    QVERIFY(QFile::copy(m_short2, gone));
    auto made = project(m_long, gone);
    QVERIFY(made);
    // The clip has to be there while the project is made and gone before the generation starts, so
    // that the failure falls into the conversion.
    QVERIFY(QFile::remove(gone));
    Phase phase(CDVDGenerate::Titles, made->titles(), m_dir.filePath("failure"), 2);
    phase.generate.generateNext();
    QVERIFY(phase.waitEnd());
    QVERIFY(phase.endedWhileOtherConverts); // it did fail ahead of its turn
    QCOMPARE(phase.canceled.count(), 1);
    QCOMPARE(phase.errors.count(), 1);
    QVERIFY2(phase.errorText().contains("Converting video stream 1 failed."),
             qPrintable(phase.errorText()));
    QCOMPARE(phase.lines().last(), QStringLiteral("Titles generation is failed."));
    const QStringList lines = phase.lines();
    const int firstDone = lines.indexOf("Convert audio streams of title 1 completed.");
    // indexOf() gives -1 for a missing line, and any found index would be greater than that.
    // Without this check the next one could pass although title 1 was not completed.
    QVERIFY(firstDone >= 0);
    QVERIFY(lines.indexOf("Generate Title 2:") > firstDone);
    QVERIFY(!static_cast<CDVDTitle *>(made->titles().at(0))->getVobFile().isEmpty());
    QVERIFY(static_cast<CDVDTitle *>(made->titles().at(1))->getVobFile().isEmpty());
}

void TestGenerationOverlap::subtitlesOfATitleAheadBesideTheTitleBefore()
{
    // The second title is short: it makes its subtitles while the long first one still
    // converts, instead of waiting for its turn; the first one's subtitles then wait for no
    // one. What the phase reports keeps the order of one title after another.
    auto made = project(m_long, m_short2);
    QVERIFY(made);
    Phase phase(CDVDGenerate::Titles, made->titles(), m_dir.filePath("subtitlesahead"), 2);
    QVERIFY(phase.run());
    QVERIFY(phase.subtitlesBesideVideo);
    // Running ahead does not lift the rule for subtitles: still one title's step at a time.
    QCOMPARE(phase.mostSubtitleSteps, 1);
    QVERIFY(phase.progressGrows());
    const QStringList lines = phase.steadyLines();
    const int firstSubtitles = lines.indexOf("Combine multiple subtitle streams into title 1...");
    const int secondTitle = lines.indexOf("Generate Title 2:");
    const int secondSubtitles = lines.indexOf("Combine multiple subtitle streams into title 2...");
    // With this index known to be 0 or more, the two comparisons below also prove that their lines
    // exist, as a missing one would give -1.
    QVERIFY(firstSubtitles >= 0);
    QVERIFY(secondTitle > firstSubtitles);
    QVERIFY(secondSubtitles > secondTitle);
    QCOMPARE(lines.last(), QStringLiteral("Titles generation is completed."));
    for (CDVDBaseElement *element : made->titles()) {
        const auto *title = static_cast<CDVDTitle *>(element);
        // Title 2 made its subtitles ahead of its turn, yet both titles must end up with a VOB
        // carrying this mark and with content in it.
        QVERIFY2(title->getVobFile().contains("_spumux"), qPrintable(title->getVobFile()));
        QVERIFY(QFileInfo(title->getVobFile()).size() > 0);
    }
}

void TestGenerationOverlap::audioAgainWhenTheVideoComesOutShorter()
{
    // A clip copied only partly: its header still claims 10 s, its video ends sooner. The
    // audio converted beside the video was made for 10 s; it is made again to the video's
    // length, and the title comes out as when the audio waits for the video.
    const QString whole = m_dir.filePath("whole.mkv");
    QVERIFY(makeClip(whole, 10, 1, "160x120"));
    QFile in(whole);
    QVERIFY(in.open(QIODevice::ReadOnly));
    const QByteArray bytes = in.readAll();
    const QString cutClip = m_dir.filePath("cut.mkv");
    QFile cut(cutClip);
    QVERIFY(cut.open(QIODevice::WriteOnly));
    // Keeps the first 65 percent of the bytes, 65000 of 100000 for example. The header at the
    // front survives with its claimed length, while the end of the video is lost.
    QVERIFY(cut.write(bytes.left(bytes.size() * 65 / 100)) > 0);
    // Writes out what is still buffered; the generation below opens the file by its name.
    cut.close();
    QMap<int, QByteArray> vobs;
    QMap<int, QStringList> lines;
    QMap<int, QStringList> notices;
    QMap<int, bool> beside;
    // One at a time comes first as the reference, then two. Project and work folder are new in
    // each round, and the maps are keyed by the limit, so index 1 is the serial result and 2 the
    // overlapped one.
    for (int atOnce : {1, 2}) {
        Project made;
        TitleSpec spec;
        spec.clip = cutClip;
        spec.audioLanguages = {29};
        CDVDTitle *title = made.addTitle(spec, 2000);
        QVERIFY(title);
        Phase phase(CDVDGenerate::Titles, made.titles(),
                    m_dir.filePath(QStringLiteral("shorter%1").arg(atOnce)), atOnce);
        // Phase has no spy for notices, so one is added before run() starts the work.
        QSignalSpy noticeSpy(&phase.generate, &CDVDGenerate::notice);
        QVERIFY2(phase.run(), qPrintable(phase.errorText()));
        QFile vob(title->getVobFile());
        QVERIFY(vob.open(QIODevice::ReadOnly));
        vobs[atOnce] = vob.readAll();
        lines[atOnce] = phase.steadyLines();
        for (const QList<QVariant> &arguments : noticeSpy)
            notices[atOnce] << arguments.first().toString();
        beside[atOnce] = phase.audioBesideVideo;
    }
    // Shows that the two rounds really took different ways. If the second had not overlapped,
    // equal results would prove nothing.
    QVERIFY(!beside[1]);
    QVERIFY(beside[2]);
    QCOMPARE(lines[2], lines[1]);
    QCOMPARE(notices[2], notices[1]);
    // Two empty files would be equal as well, so content is required before the byte-for-byte
    // comparison.
    QVERIFY(!vobs[1].isEmpty());
    QVERIFY(vobs[2] == vobs[1]);
}

void TestGenerationOverlap::titlesBesideTheMenus_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("through") << "";
    QTest::newRow("pause and continue") << "pause";
    QTest::newRow("stop") << "stop";
}

void TestGenerationOverlap::titlesBesideTheMenus()
{
    // The authoring window starts the titles while the menus are made; pause and stop in the
    // menus' step reach them too.
    QFETCH(QString, action);
    auto made = project(m_long, m_short2);
    QVERIFY(made);
    QVERIFY(made->setMenu(m_dir.filePath("online"), 1, 2, 2, m_music));
    // A folder apart from m_dir, as the window is expected to remove the work folder inside it on
    // a stop. That folder is created below, so its absence later means it was removed.
    QTemporaryDir work;
    const QString temp = work.filePath("temp");
    const QString target = work.filePath("out/MY_DVD");
    QVERIFY(QDir().mkpath(temp));
    DVDAUTHORPARAMS job = DvdAuthorParams::emptyRecord();
    DvdAuthorParams::setKind(job, DVDAUTHORPARAMS::KindDVDFolder);
    DvdAuthorParams::setText(job.label, QStringLiteral("MY_DVD"));
    DvdAuthorParams::setText(job.tempDir, temp);
    DvdAuthorParams::setText(job.target, target);
    DvdAuthorParams::setCopies(job, 1);
    // The stop row's question is answered with Yes by script. texts() later tells which boxes came
    // up, so an unexpected message fails the test.
    OvScriptedMessageBoxes boxes;
    boxes.answer("Are you sure?", QMessageBox::Yes);
    FrameDVDAuthor frame;
    frame.SetDVDAuthorParams(&job);
    frame.SetDVDStructure(&made->dvd);
    QSignalSpy closed(&frame, &FrameDVDAuthor::closewindow);
    // -1 stands for "closewindow has not come", which the later comparison with 0 tells apart from
    // "no title running".
    int runningAtClose = -1;
    int threadsAtClose = -1;
    // Counted while the signal is being emitted. After the waits below, a title or thread that
    // outlived the closing could have ended unnoticed.
    connect(&frame, &FrameDVDAuthor::closewindow, &frame, [&] {
        threadsAtClose = unnamedThreads();
        runningAtClose = 0;
        for (const CGenerateTitle *title : frame.findChildren<CGenerateTitle *>())
            runningAtClose += title->state() != CDVDItemGenerate::NotRunning ? 1 : 0;
    });
    auto titleConversions = [&frame](int state) {
        int count = 0;
        for (const CSeprateVideoStreams *step : frame.findChildren<CSeprateVideoStreams *>())
            count += step->mode() == CSeprateVideoStreams::TitleVideo && step->state() == state;
        return count;
    };
    frame.onStart();
    // All three rows wait until a title's video converts during the menus' step, so the "through"
    // row proves the overlap too. If the menus end first, the wait ends as well and the next check
    // fails.
    QTRY_VERIFY_WITH_TIMEOUT(frame.currentStep() != FrameDVDAuthor::Steps_Menus ||
                                 (titleConversions(CSeprateVideoStreams::Converting) > 0 &&
                                  frame.findChild<QPushButton *>("btnPause")->isEnabled()),
                             30000);
    QCOMPARE(frame.currentStep(), int(FrameDVDAuthor::Steps_Menus));
    if (action == "pause") {
        QTest::mouseClick(frame.findChild<QPushButton *>("btnPause"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(frame.getCurrentState(), int(FrameDVDAuthor::State_Paused),
                                  10000);
        // The window may report the pause before the converters have halted, so this is polled.
        // The check for a Paused step then rules out that the count is 0 just because the
        // conversions ended.
        QTRY_COMPARE_WITH_TIMEOUT(titleConversions(CSeprateVideoStreams::Converting), 0, 10000);
        QVERIFY(titleConversions(CSeprateVideoStreams::Paused) > 0);
        QTest::qWait(1000); // nothing moves on while paused
        QCOMPARE(frame.currentStep(), int(FrameDVDAuthor::Steps_Menus));
        QCOMPARE(titleConversions(CSeprateVideoStreams::Converting), 0);
        QTest::mouseClick(frame.findChild<QPushButton *>("btnContinue"), Qt::LeftButton);
    } else if (action == "stop") {
        QTest::mouseClick(frame.findChild<QPushButton *>("btnCancel"), Qt::LeftButton);
    }
    // All rows meet here: run through, continued or stopped, the window must ask to be closed
    // exactly once. The short wait after it would let a second signal show.
    QTRY_COMPARE_WITH_TIMEOUT(closed.count(), 1, 120000);
    QTest::qWait(100);
    QCOMPARE(closed.count(), 1);
    if (action == "stop") {
        QCOMPARE(frame.getCurrentState(), int(FrameDVDAuthor::State_Canceled));
        // Every title had ended when the window closed, its converter's threads too.
        QCOMPARE(runningAtClose, 0);
        QVERIFY2(threadsAtClose <= m_baseThreads, qPrintable(QString::number(threadsAtClose)));
        // The question alone: a stop that was asked for must not bring up a message about failure
        // or success.
        QCOMPARE(boxes.texts(), QStringList{"If you cancel this action, all the tasks will be "
                                            "stopped. Are you sure?"});
        QVERIFY(!QFileInfo::exists(temp)); // the work folder went once nothing wrote to it
        QVERIFY(!QFileInfo::exists(target + "/VIDEO_TS/VIDEO_TS.IFO"));
        QTRY_COMPARE_WITH_TIMEOUT(childProcesses(), QStringList(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(unnamedThreads() <= m_baseThreads, 10000);
        return;
    }
    QCOMPARE(frame.getCurrentState(), int(FrameDVDAuthor::State_Finished));
    QCOMPARE(boxes.texts(), QStringList{"Success."});
    // Read from the target folder, not from the work folder. The languages of the second title
    // show that the titles kept their order although the short one could end first.
    const QList<LsdvdTitle> titles = readBack(target);
    QCOMPARE(titles.size(), 2);
    QCOMPARE(titles.at(0).subpictures, QStringList({"en"}));
    QCOMPARE(titles.at(1).audio, QStringList({"fr"}));
}

// The class is declared in a .cpp file with Q_OBJECT, so moc's output has to be included here,
// below the class definition.
QTEST_MAIN(TestGenerationOverlap)
#include "tst_generationoverlap.moc"
