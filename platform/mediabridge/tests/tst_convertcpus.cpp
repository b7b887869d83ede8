#include "convertrecords.h"
#include "dvdstreamcheck.h"
#include "qffconverterwrapper.h"

#include <QCryptographicHash>
#include <QDir>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <sched.h>

#include <algorithm>

// The converter's thread pools follow the CPUs the process may use, but what it writes must
// not: the same source and settings give the same bytes on one CPU as on many (a disc made
// again, or on another machine, is the same disc).

namespace {

bool ffmpeg(const QStringList &arguments)
{
    QProcess process;
    process.start("ffmpeg", QStringList{"-hide_banner", "-loglevel", "error", "-y"} + arguments);
    if (!process.waitForFinished(120000) || process.exitCode() != 0) {
        qWarning() << arguments << process.readAllStandardError().right(2000);
        return false;
    }
    return true;
}

QList<int> allowedCpus()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    QList<int> cpus;
    if (sched_getaffinity(0, sizeof set, &set) != 0)
        return cpus;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &set))
            cpus << cpu;
    }
    return cpus;
}

// Runs the calling thread (and the threads it starts) on the first count of the given CPUs
// until it goes out of scope.
class Pinned
{
public:
    Pinned(const QList<int> &cpus, int count)
    {
        CPU_ZERO(&m_original);
        m_ok = sched_getaffinity(0, sizeof m_original, &m_original) == 0;
        cpu_set_t restricted;
        CPU_ZERO(&restricted);
        for (int i = 0; i < count && i < cpus.size(); ++i)
            CPU_SET(cpus[i], &restricted);
        m_ok = m_ok && sched_setaffinity(0, sizeof restricted, &restricted) == 0;
    }
    ~Pinned() { sched_setaffinity(0, sizeof m_original, &m_original); }
    bool ok() const { return m_ok; }

private:
    cpu_set_t m_original;
    bool m_ok = false;
};

} // namespace

class TestConvertCpus : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sameBytesOnAnyCpuCount_data();
    void sameBytesOnAnyCpuCount();
    void cpuLimitCapsThreads();
    void lanesCodeTheirGopsInOrder();

private:
    bool convert(const QByteArray &options,
                 const QString &video,
                 QString *log,
                 int cpuLimit = 0,
                 int *mostThreads = nullptr,
                 const QString &source = QString());

    QTemporaryDir m_dir;
};

void TestConvertCpus::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // More GOPs than the encoders take at once, and a short last GOP (206 frames); moving noise
    // keeps every encoder's rate control busy, and B pictures in the source make the decoder
    // reorder.
    QVERIFY(ffmpeg({"-f", "lavfi", "-i", "testsrc2=s=960x540:r=25,noise=alls=12:allf=t",
                    "-frames:v", "206", "-c:v", "libx264", "-preset", "veryfast", "-bf", "2",
                    "-threads", "1", m_dir.filePath("source.mp4")}));
}

int threadCount()
{
    return int(QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

bool TestConvertCpus::convert(const QByteArray &options,
                              const QString &video,
                              QString *log,
                              int cpuLimit,
                              int *mostThreads,
                              const QString &source)
{
    const QString input = source.isEmpty() ? m_dir.filePath("source.mp4") : source;
    CIInput record = wholeVideoRecord(input);
    COOutput output = palVideoOutput(video, 4000000, 16, 9, options);

    QFFConverterWrapper converter;
    if (!converter.AddTask(&output, &record))
        return false;
    converter.SetCpuLimit(cpuLimit);
    QSignalSpy stopped(&converter, &QFFConverterWrapper::convertStopped);
    connect(&converter, &QFFConverterWrapper::gotOutputLog, this,
            [log](const QString &text) { *log += text; });
    // The threads the conversion runs, counted while it runs.
    QTimer sampler;
    if (mostThreads) {
        *mostThreads = 0;
        connect(&sampler, &QTimer::timeout, this,
                [mostThreads] { *mostThreads = std::max(*mostThreads, threadCount()); });
        sampler.start(5);
    }
    converter.Start();
    return stopped.wait(120000) && !stopped.at(0).at(0).toBool();
}

void TestConvertCpus::sameBytesOnAnyCpuCount_data()
{
    QTest::addColumn<QByteArray>("options");
    QTest::newRow("profile") << QByteArray(kDefaultVideoExtraOptions);
    QTest::newRow("B pictures") << QByteArray(kDefaultVideoExtraOptions) + " -bf 2";
}

void TestConvertCpus::sameBytesOnAnyCpuCount()
{
    QFETCH(QByteArray, options);
    const QList<int> cpus = allowedCpus();
    if (cpus.size() < 2)
        QSKIP("this process may use one CPU only: nothing to compare");

    QMap<int, QByteArray> digests;
    for (const int count : {1, 3, int(cpus.size())}) {
        if (count > cpus.size() || digests.contains(count))
            continue;
        const QString video =
            m_dir.filePath(QString("%1_%2.m2v").arg(QTest::currentDataTag()).arg(count));
        QString log;
        {
            Pinned pinned(cpus, count);
            QVERIFY(pinned.ok());
            QVERIFY2(convert(options, video, &log), qPrintable(log));
        }
        const CodedStream stream = readPictures(video);
        QCOMPARE(stream.pictureBits.size(), 206);
        QCOMPARE(stream.openGops, 0);
        QFile file(video);
        QVERIFY(file.open(QIODevice::ReadOnly));
        digests[count] = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
    }
    QVERIFY(digests.size() >= 2);
    for (auto it = digests.cbegin(); it != digests.cend(); ++it) {
        QVERIFY2(
            it.value() == digests.first(),
            qPrintable(
                QString("%1 CPUs give other bytes than %2").arg(it.key()).arg(digests.firstKey())));
    }
}

// Several conversions sharing the machine each get a part of it: a conversion capped to one CPU
// runs one thread per stage, whatever the process may use, and writes the same bytes.
void TestConvertCpus::cpuLimitCapsThreads()
{
    const QList<int> cpus = allowedCpus();
    if (cpus.size() < 4)
        QSKIP("fewer than four CPUs: a cap of one would not show against the default");
    const QByteArray options(kDefaultVideoExtraOptions);
    const int before = threadCount();
    QString log;
    int capped = 0, uncapped = 0;
    QVERIFY2(convert(options, m_dir.filePath("capped.m2v"), &log, 1, &capped), qPrintable(log));
    QVERIFY2(convert(options, m_dir.filePath("uncapped.m2v"), &log, 0, &uncapped), qPrintable(log));
    qInfo("threads: %d before, %d capped to one CPU, %d uncapped", before, capped, uncapped);
    // The conversion's own thread, the reader, one picture thread and one encoder.
    QVERIFY2(capped - before <= 4, qPrintable(QString("%1 threads").arg(capped - before)));
    QVERIFY2(uncapped > capped, qPrintable(QString("%1 against %2").arg(uncapped).arg(capped)));

    QFile first(m_dir.filePath("capped.m2v")), second(m_dir.filePath("uncapped.m2v"));
    QVERIFY(first.open(QIODevice::ReadOnly) && second.open(QIODevice::ReadOnly));
    QVERIFY(first.size() > 0);
    QVERIFY(first.readAll() == second.readAll());
}

// The GOPs are dealt to the encoder lanes in turn, and a lane's first GOP costs three times
// another (it warms up on two rounds of the GOP before it). With short GOPs the workers of the
// other lanes run far ahead of the last lane while it warms up, and more than one of them comes
// to wait for it, each with a later GOP of it. They must still code that lane's GOPs in their
// order: the title is the same bytes as when one encoder codes every GOP in turn.
void TestConvertCpus::lanesCodeTheirGopsInOrder()
{
    const QList<int> cpus = allowedCpus();
    if (cpus.size() < 4)
        QSKIP("fewer than four CPUs: too few encoders run at once to run ahead of a lane");
    const QString source = m_dir.filePath("short_gops.mp4");
    // Every eighth GOP (three frames) is heavy noise, the rest plain: the last lane's GOPs are
    // each slow to code, the other lanes' quick.
    QVERIFY(ffmpeg({"-f", "lavfi", "-i",
                    "testsrc2=s=320x180:r=25,noise=alls=60:allf=t:enable='eq(mod(floor(n/3),8),7)'",
                    "-frames:v", "450", "-c:v", "libx264", "-preset", "veryfast", "-threads", "1",
                    source}));
    const QByteArray options = QByteArray(kDefaultVideoExtraOptions) + " -g 3";
    QString log;
    const QString alone = m_dir.filePath("gops_alone.m2v");
    QVERIFY2(convert(options, alone, &log, 1, nullptr, source), qPrintable(log));
    QFile aloneFile(alone);
    QVERIFY(aloneFile.open(QIODevice::ReadOnly));
    const QByteArray expected = aloneFile.readAll();
    const CodedStream stream = readPictures(alone);
    QCOMPARE(stream.pictureBits.size(), 450);
    QCOMPARE(stream.gopStarts.size(), 150);

    // How far the other lanes run ahead depends on the timing: a few conversions give it
    // several chances.
    constexpr int kRounds = 4;
    for (int round = 0; round < kRounds; ++round) {
        const QString video = m_dir.filePath(QString("gops_%1.m2v").arg(round));
        QVERIFY2(convert(options, video, &log, 0, nullptr, source), qPrintable(log));
        QFile file(video);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY2(file.readAll() == expected,
                 qPrintable(QString("conversion %1 of %2 differs from one encoder's")
                                .arg(round + 1)
                                .arg(kRounds)));
    }
}

QTEST_GUILESS_MAIN(TestConvertCpus)
#include "tst_convertcpus.moc"
