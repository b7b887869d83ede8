/*
 * Feeds raw extension pieces to a FfFileInputFilter and checks which suffixes it then accepts. The
 * matching test is table-driven: its rows share one list of pieces and each gets a new filter. The
 * other tests pin down the list the filter keeps, the single log line of an empty filter, and
 * lookups from several threads at once.
 */
#include "fffileinputfilter.h"
#include "scribbit.h"

#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

class TestFfFileInputFilter : public QObject
{
    Q_OBJECT

private slots:
    void matching_data();
    void matching();
    void keepsOnlySuffixes();
    void emptyFilterAcceptsNothing();
    void readFromManyThreads();
};

void TestFfFileInputFilter::matching_data()
{
    QTest::addColumn<QStringList>("pieces");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<bool>("accepted");

    // Pieces as the title list page hands them over: raw, leading blanks, empty, junk.
    const QStringList pieces{"mkv", " ts", "mts", "", "3GP Files", "avi", "M2TS", "*.mp4", ".vob"};
    QTest::newRow("plain") << pieces << "mkv" << true;
    QTest::newRow("upper-case file") << pieces << "MTS" << true;
    QTest::newRow("mixed-case file") << pieces << "Mkv" << true;
    QTest::newRow("upper-case piece") << pieces << "m2ts" << true;
    QTest::newRow("piece with leading blank") << pieces << "ts" << true;
    QTest::newRow("piece with *.") << pieces << "MP4" << true;
    QTest::newRow("piece with dot") << pieces << "vob" << true;
    QTest::newRow("suffix with dot") << pieces << ".AVI" << true;
    QTest::newRow("suffix with blanks") << pieces << " avi " << true;
    QTest::newRow("not listed") << pieces << "wmv" << false;
    // The piece must be dropped whole: neither its full text nor its first word may become a
    // suffix.
    QTest::newRow("junk piece is no suffix") << pieces << "3GP Files" << false;
    QTest::newRow("junk piece's first word") << pieces << "3gp" << false;
    QTest::newRow("empty suffix") << pieces << "" << false;
    // Rules out partial matches in both directions: "mt" begins the listed "mts", and "mkvx"
    // begins with the listed "mkv".
    QTest::newRow("prefix of a suffix") << pieces << "mt" << false;
    QTest::newRow("longer than a suffix") << pieces << "mkvx" << false;
    // The argument is compared as a whole, not cut at its last dot: "ts" and "mkv" are both
    // listed, yet "ts.mkv" fails.
    QTest::newRow("double suffix") << pieces << "ts.mkv" << false;
}

void TestFfFileInputFilter::matching()
{
    QFETCH(QStringList, pieces);
    QFETCH(QString, suffix);
    QFETCH(bool, accepted);
    FfFileInputFilter filter;
    for (const QString &piece : pieces)
        filter.addFileExt(piece);
    QCOMPARE(filter.isInputFileExtSupported(suffix), accepted);
}

void TestFfFileInputFilter::keepsOnlySuffixes()
{
    FfFileInputFilter filter;
    for (const QString piece : {"mkv", " ts", "", "3GP Files", "MKV", "*", "a;b", "tod"})
        filter.addFileExt(piece);
    // Three of the eight pieces remain, in the order they were added: "MKV" repeats "mkv", and the
    // other four are no plain suffixes.
    QCOMPARE(filter.fileExts(), QStringList({"mkv", "ts", "tod"}));
    QVERIFY(!filter.isInputFileExtSupported("*"));
}

void TestFfFileInputFilter::emptyFilterAcceptsNothing()
{
    // What a missing "input_set_id" leaves: a single empty piece.
    FfFileInputFilter filter;
    filter.addFileExt("");
    QVERIFY(filter.isEmpty());
    QTemporaryDir dir;
    Scribbit::setLogFile(dir.filePath("log.txt"));
    QVERIFY(!filter.isInputFileExtSupported("mp4"));
    QVERIFY(!filter.isInputFileExtSupported(""));
    // Closes the log before it is read. The log state is shared by the whole process and would
    // otherwise still point into the temporary directory after that is deleted.
    Scribbit::setLogFile(QString());
    // Said once, not for every file of a large folder.
    QFile log(dir.filePath("log.txt"));
    QVERIFY(log.open(QIODevice::ReadOnly));
    QCOMPARE(log.readAll().count("holds no extension"), 1);
}

void TestFfFileInputFilter::readFromManyThreads()
{
    FfFileInputFilter filter;
    for (const QString piece : {"mp4", "mts", "mkv"})
        filter.addFileExt(piece);
    // Counts failures for the main thread to check, since a QVERIFY in a worker would only leave
    // its lambda. The filter is filled before the first thread starts; from then on it is only
    // read.
    QAtomicInt wrong = 0;
    QList<QThread *> threads;
    for (int t = 0; t < 4; ++t) {
        threads << QThread::create([&] {
            for (int i = 0; i < 2000; ++i) {
                if (!filter.isInputFileExtSupported(i % 2 ? "MTS" : "mp4") ||
                    filter.isInputFileExtSupported("avi"))
                    wrong.fetchAndAddRelaxed(1);
            }
        });
        threads.last()->start();
    }
    for (QThread *thread : threads) {
        // A QThread must have finished before it is deleted, and the lambdas use the filter and
        // counter on this stack frame.
        thread->wait();
        delete thread;
    }
    QCOMPARE(wrong.loadRelaxed(), 0);
}

QTEST_GUILESS_MAIN(TestFfFileInputFilter)
#include "tst_fffileinputfilter.moc"
