/*
 * Runs a loading thread over real clips and checks which files it announces, accepts and refuses.
 * For each file it finds, the thread sends an announcement and then a result with a reason, a
 * media record and a thumbnail, which the receiver has to free. Run collects these signals in the
 * test's thread and must be connected before the start; runThread then processes events until the
 * thread has ended. A handler that must act while a file is in hand is connected directly instead.
 */
#include "clipfactory.h"

#include "fffileinputfilter.h"
#include "ffloadfilesthread.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

// Keeps whether the record and the image were there, not the pointers, because Run frees both at
// once.
struct Result
{
    QString path;
    bool accepted = false;
    QString reason;
    bool hasRecord = false;
    bool hasImage = false;
};

// Runs a loading thread to its end and collects what it reported, in order.
class Run : public QObject
{
public:
    // Run lives in the test's thread while the signals come from the worker, so they are queued
    // and delivered in the order sent while events are processed. The finished flag is therefore
    // set after the last result has been stored.
    explicit Run(FfLoadFilesThread &thread)
    {
        connect(&thread, &FfLoadFilesThread::startLoadSingleFile, this,
                [this](const QString &path) { started.append(path); });
        connect(&thread, &FfLoadFilesThread::loadFileResult, this,
                [this](const QString &path, bool accepted, const QString &reason,
                       AVFileMediaInfo *info, QImage *image, bool, FfVideoModelItem *) {
                    // The null checks come before the release calls, since the pointers must not
                    // be used afterwards.
                    results.append({path, accepted, reason, info != nullptr, image != nullptr});
                    FfLoadFilesThread::releaseMediaInfo(info);
                    FfLoadFilesThread::releaseThumbnail(image);
                });
        connect(&thread, &QThread::finished, this, [this] { finished = true; });
    }
    QStringList started;
    QList<Result> results;
    bool finished = false;
};

} // namespace

class TestFfLoadFilesThread : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void emptyListOnlyFinishes();
    void folderOrderAndSuffixes();
    void acceptanceChecks_data();
    void acceptanceChecks();
    void stopAfterTheFileInHand();
    void vanishedAndLinkedFiles();

private:
    bool runThread(FfLoadFilesThread &thread, Run &run);
    QTemporaryDir m_dir;
    FfFileInputFilter m_filter;
};

void TestFfLoadFilesThread::initTestCase()
{
    QVERIFY(m_dir.isValid());
    for (const char *ext : {"mkv", "wav"})
        m_filter.addFileExt(ext);
    QVERIFY(QDir(m_dir.path()).mkpath("folder/sub"));
    for (const char *name : {"folder/b.mkv", "folder/a.mkv", "folder/sub/c.mkv"})
        QVERIFY(ClipFactory::makeVideoClip(m_dir.filePath(name), 32, 24, 1.2, true));
    QFile text(m_dir.filePath("folder/notes.txt"));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("text\n");
    text.close();
    QVERIFY(ClipFactory::makeVideoClip(m_dir.filePath("narrow.mkv"), 12, 720, 1.2, true));
    QVERIFY(ClipFactory::makeVideoClip(m_dir.filePath("half.mkv"), 32, 24, 0.5, true));
    QVERIFY(ClipFactory::makeVideoClip(m_dir.filePath("silent.mkv"), 32, 24, 1.2, false));
    QVERIFY(ClipFactory::makeAudioClip(m_dir.filePath("sound.wav"), 1.2));
    // Named like videos but not files: opening them would block or mislead the reader.
    QVERIFY(::mkfifo(QFile::encodeName(m_dir.filePath("pipe.mkv")).constData(), 0600) == 0);
    QFile empty(m_dir.filePath("empty.mkv"));
    QVERIFY(empty.open(QIODevice::WriteOnly));
    empty.close();
}

// Waits up to 30 seconds for Run to see the finished signal, processing events meanwhile, then
// joins the thread. The join is needed because finished is emitted shortly before the thread has
// really ended, and a QThread must not be destroyed while it is running.
bool TestFfLoadFilesThread::runThread(FfLoadFilesThread &thread, Run &run)
{
    thread.start();
    return QTest::qWaitFor([&] { return run.finished; }, 30000) && thread.wait(5000);
}

void TestFfLoadFilesThread::emptyListOnlyFinishes()
{
    FfLoadFilesThread thread;
    thread.setLoadParams({}, false, QSize(240, 180), &m_filter, nullptr);
    Run run(thread);
    QVERIFY(runThread(thread, run));
    QVERIFY(run.started.isEmpty());
    QVERIFY(run.results.isEmpty());

    FfLoadFilesThread missing;
    missing.setLoadParams({m_dir.filePath("nothing.mkv")}, false, QSize(240, 180), &m_filter,
                          nullptr);
    Run missingRun(missing);
    QVERIFY(runThread(missing, missingRun));
    // A path that doesn't exist at the start is dropped without an announcement or a result,
    // unlike a file that vanishes later, which is refused with a reason.
    QVERIFY(missingRun.started.isEmpty());
    QVERIFY(missingRun.results.isEmpty());
}

void TestFfLoadFilesThread::folderOrderAndSuffixes()
{
    FfLoadFilesThread thread;
    thread.setLoadParams({m_dir.filePath("folder")}, false, QSize(240, 180), &m_filter, nullptr);
    Run run(thread);
    QVERIFY(runThread(thread, run));
    const QStringList expected{m_dir.filePath("folder/a.mkv"), m_dir.filePath("folder/b.mkv"),
                               m_dir.filePath("folder/notes.txt"),
                               m_dir.filePath("folder/sub/c.mkv")};
    // A file with an unsupported suffix is still announced and reported in its place, after b.mkv
    // and before the subfolder's file.
    QCOMPARE(run.started, expected);
    QCOMPARE(run.results.size(), 4);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(run.results.at(i).path, expected.at(i));
    QVERIFY(run.results.at(0).accepted && run.results.at(0).hasRecord &&
            run.results.at(0).hasImage);
    const Result &text = run.results.at(2);
    QVERIFY(!text.accepted);
    QCOMPARE(text.reason, QString("Unsupported file formats."));
    QVERIFY(!text.hasRecord && !text.hasImage);
}

void TestFfLoadFilesThread::acceptanceChecks_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("requireAudio");
    QTest::addColumn<QString>("reason");
    QTest::newRow("sound") << "sound.wav" << false << "";
    QTest::newRow("sound, audio required") << "sound.wav" << true << "";
    QTest::newRow("silent video") << "silent.mkv" << false << "";
    QTest::newRow("silent, audio required") << "silent.mkv" << true << "No audio found.";
    // The height of 720 is fine; the width of 12 alone, being below 16, refuses the clip.
    QTest::newRow("12 x 720") << "narrow.mkv" << false << "Video width or height is less than 16.";
    // This clip has sound, so the demand for audio is met and the length of 0.5 seconds decides.
    QTest::newRow("half a second") << "half.mkv" << true << "File duration is less than 1 second.";
    QTest::newRow("zero bytes") << "empty.mkv" << false << "Load file failed.";
    QTest::newRow("FIFO") << "pipe.mkv" << false << "Not a regular file.";
}

void TestFfLoadFilesThread::acceptanceChecks()
{
    QFETCH(QString, file);
    QFETCH(bool, requireAudio);
    QFETCH(QString, reason);
    FfLoadFilesThread thread;
    thread.setLoadParams({m_dir.filePath(file)}, requireAudio, QSize(240, 180), &m_filter, nullptr);
    Run run(thread);
    QVERIFY(runThread(thread, run));
    QCOMPARE(run.results.size(), 1);
    QCOMPARE(run.results.first().accepted, reason.isEmpty());
    QCOMPARE(run.results.first().reason, reason);
    QVERIFY(run.results.first().hasRecord); // handed over, also for a refused file
}

void TestFfLoadFilesThread::stopAfterTheFileInHand()
{
    QStringList files;
    // The list holds the same path five times; repeated entries are not merged, as the three
    // results show.
    for (int i = 0; i < 5; ++i)
        files << m_dir.filePath("folder/a.mkv");
    FfLoadFilesThread thread;
    thread.setLoadParams(files, false, QSize(240, 180), &m_filter, nullptr);
    int begun = 0;
    // The direct connection runs the handler in the worker, in the middle of the third
    // announcement. If it were queued, stop would be called from the test's thread at some later
    // time and the number of results could vary.
    connect(
        &thread, &FfLoadFilesThread::startLoadSingleFile, &thread,
        [&](const QString &) {
            if (++begun == 3)
                thread.stop();
        },
        Qt::DirectConnection);
    Run run(thread);
    QVERIFY(runThread(thread, run));
    // The stop is set while file 3 is being announced; that file is still loaded in full, and
    // files 4 and 5 give no result.
    QCOMPARE(run.results.size(), 3);
    QVERIFY(run.results.last().accepted);
}

void TestFfLoadFilesThread::vanishedAndLinkedFiles()
{
    // A file that goes away while the run is under way is refused, not a crash.
    const QString doomed = m_dir.filePath("doomed.mkv");
    QVERIFY(QFile::copy(m_dir.filePath("folder/a.mkv"), doomed));
    FfLoadFilesThread thread;
    thread.setLoadParams({doomed}, false, QSize(240, 180), &m_filter, nullptr);
    // With a direct connection the file is removed between its announcement and its loading, after
    // the thread has already found it.
    connect(
        &thread, &FfLoadFilesThread::startLoadSingleFile, &thread,
        [](const QString &path) { QFile::remove(path); }, Qt::DirectConnection);
    Run run(thread);
    QVERIFY(runThread(thread, run));
    QCOMPARE(run.results.size(), 1);
    QCOMPARE(run.results.first().reason, QString("File doesn't exist."));

    // A link back up the tree is walked once.
    const QString looped = m_dir.filePath("looped");
    QVERIFY(QDir().mkpath(looped + "/inner"));
    QVERIFY(QFile::copy(m_dir.filePath("folder/a.mkv"), looped + "/inner/a.mkv"));
    // back points to looped itself, so without a record of the folders entered, inner/a.mkv would
    // be found again through it.
    QVERIFY(QFile::link(looped, looped + "/inner/back"));
    FfLoadFilesThread walker;
    walker.setLoadParams({looped}, false, QSize(240, 180), &m_filter, nullptr);
    Run walk(walker);
    QVERIFY(runThread(walker, walk));
    QCOMPARE(walk.results.size(), 1);
    QCOMPARE(walk.results.first().path, looped + "/inner/a.mkv");
}

QTEST_MAIN(TestFfLoadFilesThread)
#include "tst_ffloadfilesthread.moc"
