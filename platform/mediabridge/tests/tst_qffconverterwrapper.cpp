/*
 * Runs real conversions through QFFConverterWrapper and judges the written files with ffprobe,
 * ffmpeg, mplex, dvdauthor and a small MPEG-2 start code reader. A typical test takes a CIInput
 * from inputFor and a COOutput from videoProfile or audioProfile, changes a few fields and hands
 * both to convert, which waits for convertStopped and returns an Outcome. Tests of pausing,
 * stopping, merging and preview drive the converter themselves. The slots share one temporary
 * folder: initTestCase writes the common clips there, and long.mp4 is made by pauseContinue for
 * later slots, so those cannot run without it.
 */
#include "fixedtext.h"
#include "qffconverterwrapper.h"
#include "qffpreviewwrapper.h"

#include <QElapsedTimer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPointer>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <cstring>
#include <dirent.h>
#include <memory>

namespace {

// True only for a normal exit with code 0 within two minutes. A program that cannot be started
// counts as failed too, since waitForFinished then returns false. On failure the output argument
// is left alone and the end of the error text goes to the test log.
bool runProgram(const QString &program,
                const QStringList &arguments,
                QByteArray *output = nullptr,
                const QStringList &environment = {})
{
    QProcess process;
    if (!environment.isEmpty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Splits at the first '=' only, so a value may contain more of them. The entries are added
        // to the system environment, which keeps PATH and the like in place.
        for (const QString &entry : environment)
            env.insert(entry.section('=', 0, 0), entry.section('=', 1));
        process.setProcessEnvironment(env);
    }
    process.start(program, arguments);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        qWarning() << program << arguments << process.readAllStandardError().right(2000);
        return false;
    }
    // Both channels are joined because callers search the text for messages, wherever the program
    // prints them.
    if (output)
        *output = process.readAllStandardOutput() + process.readAllStandardError();
    return true;
}

// The -y lets ffmpeg overwrite an existing file instead of asking, which would block a run without
// a terminal.
bool ffmpeg(const QStringList &arguments)
{
    return runProgram("ffmpeg",
                      QStringList{"-hide_banner", "-loglevel", "error", "-y"} + arguments);
}

// Gives an empty object when ffprobe fails or prints no JSON. Values looked up in it are then
// empty or 0, and it is the caller's comparison that fails.
QJsonObject ffprobe(const QString &path, const QStringList &extra = {})
{
    QByteArray text;
    QProcess process;
    process.start("ffprobe",
                  QStringList{"-v", "error", "-of", "json", "-show_streams", "-show_format"} +
                      extra + QStringList{path});
    process.waitForFinished(60000);
    return QJsonDocument::fromJson(process.readAllStandardOutput()).object();
}

// Yields an empty object if there is no stream, since reading past the end of a QJsonArray gives
// an undefined value.
QJsonObject firstStream(const QJsonObject &probe)
{
    return probe.value("streams").toArray().at(0).toObject();
}

// Frame and packet counts come from ffprobe's counting pass over the stream.
int countFrames(const QString &path)
{
    const QJsonObject probe = ffprobe(path, {"-count_frames"});
    // ffprobe writes this count as a JSON string, so toInt on the value itself would give 0.
    return firstStream(probe).value("nb_read_frames").toString().toInt();
}

double audioSeconds(const QString &path)
{
    // Raw MP2/AC-3 has no duration field: count the decoded samples.
    const QJsonObject probe = ffprobe(path, {"-show_entries", "frame=nb_samples", "-show_frames"});
    // Coded audio grows by whole frames: 84 MP2 frames of 1152 samples are 96768 samples, which at
    // 48000 Hz is 2.016 s for a wanted 2 s. The tolerances in the tests come from this.
    qint64 samples = 0;
    for (const QJsonValue &frame : probe.value("frames").toArray())
        samples += frame.toObject().value("nb_samples").toInt();
    const int rate = firstStream(probe).value("sample_rate").toString().toInt();
    return rate > 0 ? double(samples) / rate : -1;
}

// One group of pictures: its closed flag, the pictures counted up to the next group header, and
// its time code turned into a frame number.
struct GopInfo
{
    bool closed = false;
    int pictures = 0;
    int timeCodeFrames = 0;
};

// The value -1 means that the header has not been seen. readLayout also tests for it, so the first
// header found is the one that is kept.
struct StreamLayout
{
    QList<GopInfo> gops;
    int vbvBufferUnits = -1; // of 16 kbit
    int bitRateUnits = -1;   // of 400 bit/s
    int profileLevel = -1;
    bool progressiveSequence = false;
};

// Walks the start codes of an MPEG-2 elementary stream.
StreamLayout readLayout(const QString &path, int framesPerSecond)
{
    // A file that cannot be opened gives no data, and so a layout without GOPs and with its units
    // at -1, which the callers' comparisons reject.
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    const QByteArray data = file.readAll();
    StreamLayout layout;
    const auto *bytes = reinterpret_cast<const uchar *>(data.constData());
    for (qsizetype i = 0; i + 8 < data.size(); ++i) {
        // A start code is the bytes 0, 0, 1 followed by a code byte; p then points at the first
        // byte after it.
        if (bytes[i] || bytes[i + 1] || bytes[i + 2] != 1)
            continue;
        const uchar code = bytes[i + 3];
        const uchar *p = bytes + i + 4;
        // Sequence header. The bit rate has 18 bits: p[4], p[5] and the top two of p[6]. With p[4]
        // = 21, p[5] = 249 and zeros in those two bits it is 21504 + 996 = 22500 units, or 9
        // Mbit/s. After one marker bit follow the 10 bits of the buffer size: 3 in p[6] and 14 in
        // p[7] make 3 * 32 + 14 = 110.
        if (code == 0xB3 && layout.bitRateUnits < 0) {
            layout.bitRateUnits = (p[4] << 10) | (p[5] << 2) | (p[6] >> 6);
            layout.vbvBufferUnits = ((p[6] & 0x1F) << 5) | (p[7] >> 3);
        } else if (code == 0xB5 && (p[0] >> 4) == 1 && layout.profileLevel < 0) {
            // The extension with identifier 1 is the sequence extension. Profile and level
            // straddle two bytes: low half 4 in p[0] and high half 8 in p[1] give 0x48.
            layout.profileLevel = ((p[0] & 0x0F) << 4) | (p[1] >> 4);
            layout.progressiveSequence = p[1] & 0x08;
        } else if (code == 0xB8) {
            // Group header: 5 bits of hours, 6 of minutes, a marker bit, 6 of seconds, 6 of
            // pictures, then the closed flag. At 25 frames per second 00:00:01 and 5 pictures
            // become frame 30, the start of the third PAL GOP. The drop-frame bit on top is left
            // out of the sum.
            const quint32 v = (quint32(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
            GopInfo gop;
            gop.closed = v & (1u << 6);
            const int hours = (v >> 26) & 0x1F, minutes = (v >> 20) & 0x3F;
            const int seconds = (v >> 13) & 0x3F, pictures = (v >> 7) & 0x3F;
            gop.timeCodeFrames =
                ((hours * 60 + minutes) * 60 + seconds) * framesPerSecond + pictures;
            layout.gops.append(gop);
        } else if (code == 0x00 && !layout.gops.isEmpty()) {
            // A picture belongs to the latest group header; one that comes before the first header
            // is not counted.
            ++layout.gops.last().pictures;
        }
    }
    return layout;
}

// Every GOP closed, full length but the last, time codes counting the frames before it; the
// sequence header within DVD limits.
void checkLayout(const QString &video, bool pal, int frames)
{
    // PAL GOPs have 15 pictures and NTSC ones 18. NTSC time codes count 30 frames to the second
    // although the pictures run at 30000/1001, hence the 30 below.
    const int gopSize = pal ? 15 : 18;
    const StreamLayout layout = readLayout(video, pal ? 25 : 30);
    // Rounded up, for a short GOP at the end: 38 PAL frames give (38 + 14) / 15 = 3 GOPs.
    QCOMPARE(layout.gops.size(), (frames + gopSize - 1) / gopSize);
    int counted = 0;
    for (int i = 0; i < layout.gops.size(); ++i) {
        const GopInfo &gop = layout.gops.at(i);
        QVERIFY(gop.closed);
        // The last GOP takes what is left: for 38 frames, 38 - 30 = 8 pictures.
        QCOMPARE(gop.pictures, i + 1 < layout.gops.size() ? gopSize : frames - counted);
        QCOMPARE(gop.timeCodeFrames, counted);
        counted += gop.pictures;
    }
    QCOMPARE(counted, frames);
    // 112 units of 16384 bits are 1835008 bits, the DVD limit for the decoder buffer; 9.8 Mbit/s
    // is the one for the video rate.
    QVERIFY(layout.vbvBufferUnits > 0 && layout.vbvBufferUnits <= 112);
    QVERIFY(layout.bitRateUnits * 400 <= 9800000);
    QCOMPARE(layout.profileLevel, 0x48); // Main profile, Main level
}

// A DVD video profile. The record is zeroed first, so fields not named here are 0 and the text
// fields are empty. The output name carries the same "ufile:" prefix as the input path.
COOutput videoProfile(const QString &path, bool pal, bool wide)
{
    COOutput output;
    memset(&output, 0, sizeof output);
    FixedText::write(output.outputFile, "ufile:" + path.toUtf8());
    FixedText::write(output.formatName, "mpeg2video");
    output.streamSelection = OutputStreams::VideoOnly;
    FixedText::write(output.videoCodec, "mpeg2video");
    output.width = 720;
    output.height = pal ? 576 : 480;
    // In thousandths of a frame per second; 29970 has to come out as exactly 30000/1001, which
    // dvdTitle checks.
    output.frameRate = pal ? 25000 : 29970;
    output.videoBitRate = 5000000;
    // The shape of the displayed picture, not of the pixels: the frame stays 720 wide for 4:3 and
    // 16:9 alike.
    output.aspectNumerator = wide ? 16 : 4;
    output.aspectDenominator = wide ? 9 : 3;
    FixedText::write(output.extraOptions, kDefaultVideoExtraOptions);
    return output;
}

// Like videoProfile, but for a sound stream; the video fields stay 0. Channels and bit rate are
// what is asked for, and the converter may lower them, as the rows of dvdTitle expect.
COOutput audioProfile(const QString &path, const QByteArray &codec, int channels, int bitRate)
{
    COOutput output;
    memset(&output, 0, sizeof output);
    FixedText::write(output.outputFile, "ufile:" + path.toUtf8());
    output.streamSelection = OutputStreams::AudioOnly;
    FixedText::write(output.audioCodec, codec);
    output.audioSampleRate = 48000;
    output.audioChannels = channels;
    output.audioBitRate = bitRate;
    return output;
}

// A record as the title list fills it from a probe.
std::unique_ptr<CIInput> inputFor(const QString &path)
{
    auto input = std::make_unique<CIInput>();
    memset(input.get(), 0, sizeof(CIInput));
    // Has to follow the memset, which would wipe the probed values. The reference info below looks
    // into this same record.
    QFFPreviewWrapper::GetFileInfo(path, &input->mediaInfo);
    FixedText::write(input->path, "ufile:" + path.toUtf8());
    const AVFileMediaInfo &info = input->mediaInfo;
    // 256 leaves the loudness unchanged; the 0 from the memset would not be a neutral value.
    input->effect.volume = 256;
    input->effect.deinterlace = info.interlaced;
    // The whole source by default; tests that need less shorten it afterwards.
    input->trimLength = info.duration;
    input->crop = CICrop{0, 0, info.width, info.height};
    input->zoomMode = ZoomLetterbox;
    input->watermark.transparency = 50;
    // A stream id of -1 means no such stream. Tests set one of the two ids to -1 to convert
    // picture or sound alone.
    input->videoStreamId = info.hasVideo ? info.videoStreamId : -1;
    input->audioStreamId = info.audioCount > 0 ? info.audio[0].streamId : -1;
    input->subtitleStreamId = -1;
    return input;
}

// What a conversion reported. Check ended first: failed and stopped are also false when the
// conversion did not start or did not finish in time.
struct Outcome
{
    bool ended = false;
    bool failed = false;
    bool stopped = false;
    double duration = 0;
    int signalsAfterStop = 0;
};

// Runs one conversion from start to end. Returns with ended still false if Init or AddTask
// refuses, or if convertStopped does not come within two minutes. The size 0 x 0 means no preview.
Outcome convert(const COOutput &output, CIInput &input)
{
    Outcome outcome;
    QFFConverterWrapper converter;
    if (!converter.Init(QString(), true, QSize(0, 0), 1) || !converter.AddTask(&output, &input))
        return outcome;
    // The spy is in place before Start, so that even a very early failure is caught.
    QSignalSpy stopped(&converter, &QFFConverterWrapper::convertStopped);
    bool after = false;
    QObject::connect(&converter, &QFFConverterWrapper::convertStopped, [&] { after = true; });
    QObject::connect(&converter, &QFFConverterWrapper::progressChanged,
                     [&] { outcome.signalsAfterStop += after; });
    converter.Start();
    if (!stopped.wait(120000))
        return outcome;
    // Leaves time for a second convertStopped to arrive: ended is true only if there was exactly
    // one.
    QTest::qWait(20);
    outcome.ended = stopped.count() == 1;
    // The signal's first argument says that the conversion failed, the second that it was stopped.
    outcome.failed = stopped.at(0).at(0).toBool();
    outcome.stopped = stopped.at(0).at(1).toBool();
    outcome.duration = converter.GetDuration();
    return outcome;
}

// Linux lists one entry per thread of the process in this folder; names that begin with a dot are
// the folder itself and its parent. Returns 0 if the folder cannot be opened.
int threadCount()
{
    int count = 0;
    if (DIR *dir = opendir("/proc/self/task")) {
        while (dirent *entry = readdir(dir))
            count += entry->d_name[0] != '.';
        closedir(dir);
    }
    return count;
}

// The luma plane of one frame, scaled to width x height.
QByteArray grayFrame(const QString &path, int frame, int width, int height, double seek = 0)
{
    QStringList arguments{"-v", "error"};
    if (seek > 0) // a raw stream cannot seek, even to its start
        arguments << "-ss" << QString::number(seek);
    // The comma inside eq() is escaped because a bare comma would end the filter. Frames count
    // from 0, and after a seek from the place reached. The raw gray output has one byte per pixel
    // and no padding between rows.
    arguments << "-i" << path << "-vf"
              << QString("select=eq(n\\,%1),scale=%2:%3").arg(frame).arg(width).arg(height)
              << "-frames:v"
              << "1"
              << "-f"
              << "rawvideo"
              << "-pix_fmt"
              << "gray"
              << "-";
    QProcess process;
    process.start("ffmpeg", arguments);
    process.waitForFinished(60000);
    const QByteArray plane = process.readAllStandardOutput();
    // Exactly one plane is expected. Less means that the stream has no such frame, and the caller
    // gets an empty array.
    if (plane.size() != width * height)
        qWarning() << "no frame" << frame << "of" << path << process.readAllStandardError();
    return plane.size() == width * height ? plane : QByteArray();
}

// Mean of the luma plane in a rectangle of one decoded output frame.
double meanLuma(const QString &path, int frame, const QRect &rect, int width, int height)
{
    // The rectangle is in pixels of the frame after scaling to width x height. A missing frame
    // gives -1, below any real mean.
    const QByteArray plane = grayFrame(path, frame, width, height);
    if (plane.isEmpty())
        return -1;
    // QRect's bottom and right are the last line and column inside, hence the <=. The cast to
    // uchar matters where char is signed: a brightness of 200 would count as -56.
    double sum = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            sum += uchar(plane.at(y * width + x));
    return sum / (rect.width() * rect.height());
}

} // namespace

// Qt Test runs the slots in the order declared here. pauseContinue has to stay ahead of
// stopEndsQuickly, mergeStoppedLeavesNothing and previewPictures, which read the long.mp4 it
// makes.
class TestConverter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void dvdTitle_data();
    void dvdTitle();
    void encoderOptions_data();
    void encoderOptions();
    void shortTitle_data();
    void shortTitle();
    void volume();
    void stillPicture();
    void trimDelayPadding();
    void silenceWithoutSource();
    void addedAudioFile();
    void variableFrameRate();
    void interlacedSource();
    void pictureChanges();
    void pauseContinue();
    void stopEndsQuickly();
    void deleteInsideStopped();
    void badInput_data();
    void badInput();
    void mergedParts();
    void mergedAudio();
    void mergeStoppedLeavesNothing();
    void previewPictures();
    void unwritableProfileIsLogged();

private:
    QString path(const QString &name) const { return m_dir.filePath(name); }
    bool authorTitle(const QString &video, const QString &audio, bool pal, QString *log);

    // Holds the sources and results of the whole run and is deleted with this object, unless
    // initTestCase turns that off.
    QTemporaryDir m_dir;
};

void TestConverter::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Set this variable to look at the converted files after a run.
    if (qEnvironmentVariableIsSet("DW_KEEP_TEST_FILES")) {
        m_dir.setAutoRemove(false);
        qInfo() << "test files in" << m_dir.path();
    }
    // A 4:3 clip with sound, a wide clip at an odd rate with sound, a clip without sound.
    QVERIFY(ffmpeg({"-f", "lavfi", "-i", "testsrc2=s=320x240:r=30", "-f", "lavfi", "-i",
                    "sine=f=440:r=44100", "-t", "3", "-c:v", "libx264", "-preset", "ultrafast",
                    "-c:a", "aac", "-ac", "2", path("clip43.mp4")}));
    QVERIFY(ffmpeg({"-f", "lavfi", "-i", "testsrc2=s=480x270:r=24", "-f", "lavfi", "-i",
                    "sine=f=660:r=48000", "-t", "3", "-c:v", "mpeg4", "-q:v", "4", "-c:a", "mp2",
                    path("clip169.mkv")}));
    // Four seconds long, because mergedParts takes two seconds from second 1 on.
    QVERIFY(ffmpeg({"-f", "lavfi", "-i", "testsrc2=s=320x240:r=25", "-t", "4", "-c:v", "libx264",
                    "-preset", "ultrafast", path("mute.mp4")}));
}

// Puts the two streams together as a DVD title, the way they will be used: mplex joins them,
// dvdauthor builds the title and then the disc's table of contents. On failure returns false and
// leaves the reason in log.
bool TestConverter::authorTitle(const QString &video, const QString &audio, bool pal, QString *log)
{
    const QString vob = video + ".mplex.vob";
    const QString dvd = video + ".dvd";
    QByteArray text;
    if (!runProgram("mplex", {"-f", "8", "-S", "0", "-M", "-V", "-o", vob, video, audio}, &text)) {
        *log = "mplex failed";
        return false;
    }
    // An exit code of 0 is not enough: errors and buffer underflows found in the messages count as
    // failure too.
    if (text.contains("**ERROR") || text.contains("underflow")) {
        *log = QString::fromUtf8(text.right(1500));
        return false;
    }
    // dvdauthor takes the television standard from this variable.
    const QStringList env{QString("VIDEO_FORMAT=%1").arg(pal ? "PAL" : "NTSC")};
    // The order matters: the first call creates the title in the folder, and the second, with -T,
    // builds the table of contents over what is there.
    if (!runProgram("dvdauthor", {"-o", dvd, "-t", vob}, &text, env) ||
        !runProgram("dvdauthor", {"-o", dvd, "-T"}, &text, env)) {
        *log = "dvdauthor failed";
        return false;
    }
    if (text.contains("ERR:")) {
        *log = QString::fromUtf8(text.right(1500));
        return false;
    }
    return true;
}

void TestConverter::dvdTitle_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("pal");
    QTest::addColumn<bool>("wide");
    QTest::addColumn<QByteArray>("audioCodec");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("audioBitRate");
    QTest::addColumn<int>("expectedBitRate");

    QTest::newRow("PAL 4:3 MP2") << "clip43.mp4" << true << false << QByteArray("mp2") << 2
                                 << 192000 << 192000;
    // More is asked than the stream may have: 640000 for AC-3 comes out as 448000. In the last row
    // MP2 goes from 448000 to 384000, and its 6 channels become 2.
    QTest::newRow("PAL 16:9 AC-3")
        << "clip169.mkv" << true << true << QByteArray("ac3") << 2 << 640000 << 448000;
    QTest::newRow("NTSC 4:3 AC-3")
        << "clip43.mp4" << false << false << QByteArray("ac3") << 6 << 448000 << 448000;
    QTest::newRow("NTSC 16:9 MP2")
        << "clip169.mkv" << false << true << QByteArray("mp2") << 6 << 448000 << 384000;
}

void TestConverter::dvdTitle()
{
    QFETCH(QString, source);
    QFETCH(bool, pal);
    QFETCH(bool, wide);
    QFETCH(QByteArray, audioCodec);
    QFETCH(int, channels);
    QFETCH(int, audioBitRate);
    QFETCH(int, expectedBitRate);

    // The row's name becomes part of the file names, so rows do not overwrite each other: "PAL 4:3
    // MP2" gives PAL_43_MP2.
    const QString tag = QString::fromUtf8(QTest::currentDataTag()).replace(' ', '_').remove(':');
    const QString video = path(tag + "_Video1.vob");
    const QString audio = path(tag + "_Audio1." + audioCodec);
    auto input = inputFor(path(source));
    input->audioStreamId = -1;
    const Outcome videoDone = convert(videoProfile(video, pal, wide), *input);
    QVERIFY(videoDone.ended);
    QVERIFY(!videoDone.failed && !videoDone.stopped);

    auto audioInput = inputFor(path(source));
    audioInput->videoStreamId = -1;
    // The sound is cut to the length the video run reported, not to the source's, so the video has
    // to be converted first.
    audioInput->trimLength = videoDone.duration;
    const Outcome audioDone =
        convert(audioProfile(audio, audioCodec, channels, audioBitRate), *audioInput);
    QVERIFY(audioDone.ended);
    QVERIFY(!audioDone.failed && !audioDone.stopped);

    const int fps = pal ? 25 : 30;
    const QJsonObject v = firstStream(ffprobe(video));
    QCOMPARE(v.value("codec_name").toString(), QString("mpeg2video"));
    QCOMPARE(v.value("profile").toString(), QString("Main"));
    QCOMPARE(v.value("width").toInt(), 720);
    QCOMPARE(v.value("height").toInt(), pal ? 576 : 480);
    QCOMPARE(v.value("r_frame_rate").toString(), QString(pal ? "25/1" : "30000/1001"));
    QCOMPARE(v.value("display_aspect_ratio").toString(), QString(wide ? "16:9" : "4:3"));
    QCOMPARE(v.value("pix_fmt").toString(), QString("yuv420p"));
    const int frames = countFrames(video);
    // Three seconds are 75 frames at 25 per second, and 89.9 at 30000/1001, rounded to 90.
    QCOMPARE(frames, pal ? 75 : 90);
    // The reported length is that of the frames written, not the one asked for: 90 NTSC frames
    // last 3.003 s.
    QCOMPARE(videoDone.duration, frames / (pal ? 25.0 : 30000.0 / 1001));

    checkLayout(video, pal, frames);
    // A failed check inside checkLayout returns only from that function, so the test has to stop
    // here by itself.
    if (QTest::currentTestFailed())
        return;

    const QJsonObject a = firstStream(ffprobe(audio));
    QCOMPARE(a.value("codec_name").toString(), QString(audioCodec));
    QCOMPARE(a.value("sample_rate").toString(), QString("48000"));
    // MP2 on a DVD has at most two channels here, while AC-3 keeps its six.
    QCOMPARE(a.value("channels").toInt(), audioCodec == "mp2" ? std::min(channels, 2) : channels);
    QCOMPARE(a.value("bit_rate").toString().toInt(), expectedBitRate);
    const double audioLength = audioSeconds(audio);
    // Sound ends on a whole coded frame, 24 ms for MP2 and 32 ms for AC-3, so it cannot match the
    // picture exactly. One video frame, 40 ms in PAL, is allowed.
    QVERIFY2(
        qAbs(audioLength - videoDone.duration) <= 1.0 / fps,
        qPrintable(QString("audio %1 s, video %2 s").arg(audioLength).arg(videoDone.duration)));
    QVERIFY(qAbs(audioDone.duration - audioLength) < 0.001);

    QString log;
    QVERIFY2(authorTitle(video, audio, pal, &log), qPrintable(log));
}

void TestConverter::encoderOptions_data()
{
    QTest::addColumn<QByteArray>("options");
    QTest::addColumn<int>("vbvUnits");
    QTest::addColumn<int>("maxRateUnits");

    // 1792K is 1792000 bits: 110 units of 16 kbit, rounded up. The peak rate defaults to 9 Mbit/s.
    QTest::newRow("profile default") << QByteArray(kDefaultVideoExtraOptions) << 110 << 22500;
    // 1000000 bits / 16384 is 61.04, rounded up to 62 units.
    QTest::newRow("small buffer") << QByteArray(" -minrate 0K -bufsize 1000K") << 62 << 22500;
    // Values over the limits are lowered, not refused: the buffer to 112 units and the rate to
    // 24500 * 400 = 9.8 Mbit/s.
    QTest::newRow("over the DVD limits")
        << QByteArray(" -bufsize 4000K -maxrate 20000K") << 112 << 24500;
    QTest::newRow("no options") << QByteArray() << 112 << 22500;
}

void TestConverter::encoderOptions()
{
    QFETCH(QByteArray, options);
    QFETCH(int, vbvUnits);
    QFETCH(int, maxRateUnits);
    auto input = inputFor(path("clip43.mp4"));
    input->audioStreamId = -1;
    // One second is enough, since the values compared come from the first sequence header.
    input->trimLength = 1;
    const QString video =
        path(QString("options_%1.vob").arg(QTest::currentDataTag()).replace(' ', '_'));
    COOutput profile = videoProfile(video, true, false);
    // Replaces the default options that videoProfile has put there.
    FixedText::write(profile.extraOptions, options);
    const Outcome done = convert(profile, *input);
    QVERIFY(done.ended && !done.failed);
    const StreamLayout layout = readLayout(video, 25);
    QCOMPARE(layout.vbvBufferUnits, vbvUnits);
    QCOMPARE(layout.bitRateUnits, maxRateUnits);
}

void TestConverter::shortTitle_data()
{
    QTest::addColumn<int>("frames");
    QTest::addColumn<QByteArray>("options");

    // Shorter than one GOP, and than the encoder lanes with a part GOP at the end: the lanes
    // warm up on pictures the title may not have.
    const QByteArray profile(kDefaultVideoExtraOptions);
    QTest::newRow("7 frames") << 7 << profile;
    // With B pictures the encoder holds pictures back and writes them in another order, so the end
    // of a short title is harder to get whole.
    QTest::newRow("7 frames, B pictures") << 7 << profile + " -bf 2";
    // Two full GOPs of 15 and one of 8.
    QTest::newRow("38 frames") << 38 << profile;
    QTest::newRow("38 frames, B pictures") << 38 << profile + " -bf 2";
}

void TestConverter::shortTitle()
{
    QFETCH(int, frames);
    QFETCH(QByteArray, options);
    auto input = inputFor(path("clip43.mp4"));
    input->audioStreamId = -1;
    // Divides by 25.0, not 25: the integer division 7 / 25 would ask for a length of 0.
    input->trimLength = frames / 25.0;
    const QString video = path(QString("short_%1.m2v").arg(QTest::currentDataTag()))
                              .replace(' ', '_')
                              .replace(',', '_');
    COOutput profile = videoProfile(video, true, false);
    FixedText::write(profile.extraOptions, options);
    const Outcome done = convert(profile, *input);
    QVERIFY(done.ended && !done.failed);
    QCOMPARE(countFrames(video), frames);
    checkLayout(video, true, frames);
}

void TestConverter::volume()
{
    // 256 is unity: 128 halves the amplitude, 512 doubles it.
    double rms[2] = {};
    const int volumes[2] = {128, 512};
    for (int i = 0; i < 2; ++i) {
        auto input = inputFor(path("clip43.mp4"));
        input->videoStreamId = -1;
        input->trimLength = 1;
        input->effect.volume = volumes[i];
        const QString audio = path(QString("volume%1.ac3").arg(volumes[i]));
        const Outcome done = convert(audioProfile(audio, "ac3", 2, 192000), *input);
        QVERIFY(done.ended && !done.failed);
        QProcess process;
        // Decodes to 16-bit mono samples, which can be summed up directly.
        process.start("ffmpeg", {"-v", "error", "-i", audio, "-f", "s16le", "-ac", "1", "-"});
        process.waitForFinished(30000);
        const QByteArray samples = process.readAllStandardOutput();
        const auto *pcm = reinterpret_cast<const qint16 *>(samples.constData());
        double sum = 0;
        const int count = int(samples.size() / 2);
        for (int n = 0; n < count; ++n)
            sum += double(pcm[n]) * pcm[n];
        // Root mean square, a measure of the amplitude. Without samples it is 0 and the first
        // check below fails, before the division by it.
        rms[i] = count ? std::sqrt(sum / count) : 0;
    }
    QVERIFY2(rms[0] > 100, qPrintable(QString::number(rms[0])));
    // Doubled against halved is a factor of 4. Comparing the two results makes the loudness of the
    // source itself irrelevant.
    QVERIFY2(qAbs(rms[1] / rms[0] - 4.0) < 0.3,
             qPrintable(QString("%1 %2").arg(rms[0]).arg(rms[1])));
}

void TestConverter::stillPicture()
{
    // The size of the PAL frame. Taken as square pixels this is 5:4, which a plain letterbox into
    // 4:3 would give bars at the sides.
    QImage page(720, 576, QImage::Format_RGB32);
    page.fill(Qt::darkBlue);
    QPainter painter(&page);
    painter.fillRect(100, 100, 200, 100, Qt::yellow);
    // A white edge column: a page drawn for the frame fills it, without bars at the sides.
    painter.fillRect(0, 0, 24, 576, Qt::white);
    painter.end();
    const QString png = path("menu.png");
    QVERIFY(page.save(png));

    // Filled by hand and without a probe: mediaInfo stays zero, as for a page that was drawn and
    // not opened as a film.
    auto input = std::make_unique<CIInput>();
    memset(input.get(), 0, sizeof(CIInput));
    FixedText::write(input->path, "ufile:" + png.toUtf8());
    input->trimLength = 3;
    input->zoomMode = ZoomLetterbox;
    input->secondPass = 1;
    input->videoStreamId = 0;
    const QString video = path("menu.vob");
    const Outcome done = convert(videoProfile(video, true, false), *input);
    QVERIFY(done.ended && !done.failed);
    QCOMPARE(countFrames(video), 75);
    QCOMPARE(done.duration, 3.0);
    // The picture is there: the yellow box is bright, the blue background dark.
    QVERIFY(meanLuma(video, 40, QRect(120, 110, 160, 80), 720, 576) > 180);
    QVERIFY(meanLuma(video, 40, QRect(400, 300, 100, 100), 720, 576) < 60);
    QVERIFY(meanLuma(video, 40, QRect(0, 200, 16, 100), 720, 576) > 180);
    // Starts 4 columns right of the box, which ends at 300: a box that is stretched or shifted to
    // the right would brighten this area.
    QVERIFY(meanLuma(video, 40, QRect(304, 120, 40, 60), 720, 576) < 60);
}

void TestConverter::trimDelayPadding()
{
    // Luma rises with time, so a frame's brightness tells which source moment it shows.
    const QString ramp = path("ramp.mp4");
    // The luma goes from 16 to 136 over the three seconds, 40 steps per second.
    QVERIFY(ffmpeg({"-f", "lavfi", "-i",
                    "color=c=black:s=320x240:r=30,geq=lum='16+T*40':cb=128:cr=128", "-t", "3",
                    "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", ramp}));
    auto input = inputFor(ramp);
    input->audioStreamId = -1;
    input->trimStart = 1;
    input->trimLength = 1.5;
    const QString video = path("trim.vob");
    const Outcome v = convert(videoProfile(video, true, false), *input);
    QVERIFY(v.ended && !v.failed);
    QCOMPARE(countFrames(video), 38); // 1.5 s at 25 fps, rounded
    const QRect middle(200, 200, 300, 200);
    const double first = meanLuma(video, 0, middle, 720, 576);
    // Frame 37 is shown 37 / 25 = 1.48 s into the output, which with the trim start of 1 s is
    // second 2.48 of the source.
    const double last = meanLuma(video, 37, middle, 720, 576);
    // Read back as full-range grey: video level 16 + 40 t becomes 40 t x 255 / 219.
    auto expected = [](double t) { return 40 * t * 255 / 219; };
    // The expected brightness grows by about 46.6 per second, so a tolerance of 3 is some 64 ms of
    // source time, less than two frames.
    QVERIFY2(qAbs(first - expected(1.0)) < 3, qPrintable(QString::number(first)));
    QVERIFY2(qAbs(last - expected(2.48)) < 3, qPrintable(QString::number(last)));

    auto audioInput = inputFor(path("clip43.mp4"));
    audioInput->videoStreamId = -1;
    audioInput->trimStart = 0.5;
    audioInput->trimLength = 2;
    audioInput->effect.audio_delay = 0.5;
    audioInput->effect.audio_padding = 0.25;
    const QString audio = path("trim.mp2");
    const Outcome a = convert(audioProfile(audio, "mp2", 2, 192000), *audioInput);
    QVERIFY(a.ended && !a.failed);
    const double seconds = audioSeconds(audio);
    // 0.5 s of delay, 2 s of sound and 0.25 s of padding make 2.75 s, give or take one MP2 frame.
    QVERIFY2(qAbs(seconds - 2.75) <= 0.024, qPrintable(QString::number(seconds)));
    // The leading half second is silent, the sound comes after it.
    QByteArray samples;
    QProcess process;
    process.start("ffmpeg", {"-v", "error", "-i", audio, "-f", "s16le", "-ac", "1", "-"});
    process.waitForFinished(30000);
    samples = process.readAllStandardOutput();
    const auto *pcm = reinterpret_cast<const qint16 *>(samples.constData());
    const int count = int(samples.size() / 2);
    // The loops below read up to sample 47999, so there must be more than that.
    QVERIFY(count > 48000);
    // The sound should set in at sample 24000. The windows end at 22000 and begin at 26000, which
    // keeps the blurred edge of the coded sound out of both. A sine passes through zero, so just a
    // part of the later samples has to be loud.
    int loudBefore = 0, loudAfter = 0;
    for (int i = 1000; i < 22000; ++i)
        loudBefore += qAbs(pcm[i]) > 1000;
    for (int i = 26000; i < 48000; ++i)
        loudAfter += qAbs(pcm[i]) > 1000;
    QCOMPARE(loudBefore, 0);
    QVERIFY(loudAfter > 5000);
}

void TestConverter::silenceWithoutSource()
{
    auto input = inputFor(path("mute.mp4"));
    // The clip has no sound, so the probe finds no audio stream; the conversion still has to
    // deliver two seconds of AC-3. The tolerance of 32 ms is one AC-3 frame.
    QCOMPARE(input->audioStreamId, -1);
    input->videoStreamId = -1;
    input->trimLength = 2;
    const QString audio = path("silence.ac3");
    const Outcome done = convert(audioProfile(audio, "ac3", 2, 192000), *input);
    QVERIFY(done.ended && !done.failed);
    QVERIFY(qAbs(audioSeconds(audio) - 2.0) <= 0.032);
}

void TestConverter::addedAudioFile()
{
    // An audio file of its own, at 44.1 kHz mono: the stream is still 48 kHz, stereo as asked.
    const QString music = path("music.wav");
    QVERIFY(ffmpeg({"-f", "lavfi", "-i", "sine=f=300:r=44100", "-t", "2.5", "-ac", "1", music}));
    auto input = inputFor(music);
    QCOMPARE(input->videoStreamId, -1);
    // Shorter than the 2.5 s file, so the trim has to act on a sound file as well.
    input->trimLength = 2;
    input->effect.externalAudio = 1;
    const QString audio = path("music.mp2");
    const Outcome done = convert(audioProfile(audio, "mp2", 2, 224000), *input);
    QVERIFY(done.ended && !done.failed);
    const QJsonObject a = firstStream(ffprobe(audio));
    QCOMPARE(a.value("sample_rate").toString(), QString("48000"));
    QCOMPARE(a.value("channels").toInt(), 2);
    QVERIFY(qAbs(audioSeconds(audio) - 2.0) <= 0.024);
}

void TestConverter::variableFrameRate()
{
    // One second at 25 fps, then four at 12.5 fps: 75 source frames over 5 s.
    const QString source = path("vfr.mkv");
    // From frame 25 on, the frames are two ticks of 1/25 s apart: frame 26 is shown at tick 27,
    // the last one, 74, at tick 123. Without the vfr mode ffmpeg would fill the gaps with copies.
    QVERIFY(ffmpeg({"-f", "lavfi", "-i", "testsrc2=s=320x240:r=25", "-frames:v", "75", "-vf",
                    "setpts='if(lt(N,25),N,25+(N-25)*2)/25/TB'", "-fps_mode", "vfr", "-c:v",
                    "libx264", "-preset", "ultrafast", source}));
    auto input = inputFor(source);
    input->audioStreamId = -1;
    input->trimLength = 5;
    const QString video = path("vfr.vob");
    const Outcome done = convert(videoProfile(video, true, false), *input);
    QVERIFY(done.ended && !done.failed);
    // Five seconds at a steady 25 frames: the slow part has to be filled with repeated pictures.
    QCOMPARE(countFrames(video), 125);
    QCOMPARE(done.duration, 5.0);
}

void TestConverter::interlacedSource()
{
    const QString source = path("interlaced.mpg");
    // The setfield filter marks the frames as top field first, and the two flags make the encoder
    // code them as interlaced.
    QVERIFY(
        ffmpeg({"-f", "lavfi", "-i", "testsrc2=s=720x576:r=25", "-t", "2", "-vf", "setfield=tff",
                "-c:v", "mpeg2video", "-flags", "+ilme+ildct", "-top", "1", source}));
    for (int deinterlace : {0, 1}) {
        auto input = inputFor(source);
        input->audioStreamId = -1;
        // Overrides what inputFor took from the probe, so that both settings are tried on the same
        // source.
        input->effect.deinterlace = deinterlace;
        const QString video = path(QString("interlaced%1.vob").arg(deinterlace));
        const Outcome done = convert(videoProfile(video, true, false), *input);
        QVERIFY(done.ended && !done.failed);
        QCOMPARE(countFrames(video), 50);
        const QJsonObject v = firstStream(ffprobe(video));
        // ffprobe's "tt" stands for the top field coded and shown first: without deinterlacing the
        // field order of the source must survive.
        QCOMPARE(v.value("field_order").toString(), QString(deinterlace ? "progressive" : "tt"));
    }
}

void TestConverter::pictureChanges()
{
    // A white source, 16:9, letterboxed into a 4:3 frame: black bars above and below.
    const QString source = path("white.mp4");
    QVERIFY(ffmpeg({"-f", "lavfi", "-i", "color=c=white:s=640x360:r=25", "-t", "1", "-c:v",
                    "libx264", "-preset", "ultrafast", source}));
    QImage mark(64, 64, QImage::Format_ARGB32);
    mark.fill(QColor(0, 0, 0, 255));
    const QString markFile = path("mark.png");
    QVERIFY(mark.save(markFile));
    // Kept outside the loop, so that the pointer given to markFile stays valid through the
    // conversions.
    const QByteArray markPath = markFile.toUtf8();

    // One look and where to check it: probe is in pixels of the 720 x 576 output, and low and high
    // are the limits, both included, for the mean brightness there.
    struct Case
    {
        const char *name;
        int zoom;
        double brightness;
        bool watermark;
        QRect probe;
        double low, high;
    };
    const Case cases[] = {
        {"letterbox bar", ZoomLetterbox, 0, false, QRect(10, 10, 700, 50), 0, 20},
        {"letterbox middle", ZoomLetterbox, 0, false, QRect(10, 250, 700, 50), 220, 255},
        {"full frame", ZoomFull, 0, false, QRect(10, 10, 700, 50), 220, 255},
        {"pan and scan", ZoomPanScan, 0, false, QRect(10, 10, 700, 50), 220, 255},
        {"medium bar", ZoomMedium, 0, false, QRect(10, 4, 700, 20), 0, 20},
        {"darker", ZoomFull, -60, false, QRect(10, 250, 700, 50), 120, 190},
        // The mark lies at 80, 50, 64 x 40 source pixels: 90, 80, 72 x 64 in the 720 x 576
        // frame, however the picture is fitted (the letterboxed picture starts at line 72).
        {"watermark", ZoomFull, 0, true, QRect(98, 88, 56, 48), 100, 160},
        {"watermark letterboxed", ZoomLetterbox, 0, true, QRect(98, 88, 56, 48), 100, 160},
        {"beside watermark", ZoomFull, 0, true, QRect(300, 88, 48, 48), 220, 255},
    };
    for (const Case &c : cases) {
        auto input = inputFor(source);
        input->audioStreamId = -1;
        input->zoomMode = c.zoom;
        input->effect.brightness = c.brightness;
        if (c.watermark) {
            input->markFile = markPath.constData();
            // After the first field come position and size in source pixels, then the
            // transparency. Black at 50 over white gives about 127, the middle of the range from
            // 100 to 160.
            input->watermark = AVWaterMark{0, 80, 50, 64, 40, 50};
        }
        const QString video = path(QString("look_%1.vob").arg(QString(c.name).replace(' ', '_')));
        const Outcome done = convert(videoProfile(video, true, false), *input);
        QVERIFY2(done.ended && !done.failed, c.name);
        const double mean = meanLuma(video, 10, c.probe, 720, 576);
        QVERIFY2(mean >= c.low && mean <= c.high,
                 qPrintable(QString("%1: %2").arg(c.name).arg(mean)));
    }
}

void TestConverter::pauseContinue()
{
    const QString source = path("long.mp4");
    QVERIFY(ffmpeg({"-f", "lavfi", "-i", "testsrc2=s=640x360:r=25", "-t", "20", "-c:v", "libx264",
                    "-preset", "ultrafast", source}));
    auto input = inputFor(source);
    input->audioStreamId = -1;
    const QString video = path("paused.vob");
    COOutput output = videoProfile(video, true, true);
    // B pictures too: the encoders hold pictures back, and their GOPs must still join whole.
    FixedText::write(output.extraOptions, QByteArray(kDefaultVideoExtraOptions) + " -bf 2");

    QFFConverterWrapper converter;
    // No Init here, so this also shows that a converter accepts a task and runs without it.
    QVERIFY(converter.AddTask(&output, input.get()));
    QSignalSpy started(&converter, &QFFConverterWrapper::convertStarted);
    QSignalSpy paused(&converter, &QFFConverterWrapper::convertPaused);
    QSignalSpy progress(&converter, &QFFConverterWrapper::progressChanged);
    QSignalSpy stopped(&converter, &QFFConverterWrapper::convertStopped);
    converter.Start();
    // State 2 is running and 1 is paused. The state changes within the call, while the matching
    // signal may come later, which is why the signals are waited for.
    QCOMPARE(converter.ffConverterState(), 2);
    QTRY_COMPARE(started.count(), 1);
    converter.Pause();
    QCOMPARE(converter.ffConverterState(), 1);
    QTRY_COMPARE(paused.count(), 1);
    // Pictures already on their way are finished; then nothing moves.
    qint64 sizeWhilePaused = -1;
    // Looks at the file size every 200 ms until two readings agree, for 6 seconds at the most. The
    // start value -1 makes sure that at least one reading is taken.
    for (int i = 0; i < 30 && QFileInfo(video).size() != sizeWhilePaused; ++i) {
        sizeWhilePaused = QFileInfo(video).size();
        QTest::qWait(200);
    }
    const int progressWhilePaused = progress.count();
    QTest::qWait(500);
    QCOMPARE(QFileInfo(video).size(), sizeWhilePaused);
    QCOMPARE(progress.count(), progressWhilePaused);
    QCOMPARE(stopped.count(), 0);
    // Shows that the pause came before the end of the 20 seconds; otherwise the standstill would
    // prove nothing.
    QVERIFY(progress.isEmpty() || progress.last().at(0).toInt() < 20);
    converter.Continue();
    QCOMPARE(converter.ffConverterState(), 2);
    // Continue announces itself with convertStarted again, so the count goes to 2.
    QTRY_COMPARE(started.count(), 2);
    QVERIFY(stopped.wait(60000));
    QCOMPARE(stopped.count(), 1);
    QCOMPARE(stopped.at(0).at(0).toBool(), false);
    QCOMPARE(stopped.at(0).at(1).toBool(), false);
    QCOMPARE(countFrames(video), 500);
    // Long enough for every encoder to take several GOPs: the joined stream is one whole.
    checkLayout(video, true, 500);
    QVERIFY(progress.count() > 0);
    // Progress is in seconds of the stream, and the last report has to reach its full length.
    QCOMPARE(progress.last().at(0).toInt(), 20);
}

void TestConverter::stopEndsQuickly()
{
    auto input = inputFor(path("long.mp4"));
    input->audioStreamId = -1;
    const QString video = path("stopped.vob");
    const COOutput output = videoProfile(video, true, true);
    // Counted before the converter exists, as the number to return to after the stop.
    const int threadsBefore = threadCount();

    QFFConverterWrapper converter;
    QVERIFY(converter.AddTask(&output, input.get()));
    QSignalSpy stopped(&converter, &QFFConverterWrapper::convertStopped);
    QSignalSpy progress(&converter, &QFFConverterWrapper::progressChanged);
    converter.Start();
    // Waits for real progress, so that the stop hits running encoders and not the start-up.
    QTRY_VERIFY_WITH_TIMEOUT(progress.count() > 0, 20000);
    QElapsedTimer timer;
    timer.start();
    converter.Stop();
    // The caller is the GUI thread: it does not wait for the threads to end.
    QVERIFY2(timer.elapsed() < 50, qPrintable(QString::number(timer.elapsed())));
    QVERIFY(stopped.wait(1000));
    // When convertStopped arrives, the converter's threads must already be gone, not merely be
    // about to end.
    QCOMPARE(threadCount(), threadsBefore);
    QCOMPARE(stopped.count(), 1);
    // A stop on request is not a failure: the first argument is false, the second true.
    QCOMPARE(stopped.at(0).at(0).toBool(), false);
    QCOMPARE(stopped.at(0).at(1).toBool(), true);
    QTest::qWait(100);
    QCOMPARE(stopped.count(), 1);
    QVERIFY(!QFile::exists(video)); // a cut stream is not left behind as if it were whole
}

void TestConverter::deleteInsideStopped()
{
    auto input = inputFor(path("clip43.mp4"));
    input->audioStreamId = -1;
    const COOutput output = videoProfile(path("deleted.vob"), true, false);
    // A QPointer turns null when its object is deleted, which is how the wait below notices the
    // deletion.
    QPointer<QFFConverterWrapper> converter = new QFFConverterWrapper;
    QVERIFY(converter->AddTask(&output, input.get()));
    int calls = 0;
    connect(converter, &QFFConverterWrapper::convertStopped, this, [&](bool failed, bool) {
        ++calls;
        QVERIFY(!failed);
        // Deletes the sender in the middle of its own signal, so the converter may not touch its
        // members after emitting convertStopped. If the check above fails, the lambda returns
        // before this line and the wait below runs out.
        delete converter.data();
    });
    converter->Start();
    QTRY_VERIFY_WITH_TIMEOUT(converter.isNull(), 30000);
    // Gives events that were still queued for the deleted converter time to do harm or to come in
    // as a second call.
    QTest::qWait(100);
    QCOMPARE(calls, 1);
}

void TestConverter::badInput_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("output");
    QTest::addColumn<int>("videoStream");
    QTest::addColumn<QByteArray>("options");

    QTest::newRow("missing file") << "nothere.mp4"
                                  << "bad1.vob" << 0 << QByteArray(kDefaultVideoExtraOptions);
    QTest::newRow("unreadable stream") << "garbage.mp4"
                                       << "bad2.vob" << 0 << QByteArray(kDefaultVideoExtraOptions);
    QTest::newRow("no such stream") << "clip43.mp4"
                                    << "bad3.vob" << 7 << QByteArray(kDefaultVideoExtraOptions);
    // Stream 1 of this clip is its sound, so the id exists but is of the wrong kind.
    QTest::newRow("audio as video") << "clip43.mp4"
                                    << "bad4.vob" << 1 << QByteArray(kDefaultVideoExtraOptions);
    QTest::newRow("unknown option") << "clip43.mp4"
                                    << "bad5.vob" << 0 << QByteArray(" -nosuchoption 3");
    QTest::newRow("bad option value") << "clip43.mp4"
                                      << "bad6.vob" << 0 << QByteArray(" -bufsize lots");
    QTest::newRow("option without value") << "clip43.mp4"
                                          << "bad7.vob" << 0 << QByteArray(" -minrate");
    // /dev/full can be opened, but writes to it fail for want of space. The row after it fails
    // earlier, at creating the file.
    QTest::newRow("disk full") << "clip43.mp4"
                               << "/dev/full" << 0 << QByteArray(kDefaultVideoExtraOptions);
    QTest::newRow("unwritable folder")
        << "clip43.mp4"
        << "/proc/nope/out.vob" << 0 << QByteArray(kDefaultVideoExtraOptions);
}

void TestConverter::badInput()
{
    QFETCH(QString, source);
    QFETCH(QString, output);
    QFETCH(int, videoStream);
    QFETCH(QByteArray, options);

    // 50000 equal bytes under the name of a film: the file exists but holds nothing that can be
    // demuxed.
    QFile garbage(path("garbage.mp4"));
    QVERIFY(garbage.open(QIODevice::WriteOnly));
    garbage.write(QByteArray(50000, '\x5a'));
    garbage.close();

    const QString sourcePath = path(source);
    // A missing or unreadable source cannot fill a record, so that of a good clip is borrowed and
    // its path replaced below. The record then looks usable, and the failure has to come from the
    // file itself.
    auto input = QFile::exists(sourcePath) && source != "garbage.mp4"
                     ? inputFor(sourcePath)
                     : inputFor(path("clip43.mp4"));
    FixedText::write(input->path, "ufile:" + sourcePath.toUtf8());
    input->videoStreamId = videoStream;
    input->audioStreamId = -1;
    const QString outputPath = output.startsWith('/') ? output : path(output);
    COOutput profile = videoProfile(outputPath, true, false);
    FixedText::write(profile.extraOptions, options);
    const Outcome done = convert(profile, *input);
    QVERIFY(done.ended);
    QVERIFY(done.failed);
    QVERIFY(!done.stopped);
    QCOMPARE(done.duration, 0.0);
    // A failed conversion must not leave a partial file. The absolute paths are system places
    // outside the test folder and are left out.
    if (!output.startsWith('/'))
        QVERIFY(!QFile::exists(outputPath));
}

void TestConverter::mergedParts()
{
    // Three parts of two sources, each with its own trim and look, into one stream whose GOPs
    // count on across the joins.
    struct Part
    {
        const char *source;
        double start, length;
        double brightness;
    };
    const Part parts[] = {
        {"clip43.mp4", 0.5, 1.0, 0}, {"mute.mp4", 1.0, 2.0, -100}, {"clip43.mp4", 0.0, 1.2, 0}};
    // Records side by side in memory, as AddMergeTask takes a pointer to the first and a count.
    // Nothing may be added to the vector once that pointer is handed over.
    std::vector<CIInput> inputs;
    for (const Part &part : parts) {
        auto input = inputFor(path(part.source));
        input->audioStreamId = -1;
        input->trimStart = part.start;
        input->trimLength = part.length;
        input->effect.brightness = part.brightness;
        inputs.push_back(*input);
    }
    const QString video = path("merged.vob");
    const COOutput output = videoProfile(video, true, false);
    QFFConverterWrapper converter;
    QVERIFY(converter.Init(QString(), true, QSize(), 1));
    QVERIFY(converter.AddMergeTask(&output, int(inputs.size()), inputs.data()));
    QVERIFY(!converter.AddTask(&output, inputs.data())); // one task only
    QSignalSpy progress(&converter, &QFFConverterWrapper::progressChanged);
    QSignalSpy stopped(&converter, &QFFConverterWrapper::convertStopped);
    converter.Start();
    QVERIFY(stopped.wait(120000));
    QCOMPARE(stopped.at(0).at(0).toBool(), false);
    QCOMPARE(stopped.at(0).at(1).toBool(), false);
    // Lengths of 1.0, 2.0 and 1.2 s at 25 frames per second.
    const int frames = 25 + 50 + 30;
    QCOMPARE(countFrames(video), frames);
    QCOMPARE(converter.GetDuration(), frames / 25.0);
    // Each part ends with a GOP of its own (a short one is allowed); the time codes count on
    // across the joins, as one encoder's would.
    const StreamLayout layout = readLayout(video, 25);
    // Rounded up part by part: 25 frames need 2 GOPs of up to 15, 50 need 4 and 30 need 2.
    // checkLayout does not fit here, because it allows a short GOP only at the very end.
    QCOMPARE(layout.gops.size(), 2 + 4 + 2);
    int counted = 0;
    for (const GopInfo &gop : layout.gops) {
        QVERIFY(gop.closed);
        QVERIFY(gop.pictures > 0 && gop.pictures <= 15);
        // The first GOP of the second part must say 25, not 0.
        QCOMPARE(gop.timeCodeFrames, counted);
        counted += gop.pictures;
    }
    QCOMPARE(counted, frames);
    // Progress counts the whole stream, never backwards at a join.
    QVERIFY(!progress.isEmpty());
    for (int i = 1; i < progress.size(); ++i)
        QVERIFY(progress.at(i).at(0).toInt() >= progress.at(i - 1).at(0).toInt());
    // 105 frames last 4.2 s, reported in whole seconds.
    QCOMPARE(progress.last().at(0).toInt(), 4);
    // The second part is darker: its own effects, not the first part's.
    const QRect middle(200, 200, 300, 200);
    // Frame 10 is in the first part, which ends at frame 24, and frame 50 in the second, which
    // ends at 74.
    const double first = meanLuma(video, 10, middle, 720, 576);
    const double second = meanLuma(video, 50, middle, 720, 576);
    QVERIFY2(second < first - 20, qPrintable(QString("%1 %2").arg(first).arg(second)));
    QDir dir(m_dir.path());
    // The merge leaves no files of single parts beside the result.
    QVERIFY(dir.entryList({"merged.vob.part*"}).isEmpty());
}

void TestConverter::mergedAudio()
{
    std::vector<CIInput> inputs;
    for (double length : {1.0, 1.5}) {
        auto input = inputFor(path("clip43.mp4"));
        input->videoStreamId = -1;
        input->trimLength = length;
        inputs.push_back(*input);
    }
    const QString audio = path("merged.mp2");
    const COOutput output = audioProfile(audio, "mp2", 2, 192000);
    QFFConverterWrapper converter;
    QVERIFY(converter.AddMergeTask(&output, int(inputs.size()), inputs.data()));
    QSignalSpy stopped(&converter, &QFFConverterWrapper::convertStopped);
    converter.Start();
    QVERIFY(stopped.wait(60000));
    QCOMPARE(stopped.at(0).at(0).toBool(), false);
    // Each part ends on a whole MP2 frame of 24 ms.
    QVERIFY(qAbs(audioSeconds(audio) - 2.5) <= 0.05);
}

void TestConverter::mergeStoppedLeavesNothing()
{
    // Two sources of 20 seconds, long enough for the stop to come while the merge is still at
    // work.
    std::vector<CIInput> inputs;
    for (int i = 0; i < 2; ++i) {
        auto input = inputFor(path("long.mp4"));
        input->audioStreamId = -1;
        inputs.push_back(*input);
    }
    const QString video = path("mergestopped.vob");
    const COOutput output = videoProfile(video, true, false);
    QFFConverterWrapper converter;
    QVERIFY(converter.AddMergeTask(&output, 2, inputs.data()));
    QSignalSpy progress(&converter, &QFFConverterWrapper::progressChanged);
    QSignalSpy stopped(&converter, &QFFConverterWrapper::convertStopped);
    converter.Start();
    QTRY_VERIFY_WITH_TIMEOUT(progress.count() > 0, 20000);
    converter.Stop();
    QVERIFY(stopped.wait(5000));
    QCOMPARE(stopped.at(0).at(1).toBool(), true);
    QDir dir(m_dir.path());
    // The pattern covers the result itself as well as files whose names begin with its name.
    QVERIFY(dir.entryList({"mergestopped.vob*"}).isEmpty());
}

void TestConverter::previewPictures()
{
    // The pictures come at the preview size and show what is written.
    auto input = inputFor(path("long.mp4"));
    input->audioStreamId = -1;
    input->trimLength = 6;
    const COOutput output = videoProfile(path("previewed.vob"), true, false);
    QFFConverterWrapper converter;
    // Giving a size here is what switches the preview on.
    QVERIFY(converter.Init(QString(), true, QSize(200, 150), 1));
    QVERIFY(converter.isPreviewOn());
    QVERIFY(converter.AddTask(&output, input.get()));
    QSignalSpy pictures(&converter, &QFFConverterWrapper::gotOutputPicture);
    QSignalSpy stopped(&converter, &QFFConverterWrapper::convertStopped);
    converter.Start();
    QTRY_VERIFY_WITH_TIMEOUT(pictures.count() > 0, 20000);
    const QImage picture = pictures.at(0).at(0).value<QImage>();
    QCOMPARE(picture.size(), QSize(200, 150));
    QVERIFY(!picture.isNull() && picture.pixelColor(100, 75) != QColor(Qt::black));
    converter.TogglePreview();
    QVERIFY(!converter.isPreviewOn());
    QTest::qWait(50); // a picture already on its way is dropped
    // Taken after the wait, so from here on the number must not change until the conversion ends.
    const int shown = pictures.count();
    // The end may have come already while the pictures were looked at.
    QTRY_COMPARE_WITH_TIMEOUT(stopped.count(), 1, 60000);
    QCOMPARE(pictures.count(), shown);
    // Without a size there is no preview to switch on.
    QFFConverterWrapper quiet;
    QVERIFY(quiet.Init(QString(), true, QSize(0, 0), 1));
    quiet.TogglePreview();
    QVERIFY(!quiet.isPreviewOn());
}

void TestConverter::unwritableProfileIsLogged()
{
    auto input = inputFor(path("clip43.mp4"));
    COOutput output = videoProfile(path("both.vob"), true, false);
    // The converter does not write picture and sound into one stream. AddTask still accepts the
    // profile, and the refusal comes as a failed conversion with a message in the log.
    output.streamSelection = OutputStreams::VideoWithAudio;
    QFFConverterWrapper converter;
    QVERIFY(converter.AddTask(&output, input.get()));
    QSignalSpy log(&converter, &QFFConverterWrapper::gotOutputLog);
    QSignalSpy stopped(&converter, &QFFConverterWrapper::convertStopped);
    bool logFirst = false;
    // Looks at the log at the very moment of convertStopped: the one message has to be there
    // before the signal, so that a listener can show it at once.
    connect(&converter, &QFFConverterWrapper::convertStopped, this,
            [&] { logFirst = log.count() == 1; });
    converter.Start();
    QVERIFY(stopped.wait(10000));
    QCOMPARE(stopped.at(0).at(0).toBool(), true);
    QVERIFY(logFirst);
    QVERIFY2(log.at(0).at(0).toString().contains("stream selection"),
             qPrintable(log.at(0).at(0).toString()));
}

// Creates the application object that the event loops behind the waits depend on. The moc output
// is included below because the class with Q_OBJECT is defined in this source file.
QTEST_MAIN(TestConverter)
#include "tst_qffconverterwrapper.moc"
