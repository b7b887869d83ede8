/*
 * Checks the CPU count in three steps: the live count against the process's own affinity mask, the
 * parsing of cgroup quota text, and the search through a cgroup tree laid out in a temporary
 * directory. The quota tests are table driven: Qt calls the _data function, then runs the test of
 * the same name once per row. In their tables 0 means that no limit was found, and part of a CPU
 * counts as a whole one.
 */
#include <ffcpucount.h>

#include <QtTest>

#include <sched.h>

// The converter sizes its thread pools from the CPUs it may use: a process pinned to a few
// cores (taskset, a container's cpuset or quota) must not start a pool per core of the machine.
class TestCpuCount : public QObject
{
    Q_OBJECT

private slots:
    void followsAffinity();
    void quotaText_data();
    void quotaText();
    void cfsQuotaText_data();
    void cfsQuotaText();
    void cgroupTree_data();
    void cgroupTree();
};

// Narrows the calling thread's mask to one, two and three CPUs in turn and expects the count to
// follow each time.
void TestCpuCount::followsAffinity()
{
    cpu_set_t original;
    CPU_ZERO(&original);
    QCOMPARE(sched_getaffinity(0, sizeof original, &original), 0);
    const int allowed = CPU_COUNT(&original);
    QVERIFY(ffUsableCpuCount() <= allowed);
    QVERIFY(ffUsableCpuCount() >= 1);

    // The allowed CPUs need not start at 0 or be adjacent: with 2, 5 and 7 allowed, a count of two
    // must pin to 2 and 5, as pinning to a CPU outside the set may fail.
    QList<int> cpus;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &original))
            cpus << cpu;
    }
    for (const int wanted : {1, 2, 3}) {
        if (wanted > cpus.size())
            break;
        cpu_set_t restricted;
        CPU_ZERO(&restricted);
        for (int i = 0; i < wanted; ++i)
            CPU_SET(cpus[i], &restricted);
        QCOMPARE(sched_setaffinity(0, sizeof restricted, &restricted), 0);
        const int counted = ffUsableCpuCount();
        // The mask is put back before the count is compared: a failing QCOMPARE returns at once,
        // and the rest of the run would stay pinned.
        QCOMPARE(sched_setaffinity(0, sizeof original, &original), 0);
        QCOMPARE(counted, wanted);
    }
    QCOMPARE(ffUsableCpuCount() <= allowed, true);
}

// Text of a cgroup v2 cpu.max file: quota, then period, or "max" for no quota. The result is quota
// over period, rounded up, with or without the final newline.
void TestCpuCount::quotaText_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("cpus");
    QTest::newRow("no limit") << QByteArray("max 100000\n") << 0;
    QTest::newRow("two") << QByteArray("200000 100000\n") << 2;
    QTest::newRow("two and a half") << QByteArray("250000 100000") << 3;
    // 10000 / 100000 is 0.1 of a CPU. It must give 1, since 0 would read as no limit.
    QTest::newRow("a tenth") << QByteArray("10000 100000") << 1;
    QTest::newRow("empty") << QByteArray() << 0;
    QTest::newRow("garbage") << QByteArray("lots of cpus") << 0;
    // A period of 0 cannot be divided by, so it counts as no limit.
    QTest::newRow("zero period") << QByteArray("100000 0") << 0;
}

void TestCpuCount::quotaText()
{
    QFETCH(QByteArray, text);
    QFETCH(int, cpus);
    QCOMPARE(ffCpuQuotaCount(text), cpus);
}

// cgroup v1 keeps quota and period in separate files and writes -1 for no quota. An empty text
// stands for a file that could not be read; without both numbers there is no limit.
void TestCpuCount::cfsQuotaText_data()
{
    QTest::addColumn<QByteArray>("quota");
    QTest::addColumn<QByteArray>("period");
    QTest::addColumn<int>("cpus");
    QTest::newRow("no limit") << QByteArray("-1\n") << QByteArray("100000\n") << 0;
    QTest::newRow("four") << QByteArray("400000\n") << QByteArray("100000\n") << 4;
    QTest::newRow("one and a half") << QByteArray("150000") << QByteArray("100000") << 2;
    QTest::newRow("unreadable") << QByteArray() << QByteArray() << 0;
    QTest::newRow("no period") << QByteArray("400000") << QByteArray() << 0;
}

void TestCpuCount::cfsQuotaText()
{
    QFETCH(QByteArray, quota);
    QFETCH(QByteArray, period);
    QFETCH(int, cpus);
    QCOMPARE(ffCfsQuotaCount(quota, period), cpus);
}

void TestCpuCount::cgroupTree_data()
{
    // Files below the fake cgroup root: path, then text.
    QTest::addColumn<QByteArray>("procCgroup");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<int>("cpus");
    QTest::newRow("v2 without limits") << QByteArray("0::/user.slice/app\n")
                                       << QStringList{"user.slice/app/cpu.max", "max 100000"} << 0;
    QTest::newRow("v2 own limit") << QByteArray("0::/user.slice/app\n")
                                  << QStringList{"user.slice/app/cpu.max", "300000 100000",
                                                 "user.slice/cpu.max", "max 100000"}
                                  << 3;
    // A parent's limit holds for its children too: the group's own 8 CPUs are cut to the parent's
    // 2.
    QTest::newRow("v2 parent binds tighter")
        << QByteArray("0::/user.slice/app\n")
        << QStringList{"user.slice/app/cpu.max", "800000 100000", "user.slice/cpu.max",
                       "200000 100000"}
        << 2;
    // The joined controller name is also the directory name. 250000 / 100000 is 2.5, so 3; the -1
    // at the root adds no limit.
    QTest::newRow("v1 cpu,cpuacct hierarchy")
        << QByteArray("12:memory:/job\n3:cpu,cpuacct:/docker/abc\n0::/\n")
        << QStringList{"cpu,cpuacct/docker/abc/cpu.cfs_quota_us",
                       "250000",
                       "cpu,cpuacct/docker/abc/cpu.cfs_period_us",
                       "100000",
                       "cpu,cpuacct/cpu.cfs_quota_us",
                       "-1",
                       "cpu,cpuacct/cpu.cfs_period_us",
                       "100000"}
        << 3;
    // The inner group has no quota of its own, so the search must go on up to the outer one:
    // 100000 / 100000 is 1.
    QTest::newRow("v1 parent limit") << QByteArray("1:cpu:/outer/inner\n")
                                     << QStringList{"cpu/outer/cpu.cfs_quota_us",        "100000",
                                                    "cpu/outer/cpu.cfs_period_us",       "100000",
                                                    "cpu/outer/inner/cpu.cfs_quota_us",  "-1",
                                                    "cpu/outer/inner/cpu.cfs_period_us", "100000"}
                                     << 1;
    QTest::newRow("v1 without limits at the root")
        << QByteArray("2:cpuacct:/\n1:cpu:/\n0::/\n")
        << QStringList{"cpu/cpu.cfs_quota_us", "-1", "cpu/cpu.cfs_period_us", "100000"} << 0;
    // The v1 group allows 5 CPUs and the v2 group 4; the smaller wins.
    QTest::newRow("v1 and v2 both: the tighter")
        << QByteArray("1:cpu:/a\n0::/b\n") << QStringList{"cpu/a/cpu.cfs_quota_us",
                                                          "500000",
                                                          "cpu/a/cpu.cfs_period_us",
                                                          "100000",
                                                          "b/cpu.max",
                                                          "400000 100000"}
        << 4;
    QTest::newRow("nothing readable") << QByteArray() << QStringList{} << 0;
}

void TestCpuCount::cgroupTree()
{
    QFETCH(QByteArray, procCgroup);
    QFETCH(QStringList, files);
    QFETCH(int, cpus);
    QTemporaryDir root;
    QVERIFY(root.isValid());
    // Entries are taken in pairs, so an empty list leaves the root bare.
    for (int i = 0; i + 1 < files.size(); i += 2) {
        const QString path = root.filePath(files[i]);
        // Opening a file does not create its directories. mkpath also succeeds where the path
        // already exists, as when user.slice follows user.slice/app.
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        // Closed at the end of each pass, so the text is on disk before the count reads it.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(files[i + 1].toUtf8() + '\n');
    }
    QCOMPARE(ffCgroupQuotaCount(procCgroup, root.path()), cpus);
}

QTEST_GUILESS_MAIN(TestCpuCount)
#include "tst_cpucount.moc"
