/*
 * Tests the text helpers directly and the engine through its C entry points, with files in a
 * temporary folder acting as drives. The engine calls Recorder from its own thread, and the tests
 * wait there for the events they expect. Before an action a test usually notes the recorder's size
 * and waits from that position, so that an older event cannot pass for the answer. One DVD folder
 * is made for the whole run, while the engine handle, the recorder and the work folder are new for
 * each test. Written images are compared with what genisoimage makes of the same folder.
 */
#include "dvdfixture.h"
#include "hweapi.h"
#include "hwetools.h"

#include <QFile>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <signal.h>
#include <sys/resource.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

// One callback as it arrived, kept for the test thread to look at later.
struct Event
{
    int event;
    // For a message event this is the text's address; read `message` instead, which was copied
    // during the callback.
    intptr_t param;
    std::string message;
    // Lets a test check which thread made the call.
    std::thread::id thread;
};

// Collects the engine's events from its thread.
class Recorder
{
public:
    // Runs on the thread that raises the event. It is static because the C interface takes a plain
    // function pointer; the recorder comes back through `user`.
    static void callback(HweHandle, int event, intptr_t param, void *user)
    {
        auto *self = static_cast<Recorder *>(user);
        Event entry{event, param, std::string(), std::this_thread::get_id()};
        if (event == HWE_EVENT_MESSAGE)
            entry.message = reinterpret_cast<const char *>(param);
        // Taken only after the entry is built, so the text is copied outside the lock.
        std::lock_guard<std::mutex> lock(self->m_lock);
        self->m_events.push_back(entry);
        self->m_changed.notify_all();
    }

    //! Waits for the first event `event` after position `from`; returns its position or -1.
    int waitFor(int event, size_t from = 0, int timeoutMs = 60000)
    {
        return waitForAny({event}, from, timeoutMs);
    }

    // Returns the position of the earliest event that is any of `wanted`, whatever their order in
    // the list, or -1 after the timeout.
    int waitForAny(std::initializer_list<int> wanted, size_t from, int timeoutMs)
    {
        std::unique_lock<std::mutex> lock(m_lock);
        int found = -1;
        // The condition is checked before the first sleep, so an event that came before the call
        // is found too. A timeout of 0 therefore asks whether the event is already there.
        m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&]() {
            for (size_t i = from; i < m_events.size(); ++i)
                if (std::find(wanted.begin(), wanted.end(), m_events[i].event) != wanted.end()) {
                    found = int(i);
                    return true;
                }
            return false;
        });
        return found;
    }

    // Returns a copy, so the caller can read it without the lock while more events arrive.
    // Positions from the wait functions stay valid in it, because events are only appended.
    std::vector<Event> events()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_events;
    }

    size_t size()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_events.size();
    }

    // Joins the messages since the recorder was made, not just those of the last job. It must not
    // hold the lock itself, since events() takes it.
    std::string allMessages()
    {
        std::string text;
        for (const Event &entry : events())
            if (entry.event == HWE_EVENT_MESSAGE)
                text += entry.message + "\n";
        return text;
    }

    //! Waits for the end of a job and returns its result (-1 when none came).
    int jobResult(size_t from = 0)
    {
        int position = waitFor(HWE_EVENT_JOB_ENDED, from);
        return position < 0 ? -1 : int(events()[size_t(position)].param);
    }

private:
    // Guards m_events, which the engine's thread fills while the test thread reads.
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<Event> m_events;
};

// 1,048,576 bytes divided by sectors of 2048 bytes.
const int64_t kSectorsPerMiB = 512;

} // namespace

// The private slots are the test functions, which Qt Test runs in the order of their declaration.
// The helpers and members below them are shared by the tests.
class TestHweEngine : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the tests, while init and cleanup run around each test function and each of
    // its data rows.
    void initTestCase();
    void init();
    void cleanup();

    // Qt Test pairs this with the function of the same name without the suffix and runs that once
    // for each row.
    void cutsVolumeLabels_data();
    void cutsVolumeLabels();
    void parsesPseudoDrives();
    void parsesProgressLines();
    void nullHandleDoesNothing();

    void listsPseudoDrives();
    void reportsBlankMediumWithSpeeds();
    void medium_holdsDataUntilBlanked();
    void rejectsUnusableWriter();
    void isoPathReportsFolderSpace();
    void writesIsoImage();
    void failedImageKeepsEarlierFile();
    void writesDiscToPseudoDrive();
    void refusesImageLargerThanDisc();
    void refusesDiscThatHoldsData();
    void reportsMissingGenisoimage();
    void reportsWriteFailingMidway();
    void refusesMissingSource();
    void noticesDiscChanges();
    void freeEndsEngineDuringJob();

private:
    // Pseudo-drives are numbered after the system's writers: on a machine with one real writer,
    // position 0 is index 1.
    int pseudoIndex(int position) const { return m_realWriters + position; }
    void setPseudoDrives(const QString &spec)
    {
        QVERIFY(Hwe_SetOption(m_handle, "pseudo-drives", spec.toUtf8().constData()));
    }
    // Selects a writer and returns the event that answers, or -1 if none comes within ten seconds.
    // The size is read before the call, because the answer may arrive before Hwe_SetWriter
    // returns.
    int selectWriter(int index)
    {
        size_t from = m_recorder->size();
        Hwe_SetWriter(m_handle, index);
        int position = m_recorder->waitForAny(
            {HWE_EVENT_MEDIUM_REPORTED, HWE_EVENT_MEDIUM_REJECTED}, from, 10000);
        return position < 0 ? -1 : m_recorder->events()[size_t(position)].event;
    }
    // Only builds a path in the test's work folder; no file is created.
    QString drivePath(const QString &name) const { return m_work->filePath(name); }

    // Lives as long as the test object, so the DVD folder is made once and serves all tests. Tests
    // must not change it.
    QTemporaryDir m_fixtureDir;
    QString m_dvdRoot;
    std::unique_ptr<QTemporaryDir> m_work;
    // The engine holds a bare pointer to the recorder, so the recorder must outlive the handle.
    // cleanup frees the handle before the next init replaces the recorder.
    std::unique_ptr<Recorder> m_recorder;
    HweHandle m_handle = nullptr;
    int m_realWriters = 0;
};

// Needs ffmpeg and dvdauthor. If this fails, Qt Test runs none of the test functions.
void TestHweEngine::initTestCase()
{
    QVERIFY(m_fixtureDir.isValid());
    m_dvdRoot = m_fixtureDir.filePath("disc");
    QString error;
    QVERIFY2(dvdfixture::makeDvdFolder(m_dvdRoot, &error), qPrintable(error));
}

void TestHweEngine::init()
{
    m_work = std::make_unique<QTemporaryDir>();
    m_recorder = std::make_unique<Recorder>();
    QCOMPARE(Hwe_Init(0, 0, &m_handle), 0);
    QVERIFY(m_handle);
    Hwe_RegisterCallback(m_handle, &Recorder::callback, m_recorder.get());
    Hwe_SetDontAutoEject(m_handle, 1);
    // Read before the test adds its pseudo-drives, so that pseudoIndex can count on from here.
    m_realWriters = Hwe_GetDvdWritersCount(m_handle);
}

void TestHweEngine::cleanup()
{
    // Runs after a failed test too. The handle is already null after freeEndsEngineDuringJob, and
    // freeing null does nothing, as nullHandleDoesNothing checks.
    Hwe_Free(m_handle);
    m_handle = nullptr;
}

void TestHweEngine::cutsVolumeLabels_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("expected");
    QTest::newRow("short") << "Holiday 2026"
                           << "Holiday 2026";
    QTest::newRow("exactly 32") << QString(32, 'a') << QString(32, 'a');
    QTest::newRow("33 ascii") << QString(33, 'b') << QString(32, 'b');
    // 17 two-byte letters are 34 bytes: the cut keeps 16 whole letters.
    QTest::newRow("two-byte letters") << QString(17, QChar(0xE9)) << QString(16, QChar(0xE9));
    // 'x' + 11 three-byte letters = 34 bytes: 32 would split the eleventh letter.
    QTest::newRow("three-byte letters")
        << "x" + QString(11, QChar(0x65E5)) << "x" + QString(10, QChar(0x65E5));
    // 30 bytes, then a four-byte emoji that does not fit.
    QTest::newRow("emoji") << QString(30, 'c') + QString::fromUtf8("\xF0\x9F\x8E\xA5")
                           << QString(30, 'c');
}

void TestHweEngine::cutsVolumeLabels()
{
    QFETCH(QString, label);
    QFETCH(QString, expected);
    const std::string cut = hwe::cutVolumeLabel(label.toStdString());
    // The limit counts bytes of UTF-8, so it is checked on the std::string; the size of a QString
    // would count UTF-16 units.
    QVERIFY(cut.size() <= 32);
    QCOMPARE(QString::fromStdString(cut), expected);
}

void TestHweEngine::parsesPseudoDrives()
{
    // Seven entries, of which two are usable: the others lack the prefix, have a relative path,
    // have a capacity that is no number, or are empty. The blank before the second entry must be
    // trimmed.
    const auto drives = hwe::parsePseudoDrives(
        "stdio:/tmp/a.img; stdio:/tmp/b.img?capacity=1048576&speeds=11080,5540&name=Test B;"
        "/tmp/no-prefix.img;stdio:relative.img;stdio:/tmp/c.img?capacity=lots;;");
    QCOMPARE(drives.size(), size_t(2));
    QCOMPARE(drives[0].address, std::string("stdio:/tmp/a.img"));
    QCOMPARE(drives[0].path, std::string("/tmp/a.img"));
    // No capacity was given, so the default of a single-layer DVD applies.
    QCOMPARE(drives[0].capacity, hwe::kDvd5Bytes);
    QVERIFY(drives[0].speeds.empty());
    QCOMPARE(drives[1].address, std::string("stdio:/tmp/b.img"));
    QCOMPARE(drives[1].capacity, uint64_t(1048576));
    QCOMPARE(drives[1].speeds, (std::vector<int>{11080, 5540}));
    QCOMPARE(drives[1].name, std::string("Test B"));
}

void TestHweEngine::parsesProgressLines()
{
    QCOMPARE(hwe::parseProgressLine(" 45.12% done, estimate finish Sat Dec 26 10:40:01 2026"),
             45.12);
    QCOMPARE(hwe::parseProgressLine("100.00% done"), 100.0);
    // Lines without a percentage must give -1, also when the mark is there but the number is
    // missing.
    QCOMPARE(hwe::parseProgressLine("Total extents written = 562"), -1.0);
    QCOMPARE(hwe::parseProgressLine("% done"), -1.0);
}

// Callers may use the entry points without an engine: each call here has to return 0 and not touch
// the missing handle.
void TestHweEngine::nullHandleDoesNothing()
{
    char buffer[257] = {0};
    int speeds[50];
    QCOMPARE(Hwe_GetDvdWritersCount(nullptr), 0);
    QCOMPARE(Hwe_GetDvdWriterName(nullptr, 0, buffer, 256), 0);
    QCOMPARE(Hwe_SetWriter(nullptr, 0), 0);
    QCOMPARE(Hwe_StartWriting(nullptr, "/tmp", "x"), 0);
    QCOMPARE(Hwe_Blank(nullptr, 0, 1), 0);
    QCOMPARE(Hwe_EmptyMediaSize(nullptr), int64_t(0));
    QCOMPARE(Hwe_GetWriteSpeeds(nullptr, speeds, 50), 0);
    QCOMPARE(Hwe_Free(nullptr), 0);
}

void TestHweEngine::listsPseudoDrives()
{
    setPseudoDrives(
        QString("stdio:%1?name=First;stdio:%2").arg(drivePath("one.img"), drivePath("two.img")));
    QCOMPARE(Hwe_GetDvdWritersCount(m_handle), m_realWriters + 2);
    char name[257] = {0};
    char address[257] = {0};
    Hwe_GetDvdWriterName(m_handle, pseudoIndex(0), name, 256);
    Hwe_GetDeviceName(m_handle, pseudoIndex(0), address, 256);
    QCOMPARE(QString(name), QString("First"));
    QCOMPARE(QString(address), "stdio:" + drivePath("one.img"));
    Hwe_GetDvdWriterName(m_handle, pseudoIndex(1), name, 256);
    // The second entry has no name, so one is made from its file name.
    QCOMPARE(QString(name), QString("Pseudo drive two.img"));
    // One past the last pseudo-drive: the engine answers with 0.
    QCOMPARE(Hwe_GetDeviceName(m_handle, pseudoIndex(2), address, 256), 0);
    // A short buffer is filled and terminated, never overrun.
    char small[6];
    // A size of 4 leaves room for three characters and the terminating zero, and the result is the
    // number of characters.
    QCOMPARE(Hwe_GetDvdWriterName(m_handle, pseudoIndex(0), small, 4), 3);
    QCOMPARE(QString(small), QString("Fir"));
}

void TestHweEngine::reportsBlankMediumWithSpeeds()
{
    setPseudoDrives(
        QString("stdio:%1?capacity=104857600&speeds=11080,5540").arg(drivePath("blank.img")));
    QCOMPARE(selectWriter(pseudoIndex(0)), int(HWE_EVENT_MEDIUM_REPORTED));
    QCOMPARE(Hwe_GetMediaStatus(m_handle), int(HWE_MEDIA_BLANK));
    // 104,857,600 bytes are 100 MiB, or 51,200 sectors.
    QCOMPARE(Hwe_EmptyMediaSize(m_handle), int64_t(100 * kSectorsPerMiB));
    int speeds[50];
    float multipliers[50];
    QCOMPARE(Hwe_GetWriteSpeeds(m_handle, speeds, 50), 2);
    QCOMPARE(speeds[0], 11080);
    QCOMPARE(speeds[1], 5540);
    // The array was not initialised, so this zero was written by the engine after the last speed.
    QCOMPARE(speeds[2], 0);
    QCOMPARE(Hwe_GetMediaWriteSpeeds(m_handle, multipliers, 50), 2);
    // Single speed for DVD is 1385 kB/s, so 11080 is 8x and 5540 is 4x. Rounding tenths avoids
    // comparing floats exactly.
    QCOMPARE(qRound(multipliers[0] * 10), 80);
    QCOMPARE(qRound(multipliers[1] * 10), 40);
    // The report comes on the engine's thread, not the caller's.
    const auto events = m_recorder->events();
    QVERIFY(events.back().thread != std::this_thread::get_id());
}

void TestHweEngine::medium_holdsDataUntilBlanked()
{
    const QString path = drivePath("used.img");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Any content makes the pseudo-medium count as used; these are two sectors.
    file.write(QByteArray(4096, 'x'));
    file.close();
    // No speeds configured: the list is empty, as libburn gives none for files.
    setPseudoDrives(QString("stdio:%1?capacity=10485760").arg(path));
    QCOMPARE(selectWriter(pseudoIndex(0)), int(HWE_EVENT_MEDIUM_REPORTED));
    QCOMPARE(Hwe_GetMediaStatus(m_handle), int(HWE_MEDIA_HOLDS_DATA));
    // The room reported is what a blank leaves.
    QCOMPARE(Hwe_EmptyMediaSize(m_handle), int64_t(10 * kSectorsPerMiB));
    int speeds[50];
    QCOMPARE(Hwe_GetWriteSpeeds(m_handle, speeds, 50), 0);

    const size_t from = m_recorder->size();
    Hwe_Blank(m_handle, 0, 1);
    QCOMPARE(m_recorder->jobResult(from), int(HWE_JOB_SUCCEEDED));
    // The job has ended, so its events must already be recorded and a timeout of 0 is enough.
    QVERIFY(m_recorder->waitFor(HWE_EVENT_ERASE_BEGINS, from, 0) >= 0);
    const int progress = m_recorder->waitFor(HWE_EVENT_FORMAT_PROGRESS, from, 0);
    QVERIFY(progress >= 0);
    // Blanking a pseudo-drive leaves its file in place with no content.
    QCOMPARE(QFileInfo(path).size(), qint64(0));
    // The status must be right straight after the job, and again once the writer is selected anew.
    QCOMPARE(Hwe_GetMediaStatus(m_handle), int(HWE_MEDIA_BLANK));
    QCOMPARE(selectWriter(pseudoIndex(0)), int(HWE_EVENT_MEDIUM_REPORTED));
    QCOMPARE(Hwe_GetMediaStatus(m_handle), int(HWE_MEDIA_BLANK));
}

void TestHweEngine::rejectsUnusableWriter()
{
    // The folder of the drive's file does not exist, so the file cannot be opened or created.
    setPseudoDrives(QString("stdio:%1").arg(drivePath("missing-folder/drive.img")));
    QCOMPARE(selectWriter(pseudoIndex(0)), int(HWE_EVENT_MEDIUM_REJECTED));
    QCOMPARE(Hwe_EmptyMediaSize(m_handle), int64_t(0));
    // The user must also be told why, not just get the rejection.
    QVERIFY(!m_recorder->allMessages().empty());
    // A writer number the engine does not have is rejected too, never left unanswered.
    QCOMPARE(selectWriter(pseudoIndex(5)), int(HWE_EVENT_MEDIUM_REJECTED));
}

void TestHweEngine::isoPathReportsFolderSpace()
{
    const size_t from = m_recorder->size();
    // The image need not exist yet; what is reported is the free space where it would go.
    Hwe_SetIsoPath(m_handle, drivePath("out.iso").toUtf8().constData());
    QVERIFY(m_recorder->waitFor(HWE_EVENT_MEDIUM_REPORTED, from, 10000) >= 0);
    QCOMPARE(Hwe_GetMediaStatus(m_handle), int(HWE_MEDIA_BLANK));
    const qint64 expected = QStorageInfo(m_work->path()).bytesAvailable() / 2048;
    // Other programs may use the same file system between the two readings, so 50 MiB of
    // difference are allowed.
    QVERIFY(qAbs(Hwe_EmptyMediaSize(m_handle) - expected) < 50 * kSectorsPerMiB);
}

void TestHweEngine::writesIsoImage()
{
    const QString iso = drivePath("film.iso");
    // 39 bytes long, and the limit of 32 falls inside the three-byte dash that starts at byte 30.
    // The cut therefore keeps 30 bytes, up to and including "2026".
    const QString label = QString::fromUtf8("Fête d'été à la plage 2026—vol. 1");
    Hwe_SetIsoPath(m_handle, iso.toUtf8().constData());
    QVERIFY(m_recorder->waitFor(HWE_EVENT_MEDIUM_REPORTED) >= 0);
    const size_t from = m_recorder->size();
    // The VIDEO_TS folder itself is passed here, while the reference is made from its parent. A
    // match shows that the engine images the parent in this case; other tests pass the parent
    // directly.
    Hwe_StartWriting(m_handle, (m_dvdRoot + "/VIDEO_TS").toUtf8().constData(),
                     label.toUtf8().constData());
    QCOMPARE(m_recorder->jobResult(from), int(HWE_JOB_SUCCEEDED));
    QVERIFY(m_recorder->waitFor(HWE_EVENT_WRITE_PROGRESS, from, 0) >= 0);

    // The reference needs the same cut label, because the label is part of the image and a
    // difference would fail the comparison.
    const QString cutLabel = QString::fromStdString(hwe::cutVolumeLabel(label.toStdString()));
    QString error;
    QVERIFY2(dvdfixture::matchesReference(iso, m_dvdRoot, cutLabel, m_work->path(), &error),
             qPrintable(error));
    QByteArray info;
    // Other programs read the image as well: isoinfo for the label and the files, lsdvd for the
    // DVD structure.
    QVERIFY2(dvdfixture::run("isoinfo", {"-d", "-i", iso}, &error,
                             QProcessEnvironment::systemEnvironment(), &info),
             qPrintable(error));
    QVERIFY2(QString::fromUtf8(info).contains("Volume id: " + cutLabel), info.constData());
    QByteArray files;
    QVERIFY(dvdfixture::run("isoinfo", {"-l", "-i", iso}, &error,
                            QProcessEnvironment::systemEnvironment(), &files));
    QVERIFY2(files.contains("VIDEO_TS.IFO") && files.contains("VTS_01_1.VOB"), files.constData());
    QByteArray listing;
    QVERIFY(dvdfixture::run("lsdvd", {iso}, &error, QProcessEnvironment::systemEnvironment(),
                            &listing));
    QVERIFY2(listing.contains("Title: 01"), listing.constData());
    // Nothing of the work file is left beside the image.
    QCOMPARE(QDir(m_work->path()).entryList(QDir::Hidden | QDir::Files).filter(".part").size(), 0);
}

void TestHweEngine::failedImageKeepsEarlierFile()
{
    const QString iso = drivePath("kept.iso");
    QFile earlier(iso);
    QVERIFY(earlier.open(QIODevice::WriteOnly));
    earlier.write("an earlier image");
    earlier.close();
    // A folder that has VIDEO_TS but no valid IFO files: genisoimage refuses it.
    const QString bogus = drivePath("bogus");
    QVERIFY(QDir().mkpath(bogus + "/VIDEO_TS"));
    QFile ifo(bogus + "/VIDEO_TS/VIDEO_TS.IFO");
    QVERIFY(ifo.open(QIODevice::WriteOnly));
    ifo.write(QByteArray(2048, 'z'));
    ifo.close();

    Hwe_SetIsoPath(m_handle, iso.toUtf8().constData());
    const size_t from = m_recorder->size();
    Hwe_StartWriting(m_handle, bogus.toUtf8().constData(), "X");
    QCOMPARE(m_recorder->jobResult(from), int(HWE_JOB_FAILED));
    QVERIFY2(QString::fromStdString(m_recorder->allMessages()).contains("DVD-Video"),
             m_recorder->allMessages().c_str());
    QFile check(iso);
    QVERIFY(check.open(QIODevice::ReadOnly));
    // The earlier file must survive byte for byte, so a failed job may not even truncate it.
    QCOMPARE(check.readAll(), QByteArray("an earlier image"));
}

void TestHweEngine::writesDiscToPseudoDrive()
{
    const QString path = drivePath("disc.img");
    setPseudoDrives(QString("stdio:%1?capacity=104857600").arg(path));
    QCOMPARE(selectWriter(pseudoIndex(0)), int(HWE_EVENT_MEDIUM_REPORTED));
    Hwe_SetWriteSpeed(m_handle, HWE_WRITE_SPEED_MAX);
    Hwe_SetStrictMediaEnforcment(m_handle, 1);
    // Counted after the writer is selected, so that only descriptors left open by the job make a
    // difference. The one used for listing the folder is in both counts.
    const int descriptorsBefore = QDir("/proc/self/fd").count();
    const size_t from = m_recorder->size();
    Hwe_StartWriting(m_handle, (m_dvdRoot + "/VIDEO_TS").toUtf8().constData(), "MY_DISC");
    QCOMPARE(m_recorder->jobResult(from), int(HWE_JOB_SUCCEEDED));
    // The pipe from the image maker and the drive's file are closed again.
    QCOMPARE(QDir("/proc/self/fd").count(), descriptorsBefore);
    QVERIFY(m_recorder->waitFor(HWE_EVENT_WRITE_PROGRESS, from, 0) >= 0);
    QString error;
    // The comparison includes the size, so nothing may be appended to the image on the
    // pseudo-drive.
    QVERIFY2(dvdfixture::matchesReference(path, m_dvdRoot, "MY_DISC", m_work->path(), &error),
             qPrintable(error));
    QByteArray listing;
    QVERIFY(dvdfixture::run("lsdvd", {path}, &error, QProcessEnvironment::systemEnvironment(),
                            &listing));
    QVERIFY2(listing.contains("Title: 01"), listing.constData());
    // The written pseudo-disc now holds data.
    QCOMPARE(Hwe_GetMediaStatus(m_handle), int(HWE_MEDIA_HOLDS_DATA));
}

void TestHweEngine::refusesImageLargerThanDisc()
{
    const QString path = drivePath("small.img");
    setPseudoDrives(QString("stdio:%1?capacity=524288").arg(path));
    QCOMPARE(selectWriter(pseudoIndex(0)), int(HWE_EVENT_MEDIUM_REPORTED));
    // 524,288 bytes divided by 2048.
    QCOMPARE(Hwe_EmptyMediaSize(m_handle), int64_t(256));
    const size_t from = m_recorder->size();
    Hwe_StartWriting(m_handle, m_dvdRoot.toUtf8().constData(), "BIG");
    QCOMPARE(m_recorder->jobResult(from), int(HWE_JOB_FAILED));
    // Half a mebibyte shows as 0 in whole megabytes.
    QVERIFY2(QString::fromStdString(m_recorder->allMessages()).contains("room for 0 MB"),
             m_recorder->allMessages().c_str());
    // The size has to be checked before writing starts, so the drive's file is either absent or
    // still empty.
    QVERIFY(!QFileInfo(path).exists() || QFileInfo(path).size() == 0);
}

void TestHweEngine::refusesDiscThatHoldsData()
{
    const QString path = drivePath("full.img");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(2048, 'd'));
    file.close();
    setPseudoDrives(QString("stdio:%1").arg(path));
    QCOMPARE(selectWriter(pseudoIndex(0)), int(HWE_EVENT_MEDIUM_REPORTED));
    const size_t from = m_recorder->size();
    Hwe_StartWriting(m_handle, m_dvdRoot.toUtf8().constData(), "X");
    QCOMPARE(m_recorder->jobResult(from), int(HWE_JOB_FAILED));
    QVERIFY(QString::fromStdString(m_recorder->allMessages()).contains("blank it first"));
    // The refusal must leave the old content alone.
    QCOMPARE(QFileInfo(path).size(), qint64(2048));
}

void TestHweEngine::reportsMissingGenisoimage()
{
    setPseudoDrives(QString("stdio:%1").arg(drivePath("unused.img")));
    QCOMPARE(selectWriter(pseudoIndex(0)), int(HWE_EVENT_MEDIUM_REPORTED));
    const QByteArray savedPath = qgetenv("PATH");
    // The work folder holds no programs, so the search in PATH finds nothing there.
    qputenv("PATH", m_work->path().toUtf8());
    size_t from = m_recorder->size();
    Hwe_StartWriting(m_handle, m_dvdRoot.toUtf8().constData(), "X");
    const int result = m_recorder->jobResult(from);
    // Restored before the checks, because a failing QCOMPARE leaves the function at once and later
    // tests need genisoimage from PATH.
    qputenv("PATH", savedPath);
    QCOMPARE(result, int(HWE_JOB_FAILED));
    QVERIFY(
        QString::fromStdString(m_recorder->allMessages()).contains("genisoimage was not found"));

    // A configured program that does not exist is not replaced by another one.
    Hwe_SetOption(m_handle, "genisoimage", drivePath("no-such-program").toUtf8().constData());
    from = m_recorder->size();
    Hwe_StartWriting(m_handle, m_dvdRoot.toUtf8().constData(), "X");
    QCOMPARE(m_recorder->jobResult(from), int(HWE_JOB_FAILED));
    QVERIFY(QString::fromStdString(m_recorder->allMessages()).contains("no-such-program"));
    QVERIFY(!QFileInfo(drivePath("unused.img")).exists() ||
            QFileInfo(drivePath("unused.img")).size() == 0);
}

void TestHweEngine::reportsWriteFailingMidway()
{
    // A file-size limit lets the first part of the image reach the pseudo-drive and then
    // refuses the rest, as a full disc would; it works for root too.
    const QString path = drivePath("limited.img");
    setPseudoDrives(QString("stdio:%1").arg(path));
    QCOMPARE(selectWriter(pseudoIndex(0)), int(HWE_EVENT_MEDIUM_REPORTED));
    struct rlimit saved;
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // The signal stays ignored: libburn's threads block it, so it may still be pending
    // on one of them after the limit is lifted.
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = saved;
    // Only the soft limit is lowered, to 128 sectors. The hard limit stays, so the old value can
    // be set again without special rights.
    limited.rlim_cur = 256 * 1024;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &limited), 0);

    const size_t from = m_recorder->size();
    Hwe_StartWriting(m_handle, m_dvdRoot.toUtf8().constData(), "X");
    const int result = m_recorder->jobResult(from);
    // The limit holds for the whole process, so it is lifted before any check can leave the
    // function.
    setrlimit(RLIMIT_FSIZE, &saved);

    QCOMPARE(result, int(HWE_JOB_FAILED));
    QVERIFY2(QString::fromStdString(m_recorder->allMessages()).contains("failed"),
             m_recorder->allMessages().c_str());
    // Part of the image reached the drive before the failure.
    QVERIFY(QFileInfo(path).size() > 0);
    // The limit caps what can have reached the file, which shows that the job did stop there.
    QVERIFY(QFileInfo(path).size() <= 256 * 1024);
}

void TestHweEngine::refusesMissingSource()
{
    Hwe_SetIsoPath(m_handle, drivePath("never.iso").toUtf8().constData());
    const size_t from = m_recorder->size();
    Hwe_StartWriting(m_handle, drivePath("nothing-here/VIDEO_TS").toUtf8().constData(), "X");
    QCOMPARE(m_recorder->jobResult(from), int(HWE_JOB_FAILED));
    QVERIFY(QString::fromStdString(m_recorder->allMessages()).contains("does not exist"));
    // A refused job must not leave an empty image behind.
    QVERIFY(!QFileInfo::exists(drivePath("never.iso")));
}

void TestHweEngine::noticesDiscChanges()
{
    const QString path = drivePath("changing.img");
    // No writer is selected here: the change has to be noticed for a drive that is only in the
    // list.
    setPseudoDrives(QString("stdio:%1").arg(path));
    // Let one poll see the drive as it is, then change it.
    QTest::qWait(1500);
    // Read after the wait, so a change event caused by setting the list does not count.
    const size_t from = m_recorder->size();
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The drive goes from having no file to holding one sector of data.
    file.write(QByteArray(2048, 'n'));
    file.close();
    QVERIFY(m_recorder->waitFor(HWE_EVENT_DEVICE_CHANGED, from, 5000) >= 0);
}

void TestHweEngine::freeEndsEngineDuringJob()
{
    const QString path = drivePath("stopped.img");
    setPseudoDrives(QString("stdio:%1").arg(path));
    QCOMPARE(selectWriter(pseudoIndex(0)), int(HWE_EVENT_MEDIUM_REPORTED));
    Hwe_StartWriting(m_handle, m_dvdRoot.toUtf8().constData(), "X");
    // Waiting from position 0 is fine because this is the only job of the test, so the first
    // progress event belongs to it.
    QVERIFY(m_recorder->waitFor(HWE_EVENT_WRITE_PROGRESS, 0, 10000) >= 0);
    // Quitting while a job runs (or has just ended) returns promptly, and no event comes
    // after that.
    QElapsedTimer clock;
    clock.start();
    Hwe_Free(m_handle);
    // Keeps cleanup from freeing the same handle again.
    m_handle = nullptr;
    QVERIFY(clock.elapsed() < 10000);
    // Hwe_Free has returned, so the count must stay the same during the wait that follows.
    const size_t events = m_recorder->size();
    QTest::qWait(300);
    QCOMPARE(m_recorder->size(), events);
}

// Runs the tests without a GUI application, so no display is needed. The moc file is included
// after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestHweEngine)
#include "tst_hweengine.moc"
