/*
 * Checks the renderer that answers which subtitle shows at a given moment of the preview, for a
 * subtitle file, a text stream and a picture stream. A track goes in through setTrackInfo, which
 * reads its cues, and getOutputSubtitle then returns text or a picture scaled to the frame, or
 * false when nothing shows. The last test splits this in two: readCues works from a copied Source
 * and can be stopped, and setCues hands the result to a renderer. The media files are made once
 * and shared by the tests.
 */
#include "ciinput.h"
#include "subtitlefixture.h"
#include "subtitletrackopt.h"
#include "trackinfo.h"

#include <QTemporaryDir>
#include <QtTest>

#include <memory>

class TestSubtitleTrackOpt : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void textFile_data();
    void textFile();
    void textStream();
    void pictureStream();
    void notSubtitles();
    void readOnItsOwn_data();
    void readOnItsOwn();

private:
    QTemporaryDir m_dir;
};

void TestSubtitleTrackOpt::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(SubtitleFixture::makeSubtitledVob(m_dir.path()));
    QVERIFY(SubtitleFixture::makeTextSubtitleMkv(m_dir.path()));
}

// The time looked up in the file is the preview time plus the trim start minus the delay.
// "trimmed" gives 1.0 + 2.5 = 3.5 s, inside the second cue; "delayed" gives 3.5 - 2.0 = 1.5 s and
// "early" 0.5 + 1.0 = 1.5 s, both inside the first.
void TestSubtitleTrackOpt::textFile_data()
{
    QTest::addColumn<double>("trimStart");
    QTest::addColumn<double>("delay");
    QTest::addColumn<double>("seconds");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("first cue") << 0.0 << 0.0 << 1.5 << QByteArray("Hi");
    QTest::newRow("at its start") << 0.0 << 0.0 << 1.0 << QByteArray("Hi");
    // A cue includes its start but not its end, so the first one, from 1 to 2 s, is already gone
    // at 2.0.
    QTest::newRow("at its end") << 0.0 << 0.0 << 2.0 << QByteArray();
    QTest::newRow("between") << 0.0 << 0.0 << 2.5 << QByteArray();
    QTest::newRow("second cue") << 0.0 << 0.0 << 4.0 << QByteArray("Two\nlines");
    QTest::newRow("trimmed") << 2.5 << 0.0 << 1.0 << QByteArray("Two\nlines");
    QTest::newRow("delayed") << 0.0 << 2.0 << 3.5 << QByteArray("Hi");
    QTest::newRow("early") << 0.0 << -1.0 << 0.5 << QByteArray("Hi");
    QTest::newRow("after the last") << 0.0 << 0.0 << 9.0 << QByteArray();
}

void TestSubtitleTrackOpt::textFile()
{
    QFETCH(double, trimStart);
    QFETCH(double, delay);
    QFETCH(double, seconds);
    QFETCH(QByteArray, text);
    CIInput title{};
    title.trimStart = trimStart;
    TrackInfo info;
    info.kind = TrackSubtitleFile;
    info.input = &title;
    info.subtitleFile = m_dir.filePath("cues.srt");
    SubtitleTrackOpt renderer;
    QVERIFY(renderer.setTrackInfo(&info));
    // The end of the last cue in the file's own time: it is 4500 ms in the trimmed row as well.
    QCOMPARE(renderer.retriveEndTime(), qint64(4500));
    // The delay is read at each frame: the editor changes it while the preview plays.
    info.subtitleDelay = delay;
    SubtitleOutput output;
    // An empty expected text means that the call returns false, and the output is not looked at
    // then.
    QCOMPARE(renderer.getOutputSubtitle(seconds, QSize(720, 576), output), !text.isEmpty());
    if (!text.isEmpty()) {
        QCOMPARE(output.type, int(SubtitleTrackOpt::TextOutput));
        QCOMPARE(output.text, text);
        QVERIFY(output.picture.isNull());
    }
}

void TestSubtitleTrackOpt::textStream()
{
    TrackInfo info;
    info.kind = TrackOwnSubtitle;
    info.subtitleSourceFile = m_dir.filePath("text.mkv");
    info.subtitleSourceStreamId = SubtitleFixture::kTextStreamId;
    SubtitleTrackOpt renderer;
    QVERIFY(renderer.setTrackInfo(&info));
    QCOMPARE(renderer.retriveEndTime(), qint64(4500));
    SubtitleOutput output;
    // Text does not depend on the frame, so an empty size is accepted, and a track without a title
    // is read without a trim.
    QVERIFY(renderer.getOutputSubtitle(3.2, QSize(), output));
    QCOMPARE(output.text, QByteArray("Two\nlines"));
}

void TestSubtitleTrackOpt::pictureStream()
{
    TrackInfo info;
    info.kind = TrackOwnSubtitle;
    info.subtitleSourceFile = m_dir.filePath("subtitled.vob");
    info.subtitleSourceStreamId = SubtitleFixture::kPictureStreamId;
    SubtitleTrackOpt renderer;
    QVERIFY(renderer.setTrackInfo(&info));
    // Picture times come from 90 kHz stream ticks, hence the tolerance that the text formats do
    // not need.
    QVERIFY(qAbs(renderer.retriveEndTime() - 4000) <= 2);
    SubtitleOutput output;
    // The frame has the size the pictures were authored for, so this one comes back at its own 200
    // x 40.
    QVERIFY(renderer.getOutputSubtitle(1.2, QSize(720, 576), output));
    QCOMPARE(output.type, int(SubtitleTrackOpt::PictureOutput));
    QCOMPARE(output.picture.size(), QSize(200, 40));
    QVERIFY(qGray(output.picture.pixel(100, 20)) >= 250);
    // Half the frame, half the picture.
    QVERIFY(renderer.getOutputSubtitle(3.5, QSize(360, 288), output));
    QCOMPARE(output.picture.size(), QSize(100, 20));
    // 2.8 s lies in the gap between the first picture, which ends at 2.5 s, and the second, which
    // starts at 3 s.
    QVERIFY(!renderer.getOutputSubtitle(2.8, QSize(720, 576), output));
    // After Release the renderer can still be asked; it has no cues, so nothing shows and the end
    // time is 0.
    renderer.Release();
    QVERIFY(!renderer.getOutputSubtitle(1.2, QSize(720, 576), output));
    QCOMPARE(renderer.retriveEndTime(), qint64(0));
}

void TestSubtitleTrackOpt::notSubtitles()
{
    TrackInfo info;
    info.subtitleSourceFile = m_dir.filePath("subtitled.vob");
    info.subtitleSourceStreamId = 1; // video
    SubtitleTrackOpt renderer;
    QVERIFY(!renderer.setTrackInfo(&info));
    QVERIFY(!renderer.setTrackInfo(nullptr));
    SubtitleOutput output;
    // A refused track leaves the renderer without cues, and asking it for output simply gives
    // false.
    QVERIFY(!renderer.getOutputSubtitle(1.2, QSize(720, 576), output));
}

void TestSubtitleTrackOpt::readOnItsOwn_data()
{
    QTest::addColumn<QString>("subtitleFile");
    QTest::addColumn<QString>("mediaFile");
    QTest::addColumn<int>("streamId");
    QTest::addColumn<int>("cueCount");
    // -1 stands for no stream, as the cues come from a file of their own.
    QTest::newRow("file") << "cues.srt" << QString() << -1 << 2;
    QTest::newRow("text stream") << QString() << "text.mkv" << int(SubtitleFixture::kTextStreamId)
                                 << 2;
    QTest::newRow("picture stream")
        << QString() << "subtitled.vob" << int(SubtitleFixture::kPictureStreamId) << 2;
}

void TestSubtitleTrackOpt::readOnItsOwn()
{
    QFETCH(QString, subtitleFile);
    QFETCH(QString, mediaFile);
    QFETCH(int, streamId);
    QFETCH(int, cueCount);
    // What a read needs is copied out of the track: the track may go while it reads.
    auto track = std::make_unique<TrackInfo>();
    track->subtitleFile = subtitleFile.isEmpty() ? QString() : m_dir.filePath(subtitleFile);
    track->subtitleSourceFile = mediaFile.isEmpty() ? QString() : m_dir.filePath(mediaFile);
    track->subtitleSourceStreamId = streamId;
    const SubtitleTrackOpt::Source source = SubtitleTrackOpt::sourceOf(*track);
    track.reset();
    SubtitleCues cues;
    QVERIFY(SubtitleTrackOpt::readCues(source, cues));
    QCOMPARE(cues.size(), cueCount);
    // Cues are expected in order of time.
    QVERIFY(cues.first().startMs < cues.last().startMs);
    // Handed to a renderer for a track, they show as its own read would.
    TrackInfo info;
    info.subtitleFile = source.subtitleFile;
    info.subtitleSourceFile = source.mediaFile;
    info.subtitleSourceStreamId = source.streamId;
    SubtitleTrackOpt own;
    QVERIFY(own.setTrackInfo(&info));
    SubtitleTrackOpt handed;
    // Takes the place of setTrackInfo and reads no file; the track is still needed for its trim
    // and delay.
    handed.setCues(&info, cues);
    QCOMPARE(handed.retriveEndTime(), own.retriveEndTime());
    SubtitleOutput fromOwn, fromHanded;
    // 1.2 s lies inside the first cue of all three sources. Text sources leave both pictures null
    // and the picture source leaves both texts empty, so the two comparisons hold for either kind.
    QVERIFY(own.getOutputSubtitle(1.2, QSize(720, 576), fromOwn));
    QVERIFY(handed.getOutputSubtitle(1.2, QSize(720, 576), fromHanded));
    QCOMPARE(fromHanded.text, fromOwn.text);
    QCOMPARE(fromHanded.picture, fromOwn.picture);

    // A read told to stop gives nothing, however far it got.
    int polls = 0;
    // The callback is polled during the read and stops it by returning true. It lets the first
    // poll pass and stops at the second, so the read is broken off after it has begun. The list
    // still holds the cues of the successful read, so finding it empty proves that they were
    // cleared.
    QVERIFY(!SubtitleTrackOpt::readCues(source, cues, [&polls] { return ++polls > 1; }));
    QVERIFY(cues.isEmpty());
    QVERIFY(polls > 1);
    // Here the very first poll already stops the read.
    QVERIFY(!SubtitleTrackOpt::readCues(source, cues, [] { return true; }));
    QVERIFY(cues.isEmpty());
}

QTEST_MAIN(TestSubtitleTrackOpt)
#include "tst_subtitletrackopt.moc"
