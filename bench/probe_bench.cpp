// Probes a folder of media clips with thumbnails, as the file loading thread does, and compares
// the rate with ffprobe run once per file (and with ffprobe plus an ffmpeg thumbnail, the
// command-line equivalent of the whole job).
//
//   probe_bench [folder] [rounds]    (5 rounds when not given; medians, with the load)
//
// Without a folder, a set of clips is generated into a temporary one first.

#include "qffpreviewwrapper.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// Returns true only for a process that starts, ends within two minutes and exits with code 0. A
// timeout, a crash and a program that is not installed all give false, so callers need no separate
// check for the tool.
bool run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The output is discarded at the source, so no pipe has to be drained while waiting and the
    // JSON that ffprobe writes costs this process nothing. Error messages still reach the console.
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(program, arguments);
    return process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// Writes eight clips of each of the four kinds, 32 files, and stops at the first one ffmpeg cannot
// make. The index varies size, length and tone, so the files of one kind differ from each other.
bool generateClips(const QString &folder)
{
    struct Clip
    {
        const char *name;
        QStringList encode;
    };
    // Shared by the MP4 and the MKV entry, which differ only in container and sound codec.
    const QStringList h264{"-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p"};
    const QList<Clip> kinds{
        {"h264_%1.mp4", h264 + QStringList{"-c:a", "aac"}},
        {"mpeg2_%1.mpg", {"-c:v", "mpeg2video", "-c:a", "mp2", "-f", "vob"}},
        {"h264_%1.mkv", h264 + QStringList{"-c:a", "ac3"}},
        {"mpeg4_%1.avi", {"-c:v", "mpeg4", "-c:a", "mp3"}},
    };
    for (int i = 0; i < 8; ++i) {
        for (const Clip &clip : kinds) {
            const QString size = i % 2 ? "1280x720" : "640x480";
            // Lengths run from 4 to 8 seconds and then start again: index 4 gives 8 s, index 5
            // gives 4 s and index 7 gives 6 s.
            const QString duration = QString::number(4 + i % 5);
            QStringList arguments{
                "-hide_banner",
                "-loglevel",
                "error",
                "-y",
                "-f",
                "lavfi",
                "-i",
                QString("testsrc2=size=%1:rate=25:duration=%2").arg(size, duration),
                "-f",
                "lavfi",
                "-i",
                QString("sine=frequency=%1:sample_rate=48000:duration=%2")
                    .arg(200 + 50 * i)
                    .arg(duration)};
            // The encoder options must stand between the inputs and the output name, because
            // ffmpeg applies options to the file that follows them.
            arguments << clip.encode << QDir(folder).filePath(QString(clip.name).arg(i));
            if (!run("ffmpeg", arguments))
                return false;
        }
    }
    return true;
}

using Work = std::function<bool(const QString &)>;

// Files per second of each way, the ways in turn in every round, medians of the rounds.
QList<double> filesPerSecond(const QStringList &files, int rounds, const QList<Work> &ways)
{
    // One inner list per way, which gains one rate per round.
    QList<QList<double>> rates(ways.size());
    for (int round = 0; round < rounds; ++round) {
        // Running the ways one after another inside a round spreads a slow change in machine load
        // over all of them instead of charging it to one.
        for (qsizetype way = 0; way < ways.size(); ++way) {
            QElapsedTimer timer;
            timer.start();
            for (const QString &file : files) {
                // One failing file gives up the whole measurement. The zeros returned for each way
                // make main print ratios of 0.00 and exit with 1.
                if (!ways.at(way)(file)) {
                    std::fprintf(stderr, "failed on %s\n", qPrintable(file));
                    return QList<double>(ways.size(), 0.0);
                }
            }
            // Files over seconds: 32 files in 0.8 s give 40 files/s.
            rates[way] << files.size() / (timer.nsecsElapsed() / 1e9);
        }
    }
    QList<double> medians;
    // Taken by value because sorting would otherwise reorder the recorded rates.
    for (QList<double> values : rates) {
        std::sort(values.begin(), values.end());
        const qsizetype n = values.size();
        // With 5 rounds this is the third value in order; with 4 it is the mean of the second and
        // third. At least one round is needed, which main ensures.
        medians << (n % 2 ? values.at(n / 2) : (values.at(n / 2 - 1) + values.at(n / 2)) / 2);
    }
    return medians;
}

// Gives the 1, 5 and 15 minute averages as text, or "?" on a system without /proc/loadavg.
QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    return QString::fromLatin1(file.readAll()).section(QLatin1Char(' '), 0, 2);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    // Lives until main returns and then removes the generated clips, so the folder stays valid
    // through the measurement.
    QTemporaryDir generated;
    QString folder = arguments.value(1);
    // Text that is not a number converts to 0 and is raised to one round.
    const int rounds = std::max(1, arguments.value(2, "5").toInt());
    if (folder.isEmpty()) {
        folder = generated.path();
        std::printf("generating clips in %s ...\n", qPrintable(folder));
        if (!generateClips(folder))
            return 1;
    }
    QStringList files;
    const QDir dir(folder);
    // There is no filter by extension, so a given folder must hold only media files: one that
    // cannot be probed zeroes the result.
    for (const QString &name : dir.entryList(QDir::Files, QDir::Name))
        files << dir.filePath(name);
    if (files.isEmpty()) {
        std::fprintf(stderr, "no files in %s\n", qPrintable(folder));
        return 1;
    }
    // A separate folder keeps the thumbnail out of the clip folder.
    QTemporaryDir scratch;
    const QString thumbnail = scratch.filePath("thumb.png");

    std::printf("%d CPUs, load at start: %s\n", QThread::idealThreadCount(),
                qPrintable(loadAverage()));
    // The order of these three functions fixes the indexes used to read the rates below.
    const QList<double> rates = filesPerSecond(
        files, rounds,
        {[](const QString &file) {
             AVFileMediaInfo info;
             QImage image;
             bool valid = false;
             // Success needs a usable thumbnail too, or the first way could win by skipping part
             // of the job.
             return QFFPreviewWrapper::GetFileInfoAndThumbnail(file, &info, QSize(240, 180), image,
                                                               valid) &&
                    valid;
         },
         [](const QString &file) {
             return run("ffprobe",
                        {"-v", "error", "-show_format", "-show_streams", "-of", "json", file});
         },
         [&](const QString &file) {
             return run("ffprobe",
                        {"-v", "error", "-show_format", "-show_streams", "-of", "json", file}) &&
                    run("ffmpeg",
                        {"-hide_banner", "-loglevel", "error", "-y", "-i", file, "-frames:v", "1",
                         "-vf", "scale=240:180:force_original_aspect_ratio=decrease", thumbnail});
         }});
    const double probe = rates.at(0), ffprobe = rates.at(1), ffprobeAndThumbnail = rates.at(2);

    std::printf("  probe with thumbnail           %8.1f files/s\n", probe);
    // A ratio above 1 means the in-process probe is faster: 120 against 30 files/s prints 4.00.
    // The check avoids dividing by zero after a failed run.
    std::printf("  ffprobe per file               %8.1f files/s   ratio %.2f\n", ffprobe,
                ffprobe > 0 ? probe / ffprobe : 0.0);
    std::printf("  ffprobe + ffmpeg thumbnail     %8.1f files/s   ratio %.2f\n",
                ffprobeAndThumbnail, ffprobeAndThumbnail > 0 ? probe / ffprobeAndThumbnail : 0.0);
    std::printf("load at end: %s\n", qPrintable(loadAverage()));
    return probe > 0 && ffprobe > 0 ? 0 : 1;
}
