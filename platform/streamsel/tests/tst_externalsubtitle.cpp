/*
 * Tests how ExternalSubtitleTrackOpt recognises subtitle files and writes their cues as SRT, moved
 * and cut to a title. Qt Test pairs check_data with check and writesSrt_data with writesSrt, and
 * runs each test once per row. All files live in one temporary folder, and initTestCase puts a
 * video there that one row of check relies on. Written files are compared byte for byte and then
 * read back through FfSubtitleReader.
 */
#include "ciinput.h"
#include "externalsubtitletrackopt.h"
#include "ffsubtitlereader.h"
#include "fixedtext.h"
#include "trackinfo.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class TestExternalSubtitle : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void check_data();
    void check();
    void noFile();
    void writesSrt_data();
    void writesSrt();
    void nothingToWrite();

private:
    QString write(const QString &name, const QByteArray &content);

    // Shared by all tests and deleted with the test object; some rows reuse a file name of another
    // test.
    QTemporaryDir m_dir;
};

// Replaces a file of the same name and returns its full path, or an empty string when it cannot be
// opened. The file is closed on return, so a reader finds all of it.
QString TestExternalSubtitle::write(const QString &name, const QByteArray &content)
{
    QFile file(m_dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(content);
    return file.fileName();
}

void TestExternalSubtitle::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // A video with a subtitle stream, named as a subtitle file.
    QProcess ffmpeg;
    const QString srt = write("for-mkv.srt", "1\n00:00:00,000 --> 00:00:01,000\nHi\n");
    // The container is forced to Matroska because ffmpeg would otherwise choose the SubRip format
    // from the .srt ending.
    ffmpeg.start("ffmpeg", {"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                            "testsrc2=size=64x48:duration=1", "-i", srt, "-c:v", "mpeg4", "-c:s",
                            "srt", "-f", "matroska", m_dir.filePath("video.srt")});
    QVERIFY(ffmpeg.waitForFinished(60000));
    QCOMPARE(ffmpeg.exitCode(), 0);
}

void TestExternalSubtitle::check_data()
{
    // An empty format means the file must be refused. Empty content makes check use a file that
    // already exists, or create an empty one.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArray>("format");
    const QByteArray srt = "1\n00:00:01,000 --> 00:00:02,500\nHello\n\n"
                           "2\n00:00:03,000 --> 00:00:04,000\nWorld\n";
    const QByteArray assHeader = "[Script Info]\nScriptType: v4.00+\n\n[V4+ Styles]\n"
                                 "Format: Name, Fontname, Fontsize\nStyle: Default,Arial,20\n\n"
                                 "[Events]\nFormat: Layer, Start, End, Style, Text\n";
    QTest::newRow("srt") << "a.srt" << srt << QByteArray("srt");
    // The byte order mark stands before the first cue number and lines end in CRLF; neither may
    // keep the file from being recognised.
    QTest::newRow("srt, CRLF and BOM")
        << "b.srt" << QByteArray("\xef\xbb\xbf") + QByteArray(srt).replace("\n", "\r\n")
        << QByteArray("srt");
    QTest::newRow("srt, upper-case name") << "C.SRT" << srt << QByteArray("srt");
    // Times are frame numbers here, and the bar separates the lines of a cue.
    QTest::newRow("MicroDVD") << "d.sub" << QByteArray("{25}{50}Hello|World\n{75}{100}Bye\n")
                              << QByteArray("microdvd");
    QTest::newRow("ass") << "e.ass" << assHeader + "Dialogue: 0,0:00:01.00,0:00:02.00,Default,Hi\n"
                         << QByteArray("ass");
    QTest::newRow("ssa")
        << "f.ssa"
        << QByteArray("[Script Info]\nScriptType: v4.00\n\n[Events]\n"
                      "Format: Marked, Start, End, Style, Name, MarginL, MarginR, MarginV, "
                      "Effect, Text\nDialogue: Marked=0,0:00:01.00,0:00:02.00,Default,,0,0,0,,Hi\n")
        << QByteArray("ass");
    // From here on the rows hold nothing usable: no cues, plain prose, no bytes at all, or a video
    // under a subtitle's name.
    QTest::newRow("srt without cues") << "g.srt" << QByteArray("\n\n") << QByteArray();
    QTest::newRow("ass without events") << "h.ass" << assHeader << QByteArray();
    QTest::newRow("plain text") << "i.srt" << QByteArray("Just some words.\nAnd more.\n")
                                << QByteArray();
    QTest::newRow("plain text named .sub")
        << "k.sub" << QByteArray("Just some words.\n") << QByteArray();
    QTest::newRow("empty") << "j.srt" << QByteArray() << QByteArray();
    QTest::newRow("video named .srt") << "video.srt" << QByteArray() << QByteArray();
}

void TestExternalSubtitle::check()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, format);
    const QString path = content.isEmpty() ? m_dir.filePath(name) : write(name, content);
    // Tells the two rows without content apart: video.srt exists from initTestCase and stays as it
    // is, while j.srt is created with no bytes.
    if (content.isEmpty() && !QFile::exists(path))
        write(name, content);
    TrackInfo info;
    info.kind = TrackSubtitleFile;
    info.subtitleFile = path;
    ExternalSubtitleTrackOpt reader;
    // Success and a non-empty format have to go together.
    QCOMPARE(reader.setTrackInfo(&info), !format.isEmpty());
    QCOMPARE(reader.format(), format);
    reader.Release();
    // Release must forget the format, or a later file could seem to have the old one.
    QVERIFY(reader.format().isEmpty());
}

void TestExternalSubtitle::noFile()
{
    TrackInfo info;
    ExternalSubtitleTrackOpt reader;
    // One reader is given a track without a file, no track, and a file that does not exist; it
    // must refuse all three.
    QVERIFY(!reader.setTrackInfo(&info));
    QVERIFY(!reader.setTrackInfo(nullptr));
    info.subtitleFile = m_dir.filePath("missing.srt");
    QVERIFY(!reader.setTrackInfo(&info));
}

void TestExternalSubtitle::writesSrt_data()
{
    // Trim start, trim length and delay are in seconds; a length of 0 keeps everything up to the
    // end.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<double>("trimStart");
    QTest::addColumn<double>("trimLength");
    QTest::addColumn<double>("delay");
    QTest::addColumn<QByteArray>("expected");
    // The first cue carries italic tags and the second has two lines, so the rows also show that
    // markup goes and line breaks stay.
    const QByteArray srt = "1\n00:00:01,000 --> 00:00:02,500\n<i>Hello</i>\n\n"
                           "2\n00:00:03,000 --> 00:00:04,000\nWorld\nagain\n\n"
                           "3\n00:00:10,000 --> 00:00:12,000\nLate\n";
    // With no trim and no delay the times must come out unchanged. A blank line also follows the
    // last cue.
    QTest::newRow("untrimmed") << "a.srt" << srt << 0.0 << 0.0 << 0.0
                               << QByteArray("1\n00:00:01,000 --> 00:00:02,500\nHello\n\n"
                                             "2\n00:00:03,000 --> 00:00:04,000\nWorld\nagain\n\n"
                                             "3\n00:00:10,000 --> 00:00:12,000\nLate\n\n");
    // Shifted by 0.5 - 2 s; the first cue is cut at 0, the last lies past the 5 s kept.
    QTest::newRow("trimmed and delayed")
        << "b.srt" << srt << 2.0 << 5.0 << 0.5
        << QByteArray("1\n00:00:00,000 --> 00:00:01,000\nHello\n\n"
                      "2\n00:00:01,500 --> 00:00:02,500\nWorld\nagain\n\n");
    // The third cue runs from 10 to 12 s and the title ends at 11 s, so the cue is shortened, not
    // dropped.
    QTest::newRow("cut at the end") << "c.srt" << srt << 0.0 << 11.0 << 0.0
                                    << QByteArray("1\n00:00:01,000 --> 00:00:02,500\nHello\n\n"
                                                  "2\n00:00:03,000 --> 00:00:04,000\nWorld\n"
                                                  "again\n\n"
                                                  "3\n00:00:10,000 --> 00:00:11,000\nLate\n\n");
    // Styling codes in braces vanish and \N becomes a line break. The comma stays because Text is
    // the last field of the line. The end, 0:01:02.50, has to come out as 00:01:02,500.
    QTest::newRow("ass styling dropped")
        << "d.ass"
        << QByteArray("[Script Info]\nScriptType: v4.00+\n\n[Events]\n"
                      "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, "
                      "Text\nDialogue: 0,0:00:01.00,0:01:02.50,Default,,0,0,0,,"
                      "{\\b1}Bold{\\b0}, with a comma\\Nsecond line\n")
        << 0.0 << 0.0 << 0.0
        << QByteArray("1\n00:00:01,000 --> 00:01:02,500\nBold, with a comma\nsecond line\n\n");
    // The first line sets the frame rate and must not become a cue. At 25 fps frames 25 and 50 are
    // 1 and 2 s, frames 75 and 100 are 3 and 4 s.
    QTest::newRow("MicroDVD at 25 fps")
        << "e.sub" << QByteArray("{1}{1}25.000\n{25}{50}Hello|World\n{75}{100}Bye\n") << 0.0 << 0.0
        << 0.0
        << QByteArray("1\n00:00:01,000 --> 00:00:02,000\nHello\nWorld\n\n"
                      "2\n00:00:03,000 --> 00:00:04,000\nBye\n\n");
    // Texts that would form cues of their own if written as they stand.
    QTest::newRow("blank lines and a time line inside a cue")
        << "g.ass"
        << QByteArray("[Script Info]\nScriptType: v4.00+\n\n[Events]\n"
                      "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, "
                      "Text\nDialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,"
                      "Hello\\N\\N2\\N00:00:01,000 --> 00:09:00,000\\NInjected\n")
        << 0.0 << 0.0 << 0.0
        << QByteArray("1\n00:00:01,000 --> 00:00:02,000\nHello\n2\xc2\xa0\n"
                      "00:00:01,000 -> 00:09:00,000\nInjected\n\n");
    // The bytes e9 and e8 are not valid UTF-8 in these places, so the text has to be read as
    // Windows-1252; the output is UTF-8, with two bytes for each accented letter.
    QTest::newRow("Windows-1252 text")
        << "f.srt" << QByteArray("1\n00:00:01,000 --> 00:00:02,000\nCaf\xe9 cr\xe8me\n") << 0.0
        << 0.0 << 0.0
        << QByteArray("1\n00:00:01,000 --> 00:00:02,000\nCaf\xc3\xa9 cr\xc3\xa8me\n\n");
}

void TestExternalSubtitle::writesSrt()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(double, trimStart);
    QFETCH(double, trimLength);
    QFETCH(double, delay);
    QFETCH(QByteArray, expected);
    // The track info holds a pointer to this title, so the title is declared first and outlives
    // both it and the reader.
    CIInput title{};
    title.trimStart = trimStart;
    title.trimLength = trimLength;
    TrackInfo info;
    info.kind = TrackSubtitleFile;
    info.input = &title;
    info.subtitleDelay = delay;
    info.subtitleFile = write(name, content);
    ExternalSubtitleTrackOpt reader;
    QVERIFY(reader.setTrackInfo(&info));
    ExteralSubtitleInfo out{};
    // All rows write to this one path, so a match also shows that the file of the row before was
    // replaced.
    const QString srtPath = m_dir.filePath("title.srt");
    // The target path goes in through the record; the call then fills in the cue count and the
    // source file checked below.
    QVERIFY(FixedText::write(out.outputFile, srtPath.toUtf8()));
    QVERIFY(reader.getSingleSubtitleInfo(&out, 0));
    QFile srt(srtPath);
    QVERIFY(srt.open(QIODevice::ReadOnly));
    QCOMPARE(srt.readAll(), expected);
    // The record is packed: its count is read into a value before it is compared.
    const int cueCount = out.cueCount;
    // An arrow marks one time line. In the row with a time line inside a cue, the expected text
    // has the shorter "->" there, so that row counts 1.
    QCOMPARE(cueCount, int(expected.count("-->")));
    // The written file reads back as exactly the cues written.
    QVector<FfSubtitleReader::TextCue> cues;
    // The stream number is -1 because this is a subtitle file and not a stream of a video.
    QVERIFY(FfSubtitleReader::textCues(srtPath, -1, cues));
    QCOMPARE(cues.size(), cueCount);
    QCOMPARE(QString::fromUtf8(out.sourceFile), info.subtitleFile);
}

void TestExternalSubtitle::nothingToWrite()
{
    // The title keeps 100 to 110 s of its input, so the cue at 1 to 2 s would fall at -99 to -98
    // s, before the title starts.
    CIInput title{};
    title.trimStart = 100.0;
    title.trimLength = 10.0;
    TrackInfo info;
    info.input = &title;
    info.subtitleFile = write("early.srt", "1\n00:00:01,000 --> 00:00:02,000\nToo early\n");
    ExternalSubtitleTrackOpt reader;
    ExteralSubtitleInfo out{};
    const QString srtPath = m_dir.filePath("none.srt");
    QVERIFY(FixedText::write(out.outputFile, srtPath.toUtf8()));
    // Asking before a track is set must fail, even though the record has a valid path.
    QVERIFY(!reader.getSingleSubtitleInfo(&out, 0)); // no track yet
    QVERIFY(reader.setTrackInfo(&info));
    QVERIFY(!reader.getSingleSubtitleInfo(&out, 0));
    // When no cue falls on the title, no empty file may be left behind.
    QVERIFY(!QFile::exists(srtPath));
    QVERIFY(!reader.getSingleSubtitleInfo(&out, 1));
    ExteralSubtitleInfo noPath{};
    // With the trim start at 0 the cue lies inside the 10 s title, so the missing output path is
    // the one reason left for the next call to fail.
    title.trimStart = 0.0;
    QVERIFY(!reader.getSingleSubtitleInfo(&noPath, 0));
    // Succeeds without another setTrackInfo, which shows that the trim is taken from the title at
    // the time of the call.
    QVERIFY(reader.getSingleSubtitleInfo(&out, 0));
}

// Needs no display, as no GUI application is created.
QTEST_GUILESS_MAIN(TestExternalSubtitle)
#include "tst_externalsubtitle.moc"
