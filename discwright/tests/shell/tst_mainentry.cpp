/*
 * Runs the program's main_entry inside the test process and watches it from timers that fire in
 * its event loop. runMainEntry does not return until that run has ended, so a test that expects a
 * window must arm its timer first; the timer finds the frame, notes what it sees and ends the run.
 * Each test gets its own folder for the settings and for the record that the splash program
 * writes. The log file is shared by the runs, so it is read from the last start line on.
 */
#include "mainentry.h"
#include "mainwindow.h"
#include "mainwindowbase.h"

#include "groundwork.h"
#include "ovproductinfo.h"
#include "ovsettings.h"
#include "ovsingleinstance.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QPointer>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <algorithm>

#include <csignal>
#include <memory>

#include <unistd.h>

namespace {

// Gives the first visible top-level frame, or null. Hidden frames do not count, so null means not
// shown yet as well as already gone.
MainWindowBase *shownFrame()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *frame = qobject_cast<MainWindowBase *>(widget); frame && frame->isVisible())
            return frame;
    }
    return nullptr;
}

// Signal 0 delivers nothing and only asks whether the process exists. The check for pid > 0
// matters: kill takes 0 and negative numbers as groups of processes, and -1 is what
// recordedSplashPid returns without a record. A child that has ended but was not waited for still
// counts as alive.
bool processAlive(qint64 pid)
{
    return pid > 0 && ::kill(pid_t(pid), 0) == 0;
}

// Runs main_entry with a command line; the arguments stay alive for the whole run.
int runMainEntry(const QList<QByteArray> &arguments)
{
    // main_entry takes writable char pointers, so they point into this copy, which must not change
    // while argv is in use.
    QList<QByteArray> storage = arguments;
    std::vector<char *> argv;
    for (QByteArray &argument : storage)
        argv.push_back(argument.data());
    // By convention argv ends with a null pointer that argc does not count.
    argv.push_back(nullptr);
    return main_entry(int(storage.size()), argv.data());
}

// What happened while main_entry ran, seen from the event loop.
struct Watch
{
    // Turns null by itself when the frame is destroyed, which lets a test check after the run that
    // the frame is gone.
    QPointer<MainWindowBase> frame;
    // Counted from the call of watchRun; -1 until the frame has been seen.
    qint64 shownAfterMs = -1;
    qint64 longestGapMs = 0;
    // Starts as true, so a run that never reached the closing step cannot pass as one whose splash
    // had stopped.
    bool splashAliveWhenClosed = true;
    bool frameHasIcon = false;
    QByteArray splashRecordWhenClosed;
};

} // namespace

// main_entry runs many times in this one process. The tests therefore also check what a run leaves
// behind, such as a visible frame or a held instance lock, since that would change the next run.
class TestMainEntry : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startsIntoTheFrameAndStopsInOrder();
    void splashGoesAfterItsMinimumWithoutBlocking();
    void resultIsTheEventLoopResult();
    void brokenSplashDoesNotStopStartUp_data();
    void brokenSplashDoesNotStopStartUp();
    void aboutIconParameter_data();
    void aboutIconParameter();
    void secondInstanceBringsTheFirstForward();
    void runningWindowComesForwardForASecondStart();
    void urlModeReturnsAtOnce();

private:
    //! Watches the run: the frame once shown, the gaps between timer ticks, and closes the
    //! frame (or ends the loop with exitCode) closeAfterMs after it showed; with
    //! splashFirst, not before the splash has written its record either.
    void watchRun(Watch *watch, int closeAfterMs, int exitCode = -1, bool splashFirst = false);
    QStringList logLinesOfLastRun() const;
    qint64 recordedSplashPid() const;

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_record;
    // Has to outlive watchRun, because it ticks later, inside main_entry.
    std::unique_ptr<QTimer> m_watcher;
};

void TestMainEntry::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // A new settings file for each test, so no window geometry from an earlier run is found.
    OvSettings::setSettingsFile(m_dir->filePath("settings.ini"));
    m_record = m_dir->filePath("portico.txt");
    qputenv("PORTICO_RECORD", m_record.toLocal8Bit());
    qunsetenv("DISCWRIGHT_PORTICO");
    QVERIFY(!shownFrame());
}

void TestMainEntry::cleanup()
{
    // The callback points to the Watch on the test's stack, which is gone by now, so the timer
    // goes before anything else.
    m_watcher.reset();
    OvSettings::setSettingsFile(QString());
    qApp->setStyleSheet(QString());
    qunsetenv("PORTICO_RECORD");
    qunsetenv("DISCWRIGHT_PORTICO");
    m_dir.reset();
}

// Returns at once; the work happens in the ticks, once main_entry runs an event loop. Each tick
// updates the longest gap, looks for the frame, waits for the closing conditions, and at last
// takes the readings and ends the run.
void TestMainEntry::watchRun(Watch *watch, int closeAfterMs, int exitCode, bool splashFirst)
{
    m_watcher = std::make_unique<QTimer>();
    // Clock and last tick are shared pointers because the callback outlives this function and
    // holds its captures as constants.
    auto clock = std::make_shared<QElapsedTimer>();
    auto lastTick = std::make_shared<qint64>(-1);
    clock->start();
    QObject::connect(m_watcher.get(), &QTimer::timeout, [=] {
        const qint64 now = clock->elapsed();
        // The first tick has no predecessor and only sets the mark. Gaps before the window shows
        // count too, but not the time up to the first tick.
        if (*lastTick >= 0)
            watch->longestGapMs = qMax(watch->longestGapMs, now - *lastTick);
        *lastTick = now;
        if (!watch->frame) {
            watch->frame = shownFrame();
            if (!watch->frame)
                return;
            watch->shownAfterMs = now;
            watch->frameHasIcon = !watch->frame->windowIcon().isNull();
        }
        // With closeAfterMs 3000 and a frame first seen at 420 ms, the run ends at the first tick
        // from 3420 ms on.
        if (now - watch->shownAfterMs < closeAfterMs)
            return;
        // (A splash that never records is closed on after a while, and the checks tell.)
        if (splashFirst && !QFile::exists(m_record) && now - watch->shownAfterMs < 30000)
            return;
        // Record and process are read before the close, since the splash may go together with the
        // application.
        QFile record(m_record);
        if (record.open(QIODevice::ReadOnly))
            watch->splashRecordWhenClosed = record.readAll();
        watch->splashAliveWhenClosed = processAlive(recordedSplashPid());
        // Stopped before the run is ended, so no later tick can take the readings again.
        m_watcher->stop();
        // An exit code from 0 up ends the event loop directly and becomes its result; the default
        // of -1 closes the frame as a user would.
        if (exitCode >= 0)
            QCoreApplication::exit(exitCode);
        else
            watch->frame->close();
    });
    m_watcher->start(10);
}

QStringList TestMainEntry::logLinesOfLastRun() const
{
    QFile log(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
              "/discwright.log");
    if (!log.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    // Empty parts are dropped, so the last entry is the last real line and not the rest after the
    // final newline.
    const QStringList lines = QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts);
    // Without a start line this stays 0 and the whole log is returned.
    int start = 0;
    for (int i = 0; i < lines.size(); ++i) {
        if (lines.at(i).contains("Discwright new starts"))
            start = i;
    }
    QStringList run;
    // Keeps what follows the first "] ", even if the message contains that text again; a line
    // without it becomes empty.
    for (int i = start; i < lines.size(); ++i)
        run << lines.at(i).section("] ", 1); // without the time stamp
    return run;
}

qint64 TestMainEntry::recordedSplashPid() const
{
    QFile record(m_record);
    if (!record.open(QIODevice::ReadOnly))
        return -1;
    // The first line has the form "pid=4711", of which mid(4) leaves "4711". Any other first line
    // gives -1, as a missing record does.
    const QByteArray first = record.readLine().trimmed();
    return first.startsWith("pid=") ? first.mid(4).toLongLong() : -1;
}

void TestMainEntry::startsIntoTheFrameAndStopsInOrder()
{
    // Nothing is stored yet, so the geometry found after the run was written by that run.
    QVERIFY(OvSettings::applicationParam(OvSettingsKey::WindowGeometry).isNull());
    // Closed as soon as the splash is up, well before its minimum: a fixed wait after the
    // window showed could outlast the minimum on a loaded machine, where the window is slow.
    Watch watch;
    watchRun(&watch, 0, -1, true);
    const int result = runMainEntry({"discwright"});
    QCOMPARE(result, 0);
    QVERIFY(watch.frame.isNull()); // destroyed before main_entry returned
    QVERIFY(watch.shownAfterMs >= 0);
    QVERIFY(watch.frameHasIcon);

    // The data folder is the application's own, once.
    QCOMPARE(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation),
             qEnvironmentVariable("XDG_DATA_HOME") + "/Discwright");
    const QStringList lines = logLinesOfLastRun();
    QVERIFY2(lines.size() >= 3, qPrintable(lines.join('\n')));
    QCOMPARE(lines.first(), "info: **********Discwright new starts. version " +
                                OvProductInfo::productVersion() + "********");
    // The panes log their own construction before the window is shown.
    QVERIFY2(std::any_of(lines.begin() + 1, lines.end(),
                         [](const QString &line) {
                             return line.startsWith("info: main window shown after ");
                         }),
             qPrintable(lines.join('\n')));
    QCOMPARE(lines.last(), QString("info: *************discwright exit*************"));

    QVERIFY(!OvSettings::applicationParam(OvSettingsKey::WindowGeometry).toByteArray().isEmpty());
    // The lock must be free again, or the next run in this process would take itself for a second
    // instance.
    QVERIFY(!OvSingleInstance::instance()->isHoldingLock());

    // The splash got its texts; closed before its minimum, it went with the application.
    QVERIFY2(watch.splashRecordWhenClosed.contains("\nl=en\n"), watch.splashRecordWhenClosed);
    QVERIFY(watch.splashRecordWhenClosed.contains("m=<font color = "));
    QVERIFY(watch.splashRecordWhenClosed.contains(OvProductInfo::companyFullName().toUtf8()));
    const qint64 pid = recordedSplashPid();
    QVERIFY(pid > 0);
    QVERIFY(watch.splashAliveWhenClosed);
    QVERIFY(!processAlive(pid));
}

void TestMainEntry::splashGoesAfterItsMinimumWithoutBlocking()
{
    Watch watch;
    // Three seconds outlast the splash's minimum, so its end is seen while the window is still
    // open.
    watchRun(&watch, 3000);
    QElapsedTimer run;
    run.start();
    QCOMPARE(runMainEntry({"discwright"}), 0);
    QVERIFY(run.elapsed() >= 3000);
    // Killed at its minimum, while the window still ran.
    QVERIFY(recordedSplashPid() > 0);
    QVERIFY(!watch.splashAliveWhenClosed);
    QVERIFY(logLinesOfLastRun().contains("info: splash stopped"));
    // The event loop kept running while the splash stayed: no sleep on the GUI thread.
    QVERIFY2(watch.longestGapMs < 1000, qPrintable(QString::number(watch.longestGapMs)));
}

void TestMainEntry::resultIsTheEventLoopResult()
{
    Watch watch;
    // Ends the loop with 3, which a normal close would not give, so the result must have been
    // passed through.
    watchRun(&watch, 50, 3);
    QCOMPARE(runMainEntry({"discwright"}), 3);
    QCOMPARE(logLinesOfLastRun().last(),
             QString("info: *************discwright exit*************"));
}

void TestMainEntry::brokenSplashDoesNotStopStartUp_data()
{
    QTest::addColumn<QByteArray>("script");
    // An empty script means that no file is written, so the program named in the variable does not
    // exist.
    QTest::newRow("missing") << QByteArray();
    QTest::newRow("fails at once") << QByteArray("#!/bin/sh\nexit 3\n");
    // $$ is the shell's own process id, so the script ends itself with a segmentation fault.
    QTest::newRow("crashes") << QByteArray("#!/bin/sh\nkill -SEGV $$\n");
}

void TestMainEntry::brokenSplashDoesNotStopStartUp()
{
    QFETCH(QByteArray, script);
    const QString program = m_dir->filePath("broken-portico");
    if (!script.isEmpty()) {
        QFile file(program);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(script);
        // Closed before it is run, so the script is complete and no longer open for writing.
        file.close();
        QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    qputenv("DISCWRIGHT_PORTICO", program.toLocal8Bit());
    Watch watch;
    watchRun(&watch, 300);
    QCOMPARE(runMainEntry({"discwright"}), 0);
    QVERIFY(watch.shownAfterMs >= 0);
    // No record means that no working splash was started in place of the broken one.
    QVERIFY(!QFile::exists(m_record));
    QCOMPARE(logLinesOfLastRun().last(),
             QString("info: *************discwright exit*************"));
}

void TestMainEntry::aboutIconParameter_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("shown");
    QTest::newRow("not set") << "" << true;
    QTest::newRow("1") << "1" << true;
    QTest::newRow("0") << "0" << false;
    // A value that is no number hides the entry, as 0 does.
    QTest::newRow("no number") << "no" << false;
}

void TestMainEntry::aboutIconParameter()
{
    QFETCH(QString, value);
    QFETCH(bool, shown);
    // Starts from true, so a false afterwards can only come from the run.
    Groundwork::setAboutIcnShow(true);
    OvProductInfo::setExtendParam(OvProductParam::IsAboutIconShow, value);
    bool aboutInMenu = false;
    Watch watch;
    watchRun(&watch, 50);
    // The menu entry can be read only while the frame lives, and the frame is gone when main_entry
    // returns. This second timer ticks every 5 ms within the 50 ms that the window stays open.
    QTimer probe;
    connect(&probe, &QTimer::timeout, this, [&] {
        if (watch.frame)
            aboutInMenu = watch.frame->standardAction(OvMainWindowBase::ActionAbout) != nullptr;
    });
    probe.start(5);
    QCOMPARE(runMainEntry({"discwright"}), 0);
    // cleanup does not reset the product parameters, so this is done here.
    OvProductInfo::resetExtendParams();
    QCOMPARE(Groundwork::isAboutIcnShow(), shown);
    QCOMPARE(aboutInMenu, shown);
    Groundwork::setAboutIcnShow(true);
}

void TestMainEntry::secondInstanceBringsTheFirstForward()
{
    // Another copy holds the guard: this start ends at once and asks that copy to come forward.
    OvSingleInstance first(OvProductInfo::productName().toLower() + "-" +
                           QString::number(getuid()));
    QVERIFY(first.isAppRunnabled());
    QSignalSpy activated(&first, &OvSingleInstance::activationRequested);

    QElapsedTimer run;
    run.start();
    QCOMPARE(runMainEntry({"discwright"}), 0);
    QVERIFY(!shownFrame());
    QVERIFY(!QFile::exists(m_record)); // no splash either
    QVERIFY(!OvSingleInstance::instance()->isHoldingLock());
    // The request arrives through this thread's event loop, so the check has to keep that loop
    // running while it waits.
    QTRY_COMPARE_WITH_TIMEOUT(activated.count(), 1, 30000);
    first.release();
}

void TestMainEntry::runningWindowComesForwardForASecondStart()
{
    // While the window runs minimised, a second start knocks as it would; the window shows.
    QPointer<MainWindowBase> frame;
    bool knocked = false;
    bool minimisedBefore = false;
    bool minimisedAfter = true;
    QLocalSocket knock;
    QElapsedTimer sinceKnock;
    QTimer driver;
    // Takes one step per tick and never blocks, because the window under test needs the same event
    // loop: find and minimise the frame, connect to its server, send the request, wait for the
    // window to return, close it.
    connect(&driver, &QTimer::timeout, this, [&] {
        if (!frame) {
            frame = shownFrame();
            if (frame)
                frame->showMinimized();
            return;
        }
        if (!knocked) {
            // A failed attempt falls back to the unconnected state, so the next tick tries again.
            if (knock.state() == QLocalSocket::UnconnectedState) {
                minimisedBefore = frame->isMinimized();
                knock.connectToServer(OvSingleInstance::instance()->serverName());
            }
            if (knock.state() != QLocalSocket::ConnectedState)
                return;
            knock.write("activate\n");
            knock.flush();
            knocked = true;
            sinceKnock.start();
            return;
        }
        // The limit of 30 seconds lets the run end and the test fail, where a window that stays
        // minimised would keep it running for good.
        if (frame->isMinimized() && sinceKnock.elapsed() < 30000)
            return;
        minimisedAfter = frame->isMinimized();
        driver.stop();
        frame->close();
    });
    driver.start(20);
    QCOMPARE(runMainEntry({"discwright"}), 0);
    QVERIFY(knocked);
    QVERIFY(minimisedBefore);
    QVERIFY(!minimisedAfter);
}

void TestMainEntry::urlModeReturnsAtOnce()
{
    // A page other than http(s) is never opened; the run ends all the same.
    QCOMPARE(runMainEntry({"discwright", "--open-url", "file:///etc/passwd"}), 0);
    // The flag stays set after the run, so the plain start below also proves that it does not
    // carry over.
    QVERIFY(Groundwork::isAppUsedToPopUrl());
    QVERIFY(!shownFrame());
    QVERIFY(!QFile::exists(m_record));
    QVERIFY(!OvSingleInstance::instance()->isHoldingLock());

    // The next plain start is a normal one again.
    Watch watch;
    watchRun(&watch, 50);
    QCOMPARE(runMainEntry({"discwright"}), 0);
    QVERIFY(watch.shownAfterMs >= 0);
}

QTEST_MAIN(TestMainEntry)
#include "tst_mainentry.moc"
