/*
 * Tests the lock that lets one copy of a program run per key, and the request a refused copy sends
 * to the running one. The executable also serves as its own second process: main turns "--hold"
 * and "--try" into small helper modes and otherwise runs the tests. The parent follows a helper
 * through its exit code or the lines it prints.
 */
#include "ovsingleinstance.h"

#include <QProcess>
#include <QSignalSpy>
#include <QUuid>
#include <QWidget>
#include <QtTest>

#include <cstdio>

// Run as "--hold <key>": take the lock, say so, and report activation requests.
static int holdLock(const QString &key)
{
    OvSingleInstance single(key);
    if (!single.isAppRunnabled())
        return 3;
    QObject::connect(&single, &OvSingleInstance::activationRequested, [] {
        // Standard output is a pipe here and therefore buffered, so each line is flushed; the
        // parent waits for it.
        std::printf("activated\n");
        std::fflush(stdout);
    });
    std::printf("locked\n");
    std::fflush(stdout);
    return QCoreApplication::exec();
}

class TestOvSingleInstance : public QObject
{
    Q_OBJECT

private slots:
    void secondCopyInTheSameProcess();
    void secondCopyAsksTheFirstToShow();
    void crashedCopyLeavesNoLock();

private:
    // A random key keeps parallel runs and locks left by earlier runs from affecting each other.
    static QString uniqueKey() { return "dwtest-" + QUuid::createUuid().toString(QUuid::Id128); }
};

void TestOvSingleInstance::secondCopyInTheSameProcess()
{
    const QString key = uniqueKey();
    OvSingleInstance first(key);
    OvSingleInstance second(key);
    QVERIFY(first.isAppRunnabled());
    QVERIFY(first.isAppRunnabled()); // asking again changes nothing
    QVERIFY(!second.isAppRunnabled());
    first.release();
    QVERIFY(!first.isHoldingLock());
    // The refused object can ask again and takes the lock once it has been released.
    QVERIFY(second.isAppRunnabled());
}

void TestOvSingleInstance::secondCopyAsksTheFirstToShow()
{
    const QString key = uniqueKey();
    OvSingleInstance first(key);
    QWidget window;
    first.setTopLevelWidget(&window);
    QVERIFY(first.isAppRunnabled());
    QVERIFY(!window.isVisible());
    QSignalSpy activated(&first, &OvSingleInstance::activationRequested);

    // The second copy is another process, as it is when a user starts the program twice.
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {"--try", key});
    QVERIFY(child.waitForStarted());
    // Runs the event loop while waiting. The first instance lives in this thread, so a blocking
    // wait for the child would keep it from handling the request.
    QTRY_COMPARE_WITH_TIMEOUT(activated.count(), 1, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(child.state(), QProcess::NotRunning, 5000);
    QCOMPARE(child.exitCode(), 1); // told not to run
    QVERIFY(window.isVisible());
}

void TestOvSingleInstance::crashedCopyLeavesNoLock()
{
    const QString key = uniqueKey();
    QProcess holder;
    holder.start(QCoreApplication::applicationFilePath(), {"--hold", key});
    QVERIFY(holder.waitForStarted());
    QVERIFY(holder.waitForReadyRead(5000));
    QCOMPARE(holder.readLine().trimmed(), QByteArray("locked"));

    OvSingleInstance second(key);
    QVERIFY(!second.isAppRunnabled());
    // The refused attempt above made the holder print "activated", which follows "locked" on the
    // same pipe.
    QTRY_VERIFY_WITH_TIMEOUT(holder.canReadLine() || holder.waitForReadyRead(100), 5000);
    QCOMPARE(holder.readLine().trimmed(), QByteArray("activated"));

    holder.kill(); // SIGKILL: no clean-up runs, the lock file stays behind
    QVERIFY(holder.waitForFinished(5000));
    QVERIFY(second.isAppRunnabled());
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // The helper modes are handled before QtTest sees the arguments, since it would reject options
    // it does not know.
    if (argc == 3 && qstrcmp(argv[1], "--hold") == 0)
        return holdLock(QString::fromLocal8Bit(argv[2]));
    if (argc == 3 && qstrcmp(argv[1], "--try") == 0)
        return OvSingleInstance(QString::fromLocal8Bit(argv[2])).isAppRunnabled() ? 0 : 1;
    TestOvSingleInstance test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ovsingleinstance.moc"
