/*
 * Runs OVConsoleProcess against real child processes and checks the lines, signals and exit states
 * that come back. The binary plays both sides: makeChild() builds a command line that leads to
 * this same executable, and main() sends it into runAsChild(), whose modes print, exit, hang or
 * ignore SIGTERM. Spies are attached before the call whose signals they count, because a
 * short-lived child may end soon after start(). Waiting for the end runs the event loop until
 * stopped() has been counted or 10 seconds have passed.
 */
#include "ovconsoleprocess.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <unistd.h>

// The test binary is also the child: "--child <mode> ..." makes it behave as one.
static int runAsChild(int argc, char **argv)
{
    const char *mode = argv[2];
    if (std::strcmp(mode, "args") == 0) {
        // One argument a line, as the child received it.
        for (int i = 3; i < argc; ++i)
            std::printf("%s\n", argv[i]);
        return 0;
    }
    if (std::strcmp(mode, "locale") == 0) {
        const char *locale = std::getenv("LC_ALL");
        std::printf("%s\n", locale ? locale : "");
        return 0;
    }
    if (std::strcmp(mode, "exit") == 0)
        return std::atoi(argv[3]);
    if (std::strcmp(mode, "channels") == 0) {
        // Partial lines on both channels, interleaved, and a last line without a break.
        std::fputs("out1-", stdout);
        // A pipe makes stdout fully buffered, so without this flush "out1-" would reach the parent
        // together with "end".
        std::fflush(stdout);
        std::fputs("err1\r\n", stderr);
        std::fflush(stderr);
        // Gives the parent time to read "out1-" and "err1" first, so it has to keep half a line of
        // stdout while a whole line of stderr passes.
        usleep(50000);
        std::fputs("end\nout2", stdout);
        std::fflush(stdout);
        return 3;
    }
    if (std::strcmp(mode, "ignore-term") == 0) {
        // Set before "ready" is printed: a parent that has seen that line knows SIGTERM can no
        // longer end this child.
        std::signal(SIGTERM, SIG_IGN);
        std::printf("ready\n");
        std::fflush(stdout);
        for (;;)
            pause();
    }
    if (std::strcmp(mode, "silent") == 0) {
        for (;;)
            pause();
    }
    if (std::strcmp(mode, "count") == 0) {
        // One line about every 20 ms, flushed each time, so that a pause is soon visible to the
        // parent as silence.
        for (int i = 0;; ++i) {
            std::printf("%d\n", i);
            std::fflush(stdout);
            usleep(20000);
        }
    }
    return 99;
}

class TestOVConsoleProcess : public QObject
{
    Q_OBJECT

private:
    // The result belongs to the given parent, so tests that pass themselves need no cleanup when a
    // check fails and returns early. With a null parent the caller has to delete it.
    static OVConsoleProcess *makeChild(const QStringList &arguments, QObject *parent)
    {
        auto *process = new OVConsoleProcess(parent, OVConsoleProcess::SeparateChannels);
        // The first argument appended becomes the program, so the path must come before the rest;
        // {"exit", "7"} ends up as this binary with --child exit 7.
        process->appendArgument(QCoreApplication::applicationFilePath());
        process->appendArguments(QStringList{QStringLiteral("--child")} + arguments);
        process->setLineOutput(true);
        return process;
    }

private slots:
    void splitLines_data()
    {
        QTest::addColumn<QList<QByteArray>>("chunks");
        QTest::addColumn<QList<QByteArray>>("lines");
        QTest::addColumn<QByteArray>("pending");

        QTest::newRow("cr lf") << QList<QByteArray>{"a\r\nb\n"} << QList<QByteArray>{"a", "b"}
                               << QByteArray();
        QTest::newRow("cr keeps rest")
            << QList<QByteArray>{"a\rb"} << QList<QByteArray>{"a"} << QByteArray("b");
        QTest::newRow("cr cr") << QList<QByteArray>{"a\r\rb\n"} << QList<QByteArray>{"a", "", "b"}
                               << QByteArray();
        QTest::newRow("lf lf") << QList<QByteArray>{"a\n\nb\n"} << QList<QByteArray>{"a", "b"}
                               << QByteArray();
        QTest::newRow("line in two chunks")
            << QList<QByteArray>{"hel", "lo\n"} << QList<QByteArray>{"hello"} << QByteArray();
        // "a" is due as soon as the CR is seen. The LF that opens the next chunk belongs to the
        // same break and must not add an empty line, which is what the flag kept between calls is
        // for.
        QTest::newRow("cr lf split over chunks")
            << QList<QByteArray>{"a\r", "\nb\n"} << QList<QByteArray>{"a", "b"} << QByteArray();
        QTest::newRow("progress lines")
            << QList<QByteArray>{"STAT: 1\rSTAT: 2\r", "STAT: 3\r"}
            << QList<QByteArray>{"STAT: 1", "STAT: 2", "STAT: 3"} << QByteArray();
        QTest::newRow("no break") << QList<QByteArray>{"abc"} << QList<QByteArray>{}
                                  << QByteArray("abc");
    }

    void splitLines()
    {
        QFETCH(QList<QByteArray>, chunks);
        QFETCH(QList<QByteArray>, lines);
        QFETCH(QByteArray, pending);
        // buffer and skipLf are the state of one stream. They live outside the loop so that each
        // call goes on where the last one stopped: "hel" stays in buffer until "lo\n" completes
        // "hello".
        QByteArray buffer;
        bool skipLf = false;
        QList<QByteArray> result;
        for (const QByteArray &chunk : chunks)
            result += OVConsoleProcess::splitLines(buffer, skipLf, chunk);
        QCOMPARE(result, lines);
        QCOMPARE(buffer, pending);
    }

    void appendArgumentsWithoutProgramTakesFirst()
    {
        OVConsoleProcess process(nullptr, OVConsoleProcess::SeparateChannels);
        // While no program is set, the first element becomes the program and the others in that
        // call are discarded, so "dropped" appears in neither result. Once a program is set, later
        // calls append everything.
        process.appendArguments({QStringLiteral("prog"), QStringLiteral("dropped")});
        QCOMPARE(process.program(), QStringLiteral("prog"));
        QVERIFY(process.arguments().isEmpty());
        process.appendArguments({QStringLiteral("-a"), QStringLiteral("b")});
        process.appendArgument(QStringLiteral("c"));
        // The extra parentheses keep the macro from taking the commas in the list as argument
        // separators.
        QCOMPARE(process.arguments(), (QStringList{"-a", "b", "c"}));
    }

    void argumentsReachTheChildUnchanged()
    {
        // No shell in between: spaces, quotes, shell characters and non-ASCII text arrive as
        // they were given.
        const QStringList arguments{QStringLiteral("two words"), QStringLiteral("it's \"quoted\""),
                                    QStringLiteral("$(rm -rf ~); `x` | y > z"),
                                    QStringLiteral("Ünïcødé 日本語"), QStringLiteral("*")};
        OVConsoleProcess *process = makeChild(QStringList{"args"} + arguments, this);
        QSignalSpy lines(process, &OVConsoleProcess::outLineAvailable);
        QSignalSpy stopped(process, &OVConsoleProcess::stopped);
        process->start();
        QVERIFY(process->waitForStarted(10000));
        QTRY_COMPARE_WITH_TIMEOUT(stopped.count(), 1, 10000);
        QStringList received;
        for (const QList<QVariant> &line : lines)
            received << QString::fromUtf8(line.at(0).toByteArray());
        QCOMPARE(received, arguments);
        QCOMPARE(process->exitCode(), 0);
    }

    void childGetsUtf8CLocale()
    {
        OVConsoleProcess *process = makeChild({"locale"}, this);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // A conflicting value set by the caller shows that the runner's own LC_ALL wins even over
        // an explicit environment.
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("de_DE.ISO-8859-1"));
        process->setProcessEnvironment(environment);
        QSignalSpy lines(process, &OVConsoleProcess::outLineAvailable);
        QSignalSpy stopped(process, &OVConsoleProcess::stopped);
        process->start();
        QTRY_COMPARE_WITH_TIMEOUT(stopped.count(), 1, 10000);
        QCOMPARE(lines.count(), 1);
        QCOMPARE(lines.at(0).at(0).toByteArray(), QByteArray("C.UTF-8"));
    }

    void channelsKeepTheirPartialLinesApart()
    {
        OVConsoleProcess *process = makeChild({"channels"}, this);
        QSignalSpy out(process, &OVConsoleProcess::outLineAvailable);
        QSignalSpy err(process, &OVConsoleProcess::errLineAvailable);
        QSignalSpy stopped(process, &OVConsoleProcess::stopped);
        process->start();
        QTRY_COMPARE_WITH_TIMEOUT(stopped.count(), 1, 10000);
        QCOMPARE(out.count(), 2);
        // With one buffer shared by both channels, the first line would have come out as
        // "out1-err1".
        QCOMPARE(out.at(0).at(0).toByteArray(), QByteArray("out1-end"));
        // The last line has no break; it is delivered at the end all the same.
        QCOMPARE(out.at(1).at(0).toByteArray(), QByteArray("out2"));
        QCOMPARE(err.count(), 1);
        QCOMPARE(err.at(0).at(0).toByteArray(), QByteArray("err1"));
        QCOMPARE(process->exitCode(), 3);
        QCOMPARE(process->exitStatus(), QProcess::NormalExit);
    }

    void childExitingAtOnceReportsItsStatus()
    {
        OVConsoleProcess *process = makeChild({"exit", "7"}, this);
        QSignalSpy stopped(process, &OVConsoleProcess::stopped);
        process->start();
        QVERIFY(process->waitForStarted(10000));
        QTRY_COMPARE_WITH_TIMEOUT(stopped.count(), 1, 10000);
        QCOMPARE(process->exitCode(), 7);
        // Pausing or resuming an ended child does nothing.
        QVERIFY(!process->pause());
        QVERIFY(!process->resume());
    }

    void missingProgramFailsToStartAtOnce()
    {
        OVConsoleProcess process(nullptr, OVConsoleProcess::SeparateChannels);
        process.appendArgument(QStringLiteral("/nonexistent/dvdauthor"));
        QSignalSpy stopped(&process, &OVConsoleProcess::stopped);
        QElapsedTimer timer;
        timer.start();
        process.start();
        // The wait allows 30 s and the check below 5 s, so a failed start has to end the wait
        // rather than let it run out.
        QVERIFY(!process.waitForStarted(30000));
        QVERIFY(timer.elapsed() < 5000);
        QCOMPARE(process.error(), QProcess::FailedToStart);
        QVERIFY(!process.pause());
        // A child that never started never stops either: callers learn of it from waitForStarted()
        // or error().
        QCOMPARE(stopped.count(), 0);
    }

    void pauseStopsOutputAndResumeContinuesIt()
    {
        OVConsoleProcess *process = makeChild({"count"}, this);
        QSignalSpy lines(process, &OVConsoleProcess::outLineAvailable);
        QSignalSpy paused(process, &OVConsoleProcess::paused);
        QSignalSpy resumed(process, &OVConsoleProcess::resumed);
        process->start();
        QTRY_VERIFY_WITH_TIMEOUT(lines.count() >= 3, 10000);
        QVERIFY(process->pause());
        QVERIFY(!process->pause()); // already paused
        QCOMPARE(paused.count(), 1);
        QTest::qWait(200); // lines already written may still arrive
        const int linesWhilePaused = static_cast<int>(lines.count());
        // A running child would write about 15 lines in this time (300 ms / 20 ms), so an
        // unchanged count shows that it is suspended.
        QTest::qWait(300);
        QCOMPARE(lines.count(), linesWhilePaused);
        QVERIFY(process->resume());
        QCOMPARE(resumed.count(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(lines.count() > linesWhilePaused + 2, 10000);
        process->setStopGracePeriod(500);
        QSignalSpy stopped(process, &OVConsoleProcess::stopped);
        process->stop();
        QTRY_COMPARE_WITH_TIMEOUT(stopped.count(), 1, 10000);
    }

    void stopEndsAPausedChild()
    {
        OVConsoleProcess *process = makeChild({"silent"}, this);
        QSignalSpy stopped(process, &OVConsoleProcess::stopped);
        process->start();
        QVERIFY(process->waitForStarted(10000));
        // A suspended process does not act on SIGTERM until it continues, so stop() has to deal
        // with the pause as well.
        QVERIFY(process->pause());
        process->stop();
        QTRY_COMPARE_WITH_TIMEOUT(stopped.count(), 1, 10000);
        QVERIFY(!process->isPaused());
        QCOMPARE(process->exitStatus(), QProcess::CrashExit); // ended by SIGTERM
    }

    void childIgnoringTermIsKilledAfterTheGracePeriod()
    {
        OVConsoleProcess *process = makeChild({"ignore-term"}, this);
        QSignalSpy lines(process, &OVConsoleProcess::outLineAvailable);
        QSignalSpy stopped(process, &OVConsoleProcess::stopped);
        QSignalSpy canceled(process, &OVConsoleProcess::canceled);
        process->setStopGracePeriod(700);
        process->start();
        QTRY_COMPARE_WITH_TIMEOUT(lines.count(), 1, 10000); // SIGTERM is ignored from here on
        QElapsedTimer timer;
        timer.start();
        process->cancel();
        // The signal is expected before the event loop runs again, so cancel() has to emit it
        // directly and not when the child has ended.
        QCOMPARE(canceled.count(), 1);
        QTest::qWait(300);
        QCOMPARE(stopped.count(), 0); // still running after SIGTERM
        QTRY_COMPARE_WITH_TIMEOUT(stopped.count(), 1, 10000);
        // The kill is due at 700 ms, but Qt's coarse timers may fire up to 5% early, here 35 ms; a
        // bound of 650 leaves room for that.
        QVERIFY(timer.elapsed() >= 650);
        QCOMPARE(process->exitStatus(), QProcess::CrashExit);
    }

    void cancelAfterTheEndStillSignals()
    {
        OVConsoleProcess *process = makeChild({"exit", "0"}, this);
        QSignalSpy stopped(process, &OVConsoleProcess::stopped);
        QSignalSpy canceled(process, &OVConsoleProcess::canceled);
        process->start();
        QTRY_COMPARE_WITH_TIMEOUT(stopped.count(), 1, 10000);
        // Nothing is left to end, but whoever waits for canceled still gets it, and the wait below
        // would catch a second stopped.
        process->cancel();
        QCOMPARE(canceled.count(), 1);
        QTest::qWait(100);
        QCOMPARE(stopped.count(), 1);
    }

    void silentChildIsStoppedWithinTheGracePeriod()
    {
        OVConsoleProcess *process = makeChild({"silent"}, this);
        QSignalSpy stopped(process, &OVConsoleProcess::stopped);
        QSignalSpy lines(process, &OVConsoleProcess::outLineAvailable);
        process->start();
        QVERIFY(process->waitForStarted(10000));
        QTest::qWait(200);
        QCOMPARE(lines.count(), 0);
        process->stop();
        QTRY_COMPARE_WITH_TIMEOUT(stopped.count(), 1, 10000);
    }

    void destroyingARunningRunnerEndsTheChild()
    {
        // No parent, as the test deletes the process itself. This child ignores SIGTERM, so the
        // destructor needs a stronger signal to end it.
        auto *process = makeChild({"ignore-term"}, nullptr);
        QSignalSpy lines(process, &OVConsoleProcess::outLineAvailable);
        process->start();
        QTRY_COMPARE_WITH_TIMEOUT(lines.count(), 1, 10000);
        const qint64 pid = process->processId();
        delete process;
        // Signal 0 only asks whether the process exists. A zombie would still count, so -1 needs
        // the destructor to have waited for the child.
        QCOMPARE(::kill(static_cast<pid_t>(pid), 0), -1); // gone and reaped
    }
};

int main(int argc, char **argv)
{
    // Decided before QCoreApplication exists, so the child modes run on the C library alone and
    // QTest never sees these arguments. The argc check guarantees argv[2].
    if (argc > 2 && std::strcmp(argv[1], "--child") == 0)
        return runAsChild(argc, argv);
    QCoreApplication app(argc, argv);
    // Declared after app, so it is destroyed first, and with it the processes that have it as
    // parent.
    TestOVConsoleProcess test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ovconsoleprocess.moc"
