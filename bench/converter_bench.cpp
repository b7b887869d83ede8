// Converter benchmark: four generated sources (clean and noisy 1080p25 H.264, 720p25 H.264, SD
// 4:3 MPEG-2) to PAL DVD streams with our converter, against `ffmpeg -target pal-dvd` at the
// same rates and against decoding the source alone, in one run.
//
// Every side is timed the same way, as a whole process started and waited for here (wall time,
// CPU time and peak memory from wait4): our side is this program again in its --convert mode,
// which converts the title from the media record the title list would hold (probed once before
// the runs), its video with its audio beside it, as authoring does (with --in-turn:
// the video, then the audio, as authoring did before it overlapped them). The sides run
// interleaved (decode, ours, ffmpeg, our decoder alone, decode, ...) and the medians are shown,
// with the usable CPU count and the load before and after each source. Both outputs are checked
// as a DVD player sees them (closed GOPs, peak second, decoder buffer) and measured against the
// source (PSNR). Once per source the decoding alone is also run on one CPU, with one thread and
// with ffmpeg's default threads, against its CPU time spread over all the CPUs; and our CPU
// time over the usable CPUs gives the least time our work could take.
//
//   converter_bench [--in-turn] [--before PROGRAM] [work folder] [runs] [source names...]
//
// --before names an earlier build of this program (or a script running one): its --convert
// mode is timed as one more side, for a before and after in the same run. Earlier builds
// convert in turn only, so --before implies --in-turn.
//
// Sources are generated in the work folder once and kept.

#include "dvdstreamcheck.h"
#include "ffcpucount.h"
#include "fixedtext.h"
#include "qffconverterwrapper.h"
#include "qffpreviewwrapper.h"

#include <scribbit.h>

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <sched.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char **environ;

namespace {

constexpr int kVideoBitRate = 6000000;
constexpr int kAudioBitRate = 448000;
constexpr int kDefaultRuns = 5;

struct Source
{
    const char *name;
    const char *file;
    int seconds;
    bool wide; // 16:9, else 4:3
    QStringList generate;
};

QList<Source> sources()
{
    const QStringList x264{"-c:v", "libx264", "-preset", "veryfast", "-pix_fmt", "yuv420p"};
    const QStringList aac{"-c:a", "aac", "-b:a", "192k"};
    return {
        {"clean1080", "clean1080.mp4", 60, true,
         QStringList{"-f", "lavfi", "-i", "testsrc2=s=1920x1080:r=25:d=60", "-f", "lavfi", "-i",
                     "sine=f=440:r=48000:d=60"} +
             x264 + aac},
        // Moving noise at about 40 Mbit/s: every picture is expensive to decode and to code.
        {"noisy1080", "noisy1080.mp4", 30, true,
         QStringList{"-f", "lavfi", "-i", "testsrc2=s=1920x1080:r=25:d=30", "-f", "lavfi", "-i",
                     "sine=f=440:r=48000:d=30", "-vf", "noise=alls=25:allf=t+u", "-b:v", "40M",
                     "-maxrate", "50M", "-bufsize", "80M"} +
             x264 + aac},
        {"hd720", "hd720.mp4", 60, true,
         QStringList{"-f", "lavfi", "-i", "testsrc2=s=1280x720:r=25:d=60", "-f", "lavfi", "-i",
                     "sine=f=440:r=48000:d=60"} +
             x264 + aac},
        // An SD 4:3 source in a program stream, as a DVD recorder or camcorder writes one.
        {"sd43", "sd43.mpg", 60, false,
         QStringList{"-f",       "lavfi",        "-i",       "testsrc2=s=720x576:r=25:d=60",
                     "-f",       "lavfi",        "-i",       "sine=f=440:r=48000:d=60",
                     "-vf",      "setsar=16/15", "-aspect",  "4:3",
                     "-c:v",     "mpeg2video",   "-b:v",     "8M",
                     "-maxrate", "9M",           "-bufsize", "1835k",
                     "-g",       "12",           "-pix_fmt", "yuv420p",
                     "-c:a",     "mp2",          "-b:a",     "224k",
                     "-f",       "mpeg"}},
    };
}

QByteArray loadAverage()
{
    QFile file("/proc/loadavg");
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray("?");
}

struct Measure
{
    double wall = 0;
    double cpu = 0;
    long rssKb = 0;
};

double now()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

int firstUsableCpu()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
            if (CPU_ISSET(cpu, &set))
                return cpu;
        }
    }
    return 0;
}

// Runs a program as a whole process, its output thrown away, and measures it.
bool timed(const QStringList &command, Measure *measure)
{
    std::vector<QByteArray> texts;
    for (const QString &argument : command)
        texts.push_back(argument.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &text : texts)
        argv.push_back(text.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const double start = now();
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return false;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        return false;
    measure->wall = now() - start;
    measure->cpu = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
                   usage.ru_stime.tv_usec / 1e6;
    measure->rssKb = usage.ru_maxrss;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        fprintf(stderr, "failed: %s\n", qPrintable(command.join(' ')));
        return false;
    }
    return true;
}

bool run(const QString &program, const QStringList &arguments, QByteArray *output = nullptr)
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
    if (output)
        *output = process.readAll();
    return true;
}

// --- child modes

// Decodes the video stream alone with the thread count our converter gives its decoder.
int decodeOnly(const QString &path)
{
    AVFormatContext *format = nullptr;
    if (avformat_open_input(&format, path.toUtf8().constData(), nullptr, nullptr) < 0 ||
        avformat_find_stream_info(format, nullptr) < 0)
        return 1;
    const int index = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (index < 0)
        return 1;
    const AVCodec *codec = avcodec_find_decoder(format->streams[index]->codecpar->codec_id);
    AVCodecContext *decoder = avcodec_alloc_context3(codec);
    avcodec_parameters_to_context(decoder, format->streams[index]->codecpar);
    // As the converter sizes its decoder: a thread per CPU, at most 12 for slice threads.
    const bool frameThreads = codec->capabilities & AV_CODEC_CAP_FRAME_THREADS;
    decoder->thread_count = std::min(ffUsableCpuCount(), frameThreads ? 16 : 12);
    decoder->thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
    if (avcodec_open2(decoder, codec, nullptr) < 0)
        return 1;
    AVPacket *packet = av_packet_alloc();
    AVFrame *frame = av_frame_alloc();
    auto drain = [&] {
        while (avcodec_receive_frame(decoder, frame) >= 0)
            av_frame_unref(frame);
    };
    while (av_read_frame(format, packet) >= 0) {
        if (packet->stream_index == index) {
            avcodec_send_packet(decoder, packet);
            drain();
        }
        av_packet_unref(packet);
    }
    avcodec_send_packet(decoder, nullptr);
    drain();
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&decoder);
    avformat_close_input(&format);
    return 0;
}

// Runs the conversions at once and waits for all of them; false when one failed.
bool convertAll(const QList<QFFConverterWrapper *> &converters)
{
    QEventLoop loop;
    int running = 0;
    bool ok = true;
    for (QFFConverterWrapper *converter : converters) {
        QObject::connect(
            converter, &QFFConverterWrapper::convertStopped, &loop,
            [&](bool failed, bool) {
                ok = ok && !failed;
                if (--running == 0)
                    loop.quit();
            },
            Qt::QueuedConnection);
        ++running;
        converter->Start();
    }
    loop.exec();
    return ok;
}

// The title list probes a file once, when it is added, and authoring converts the title from
// that record. The comparison makes the record before the timed runs and keeps it beside the
// source; a conversion without it probes the file itself.
QString mediaRecordOf(const QString &source)
{
    return source + ".info";
}

bool writeMediaRecord(const QString &source)
{
    AVFileMediaInfo info;
    memset(&info, 0, sizeof info);
    if (!QFFPreviewWrapper::GetFileInfo(source, &info))
        return false;
    QFile file(mediaRecordOf(source));
    return file.open(QIODevice::WriteOnly) &&
           file.write(reinterpret_cast<const char *>(&info), sizeof info) == qint64(sizeof info);
}

bool readMediaRecord(const QString &source, AVFileMediaInfo *info)
{
    QFile file(mediaRecordOf(source));
    return file.open(QIODevice::ReadOnly) &&
           file.read(reinterpret_cast<char *>(info), sizeof *info) == qint64(sizeof *info);
}

// Converts a title's video with its audio beside it, or the video and then the audio.
int convertTitle(
    const QString &source, const QString &video, const QString &audio, bool wide, bool inTurn)
{
    QFile::remove(video + ".log");
    Scribbit::setLogFile(video + ".log");
    auto input = std::make_unique<CIInput>();
    memset(input.get(), 0, sizeof(CIInput));
    if (!readMediaRecord(source, &input->mediaInfo))
        QFFPreviewWrapper::GetFileInfo(source, &input->mediaInfo);
    FixedText::write(input->path, "ufile:" + source.toUtf8());
    input->effect.volume = 256;
    input->trimLength = input->mediaInfo.duration;
    input->crop = CICrop{0, 0, input->mediaInfo.width, input->mediaInfo.height};
    input->zoomMode = ZoomLetterbox;
    input->subtitleStreamId = -1;

    COOutput videoOut;
    memset(&videoOut, 0, sizeof videoOut);
    FixedText::write(videoOut.outputFile, "ufile:" + video.toUtf8());
    FixedText::write(videoOut.formatName, "mpeg2video");
    videoOut.streamSelection = OutputStreams::VideoOnly;
    FixedText::write(videoOut.videoCodec, "mpeg2video");
    videoOut.width = 720;
    videoOut.height = 576;
    videoOut.frameRate = 25000;
    videoOut.videoBitRate = kVideoBitRate;
    videoOut.aspectNumerator = wide ? 16 : 4;
    videoOut.aspectDenominator = wide ? 9 : 3;
    FixedText::write(videoOut.extraOptions, kDefaultVideoExtraOptions);
    CIInput videoIn = *input;
    videoIn.videoStreamId = input->mediaInfo.videoStreamId;
    videoIn.audioStreamId = -1;

    COOutput audioOut;
    memset(&audioOut, 0, sizeof audioOut);
    FixedText::write(audioOut.outputFile, "ufile:" + audio.toUtf8());
    audioOut.streamSelection = OutputStreams::AudioOnly;
    FixedText::write(audioOut.audioCodec, "ac3");
    audioOut.audioChannels = 2;
    audioOut.audioBitRate = kAudioBitRate;
    CIInput audioIn = *input;
    audioIn.videoStreamId = -1;
    audioIn.audioStreamId =
        input->mediaInfo.audioCount > 0 ? input->mediaInfo.audio[0].streamId : -1;

    QFFConverterWrapper videoConverter, audioConverter;
    if (!videoConverter.AddTask(&videoOut, &videoIn) ||
        !audioConverter.AddTask(&audioOut, &audioIn))
        return 1;
    const bool ok = inTurn ? convertAll({&videoConverter}) && convertAll({&audioConverter})
                           : convertAll({&videoConverter, &audioConverter});
    return ok ? 0 : 1;
}

// --- the comparison

double median(QList<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const int n = int(values.size());
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Side
{
    QList<double> wall, cpu, rssMb;

    void add(const Measure &measure)
    {
        wall << measure.wall;
        cpu << measure.cpu;
        rssMb << measure.rssKb / 1024.0;
    }
    QString text() const
    {
        QStringList runs;
        for (double w : wall)
            runs << QString::number(w, 'f', 2);
        // A single run's peak decides whether memory stays within a bound: the highest is
        // shown beside the median.
        return QString("%1 s (runs %2)  CPU %3 s  peak RSS %4 MB (highest %5)")
            .arg(median(wall), 6, 'f', 2)
            .arg(runs.join(' '))
            .arg(median(cpu), 5, 'f', 1)
            .arg(median(rssMb), 0, 'f', 0)
            .arg(rssMb.isEmpty() ? 0.0 : *std::max_element(rssMb.begin(), rssMb.end()), 0, 'f', 0);
    }
};

// Frames are paired by their number: a raw stream's timestamps are only guessed by the reader.
double psnr(const QString &converted, const QString &source)
{
    QByteArray text;
    if (!run("ffmpeg",
             {"-hide_banner", "-nostats", "-i", converted, "-i", source, "-lavfi",
              "[1:v]scale=720:576:flags=bicubic,setsar=1,setpts=N/25/TB[ref];"
              "[0:v]setsar=1,setpts=N/25/TB[out];[out][ref]psnr",
              "-f", "null", "-"},
             &text))
        return -1;
    const auto match = QRegularExpression("average:([0-9.]+)").match(QString::fromUtf8(text));
    return match.hasMatch() ? match.captured(1).toDouble() : -1;
}

// What a DVD player asks of the stream: closed GOPs, no second over 9.8 Mbit, and no picture
// that the decoder buffer declared in the sequence header cannot hold.
QString dvdChecks(const QString &video, int expectedPictures, bool *legal, bool *closed)
{
    const CodedStream stream = readPictures(video);
    const BufferCheck buffer = simulateBuffer(stream, 25);
    const qint64 peak = peakSecond(stream, 25);
    qint64 bits = 0;
    for (qint64 size : stream.pictureBits)
        bits += size;
    *legal = buffer.underflows == 0 && peak <= 9800000 && stream.vbvBits > 0 &&
             stream.vbvBits <= 1835008;
    *closed = !stream.gopStarts.isEmpty() && stream.openGops == 0;
    return QString("%1 pictures (%2 expected), %3 GOPs, %4 open, average %5 Mbit/s, busiest "
                   "second %6 Mbit, buffer %7 kbit: %8 pictures break it")
        .arg(stream.pictureBits.size())
        .arg(expectedPictures)
        .arg(stream.gopStarts.size())
        .arg(stream.openGops)
        .arg(stream.pictureBits.isEmpty() ? 0.0 : bits * 25.0 / stream.pictureBits.size() / 1e6, 0,
             'f', 2)
        .arg(peak / 1e6, 0, 'f', 2)
        .arg(stream.vbvBits / 1024)
        .arg(buffer.underflows);
}

bool authors(const QString &video, const QString &audio, const QString &folder)
{
    const QString vob = folder + "/bench_mplex.vob";
    QByteArray text;
    QDir(folder + "/bench_dvd").removeRecursively();
    return run("mplex", {"-f", "8", "-o", vob, video, audio}, &text) && !text.contains("**ERROR") &&
           run("dvdauthor", {"-o", folder + "/bench_dvd", "-t", vob}, &text) &&
           !text.contains("ERR:");
}

QString stagesOf(const QString &logPath)
{
    QFile file(logPath);
    if (!file.open(QIODevice::ReadOnly))
        return "(no log)";
    QString stages = "(no stage line)";
    for (const QByteArray &line : file.readAll().split('\n')) {
        const int at = line.indexOf("Video stream written:");
        if (at >= 0)
            stages = QString::fromUtf8(line.mid(at + 22));
    }
    return stages;
}

int compare(
    const QString &folder, int runs, const QStringList &only, const QString &before, bool inTurn)
{
    QDir().mkpath(folder);
    const QString self = QCoreApplication::applicationFilePath();
    printf("usable CPUs %d, converter runs %d of each side interleaved, medians shown; our title's "
           "audio %s\n",
           ffUsableCpuCount(), runs, inTurn ? "after its video" : "beside its video");
    for (const Source &kind : sources()) {
        if (!only.isEmpty() && !only.contains(kind.name))
            continue;
        const QString source = folder + "/" + kind.file;
        if (QFileInfo(source).size() <= 0) {
            printf("generating %s ...\n", qPrintable(source));
            fflush(stdout);
            if (!run("ffmpeg", QStringList{"-hide_banner", "-loglevel", "error", "-y"} +
                                   kind.generate + QStringList{source}))
                return 1;
        }
        if (!writeMediaRecord(source)) {
            fprintf(stderr, "cannot probe %s\n", qPrintable(source));
            return 1;
        }
        const QString video = folder + "/ours.m2v", audio = folder + "/ours.ac3";
        const QString theirs = folder + "/ffmpeg.vob";
        const QString aspect = kind.wide ? "16:9" : "4:3";
        const QByteArray loadBefore = loadAverage();
        Side decode, ours, ffmpeg, ourDecoder, earlier;
        QStringList stages, earlierStages;
        for (int i = 0; i < runs; ++i) {
            Measure m;
            if (!timed({"ffmpeg", "-hide_banner", "-nostats", "-i", source, "-f", "null", "-"}, &m))
                return 1;
            decode.add(m);
            QStringList convert{self, "--convert", source, video, audio, aspect};
            if (!inTurn)
                convert << "beside";
            if (!timed(convert, &m))
                return 1;
            ours.add(m);
            stages << stagesOf(video + ".log");
            if (!timed({"ffmpeg", "-hide_banner", "-nostats", "-y", "-i", source, "-target",
                        "pal-dvd", "-aspect", aspect, "-b:v", QString::number(kVideoBitRate),
                        "-b:a", QString::number(kAudioBitRate), theirs},
                       &m))
                return 1;
            ffmpeg.add(m);
            if (!timed({self, "--decode", source}, &m))
                return 1;
            ourDecoder.add(m);
            if (!before.isEmpty()) {
                if (!timed({before, "--convert", source, video, audio, aspect}, &m))
                    return 1;
                earlier.add(m);
                earlierStages << stagesOf(video + ".log");
            }
        }
        // What the decoding itself costs, once each: on one CPU, with one thread and with the
        // default threads. Against decode-only above, this shows how much more CPU the same
        // decoding takes spread over the machine's CPUs.
        const QString oneCpu = QString::number(firstUsableCpu());
        Measure oneThread, framesOnOneCpu;
        if (!timed({"taskset", "-c", oneCpu, "ffmpeg", "-hide_banner", "-nostats", "-threads", "1",
                    "-i", source, "-f", "null", "-"},
                   &oneThread) ||
            !timed({"taskset", "-c", oneCpu, "ffmpeg", "-hide_banner", "-nostats", "-i", source,
                    "-f", "null", "-"},
                   &framesOnOneCpu))
            return 1;
        // The outputs measured below are this build's.
        Measure last;
        if (!before.isEmpty() && !timed({self, "--convert", source, video, audio, aspect}, &last))
            return 1;
        const QByteArray loadAfter = loadAverage();
        // Both pictures are measured from elementary streams: read back from ffmpeg's program
        // stream, the frames come out with the times of the multiplex and do not pair up.
        const QString theirVideo = folder + "/ffmpeg.m2v";
        if (!run("ffmpeg", {"-v", "error", "-y", "-i", theirs, "-map", "0:v", "-c", "copy", "-f",
                            "mpeg2video", theirVideo}))
            return 1;
        const double oursPsnr = psnr(video, source), theirPsnr = psnr(theirVideo, source);
        bool oursLegal = false, theirsLegal = false, oursClosed = false, theirsClosed = false;
        const QString oursChecks = dvdChecks(video, kind.seconds * 25, &oursLegal, &oursClosed);
        const QString theirChecks =
            dvdChecks(theirVideo, kind.seconds * 25, &theirsLegal, &theirsClosed);
        const double decodeTime = median(decode.wall), oursTime = median(ours.wall);
        printf("\n%s (%d s, %.1f MB, %.1f Mbit/s), load before %s, after %s\n", kind.name,
               kind.seconds, QFileInfo(source).size() / 1e6,
               QFileInfo(source).size() * 8 / 1e6 / kind.seconds, loadBefore.constData(),
               loadAfter.constData());
        printf("  decode only (ffmpeg -f null)  %s\n", qPrintable(decode.text()));
        printf("  our decoder alone (video)     %s\n", qPrintable(ourDecoder.text()));
        printf(
            "  decoding on one CPU           one thread %.2f s (CPU %.1f s), its default threads "
            "%.2f s (CPU %.1f s); over all CPUs it costs %.1f CPU s, %.2fx\n",
            oneThread.wall, oneThread.cpu, framesOnOneCpu.wall, framesOnOneCpu.cpu,
            median(decode.cpu), median(decode.cpu) / oneThread.cpu);
        printf("  ffmpeg -target pal-dvd        %s  PSNR %.2f dB\n", qPrintable(ffmpeg.text()),
               theirPsnr);
        printf(inTurn ? "  converter, video then audio   %s  PSNR %.2f dB\n"
                      : "  converter, audio beside video %s  PSNR %.2f dB\n",
               qPrintable(ours.text()), oursPsnr);
        // The video stream's own time, from the converter's log: the title's time less the
        // process start and the audio conversion that follows it.
        QList<double> videoTimes;
        for (const QString &line : stages) {
            const auto match = QRegularExpression("frames in ([0-9.]+) s").match(line);
            if (match.hasMatch())
                videoTimes << match.captured(1).toDouble();
        }
        printf("  of which the video stream     %6.2f s (median, from the converter's log), "
               "%.2fx decode-only\n",
               median(videoTimes), median(videoTimes) / decodeTime);
        if (!before.isEmpty())
            printf("  converter before              %s  (before / now %.2fx)\n",
                   qPrintable(earlier.text()), median(earlier.wall) / oursTime);
        const int cpus = ffUsableCpuCount();
        printf("  least time for our work       %6.2f s: our %.1f CPU s over %d CPUs, every CPU "
               "busy from the process's start to its end (goal %.2f s)\n",
               median(ours.cpu) / cpus, median(ours.cpu), cpus, 1.15 * decodeTime);
        printf("  ours / decode-only %.2fx (goal 1.15)   ours / our decoder %.2fx   ffmpeg / ours "
               "%.2fx   PSNR %+.2f dB\n",
               oursTime / decodeTime, oursTime / median(ourDecoder.wall),
               median(ffmpeg.wall) / oursTime, oursPsnr - theirPsnr);
        printf("  ours:   %s -> %s, %s, mplex+dvdauthor %s\n", qPrintable(oursChecks),
               oursLegal ? "within the DVD limits" : "OUTSIDE THE DVD LIMITS",
               oursClosed ? "closed GOPs" : "OPEN GOPS",
               authors(video, audio, folder) ? "ok" : "FAILED");
        printf("  ffmpeg: %s -> %s, %s\n", qPrintable(theirChecks),
               theirsLegal ? "within the DVD limits" : "outside the DVD limits",
               theirsClosed ? "closed GOPs" : "open GOPs");
        for (int i = 0; i < stages.size(); ++i)
            printf("  stages, run %d: %s\n", i + 1, qPrintable(stages[i]));
        for (int i = 0; i < earlierStages.size(); ++i)
            printf("  stages before, run %d: %s\n", i + 1, qPrintable(earlierStages[i]));
        fflush(stdout);
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() == 3 && arguments.at(1) == "--decode")
        return decodeOnly(arguments.at(2));
    if ((arguments.size() == 6 || arguments.size() == 7) && arguments.at(1) == "--convert")
        return convertTitle(arguments.at(2), arguments.at(3), arguments.at(4),
                            arguments.at(5) == "16:9", arguments.value(6) != "beside");
    QStringList rest = arguments.mid(1);
    bool inTurn = rest.removeAll("--in-turn") > 0;
    QString before;
    const int beforeAt = int(rest.indexOf("--before"));
    if (beforeAt >= 0 && beforeAt + 1 < rest.size()) {
        before = rest.at(beforeAt + 1);
        rest.remove(beforeAt, 2);
    }
    const QString folder = !rest.isEmpty() ? rest.at(0) : QDir::tempPath() + "/discwright-bench";
    const int runs = rest.size() > 1 ? std::max(1, rest.at(1).toInt()) : kDefaultRuns;
    inTurn = inTurn || !before.isEmpty();
    return compare(folder, runs, rest.mid(2), before, inTurn);
}
