/*
 * Builds awkward media files with the ffmpeg program and checks that probing, converting and
 * stopping cope with them. initTestCase() writes most of the files once into a temporary folder,
 * and the tests then read them by name. A conversion test first probes its source through
 * inputFor(), which turns the probe's record into a full-length source, then runs it through
 * QFFConverterWrapper and judges the file and the values the converter reports. Results arrive as
 * the convertStopped signal, so the tests spin the event loop while they wait. The last test works
 * one level lower, on FfLocalInput, and starts no conversion.
 */
#include "ciinput.h"
#include "convertrecords.h"
#include "cooutput.h"
#include "ffconvertsettings.h"
#include "fflocalinput.h"
#include "ffmediaprobe.h"
#include "fixedtext.h"
#include "qffconverterwrapper.h"
#include "qffpreviewwrapper.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <sys/stat.h>

#include <cstring>
#include <memory>

// Awkward files real users have: phone video shot upright, cut-off copies, clips whose
// timestamps jump, things that are not files, sources that hold a reader for long.
class TestHostileMedia : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void probe_data();
    void probe();
    void rotatedTitleIsUpright_data();
    void rotatedTitleIsUpright();
    void cutShortTitleIsWhatIsThere();
    void timestampJumpIsJoined();
    void stopWithinASecondInADamagedTail_data();
    void stopWithinASecondInADamagedTail();
    void readsCanBeCutShort();

private:
    QString path(const QString &name) const { return m_dir.filePath(name); }
    // Runs the external ffmpeg program and returns true only when it ended in time with exit code
    // 0. It returns a bool because QVERIFY can't be used in a function that returns a value;
    // callers wrap the call in QVERIFY themselves.
    bool ffmpeg(const QStringList &arguments) const;
    //! A 2 s clip whose left half is red and right half blue, stored turned so that a player
    //! must turn it by degrees clockwise to show it upright.
    bool rotatedClip(const QString &name, int degrees) const;

    // Holds the sources and the outputs of all tests. The folder and its contents are deleted with
    // the test object, so a file must not be needed after the run.
    QTemporaryDir m_dir;
};

namespace {

// Makes a source that covers the whole file: no trim, no crop, the first audio stream and no
// subtitles. Tests then change single fields, such as trimLength, to set up their case.
std::unique_ptr<CIInput> inputFor(const QString &file)
{
    auto input = std::make_unique<CIInput>();
    // Clears the whole record first, so that what isn't set below, such as trimStart, is zero.
    std::memset(input.get(), 0, sizeof(CIInput));
    QFFPreviewWrapper::GetFileInfo(file, &input->mediaInfo);
    FixedText::write(input->path, "ufile:" + file.toUtf8());
    const AVFileMediaInfo &info = input->mediaInfo;
    input->effect.volume = 256;
    // The length is the one the probe reports, not what can be decoded. For cut.mkv that is about
    // 10 s although only part of the data is there, which is what cutShortTitleIsWhatIsThere()
    // builds on.
    input->trimLength = info.duration;
    input->crop = CICrop{0, 0, info.width, info.height};
    input->zoomMode = ZoomLetterbox;
    input->watermark.transparency = 50;
    // A stream id of -1 stands for no stream. The check of audioCount keeps audio[0] from being
    // used as a stream when the file has none, since a zeroed slot would name stream 0.
    input->videoStreamId = info.hasVideo ? info.videoStreamId : -1;
    input->audioStreamId = info.audioCount > 0 ? info.audio[0].streamId : -1;
    input->subtitleStreamId = -1;
    return input;
}

COOutput videoOutput(const QString &file)
{
    // The 5000000 is the bit rate from which timestampJumpIsJoined() works out its size limit, so
    // the two must change together. The 4 and 3 give the frame shape that rotatedTitleIsUpright()
    // measures against.
    return palVideoOutput(file, 5000000, 4, 3, QByteArray());
}

// An audio-only target. It lets the timestamp test check the sound on its own, as its length could
// go wrong while the pictures are right.
COOutput audioOutput(const QString &file)
{
    COOutput output;
    std::memset(&output, 0, sizeof output);
    FixedText::write(output.outputFile, "ufile:" + file.toUtf8());
    output.streamSelection = OutputStreams::AudioOnly;
    FixedText::write(output.audioCodec, "mp2");
    output.audioSampleRate = 48000;
    output.audioChannels = 2;
    output.audioBitRate = 192000;
    return output;
}

// The starting values mean "did not finish": a conversion that is refused or times out returns
// them unchanged, so a test that checks ended first can tell this from a conversion that ran and
// failed.
struct Outcome
{
    bool ended = false;
    bool failed = true;
    double duration = 0;
    QString notice;
};

// Runs one conversion to its end and blocks until then. A refused task and a wait of more than two
// minutes both return the untouched Outcome.
Outcome convert(const COOutput &output, CIInput &input)
{
    Outcome outcome;
    QFFConverterWrapper converter;
    if (!converter.AddTask(&output, &input))
        return outcome;
    // The spy is connected before Start(), so that a quick end can't be missed. Its wait() runs
    // the event loop and returns true only for a signal that arrives during the call.
    QSignalSpy stopped(&converter, &QFFConverterWrapper::convertStopped);
    converter.Start();
    if (!stopped.wait(120000))
        return outcome;
    outcome.ended = true;
    // The signal carries two flags, and either one counts as failure here. The second is the one
    // that stopWithinASecondInADamagedTail() expects to be true after Stop().
    outcome.failed = stopped.at(0).at(0).toBool() || stopped.at(0).at(1).toBool();
    outcome.duration = converter.GetDuration();
    outcome.notice = converter.GetNotice();
    return outcome;
}

// Mean red, green and blue of a rectangle of the first frame of a stream, at width x height.
QColor meanColour(const QString &file, const QRect &rect, int width, int height)
{
    QProcess process;
    process.start("ffmpeg", {"-v", "error", "-i", file, "-frames:v", "1", "-vf",
                             QString("scale=%1:%2").arg(width).arg(height), "-f", "rawvideo",
                             "-pix_fmt", "rgb24", "-"});
    process.waitForFinished(60000);
    const QByteArray rgb = process.readAllStandardOutput();
    // At 720x576 a complete frame is 720 * 576 * 3 = 1244160 bytes. Any other amount means that
    // nothing usable was decoded; the invalid colour returned then reads as 0 in red and blue,
    // which fails the checks for more than 180.
    if (rgb.size() != width * height * 3)
        return QColor();
    // QRect::bottom() and right() are inclusive, hence the <= in the loops: a width of 20 from x =
    // 350 covers 350 to 369. The cast to uchar matters where char is signed, as bright values
    // above 127 would otherwise be summed as negative numbers.
    double sum[3] = {};
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            for (int c = 0; c < 3; ++c)
                sum[c] += uchar(rgb.at((y * width + x) * 3 + c));
    const double count = double(rect.width()) * rect.height();
    return QColor(int(sum[0] / count), int(sum[1] / count), int(sum[2] / count));
}

} // namespace

bool TestHostileMedia::ffmpeg(const QStringList &arguments) const
{
    QProcess process;
    process.start("ffmpeg", QStringList{"-hide_banner", "-loglevel", "error", "-y"} + arguments);
    if (!process.waitForFinished(120000) || process.exitCode() != 0) {
        qWarning() << arguments << process.readAllStandardError().right(1000);
        return false;
    }
    return true;
}

bool TestHostileMedia::rotatedClip(const QString &name, int degrees) const
{
    // Drawn as the phone stores it: the upright picture turned back by degrees.
    const QString source = path(name + ".plain.mp4");
    // The upright picture is 180x320 with red above blue. For 90 degrees it is stored turned
    // counter-clockwise, as 320x180 with red on the left, and the player's clockwise turn brings
    // red back to the top. Each filter must undo the matrix written below for the same angle.
    const QString turnBack = degrees == 90    ? "transpose=cclock"
                             : degrees == 270 ? "transpose=clock"
                                              : "hflip,vflip";
    if (!ffmpeg({"-f", "lavfi", "-i",
                 "color=c=red:s=180x160:r=25:d=2[a];color=c=blue:s=180x160:r=25:d=2[b];"
                 "[a][b]vstack," +
                     turnBack,
                 "-c:v", "libx264", "-pix_fmt", "yuv420p", source}))
        return false;
    // The player's turn lives in the track header's display matrix (16.16 fixed point).
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = file.readAll();
    // The clip has a single track, so the first "tkhd" found is the header to patch. The index
    // points at the box type; the version byte follows right after its four letters.
    const int box = bytes.indexOf("tkhd");
    if (box < 0)
        return false;
    const bool version1 = bytes.at(box + 4) == 1;
    // Skips version and flags, the times, the track id and the duration, which are wider in
    // version 1, then 8 reserved bytes and 8 bytes of layer, group and volume. The matrix thus
    // starts 44 bytes after box in version 0 and 56 bytes after it in version 1.
    const int matrix = box + 4 + (version1 ? 4 + 16 + 4 + 4 + 8 : 4 + 8 + 4 + 4 + 4) + 8 + 8;
    const qint32 one = 1 << 16;
    // Starts from the identity matrix. The last value has 30 fraction bits instead of 16, so 1 <<
    // 30 is its 1.0.
    qint32 values[9] = {one, 0, 0, 0, one, 0, 0, 0, 1 << 30};
    if (degrees == 90) {
        // With these values a point (x, y) goes to (-y, x): what pointed right now points down, a
        // clockwise quarter turn. The 270 degree case has the signs swapped, and 180 degrees
        // negates both axes.
        values[0] = 0, values[1] = one, values[3] = -one, values[4] = 0;
    } else if (degrees == 270) {
        values[0] = 0, values[1] = -one, values[3] = one, values[4] = 0;
    } else {
        values[0] = -one, values[4] = -one;
    }
    // MP4 stores its numbers big-endian. The nine values overwrite the old matrix in place, so the
    // file keeps its size and no offset in it has to change.
    for (int i = 0; i < 9; ++i)
        qToBigEndian(values[i], bytes.data() + matrix + 4 * i);
    QFile out(path(name));
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size();
}

void TestHostileMedia::initTestCase()
{
    QVERIFY(m_dir.isValid());
    for (int degrees : {90, 180, 270})
        QVERIFY(rotatedClip(QString("rotated%1.mp4").arg(degrees), degrees));

    // A 10 s clip copied only partly: the header still says 10 s.
    QVERIFY(ffmpeg({"-f", "lavfi", "-i", "testsrc2=s=320x240:r=25:d=10", "-f", "lavfi", "-i",
                    "sine=f=440:d=10", "-c:v", "mpeg4", "-q:v", "3", "-c:a", "mp2", "-b:a",
                    "128k", path("whole.mkv")}));
    QFile whole(path("whole.mkv"));
    QVERIFY(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    QFile cut(path("cut.mkv"));
    QVERIFY(cut.open(QIODevice::WriteOnly));
    // Keeps the first 65 percent, about 6.5 s of the 10 s. Matroska has its header and track
    // descriptions at the front, so the copy still opens and plays up to the cut.
    QVERIFY(cut.write(bytes.left(bytes.size() * 65 / 100)) > 0);
    cut.close();

    // Two 2 s parts, the second stamped 10 hours later: one jump of the timestamps.
    QVERIFY(ffmpeg({"-f", "lavfi", "-i", "testsrc2=s=320x240:r=25:d=2", "-f", "lavfi", "-i",
                    "sine=d=2", "-c:v", "mpeg2video", "-c:a", "mp2", "-f", "mpegts",
                    path("part1.ts")}));
    QVERIFY(ffmpeg({"-f", "lavfi", "-i", "testsrc2=s=320x240:r=25:d=2", "-f", "lavfi", "-i",
                    "sine=d=2", "-c:v", "mpeg2video", "-c:a", "mp2", "-output_ts_offset",
                    "36000", "-f", "mpegts", path("part2.ts")}));
    QFile jump(path("jump.ts"));
    QVERIFY(jump.open(QIODevice::WriteOnly));
    // A transport stream is a row of self-contained packets, so joining the bytes of two files
    // gives a readable stream, with timestamps that leap from about 2 s to about 36000 s.
    for (const char *part : {"part1.ts", "part2.ts"}) {
        QFile in(path(part));
        QVERIFY(in.open(QIODevice::ReadOnly));
        jump.write(in.readAll());
    }
    jump.close();

    // Opening a FIFO for reading normally blocks until somebody writes to it, and nobody does
    // here. A probe that simply opened it would hang.
    QVERIFY(::mkfifo(QFile::encodeName(path("fifo.mp4")).constData(), 0600) == 0);
    QVERIFY(QDir().mkpath(path("folder.mp4")));
}

// Lengths are ranges because containers round them. The cut copy must report the 10 s from its
// header, while the file with the jump must report about 4 s, the sum of its parts, and not 10
// hours. Rows that are refused need no size or length, as probe() stops before it compares them.
void TestHostileMedia::probe_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("rotation");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<double>("minimumLength");
    QTest::addColumn<double>("maximumLength");
    QTest::newRow("turned 90 degrees") << "rotated90.mp4" << true << 90 << QSize(180, 320) << 1.9
                                       << 2.1;
    QTest::newRow("turned 180 degrees")
        << "rotated180.mp4" << true << 180 << QSize(180, 320) << 1.9 << 2.1;
    QTest::newRow("turned 270 degrees")
        << "rotated270.mp4" << true << 270 << QSize(180, 320) << 1.9 << 2.1;
    QTest::newRow("cut-off copy keeps the length it claims")
        << "cut.mkv" << true << 0 << QSize(320, 240) << 9.5 << 10.5;
    QTest::newRow("timestamp jump left out")
        << "jump.ts" << true << 0 << QSize(320, 240) << 3.5 << 4.5;
    QTest::newRow("FIFO") << "fifo.mp4" << false << 0 << QSize() << 0.0 << 0.0;
    QTest::newRow("folder named like a video")
        << "folder.mp4" << false << 0 << QSize() << 0.0 << 0.0;
    QTest::newRow("device") << "/dev/zero" << false << 0 << QSize() << 0.0 << 0.0;
}

void TestHostileMedia::probe()
{
    QFETCH(QString, file);
    QFETCH(bool, accepted);
    QFETCH(int, rotation);
    QFETCH(QSize, size);
    QFETCH(double, minimumLength);
    QFETCH(double, maximumLength);
    // A name with a leading slash, such as the device, is taken as it is; the others are looked up
    // in the test folder.
    const QString full = file.startsWith('/') ? file : path(file);
    AVFileMediaInfo info{};
    QImage thumbnail;
    bool thumbnailValid = false;
    QString reason;
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(QFFPreviewWrapper::GetFileInfoAndThumbnail(full, &info, QSize(160, 160), thumbnail,
                                                        thumbnailValid, &reason),
             accepted);
    // Stands before the early return so that the limit also holds for refused files. The FIFO and
    // the endless device are the ones that could keep a reader busy.
    QVERIFY(clock.elapsed() < 5000);
    if (!accepted)
        return;
    QVERIFY(reason.isEmpty());
    QCOMPARE(info.rotation, rotation);
    // Width and height are those after the turn: the 90 degree clip is stored as 320x180 and must
    // be reported as 180x320.
    QCOMPARE(QSize(info.width, info.height), size);
    QVERIFY2(info.duration >= minimumLength && info.duration <= maximumLength,
             qPrintable(QString::number(info.duration)));
    QVERIFY(thumbnailValid);
    // The thumbnail has the shape of the picture as shown.
    QCOMPARE(thumbnail.width() < thumbnail.height(), size.width() < size.height());
}

void TestHostileMedia::rotatedTitleIsUpright_data()
{
    QTest::addColumn<int>("degrees");
    QTest::newRow("90") << 90;
    QTest::newRow("180") << 180;
    QTest::newRow("270") << 270;
}

void TestHostileMedia::rotatedTitleIsUpright()
{
    QFETCH(int, degrees);
    auto input = inputFor(path(QString("rotated%1.mp4").arg(degrees)));
    const QString video = path(QString("rotated%1.m2v").arg(degrees));
    const Outcome outcome = convert(videoOutput(video), *input);
    QVERIFY(outcome.ended);
    QVERIFY(!outcome.failed);
    // Upright: red above blue, as tall as the frame and pillarboxed in the 4:3 frame.
    const QColor top = meanColour(video, QRect(350, 80, 20, 60), 720, 576);
    // The 180x320 picture fills the height of the 4:3 frame and takes 9/16 / (4/3), about 42
    // percent, of its width: some 304 of 720 pixels, from about 208 to 512. So x = 350 to 369 lies
    // within the picture, and the strip at x = 20 to 59 lies in the bar beside it.
    const QColor bottom = meanColour(video, QRect(350, 430, 20, 60), 720, 576);
    const QColor side = meanColour(video, QRect(20, 250, 40, 60), 720, 576);
    QVERIFY2(top.red() > 180 && top.blue() < 80, qPrintable(top.name()));
    QVERIFY2(bottom.blue() > 180 && bottom.red() < 80, qPrintable(bottom.name()));
    // value() is the largest of the three channels, so a small one means nearly black whatever the
    // hue.
    QVERIFY2(side.value() < 40, qPrintable(side.name()));
}

void TestHostileMedia::cutShortTitleIsWhatIsThere()
{
    auto input = inputFor(path("cut.mkv"));
    // Makes sure that the conversion is really asked for the claimed length; without this the
    // checks below could pass for a source that was probed as short.
    QVERIFY(input->trimLength > 9.5);
    const Outcome video = convert(videoOutput(path("cut.m2v")), *input);
    QVERIFY(video.ended);
    QVERIFY(!video.failed);
    // What could be decoded, not the claimed 10 s padded with a held picture.
    QVERIFY2(video.duration > 3 && video.duration < 8.5, qPrintable(QString::number(video.duration)));
    // The notice must name the file, where it ended and the length that was expected. The exact
    // end is left open, as it depends on where the cut falls.
    QVERIFY2(video.notice.startsWith("\"cut.mkv\" ends at 0:0") &&
                 video.notice.endsWith("of the expected 0:00:10"),
             qPrintable(video.notice));
    QVERIFY(QFileInfo(path("cut.m2v")).size() > 0);
}

void TestHostileMedia::timestampJumpIsJoined()
{
    auto input = inputFor(path("jump.ts"));
    // Shows that the probe already left the jump out, so the lengths below are compared with about
    // 4 s.
    QVERIFY(input->trimLength < 5);
    const Outcome video = convert(videoOutput(path("jump.m2v")), *input);
    QVERIFY(video.ended);
    QVERIFY(!video.failed);
    QVERIFY2(qAbs(video.duration - input->trimLength) < 0.2,
             qPrintable(QString::number(video.duration)));
    // About 4 s at 5 Mbit/s is 2.5 MB, so 8 MiB leaves ample room, while a gap filled for 10 hours
    // would go far beyond it.
    QVERIFY(QFileInfo(path("jump.m2v")).size() < 8 << 20);
    const Outcome audio = convert(audioOutput(path("jump.mp2")), *input);
    QVERIFY(audio.ended);
    QVERIFY(!audio.failed);
    QVERIFY2(qAbs(audio.duration - input->trimLength) < 0.2,
             qPrintable(QString::number(audio.duration)));

    // Told the jumped length, a conversion stops near its estimate instead of filling hours.
    auto runaway = inputFor(path("jump.ts"));
    // Overrides the probed length with one that is far longer than the pictures there are. Sound
    // is switched off so that only the pictures decide how the title is filled.
    runaway->trimLength = 30;
    runaway->audioStreamId = -1;
    const COOutput output = videoOutput(path("runaway.m2v"));
    QFFConverterWrapper converter;
    QVERIFY(converter.AddTask(&output, runaway.get()));
    QSignalSpy stopped(&converter, &QFFConverterWrapper::convertStopped);
    converter.Start();
    QVERIFY(stopped.wait(120000));
    // Joined over, 4 s of pictures make a 30 s title by holding the last one: within bounds.
    QCOMPARE(stopped.at(0).at(0).toBool(), false);
    // The limit is one and a half times 30 s at 5 Mbit/s plus 4 MiB: 18750000 * 3 / 2 + 4194304 =
    // 32319304 bytes.
    QVERIFY(QFileInfo(path("runaway.m2v")).size() < 30 * 5000000 / 8 * 3 / 2 + (4 << 20));
}

void TestHostileMedia::stopWithinASecondInADamagedTail_data()
{
    QTest::addColumn<QString>("container");
    QTest::addColumn<double>("trimStart");
    QTest::newRow("Matroska, from the start") << "mkv" << 0.0;
    QTest::newRow("Matroska, trimmed") << "mkv" << 1.0;
    QTest::newRow("MPEG-TS, from the start") << "ts" << 0.0;
    QTest::newRow("MPEG-TS, trimmed") << "ts" << 1.0;
}

void TestHostileMedia::stopWithinASecondInADamagedTail()
{
    QFETCH(QString, container);
    QFETCH(double, trimStart);
    // A valid clip followed by a long tail of zeros, which demuxers scan for a sync byte or an
    // element, and through which a seek to the trimmed start searches for timestamps.
    const QString file = path(QString("tail-%1-%2.%3").arg(container).arg(trimStart).arg(container));
    QVERIFY(ffmpeg({"-f", "lavfi", "-i", "testsrc2=s=320x240:r=25:d=2", "-c:v",
                    container == "ts" ? "mpeg2video" : "mpeg4", file}));
    // Grows the file by 600 MiB that read as zeros. Rows have their own file names, such as
    // tail-ts-1.ts, so no row meets the tail of another.
    QVERIFY(QFile::resize(file, QFileInfo(file).size() + (qint64(600) << 20)));
    auto input = inputFor(file);
    input->trimStart = trimStart;
    // Asks for far more than the 2 s of real pictures, so the converter has a reason to go on
    // reading into the zeros.
    input->trimLength = 600;
    input->audioStreamId = -1;
    const COOutput output = videoOutput(path("tail.m2v"));
    QFFConverterWrapper converter;
    QVERIFY(converter.AddTask(&output, input.get()));
    QSignalSpy stopped(&converter, &QFFConverterWrapper::convertStopped);
    converter.Start();
    // Keeps the event loop running for half a second, so that the conversion is under way before
    // it is stopped.
    QTest::qWait(500);
    QElapsedTimer clock;
    clock.start();
    converter.Stop();
    // Two limits apply: Stop() itself must return within a second, so that it doesn't freeze its
    // caller, and the signal must then arrive within another second.
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(stopped.wait(1000));
    QCOMPARE(stopped.at(0).at(1).toBool(), true);
}

void TestHostileMedia::readsCanBeCutShort()
{
    // A spent time limit or a stop request ends the open at once.
    FfLocalInput limited;
    // A limit of zero counts as already used up, not as "no limit".
    limited.setTimeLimit(std::chrono::milliseconds(0));
    QVERIFY(!limited.open(path("whole.mkv")));
    QVERIFY(limited.timedOut());

    FfLocalInput stopped;
    stopped.setInterrupt([] { return true; });
    QVERIFY(!stopped.open(path("whole.mkv")));
    // timedOut() tells the two reasons apart: the open fails here as well, but because of the
    // callback, not the clock.
    QVERIFY(!stopped.timedOut());

    FfLocalInput free;
    // The counter-check: the same file opens within the probe's own limit, so the two failures
    // above come from the limit and the callback and not from the file.
    free.setTimeLimit(std::chrono::milliseconds(FfMediaProbe::kTimeLimitMs));
    QVERIFY(free.open(path("whole.mkv")));
    QVERIFY(!free.timedOut());
}

QTEST_MAIN(TestHostileMedia)
#include "tst_hostilemedia.moc"
