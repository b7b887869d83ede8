/*
 * Tests StillMenuLoop, which takes a short coded stretch of video and repeats its first GOP until
 * the wanted length is reached. plan() gives the number of frames to code, gopHeaderBits() the
 * time code for a frame, and expand() does the repeating. The input comes from gopBytes() and
 * stream(), which build synthetic MPEG-2 video, and shape() counts headers and pictures in the
 * result. The slice bytes are never zero, so no false start code can arise inside them and upset
 * the counts.
 */
#include "stillmenuloop.h"

#include <QTest>

namespace {

QByteArray startCode(char code)
{
    // The length is given because the literal contains zero bytes; without it the array would end
    // before the first one and be empty.
    return QByteArray("\0\0\1", 3) + code;
}

QByteArray bits32(quint32 value)
{
    QByteArray bytes;
    // Most significant byte first: 0x00080040 becomes 00 08 00 40.
    for (int i = 0; i < 4; ++i)
        bytes += char(value >> (24 - 8 * i));
    return bytes;
}

//! A stream shaped as the converter writes a DVD stream: each GOP after a sequence header and
//! its extension, each picture with its coding extension and a slice whose bytes tell which
//! picture of which GOP it is.
struct Gop
{
    int pictures = 0;
    quint32 headerBits = 0;
    bool sequenceHeader = true;
};

QByteArray gopBytes(const Gop &gop, int gopIndex)
{
    QByteArray bytes;
    if (gop.sequenceHeader)
        bytes += startCode(char(0xB3)) + QByteArray("\x2D\x02\x40\x33\xFF\xFF\xE0\x18", 8) +
                 startCode(char(0xB5)) + QByteArray("\x14\x8A\x00\x01\x00\x00", 6);
    bytes += startCode(char(0xB8)) + bits32(gop.headerBits);
    for (int picture = 0; picture < gop.pictures; ++picture) {
        bytes += startCode(char(0x00)) + QByteArray("\x00\x0F\xFF\xF8", 4);
        bytes += startCode(char(0xB5)) + QByteArray("\x8F\xFF\xF3\x41\x80", 5);
        // Length and content both vary: picture 6 of GOP 1 gets four bytes of 0x41 and then 0x16.
        // A copy of the wrong picture or GOP therefore differs from the expected bytes.
        bytes += startCode(char(0x01)) + QByteArray(3 + picture % 5, char(0x40 + gopIndex)) +
                 char(0x10 + picture);
    }
    return bytes;
}

QByteArray stream(const QList<Gop> &gops, bool sequenceEnd)
{
    QByteArray bytes;
    for (int i = 0; i < gops.size(); ++i)
        bytes += gopBytes(gops.at(i), i);
    if (sequenceEnd)
        bytes += startCode(char(0xB7));
    return bytes;
}

//! The GOP headers of a stream (the 32 bits after each start code) and its picture count.
struct Shape
{
    QList<quint32> gopHeaders;
    int pictures = 0;
    int sequenceEnds = 0;
};

Shape shape(const QByteArray &bytes)
{
    Shape result;
    for (qsizetype at = bytes.indexOf(QByteArray("\0\0\1", 3)); at >= 0 && at + 3 < bytes.size();
         at = bytes.indexOf(QByteArray("\0\0\1", 3), at + 3)) {
        const char code = bytes.at(at + 3);
        if (code == char(0xB8)) {
            quint32 value = 0;
            for (int i = 0; i < 4; ++i)
                value = (value << 8) | quint8(bytes.at(at + 4 + i));
            result.gopHeaders << value;
        } else if (code == char(0x00)) {
            ++result.pictures;
        } else if (code == char(0xB7)) {
            ++result.sequenceEnds;
        }
    }
    return result;
}

} // namespace

class TestStillMenuLoop : public QObject
{
    Q_OBJECT

private slots:
    void plan_data();
    void plan();
    void gopHeaderBits_data();
    void gopHeaderBits();
    void expandsToTheLoop_data();
    void expandsToTheLoop();
    void refusesAnotherShape_data();
    void refusesAnotherShape();
};

void TestStillMenuLoop::plan_data()
{
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("gop");
    QTest::addColumn<int>("coded");
    // One full GOP plus the remainder: 250 = 16 x 15 + 10, so 15 + 10 = 25 frames are coded.
    QTest::newRow("10 s PAL") << 250 << 15 << 25;
    QTest::newRow("whole GOPs") << 150 << 15 << 15;
    QTest::newRow("10 s NTSC") << 300 << 18 << 30;
    // 15 + 10 would again be all 25 frames, so nothing would be saved, and 0 says that there is no
    // loop to make.
    QTest::newRow("one GOP and a short one: all of it") << 25 << 15 << 0;
    QTest::newRow("two whole GOPs") << 30 << 15 << 15;
    QTest::newRow("shorter than a GOP") << 10 << 15 << 0;
    QTest::newRow("nothing") << 0 << 15 << 0;
    QTest::newRow("no GOP length") << 250 << 0 << 0;
}

void TestStillMenuLoop::plan()
{
    QFETCH(int, total);
    QFETCH(int, gop);
    QFETCH(int, coded);
    const StillMenuLoop::Plan made = StillMenuLoop::plan(total, gop, 25);
    QCOMPARE(made.codedFrames, coded);
    QCOMPARE(made.totalFrames, total);
    QCOMPARE(made.gopFrames, gop);
}

void TestStillMenuLoop::gopHeaderBits_data()
{
    QTest::addColumn<qint64>("frame");
    QTest::addColumn<int>("rate");
    QTest::addColumn<quint32>("bits");
    // Hours, minutes, marker, seconds, pictures, closed GOP, no broken link.
    QTest::newRow("start") << qint64(0) << 25 << quint32(0x00080040);
    // 15 pictures shifted left by 7 give 0x780; the marker 0x80000 and the closed-GOP bit 0x40
    // complete 0x000807C0.
    QTest::newRow("frame 15") << qint64(15) << 25 << quint32(0x000807C0);
    QTest::newRow("frame 30: 1 s 5") << qint64(30) << 25 << quint32(0x000822C0);
    QTest::newRow("NTSC 1 s") << qint64(30) << 30 << quint32(0x00082040);
    QTest::newRow("1 h 2 min 3 s 4")
        << qint64((3600 + 120 + 3) * 25 + 4) << 25
        << quint32((1u << 26) | (2u << 20) | (1u << 19) | (3u << 13) | (4u << 7) | (1u << 6));
}

void TestStillMenuLoop::gopHeaderBits()
{
    QFETCH(qint64, frame);
    QFETCH(int, rate);
    QFETCH(quint32, bits);
    QCOMPARE(StillMenuLoop::gopHeaderBits(frame, rate), bits);
}

void TestStillMenuLoop::expandsToTheLoop_data()
{
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("gop");
    QTest::addColumn<bool>("sequenceEnd");
    QTest::newRow("10 s PAL") << 250 << 15 << false;
    QTest::newRow("whole GOPs, sequence end") << 150 << 15 << true;
    QTest::newRow("NTSC, sequence end") << 300 << 18 << true;
    QTest::newRow("last GOP of one picture") << 46 << 15 << false;
}

void TestStillMenuLoop::expandsToTheLoop()
{
    QFETCH(int, total);
    QFETCH(int, gop);
    QFETCH(bool, sequenceEnd);
    const int rate = gop == 15 ? 25 : 30;
    const StillMenuLoop::Plan plan = StillMenuLoop::plan(total, gop, rate);
    QVERIFY(plan.codedFrames > 0);
    // The coded stream holds what the plan asks for: a whole GOP timed at frame 0 and, if there is
    // a remainder, a short one timed at frame gop, here 15 or 18.
    const int rest = total % gop;
    QList<Gop> gops{{gop, StillMenuLoop::gopHeaderBits(0, rate)}};
    if (rest > 0)
        gops << Gop{rest, StillMenuLoop::gopHeaderBits(gop, rate)};
    const QByteArray coded = stream(gops, sequenceEnd);

    QString why;
    const QByteArray loop = StillMenuLoop::expand(coded, plan, &why);
    QVERIFY2(!loop.isEmpty(), qPrintable(why));
    const Shape made = shape(loop);
    QCOMPARE(made.pictures, total);
    QCOMPARE(made.sequenceEnds, sequenceEnd ? 1 : 0);
    if (sequenceEnd)
        QVERIFY(loop.endsWith(startCode(char(0xB7))));
    // 250 frames in GOPs of 15 make 16 + 1 = 17 headers; the last GOP starts at frame 240, which
    // is 9 s 15 at 25 frames a second.
    const int gopCount = total / gop + (rest > 0 ? 1 : 0);
    QCOMPARE(made.gopHeaders.size(), gopCount);
    for (int i = 0; i < gopCount; ++i)
        QCOMPARE(made.gopHeaders.at(i), StillMenuLoop::gopHeaderBits(qint64(i) * gop, rate));

    // Every whole GOP is the first one, headers and pictures, but for its time code; the last
    // one is the coded last one, with the time code of its place.
    const QByteArray first = gopBytes(gops.first(), 0);
    // Sequence header and extension take 22 bytes and the GOP start code 4, so the time code lies
    // at byte 26, in the short GOP too.
    const int timeCode = first.indexOf(startCode(char(0xB8))) + 4;
    // The time code is replaced in place, so the copies are equally long and GOP i begins at i
    // times that size.
    for (int i = 0; i < total / gop; ++i) {
        QByteArray copy = loop.mid(qsizetype(i) * first.size(), first.size());
        QByteArray expected = first;
        expected.replace(timeCode, 4, bits32(StillMenuLoop::gopHeaderBits(qint64(i) * gop, rate)));
        QCOMPARE(copy, expected);
    }
    if (rest > 0) {
        QByteArray last = gopBytes(gops.last(), 1);
        last.replace(timeCode, 4, bits32(StillMenuLoop::gopHeaderBits(total - rest, rate)));
        QCOMPARE(loop.mid(qsizetype(total / gop) * first.size(), last.size()), last);
    }
}

// The plan for these rows is 250 frames in GOPs of 15, so the coded stream should hold 15 + 10
// pictures in closed GOPs timed at frames 0 and 15.
void TestStillMenuLoop::refusesAnotherShape_data()
{
    QTest::addColumn<QByteArray>("coded");
    const quint32 at0 = StillMenuLoop::gopHeaderBits(0, 25);
    const quint32 at15 = StillMenuLoop::gopHeaderBits(15, 25);
    QTest::newRow("nothing") << QByteArray();
    QTest::newRow("no GOP header") << QByteArray(200, char(0x55));
    QTest::newRow("one GOP only") << stream({{15, at0}}, false);
    QTest::newRow("three GOPs") << stream({{15, at0}, {5, at15}, {5, at15}}, false);
    // 14 + 11 is the right sum of 25, so a check of the total alone would miss it.
    QTest::newRow("first GOP shorter") << stream({{14, at0}, {11, at15}}, false);
    QTest::newRow("last GOP longer") << stream({{15, at0}, {11, at15}}, false);
    // Clears the closed-GOP bit. Pictures of an open GOP may refer to the GOP before it, which is
    // a different one once GOPs are repeated.
    QTest::newRow("open GOP") << stream({{15, at0 & ~(1u << 6)}, {10, at15}}, false);
    QTest::newRow("second GOP's time code") << stream({{15, at0}, {10, at0}}, false);
    // This picture belongs to no GOP, though the two GOPs after it are as planned.
    QTest::newRow("picture before the GOP")
        << (startCode(char(0x00)) + QByteArray(4, 0) + stream({{15, at0}, {10, at15}}, false));
}

void TestStillMenuLoop::refusesAnotherShape()
{
    QFETCH(QByteArray, coded);
    const StillMenuLoop::Plan plan = StillMenuLoop::plan(250, 15, 25);
    QString why;
    // A refusal has two parts: an empty result and a reason in why for the caller to report.
    QVERIFY(StillMenuLoop::expand(coded, plan, &why).isEmpty());
    QVERIFY(!why.isEmpty());
}

QTEST_MAIN(TestStillMenuLoop)
#include "tst_stillmenuloop.moc"
