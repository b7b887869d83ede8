// Authoring benchmark: a generated project (three 60 s 1920x1080 titles, two audio tracks on the
// first, a subtitle file on the third, a two-page menu with background music) authored to a
// VIDEO_TS folder by our pipeline (menu and title phases, then dvdauthor), beside the same disc
// made the way peer authoring programs use the command-line tools: `ffmpeg -target pal-dvd` per
// title and per menu page, mplex, spumux (text subtitles and button highlights), dvdauthor.
// Both discs are read back with lsdvd. Prints both times and the ratio.
//
//   authoring_bench [work folder]    (sources are generated there once and kept)

#include "dvdauthorthread.h"
#include "dvdgenerate.h"
#include "generationfixture.h"

#include <dvdmenupictureinfo.h>
#include <dvdsinglemenuinfo.h>
#include <ovsettings.h>

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>
#include <QTextStream>

#include <cstdio>

using namespace GenerationFixture;

namespace {

constexpr int kSeconds = 60;
constexpr int kVideoBitRate = 6000000;
constexpr int kAudioBitRate = 192000;
constexpr int kLoopSeconds = 10;

bool run(const QString &program,
         const QStringList &arguments,
         const QString &input = {},
         const QString &output = {})
{
    QProcess process;
    if (!input.isEmpty())
        process.setStandardInputFile(input);
    if (!output.isEmpty())
        process.setStandardOutputFile(output);
    else
        process.setStandardOutputFile(QProcess::nullDevice());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("VIDEO_FORMAT", "PAL");
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        fprintf(stderr, "%s %s failed: %s\n", qPrintable(program), qPrintable(arguments.join(' ')),
                process.readAllStandardError().right(2000).constData());
        return false;
    }
    return true;
}

bool writeText(const QString &path, const QString &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(text.toUtf8()) == text.toUtf8().size();
}

int lsdvdTitles(const QString &folder)
{
    QProcess process;
    process.start("lsdvd", {folder});
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput()).count("\nTitle: ");
}

struct Sources
{
    QString clips[3];
    QString srt;
    QString music;
};

bool makeSources(const QString &folder, Sources *sources)
{
    for (int i = 0; i < 3; ++i) {
        sources->clips[i] = QStringLiteral("%1/title%2.mp4").arg(folder).arg(i + 1);
        if (!QFileInfo::exists(sources->clips[i])) {
            fprintf(stderr, "Generating %s\n", qPrintable(sources->clips[i]));
            if (!makeClip(sources->clips[i], kSeconds, i == 0 ? 2 : 1, "1920x1080"))
                return false;
        }
    }
    sources->srt = folder + "/subtitles.srt";
    QString srt;
    for (int cue = 0; cue < kSeconds / 3; ++cue) {
        srt += QStringLiteral("%1\n00:00:%2,000 --> 00:00:%3,500\nSubtitle line %1\n\n")
                   .arg(cue + 1)
                   .arg(cue * 3, 2, 10, QLatin1Char('0'))
                   .arg(cue * 3 + 1, 2, 10, QLatin1Char('0'));
    }
    sources->music = folder + "/music.wav";
    return writeText(sources->srt, srt) &&
           (QFileInfo::exists(sources->music) ||
            ffmpeg({"-f", "lavfi", "-i", "sine=frequency=330:sample_rate=44100:duration=20",
                    sources->music}));
}

std::unique_ptr<Project> makeProject(const Sources &sources, const QString &templates)
{
    auto project = std::make_unique<Project>();
    project->video.videoBitRate = kVideoBitRate;
    project->audio.audioBitRate = kAudioBitRate;
    for (int i = 0; i < 3; ++i) {
        TitleSpec spec;
        spec.clip = sources.clips[i];
        spec.audioLanguages = i == 0 ? QList<int>{29, 27} : QList<int>{29};
        if (i == 2) {
            spec.subtitleFileLanguages = {29};
            spec.subtitleFile = sources.srt;
        }
        if (!project->addTitle(spec, 1000)) {
            fprintf(stderr, "cannot probe %s\n", qPrintable(spec.clip));
            return nullptr;
        }
    }
    if (!project->setMenu(templates, 2, 3, kLoopSeconds, sources.music)) {
        fprintf(stderr, "cannot make the menu\n");
        return nullptr;
    }
    return project;
}

bool runPhase(int mode, const QList<CDVDBaseElement *> &items, const QString &temp)
{
    CDVDGenerate generate(nullptr, nullptr);
    QSignalSpy finished(&generate, &CDVDGenerate::finished);
    QSignalSpy canceled(&generate, &CDVDGenerate::canceled);
    QSignalSpy errors(&generate, &CDVDGenerate::error);
    generate.setMode(mode);
    for (CDVDBaseElement *item : items)
        generate.addItem(item);
    if (!generate.init("/usr/bin", temp))
        return false;
    generate.generateNext();
    while (finished.isEmpty() && canceled.isEmpty())
        QTest::qWait(5);
    if (!errors.isEmpty())
        fprintf(stderr, "%s\n", qPrintable(errors.first().first().toString()));
    return finished.count() == 1;
}

//! Our pipeline: the two phases and dvdauthor.
double ours(const Sources &sources, const QString &work)
{
    QDir(work).removeRecursively();
    auto project = makeProject(sources, work + "/templates");
    if (!project)
        return -1;
    QElapsedTimer timer;
    timer.start();
    const QString temp = work + "/temp";
    if (!runPhase(CDVDGenerate::Menus, project->menuPgcs(), temp) ||
        !runPhase(CDVDGenerate::Titles, project->titles(), temp))
        return -1;
    CDVDAuthorThread author;
    author.setDVDElement(&project->dvd);
    author.init("/usr/bin", temp);
    author.setOutputDir(work + "/disc");
    QSignalSpy finished(&author, &CDVDAuthorThread::finished);
    QSignalSpy canceled(&author, &CDVDAuthorThread::canceled);
    author.start();
    while (finished.isEmpty() && canceled.isEmpty())
        QTest::qWait(5);
    const double seconds = timer.nsecsElapsed() / 1e9;
    if (finished.isEmpty() || lsdvdTitles(work + "/disc") != 3)
        return -1;
    return seconds;
}

//! The command-line route: one ffmpeg per title and per menu page (one decode each, all the
//! title's streams out of it), mplex, spumux, dvdauthor, one after another.
double commandLine(const Sources &sources, const QString &work)
{
    QDir(work).removeRecursively();
    QDir().mkpath(work);
    // The menu pages drawn the same way; a peer program draws its own.
    auto project = makeProject(sources, work + "/templates");
    if (!project)
        return -1;
    QElapsedTimer timer;
    timer.start();
    const QStringList dvdVideo{"-target", "pal-dvd",   "-aspect",
                               "4:3",     "-b:v",      QString::number(kVideoBitRate),
                               "-f",      "mpeg2video"};
    const QStringList dvdAudio{"-c:a", "mp2", "-ar",  "48000",
                               "-ac",  "2",   "-b:a", QString::number(kAudioBitRate),
                               "-f",   "mp2"};
    QString menusXml;
    int page = 0;
    for (CDVDBaseElement *element : project->menuPgcs()) {
        ++page;
        auto *pgc = static_cast<CDVDPgc *>(element);
        CDVDMenuPictureInfo renderer(pgc->getMenuPage(), -1);
        const QString prefix = QStringLiteral("%1/menu%2").arg(work).arg(page);
        QImage *picture = renderer.getImage();
        QImage *highlight = renderer.getHighlightImage();
        QImage *base = renderer.getVobBackImage();
        picture->save(prefix + ".png");
        highlight->save(prefix + "_h.png");
        base->save(prefix + "_b.png");
        CDVDMenuPictureInfo::releaseImage(picture);
        CDVDMenuPictureInfo::releaseImage(highlight);
        CDVDMenuPictureInfo::releaseImage(base);
        if (!ffmpeg(QStringList{"-loop", "1", "-i", prefix + ".png", "-i", sources.music, "-t",
                                QString::number(kLoopSeconds), "-map", "0:v"} +
                    dvdVideo + QStringList{prefix + ".m2v", "-map", "1:a"} + dvdAudio +
                    QStringList{prefix + ".mp2"}) ||
            !run("mplex", {"-f", "8", "-S", "0", "-M", "-V", "-o", prefix + ".mpg", prefix + ".m2v",
                           prefix + ".mp2"}))
            return -1;
        QString buttons;
        QString commands;
        int number = 0;
        for (const CDVDButton *button : *pgc->getButtonList()) {
            const QRect area = button->getRect();
            buttons +=
                QStringLiteral("<button name=\"%1\" x0=\"%2\" y0=\"%3\" x1=\"%4\" y1=\"%5\"/>")
                    .arg(button->getName())
                    .arg(area.left())
                    .arg(area.top() & ~1)
                    .arg(qMin(720, area.right() + 1))
                    .arg(qMin(576, (area.bottom() + 2) & ~1));
            commands += QStringLiteral("<button name=\"%1\">jump title %2;</button>")
                            .arg(button->getName())
                            .arg(++number % 3 + 1);
        }
        if (!writeText(prefix + ".xml",
                       QStringLiteral("<subpictures><stream><spu image=\"%1_b.png\" "
                                      "highlight=\"%1_h.png\" select=\"%1_b.png\" "
                                      "transparent=\"080808\" force=\"yes\" start=\"00:00:00.00\">"
                                      "%2</spu></stream></subpictures>")
                           .arg(prefix, buttons)) ||
            !run("spumux", {"-s", "1", "-P", prefix + ".xml"}, prefix + ".mpg", prefix + "_s.mpg"))
            return -1;
        menusXml += QStringLiteral("<pgc><vob file=\"%1_s.mpg\"/>%2<post>jump vmgm menu %3;</post>"
                                   "</pgc>")
                        .arg(prefix, commands)
                        .arg(page);
    }
    QString titlesetsXml;
    for (int i = 0; i < 3; ++i) {
        const QString prefix = QStringLiteral("%1/title%2").arg(work).arg(i + 1);
        const int audios = i == 0 ? 2 : 1;
        QStringList arguments{"-i", sources.clips[i], "-map", "0:v:0"};
        arguments << dvdVideo << prefix + ".m2v";
        QStringList streams{prefix + ".m2v"};
        QString audioXml;
        for (int a = 0; a < audios; ++a) {
            arguments << "-map" << QStringLiteral("0:a:%1").arg(a) << dvdAudio
                      << QStringLiteral("%1_a%2.mp2").arg(prefix).arg(a);
            streams << QStringLiteral("%1_a%2.mp2").arg(prefix).arg(a);
            audioXml += QStringLiteral("<audio lang=\"%1\"/>").arg(a == 0 ? "en" : "de");
        }
        if (!ffmpeg(arguments) ||
            !run("mplex",
                 QStringList{"-f", "8", "-S", "0", "-M", "-V", "-o", prefix + ".mpg"} + streams))
            return -1;
        QString vob = prefix + ".mpg";
        QString subXml;
        if (i == 2) {
            if (!writeText(
                    prefix + "_sub.xml",
                    QStringLiteral("<subpictures format=\"PAL\"><stream><textsub "
                                   "filename=\"%1\" characterset=\"UTF-8\" font=\"DejaVuSans.ttf\" "
                                   "fontsize=\"24\" fill-color=\"ffff00\" "
                                   "horizontal-alignment=\"center\" vertical-alignment=\"bottom\" "
                                   "bottom-margin=\"46\" subtitle-fps=\"25\" movie-fps=\"25\" "
                                   "movie-width=\"720\" movie-height=\"576\" force=\"no\"/>"
                                   "</stream></subpictures>")
                        .arg(sources.srt)) ||
                !run("spumux", {"-s", "0", "-P", prefix + "_sub.xml"}, vob, prefix + "_s.mpg"))
                return -1;
            vob = prefix + "_s.mpg";
            subXml = "<subpicture lang=\"en\"/>";
        }
        titlesetsXml +=
            QStringLiteral("<titleset><titles><video format=\"pal\" aspect=\"4:3\"/>%1%2"
                           "<pgc><vob file=\"%3\"/><post>call vmgm menu 1;</post></pgc>"
                           "</titles></titleset>")
                .arg(audioXml, subXml, vob);
    }
    const QString xml = QStringLiteral("<dvdauthor><vmgm><menus><video format=\"pal\"/>%1</menus>"
                                       "</vmgm>%2</dvdauthor>")
                            .arg(menusXml, titlesetsXml);
    if (!writeText(work + "/dvdauthor.xml", xml) ||
        !run("dvdauthor", {"-o", work + "/disc", "-x", work + "/dvdauthor.xml"}))
        return -1;
    const double seconds = timer.nsecsElapsed() / 1e9;
    if (lsdvdTitles(work + "/disc") != 3)
        return -1;
    return seconds;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString folder =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath() + "/authoring_bench";
    QDir().mkpath(folder);
    qputenv("XDG_DATA_HOME", (folder + "/data").toUtf8());
    OvSettings::setSettingsFile(folder + "/settings.ini");
    Sources sources;
    if (!makeSources(folder, &sources)) {
        fprintf(stderr, "cannot make the sources\n");
        return 1;
    }
    // Side by side, twice, alternating: the machine's speed drifts.
    double oursBest = 1e9, cliBest = 1e9;
    for (int runIndex = 0; runIndex < 2; ++runIndex) {
        const double a = ours(sources, folder + "/ours");
        const double b = commandLine(sources, folder + "/cli");
        if (a < 0 || b < 0) {
            fprintf(stderr, "a route failed (ours %.1f, command line %.1f)\n", a, b);
            return 1;
        }
        printf("run %d: ours %.2f s, command line %.2f s, ratio %.2f\n", runIndex + 1, a, b, a / b);
        oursBest = qMin(oursBest, a);
        cliBest = qMin(cliBest, b);
    }
    printf("best: ours %.2f s, command line %.2f s, ratio %.2f (goal <= 1.0)\n", oursBest, cliBest,
           oursBest / cliBest);
    return 0;
}
