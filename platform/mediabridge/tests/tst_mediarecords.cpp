/*
 * Checks records that are shared as raw bytes: a field is set by name, then read back at a literal
 * offset, so a moved, resized or realigned field fails. The remaining tests cover the bounded text
 * helpers and the two halves of CIInput::path, where the source path has the first 512 bytes and
 * an external audio path follows. Tests build their own records and share no state, so their order
 * does not matter. A slot ending in _data supplies the rows for the slot of the same name without
 * that ending.
 */
#include "avfilemediainfo.h"
#include "ciinput.h"
#include "cooutput.h"
#include "fixedtext.h"

#include <QtTest>

#include <cstring>

namespace {

// The little-endian bytes of an int at an offset of a record.
template <typename Record>
qint32 intAt(const Record &record, std::size_t offset)
{
    // Copied rather than read through a qint32 pointer, because some offsets are not multiples of
    // 4: 1276 + 94 + 4 is 1374.
    qint32 value;
    std::memcpy(&value, reinterpret_cast<const char *>(&record) + offset, sizeof value);
    return value;
}

// Points into the record itself, so it is valid only as long as the record. Callers build a
// QByteArray from it, which reads up to the first zero byte.
template <typename Record>
const char *textAt(const Record &record, std::size_t offset)
{
    return reinterpret_cast<const char *>(&record) + offset;
}

} // namespace

class TestMediaRecords : public QObject
{
    Q_OBJECT

private slots:
    void namedFieldsLandOnTheirBytes();
    void streamEntriesAreUnaligned();
    void fixedTextWrite_data();
    void fixedTextWrite();
    void fixedTextReadStopsAtTheField();
    void inputPathCopy_data();
    void inputPathCopy();
    void externalAudioPath();
};

void TestMediaRecords::namedFieldsLandOnTheirBytes()
{
    COOutput output{};
    output.streamSelection = OutputStreams::VideoOnly;
    output.width = 720;
    output.frameRate = 29970;
    output.audioBitRate = 192000;
    QVERIFY(FixedText::write(output.extraOptions, kDefaultVideoExtraOptions));
    QVERIFY(FixedText::write(output.audioCodec, "ac3"));
    // The expected numbers are literals on purpose: a changed enum value fails here as well as a
    // moved field.
    QCOMPARE(intAt(output, 544), 2);
    QCOMPARE(intAt(output, 580), 720);
    QCOMPARE(intAt(output, 588), 29970);
    QCOMPARE(intAt(output, 644), 192000);
    QCOMPARE(QByteArray(textAt(output, 648)), QByteArray(" -minrate 0K -bufsize 1792K"));
    QCOMPARE(QByteArray(textAt(output, 604)), QByteArray("ac3"));

    CIInput input{};
    input.effect.volume = 256;
    input.zoomMode = ZoomPanScan;
    input.watermark.transparency = 50;
    input.subtitleStreamId = -1;
    input.mediaInfo.width = 1920;
    input.mediaInfo.audioCount = 3;
    input.mediaInfo.audio[1].streamId = 7;
    input.mediaInfo.subtitle[2].streamId = 9;
    input.secondPass = 1;
    QCOMPARE(intAt(input, 1080), 256);
    QCOMPARE(intAt(input, 1136), 4);
    QCOMPARE(intAt(input, 1160), 50);
    QCOMPARE(intAt(input, 1172), -1);
    QCOMPARE(intAt(input, 1200), 1920);
    QCOMPARE(intAt(input, 1272), 3);
    // Entry 1 of the audio array: 1276 is its start in the record, 94 the size of an entry, 4 the
    // offset of streamId.
    QCOMPARE(intAt(input, 1276 + 94 + 4), 7);
    QCOMPARE(intAt(input, 2032 + 2 * 18 + 4), 9);
    QCOMPARE(intAt(input, 2608), 1);
    // The 4 bytes the watermark keeps for its old 32-bit pointer stay zero when a path is set.
    const char mark[] = "/tmp/logo.png";
    input.markFile = mark;
    QCOMPARE(intAt(input, 1140), 0);
}

void TestMediaRecords::streamEntriesAreUnaligned()
{
    AVFileMediaInfo info{};
    for (int k = 0; k < AVFileMediaInfo::kMaxAudioStreams; ++k) {
        info.audio[k].sampleRate = 48000 + k;
        QVERIFY(FixedText::write(info.audio[k].language, "eng"));
    }
    // A second loop, after all entries are written: if entries overlapped, a later write would
    // have spoilt an earlier one.
    for (int k = 0; k < AVFileMediaInfo::kMaxAudioStreams; ++k) {
        QCOMPARE(intAt(info, 100 + 94 * k + 8), 48000 + k);
        QCOMPARE(QByteArray(textAt(info, 100 + 94 * k + 84)), QByteArray("eng"));
    }
    // The last subtitle entry ends at 856 + 18 * 32 = 1432, which must be the size of the whole
    // record, with no padding behind it.
    info.subtitle[31].streamId = 41;
    QCOMPARE(intAt(info, 856 + 18 * 31 + 4), 41);
    QCOMPARE(856 + 18 * 32, int(sizeof(AVFileMediaInfo)));
}

void TestMediaRecords::fixedTextWrite_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("empty") << QByteArray() << true;
    QTest::newRow("short") << QByteArray("mp2") << true;
    // 31 characters and the closing zero fill the 32 bytes; 32 characters leave no room for the
    // zero.
    QTest::newRow("size minus one") << QByteArray(31, 'x') << true;
    QTest::newRow("exactly the size") << QByteArray(32, 'x') << false;
    QTest::newRow("longer") << QByteArray(40, 'x') << false;
    // The length 5 is given because the literal would otherwise end at its inner zero. Reading
    // such a text back would stop after "ab".
    QTest::newRow("inner zero byte") << QByteArray("ab\0cd", 5) << false;
}

void TestMediaRecords::fixedTextWrite()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, accepted);
    // Four guard bytes follow the 32 of the field. The '#' filling shows whether a refused write
    // touched anything and whether an accepted one zeroed the rest.
    char field[32 + 4];
    std::memset(field, '#', sizeof field);
    QCOMPARE(FixedText::write(field, 32, text), accepted);
    if (accepted) {
        QCOMPARE(FixedText::read(field, 32), text);
        for (std::size_t i = std::size_t(text.size()); i < 32; ++i)
            QCOMPARE(field[i], '\0');
    } else {
        for (std::size_t i = 0; i < 32; ++i)
            QCOMPARE(field[i], '#');
    }
    // Never a byte past the field.
    QCOMPARE(QByteArray(field + 32, 4), QByteArray("####"));
}

void TestMediaRecords::fixedTextReadStopsAtTheField()
{
    char field[8];
    // No zero byte anywhere, so the read has to stop at the array's size.
    std::memset(field, 'z', sizeof field);
    QCOMPARE(FixedText::read(field), QByteArray(8, 'z'));
}

void TestMediaRecords::inputPathCopy_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("whole");
    QTest::newRow("short") << 40 << true;
    QTest::newRow("511 bytes") << 511 << true;
    // 512 bytes fill the first half with no closing zero, so they count as cut.
    QTest::newRow("512 bytes") << 512 << false;
    QTest::newRow("700 bytes") << 700 << false;
}

void TestMediaRecords::inputPathCopy()
{
    QFETCH(int, length);
    QFETCH(bool, whole);
    CIInput record{};
    std::memset(record.path, 'o', sizeof record.path); // old content
    // Zero at byte 512 and 'k' at 700 lie beyond the source path's half and reveal a write that
    // goes too far.
    std::memset(record.path + 512, 0, 512);
    record.path[700] = 'k';
    const QByteArray text = "ufile:" + QByteArray(length - 6, 'p');
    QCOMPARE(writeInputPath(record, text), whole);
    // Unlike FixedText::write, a text that is too long is copied as far as it fits: of 700 bytes
    // the first 512 arrive and the result is false.
    const int copied = qMin(length, 512);
    QCOMPARE(QByteArray(record.path, copied), text.left(copied));
    for (int i = copied; i < 512; ++i)
        QCOMPARE(record.path[i], '\0');
    // Bytes from 512 on are left as they were.
    QCOMPARE(record.path[512], '\0');
    QCOMPARE(record.path[700], 'k');
    if (whole)
        QCOMPARE(QByteArray(record.path), text);
}

void TestMediaRecords::externalAudioPath()
{
    CIInput record{};
    QVERIFY(writeInputPath(record, "ufile:/videos/a.mp4"));
    // The leading :: picks the free function, which this test slot of the same name would hide.
    QCOMPARE(::externalAudioPath(record), QByteArray());
    QVERIFY(writeExternalAudioPath(record, "ufile:/music/b.mp3"));
    QCOMPARE(QByteArray(record.path), QByteArray("ufile:/videos/a.mp4"));
    QCOMPARE(::externalAudioPath(record), QByteArray("ufile:/music/b.mp3"));
    QVERIFY(!writeExternalAudioPath(record, QByteArray(512, 'x')));
    QCOMPARE(::externalAudioPath(record), QByteArray("ufile:/music/b.mp3"));
    // A source path filling the whole first half would run into the second: refused.
    std::memset(record.path, 'a', 512);
    QVERIFY(!writeExternalAudioPath(record, "ufile:/c.mp3"));
    // The read follows the same rule: without a zero in the first half it yields nothing.
    QCOMPARE(::externalAudioPath(record), QByteArray());
}

QTEST_GUILESS_MAIN(TestMediaRecords)
#include "tst_mediarecords.moc"
