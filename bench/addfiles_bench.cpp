// Adding 99 clips to the title list: the time until filesAppended beside ffprobe run once per
// file over the same files, and the longest pause of the GUI thread during the add run; the two
// in turn, medians of ADDFILES_ROUNDS rounds (5 when unset), with the machine's load; then once
// through the main window's Add Files button, with the GUI thread's longest pause there.
//
//   addfiles_bench [clips]    (default 99; QT_QPA_PLATFORM=offscreen is set when unset)

#include "mainwindow.h"
#include "mainwindowbase.h"
#include "mainwindowform.h"

#include "cooutput.h"
#include "fffileinputfilter.h"
#include "ffvideomodel.h"
#include "ovfiledialog.h"
#include "ovsettings.h"
#include "profilarymodel.h"
#include "workfolder.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

bool run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

struct AddRun
{
    double milliseconds = 0;
    double longestGap = 0;
    int titles = 0;
};

//! The GUI thread's pulse: a 1 ms timer whose longest silence is the longest block.
struct GuiPulse
{
    QElapsedTimer since;
    QTimer ticker;
    double longestGap = 0;

    GuiPulse()
    {
        ticker.setTimerType(Qt::PreciseTimer);
        QObject::connect(&ticker, &QTimer::timeout, [this] {
            longestGap = std::max(longestGap, since.nsecsElapsed() / 1e6);
            since.restart();
        });
    }
    void start()
    {
        ticker.start(1);
        since.start();
    }
    void stop() { ticker.stop(); }
};

AddRun addFolder(const QString &folder)
{
    ProfilaryModel profiles;
    FfFileInputFilter filter;
    for (const char *ext : {"mkv", "mp4", "avi"})
        filter.addFileExt(ext);
    COOutput video{};
    video.videoBitRate = 5000000;
    COOutput audio{};
    std::strcpy(audio.audioCodec, "mp2");
    audio.audioBitRate = 192000;
    FfVideoModel model;
    model.setProfileModel(&profiles);
    model.setVideoProfile(&video);
    model.setAudioDefaultProfile(&audio);
    model.setFileInputFilter(&filter, &filter);

    GuiPulse pulse;

    QEventLoop loop;
    QElapsedTimer clock;
    double until = 0;
    QObject::connect(&model, &FfVideoModel::filesAppended, [&] {
        until = clock.nsecsElapsed() / 1e6;
        loop.quit();
    });
    pulse.start();
    clock.start();
    model.appendFiles({folder}, false, QModelIndex(), nullptr, nullptr, true);
    loop.exec();
    pulse.stop();
    return AddRun{until, pulse.longestGap, model.rowCount()};
}

//! The same clips added through the main window's Add Files button, as a user adds them: the
//! title list page, its menu thumbnails and its preview follow the model. The time until the
//! run is over and the GUI thread's longest pause meanwhile.
AddRun addThroughWindow(const QStringList &files)
{
    MainWindowBase frame;
    frame.show();
    MainWindowForm *ui = frame.mainWindow()->form();
    GuiPulse pulse;
    // The window's own start-up is not part of the add run.
    QTest::qWait(200);
    OvScriptedFileDialogs dialogs;
    dialogs.addAnswer(files);
    QElapsedTimer clock;
    pulse.start();
    clock.start();
    QTest::mouseClick(ui->BtnAddFiles, Qt::LeftButton);
    FfVideoModel *model = nullptr;
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        model = ui->ffVideoForm->videoModel();
        if (model && model->rowCount() == files.size() && !model->isAddRunActive())
            loop.quit();
    });
    poll.start(1);
    QTimer::singleShot(300000, &loop, &QEventLoop::quit);
    loop.exec();
    const double until = clock.nsecsElapsed() / 1e6;
    pulse.stop();
    return AddRun{until, pulse.longestGap, model ? model->rowCount() : 0};
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values.at(n / 2) : (values.at(n / 2 - 1) + values.at(n / 2)) / 2;
}

QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    return QString::fromLatin1(file.readAll()).section(QLatin1Char(' '), 0, 2);
}

double ffprobeLoop(const QStringList &files)
{
    QElapsedTimer clock;
    clock.start();
    for (const QString &file : files) {
        if (!run("ffprobe", {"-v", "error", "-show_format", "-show_streams", file}))
            std::fprintf(stderr, "ffprobe failed on %s\n", qPrintable(file));
    }
    return clock.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int count = argc > 1 ? std::max(1, atoi(argv[1])) : 99;
    QTemporaryDir dir;
    OvSettings::setSettingsFile(dir.filePath("settings.ini"));
    const QString folder = dir.filePath("clips");
    QDir().mkpath(folder);

    // Three kinds of clip, copied to make up the count, so the files differ in size and kind.
    const QStringList kinds{"640x360", "320x240", "720x576"};
    QStringList sources;
    for (int i = 0; i < kinds.size(); ++i) {
        const QString path = dir.filePath(QString("source%1.mkv").arg(i));
        if (!run("ffmpeg", {"-loglevel", "error", "-y", "-f", "lavfi", "-i",
                            "testsrc=size=" + kinds.at(i) + ":rate=25:duration=3", "-f", "lavfi",
                            "-i", "sine=duration=3", "-c:v", "mpeg4", "-c:a", "mp2", path})) {
            std::fprintf(stderr, "ffmpeg could not make the clips\n");
            return 1;
        }
        sources << path;
    }
    QStringList files;
    for (int i = 0; i < count; ++i) {
        files << folder + QString("/clip%1.mkv").arg(i, 3, 10, QChar('0'));
        QFile::copy(sources.at(i % sources.size()), files.last());
    }

    // Warm the file cache for both sides, then measure them in turn, medians of the rounds.
    ffprobeLoop(files.mid(0, 3));
    const int rounds = qEnvironmentVariableIntValue("ADDFILES_ROUNDS") > 0
                           ? qEnvironmentVariableIntValue("ADDFILES_ROUNDS")
                           : 5;
    std::printf("%d CPUs, load at start: %s\n", QThread::idealThreadCount(),
                qPrintable(loadAverage()));
    QList<double> addTimes, probeTimes;
    double longestGap = 0;
    for (int round = 0; round < rounds; ++round) {
        const AddRun ours = addFolder(folder);
        if (ours.titles != count) {
            std::fprintf(stderr, "only %d of %d clips became titles\n", ours.titles, count);
            return 1;
        }
        addTimes << ours.milliseconds;
        longestGap = std::max(longestGap, ours.longestGap);
        probeTimes << ffprobeLoop(files);
    }
    // The XDG folders of the window's run are its own.
    qputenv("XDG_DATA_HOME", dir.filePath("data").toUtf8());
    qputenv("XDG_CACHE_HOME", dir.filePath("cache").toUtf8());
    WorkFolder::setVolumeListFunction([]() { return QList<WorkFolder::Volume>(); });
    const AddRun window = addThroughWindow(files);
    const double add = median(addTimes);
    const double probe = median(probeTimes);
    std::printf("clips: %d, median of %d rounds\n", count, rounds);
    std::printf("add run until filesAppended: %.1f ms (%.2f ms a clip)\n", add, add / count);
    std::printf("ffprobe once per file:       %.1f ms (%.2f ms a clip)\n", probe, probe / count);
    std::printf("ratio (add run / ffprobe):   %.3f (goal <= 1.0)\n", add / probe);
    std::printf("longest GUI-thread gap:      %.1f ms (goal <= 50 ms)\n", longestGap);
    std::printf("through the window:          %.1f ms for %d titles, longest GUI-thread gap "
                "%.1f ms (goal <= 50 ms)\n",
                window.milliseconds, window.titles, window.longestGap);
    std::printf("load at end: %s\n", qPrintable(loadAverage()));
    return add <= probe && longestGap <= 50 ? 0 : 2;
}
