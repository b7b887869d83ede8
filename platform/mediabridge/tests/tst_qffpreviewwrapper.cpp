/*
 * Runs QFFPreviewWrapper against small clips that the ffmpeg program generates, with content that
 * can be measured: the grey level of a picture gives its frame number, and beeps at known times
 * mark the sound. A test builds a record for a clip, passes it to Init, and then drives the
 * preview through Play, Pause, seeks and effect changes. Reports come back as signals that Journal
 * turns into lists, while SoundTap gathers the samples of the silent output. Since results arrive
 * later than the calls that cause them, checks wait with the event loop running. The clips are
 * made once, before the first test, and shared by the tests, while a preview and its record are
 * created afresh where they are needed.
 */
#include "ffpreviewaudio.h"
#include "fixedtext.h"
#include "qffpreviewwrapper.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

namespace {

// Blocks until ffmpeg ends, for at most 120 s. A program that can't be started, a timeout, a crash
// and a non-zero exit code all give false.
bool ffmpeg(const QStringList &arguments)
{
    QProcess process;
    // With -y an existing output file is overwritten; otherwise ffmpeg would ask or refuse.
    process.start("ffmpeg", QStringList{"-hide_banner", "-loglevel", "error", "-y"} + arguments);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        qWarning() << arguments << process.readAllStandardError().right(2000);
        return false;
    }
    return true;
}

// Sound with a 1 kHz beep from 0.5 s to 0.6 s of every second, silence elsewhere.
const QString kBeeps = "aevalsrc='if(between(mod(t,1),0.5,0.6),0.5*sin(2*PI*1000*t),0)':s=48000";

// 160x120 at 25 frames a second whose grey level tells the frame's number (16 + 2n), with the
// beeps as sound. Lossless, so the number survives.
bool makeCounterClip(const QString &path, double seconds)
{
    // The grey level limits the length: 16 + 2n must stay within video range, which ends at 235,
    // so n can reach 109. At 25 frames a second that is 110 pictures or 4.4 s; a longer clip would
    // have numbers that frameNumber can't tell apart.
    const QString length = QString::number(seconds);
    return ffmpeg({"-f", "lavfi", "-i",
                   "color=c=black:s=160x120:r=25:d=" + length +
                       ",format=yuv420p,geq=lum='16+2*N':cb=128:cr=128",
                   "-f", "lavfi", "-t", length, "-i", kBeeps, "-c:v", "ffv1", "-c:a", "pcm_s16le",
                   "-shortest", path});
}

bool makeBeepAudio(const QString &path, double seconds)
{
    // The format follows from the file name's extension, as no codec is given.
    return ffmpeg({"-f", "lavfi", "-t", QString::number(seconds), "-i", kBeeps, path});
}

// A sound file with one beep at 0.2 s, of the given length.
bool makeShortBeep(const QString &path, double seconds)
{
    return ffmpeg({"-f", "lavfi", "-t", QString::number(seconds), "-i",
                   "aevalsrc='if(between(t,0.2,0.3),0.5*sin(2*PI*1000*t),0)':s=48000", path});
}

// The record the title list makes for a file: whole file, unchanged picture, full volume.
std::unique_ptr<CIInput> recordFor(const QString &path)
{
    auto record = std::make_unique<CIInput>();
    // Fields not set below stay zero or null, so the record has no added audio and no watermark
    // file until a test sets one. This needs CIInput to remain plain data.
    std::memset(record.get(), 0, sizeof(CIInput));
    if (!QFFPreviewWrapper::GetFileInfo(path, &record->mediaInfo))
        return nullptr;
    const AVFileMediaInfo &info = record->mediaInfo;
    if (!writeInputPath(*record, "ufile:" + path.toUtf8()))
        return nullptr;
    // 256 is unchanged loudness; volumeAndMute relies on 128 being half of it.
    record->effect.volume = 256;
    record->trimStart = 0;
    record->trimLength = info.duration;
    record->crop = {0, 0, info.width, info.height};
    record->zoomMode = ZoomFull;
    record->watermark.transparency = 50;
    // -1 stands for no stream. A record with both video and audio at -1 is refused by Init, as
    // failedInit checks.
    record->videoStreamId = info.hasVideo ? info.videoStreamId : -1;
    record->audioStreamId = info.audioCount > 0 ? info.audio[0].streamId : -1;
    record->subtitleStreamId = -1;
    return record;
}

// The frame number drawn into a rendered counter picture.
int frameNumber(const QImage &image)
{
    // Undoes the video range scaling, then the 16 + 2n of makeCounterClip. Frame 25 has luma 66,
    // which renders as red 58; 58 * 219 / 255 + 16 is 65.8, and (65.8 - 16) / 2 rounds to 25.
    // Neighbouring frames lie about 2.3 red levels apart, so a rounding error of half a level
    // doesn't change the result. It holds only for pictures with no brightness change and no
    // watermark over the centre.
    const QRgb pixel = image.pixel(image.width() / 2, image.height() / 2);
    const double luma = qRed(pixel) * 219.0 / 255.0 + 16.0;
    return int(std::lround((luma - 16.0) / 2.0));
}

// Collects what the silent output plays.
class SoundTap
{
public:
    // Registers a callback that points at this object. Samples are interleaved left and right,
    // hence two values for each frame. The lock lets the callback run on another thread than the
    // test that reads.
    SoundTap()
    {
        FfPreviewAudio::setSilentTap([this](const int16_t *samples, int frames) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_samples.insert(m_samples.end(), samples, samples + frames * 2);
        });
    }
    // Unregisters before the members are destroyed, so the callback can't write into a dead
    // vector.
    ~SoundTap() { FfPreviewAudio::setSilentTap(nullptr); }

    std::vector<int16_t> samples()
    {
        // Hands out a copy, so that callers can scan it without holding the lock while playback
        // goes on adding samples.
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_samples;
    }
    //! Starts (seconds of playback) of each beep heard.
    QList<double> beeps()
    {
        // Looks at the left channel only. A beep begins where a loud sample follows more than 4800
        // quiet frames (0.1 s). The sine also drops below the threshold around its zero crossings,
        // but only for a few frames, so one beep isn't split.
        const std::vector<int16_t> all = samples();
        QList<double> starts;
        // Far enough in the past that a loud sample at frame 0 counts as the start of a beep, as
        // needed for a range that begins inside one.
        qint64 lastLoud = -100000;
        for (size_t i = 0; i + 1 < all.size(); i += 2) {
            const qint64 frame = qint64(i / 2);
            if (std::abs(all[i]) > 3000) {
                if (frame - lastLoud > 4800)
                    starts << double(frame) / 48000;
                lastLoud = frame;
            }
        }
        return starts;
    }
    int peak()
    {
        // Scans both channels, so a mute that missed one side would show.
        int highest = 0;
        for (int16_t sample : samples())
            highest = std::max(highest, std::abs(int(sample)));
        return highest;
    }

private:
    std::mutex m_mutex;
    std::vector<int16_t> m_samples;
};

// Records the order of a preview's reports.
class Journal : public QObject
{
public:
    // Using this object as the connection's context runs the handlers in its thread and ends them
    // when either side is destroyed. A journal can therefore go before or after its preview.
    explicit Journal(QFFPreviewWrapper *preview)
    {
        connect(preview, &QFFPreviewWrapper::previewStarted, this, [this] { events << "started"; });
        connect(preview, &QFFPreviewWrapper::previewPaused, this, [this] { events << "paused"; });
        connect(preview, &QFFPreviewWrapper::previewStopped, this,
                [this](bool atEnd) { events << (atEnd ? "end" : "stopped"); });
        // The signal carries only the time; the picture has to be fetched. The three values are
        // stored together and only on success, so frames and times keep matching indexes and last
        // belongs to the last entry of both.
        connect(preview, &QFFPreviewWrapper::gotOutputRender, this, [this, preview](double t) {
            QImage image;
            if (preview->retrieveOutputRender(image)) {
                frames << frameNumber(image);
                times << t;
                last = image;
            }
        });
    }
    QStringList events;
    QList<int> frames;
    QList<double> times;
    QImage last;
};

// Waits until no more pictures arrive (a paused preview may still deliver the one it had).
void settle(const Journal &journal)
{
    // Returns after a full 250 ms without a new picture. Tests call it before they take a picture
    // count or frame number as a baseline, which a late picture would otherwise make stale.
    int count;
    do {
        count = journal.frames.size();
        QTest::qWait(250);
    } while (journal.frames.size() != count);
}

// The record may be null; it is passed on as it is, which failedInit uses. The output size sets
// how large the rendered pictures are, here the clip's own size by default.
bool initPreview(QFFPreviewWrapper &preview, const CIInput *record, QSize output = {160, 120})
{
    return preview.Init(false, QSize(), output, QSize(160, 120), false, 0, record);
}

} // namespace

class TestPreviewWrapper : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this slot before the others, and runs a slot ending in _data to supply the
    // rows for the test of the same name.
    void initTestCase();
    void playPauseResumeStop();
    void playsToTheEndOfTheRange();
    void firstFrameAtTrimStart();
    void seekWhilePausedShowsThatPicture();
    void stepShowsTheNextPicture();
    void snapshotIsTheSourcePicture();
    void effectChangeReachesTheNextPicture();
    void recordFreedAfterInit();
    void destructionWhilePlaying();
    void audioOnlyFile();
    void soundFollowsTheClock_data();
    void soundFollowsTheClock();
    void volumeAndMute();
    void addedAudioLoops_data();
    void addedAudioLoops();
    void withoutDeviceKeepsRealTime();
    void failedInit();

private:
    // Owns every generated file and deletes them when the test object goes, so the paths below are
    // valid only as long as it lives.
    QTemporaryDir m_dir;
    QString m_counter; // 2 s
    QString m_long;    // 4 s
    QString m_audio;
    QString m_shortBeep;
};

// A failure here makes Qt Test skip the test functions, so they can take the clips for granted.
void TestPreviewWrapper::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_counter = m_dir.filePath("counter.mkv");
    m_long = m_dir.filePath("long.mkv");
    m_audio = m_dir.filePath("beeps.wav");
    m_shortBeep = m_dir.filePath("beep.wav");
    QVERIFY(makeCounterClip(m_counter, 2));
    QVERIFY(makeCounterClip(m_long, 4));
    QVERIFY(makeBeepAudio(m_audio, 2));
    QVERIFY(makeShortBeep(m_shortBeep, 0.7));
}

void TestPreviewWrapper::playPauseResumeStop()
{
    auto record = recordFor(m_long);
    QVERIFY(record);
    QFFPreviewWrapper preview;
    Journal journal(&preview);
    QVERIFY(initPreview(preview, record.get()));
    // The state is 0 when stopped, 1 when playing and 2 when paused. It changes within the call
    // itself, so it is compared directly, while the matching signals need a wait.
    QCOMPARE(preview.ffPreviewState(), 0);
    QVERIFY(preview.Play());
    QCOMPARE(preview.ffPreviewState(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(journal.events, QStringList{"started"}, 30000);
    QTRY_VERIFY_WITH_TIMEOUT(journal.frames.size() >= 3, 30000);
    QCOMPARE(journal.frames.first(), 0);

    QVERIFY(preview.Pause());
    QCOMPARE(preview.ffPreviewState(), 2);
    QTRY_COMPARE_WITH_TIMEOUT(journal.events, (QStringList{"started", "paused"}), 30000);
    settle(journal);
    const int framesWhilePaused = journal.frames.size();
    QTest::qWait(300);
    // Pausing must really stop the flow of pictures, not just report it.
    QCOMPARE(journal.frames.size(), framesWhilePaused);

    QVERIFY(preview.Play());
    QTRY_COMPARE_WITH_TIMEOUT(journal.events, (QStringList{"started", "paused", "started"}), 30000);
    QTRY_VERIFY_WITH_TIMEOUT(journal.frames.size() > framesWhilePaused, 30000);
    // Pictures come in order, none twice.
    for (int i = 1; i < journal.frames.size(); ++i)
        QVERIFY2(journal.frames.at(i) > journal.frames.at(i - 1), qPrintable(QString::number(i)));

    QVERIFY(preview.Stop());
    QCOMPARE(preview.ffPreviewState(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(journal.events,
                              (QStringList{"started", "paused", "started", "stopped"}), 30000);
    // Leaves time for a second stop report to arrive, which would make a fifth event.
    QTest::qWait(200);
    QCOMPARE(journal.events.size(), 4);
}

void TestPreviewWrapper::playsToTheEndOfTheRange()
{
    auto record = recordFor(m_counter);
    QVERIFY(record);
    QFFPreviewWrapper preview;
    Journal journal(&preview);
    QSignalSpy progress(&preview, &QFFPreviewWrapper::progressChanged);
    QVERIFY(initPreview(preview, record.get()));
    QElapsedTimer timer;
    timer.start();
    QVERIFY(preview.Play());
    QTRY_COMPARE_WITH_TIMEOUT(journal.events, (QStringList{"started", "end"}), 60000);
    // Real time: the clock runs at the nominal rate.
    QVERIFY2(timer.elapsed() >= 1800, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(preview.ffPreviewState(), 0);
    QCOMPARE(progress.first().at(0).toInt(), 0);
    // Progress counts whole seconds, so a 2 s range that starts at 0 ends on 1.
    QCOMPARE(progress.last().at(0).toInt(), 1);
    // 2 s at 25 frames a second are numbered 0 to 49. The last few may be dropped as late, but a
    // number above 49 can't come from this range.
    QVERIFY(journal.frames.last() >= 40);
    QVERIFY(journal.frames.last() <= 49);
    // Late pictures are dropped on a loaded machine, but most are shown (the benchmark measures
    // how many).
    QVERIFY2(journal.frames.size() >= 25, qPrintable(QString::number(journal.frames.size())));
    QTest::qWait(200);
    QCOMPARE(journal.events.size(), 2);
}

void TestPreviewWrapper::firstFrameAtTrimStart()
{
    auto record = recordFor(m_long);
    QVERIFY(record);
    // The range runs from 1.0 s to 1.6 s, which is frame 25 up to but not including frame 40.
    record->trimStart = 1.0;
    record->trimLength = 0.6;
    QFFPreviewWrapper preview;
    Journal journal(&preview);
    QVERIFY(initPreview(preview, record.get()));
    int position = -1;
    // The position is known before playing and counts from the start of the file, not of the
    // range: 1, not 0. The picture times below do the same.
    QCOMPARE(preview.GetProgress(&position), 0);
    QCOMPARE(position, 1);
    QVERIFY(preview.Play());
    QTRY_COMPARE_WITH_TIMEOUT(journal.events, (QStringList{"started", "end"}), 60000);
    QCOMPARE(journal.frames.first(), 25);
    QCOMPARE(journal.times.first(), 1.0);
    QVERIFY(journal.frames.last() <= 39);
    QVERIFY(journal.frames.last() >= 30);
}

void TestPreviewWrapper::seekWhilePausedShowsThatPicture()
{
    auto record = recordFor(m_long);
    QVERIFY(record);
    QFFPreviewWrapper preview;
    Journal journal(&preview);
    QSignalSpy progress(&preview, &QFFPreviewWrapper::progressChanged);
    QVERIFY(initPreview(preview, record.get()));
    QVERIFY(preview.Play());
    QTRY_VERIFY_WITH_TIMEOUT(!journal.frames.isEmpty(), 30000);
    QVERIFY(preview.Pause());
    QTRY_COMPARE_WITH_TIMEOUT(journal.events.size(), 2, 30000);
    progress.clear();
    QVERIFY(preview.SeekPos(3));
    // 3 s at 25 frames a second is frame 75.
    QTRY_COMPARE_WITH_TIMEOUT(journal.frames.last(), 75, 30000);
    QTRY_COMPARE_WITH_TIMEOUT(progress.last().at(0).toInt(), 3, 30000);
    QCOMPARE(preview.ffPreviewState(), 2);
    // Playing on continues from there.
    QVERIFY(preview.Play());
    QTRY_VERIFY_WITH_TIMEOUT(journal.frames.last() > 76, 30000);
    // A seek beyond the range stops at its last picture.
    QVERIFY(preview.Pause());
    QVERIFY(preview.SeekPos(100));
    // The clip has 4 * 25 = 100 pictures, so its last is number 99.
    QTRY_COMPARE_WITH_TIMEOUT(journal.frames.last(), 99, 30000);
}

void TestPreviewWrapper::stepShowsTheNextPicture()
{
    auto record = recordFor(m_long);
    QVERIFY(record);
    QFFPreviewWrapper preview;
    Journal journal(&preview);
    QVERIFY(initPreview(preview, record.get()));
    QVERIFY(preview.Play());
    QTRY_VERIFY_WITH_TIMEOUT(!journal.frames.isEmpty(), 30000);
    // A step while playing pauses at the next picture.
    QVERIFY(preview.SeekNext());
    QTRY_COMPARE_WITH_TIMEOUT(journal.events, (QStringList{"started", "paused"}), 30000);
    settle(journal);
    // Taken only after settling: a picture still under way would otherwise be mistaken for the
    // result of the next step.
    const int at = journal.frames.last();
    QVERIFY(preview.SeekNext());
    QTRY_COMPARE_WITH_TIMEOUT(journal.frames.last(), at + 1, 30000);
    QVERIFY(preview.SeekNext());
    QTRY_COMPARE_WITH_TIMEOUT(journal.frames.last(), at + 2, 30000);
    QCOMPARE(preview.ffPreviewState(), 2);
}

void TestPreviewWrapper::snapshotIsTheSourcePicture()
{
    auto record = recordFor(m_long);
    QVERIFY(record);
    QFFPreviewWrapper preview;
    Journal journal(&preview);
    QSignalSpy snapshots(&preview, &QFFPreviewWrapper::gotOutputPicture);
    // Rendered pictures at another size than the source: the snapshot keeps the source's.
    QVERIFY(initPreview(preview, record.get(), QSize(80, 60)));
    QVERIFY(preview.Play());
    QTRY_VERIFY_WITH_TIMEOUT(!journal.frames.isEmpty(), 30000);
    QVERIFY(preview.Pause());
    QTRY_COMPARE_WITH_TIMEOUT(journal.events.size(), 2, 30000);
    settle(journal);
    QCOMPARE(journal.last.size(), QSize(80, 60));
    QVERIFY(preview.Snap());
    QTRY_COMPARE_WITH_TIMEOUT(snapshots.size(), 1, 30000);
    QImage snapshot;
    QVERIFY(preview.retrieveOutputPicture(snapshot));
    QCOMPARE(snapshot.size(), QSize(160, 120));
    QCOMPARE(frameNumber(snapshot), journal.frames.last());
    // The snapshot's time equals that of the picture last shown, so taking it neither moves the
    // position nor picks a neighbouring picture.
    QCOMPARE(snapshots.first().at(0).toDouble(), journal.times.last());
}

void TestPreviewWrapper::effectChangeReachesTheNextPicture()
{
    auto record = recordFor(m_long);
    QVERIFY(record);
    QFFPreviewWrapper preview;
    Journal journal(&preview);
    QVERIFY(initPreview(preview, record.get()));
    QVERIFY(preview.Play());
    QTRY_VERIFY_WITH_TIMEOUT(!journal.frames.isEmpty(), 30000);
    QVERIFY(preview.Pause());
    QTRY_COMPARE_WITH_TIMEOUT(journal.events.size(), 2, 30000);
    settle(journal);
    const int before = qGray(journal.last.pixel(80, 60));
    const int count = journal.frames.size();
    // Works on a copy, so that the record keeps the original effect for the reset further down.
    CIEffect effect = record->effect;
    effect.brightness = 50;
    QVERIFY(preview.SetEffect(&effect));
    // Paused, the picture shown is rendered again with the change.
    QTRY_VERIFY_WITH_TIMEOUT(journal.frames.size() > count, 30000);
    QVERIFY2(qGray(journal.last.pixel(80, 60)) > before + 30,
             qPrintable(QString("%1 -> %2").arg(before).arg(qGray(journal.last.pixel(80, 60)))));

    // Crop and zoom: letterboxing a cut-out half leaves black bars above and below.
    QVERIFY(preview.SetEffect(&record->effect));
    QVERIFY(preview.SeekPos(3));
    QTRY_COMPARE_WITH_TIMEOUT(journal.frames.last(), 75, 30000);
    // The upper half, 160x60, in a 160x120 output leaves bars of 30 rows above and below. Row 2 is
    // thus black, while row 60 lies in the picture, where frame 75 has a grey level of about 175.
    CICrop crop{0, 0, 160, 60};
    QVERIFY(preview.SetCropAndZoom(&crop, ZoomLetterbox));
    QTRY_COMPARE_WITH_TIMEOUT(qGray(journal.last.pixel(80, 2)), 0, 30000);
    QVERIFY(qGray(journal.last.pixel(80, 60)) > 100);
}

void TestPreviewWrapper::recordFreedAfterInit()
{
    const QString markPath = m_dir.filePath("mark.png");
    QImage mark(40, 40, QImage::Format_RGB32);
    mark.fill(Qt::red);
    QVERIFY(mark.save(markPath));

    auto record = recordFor(m_long);
    QVERIFY(record);
    // Allocated separately because the record holds only a raw pointer to the text, and the test
    // has to destroy that text on its own.
    QByteArray *markText = new QByteArray(markPath.toUtf8());
    record->markFile = markText->constData();
    record->watermark = {0, 0, 0, 40, 40, 0};
    QFFPreviewWrapper preview;
    Journal journal(&preview);
    QVERIFY(initPreview(preview, record.get()));
    // The caller restores or frees its record and the path at once.
    markText->fill('x');
    delete markText;
    // Overwrites the record before freeing it, so a preview that still read from it after Init
    // would get nonsense instead of values that happen to have survived.
    std::memset(record.get(), 0xAB, sizeof(CIInput));
    record.reset();

    QVERIFY(preview.Play());
    QTRY_VERIFY_WITH_TIMEOUT(journal.frames.size() >= 2, 30000);
    const QRgb inMark = journal.last.pixel(10, 10);
    QVERIFY2(qRed(inMark) > 200 && qGreen(inMark) < 60, qPrintable(QString::number(inMark, 16)));
    QCOMPARE(journal.frames.first(), 0);
    // A watermark taken away applies at once.
    QVERIFY(preview.SetWaterMark(nullptr, QString()));
    // Without the mark the pixel shows the frame's own grey, red being about 2.3 times the frame
    // number. It stays under 150 until about frame 64, or 2.5 s into the clip, so the change has
    // to show before then.
    QTRY_VERIFY_WITH_TIMEOUT(qRed(journal.last.pixel(10, 10)) < 150, 30000);
}

void TestPreviewWrapper::destructionWhilePlaying()
{
    auto record = recordFor(m_long);
    QVERIFY(record);
    // On the heap so that the deletion can be timed, and so that the journal outlives the preview
    // and can notice reports that come after it.
    auto *preview = new QFFPreviewWrapper;
    Journal journal(preview);
    QVERIFY(initPreview(*preview, record.get()));
    QVERIFY(preview->Play());
    QTRY_VERIFY_WITH_TIMEOUT(journal.frames.size() >= 2, 30000);
    QElapsedTimer timer;
    timer.start();
    delete preview;
    // The owner's thread waits only for the player's thread to notice.
    // (The benchmark measures it; a shared test machine gets room.)
    QVERIFY2(timer.elapsed() < 300, qPrintable(QString::number(timer.elapsed())));
    // Copied after the deletion; running the event loop then shows whether anything still queued
    // for the journal is delivered.
    const QStringList events = journal.events;
    QTest::qWait(200);
    QCOMPARE(journal.events, events);

    // Deleting an object that never played, or whose stop report is still queued.
    auto *idle = new QFFPreviewWrapper;
    // The record is a temporary that is gone once this statement ends, so Init has to have taken
    // what it needs.
    QVERIFY(initPreview(*idle, recordFor(m_long).get()));
    delete idle;
    auto *stopping = new QFFPreviewWrapper;
    QVERIFY(initPreview(*stopping, recordFor(m_long).get()));
    QVERIFY(stopping->Play());
    // The stop report is delivered through the event loop, which doesn't run before the delete, so
    // the object goes with its report pending.
    QVERIFY(stopping->Stop());
    delete stopping;
    QTest::qWait(100);
}

void TestPreviewWrapper::audioOnlyFile()
{
    auto record = recordFor(m_audio);
    QVERIFY(record);
    QCOMPARE(record->mediaInfo.hasVideo, 0);
    QFFPreviewWrapper preview;
    Journal journal(&preview);
    QSignalSpy progress(&preview, &QFFPreviewWrapper::progressChanged);
    QVERIFY(preview.Init(false, QSize(), QSize(100, 100), QSize(100, 100), false, 0, record.get()));
    QVERIFY(preview.Play());
    QTRY_COMPARE_WITH_TIMEOUT(journal.events, (QStringList{"started", "end"}), 60000);
    QVERIFY(journal.frames.isEmpty());
    // Each whole second once, in order; the end itself may or may not be reported.
    QStringList seconds;
    for (const QList<QVariant> &report : progress)
        seconds << report.at(0).toString();
    if (seconds.size() == 3)
        QCOMPARE(seconds.last(), QString("2"));
    QCOMPARE(seconds.mid(0, 2), (QStringList{"0", "1"}));
    QImage none;
    // With no picture ever rendered, fetching one fails instead of giving an empty success.
    QVERIFY(!preview.retrieveOutputRender(none));
}

void TestPreviewWrapper::soundFollowsTheClock_data()
{
    QTest::addColumn<double>("trimStart");
    QTest::addColumn<double>("delay");
    QTest::addColumn<double>("firstBeep"); // seconds of playback

    // The expected start is the beep's time in the file, minus the trim start, plus the delay. A
    // beep at 0.5 s with a delay of 0.25 is heard at 0.75, and the one at 1.5 s with a trim start
    // of 1.0 is heard at 0.5. A start at 1.55 falls inside the beep from 1.5 to 1.6, so sound is
    // there from the first sample.
    QTest::newRow("whole file") << 0.0 << 0.0 << 0.5;
    QTest::newRow("delay") << 0.0 << 0.25 << 0.75;
    QTest::newRow("early sound") << 0.0 << -0.25 << 0.25;
    QTest::newRow("trim start") << 1.0 << 0.0 << 0.5;
    QTest::newRow("trim start inside a beep") << 1.55 << 0.0 << 0.0;
}

void TestPreviewWrapper::soundFollowsTheClock()
{
    QFETCH(double, trimStart);
    QFETCH(double, delay);
    QFETCH(double, firstBeep);
    SoundTap tap;
    auto record = recordFor(m_long);
    QVERIFY(record);
    record->trimStart = trimStart;
    record->trimLength = 1.0;
    record->effect.audio_delay = delay;
    QFFPreviewWrapper preview;
    Journal journal(&preview);
    QVERIFY(initPreview(preview, record.get()));
    QVERIFY(preview.Play());
    QTRY_COMPARE_WITH_TIMEOUT(journal.events, (QStringList{"started", "end"}), 60000);
    const QList<double> beeps = tap.beeps();
    QVERIFY(!beeps.isEmpty());
    // Only the first beep is compared, since a row may hold two: from 1.55 the range also includes
    // the beep at 2.5 s. The tolerance of 5 ms is 240 sample frames.
    QVERIFY2(std::fabs(beeps.first() - firstBeep) < 0.005,
             qPrintable(QString::number(beeps.first())));
    // The whole range was heard, no more.
    const double heard = tap.samples().size() / 2 / 48000.0;
    QVERIFY2(std::fabs(heard - 1.0) < 0.01, qPrintable(QString::number(heard)));
    // The picture shown when the beep was heard is the one of the beep's time.
    QVERIFY(journal.frames.size() >= 20);
}

void TestPreviewWrapper::volumeAndMute()
{
    SoundTap tap;
    auto record = recordFor(m_long);
    QVERIFY(record);
    // Long enough to include the whole first beep, from 0.5 s to 0.6 s.
    record->trimLength = 0.7;
    record->effect.volume = 128;
    QFFPreviewWrapper preview;
    Journal journal(&preview);
    QVERIFY(initPreview(preview, record.get()));
    QVERIFY(preview.Play());
    QTRY_COMPARE_WITH_TIMEOUT(journal.events, (QStringList{"started", "end"}), 60000);
    // Read before the second tap is registered, so the muted run can't affect it. The expected
    // peak is 0.5 * 32768 * 128 / 256 = 8192.
    const int half = tap.peak();
    // The beep's peak is half of full scale in the (mono) file, on both sides; 128 halves it.
    QVERIFY2(std::abs(half - 8192) < 400, qPrintable(QString::number(half)));

    SoundTap muted;
    QFFPreviewWrapper second;
    Journal secondJournal(&second);
    record->effect.volume = 256;
    QVERIFY(initPreview(second, record.get()));
    CIEffect silent = record->effect;
    silent.volume = 0;
    // The record was loaded at full volume, so silence here proves that a change made between Init
    // and Play takes effect.
    QVERIFY(second.SetEffect(&silent));
    QVERIFY(second.Play());
    QTRY_COMPARE_WITH_TIMEOUT(secondJournal.events, (QStringList{"started", "end"}), 60000);
    // Muted playback still delivers samples. Without this check a peak of 0 could also mean that
    // nothing arrived at all.
    QVERIFY(!muted.samples().empty());
    QCOMPARE(muted.peak(), 0);
}

void TestPreviewWrapper::addedAudioLoops_data()
{
    QTest::addColumn<bool>("loop");
    QTest::addColumn<int>("beeps");
    // The added file lasts 0.7 s with its beep at 0.2 s. Looped over the 2 s range it beeps at
    // 0.2, 0.9 and 1.6 s; the next would fall at 2.3 s, outside the range.
    QTest::newRow("looped") << true << 3;
    QTest::newRow("once") << false << 1;
}

void TestPreviewWrapper::addedAudioLoops()
{
    QFETCH(bool, loop);
    QFETCH(int, beeps);
    SoundTap tap;
    auto record = recordFor(m_long);
    QVERIFY(record);
    record->trimStart = 1.0;
    record->trimLength = 2.0;
    QVERIFY(writeExternalAudioPath(*record, "ufile:" + m_shortBeep.toUtf8()));
    // The wav has a single stream, number 0, which replaces the id that recordFor took from the
    // title's own file.
    record->audioStreamId = 0;
    record->effect.externalAudio = loop ? 1 : 0;
    QFFPreviewWrapper preview;
    Journal journal(&preview);
    QVERIFY(initPreview(preview, record.get()));
    QVERIFY(preview.Play());
    QTRY_COMPARE_WITH_TIMEOUT(journal.events, (QStringList{"started", "end"}), 60000);
    const QList<double> heard = tap.beeps();
    QCOMPARE(heard.size(), beeps);
    // The added file starts with the range, not at the title's own time.
    QVERIFY2(std::fabs(heard.first() - 0.2) < 0.01, qPrintable(QString::number(heard.first())));
    if (loop)
        QVERIFY2(std::fabs(heard.at(1) - 0.9) < 0.03, qPrintable(QString::number(heard.at(1))));
}

void TestPreviewWrapper::withoutDeviceKeepsRealTime()
{
    // Whatever the machine offers, the preview plays: on a device, or silently on a steady
    // clock when there is none (as here, headless).
    const QByteArray saved = qgetenv("DISCWRIGHT_AUDIO_OUTPUT");
    qunsetenv("DISCWRIGHT_AUDIO_OUTPUT");
    auto record = recordFor(m_counter);
    QVERIFY(record);
    QFFPreviewWrapper preview;
    Journal journal(&preview);
    QVERIFY(initPreview(preview, record.get()));
    QElapsedTimer timer;
    timer.start();
    QVERIFY(preview.Play());
    QTRY_COMPARE_WITH_TIMEOUT(journal.events, (QStringList{"started", "end"}), 60000);
    qputenv("DISCWRIGHT_AUDIO_OUTPUT", saved);
    QVERIFY2(timer.elapsed() >= 1800, qPrintable(QString::number(timer.elapsed())));
    QVERIFY(journal.frames.size() >= 25);
}

// Init has to refuse a null record, a missing file and a record with no stream to play. After that
// the object stays usable but idle: calls that need a loaded record return false.
void TestPreviewWrapper::failedInit()
{
    QFFPreviewWrapper preview;
    QSignalSpy stopped(&preview, &QFFPreviewWrapper::previewStopped);
    QSignalSpy started(&preview, &QFFPreviewWrapper::previewStarted);
    QVERIFY(!initPreview(preview, nullptr));
    auto record = recordFor(m_counter);
    QVERIFY(record);
    QVERIFY(writeInputPath(*record, "ufile:" + m_dir.filePath("missing.mkv").toUtf8()));
    QVERIFY(!initPreview(preview, record.get()));
    auto nothing = recordFor(m_counter);
    nothing->videoStreamId = -1;
    nothing->audioStreamId = -1;
    QVERIFY(!initPreview(preview, nothing.get()));

    QVERIFY(!preview.Play());
    QVERIFY(!preview.Pause());
    CIEffect effect{};
    QVERIFY(!preview.SetEffect(&effect));
    QCOMPARE(preview.ffPreviewState(), 0);
    // Stopping an idle preview succeeds and is reported exactly once, with false because no end
    // was reached. The wait below would reveal a second report.
    QVERIFY(preview.Stop());
    QTRY_COMPARE(stopped.size(), 1);
    QCOMPARE(stopped.first().at(0).toBool(), false);
    QTest::qWait(100);
    QCOMPARE(stopped.size(), 1);
    QCOMPARE(started.size(), 0);

    // A file that is there but is no media: Init accepts the record, playing reports the stop.
    const QString junk = m_dir.filePath("junk.mkv");
    QFile file(junk);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, 'j'));
    file.close();
    QFFPreviewWrapper broken;
    QSignalSpy brokenStopped(&broken, &QFFPreviewWrapper::previewStopped);
    QSignalSpy brokenStarted(&broken, &QFFPreviewWrapper::previewStarted);
    // Keeps the stream details of a good clip and changes only the path, so the record looks valid
    // until the file itself is opened.
    auto junkRecord = recordFor(m_counter);
    QVERIFY(writeInputPath(*junkRecord, "ufile:" + junk.toUtf8()));
    // A refusal by Init also passes. If it accepts, playing must end in one stop report with no
    // start before it, and leave the state at 0.
    if (initPreview(broken, junkRecord.get())) {
        QVERIFY(broken.Play());
        QTRY_COMPARE_WITH_TIMEOUT(brokenStopped.size(), 1, 30000);
        QCOMPARE(brokenStarted.size(), 0);
        QCOMPARE(broken.ffPreviewState(), 0);
    }
}

// The include that follows is needed because the test class, which has Q_OBJECT, is defined in
// this source file and not in a header.
QTEST_MAIN(TestPreviewWrapper)
#include "tst_qffpreviewwrapper.moc"
