// Authoring benchmark: a generated project (three 60 s 1920x1080 titles, two audio tracks on the
// first, a subtitle file on the third, a two-page menu with background music) authored to a
// VIDEO_TS folder by our pipeline (menu and title phases, then dvdauthor), beside the same disc
// made the way peer authoring programs use the command-line tools: one `ffmpeg -target pal-dvd`
// process per title and per menu page, all started together, each followed by its mplex and
// spumux runs, then dvdauthor. Both are whole runs, timed from outside (our job runs as a child
// process of this program, one per run), interleaved (ours, peer, decoding alone, ours, ...),
// and the medians are printed. Both discs are read back with lsdvd.
//
// The physical limit of a run is the larger of the longest title's decoding alone
// (`ffmpeg -i IN -f null -`) and our job's CPU seconds (its own and its children's) over the
// usable CPUs. Peak RSS is our job process's. The usable CPUs and the load average are printed
// before and after: the machine is shared.
//
//   authoring_bench [work folder] [--runs N] [--titles-at-once N]
//   (sources are generated in the work folder once and kept; --titles-at-once 1 authors the
//   titles one after another, 0 lets the pipeline choose)

#include "dvdauthorthread.h"
#include "dvdgenerate.h"
#include "generateitem.h"
#include "generatetitle.h"
#include "generationfixture.h"

#include <dvdmenupictureinfo.h>
#include <dvdsinglemenuinfo.h>
#include <ffcpucount.h>
#include <ovsettings.h>

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>
#include <QTextStream>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace GenerationFixture;

namespace {

// The subtitle cues in makeSources print their seconds in a two-digit field with the minutes fixed
// at 00, so a value above 60 would give invalid times. Clips that already lie in the work folder
// are kept by name, so a new length takes effect once the old ones are deleted.
constexpr int kSeconds = 60;
// In bits per second. Both bit rates go into our project's profiles and into the ffmpeg options of
// the peer route, so the two routes encode to the same targets.
constexpr int kVideoBitRate = 6000000;
constexpr int kAudioBitRate = 192000;
constexpr int kLoopSeconds = 10;

// Starts one program and blocks until it ends, without a time limit. Standard output goes to a
// file or the null device; standard error stays with the QProcess so that a failure can be
// reported. An empty path means no redirection.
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
    // The dvdauthor tools take the TV norm from this variable where the command line and the XML
    // don't name one.
    environment.insert("VIDEO_FORMAT", "PAL");
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    // waitForFinished also returns false when the program could not be started. The exit code has
    // a meaning after a normal exit, hence the order of the tests.
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        // The end of the error output holds the cause, so the last 2000 bytes are enough.
        fprintf(stderr, "%s %s failed: %s\n", qPrintable(program), qPrintable(arguments.join(' ')),
                process.readAllStandardError().right(2000).constData());
        return false;
    }
    return true;
}

bool writeText(const QString &path, const QString &text)
{
    QFile file(path);
    // Compares byte counts: QString::size counts UTF-16 units and would differ from the bytes
    // written as soon as the text is not plain ASCII.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(text.toUtf8()) == text.toUtf8().size();
}

// Counts the output lines that begin with "Title: ". The newline in the pattern keeps a "Disc
// Title: " line out of the count. When lsdvd cannot start or read the folder the count is 0, which
// the callers treat as a failed disc.
int lsdvdTitles(const QString &folder)
{
    QProcess process;
    process.start("lsdvd", {folder});
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput()).count("\nTitle: ");
}

// Paths of the input files. The benchmark and its --job child each fill their own copy from the
// same folder, so both routes read the same files.
struct Sources
{
    QString clips[3];
    QString srt;
    QString music;
};

// Makes what is lacking in the folder and fills in the paths. main calls it before the first timed
// run, so the second call inside the --job child finds the clips and the music and just writes the
// subtitle file again.
bool makeSources(const QString &folder, Sources *sources)
{
    for (int i = 0; i < 3; ++i) {
        sources->clips[i] = QStringLiteral("%1/title%2.mp4").arg(folder).arg(i + 1);
        if (!QFileInfo::exists(sources->clips[i])) {
            fprintf(stderr, "Generating %s\n", qPrintable(sources->clips[i]));
            // The first clip gets two audio tracks. makeProject and commandLine both ask for two
            // on title 1 and one on the others, so the three places must change together.
            if (!makeClip(sources->clips[i], kSeconds, i == 0 ? 2 : 1, "1920x1080"))
                return false;
        }
    }
    sources->srt = folder + "/subtitles.srt";
    QString srt;
    // One cue every three seconds, shown for 1.5 s. With 60 s there are 20 cues; the last has cue
    // = 19 and becomes number 20, from 00:00:57,000 to 00:00:58,500.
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

// Builds the project that both routes start from, or prints the reason and returns null. Each
// route calls it within its timed span, so both pay for probing the clips and making the menu.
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

double seconds(const QElapsedTimer &timer)
{
    return timer.nsecsElapsed() / 1e9;
}

// User plus system time for RUSAGE_SELF or RUSAGE_CHILDREN. The children's figure covers children
// that have ended and been waited for, so it must be read after they finish. It grows over the
// life of the process, so the cost of one stretch is the difference of two readings.
double cpuSeconds(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
           usage.ru_stime.tv_usec / 1e6;
}

QString loadAverage()
{
    QFile file("/proc/loadavg");
    if (!file.open(QIODevice::ReadOnly))
        return "?";
    // Keeps the first three fields, the averages over 1, 5 and 15 minutes: "0.52 0.58 0.59 1/467
    // 12345" gives "0.52 0.58 0.59".
    return QString::fromLatin1(file.readAll()).section(' ', 0, 2);
}

// Takes the list by value, so sorting leaves the caller's run order alone. For 4, 1, 3, 2 the
// sorted middle pair is 2 and 3 and the result 2.5; an empty list gives 0.
double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Sets up one phase and gets it going without waiting for it; waitPhase does the waiting. That
// split lets job start the title phase while the menu phase is still at work. False means init
// failed and nothing was started.
bool startPhase(CDVDGenerate &generate,
                int mode,
                const QList<CDVDBaseElement *> &items,
                const QString &temp,
                int atOnce)
{
    generate.setMode(mode);
    generate.setTitlesAtOnce(atOnce);
    for (CDVDBaseElement *item : items)
        generate.addItem(item);
    if (!generate.init("/usr/bin", temp))
        return false;
    generate.generateNext();
    return true;
}

//! Waits for the phase's end; a phase whose reports were recorded sends them now.
bool waitPhase(CDVDGenerate &generate, bool recorded)
{
    // The spies must exist before replayReports, or signals sent during the replay would be missed
    // and the loop below would wait forever.
    QSignalSpy finished(&generate, &CDVDGenerate::finished);
    QSignalSpy canceled(&generate, &CDVDGenerate::canceled);
    QSignalSpy errors(&generate, &CDVDGenerate::error);
    if (recorded)
        generate.replayReports();
    // qWait runs the event loop between the looks. A plain sleep would hold up the timers and
    // process signals of this thread.
    while (finished.isEmpty() && canceled.isEmpty())
        QTest::qWait(5);
    // An error is printed but does not decide the result; that depends on whether finished or
    // canceled arrived.
    if (!errors.isEmpty())
        fprintf(stderr, "%s\n", qPrintable(errors.first().first().toString()));
    return finished.count() == 1;
}

//! Our whole job, run in a process of its own (`--job`), the way the authoring window runs it:
//! the titles start beside the menus (their reports wait for the menus' end), then dvdauthor.
//! Prints one line: the phases' times, the CPU seconds of the process and its children, its
//! peak RSS. With AUTHORING_BENCH_TIMELINE set, it prints ten times a second the CPUs the
//! process itself kept busy (its children not counted) and the step every item is in (V video,
//! A audio, M mplex, S spumux; lower case while a title waits for its turn before its
//! subtitles): what runs at once, and what the end waits for. With AUTHORING_BENCH_MENUS_ONLY
//! set, only the menu phase runs, and its time and CPU seconds are printed.
int job(const QString &folder, const QString &work, int atOnce)
{
    Sources sources;
    // Comes before the timer starts, as does clearing the old work folder, so neither is part of
    // the phase times printed at the end.
    if (!makeSources(folder, &sources))
        return 1;
    QDir(work).removeRecursively();
    QElapsedTimer timer;
    timer.start();
    auto project = makeProject(sources, work + "/templates");
    if (!project)
        return 1;
    const QString temp = work + "/temp";
    const double start = seconds(timer);
    CDVDGenerate menuPhase(nullptr, nullptr);
    CDVDGenerate titlePhase(nullptr, nullptr);
    // Declared after the two phases its handler looks at, so it is destroyed before them.
    QTimer timeline;
    double lastCpu = cpuSeconds(RUSAGE_SELF);
    double lastTime = seconds(timer);
    QObject::connect(&timeline, &QTimer::timeout, &timeline, [&] {
        // Lower case: the title waits before its subtitles for the titles before it.
        static const char kSteps[] = "-VAMS";
        const double now = seconds(timer);
        const double cpu = cpuSeconds(RUSAGE_SELF);
        // CPU time used since the last tick over the wall time since then: 0.25 CPU seconds within
        // 0.1 s prints as 2.5 CPUs.
        QString line =
            QStringLiteral("%1 CPUs ").arg((cpu - lastCpu) / (now - lastTime), 4, 'f', 1);
        lastCpu = cpu;
        lastTime = now;
        for (CDVDGenerate *phase : {&menuPhase, &titlePhase}) {
            line += phase == &menuPhase ? "menus " : " titles ";
            for (const CDVDItemGenerate *item : phase->findChildren<CDVDItemGenerate *>()) {
                if (item->state() == CDVDItemGenerate::NotRunning)
                    continue;
                // Null for an item that is not a title, such as one of the menu phase; the test
                // below therefore checks the pointer before asking about subtitles.
                const auto *title = qobject_cast<const CGenerateTitle *>(item);
                // The step number is the index into "-VAMS": 1 gives V and 4 gives S. The clamp
                // keeps a value outside 0 to 4 from reading past the letters.
                const char step = kSteps[qBound(0, item->step(), 4)];
                line += title && title->waitsForSubtitles() ? QChar(step).toLower() : QChar(step);
            }
        }
        fprintf(stderr, "%6.2f %s\n", now, qPrintable(line));
    });
    if (qEnvironmentVariableIsSet("AUTHORING_BENCH_TIMELINE"))
        timeline.start(100);
    // Being set is what counts here, whatever the value, so an empty variable switches it on too.
    const bool menusOnly = qEnvironmentVariableIsSet("AUTHORING_BENCH_MENUS_ONLY");
    // One after another when asked for one title at a time.
    const bool beside = atOnce != 1 && !menusOnly;
    if (!startPhase(menuPhase, CDVDGenerate::Menus, project->menuPgcs(), temp, atOnce))
        return 1;
    if (beside) {
        // Must come before the phase starts, so that no report gets out while the menus are still
        // running. The matching replay is in waitPhase, which is told so through the same beside
        // flag.
        titlePhase.recordReports();
        if (!startPhase(titlePhase, CDVDGenerate::Titles, project->titles(), temp, atOnce))
            return 1;
    }
    if (!waitPhase(menuPhase, false))
        return 1;
    const double menus = seconds(timer);
    if (menusOnly) {
        // This line has no "JOB " mark, so ours() would take such a run for a failed one; the
        // setting is for calling --job directly.
        printf("MENUS %.2f s, %.2f CPU s\n", menus - start,
               cpuSeconds(RUSAGE_SELF) + cpuSeconds(RUSAGE_CHILDREN));
        return 0;
    }
    // With one title at a time the title phase starts here, after the menus have ended.
    if (!beside && !startPhase(titlePhase, CDVDGenerate::Titles, project->titles(), temp, atOnce))
        return 1;
    if (!waitPhase(titlePhase, beside))
        return 1;
    const double titles = seconds(timer);
    // Works on the files the two phases left in temp. It is handed a pointer into the project,
    // which is declared earlier and so outlives it.
    CDVDAuthorThread author;
    author.setDVDElement(&project->dvd);
    author.init("/usr/bin", temp);
    author.setOutputDir(work + "/disc");
    // Connected before start, so that a very quick end is still seen.
    QSignalSpy finished(&author, &CDVDAuthorThread::finished);
    QSignalSpy canceled(&author, &CDVDAuthorThread::canceled);
    author.start();
    while (finished.isEmpty() && canceled.isEmpty())
        QTest::qWait(5);
    if (finished.isEmpty())
        return 1;
    const double end = seconds(timer);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // ours() reads this line by position: after "JOB " the names and values alternate, so the
    // values stand at fields 1, 3, 5, 7, 9 and 11. A new field belongs at the end. When the phases
    // overlap, the titles value is the time they went on after the menus ended, not their whole
    // length.
    printf("JOB project %.2f menus %.2f titles %.2f dvdauthor %.2f cpu %.2f rss %ld\n", start,
           menus - start, titles - menus, end - titles,
           cpuSeconds(RUSAGE_SELF) + cpuSeconds(RUSAGE_CHILDREN), usage.ru_maxrss);
    fflush(stdout);
    return 0;
}

struct JobResult
{
    // Stays negative unless the job ended well and its disc was read back with three titles; main
    // tests this before using the other fields.
    double wall = -1;
    double menus = 0;
    double titles = 0;
    double author = 0;
    double cpu = 0;
    double rssMb = 0;
};

//! Our pipeline as a whole process, timed from here.
JobResult ours(const QString &self, const QString &folder, const QString &work, int atOnce)
{
    JobResult result;
    QProcess process;
    // The child's error output passes straight through, so failures and the timeline show up live,
    // while its standard output is kept for parsing.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    process.start(self, {"--job", folder, work, QString::number(atOnce)});
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return result;
    // Taken before the lsdvd check, which is thus not part of the job's time.
    const double wall = seconds(timer);
    // Everything up to and including the mark is dropped, so other text printed earlier by the job
    // does no harm. Without the mark one empty field is left and the size test below rejects it.
    const QStringList fields = QString::fromUtf8(process.readAllStandardOutput())
                                   .section("JOB ", 1)
                                   .simplified()
                                   .split(' ');
    if (fields.size() < 12 || lsdvdTitles(work + "/disc") != 3)
        return result;
    result.wall = wall;
    result.menus = fields.at(3).toDouble();
    result.titles = fields.at(5).toDouble();
    result.author = fields.at(7).toDouble();
    result.cpu = fields.at(9).toDouble();
    // Linux gives ru_maxrss in KiB; 524288 becomes 512 MB.
    result.rssMb = fields.at(11).toDouble() / 1024;
    return result;
}

// One step of a chain. An empty input leaves standard input alone and an empty output discards
// standard output. The constructor's defaults let the chains be written as brace lists of two or
// four entries.
struct Command
{
    Command(const QString &name,
            const QStringList &list,
            const QString &from = QString(),
            const QString &to = QString())
        : program(name), arguments(list), input(from), output(to)
    {
    }
    QString program;
    QStringList arguments;
    QString input;
    QString output;
};

//! Runs every chain at once, each chain's commands one after another; false when one failed.
bool runChains(const QList<QList<Command>> &chains)
{
    QEventLoop loop;
    int running = 0;
    bool failed = false;
    // Keeps the processes until the function returns. A finished handler still reads from its own
    // process, so it must not be deleted there; the unique_ptr also keeps its address stable when
    // the vector grows.
    std::vector<std::unique_ptr<QProcess>> processes;
    std::function<void(int, int)> startCommand = [&](int chain, int index) {
        // Past its last command the chain is done, and the last chain to get here ends the loop.
        if (index >= chains.at(chain).size()) {
            if (--running == 0)
                loop.quit();
            return;
        }
        const Command &command = chains.at(chain).at(index);
        auto process = std::make_unique<QProcess>();
        QProcess *raw = process.get();
        processes.push_back(std::move(process));
        if (!command.input.isEmpty())
            raw->setStandardInputFile(command.input);
        raw->setStandardOutputFile(command.output.isEmpty() ? QProcess::nullDevice()
                                                            : command.output);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("VIDEO_FORMAT", "PAL");
        raw->setProcessEnvironment(environment);
        QObject::connect(raw, &QProcess::finished, &loop,
                         [&, raw, chain, index](int code, QProcess::ExitStatus status) {
                             if (status != QProcess::NormalExit || code != 0) {
                                 fprintf(stderr, "%s failed: %s\n",
                                         qPrintable(chains.at(chain).at(index).program),
                                         raw->readAllStandardError().right(2000).constData());
                                 // The rest of this chain is skipped, since its next command would
                                 // read a file that was not made properly. The other chains still
                                 // run to their end, and the failure is returned afterwards.
                                 failed = true;
                                 if (--running == 0)
                                     loop.quit();
                                 return;
                             }
                             startCommand(chain, index + 1);
                         });
        raw->start(command.program, command.arguments);
    };
    // Set to the full count before the first start; counting up along the way could reach zero
    // while chains are still to come.
    running = int(chains.size());
    for (int chain = 0; chain < chains.size(); ++chain)
        startCommand(chain, 0);
    // With no chains, or just empty ones, the count is already zero here and a quit sent before
    // exec has no effect, so exec would never return.
    if (running > 0)
        loop.exec();
    return !failed;
}

QStringList ffmpegArguments(const QStringList &arguments)
{
    // With -y ffmpeg overwrites files instead of asking, and the log level leaves just errors in
    // the output that is printed on failure.
    return QStringList{"-hide_banner", "-loglevel", "error", "-y"} + arguments;
}

//! The parallel command-line route: one ffmpeg per title and per menu page (one decode each,
//! all the title's streams out of it), all started together, each followed by its mplex and
//! spumux; then dvdauthor.
double commandLine(const Sources &sources, const QString &work)
{
    // Also removes the disc of the run before, so that the check at the end cannot count an old
    // one.
    QDir(work).removeRecursively();
    QDir().mkpath(work);
    QElapsedTimer timer;
    timer.start();
    // The menu pages drawn the same way; a peer program draws its own.
    auto project = makeProject(sources, work + "/templates");
    if (!project)
        return -1;
    // -target must come first: it presets the codec, size, rate and container, and the options
    // after it override that. The last pair replaces the DVD container by a bare video stream for
    // mplex.
    const QStringList dvdVideo{"-target", "pal-dvd",   "-aspect",
                               "4:3",     "-b:v",      QString::number(kVideoBitRate),
                               "-f",      "mpeg2video"};
    // The music is generated at 44.1 kHz and DVD audio needs 48 kHz, so the rate is set here.
    const QStringList dvdAudio{"-c:a", "mp2", "-ar",  "48000",
                               "-ac",  "2",   "-b:a", QString::number(kAudioBitRate),
                               "-f",   "mp2"};
    // -o stays last because both uses append the output path right after this list, followed by
    // the input streams.
    const QStringList mplex{"-f", "8", "-S", "0", "-M", "-V", "-o"};
    QList<QList<Command>> chains;
    QString menusXml;
    int page = 0;
    for (CDVDBaseElement *element : project->menuPgcs()) {
        ++page;
        // An unchecked cast: menuPgcs must hold CDVDPgc objects and nothing else.
        auto *pgc = static_cast<CDVDPgc *>(element);
        CDVDMenuPictureInfo renderer(pgc->getMenuPage(), -1);
        const QString prefix = QStringLiteral("%1/menu%2").arg(work).arg(page);
        QImage *picture = renderer.getImage();
        QImage *highlight = renderer.getHighlightImage();
        QImage *base = renderer.getVobBackImage();
        picture->save(prefix + ".png");
        highlight->save(prefix + "_h.png");
        base->save(prefix + "_b.png");
        // The renderer hands out plain pointers, which are given back once the files are saved.
        CDVDMenuPictureInfo::releaseImage(picture);
        CDVDMenuPictureInfo::releaseImage(highlight);
        CDVDMenuPictureInfo::releaseImage(base);
        QString buttons;
        QString commands;
        int number = 0;
        for (const CDVDButton *button : *pgc->getButtonList()) {
            // QRect's right and bottom are the last pixels inside, while the XML gets the edge
            // just past them. Top is rounded down and bottom up to even lines: top 101 with height
            // 40 has bottom 140 and gives y0 = 100 and y1 = 142. The caps keep the area inside
            // 720x576.
            const QRect area = button->getRect();
            buttons +=
                QStringLiteral("<button name=\"%1\" x0=\"%2\" y0=\"%3\" x1=\"%4\" y1=\"%5\"/>")
                    .arg(button->getName())
                    .arg(area.left())
                    .arg(area.top() & ~1)
                    .arg(qMin(720, area.right() + 1))
                    .arg(qMin(576, (area.bottom() + 2) & ~1));
            // The count goes up first, so the buttons of a page lead to titles 2, 3, 1, 2 and so
            // on; the target stays within the three titles however many buttons there are.
            commands += QStringLiteral("<button name=\"%1\">jump title %2;</button>")
                            .arg(button->getName())
                            .arg(++number % 3 + 1);
        }
        // The two-argument form of arg fills both places in one pass, so a percent sign in the
        // path or the button text is not taken for a placeholder.
        if (!writeText(prefix + ".xml",
                       QStringLiteral("<subpictures><stream><spu image=\"%1_b.png\" "
                                      "highlight=\"%1_h.png\" select=\"%1_b.png\" "
                                      "transparent=\"080808\" force=\"yes\" start=\"00:00:00.00\">"
                                      "%2</spu></stream></subpictures>")
                           .arg(prefix, buttons)))
            return -1;
        // ffmpeg, mplex and spumux in turn, each reading what the one before wrote. The picture
        // repeats endlessly, so -t is what ends it. spumux works from standard input to standard
        // output, hence the two paths after its arguments.
        chains.append(
            {{"ffmpeg",
              ffmpegArguments(QStringList{"-loop", "1", "-i", prefix + ".png", "-i", sources.music,
                                          "-t", QString::number(kLoopSeconds), "-map", "0:v"} +
                              dvdVideo + QStringList{prefix + ".m2v", "-map", "1:a"} + dvdAudio +
                              QStringList{prefix + ".mp2"})},
             {"mplex", mplex + QStringList{prefix + ".mpg", prefix + ".m2v", prefix + ".mp2"}},
             {"spumux", {"-s", "1", "-P", prefix + ".xml"}, prefix + ".mpg", prefix + "_s.mpg"}});
        // The command after the page's video jumps to the page itself, so the page repeats until a
        // button is chosen.
        menusXml += QStringLiteral("<pgc><vob file=\"%1_s.mpg\"/>%2<post>jump vmgm menu %3;</post>"
                                   "</pgc>")
                        .arg(prefix, commands)
                        .arg(page);
    }
    QString titlesetsXml;
    for (int i = 0; i < 3; ++i) {
        const QString prefix = QStringLiteral("%1/title%2").arg(work).arg(i + 1);
        const int audios = i == 0 ? 2 : 1;
        // ffmpeg applies options to the output file named next, so each -map and its encoding
        // options must stand before the file they belong to.
        QStringList arguments{"-i", sources.clips[i], "-map", "0:v:0"};
        arguments << dvdVideo << prefix + ".m2v";
        QStringList streams{prefix + ".m2v"};
        QString audioXml;
        for (int a = 0; a < audios; ++a) {
            arguments << "-map" << QStringLiteral("0:a:%1").arg(a) << dvdAudio
                      << QStringLiteral("%1_a%2.mp2").arg(prefix).arg(a);
            // The file list for mplex and the language tags grow together, so that the first tag
            // goes with the first track.
            streams << QStringLiteral("%1_a%2.mp2").arg(prefix).arg(a);
            audioXml += QStringLiteral("<audio lang=\"%1\"/>").arg(a == 0 ? "en" : "de");
        }
        QList<Command> chain{{"ffmpeg", ffmpegArguments(arguments)},
                             {"mplex", mplex + QStringList{prefix + ".mpg"} + streams}};
        QString vob = prefix + ".mpg";
        QString subXml;
        // The third title carries the subtitles, as in makeProject, so its chain has a third
        // command.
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
                        .arg(sources.srt)))
                return -1;
            chain.append(
                {"spumux", {"-s", "0", "-P", prefix + "_sub.xml"}, vob, prefix + "_s.mpg"});
            // From here on the title's file is the one with subtitles: title3_s.mpg instead of
            // title3.mpg.
            vob = prefix + "_s.mpg";
            subXml = "<subpicture lang=\"en\"/>";
        }
        chains.append(chain);
        titlesetsXml +=
            QStringLiteral("<titleset><titles><video format=\"pal\" aspect=\"4:3\"/>%1%2"
                           "<pgc><vob file=\"%3\"/><post>call vmgm menu 1;</post></pgc>"
                           "</titles></titleset>")
                .arg(audioXml, subXml, vob);
    }
    // dvdauthor reads the finished files of every chain, so it has to wait for them all.
    if (!runChains(chains))
        return -1;
    const QString xml = QStringLiteral("<dvdauthor><vmgm><menus><video format=\"pal\"/>%1</menus>"
                                       "</vmgm>%2</dvdauthor>")
                            .arg(menusXml, titlesetsXml);
    if (!writeText(work + "/dvdauthor.xml", xml) ||
        !run("dvdauthor", {"-o", work + "/disc", "-x", work + "/dvdauthor.xml"}))
        return -1;
    // Read before the lsdvd check, as in ours().
    const double wall = seconds(timer);
    if (lsdvdTitles(work + "/disc") != 3)
        return -1;
    return wall;
}

//! Decoding a source alone, the way the ffmpeg program does it.
double decodeOnly(const QString &clip)
{
    QElapsedTimer timer;
    timer.start();
    if (!run("ffmpeg", ffmpegArguments({"-i", clip, "-f", "null", "-"})))
        return -1;
    return seconds(timer);
}

} // namespace

int main(int argc, char **argv)
{
    // The platform plugin is chosen when the application object is built, so this has to come
    // first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    // The child's branch, taken before the options are parsed. It uses the same data folder and
    // settings file as the parent, and its return value becomes the exit code that ours() tests.
    if (arguments.value(0) == "--job" && arguments.size() >= 4) {
        qputenv("XDG_DATA_HOME", (arguments.at(1) + "/data").toUtf8());
        OvSettings::setSettingsFile(arguments.at(1) + "/settings.ini");
        return job(arguments.at(1), arguments.at(2), arguments.at(3).toInt());
    }
    int runs = 5;
    int atOnce = 0;
    // Takes out each option with its value and steps back, so the same position is looked at
    // again: "--runs 3 work" leaves "work", which then becomes the folder. The loop bound makes
    // sure a value follows.
    for (int i = 0; i + 1 < arguments.size(); ++i) {
        if (arguments.at(i) == "--runs" || arguments.at(i) == "--titles-at-once") {
            (arguments.at(i) == "--runs" ? runs : atOnce) = arguments.at(i + 1).toInt();
            arguments.remove(i, 2);
            --i;
        }
    }
    // toInt gives 0 for text that is no number. At least one run is needed because the highest RSS
    // at the end is read from a list that must not be empty.
    runs = std::max(1, runs);
    const QString folder =
        arguments.isEmpty() ? QDir::tempPath() + "/authoring_bench" : arguments.first();
    QDir().mkpath(folder);
    qputenv("XDG_DATA_HOME", (folder + "/data").toUtf8());
    OvSettings::setSettingsFile(folder + "/settings.ini");
    Sources sources;
    if (!makeSources(folder, &sources)) {
        fprintf(stderr, "cannot make the sources\n");
        return 1;
    }
    const int cpus = ffUsableCpuCount();
    printf("usable CPUs %d, load average before %s, %d runs, titles at once %s\n", cpus,
           qPrintable(loadAverage()), runs,
           atOnce > 0 ? qPrintable(QString::number(atOnce)) : "chosen by the pipeline");
    std::vector<double> oursWall, peerWall, oursCpu, peerCpu, limits, floors, rss;
    std::vector<double> toPeer, toLimit, menus, titles, author;
    for (int runIndex = 0; runIndex < runs; ++runIndex) {
        const JobResult a = ours(app.applicationFilePath(), folder, folder + "/ours", atOnce);
        // The children's CPU time so far includes our own jobs, so the peer's share is the
        // difference around its run.
        const double peerCpuBefore = cpuSeconds(RUSAGE_CHILDREN);
        const double b = commandLine(sources, folder + "/cli");
        const double peerCpuUsed = cpuSeconds(RUSAGE_CHILDREN) - peerCpuBefore;
        double longestDecode = 0;
        // The clips are decoded one after another, so each has the machine to itself. A failed
        // decoding gives -1 and leaves the maximum as it was; it stays 0 when none succeeds.
        for (const QString &clip : sources.clips)
            longestDecode = std::max(longestDecode, decodeOnly(clip));
        if (a.wall < 0 || b < 0 || longestDecode <= 0) {
            fprintf(stderr, "a route failed (ours %.1f, command line %.1f, decoding %.1f)\n",
                    a.wall, b, longestDecode);
            return 1;
        }
        // With 8 s of decoding and 100 CPU seconds the limit is 12.5 s on 8 CPUs, but 8 s on 16,
        // where the CPU share is just 6.25 s.
        const double limit = std::max(longestDecode, a.cpu / cpus);
        printf("run %d: ours %.2f s (menus %.2f, titles %.2f, dvdauthor %.2f; %.1f CPU s, "
               "%.0f MB, %.1f CPUs busy), peer %.2f s (%.1f CPU s, %.1f CPUs busy), longest "
               "decoding %.2f s, limit %.2f s: ours/peer %.2f, ours/limit %.2f\n",
               runIndex + 1, a.wall, a.menus, a.titles, a.author, a.cpu, a.rssMb, a.cpu / a.wall, b,
               peerCpuUsed, peerCpuUsed / b, longestDecode, limit, a.wall / b, a.wall / limit);
        fflush(stdout);
        oursWall.push_back(a.wall);
        peerWall.push_back(b);
        oursCpu.push_back(a.cpu);
        peerCpu.push_back(peerCpuUsed);
        floors.push_back(longestDecode);
        limits.push_back(limit);
        rss.push_back(a.rssMb);
        toPeer.push_back(a.wall / b);
        toLimit.push_back(a.wall / limit);
        menus.push_back(a.menus);
        titles.push_back(a.titles);
        author.push_back(a.author);
    }
    // Each figure is the median of its own column and may come from a different run, so the three
    // parts need not add up to the total.
    printf("medians of %d: ours %.2f s (menus %.2f, titles %.2f, dvdauthor %.2f), peer %.2f s, "
           "longest decoding %.2f s, ours CPU %.1f s, peer CPU %.1f s, limit %.2f s\n",
           runs, median(oursWall), median(menus), median(titles), median(author), median(peerWall),
           median(floors), median(oursCpu), median(peerCpu), median(limits));
    // Medians of the ratios within each run, not ratios of the medians. Ours 10, 12, 30 against
    // peer 20, 12, 40 gives 0.5, 1 and 0.75, so 0.75, where the medians alone would give 12/20 =
    // 0.6.
    printf("ours/peer %.2f (goal <= 0.75), ours/limit %.2f (goal <= 1.3), peak RSS of our job "
           "%.0f MB median, %.0f MB highest (goal < 1024)\n",
           median(toPeer), median(toLimit), median(rss), *std::max_element(rss.begin(), rss.end()));
    printf("usable CPUs %d, load average after %s\n", cpus, qPrintable(loadAverage()));
    // The goals are just printed: a missed goal still ends with 0, and 1 is for a route or source
    // that failed.
    return 0;
}
