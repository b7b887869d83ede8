// Converter benchmark: a 60 s 1920x1080 H.264/AAC source to a PAL 16:9 DVD title (MPEG-2 video
// and AC-3 audio) with our converter, against `ffmpeg -target pal-dvd` at the same bit rates and
// against decoding the source alone, all in one run. Each measurement runs in a child process
// (this program again) so that its peak memory is its own.
//
//   converter_bench [work folder]    (sources are generated there once and kept)

#include "fixedtext.h"
#include "qffconverterwrapper.h"
#include "qffpreviewwrapper.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTextStream>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <cstdio>
#include <cstring>
#include <memory>
#include <sys/resource.h>

namespace {

constexpr int kVideoBitRate = 6000000;
constexpr int kAudioBitRate = 448000;
constexpr int kRuns = 2;

long peakRssKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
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

int decodeOnly(const QString &path)
{
    QElapsedTimer timer;
    timer.start();
    AVFormatContext *format = nullptr;
    if (avformat_open_input(&format, path.toUtf8().constData(), nullptr, nullptr) < 0 ||
        avformat_find_stream_info(format, nullptr) < 0)
        return 1;
    std::vector<AVCodecContext *> decoders(format->nb_streams, nullptr);
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        const AVCodec *codec = avcodec_find_decoder(format->streams[i]->codecpar->codec_id);
        if (!codec)
            continue;
        decoders[i] = avcodec_alloc_context3(codec);
        avcodec_parameters_to_context(decoders[i], format->streams[i]->codecpar);
        decoders[i]->thread_count = 0;
        avcodec_open2(decoders[i], codec, nullptr);
    }
    AVPacket *packet = av_packet_alloc();
    AVFrame *frame = av_frame_alloc();
    long frames = 0;
    auto drain = [&](AVCodecContext *decoder) {
        while (avcodec_receive_frame(decoder, frame) >= 0) {
            frames += decoder->codec_type == AVMEDIA_TYPE_VIDEO;
            av_frame_unref(frame);
        }
    };
    while (av_read_frame(format, packet) >= 0) {
        if (AVCodecContext *decoder = decoders[size_t(packet->stream_index)]) {
            avcodec_send_packet(decoder, packet);
            drain(decoder);
        }
        av_packet_unref(packet);
    }
    for (AVCodecContext *decoder : decoders) {
        if (decoder) {
            avcodec_send_packet(decoder, nullptr);
            drain(decoder);
            avcodec_free_context(&decoder);
        }
    }
    av_frame_free(&frame);
    av_packet_free(&packet);
    avformat_close_input(&format);
    printf("seconds=%.3f frames=%ld rss=%ld\n", timer.elapsed() / 1000.0, frames, peakRssKb());
    return 0;
}

int convertTitle(const QString &source, const QString &video, const QString &audio)
{
    auto input = std::make_unique<CIInput>();
    memset(input.get(), 0, sizeof(CIInput));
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
    videoOut.aspectNumerator = 16;
    videoOut.aspectDenominator = 9;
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

    QElapsedTimer timer;
    timer.start();
    // The title's video and audio are converted side by side, as two streams of one title.
    QFFConverterWrapper videoConverter, audioConverter;
    videoConverter.AddTask(&videoOut, &videoIn);
    audioConverter.AddTask(&audioOut, &audioIn);
    QSignalSpy videoDone(&videoConverter, &QFFConverterWrapper::convertStopped);
    QSignalSpy audioDone(&audioConverter, &QFFConverterWrapper::convertStopped);
    videoConverter.Start();
    audioConverter.Start();
    QEventLoop loop;
    auto quitWhenBoth = [&] {
        if (!videoDone.isEmpty() && !audioDone.isEmpty())
            loop.quit();
    };
    QObject::connect(&videoConverter, &QFFConverterWrapper::convertStopped, &loop, quitWhenBoth,
                     Qt::QueuedConnection);
    QObject::connect(&audioConverter, &QFFConverterWrapper::convertStopped, &loop, quitWhenBoth,
                     Qt::QueuedConnection);
    loop.exec();
    const double seconds = timer.elapsed() / 1000.0;
    if (videoDone.at(0).at(0).toBool() || audioDone.at(0).at(0).toBool())
        return 1;
    printf("seconds=%.3f rss=%ld video=%.3f audio=%.3f\n", seconds, peakRssKb(),
           videoConverter.GetDuration(), audioConverter.GetDuration());
    return 0;
}

// --- the comparison

struct Figures
{
    double seconds = 1e9;
    long rssKb = 0;
};

double field(const QByteArray &text, const char *name)
{
    const QRegularExpression pattern(QString("%1=([0-9.]+)").arg(name));
    const auto match = pattern.match(QString::fromUtf8(text));
    return match.hasMatch() ? match.captured(1).toDouble() : -1;
}

bool child(const QStringList &arguments, Figures *figures)
{
    QByteArray text;
    if (!run(QCoreApplication::applicationFilePath(), arguments, &text))
        return false;
    figures->seconds = std::min(figures->seconds, field(text, "seconds"));
    figures->rssKb = std::max(figures->rssKb, long(field(text, "rss")));
    return true;
}

bool timedFfmpeg(const QStringList &arguments, Figures *figures)
{
    QElapsedTimer timer;
    timer.start();
    if (!run("ffmpeg", QStringList{"-hide_banner", "-loglevel", "error", "-y"} + arguments))
        return false;
    figures->seconds = std::min(figures->seconds, timer.elapsed() / 1000.0);
    return true;
}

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

bool makeSource(const QString &path, bool noisy)
{
    if (QFileInfo(path).size() > 0)
        return true;
    printf("generating %s ...\n", qPrintable(path));
    fflush(stdout);
    QStringList arguments{"-f", "lavfi", "-i", "testsrc2=s=1920x1080:r=25:d=60"};
    arguments << "-f"
              << "lavfi"
              << "-i"
              << "sine=f=440:r=48000:d=60";
    if (noisy)
        arguments << "-vf"
                  << "noise=alls=25:allf=t+u"
                  << "-c:v"
                  << "libx264"
                  << "-preset"
                  << "veryfast"
                  << "-b:v"
                  << "40M"
                  << "-maxrate"
                  << "50M"
                  << "-bufsize"
                  << "80M";
    else
        arguments << "-c:v"
                  << "libx264"
                  << "-preset"
                  << "veryfast";
    arguments << "-pix_fmt"
              << "yuv420p"
              << "-c:a"
              << "aac"
              << "-b:a"
              << "192k" << path;
    return run("ffmpeg", QStringList{"-hide_banner", "-loglevel", "error", "-y"} + arguments);
}

bool authors(const QString &video, const QString &audio, const QString &folder)
{
    const QString vob = folder + "/bench_mplex.vob";
    QByteArray text;
    return run("mplex", {"-f", "8", "-o", vob, video, audio}, &text) && !text.contains("**ERROR") &&
           run("dvdauthor", {"-o", folder + "/bench_dvd", "-t", vob}, &text) &&
           !text.contains("ERR:");
}

int compare(const QString &folder)
{
    QDir().mkpath(folder);
    const struct
    {
        const char *name;
        bool noisy;
    } sources[] = {{"clean", false}, {"noisy", true}};
    for (const auto &kind : sources) {
        const QString source = folder + "/" + kind.name + ".mp4";
        if (!makeSource(source, kind.noisy))
            return 1;
        const QString video = folder + "/ours.m2v", audio = folder + "/ours.ac3";
        const QString theirs = folder + "/ffmpeg.vob";
        Figures decode, ours, ffmpeg;
        for (int i = 0; i < kRuns; ++i) {
            if (!child({"--decode", source}, &decode) ||
                !child({"--convert", source, video, audio}, &ours) ||
                !timedFfmpeg({"-i", source, "-target", "pal-dvd", "-aspect", "16:9", "-b:v",
                              QString::number(kVideoBitRate), "-b:a",
                              QString::number(kAudioBitRate), theirs},
                             &ffmpeg))
                return 1;
        }
        // Both pictures are measured from elementary streams: read back from ffmpeg's program
        // stream, the frames come out with the times of the multiplex and do not pair up.
        const QString theirVideo = folder + "/ffmpeg.m2v";
        if (!run("ffmpeg", {"-v", "error", "-y", "-i", theirs, "-map", "0:v", "-c", "copy", "-f",
                            "mpeg2video", theirVideo}))
            return 1;
        const double oursPsnr = psnr(video, source), theirPsnr = psnr(theirVideo, source);
        printf("%s source (%.1f MB, %.1f Mbit/s):\n", kind.name, QFileInfo(source).size() / 1e6,
               QFileInfo(source).size() * 8 / 60e6);
        printf("  decode only      %6.2f s\n", decode.seconds);
        printf("  ffmpeg pal-dvd   %6.2f s   PSNR %.2f dB\n", ffmpeg.seconds, theirPsnr);
        printf("  converter        %6.2f s   PSNR %.2f dB   peak RSS %ld MB   mplex+dvdauthor %s\n",
               ours.seconds, oursPsnr, ours.rssKb / 1024,
               authors(video, audio, folder) ? "ok" : "FAILED");
        printf("  ffmpeg / converter %.2fx   converter / decode-only %.2fx   PSNR %+.2f dB\n",
               ffmpeg.seconds / ours.seconds, ours.seconds / decode.seconds, oursPsnr - theirPsnr);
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
    if (arguments.size() == 5 && arguments.at(1) == "--convert")
        return convertTitle(arguments.at(2), arguments.at(3), arguments.at(4));
    return compare(arguments.size() > 1 ? arguments.at(1) : QDir::tempPath() + "/discwright-bench");
}
