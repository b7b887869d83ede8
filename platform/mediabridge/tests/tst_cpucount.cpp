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
};

void TestCpuCount::followsAffinity()
{
    cpu_set_t original;
    CPU_ZERO(&original);
    QCOMPARE(sched_getaffinity(0, sizeof original, &original), 0);
    const int allowed = CPU_COUNT(&original);
    QVERIFY(ffUsableCpuCount() <= allowed);
    QVERIFY(ffUsableCpuCount() >= 1);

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
        QCOMPARE(sched_setaffinity(0, sizeof original, &original), 0);
        QCOMPARE(counted, wanted);
    }
    QCOMPARE(ffUsableCpuCount() <= allowed, true);
}

void TestCpuCount::quotaText_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("cpus");
    QTest::newRow("no limit") << QByteArray("max 100000\n") << 0;
    QTest::newRow("two") << QByteArray("200000 100000\n") << 2;
    QTest::newRow("two and a half") << QByteArray("250000 100000") << 3;
    QTest::newRow("a tenth") << QByteArray("10000 100000") << 1;
    QTest::newRow("empty") << QByteArray() << 0;
    QTest::newRow("garbage") << QByteArray("lots of cpus") << 0;
    QTest::newRow("zero period") << QByteArray("100000 0") << 0;
}

void TestCpuCount::quotaText()
{
    QFETCH(QByteArray, text);
    QFETCH(int, cpus);
    QCOMPARE(ffCpuQuotaCount(text), cpus);
}

QTEST_GUILESS_MAIN(TestCpuCount)
#include "tst_cpucount.moc"
