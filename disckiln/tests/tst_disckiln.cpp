/*
 * Runs a Disckiln burner through whole jobs on file-backed pseudo-drives: listing drives,
 * inspecting a medium, blanking, writing discs and images, and failing. init() gives a test a
 * fresh folder, a fake block-device tree and a new burner with a BurnerProbe attached; the
 * environment and settings choose engine and drives, and must be set before the test calls
 * m_burner->init(). The burner answers with signals, which the probe turns into text that tests
 * compare. The waits run the event loop and search the log from its start, so a test clears it
 * before expecting an entry again.
 */
#include "disckiln.h"
#include "disckilnsettings.h"
#include "dvdauthorparams.h"
#include "dvdfixture.h"
#include "ovsettings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <signal.h>
#include <sys/resource.h>

namespace {

// DW_BUILD_DIR has to be a string literal supplied by the build, since it is joined to the path by
// literal concatenation.
const char *const kEngine = DW_BUILD_DIR "/lib/libhwe_engine.so";

// Records every signal of a burner as text, the way a receiver sees it: list signals are
// read during the call.
class BurnerProbe : public QObject
{
public:
    // The probe is the context object of each connection, so destroying it ends them and no lambda
    // runs on a dead probe.
    explicit BurnerProbe(Disckiln *burner)
    {
        auto note = [this](const QString &entry) {
            if (QThread::currentThread() != thread())
                m_offThread = true;
            m_log << entry;
        };
        connect(burner, &Disckiln::deviceChanged, this,
                [this, note](const QList<dvd_device> *devices, int reason, QString drive) {
                    // The signal carries only a pointer, so the list is copied here and tests can
                    // look at it after the call has returned.
                    m_devices = *devices;
                    note(QString("deviceChanged %1 %2").arg(reason).arg(drive));
                });
        connect(burner, &Disckiln::writeSpeed, this, [this, note](const QList<SpeedData *> *list) {
            QStringList labels;
            for (const SpeedData *speed : *list)
                labels
                    << QString("%1=%2").arg(QString::fromStdString(speed->label)).arg(speed->speed);
            note("writeSpeed [" + labels.join(", ") + "]");
        });
        connect(burner, &Disckiln::mediaSize, this,
                [note](unsigned long long bytes) { note(QString("mediaSize %1").arg(bytes)); });
        connect(burner, &Disckiln::readyToWrite, this,
                [note](bool mustBlank) { note(QString("readyToWrite %1").arg(mustBlank)); });
        connect(burner, &Disckiln::acceptDisc, this, [note]() { note("acceptDisc"); });
        connect(burner, &Disckiln::rejectDisc, this,
                [note](bool value) { note(QString("rejectDisc %1").arg(value)); });
        // Progress stays out of m_log: the number of steps varies with the job, and tests compare
        // the log entry by entry.
        connect(burner, &Disckiln::progressChanged, this,
                [this](int type, int progress) { m_progress << qMakePair(type, progress); });
        connect(burner, &Disckiln::finished, this,
                [note](int status) { note(QString("finished %1").arg(status)); });
        connect(burner, &Disckiln::failed, this,
                [note](const QString &message) { note("failed " + message); });
    }

    //! Waits until an entry starting with `prefix` is logged; returns it.
    QString waitFor(const QString &prefix, int timeoutMs = 60000)
    {
        // Signals that arrive through the event loop are delivered inside qWait(), outside the
        // loop over m_log, so the list does not change while it is being walked. On timeout the
        // result is a null string, which fails the caller's comparison instead of hanging the run.
        QDeadlineTimer deadline(timeoutMs);
        while (!deadline.hasExpired()) {
            for (const QString &entry : m_log)
                if (entry.startsWith(prefix))
                    return entry;
            QTest::qWait(20);
        }
        return QString();
    }
    //! Waits for the end of a job: "finished N" or "failed ...".
    QString waitForJobEnd()
    {
        // Accepts either ending, so a job that fails unexpectedly shows its message in the
        // comparison at once rather than after a minute's timeout.
        QDeadlineTimer deadline(60000);
        while (!deadline.hasExpired()) {
            for (const QString &entry : m_log)
                if (entry.startsWith("finished") || entry.startsWith("failed"))
                    return entry;
            QTest::qWait(20);
        }
        return QString();
    }

    QStringList m_log;
    QList<dvd_device> m_devices;
    QList<QPair<int, int>> m_progress;
    bool m_offThread = false;
};

} // namespace

// The class is declared in a .cpp file, so its moc output must be included at the end of this
// file.
class TestDisckiln : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void withoutEngineStillListsDrives();
    void listsSystemDrivesAndWriters();
    void reportsDriveChanges();
    void noticesDiscChangesByPolling();
    void blankMediumSignalsInOrder();
    void newWriterEmptiesSpeedList();
    void blanksThenWritesDisc();
    void writesIsoImage();
    void reportsFailures_data();
    void reportsFailures();
    void refusesSourceThatDidNotFit();
    void deletingReleasesTheEngine();

private:
    void addOpticalDrive(const QString &name,
                         const QString &vendor,
                         const QString &model,
                         qint64 sectors512);
    void setPseudoDrives(const QString &spec)
    {
        // Entries are separated by ";". Options follow a "?" and are joined by "&", as in
        // "stdio:/x.img?capacity=524288&speeds=11080".
        qputenv("DISCWRIGHT_PSEUDO_DRIVES", spec.toUtf8());
    }
    QString path(const QString &name) const { return m_work->filePath(name); }
    int writerOf(const QString &address) const
    {
        for (const dvd_device &device : m_burner->devices())
            if (QString::fromStdString(device.drive) == address)
                return device.index;
        // Differs from -1, which a listed drive has when the engine cannot write with it; -2 means
        // the address is not in the list at all.
        return -2;
    }
    DVDAUTHORPARAMS discJob(const QString &label)
    {
        // The writer number is still 0 in the returned record, so tests that burn set writerIndex
        // themselves from writerOf(). The write speed also stays 0, none chosen, unless a test
        // sets it.
        DVDAUTHORPARAMS job = DvdAuthorParams::emptyRecord();
        DvdAuthorParams::setKind(job, DVDAUTHORPARAMS::KindDisc);
        DvdAuthorParams::setText(job.label, label);
        DvdAuthorParams::setText(job.workDVD, m_dvdRoot);
        DvdAuthorParams::setCopies(job, 1);
        job.burner = m_burner.get();
        return job;
    }

    // The DVD folder in here is built once and shared by the tests as a source, so no test may
    // change it.
    QTemporaryDir m_fixtureDir;
    QString m_dvdRoot;
    // Replaced by init() for the next test, not removed in cleanup(), so its files still exist
    // while the burner is being released.
    std::unique_ptr<QTemporaryDir> m_work;
    std::unique_ptr<Disckiln> m_burner;
    std::unique_ptr<BurnerProbe> m_probe;
};

void TestDisckiln::initTestCase()
{
    QVERIFY(m_fixtureDir.isValid());
    // Keeps the keys that tests write out of the user's own settings.
    OvSettings::setSettingsFile(m_fixtureDir.filePath("settings.ini"));
    m_dvdRoot = m_fixtureDir.filePath("work/MY_DVD");
    QString error;
    QVERIFY2(dvdfixture::makeDvdFolder(m_dvdRoot, &error), qPrintable(error));
}

void TestDisckiln::init()
{
    // Assigning the new folder deletes the previous test's folder with its drive images and fake
    // drives, so nothing of them reaches the next scan.
    m_work = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir().mkpath(path("sys/block")));
    qputenv("DISCWRIGHT_SYS_BLOCK", path("sys/block").toUtf8());
    qputenv("DISCWRIGHT_HWE_ENGINE", kEngine);
    // A list left by an earlier test would otherwise add drives to this one. Tests that need
    // pseudo-drives set them again before m_burner->init().
    qunsetenv("DISCWRIGHT_PSEUDO_DRIVES");
    m_burner = std::make_unique<Disckiln>();
    m_probe = std::make_unique<BurnerProbe>(m_burner.get());
}

void TestDisckiln::cleanup()
{
    // Released while the probe is still connected, so the engine has let go before either object
    // is destroyed.
    m_burner->release();
    OvSettings::removeApplicationParam(DisckilnSettings::kEngineLibraryKey);
    OvSettings::removeApplicationParam(DisckilnSettings::kPseudoDrivesKey);
    QVERIFY(!m_probe->m_offThread);
    m_probe.reset();
    m_burner.reset();
}

// Calling it again for the same name overwrites the files, which is how a test puts a disc in
// (sectors above 0) or takes it out (0).
void TestDisckiln::addOpticalDrive(const QString &name,
                                   const QString &vendor,
                                   const QString &model,
                                   qint64 sectors512)
{
    const QString dir = path("sys/block/" + name);
    QVERIFY(QDir().mkpath(dir + "/device"));
    auto write = [](const QString &file, const QString &text) {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(text.toUtf8() + "\n");
    };
    write(dir + "/size", QString::number(sectors512));
    // Vendor and model are padded with spaces to 8 and 16 characters, as SCSI drives report them.
    // "ASUS" gets four spaces, so the drive name is only right if the scan trims the padding.
    write(dir + "/device/vendor", vendor.leftJustified(8));
    write(dir + "/device/model", model.leftJustified(16));
}

void TestDisckiln::withoutEngineStillListsDrives()
{
    // Through the setting this time, as the application configures it.
    qunsetenv("DISCWRIGHT_HWE_ENGINE");
    OvSettings::setApplicationParam(DisckilnSettings::kEngineLibraryKey,
                                    path("no-engine/libhwe_engine.so"));
    addOpticalDrive("sr0", "HL-DT-ST", "DVDRAM GH24NSD1", 0);
    setPseudoDrives("stdio:" + path("pseudo.img"));
    // A failing init() must still publish the list once, with reason 0: one system drive and one
    // configured pseudo-drive, neither of them writable.
    QVERIFY(!m_burner->init());
    QCOMPARE(m_probe->m_log, QStringList{"deviceChanged 0 "});
    QCOMPARE(m_probe->m_devices.size(), 2);
    for (const dvd_device &device : m_probe->m_devices)
        QCOMPARE(device.index, -1);
    // No engine: nothing happens, nothing is reported.
    m_burner->setWriter(0);
    m_burner->blankDisc();
    m_burner->openTray();
    QCOMPARE(m_burner->getMediaSize(), 0ULL);
    // Gives late signals time to arrive, so the unchanged log size also covers work that might
    // have been started in the background.
    QTest::qWait(100);
    QCOMPARE(m_probe->m_log.size(), 1);
}

void TestDisckiln::listsSystemDrivesAndWriters()
{
    // The size file counts 512-byte sectors, so 2295104 DVD sectors of 2048 bytes are written as
    // four times that number and must come back as 4700372992 bytes.
    addOpticalDrive("sr0", "HL-DT-ST", "DVDRAM GH24NSD1", 2295104 * 4);
    const QString second = "stdio:" + path("B.img");
    const QString first = "stdio:" + path("a.img");
    // B.img is configured before a.img on purpose. By byte value "B" (66) sorts before "a" (97),
    // so only a comparison that ignores case puts a.img first.
    OvSettings::setApplicationParam(DisckilnSettings::kPseudoDrivesKey,
                                    second + "?name=Second drive;" + first + "?name=First drive");
    QVERIFY(m_burner->init());
    QCOMPARE(m_probe->m_log, QStringList{"deviceChanged 0 "});
    const QList<dvd_device> &devices = m_probe->m_devices;
    QCOMPARE(devices.size(), 3);
    // Sorted by address without regard to case; the system drive is no writer here.
    QCOMPARE(QString::fromStdString(devices[0].drive), QString("/dev/sr0"));
    QCOMPARE(devices[0].name, std::string("HL-DT-ST DVDRAM GH24NSD1"));
    QCOMPARE(devices[0].index, -1);
    QCOMPARE(devices[0].size, uint64_t(2295104) * 4 * 512);
    QCOMPARE(QString::fromStdString(devices[1].drive), first);
    QCOMPARE(devices[1].name, std::string("First drive"));
    QCOMPARE(QString::fromStdString(devices[2].drive), second);
    QCOMPARE(devices[2].name, std::string("Second drive"));
    QVERIFY(devices[1].index >= 0 && devices[2].index >= 0);
    // Writer numbers follow the configured order, not the sorted one: B.img was named first and
    // has the number just below that of a.img.
    QCOMPARE(devices[2].index + 1, devices[1].index);
    QCOMPARE(driveDisplayText(devices[1]), "First drive (" + first + ")");
}

void TestDisckiln::reportsDriveChanges()
{
    addOpticalDrive("sr0", "ASUS", "DRW-24D5MT", 0);
    QVERIFY(m_burner->init());
    m_probe->m_log.clear();

    addOpticalDrive("sr1", "PIONEER", "BDR-XD07", 0);
    m_burner->deviceOrDiscArrival();
    // The report comes during the call, so no wait is needed. takeLast() also empties the log
    // again, and the later isEmpty() check relies on that: a second entry from any earlier step
    // would still be there.
    QCOMPARE(m_probe->m_log.takeLast(), QString("deviceChanged 1 /dev/sr1"));
    addOpticalDrive("sr1", "PIONEER", "BDR-XD07", 9170000);
    m_burner->deviceOrDiscArrival();
    QCOMPARE(m_probe->m_log.takeLast(), QString("deviceChanged 3 /dev/sr1"));
    addOpticalDrive("sr1", "PIONEER", "BDR-XD07", 0);
    m_burner->deviceOrDiscRemove();
    QCOMPARE(m_probe->m_log.takeLast(), QString("deviceChanged 4 /dev/sr1"));
    // Nothing changed: nothing is reported.
    m_burner->deviceOrDiscArrival();
    QVERIFY(m_probe->m_log.isEmpty());
    QVERIFY(QDir(path("sys/block/sr1")).removeRecursively());
    m_burner->deviceOrDiscRemove();
    QCOMPARE(m_probe->m_log.takeLast(), QString("deviceChanged 2 /dev/sr1"));
    // One drive gone and another come between two scans is still a change.
    QVERIFY(QDir(path("sys/block/sr0")).removeRecursively());
    addOpticalDrive("sr2", "LG", "GP57", 0);
    m_burner->deviceOrDiscArrival();
    // With sr0 gone and sr2 new in the same scan, the arrival is what gets reported. The number of
    // drives is the same before and after, so comparing counts would miss the change.
    QCOMPARE(m_probe->m_log.takeLast(), QString("deviceChanged 1 /dev/sr2"));
}

void TestDisckiln::noticesDiscChangesByPolling()
{
    const QString file = path("polled.img");
    setPseudoDrives("stdio:" + file);
    QVERIFY(m_burner->init());
    // The log is cleared after this pause, so a report from the start-up period cannot be taken
    // for the one caused by the new data.
    QTest::qWait(1200);
    m_probe->m_log.clear();
    // Data appearing on the pseudo-drive is a disc change the engine notices by itself.
    QFile disc(file);
    QVERIFY(disc.open(QIODevice::WriteOnly));
    disc.write(QByteArray(4096, 'p'));
    disc.close();
    QCOMPARE(m_probe->waitFor("deviceChanged", 5000), "deviceChanged 3 stdio:" + file);
    QCOMPARE(m_probe->m_devices.size(), 1);
    QCOMPARE(m_probe->m_devices[0].size, uint64_t(4096));
}

void TestDisckiln::blankMediumSignalsInOrder()
{
    const QString drive = "stdio:" + path("blank.img");
    setPseudoDrives(drive + "?capacity=104857600&speeds=11080,5540");
    QVERIFY(m_burner->init());
    m_probe->m_log.clear();
    m_burner->setWriter(writerOf(drive));
    QVERIFY(!m_probe->waitFor("acceptDisc").isEmpty());
    // The whole sequence counts. The empty speed list comes first, then the medium's own speeds,
    // its size and whether it must be blanked, and acceptDisc closes the report. 11080 kB/s
    // divided by the DVD base speed of 1385 gives the label 8.0, and 5540 gives 4.0. The extra Max
    // entry is 65535, the value of WriteSpeedMax, which makes three entries out of two configured
    // speeds.
    QCOMPARE(m_probe->m_log,
             (QStringList{"writeSpeed []",
                          "writeSpeed [x 8.0 - Recommended=11080, x 4.0=5540, Max=65535]",
                          "mediaSize 104857600", "readyToWrite 0", "acceptDisc"}));
    QCOMPARE(m_burner->getMediaSize(), 104857600ULL);
    QCOMPARE(m_burner->speeds().size(), 3);
}

void TestDisckiln::newWriterEmptiesSpeedList()
{
    const QString fast = "stdio:" + path("fast.img");
    const QString plain = "stdio:" + path("plain.img");
    setPseudoDrives(fast + "?speeds=11080;" + plain);
    QVERIFY(m_burner->init());
    m_burner->setWriter(writerOf(fast));
    QVERIFY(!m_probe->waitFor("acceptDisc").isEmpty());
    // One configured speed plus the Max entry.
    QCOMPARE(m_burner->speeds().size(), 2);
    m_probe->m_log.clear();
    // The new writer has no speeds: its list is the empty one published at once, and the
    // medium report that follows publishes none.
    m_burner->setWriter(writerOf(plain));
    QCOMPARE(m_probe->m_log, QStringList{"writeSpeed []"});
    QVERIFY(m_burner->speeds().isEmpty());
    QVERIFY(!m_probe->waitFor("acceptDisc").isEmpty());
    QCOMPARE(m_probe->m_log.filter("writeSpeed").size(), 1);
}

void TestDisckiln::blanksThenWritesDisc()
{
    const QString file = path("rw.img");
    QFile used(file);
    QVERIFY(used.open(QIODevice::WriteOnly));
    // Any content makes the pseudo-drive count as a used rewritable disc, so the first inspection
    // must ask for blanking.
    used.write(QByteArray(8192, 'u'));
    used.close();
    const QString drive = "stdio:" + file;
    setPseudoDrives(drive + "?capacity=104857600");
    QVERIFY(m_burner->init());
    DVDAUTHORPARAMS job = discJob("HOLIDAY");
    job.writerIndex = writerOf(drive);
    job.writeSpeed = DVDAUTHORPARAMS::WriteSpeedMax;
    m_probe->m_log.clear();
    m_burner->setParam(&job);
    QCOMPARE(m_probe->waitFor("readyToWrite"), QString("readyToWrite 1"));
    // The size is the full capacity, not what the 8192 used bytes leave free.
    QCOMPARE(m_burner->getMediaSize(), 104857600ULL);

    m_burner->blankDisc();
    QCOMPARE(m_probe->waitForJobEnd(), QString("finished 1"));
    QCOMPARE(QFileInfo(file).size(), qint64(0));
    QVERIFY(m_probe->m_progress.contains(qMakePair(0, 100)));

    // The old "readyToWrite 1" and "finished 1" would satisfy the next waits at once, so both
    // records are emptied before the medium is inspected again.
    m_probe->m_log.clear();
    m_probe->m_progress.clear();
    m_burner->setParam(&job);
    QCOMPARE(m_probe->waitFor("readyToWrite"), QString("readyToWrite 0"));
    m_burner->start();
    QCOMPARE(m_probe->waitForJobEnd(), QString("finished 0"));
    QVERIFY(!m_probe->m_progress.isEmpty());
    // The first number of a pair is the kind of work: blanking reported 0 above, writing the disc
    // ends with 2.
    QCOMPARE(m_probe->m_progress.last(), qMakePair(2, 100));
    for (const auto &step : m_probe->m_progress)
        QVERIFY(step.second >= 0 && step.second <= 100);
    QString error;
    QVERIFY2(dvdfixture::matchesReference(file, m_dvdRoot, "HOLIDAY", m_work->path(), &error),
             qPrintable(error));
}

void TestDisckiln::writesIsoImage()
{
    // No pseudo-drive is configured and writerIndex stays 0: an image job has to become ready
    // without any drive.
    QVERIFY(m_burner->init());
    DVDAUTHORPARAMS job = DvdAuthorParams::emptyRecord();
    DvdAuthorParams::setKind(job, DVDAUTHORPARAMS::KindIsoImage);
    DvdAuthorParams::setText(job.label, "MY_DVD");
    DvdAuthorParams::setText(job.workDVD, m_dvdRoot);
    const QString iso = path("MY_DVD.iso");
    DvdAuthorParams::setText(job.target, iso);
    m_probe->m_log.clear();
    m_burner->setParam(&job);
    QCOMPARE(m_probe->waitFor("readyToWrite"), QString("readyToWrite 0"));
    QVERIFY(m_burner->getMediaSize() > 0);
    m_burner->start();
    QCOMPARE(m_probe->waitForJobEnd(), QString("finished 0"));
    QByteArray listing;
    QString error;
    QVERIFY(dvdfixture::run("lsdvd", {iso}, &error, QProcessEnvironment::systemEnvironment(),
                            &listing));
    // lsdvd takes the title from the volume label inside the image, so this shows that job.label
    // reached it.
    QVERIFY2(listing.contains("Disc Title: MY_DVD"), listing.constData());
    QVERIFY(listing.contains("Title: 01"));
}

void TestDisckiln::reportsFailures_data()
{
    QTest::addColumn<QString>("options");
    QTest::addColumn<bool>("hideGenisoimage");
    QTest::addColumn<bool>("limitFileSize");
    QTest::addColumn<QString>("message");
    // 524288 bytes are half a megabyte, which the message shows as 0 whole megabytes.
    QTest::newRow("image too large") << "?capacity=524288" << false << false << "room for 0 MB";
    QTest::newRow("no genisoimage") << "" << true << false << "genisoimage was not found";
    QTest::newRow("fails midway") << "" << false << true << "File too large";
}

void TestDisckiln::reportsFailures()
{
    QFETCH(QString, options);
    QFETCH(bool, hideGenisoimage);
    QFETCH(bool, limitFileSize);
    QFETCH(QString, message);
    const QString drive = "stdio:" + path("target.img");
    setPseudoDrives(drive + options);
    QVERIFY(m_burner->init());
    DVDAUTHORPARAMS job = discJob("FAILING");
    job.writerIndex = writerOf(drive);
    m_burner->setParam(&job);
    QCOMPARE(m_probe->waitFor("readyToWrite"), QString("readyToWrite 0"));

    // The failure conditions are set only after the medium was reported ready, so that they hit
    // the job itself and not the inspection.
    const QByteArray savedPath = qgetenv("PATH");
    struct rlimit savedLimit;
    getrlimit(RLIMIT_FSIZE, &savedLimit);
    if (hideGenisoimage)
        qputenv("PATH", m_work->path().toUtf8());
    if (limitFileSize) {
        // libburn's threads block the signal, so it stays ignored for the whole run.
        signal(SIGXFSZ, SIG_IGN);
        // Only the soft limit is lowered, to 262144 bytes, because a process may raise that again
        // up to its hard limit. With the signal ignored, a write past the limit returns an error
        // whose text is "File too large" instead of ending the process.
        struct rlimit limited = savedLimit;
        limited.rlim_cur = 256 * 1024;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    m_burner->start();
    const QString end = m_probe->waitForJobEnd();
    // Restored before the checks: a failing QVERIFY2 returns at once, and the later tests would
    // run with the broken PATH and the file limit.
    qputenv("PATH", savedPath);
    setrlimit(RLIMIT_FSIZE, &savedLimit);

    QVERIFY2(end.startsWith("failed ") && end.contains(message), qPrintable(end));
    // A job has exactly one ending, so a failure must not be followed or preceded by "finished".
    QVERIFY(m_probe->m_log.filter("finished").isEmpty());
}

void TestDisckiln::refusesSourceThatDidNotFit()
{
    const QString drive = "stdio:" + path("never.img");
    setPseudoDrives(drive);
    QVERIFY(m_burner->init());
    DVDAUTHORPARAMS job = discJob("X");
    job.writerIndex = writerOf(drive);
    // A work folder that filled its whole field has no terminating zero: it was cut.
    memset(job.workDVD, 'w', sizeof(job.workDVD));
    m_burner->setParam(&job);
    QVERIFY(!m_probe->waitFor("readyToWrite").isEmpty());
    m_burner->start();
    const QString end = m_probe->waitForJobEnd();
    QVERIFY2(end.startsWith("failed ") && end.contains("too long"), qPrintable(end));
    // The refusal has to come before the drive is written to; a file here would mean that writing
    // had begun.
    QVERIFY(!QFileInfo::exists(path("never.img")));

    // Without a job record, start does nothing at all.
    m_probe->m_log.clear();
    m_burner->setParam(nullptr);
    m_burner->start();
    QTest::qWait(200);
    QVERIFY(m_probe->m_log.isEmpty());
}

void TestDisckiln::deletingReleasesTheEngine()
{
    const QString file = path("kept.img");
    setPseudoDrives("stdio:" + file);
    QVERIFY(m_burner->init());
    QTest::qWait(1200);
    // Deleted without release(): the engine must not go on calling back into the burner.
    m_probe.reset();
    m_burner.reset();
    QFile disc(file);
    QVERIFY(disc.open(QIODevice::WriteOnly));
    disc.write(QByteArray(4096, 'k'));
    disc.close();
    // Long enough for the engine's polling to meet the changed file. A callback still registered
    // would now reach a destroyed burner.
    QTest::qWait(2500);

    // cleanup() uses both pointers without checking them, so they must be filled again.
    m_burner = std::make_unique<Disckiln>();
    m_probe = std::make_unique<BurnerProbe>(m_burner.get());
}

QTEST_GUILESS_MAIN(TestDisckiln)
#include "tst_disckiln.moc"
