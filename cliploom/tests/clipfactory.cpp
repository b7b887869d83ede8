/*
 * Creates small media files by running the external ffmpeg program and reads their properties back
 * through QFFPreviewWrapper. The clip makers only assemble an argument list; ffmpeg() adds the
 * common options, runs the process and turns its outcome into a bool, so a caller learns of a
 * failed encode from the return value alone. Pictures and sound come from ffmpeg's lavfi
 * generators, so no sample media is needed. The functions share no state, and a file already at
 * the target path is overwritten.
 */
#include "clipfactory.h"

#include "qffpreviewwrapper.h"

#include <QDebug>
#include <QFile>
#include <QProcess>

#include <cstring>

namespace ClipFactory {

bool ffmpeg(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("ffmpeg"),
                  QStringList{"-hide_banner", "-loglevel", "error", "-y"} + arguments);
    // Blocks the caller for up to 60 seconds. waitForFinished also returns false when the program
    // could not be started, so a missing ffmpeg ends here too. The exit code means something only
    // after a normal exit, hence the order.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        qWarning() << "ffmpeg" << arguments << process.readAllStandardError();
        return false;
    }
    return true;
}

bool makeSubtitleFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    // Both cues end before 1.8 s, so they fit into a clip of two seconds, the default length.
    file.write("1\n00:00:00,100 --> 00:00:00,900\nFirst line\n\n"
               "2\n00:00:01,000 --> 00:00:01,800\nSecond line\n\n");
    return file.error() == QFile::NoError;
}

bool makeTitleClip(const QString &path, int seconds)
{
    const QString subtitles = path + QStringLiteral(".srt");
    if (!makeSubtitleFile(subtitles))
        return false;
    const QString duration = QString::number(seconds);
    // The -map entries count the inputs in the order given: 0 is the picture, 1 the sine, 2 the
    // silent 5.1 sound, 3 and 4 the same subtitle file read twice. The silent source has no end of
    // its own, so -t must limit the output.
    const bool made = ffmpeg({"-f",
                              "lavfi",
                              "-i",
                              "testsrc=size=160x120:rate=25:duration=" + duration,
                              "-f",
                              "lavfi",
                              "-i",
                              "sine=frequency=440:sample_rate=48000:duration=" + duration,
                              "-f",
                              "lavfi",
                              "-i",
                              "anullsrc=channel_layout=5.1:sample_rate=48000",
                              "-i",
                              subtitles,
                              "-i",
                              subtitles,
                              "-map",
                              "0:v",
                              "-map",
                              "1:a",
                              "-map",
                              "2:a",
                              "-map",
                              "3:s",
                              "-map",
                              "4:s",
                              "-t",
                              duration,
                              "-c:v",
                              "mpeg4",
                              "-c:a:0",
                              "mp2",
                              "-ac:a:0",
                              "2",
                              "-c:a:1",
                              "ac3",
                              "-c:s",
                              "srt",
                              "-metadata:s:a:0",
                              "language=eng",
                              "-metadata:s:a:1",
                              "language=fre",
                              "-metadata:s:s:0",
                              "language=eng",
                              "-metadata:s:s:1",
                              "language=ger",
                              path});
    QFile::remove(subtitles);
    return made;
}

bool makeVideoClip(const QString &path, int width, int height, double seconds, bool withAudio)
{
    const QString duration = QString::number(seconds);
    QStringList arguments{"-f", "lavfi", "-i",
                          QStringLiteral("testsrc=size=%1x%2:rate=25:duration=%3")
                              .arg(width)
                              .arg(height)
                              .arg(duration)};
    if (withAudio)
        arguments << "-f"
                  << "lavfi"
                  << "-i"
                  << "sine=sample_rate=48000:duration=" + duration;
    // FFV1 takes any frame size, odd ones included.
    arguments << "-t" << duration << "-c:v"
              << "ffv1";
    // The codec is an output option, so it has to follow the sine input added above and come
    // before the path.
    if (withAudio)
        arguments << "-c:a"
                  << "pcm_s16le";
    arguments << path;
    return ffmpeg(arguments);
}

bool makeAudioClip(const QString &path, double seconds)
{
    return ffmpeg({"-f", "lavfi", "-i",
                   "sine=sample_rate=48000:duration=" + QString::number(seconds), "-c:a",
                   "pcm_s16le", path});
}

bool probe(const QString &path, AVFileMediaInfo &info, QImage *thumbnail)
{
    std::memset(static_cast<void *>(&info), 0, sizeof(info));
    QImage picture;
    bool valid = false;
    // Two separate results: a false return means the probe failed, while valid tells whether a
    // picture came with it. A file without a picture still returns true and gives a null image.
    if (!QFFPreviewWrapper::GetFileInfoAndThumbnail(path, &info, QSize(240, 180), picture, valid))
        return false;
    if (thumbnail)
        *thumbnail = valid ? picture : QImage();
    return true;
}

} // namespace ClipFactory
