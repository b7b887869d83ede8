/*
 * Tests how a helper program is found by name and how ChildProgramStep runs one, with the test
 * binary acting as its own child. main() looks for "--child" first and then behaves as a small
 * program that copies or exits; otherwise it runs the test class. SelfStep asks for a made-up
 * program name, and the step tests point that name at this binary through the settings. Those
 * settings live in a temporary file chosen by initTestCase(), so it has to run before the other
 * tests.
 */
#include "childprogram.h"
#include "childprogramstep.h"

#include <ovsettings.h>

#include <QCoreApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
// The test binary is also the child of the step tests: "--child copy" copies its standard input
// to its standard output and names $VIDEO_FORMAT on standard error; "--child exit N" exits.
int runAsChild(char **argv)
{
    if (std::strcmp(argv[2], "copy") == 0) {
        char buffer[4096];
        size_t size;
        while ((size = std::fread(buffer, 1, sizeof buffer, stdin)) > 0)
            std::fwrite(buffer, 1, size, stdout);
        // A missing variable is reported as "none", so the parent gets a line in either case.
        const char *format = std::getenv("VIDEO_FORMAT");
        std::fprintf(stderr, "format %s\n", format ? format : "none");
        return 0;
    }
    // Expects the number in argv[3]: "--child exit 3" ends with code 3.
    return std::atoi(argv[3]);
}

//! A step that runs the test binary as its child.
class SelfStep : public ChildProgramStep
{
    Q_OBJECT
public:
    // A text here makes prepareChild() refuse the run before any child exists.
    QString prepareError;
    QStringList arguments;
    QString input;
    QString output;
    // Not cleared between runs: two runs of the copy child leave two lines.
    QList<QByteArray> errLines;

signals:
    void done();

protected:
    QString prepareChild(ChildCommand &command, Preparation &) override
    {
        // The returned text is the error message, and an empty string lets the run go on.
        if (!prepareError.isEmpty())
            return prepareError;
        // No such program is installed; the name works only while the setting
        // "Programs/discwright-self" leads to this binary.
        command.programName = QStringLiteral("discwright-self");
        command.arguments = QStringList{QStringLiteral("--child")} + arguments;
        command.standardInputFile = input;
        command.standardOutputFile = output;
        command.environment = {QStringLiteral("VIDEO_FORMAT=PAL")};
        return QString();
    }
    void childLine(const QByteArray &line, int channel) override
    {
        // Channel 1 carries the child's standard error, where the copy child writes its format
        // line.
        if (channel == 1)
            errLines << line;
    }
    QString checkChildResult(int exitCode, bool normalExit) override
    {
        // Empty means success. Exit code 3 gives "exit 3", and a crash counts as a failure
        // whatever its code.
        return normalExit && exitCode == 0 ? QString() : QStringLiteral("exit %1").arg(exitCode);
    }
    void succeeded() override { emit done(); }
};

bool writeExecutable(const QString &path)
{
    // The result is true only if opening, writing and setting the permission all worked. The
    // lookup tests need an executable file, and no test starts the script.
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("#!/bin/sh\nexit 0\n") > 0 &&
           file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
}
} // namespace

class TestChildProgram : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    const QString m_tool = QStringLiteral("discwright-test-tool");

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        OvSettings::setSettingsFile(m_dir.filePath(QStringLiteral("settings.ini")));
    }

    void settingThenApplicationFolderThenPath()
    {
        // The same program on PATH, beside the application and chosen in the settings.
        QTemporaryDir onPath;
        // Each stage adds a place of higher rank and leaves the lower ones filled, so the changed
        // result shows the order of the search.
        QVERIFY(writeExecutable(onPath.filePath(m_tool)));
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", onPath.path().toUtf8() + ':' + path);
        QCOMPARE(Vobsmith::findChildProgram(m_tool), onPath.filePath(m_tool));

        const QString beside = QCoreApplication::applicationDirPath() + '/' + m_tool;
        QVERIFY(writeExecutable(beside));
        QCOMPARE(Vobsmith::findChildProgram(m_tool), beside);

        const QString chosen = m_dir.filePath(QStringLiteral("chosen"));
        QVERIFY(writeExecutable(chosen));
        OvSettings::setApplicationParam(QStringLiteral("Programs/") + m_tool, chosen);
        QCOMPARE(Vobsmith::findChildProgram(m_tool), chosen);

        // A setting that names no executable file is passed over.
        OvSettings::setApplicationParam(QStringLiteral("Programs/") + m_tool,
                                        m_dir.filePath(QStringLiteral("settings.ini")));
        QCOMPARE(Vobsmith::findChildProgram(m_tool), beside);

        // The file beside the application and the changed PATH would outlast this test, so they
        // are undone by hand. With all three places gone the same name must give an empty string.
        QFile::remove(beside);
        qputenv("PATH", path);
        OvSettings::removeApplicationParam(QStringLiteral("Programs/") + m_tool);
        QCOMPARE(Vobsmith::findChildProgram(m_tool), QString());
    }

    void stepFeedsAndCollectsItsChild()
    {
        OvSettings::setApplicationParam(QStringLiteral("Programs/discwright-self"),
                                        QCoreApplication::applicationFilePath());
        QFile input(m_dir.filePath(QStringLiteral("in.bin")));
        QVERIFY(input.open(QIODevice::WriteOnly));
        // Larger than the child's 4096-byte buffer, so the copy takes 25 reads: 24 full ones and a
        // last one of 1696 bytes.
        const QByteArray data(100000, '\x42');
        input.write(data);
        // Closing flushes the data, which the child reads through its own handle.
        input.close();

        SelfStep step;
        step.arguments = {QStringLiteral("copy")};
        step.input = input.fileName();
        step.output = m_dir.filePath(QStringLiteral("out.bin"));
        QSignalSpy started(&step, &ChildProgramStep::started);
        QSignalSpy done(&step, &SelfStep::done);
        QSignalSpy canceled(&step, &ChildProgramStep::canceled);
        // The step may start again from the slot of its own end signal.
        int runs = 0;
        // Only the first end signal starts another run; without the counter the step would restart
        // forever.
        connect(&step, &SelfStep::done, &step, [&] {
            if (++runs == 1)
                step.start();
        });
        step.start();
        QTRY_COMPARE_WITH_TIMEOUT(done.count(), 2, 10000);
        QCOMPARE(started.count(), 2);
        QCOMPARE(canceled.count(), 0);
        QCOMPARE(step.errLines, (QList<QByteArray>{"format PAL", "format PAL"}));
        QFile output(step.output);
        QVERIFY(output.open(QIODevice::ReadOnly));
        // The second run must replace the output and not append to it: 100000 bytes, not 200000.
        QCOMPARE(output.readAll(), data);
        // The end signal may come before the step has wound down completely, hence the wait.
        QTRY_VERIFY(!step.isRunning());
    }

    void stepFailures_data()
    {
        QTest::addColumn<QString>("prepareError");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("startedCount");
        // The first row fails in prepareChild(), so started stays at 0. The second gets a child
        // going, and its exit code becomes the message.
        QTest::newRow("nothing to run") << "no input" << QStringList{} << "no input" << 0;
        QTest::newRow("child fails") << "" << QStringList{"exit", "3"} << "exit 3" << 1;
    }

    void stepFailures()
    {
        QFETCH(QString, prepareError);
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        QFETCH(int, startedCount);
        OvSettings::setApplicationParam(QStringLiteral("Programs/discwright-self"),
                                        QCoreApplication::applicationFilePath());
        SelfStep step;
        step.prepareError = prepareError;
        step.arguments = arguments;
        QSignalSpy started(&step, &ChildProgramStep::started);
        QSignalSpy done(&step, &SelfStep::done);
        QSignalSpy canceled(&step, &ChildProgramStep::canceled);
        QSignalSpy error(&step, &ChildProgramStep::error);
        step.start();
        QTRY_COMPARE_WITH_TIMEOUT(canceled.count(), 1, 10000);
        QCOMPARE(error.count(), 1);
        QCOMPARE(error.first().first().toString(), message);
        QCOMPARE(started.count(), startedCount);
        QCOMPARE(done.count(), 0);
        // Checked without waiting: by the time canceled has been heard, the step must be free
        // again.
        QVERIFY(!step.isBusy());
    }

    void onlyPlainNames()
    {
        // A name with a path in it is refused even where the file exists, as /bin/sh does. An
        // empty name gives an empty result too.
        QCOMPARE(Vobsmith::findChildProgram(QStringLiteral("/bin/sh")), QString());
        QCOMPARE(Vobsmith::findChildProgram(QStringLiteral("../sh")), QString());
        QCOMPARE(Vobsmith::findChildProgram(QString()), QString());
        // Needs an installed dvdauthor on the machine that runs the tests.
        QVERIFY(Vobsmith::findChildProgram(QStringLiteral("dvdauthor")).endsWith("/dvdauthor"));
    }
};

int main(int argc, char **argv)
{
    // Has to come before QTest::qExec(), which would take "--child" for one of its own options.
    // The check of argc also guarantees that runAsChild() finds argv[2].
    if (argc > 2 && std::strcmp(argv[1], "--child") == 0)
        return runAsChild(argv);
    QCoreApplication app(argc, argv);
    TestChildProgram test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_childprogram.moc"
