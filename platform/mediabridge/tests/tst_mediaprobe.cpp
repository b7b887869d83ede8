/*
 * Checks what the media probe reports about files whose contents are known, since the tests make
 * them with the ffmpeg program. initTestCase() writes the files once; after that the tests only
 * read them. Durations of the main clips are compared with what ffprobe prints, other values with
 * the options the files were made with. Further tests cover files and names that must be refused,
 * what a refusal leaves untouched, and many probes at the same time, which must give the same
 * results as single ones.
 */
#include "fixedtext.h"
#include "qffpreviewwrapper.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtConcurrent>
#include <QtTest>

#include <cstring>

namespace {

// Runs a program to its end and returns false, with its error output as a warning, if it can't
// start, takes longer than a minute, crashes or exits with a code other than 0. The exit status is
// tested before the exit code because the code means nothing after a crash.
bool runProgram(const QString &program, const QStringList &arguments, QByteArray *output = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        qWarning() << program << arguments << process.readAllStandardError();
        return false;
    }
    if (output)
        *output = process.readAllStandardOutput().trimmed();
    return true;
}

bool ffmpeg(const QStringList &arguments)
{
    return runProgram("ffmpeg",
                      QStringList{"-hide_banner", "-loglevel", "error", "-y"} + arguments);
}

// The container duration ffprobe reports, the reference for the probe's value.
double ffprobeDuration(const QString &path)
{
    // Returns -1 when ffprobe fails. No probe should report a negative length, so the comparison
    // in the test then fails instead of passing by chance.
    QByteArray text;
    if (!runProgram("ffprobe",
                    {"-v", "error", "-show_entries", "format=duration", "-of",
                     "default=noprint_wrappers=1:nokey=1", path},
                    &text))
        return -1.0;
    return text.toDouble();
}

// One probe's complete result, held by value, so that it can be handed from a worker thread to the
// test. The record starts zeroed, which gives a refused file a defined content to compare.
struct Probed
{
    bool ok = false;
    AVFileMediaInfo info{};
    QImage thumbnail;
    bool thumbnailValid = false;
};

// Reads a text field of fixed size. The size passed must be that of the field: the calls use 32
// for codec and layout names and 10 for languages.
QByteArray text(const char *field, std::size_t size)
{
    return FixedText::read(field, size);
}

} // namespace

// The tests share nothing but the folder of generated files. Each makes its own record, so they
// don't depend on the order in which they run, only on initTestCase() having succeeded; QtTest
// skips them if it fails.
class TestMediaProbe : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void h264AacMp4();
    void mpeg2ProgramStream();
    void streamsAndLanguages();
    void streamCounts();
    void coverArtIsNotVideo();
    void stillPicture();
    void thumbnailSizes_data();
    void thumbnailSizes();
    void refusedFiles_data();
    void refusedFiles();
    void refusedFileLeavesRecordAlone();
    void probesRunInParallel();

private:
    QString path(const QString &name) const { return m_dir.filePath(name); }
    // For tests that expect the probe to succeed and need no thumbnail.
    AVFileMediaInfo probeOk(const QString &name);
    // Const and free of shared state apart from the folder's path, which is what lets
    // probesRunInParallel() call it from several threads.
    Probed probeWithThumbnail(const QString &name, QSize bound) const;

    QTemporaryDir m_dir;
};

void TestMediaProbe::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QString video = "testsrc2=size=320x240:rate=25:duration=2";
    const QString tone = "sine=frequency=440:sample_rate=48000:duration=2";
    // The video input comes first, so it becomes stream 0 and the sound stream 1; h264AacMp4()
    // checks these ids. The language tag and the bit rate are given here for the same test.
    QVERIFY(ffmpeg({"-f",
                    "lavfi",
                    "-i",
                    video,
                    "-f",
                    "lavfi",
                    "-i",
                    tone,
                    "-c:v",
                    "libx264",
                    "-preset",
                    "ultrafast",
                    "-pix_fmt",
                    "yuv420p",
                    "-c:a",
                    "aac",
                    "-b:a",
                    "96k",
                    "-ac",
                    "2",
                    "-metadata:s:a:0",
                    "language=eng",
                    path("h264.mp4")}));
    // Interlaced NTSC MPEG-2 at 16:9 in a program stream.
    QVERIFY(ffmpeg({"-f",
                    "lavfi",
                    "-i",
                    "testsrc2=size=720x480:rate=30000/1001:duration=2",
                    "-f",
                    "lavfi",
                    "-i",
                    tone,
                    "-c:v",
                    "mpeg2video",
                    "-b:v",
                    "4M",
                    "-flags",
                    "+ilme+ildct",
                    "-top",
                    "1",
                    "-aspect",
                    "16:9",
                    "-c:a",
                    "mp2",
                    "-b:a",
                    "192k",
                    "-f",
                    "vob",
                    path("ntsc.mpg")}));

    QFile srt(path("cues.srt"));
    QVERIFY(srt.open(QIODevice::WriteOnly));
    srt.write("1\n00:00:00,500 --> 00:00:02,000\nHello\n\n2\n00:00:03,000 --> 00:00:04,000\n"
              "World\n");
    // The file must be closed before the next command: ffmpeg is a separate process and would not
    // see text that is still in QFile's buffer.
    srt.close();
    // Six seconds, so that the thumbnail is taken from a little way in.
    QVERIFY(ffmpeg({"-f",
                    "lavfi",
                    "-i",
                    "testsrc2=size=640x360:rate=24:duration=6",
                    "-f",
                    "lavfi",
                    "-i",
                    "sine=frequency=300:sample_rate=44100:duration=6",
                    "-f",
                    "lavfi",
                    "-i",
                    "sine=frequency=500:sample_rate=48000:duration=6",
                    "-i",
                    srt.fileName(),
                    "-map",
                    "0:v",
                    "-map",
                    "1:a",
                    "-map",
                    "2:a",
                    "-map",
                    "3:s",
                    "-c:v",
                    "libx264",
                    "-preset",
                    "ultrafast",
                    "-pix_fmt",
                    "yuv420p",
                    "-c:a:0",
                    "ac3",
                    "-ac:a:0",
                    "1",
                    "-b:a:0",
                    "96k",
                    "-c:a:1",
                    "mp2",
                    "-ac:a:1",
                    "2",
                    "-c:s",
                    "srt",
                    "-metadata:s:a:0",
                    "language=ger",
                    "-metadata:s:a:1",
                    "language=jpn",
                    "-metadata:s:s:0",
                    "language=fre",
                    path("tracks.mkv")}));

    // Ten audio streams and 34 subtitle streams: more than a title can hold.
    QStringList many{"-f", "lavfi",       "-i", "sine=sample_rate=48000:duration=1",
                     "-i", srt.fileName()};
    // The audio streams are mapped first and so take the indexes 0 to 9; the subtitles start at
    // 10. streamCounts() relies on this order.
    for (int i = 0; i < 10; ++i)
        many << "-map"
             << "0:a";
    for (int i = 0; i < 34; ++i)
        many << "-map"
             << "1:s";
    many << "-c:a"
         << "mp2"
         << "-c:s"
         << "srt" << path("many.mkv");
    QVERIFY(ffmpeg(many));

    // A 64x48 picture with several uses: the still picture itself, the cover of the mp3 and the
    // first member of the numbered sequence.
    QVERIFY(ffmpeg(
        {"-f", "lavfi", "-i", "testsrc2=size=64x48", "-frames:v", "1", path("picture.png")}));
    QVERIFY(
        ffmpeg({"-f", "lavfi", "-i", "sine=sample_rate=44100:duration=2", "-i", path("picture.png"),
                "-map", "0:a", "-map", "1:v", "-c:a", "libmp3lame", "-c:v", "png", "-disposition:v",
                "attached_pic", "-id3v2_version", "3", path("cover.mp3")}));

    QFile textFile(path("notes.mp4"));
    QVERIFY(textFile.open(QIODevice::WriteOnly));
    textFile.write("These are my notes, not a video.\nSecond line.\n");
    textFile.close();
    QFile empty(path("empty.mp4"));
    QVERIFY(empty.open(QIODevice::WriteOnly));
    empty.close();
    QFile whole(path("h264.mp4"));
    QVERIFY(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    QFile truncated(path("truncated.mp4"));
    QVERIFY(truncated.open(QIODevice::WriteOnly));
    // By default ffmpeg writes the index of an mp4 after the media data, so the first half holds
    // data but nothing that describes it. That is why this file is refused, while a Matroska file
    // cut short can still be opened.
    truncated.write(bytes.left(bytes.size() / 2));
    truncated.close();

    // Files that name other files: they must not make the probe open those.
    QFile playlist(path("playlist.mp4"));
    QVERIFY(playlist.open(QIODevice::WriteOnly));
    // The entry names a valid clip that exists. A probe that followed it would succeed, and
    // refusedFiles() would notice.
    playlist.write("#EXTM3U\n#EXT-X-TARGETDURATION:2\n#EXTINF:2.0,\nfile:" +
                   path("h264.mp4").toUtf8() + "\n#EXT-X-ENDLIST\n");
    playlist.close();
    QFile concat(path("concat.mp4"));
    QVERIFY(concat.open(QIODevice::WriteOnly));
    concat.write("ffconcat version 1.0\nfile '" + path("h264.mp4").toUtf8() + "'\n");
    concat.close();
    // A name that the picture demuxer reads as a numbered sequence of other files.
    QVERIFY(QFile::copy(path("picture.png"), path("seq001.png")));
    // The file with this literal name holds only text, while seq001.png, which the pattern would
    // match, is a real picture. An accepted probe would therefore mean that the name was expanded.
    QFile pattern(path("seq%03d.png"));
    QVERIFY(pattern.open(QIODevice::WriteOnly));
    pattern.write("not a picture");
    pattern.close();
}

AVFileMediaInfo TestMediaProbe::probeOk(const QString &name)
{
    AVFileMediaInfo info;
    // Fills the record with a pattern first, so that a field the probe forgets to write shows up
    // as nonsense and not as a plausible zero. A failed probe only warns here, as QVERIFY can't be
    // used in a function that returns a value; the caller's comparisons then meet the pattern and
    // fail.
    std::memset(&info, 0x5a, sizeof info);
    if (!QFFPreviewWrapper::GetFileInfo(path(name), &info))
        qWarning() << "probe failed for" << name;
    return info;
}

Probed TestMediaProbe::probeWithThumbnail(const QString &name, QSize bound) const
{
    Probed result;
    // The record, the picture and the flag all belong to the local result, so two calls never
    // write to the same memory.
    result.ok = QFFPreviewWrapper::GetFileInfoAndThumbnail(path(name), &result.info, bound,
                                                           result.thumbnail, result.thumbnailValid);
    return result;
}

void TestMediaProbe::h264AacMp4()
{
    const Probed probed = probeWithThumbnail("h264.mp4", QSize(240, 180));
    QVERIFY(probed.ok);
    const AVFileMediaInfo &info = probed.info;
    // QCOMPARE allows doubles only a tiny relative difference, so the value must match ffprobe's
    // to the microsecond. The next check ties both to the 2 s that were asked for.
    QCOMPARE(info.duration, ffprobeDuration(path("h264.mp4")));
    QVERIFY(qAbs(info.duration - 2.0) < 0.05);
    QCOMPARE(info.hasVideo, 1);
    QCOMPARE(info.videoStreamId, 0);
    QCOMPARE(info.width, 320);
    QCOMPARE(info.height, 240);
    QCOMPARE(info.sampleAspectNum, 1);
    QCOMPARE(info.sampleAspectDen, 1);
    QCOMPARE(info.frameRateNum, 25);
    QCOMPARE(info.frameRateDen, 1);
    QCOMPARE(text(info.videoCodec, 32), QByteArray("h264"));
    QVERIFY(info.bitRate > 0);
    QCOMPARE(info.interlaced, 0);
    QCOMPARE(info.audioCount, 1);
    const AVAudioStreamInfo &audio = info.audio[0];
    // streamNumber counts among the audio streams only, while streamId is the index within the
    // whole file. Here the first audio stream is number 0 but has id 1, after the video.
    QCOMPARE(audio.streamNumber, 0);
    QCOMPARE(audio.streamId, 1);
    QCOMPARE(audio.sampleRate, 48000);
    QCOMPARE(audio.channels, 2);
    QCOMPARE(text(audio.channelLayout, 32), QByteArray("stereo"));
    QCOMPARE(text(audio.codecName, 32), QByteArray("aac"));
    // A range around the 96 kbit/s asked for, since the AAC encoder only comes near its target.
    QVERIFY(audio.bitRate > 60000 && audio.bitRate < 130000);
    QCOMPARE(text(audio.language, 10), QByteArray("eng"));
    QCOMPARE(info.subtitleCount, 0);
    // Fields the probe does not use stay zero.
    const AVFileMediaInfo clean{};
    QCOMPARE(std::memcmp(info.reserved12, clean.reserved12, sizeof info.reserved12), 0);
    // The record has room for eight audio streams. One is used, so the other seven must be zero.
    QCOMPARE(std::memcmp(&info.audio[1], &clean.audio[1], sizeof(AVAudioStreamInfo) * 7), 0);

    QVERIFY(probed.thumbnailValid);
    QCOMPARE(probed.thumbnail.size(), QSize(240, 180));
}

void TestMediaProbe::mpeg2ProgramStream()
{
    const AVFileMediaInfo info = probeOk("ntsc.mpg");
    QCOMPARE(info.duration, ffprobeDuration(path("ntsc.mpg")));
    QCOMPARE(info.hasVideo, 1);
    QCOMPARE(text(info.videoCodec, 32), QByteArray("mpeg2video"));
    QCOMPARE(info.width, 720);
    QCOMPARE(info.height, 480);
    // The rate must stay the exact fraction 30000/1001; a rounded 29.97 would let times drift over
    // a long title.
    QCOMPARE(info.frameRateNum, 30000);
    QCOMPARE(info.frameRateDen, 1001);
    QCOMPARE(info.interlaced, 1);
    // 16:9 on 720x480 pixels: sample aspect 32/27.
    QCOMPARE(info.sampleAspectNum, 32);
    // Shown width is 720 * 32 / 27 = 853.3, and 853.3 / 480 is 16:9.
    QCOMPARE(info.sampleAspectDen, 27);
    QCOMPARE(info.audioCount, 1);
    QCOMPARE(text(info.audio[0].codecName, 32), QByteArray("mp2"));
    QCOMPARE(info.audio[0].bitRate, 192000);
    // No language was set for this stream, so the field must be an empty string.
    QCOMPARE(info.audio[0].language[0], '\0');
    // Asks only for different ids and leaves open which of the two streams comes first.
    QVERIFY(info.videoStreamId != info.audio[0].streamId);
}

// The file has one video, two audio and one subtitle stream, in this order, with ids 0 to 3. The
// two audio streams differ in codec, rate and language, so values that end up in the wrong slot
// are noticed.
void TestMediaProbe::streamsAndLanguages()
{
    const AVFileMediaInfo info = probeOk("tracks.mkv");
    QCOMPARE(info.duration, ffprobeDuration(path("tracks.mkv")));
    QCOMPARE(info.videoStreamId, 0);
    QCOMPARE(info.frameRateNum, 24);
    QCOMPARE(info.frameRateDen, 1);
    QCOMPARE(info.audioCount, 2);
    QCOMPARE(info.audio[0].streamId, 1);
    QCOMPARE(info.audio[0].streamNumber, 0);
    QCOMPARE(info.audio[0].sampleRate, 44100);
    QCOMPARE(info.audio[0].channels, 1);
    QCOMPARE(text(info.audio[0].channelLayout, 32), QByteArray("mono"));
    QCOMPARE(text(info.audio[0].codecName, 32), QByteArray("ac3"));
    QCOMPARE(text(info.audio[0].language, 10), QByteArray("ger"));
    QCOMPARE(info.audio[1].streamId, 2);
    QCOMPARE(info.audio[1].streamNumber, 1);
    QCOMPARE(info.audio[1].sampleRate, 48000);
    QCOMPARE(text(info.audio[1].codecName, 32), QByteArray("mp2"));
    QCOMPARE(text(info.audio[1].language, 10), QByteArray("jpn"));
    QCOMPARE(info.subtitleCount, 1);
    QCOMPARE(info.subtitle[0].streamId, 3);
    QCOMPARE(text(info.subtitle[0].language, 10), QByteArray("fre"));
}

void TestMediaProbe::streamCounts()
{
    const AVFileMediaInfo info = probeOk("many.mkv");
    QCOMPARE(info.hasVideo, 0);
    QCOMPARE(info.videoStreamId, -1);
    // Ten audio and 34 subtitle streams are in the file, but the record holds 8 and 32. The
    // surplus must be dropped without writing past the arrays, and the counts must give what was
    // stored, not what was found.
    QCOMPARE(info.audioCount, 8);
    QCOMPARE(info.subtitleCount, 32);
    for (int k = 0; k < 8; ++k)
        QCOMPARE(info.audio[k].streamId, k);
    // Ids stay those of the file: the first subtitle is 10, not 8, although two audio streams were
    // dropped before it.
    for (int k = 0; k < 32; ++k)
        QCOMPARE(info.subtitle[k].streamId, 10 + k);
}

// The cover is stored as a video stream marked as an attached picture. It must not count as video,
// or a song would be offered as a title with a picture.
void TestMediaProbe::coverArtIsNotVideo()
{
    const Probed probed = probeWithThumbnail("cover.mp3", QSize(48, 36));
    QVERIFY(probed.ok);
    const AVFileMediaInfo &info = probed.info;
    QCOMPARE(info.hasVideo, 0);
    QCOMPARE(info.videoStreamId, -1);
    QCOMPARE(info.width, 0);
    // Nothing to divide by zero, even without video.
    QCOMPARE(info.frameRateDen, 1);
    QCOMPARE(info.sampleAspectDen, 1);
    QCOMPARE(info.audioCount, 1);
    QCOMPARE(text(info.audio[0].codecName, 32), QByteArray("mp3"));
    QCOMPARE(info.audio[0].sampleRate, 44100);
    // An mp3 consists of whole frames and the encoder adds padding, so the length may differ a
    // little from 2 s.
    QVERIFY(qAbs(info.duration - 2.0) < 0.1);
    // The probe as a whole succeeds here; only the thumbnail is missing. The two results must
    // therefore be looked at separately.
    QVERIFY(!probed.thumbnailValid);
}

void TestMediaProbe::stillPicture()
{
    const Probed probed = probeWithThumbnail("picture.png", QSize(240, 180));
    QVERIFY(probed.ok);
    const AVFileMediaInfo &info = probed.info;
    QCOMPARE(info.hasVideo, 1);
    QCOMPARE(info.width, 64);
    QCOMPARE(info.height, 48);
    QCOMPARE(text(info.videoCodec, 32), QByteArray("png"));
    QCOMPARE(info.audioCount, 0);
    // A single frame has no real playing time, so only an upper limit is checked.
    QVERIFY(info.duration < 1.0);
    QVERIFY(probed.thumbnailValid);
    // The thumbnail fills the box even when it is larger than the source: 64x48 is enlarged by
    // 3.75 to 240x180.
    QCOMPARE(probed.thumbnail.size(), QSize(240, 180));
}

void TestMediaProbe::thumbnailSizes_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QSize>("bound");
    QTest::addColumn<QSize>("expected");
    // The picture keeps its shown shape and touches the box in at least one direction. In the
    // 300x100 box the height decides: 100 * 4 / 3 = 133.3, so 133x100. A 16:9 picture in 240x180
    // is decided by the width: 240 * 9 / 16 = 135. The NTSC rows show that the pixel shape counts,
    // as 720x480 taken as square pixels would give 240x160.
    QTest::newRow("4:3 in 240x180") << "h264.mp4" << QSize(240, 180) << QSize(240, 180);
    QTest::newRow("4:3 in 48x36") << "h264.mp4" << QSize(48, 36) << QSize(48, 36);
    QTest::newRow("4:3 in a wide box") << "h264.mp4" << QSize(300, 100) << QSize(133, 100);
    QTest::newRow("16:9 pixels") << "tracks.mkv" << QSize(240, 180) << QSize(240, 135);
    QTest::newRow("anamorphic 16:9") << "ntsc.mpg" << QSize(240, 180) << QSize(240, 135);
    QTest::newRow("anamorphic 16:9, small") << "ntsc.mpg" << QSize(48, 36) << QSize(48, 27);
}

void TestMediaProbe::thumbnailSizes()
{
    QFETCH(QString, file);
    QFETCH(QSize, bound);
    QFETCH(QSize, expected);
    const Probed probed = probeWithThumbnail(file, bound);
    QVERIFY(probed.ok && probed.thumbnailValid);
    const QImage &thumbnail = probed.thumbnail;
    QCOMPARE(thumbnail.size(), expected);
    // testsrc2 is colourful everywhere: a decoded picture is not a flat fill.
    QVERIFY(thumbnail.pixel(thumbnail.width() / 4, thumbnail.height() / 2) !=
                thumbnail.pixel(3 * thumbnail.width() / 4, thumbnail.height() / 2) ||
            thumbnail.pixel(0, 0) !=
                thumbnail.pixel(thumbnail.width() / 2, thumbnail.height() / 2));
}

// Holds complete paths, not names within the folder, because some rows are no local files at all:
// a disc source, a network source and an empty path.
void TestMediaProbe::refusedFiles_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("text named .mp4") << path("notes.mp4");
    QTest::newRow("empty file") << path("empty.mp4");
    QTest::newRow("truncated mp4") << path("truncated.mp4");
    QTest::newRow("missing file") << path("nothing-here.mp4");
    QTest::newRow("folder") << m_dir.path();
    QTest::newRow("HLS playlist") << path("playlist.mp4");
    QTest::newRow("concat script") << path("concat.mp4");
    QTest::newRow("picture sequence name") << path("seq%03d.png");
    QTest::newRow("disc source") << QString("udvd:/dev/sr0");
    QTest::newRow("network address") << QString("http://127.0.0.1:9/clip.mp4");
    QTest::newRow("empty path") << QString();
}

void TestMediaProbe::refusedFiles()
{
    QFETCH(QString, file);
    // The record is left unset, as only the answer matters here; what a refusal does to the record
    // is the subject of the next test.
    AVFileMediaInfo info;
    QVERIFY(!QFFPreviewWrapper::GetFileInfo(file, &info));
}

// Callers may keep an older result in the same variables, so a refusal must not leave a
// half-written record behind.
void TestMediaProbe::refusedFileLeavesRecordAlone()
{
    AVFileMediaInfo info;
    std::memset(&info, 0x5a, sizeof info);
    AVFileMediaInfo before = info;
    QImage thumbnail(10, 10, QImage::Format_RGB32);
    thumbnail.fill(Qt::red);
    // Starts as true to show that a failed probe resets the flag itself. The picture, by contrast,
    // must stay as it was, so the flag is what tells whether it belongs to the file.
    bool thumbnailValid = true;
    QVERIFY(!QFFPreviewWrapper::GetFileInfoAndThumbnail(
        path("truncated.mp4"), &info, QSize(240, 180), thumbnail, thumbnailValid));
    QCOMPARE(std::memcmp(&info, &before, sizeof info), 0);
    QVERIFY(!thumbnailValid);
    QCOMPARE(thumbnail.size(), QSize(10, 10));
    // A good file with no record to fill must be refused, not crash.
    QVERIFY(!QFFPreviewWrapper::GetFileInfo(path("h264.mp4"), nullptr));
    // A "ufile:" source names the same local file.
    QVERIFY(QFFPreviewWrapper::GetFileInfo("ufile:" + path("h264.mp4"), &info));
    // The record still held the fill pattern until this call, so the width proves that it was
    // written.
    QCOMPARE(info.width, 320);
}

// Probes files at the same time and expects the same results as one after the other, which would
// show state shared between probes. The list mixes good files with one that is refused, so failing
// probes run beside working ones.
void TestMediaProbe::probesRunInParallel()
{
    const QStringList files{"h264.mp4",  "ntsc.mpg",    "tracks.mkv",
                            "cover.mp3", "picture.png", "notes.mp4"};
    auto probeOne = [this](const QString &name) {
        return probeWithThumbnail(name, QSize(240, 180));
    };
    // These reference results are made first, one at a time, so nothing runs beside them.
    QVector<Probed> expected;
    for (const QString &name : files)
        expected << probeOne(name);
    QStringList work;
    // Eight rounds of six files make 48 probes, with the same file often open in several threads.
    for (int round = 0; round < 8; ++round)
        work << files;
    // A pool of its own with eight threads, so the overlap doesn't depend on the number of
    // processor cores or on the global pool.
    QThreadPool pool;
    pool.setMaxThreadCount(8);
    const QList<Probed> results =
        QtConcurrent::blockingMapped<QList<Probed>>(&pool, work, probeOne);
    for (int i = 0; i < results.size(); ++i) {
        // blockingMapped() returns results in the order of its input, so the remainder finds the
        // reference: result 13 gives 13 % 6 = 1, which is ntsc.mpg.
        const Probed &want = expected.at(i % files.size());
        QCOMPARE(results[i].ok, want.ok);
        // Compares the whole record byte by byte, including fields the other tests never look at.
        QCOMPARE(std::memcmp(&results[i].info, &want.info, sizeof want.info), 0);
        QCOMPARE(results[i].thumbnailValid, want.thumbnailValid);
        QCOMPARE(results[i].thumbnail, want.thumbnail);
    }
}

// Creates only a QCoreApplication, so the test runs without a display; QImage doesn't need more.
QTEST_GUILESS_MAIN(TestMediaProbe)
#include "tst_mediaprobe.moc"
