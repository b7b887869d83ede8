// Preview benchmark: a 60 s 1920x1080 H.264/AAC clip played by the preview into two viewers (the
// source picture and the rendered one, as the title editor shows them) on a real X screen,
// against the ffmpeg program decoding and scaling the same clip to the same sizes at its own
// speed (-re), in the same run. Reports the pictures painted per second over the source rate,
// the A/V sync error of each painted picture against the sound output's clock (median and 95th
// percentile), CPU seconds per second of playback beside ffmpeg's, the longest gap of the GUI
// thread and the time from Play to the first picture.
//
//   xvfb-run -a preview_bench [work folder] [--seconds N]
//
// The sound goes to the silent output (a steady clock), as on a machine without a device.

#include "ffpreviewaudio.h"
#include "fixedtext.h"
#include "ovvideoviewer.h"
#include "qffpreviewwrapper.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPainter>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kSourceRate = 25;
const QSize kViewerSize(640, 360);

using Clock = std::chrono::steady_clock;

double cpuSeconds(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
           usage.ru_stime.tv_usec / 1e6;
}

bool run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        fprintf(stderr, "%s failed: %s\n", qPrintable(program),
                process.readAll().right(2000).constData());
        return false;
    }
    return true;
}

bool makeSource(const QString &path)
{
    if (QFileInfo(path).size() > 0)
        return true;
    printf("generating %s ...\n", qPrintable(path));
    fflush(stdout);
    return run("ffmpeg", {"-hide_banner", "-loglevel", "error",   "-y",
                          "-f",           "lavfi",     "-i",      "testsrc2=s=1920x1080:r=25:d=60",
                          "-f",           "lavfi",     "-i",      "sine=f=440:r=48000:d=60",
                          "-c:v",         "libx264",   "-preset", "veryfast",
                          "-pix_fmt",     "yuv420p",   "-c:a",    "aac",
                          "-b:a",         "192k",      path});
}

// The sound output's clock as the silent output keeps it: the frames it consumed, and when.
struct SoundClock
{
    std::mutex mutex;
    qint64 frames = 0;
    Clock::time_point at;
    bool running = false;

    double seconds()
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (!running)
            return 0;
        const double since = std::chrono::duration<double>(Clock::now() - at).count();
        return double(frames) / FfPreviewAudio::kSampleRate + std::min(since, 0.02);
    }
};

// A viewer that counts the new pictures it paints and how far each is from the sound clock.
class CountingViewer : public OvVideoViewer
{
public:
    CountingViewer(SoundClock *clock, QWidget *parent) : OvVideoViewer(parent), m_clock(clock) {}

    void show(const QImage &image, double seconds)
    {
        m_pendingTime = seconds;
        onUpdateVideo(image);
    }
    int painted = 0;
    std::vector<double> syncErrors; // seconds, picture time minus sound clock

protected:
    void paintEvent(QPaintEvent *event) override
    {
        OvVideoViewer::paintEvent(event);
        const qint64 key = currentImage().cacheKey();
        if (currentImage().isNull() || key == m_lastKey)
            return;
        m_lastKey = key;
        ++painted;
        if (m_clock)
            syncErrors.push_back(m_pendingTime - m_clock->seconds());
    }

private:
    SoundClock *m_clock;
    qint64 m_lastKey = 0;
    double m_pendingTime = 0;
};

double percentile(std::vector<double> values, double share)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t at = std::min(values.size() - 1, size_t(share * (values.size() - 1) + 0.5));
    return values[at];
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("DISCWRIGHT_AUDIO_OUTPUT", "none");
    QApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    double seconds = 60;
    const int secondsAt = arguments.indexOf("--seconds");
    if (secondsAt >= 0 && secondsAt + 1 < arguments.size()) {
        seconds = arguments.at(secondsAt + 1).toDouble();
        arguments.remove(secondsAt, 2);
    }
    const QString folder = arguments.value(0, QDir::tempPath() + "/preview_bench");
    QDir().mkpath(folder);
    const QString clip = folder + "/source_1080p25.mp4";
    if (!makeSource(clip))
        return 1;

    auto record = std::make_unique<CIInput>();
    std::memset(record.get(), 0, sizeof(CIInput));
    if (!QFFPreviewWrapper::GetFileInfo(clip, &record->mediaInfo))
        return 1;
    const AVFileMediaInfo &info = record->mediaInfo;
    writeInputPath(*record, "ufile:" + clip.toUtf8());
    record->effect.volume = 256;
    record->trimLength = std::min(seconds, info.duration);
    record->crop = {0, 0, info.width, info.height};
    record->zoomMode = ZoomLetterbox;
    record->videoStreamId = info.videoStreamId;
    record->audioStreamId = info.audio[0].streamId;

    SoundClock soundClock;
    FfPreviewAudio::setSilentTap([&soundClock](const int16_t *, int frames) {
        std::lock_guard<std::mutex> lock(soundClock.mutex);
        soundClock.frames += frames;
        soundClock.at = Clock::now();
        soundClock.running = true;
    });

    QWidget window;
    auto *layout = new QHBoxLayout(&window);
    auto *source = new CountingViewer(nullptr, &window);
    auto *rendered = new CountingViewer(&soundClock, &window);
    for (CountingViewer *viewer : {source, rendered}) {
        viewer->setFixedSize(kViewerSize);
        viewer->setInputVideo(kViewerSize);
        layout->addWidget(viewer);
    }
    window.show();
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 300)
        app.processEvents();

    // The GUI thread's longest wait between two turns of its event loop.
    qint64 longestGap = 0;
    QElapsedTimer gapClock;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(2);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        if (gapClock.isValid())
            longestGap = std::max(longestGap, gapClock.restart() - 2);
        else
            gapClock.start();
    });

    QFFPreviewWrapper preview;
    QElapsedTimer playClock;
    qint64 firstFrameMs = -1;
    bool ended = false;
    QObject::connect(&preview, &QFFPreviewWrapper::gotOutputRender, [&](double t) {
        QImage image;
        if (!preview.retrieveOutputRender(image))
            return;
        if (firstFrameMs < 0)
            firstFrameMs = playClock.elapsed();
        rendered->show(image, t);
    });
    QObject::connect(&preview, &QFFPreviewWrapper::gotOutputOriginal, [&](double t) {
        QImage image;
        if (preview.retrieveOutputOriginal(image))
            source->show(image, t);
    });
    QObject::connect(&preview, &QFFPreviewWrapper::previewStopped, [&] { ended = true; });
    if (!preview.Init(true, kViewerSize, kViewerSize, QSize(info.width & ~3, info.height & ~1),
                      false, 0, record.get())) {
        fprintf(stderr, "the preview refused the clip\n");
        return 1;
    }
    // Let the player open the file and decode its first picture, as a dialog's opening does.
    settle.restart();
    while (settle.elapsed() < 500)
        app.processEvents();

    tick.start();
    const double cpuBefore = cpuSeconds(RUSAGE_SELF);
    QElapsedTimer wall;
    wall.start();
    playClock.start();
    preview.Play();
    QEventLoop playing;
    QObject::connect(&preview, &QFFPreviewWrapper::previewStopped, &playing, &QEventLoop::quit);
    if (!ended)
        playing.exec();
    const double playSeconds = wall.elapsed() / 1000.0;
    const double cpu = cpuSeconds(RUSAGE_SELF) - cpuBefore;
    tick.stop();

    // ffmpeg decoding the same range and scaling it to the same two sizes, in real time.
    const QString size = QString("%1:%2").arg(kViewerSize.width()).arg(kViewerSize.height());
    const double childBefore = cpuSeconds(RUSAGE_CHILDREN);
    QElapsedTimer ffmpegWall;
    ffmpegWall.start();
    if (!run("ffmpeg", {"-hide_banner",
                        "-loglevel",
                        "error",
                        "-re",
                        "-t",
                        QString::number(record->trimLength),
                        "-i",
                        clip,
                        "-filter_complex",
                        "[0:v]split=2[a][b];[a]scale=" + size +
                            ",format=bgra[o1];[b]scale=" + size + ",format=bgra[o2]",
                        "-map",
                        "[o1]",
                        "-f",
                        "null",
                        "-",
                        "-map",
                        "[o2]",
                        "-f",
                        "null",
                        "-",
                        "-map",
                        "0:a",
                        "-ar",
                        "48000",
                        "-f",
                        "null",
                        "-"}))
        return 1;
    const double ffmpegSeconds = ffmpegWall.elapsed() / 1000.0;
    const double ffmpegCpu = cpuSeconds(RUSAGE_CHILDREN) - childBefore;

    std::vector<double> absolute;
    for (double error : rendered->syncErrors)
        absolute.push_back(std::fabs(error));
    const double played = record->trimLength;
    double load[3] = {};
    getloadavg(load, 3);
    printf("clip: %dx%d, %.0f s played into two %dx%d viewers (load average %.1f on %d cores)\n",
           info.width, info.height, played, kViewerSize.width(), kViewerSize.height(), load[0],
           QThread::idealThreadCount());
    printf("painted pictures per second over the source rate: rendered %.3f, source %.3f\n",
           rendered->painted / played / kSourceRate, source->painted / played / kSourceRate);
    printf("A/V sync error against the sound clock: median %.1f ms, 95th percentile %.1f ms "
           "(%zu pictures)\n",
           percentile(absolute, 0.5) * 1000, percentile(absolute, 0.95) * 1000, absolute.size());
    printf("CPU seconds per second of playback: preview %.3f, ffmpeg -re %.3f, ratio %.2f\n",
           cpu / playSeconds, ffmpegCpu / ffmpegSeconds,
           (cpu / playSeconds) / (ffmpegCpu / ffmpegSeconds));
    printf("longest GUI-thread gap: %lld ms\n", static_cast<long long>(longestGap));
    printf("Play to first picture: %lld ms\n", static_cast<long long>(firstFrameMs));
    if (arguments.contains("--threads")) {
        // Where the time went, thread by thread.
        const QDir tasks("/proc/self/task");
        for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile stat(tasks.filePath(task + "/stat"));
            if (!stat.open(QIODevice::ReadOnly))
                continue;
            const QByteArray text = stat.readAll();
            const int close = text.lastIndexOf(')');
            const QList<QByteArray> fields = text.mid(close + 2).split(' ');
            const double used = (fields.value(11).toLongLong() + fields.value(12).toLongLong()) /
                                double(sysconf(_SC_CLK_TCK));
            if (used > 0.2)
                printf("  thread %s %s: %.2f s\n", qPrintable(task),
                       text.mid(text.indexOf('(') + 1, close - text.indexOf('(') - 1).constData(),
                       used);
        }
    }
    FfPreviewAudio::setSilentTap(nullptr);
    return 0;
}
