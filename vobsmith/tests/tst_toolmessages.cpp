/*
 * Runs ToolMessages on fixed sample lines and compares the answers; no tool is started. Qt Test
 * calls each _data function first, then the function of the same name once per row, where QFETCH
 * reads that row's values. Expected reasons are the English source texts, so they hold only while
 * no translator is installed.
 */
#include "toolmessages.h"

#include <QtTest>

class TestToolMessages : public QObject
{
    Q_OBJECT

private slots:
    void knownLines_data();
    void knownLines();
    void unknownLinePassedThrough();
    void describeOrdersReasonsThenUnknownLines();
    void errorLines_data();
    void errorLines();
};

void TestToolMessages::knownLines_data()
{
    // Values streamed into a row must follow the column order. Qt Test stores a plain string
    // literal as QString, which fits these columns.
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("reason"); // empty: the line is not known

    // Lines the real programs and the tests' fakes print.
    QTest::newRow("dvdauthor disk full") << "dvdauthor"
                                         << "ERR: no space left on device"
                                         << "The disk is full.";
    QTest::newRow("mplex disk full")
        << "mplex"
        << "**ERROR: [mplex] Could not write output: No space left on device"
        << "The disk is full.";
    QTest::newRow("genisoimage disk full") << "genisoimage"
                                           << "genisoimage: No space left on device. Cannot write"
                                           << "The disk is full.";
    // "Unable to open" also stands in a dvdauthor row, but that row is skipped for genisoimage and
    // comes after the permission row anyway.
    QTest::newRow("permission denied")
        << "genisoimage"
        << "genisoimage: Permission denied. Unable to open disc image file"
        << "A file or folder may not be written or read.";
    // The full stop counts: this alternative of the pattern ends in an escaped dot.
    QTest::newRow("missing program") << "mplex"
                                     << "The program mplex was not found."
                                     << "A program the authoring needs is not installed.";
    QTest::newRow("button masks")
        << "spumux"
        << "ERR: Cannot pick button masks"
        << "Cannot pick button masks: a button highlight has more than four colours, so the menu "
           "buttons would do nothing.";
    // The spumux row is skipped for another tool, and no row for any tool matches, so the same
    // line stays unknown.
    QTest::newRow("masks are spumux's only") << "mplex"
                                             << "ERR: Cannot pick button masks"
                                             << "";
    QTest::newRow("bad audio rate")
        << "mplex"
        << "**ERROR: [mplex] Audio sampling frequency 44100 Hz not allowed"
        << "The sound is not at 48 kHz, the only rate a DVD plays.";
    // Has the error marker but no row: isErrorLine accepts it, while lookup returns an empty
    // reason.
    QTest::newRow("dvdauthor jump") << "dvdauthor"
                                    << "ERR: That form of jumping is not allowed"
                                    << "";
    QTest::newRow("label too long")
        << "genisoimage"
        << "genisoimage: Volume ID string too long (cur. 40 max. 32 chars)"
        << "The volume label is too long.";
    // The pattern's optional e takes both "writeable" and "writable".
    QTest::newRow("medium not writable") << "libburn"
                                         << "Drive media is not writeable"
                                         << "The disc in the drive cannot be written.";
    // Matches "needs .* but only", with .* covering "4700 MB,"; the amounts themselves are not
    // evaluated.
    QTest::newRow("no room") << "libburn"
                             << "The image needs 4700 MB, but only 1 MB are free on the disc."
                             << "There is not enough room on the disc.";
    QTest::newRow("mplex unknown") << "mplex"
                                   << "**ERROR: [mplex] Stream is not a recognised format"
                                   << "";
    QTest::newRow("spumux unknown") << "spumux"
                                    << "ERR: 34 converting button x0"
                                    << "";
}

void TestToolMessages::knownLines()
{
    QFETCH(QString, tool);
    QFETCH(QString, line);
    QFETCH(QString, reason);
    const ToolMessages::Reason known = ToolMessages::lookup(tool, line);
    QCOMPARE(known.reason, reason);
    QCOMPARE(known.isKnown(), !reason.isEmpty());
    // An unknown line yields a default Reason whose hint is empty too, so only a known one must
    // have a hint.
    if (known.isKnown())
        QVERIFY(!known.hint.isEmpty());
}

void TestToolMessages::unknownLinePassedThrough()
{
    const QString line = QStringLiteral("**ERROR: [mplex] Something nobody has seen before");
    QCOMPARE(ToolMessages::describe(QStringLiteral("Failed."), QStringLiteral("mplex"), {line}),
             QStringLiteral("Failed.\n") + line);
}

void TestToolMessages::describeOrdersReasonsThenUnknownLines()
{
    const ToolMessages::Reason full = ToolMessages::lookup(
        QStringLiteral("dvdauthor"), QStringLiteral("no space left on device"));
    // The unknown line is passed first, and the two disk-full lines differ in text and case. Three
    // lines in give two after the headline, which shows both the reordering and the merging of
    // equal reasons.
    const QString text = ToolMessages::describe(
        QStringLiteral("Creating the DVD folder failed."), QStringLiteral("dvdauthor"),
        {QStringLiteral("ERR: odd line"), QStringLiteral("ERR: no space left on device"),
         QStringLiteral("ERR: No space left on device (again)")});
    // The known reason comes right after the headline, once; the unknown line after it.
    QCOMPARE(text, QStringLiteral("Creating the DVD folder failed.\n") + full.reason + ' ' +
                       full.hint + QStringLiteral("\nERR: odd line"));
}

void TestToolMessages::errorLines_data()
{
    QTest::addColumn<QString>("tool");
    // The rows wrap their literals in QByteArray because a bare one would be stored as QString and
    // not fit this column.
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("isError");
    QTest::newRow("mplex marker") << "mplex" << QByteArray("**ERROR: [mplex] x") << true;
    QTest::newRow("mplex info") << "mplex" << QByteArray("   INFO: [mplex] mplex version 2.1.0")
                                << false;
    // lookup would match "sampling frequency" here, so the false shows that mplex lines are judged
    // by their marker and not by the table.
    QTest::newRow("mplex info naming the rate")
        << "mplex" << QByteArray("   INFO: [mplex] Audio sampling frequency 48000 Hz") << false;
    QTest::newRow("spumux marker")
        << "spumux" << QByteArray("ERR: Cannot pick button masks") << true;
    QTest::newRow("spumux progress") << "spumux" << QByteArray("STAT: 0:00:01.000") << false;
    // No marker is checked for genisoimage, so the answer comes from the table.
    QTest::newRow("known line without marker")
        << "genisoimage" << QByteArray("genisoimage: No space left on device") << true;
}

void TestToolMessages::errorLines()
{
    QFETCH(QString, tool);
    QFETCH(QByteArray, line);
    QFETCH(bool, isError);
    QCOMPARE(ToolMessages::isErrorLine(tool, line), isError);
}

// Makes a main with a QCoreApplication and no GUI. The .moc include after it is needed because the
// Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestToolMessages)
#include "tst_toolmessages.moc"
