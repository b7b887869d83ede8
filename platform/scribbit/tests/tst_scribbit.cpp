/*
 * Sends messages through Log() into a file in a temporary directory and reads them back. The log
 * state belongs to the whole process, so each test first sets its own file, and closes it before
 * reading.
 */
#include "scribbit.h"

#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

class TestScribbit : public QObject
{
    Q_OBJECT

private slots:
    void writesFormattedLines();
    void dropsBelowLevel();
    void threadsDoNotInterleave();
};

// A file that can't be opened gives an empty list, which then fails the caller's line count.
static QStringList readLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
}

void TestScribbit::writesFormattedLines()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("discwright.log");
    Scribbit::setLogFile(path);
    Scribbit::setLogLevel(1);
    Log("Discwright", 1, "title %d of %s", 3, "Holiday");
    Log("Discwright", 2, "cannot open %s", "a.mp4");
    Scribbit::setLogFile(QString());

    const QStringList lines = readLines(path);
    QCOMPARE(lines.size(), 2);
    // Only the end is compared, since each line starts with the current time.
    QVERIFY(lines[0].endsWith("[Discwright] info: title 3 of Holiday"));
    QVERIFY(lines[1].endsWith("[Discwright] error: cannot open a.mp4"));
}

void TestScribbit::dropsBelowLevel()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("level.log");
    Scribbit::setLogFile(path);
    Scribbit::setLogLevel(2);
    Log("Discwright", 1, "dropped");
    Log("Discwright", 2, "kept");
    Scribbit::setLogFile(QString());
    // Restored before the first check: a failed check leaves the function at once, and the next
    // test logs at level 1.
    Scribbit::setLogLevel(1);

    const QStringList lines = readLines(path);
    QCOMPARE(lines.size(), 1);
    QVERIFY(lines[0].endsWith("kept"));
}

void TestScribbit::threadsDoNotInterleave()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("threads.log");
    Scribbit::setLogFile(path);
    QList<QThread *> threads;
    for (int t = 0; t < 4; ++t) {
        // Takes t by value, because the loop changes it while the thread runs.
        threads << QThread::create([t] {
            for (int i = 0; i < 200; ++i)
                Log("Discwright", 1, "thread %d line %d end", t, i);
        });
        threads.last()->start();
    }
    for (QThread *thread : threads) {
        thread->wait();
        delete thread;
    }
    Scribbit::setLogFile(QString());

    const QStringList lines = readLines(path);
    // Four threads with 200 lines each; a lost line changes the count, and a broken one misses its
    // " end".
    QCOMPARE(lines.size(), 800);
    for (const QString &line : lines)
        QVERIFY2(line.endsWith(" end"), qPrintable(line));
}

QTEST_GUILESS_MAIN(TestScribbit)
#include "tst_scribbit.moc"
