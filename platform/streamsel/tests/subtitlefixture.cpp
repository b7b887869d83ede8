/*
 * Makes small video files with known subtitles by running ffmpeg and spumux, which must both be
 * installed. Each maker writes its inputs into the given folder and stops at the first step that
 * fails, so a false result can leave intermediate files there.
 */
#include "subtitlefixture.h"

#include <QDebug>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QProcess>

namespace {

// Runs a program to its end, with standard input and output optionally tied to files. True needs a
// normal exit with code 0 within 60 seconds; a program that cannot start also gives false.
bool run(const QString &program,
         const QStringList &arguments,
         const QString &in = QString(),
         const QString &out = QString())
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // spumux takes the video standard from this variable; it has to match the 720 x 576, 25 fps
    // clip.
    environment.insert("VIDEO_FORMAT", "PAL");
    process.setProcessEnvironment(environment);
    if (!in.isEmpty())
        process.setStandardInputFile(in);
    if (!out.isEmpty())
        process.setStandardOutputFile(out);
    process.start(program, arguments);
    const bool ok = process.waitForFinished(60000) &&
                    process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (!ok)
        qWarning() << program << process.readAllStandardError();
    return ok;
}

bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    // A short write counts as failure. The file is closed on return, so the next program sees its
    // full content.
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

} // namespace

namespace SubtitleFixture {

bool makeSubtitledVob(const QString &folder)
{
    const QDir dir(folder);
    if (!run("ffmpeg", {"-hide_banner",
                        "-loglevel",
                        "error",
                        "-y",
                        "-f",
                        "lavfi",
                        "-i",
                        "testsrc2=size=720x576:rate=25:duration=6",
                        "-f",
                        "lavfi",
                        "-i",
                        "sine=sample_rate=48000:duration=6",
                        "-c:v",
                        "mpeg2video",
                        "-b:v",
                        "3M",
                        "-c:a",
                        "mp2",
                        "-f",
                        "dvd",
                        dir.filePath("plain.vob")}))
        return false;
    // A subpicture as spumux takes it: two colours, no blending.
    QImage picture(200, 40, QImage::Format_ARGB32);
    picture.fill(Qt::black);
    QPainter painter(&picture);
    // Insets the white box by 4 pixels on each side (4 + 192 + 4 = 200), which leaves the black
    // border.
    painter.fillRect(QRect(4, 4, 192, 32), Qt::white);
    painter.end();
    const QString image = dir.filePath("cue.png");
    if (!picture.save(image))
        return false;
    // The five values are filled in by one arg call, so a percent sign with a digit in the
    // folder's path is not taken for a placeholder.
    const QString spu = QStringLiteral("<spu start=\"%1\" end=\"%2\" image=\"%3\" xoffset=\"%4\" "
                                       "yoffset=\"%5\"/>\n");
    const QString xml =
        "<subpictures><stream>\n" + spu.arg("00:00:01.00", "00:00:02.50", image, "100", "400") +
        spu.arg("00:00:03.00", "00:00:04.00", image, "300", "100") + "</stream></subpictures>\n";
    // spumux works as a filter: the plain video enters on standard input and the one with
    // subtitles leaves on standard output.
    return writeFile(dir.filePath("spu.xml"), xml.toUtf8()) &&
           run("spumux", {"-s", "0", dir.filePath("spu.xml")}, dir.filePath("plain.vob"),
               dir.filePath("subtitled.vob"));
}

bool makeTextSubtitleMkv(const QString &folder)
{
    const QDir dir(folder);
    // The video is the first input and the subtitles the second, so the cues become stream 1, the
    // value of kTextStreamId. The 5 s of video outlast the last cue, which ends at 4.5 s.
    return writeFile(dir.filePath("cues.srt"), "1\n00:00:01,000 --> 00:00:02,000\nHi\n\n"
                                               "2\n00:00:03,000 --> 00:00:04,500\nTwo\nlines\n") &&
           run("ffmpeg", {"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                          "testsrc2=size=64x48:duration=5", "-i", dir.filePath("cues.srt"), "-c:v",
                          "mpeg4", "-c:s", "srt", dir.filePath("text.mkv")});
}

} // namespace SubtitleFixture
