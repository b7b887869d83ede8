// Whole-road benchmark: three titles (60 s 1920x1080, two audio tracks on the first, a subtitle
// stream in the third) added to the real window's title list and authored to a DVD folder by
// pressing Burn, beside the pipeline alone (the title phase beside the menu phase, as the window
// runs them, then dvdauthor) on the structure and job record the window builds for the same
// titles. Prints both times, the ratio and the longest pause of the GUI thread during the
// window's run (message boxes are answered at once, so none counts), with every pause over
// 50 ms and the step it came in; medians of BURNROAD_RUNS runs (5 when unset, 0 for none). With
// BURNROAD_ISO=1 both routes make an ISO image instead of a DVD folder. Before the runs, each title
// is selected in the title list in turn (BURNROAD_SELECT rounds, 5 when unset) with the GUI
// thread's longest pause for each, beside reading the subtitle stream's cues at once on the GUI
// thread, as the preview pane once did on every selection.
//
//   burnroad_bench [work folder]    (sources are generated there once and kept)

#include "mainwindow.h"
#include "mainwindowbase.h"
#include "mainwindowform.h"

#include "dvdauthordialog.h"
#include "dvdauthorthread.h"
#include "dvdgenerate.h"
#include "ffvideoform.h"
#include "generationfixture.h"
#include "workfolder.h"

#include <dvdauthorparams.h>
#include <dvdelement.h>
#include <dvdmenuinfo.h>
#include <ffvideoitem.h>
#include <ffvideomodel.h>
#include <ffvideomodelitemcontainer.h>
#include <ffvideoview.h>
#include <framedvdauthor.h>
#include <ovdestinationchoose.h>
#include <ovfiledialog.h>
#include <ovmessagebox.h>
#include <ovsettings.h>
#include <qffpreviewwrapper.h>
#include <shutdownaction.h>
#include <subtitletrackopt.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <utility>

namespace {

constexpr int kSeconds = 60;

class NoShutdown : public ShutdownAction
{
public:
    bool powerOff() override { return false; }
};

int lsdvdTitles(const QString &folder)
{
    QProcess process;
    process.start("lsdvd", {folder});
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput()).count("\nTitle: ");
}

//! The longest time between two turns of the GUI thread's event loop while it runs, and what
//! was being done then; every gap over the GUI thread's bound is listed with when it came.
class GapMeter : public QObject
{
public:
    struct Gap
    {
        double atSeconds;
        double milliseconds;
        QString doing;
    };

    explicit GapMeter(std::function<QString()> doing = {}) : m_doing(std::move(doing))
    {
        connect(&m_timer, &QTimer::timeout, this, [this]() {
            const qint64 now = m_clock.nsecsElapsed();
            const qint64 gap = now - m_last;
            const QString activity = m_doing ? m_doing() : QString();
            if (m_phases.isEmpty() || m_phases.last().first != activity)
                m_phases.append({activity, now});
            if (gap > m_longest || gap > kGapBoundNs) {
                if (gap > m_longest) {
                    m_longest = gap;
                    m_longestDoing = activity;
                }
                if (gap > kGapBoundNs)
                    m_gaps.append({m_last / 1e9, gap / 1e6, activity});
            }
            m_last = now;
        });
        m_clock.start();
        m_timer.start(1);
    }
    double longestMs() const { return m_longest / 1e6; }
    QString longestDoing() const { return m_longestDoing; }
    QList<Gap> gapsOverBound() const { return m_gaps; }
    //! How long each activity lasted, in the order they came: "menus 1.20 s, titles 8.31 s".
    QString timeline() const
    {
        QStringList parts;
        const qint64 end = m_clock.nsecsElapsed();
        for (qsizetype i = 0; i < m_phases.size(); ++i) {
            const qint64 until = i + 1 < m_phases.size() ? m_phases.at(i + 1).second : end;
            parts << QStringLiteral("%1 %2 s")
                         .arg(m_phases.at(i).first)
                         .arg((until - (i == 0 ? 0 : m_phases.at(i).second)) / 1e9, 0, 'f', 2);
        }
        return parts.join(QStringLiteral(", "));
    }

private:
    static constexpr qint64 kGapBoundNs = 50 * 1000 * 1000;
    std::function<QString()> m_doing;
    QTimer m_timer;
    QElapsedTimer m_clock;
    //! The meter's start counts as a turn: what the GUI thread does before its first turn counts.
    qint64 m_last = 0;
    qint64 m_longest = 0;
    QString m_longestDoing;
    QList<Gap> m_gaps;
    QList<QPair<QString, qint64>> m_phases;
};

void printGaps(const char *route, const QList<GapMeter::Gap> &gaps)
{
    for (const GapMeter::Gap &gap : gaps)
        printf("    %s: %.1f ms at %.2f s (%s)\n", route, gap.milliseconds, gap.atSeconds,
               qPrintable(gap.doing));
}

//! The step of the authoring dialog that is open, for the gap report.
QString authoringStep()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<DVDAuthorDialog *>(widget))
            return QString::fromLatin1(FrameDVDAuthor::m_pStepsStr[dialog->frame()->currentStep()]);
    return QStringLiteral("-");
}

bool addClips(MainWindowBase &frame, const QStringList &clips)
{
    MainWindowForm *ui = frame.mainWindow()->form();
    OvScriptedFileDialogs dialogs;
    dialogs.addAnswer(clips);
    QTest::mouseClick(ui->BtnAddFiles, Qt::LeftButton);
    return QTest::qWaitFor(
        [ui, &clips]() {
            FfVideoModel *model = ui->ffVideoForm->videoModel();
            return model && model->rowCount() == clips.size() && !model->isAddRunActive();
        },
        300000);
}

bool startPhase(CDVDGenerate &generate, int mode, CDVDElement &structure, const QString &temp)
{
    QObject::connect(&generate, &CDVDGenerate::error, [](const QString &text) {
        fprintf(stderr, "pipeline alone: %s\n", qPrintable(text));
    });
    generate.setMode(mode);
    for (CDVDBaseElement *child : *structure.getDVDRoot()->getChildren()) {
        if (mode == CDVDGenerate::Menus && child->getType() == DVDElementType::Vmgm) {
            for (CDVDBaseElement *menus : *child->getChildren())
                if (menus->getType() == DVDElementType::Menus)
                    for (CDVDPgc *pgc : *static_cast<CDVDMenus *>(menus)->getPgcList())
                        generate.addItem(pgc);
        } else if (mode == CDVDGenerate::Titles && child->getType() == DVDElementType::Titleset) {
            for (CDVDBaseElement *title : *child->getChildren())
                if (title->getType() == DVDElementType::Title)
                    generate.addItem(title);
        }
    }
    if (!generate.init(QCoreApplication::applicationDirPath(), temp))
        return false;
    generate.generateNext();
    return true;
}

//! Runs an event loop, as the window's is, until one of the two signals of sender comes; true
//! when it was the first.
template <class Sender, class Good, class Bad>
bool waitForEnd(Sender *sender, Good good, Bad bad, const std::function<void()> &begin = {})
{
    QEventLoop loop;
    bool succeeded = false;
    QObject::connect(sender, good, &loop, [&] {
        succeeded = true;
        loop.quit();
    });
    QObject::connect(sender, bad, &loop, &QEventLoop::quit);
    if (begin)
        begin();
    loop.exec();
    return succeeded;
}

//! Waits for a phase's end; a phase whose reports were recorded sends them now.
bool waitPhase(CDVDGenerate &generate, bool recorded)
{
    return waitForEnd(&generate, &CDVDGenerate::finished, &CDVDGenerate::canceled, [&] {
        if (recorded)
            generate.replayReports();
    });
}

//! A DVD folder or an ISO image left by an earlier run.
void removeResult(const QString &path)
{
    if (QFileInfo(path).isDir())
        QDir(path).removeRecursively();
    else
        QFile::remove(path);
}

//! The pipeline alone, on the structure and record the window builds; for an ISO image,
//! genisoimage on the authored folder after it.
double direct(MainWindow *window,
              const QString &out,
              double *longestGapMs,
              QList<GapMeter::Gap> *over,
              QString *timeline,
              QString *burnPressedMs)
{
    removeResult(out);
    DVDAUTHORPARAMS record = DvdAuthorParams::emptyRecord();
    // What Burn does on the GUI thread before the authoring window opens.
    QElapsedTimer before;
    before.start();
    if (window->fillDVDAuthorParams(&record) != 1)
        return -1;
    const double checksMs = before.nsecsElapsed() / 1e6;
    const bool iso = record.kind == DVDAUTHORPARAMS::KindIsoImage;
    CDVDElement structure;
    before.restart();
    window->buildDVDStructure(&structure);
    *burnPressedMs = QStringLiteral("checks %1 ms, structure %2 ms")
                         .arg(checksMs, 0, 'f', 1)
                         .arg(before.nsecsElapsed() / 1e6, 0, 'f', 1);
    QElapsedTimer timer;
    QString phase = QStringLiteral("menus");
    GapMeter gaps([&phase]() { return phase; });
    timer.start();
    const QString temp = DvdAuthorParams::text(record.tempDir);
    const bool hasMenu = structure.getDVDRoot()->hasMenu();
    // As the authoring window runs them: the titles start beside the menus, their reports kept
    // until the menus are done.
    CDVDGenerate menuPhase(nullptr, nullptr);
    CDVDGenerate titlePhase(nullptr, nullptr);
    if (hasMenu && !startPhase(menuPhase, CDVDGenerate::Menus, structure, temp))
        return -1;
    if (hasMenu)
        titlePhase.recordReports();
    if (!startPhase(titlePhase, CDVDGenerate::Titles, structure, temp))
        return -1;
    if (hasMenu && !waitPhase(menuPhase, false))
        return -1;
    phase = QStringLiteral("titles");
    if (!waitPhase(titlePhase, hasMenu))
        return -1;
    phase = QStringLiteral("dvdauthor");
    CDVDAuthorThread author;
    author.setDVDElement(&structure);
    author.init(QCoreApplication::applicationDirPath(), temp);
    const QString authored = DvdAuthorParams::text(iso ? record.workDVD : record.target);
    author.setOutputDir(authored);
    const bool authoredWell = waitForEnd(&author, qOverload<>(&CDVDAuthorThread::finished),
                                         &CDVDAuthorThread::canceled, [&] { author.start(); });
    if (iso && authoredWell) {
        // The image as the command-line route makes it, from the folder that holds VIDEO_TS.
        phase = QStringLiteral("genisoimage");
        QProcess maker;
        maker.setStandardOutputFile(QProcess::nullDevice());
        maker.setStandardErrorFile(QProcess::nullDevice());
        maker.start(QStringLiteral("genisoimage"),
                    {"-dvd-video", "-udf", "-V", "ROAD", "-o", DvdAuthorParams::text(record.target),
                     authored});
        if (maker.state() != QProcess::NotRunning) {
            QEventLoop loop;
            QObject::connect(&maker, &QProcess::finished, &loop, &QEventLoop::quit);
            QObject::connect(&maker, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
            loop.exec();
        }
        QDir(authored).removeRecursively();
        if (maker.exitStatus() != QProcess::NormalExit || maker.exitCode() != 0)
            return -1;
    }
    const double seconds = timer.nsecsElapsed() / 1e9;
    *longestGapMs = gaps.longestMs();
    *over = gaps.gapsOverBound();
    *timeline = gaps.timeline();
    QDir(temp).removeRecursively();
    if (!authoredWell)
        return -1;
    if (const int titles = lsdvdTitles(DvdAuthorParams::text(record.target)); titles != 3) {
        fprintf(stderr, "pipeline alone: lsdvd finds %d titles\n", titles);
        return -1;
    }
    return seconds;
}

//! Burn pressed in the window: checks, structure, the authoring dialog's whole run.
double throughWindow(MainWindow *window,
                     const QString &disc,
                     double *longestGapMs,
                     QString *doing,
                     QList<GapMeter::Gap> *over,
                     QString *timeline)
{
    removeResult(disc);
    QElapsedTimer timer;
    GapMeter gaps(authoringStep);
    timer.start();
    QTest::mouseClick(window->form()->BtnBurn, Qt::LeftButton);
    const double seconds = timer.nsecsElapsed() / 1e9;
    *longestGapMs = gaps.longestMs();
    *doing = gaps.longestDoing();
    *over = gaps.gapsOverBound();
    *timeline = gaps.timeline();
    if (lsdvdTitles(disc) != 3)
        return -1;
    return seconds;
}

//! Times the GUI thread's event deliveries: every stretch of more than 50 ms that one
//! delivery ran without handing over to another (a nested event loop's deliveries are not part
//! of the delivery that runs it) is listed with its receiver and event type.
class TimedApplication : public QApplication
{
public:
    using QApplication::QApplication;

    bool notify(QObject *receiver, QEvent *event) override
    {
        if (QThread::currentThread() != thread())
            return QApplication::notify(receiver, event);
        const qint64 now = m_clock.isValid() ? m_clock.nsecsElapsed() : 0;
        if (!m_clock.isValid())
            m_clock.start();
        if (!m_stack.isEmpty())
            endStretch(m_stack.last(), now);
        m_stack.append({describe(receiver, event), now});
        const bool result = QApplication::notify(receiver, event);
        const qint64 end = m_clock.nsecsElapsed();
        endStretch(m_stack.last(), end);
        m_stack.removeLast();
        if (!m_stack.isEmpty())
            m_stack.last().stretchStart = end;
        return result;
    }

    //! The long stretches since the last call, as lines.
    QStringList takeStretches() { return std::exchange(m_stretches, {}); }

private:
    struct Delivery
    {
        QString what;
        qint64 stretchStart;
    };
    //! BURNROAD_TRACE_MS sets another bound, to look for smaller pauses.
    const qint64 m_boundNs = (qEnvironmentVariableIntValue("BURNROAD_TRACE_MS") > 0
                                  ? qEnvironmentVariableIntValue("BURNROAD_TRACE_MS")
                                  : 50) *
                             qint64(1000 * 1000);

    static QString describe(QObject *receiver, QEvent *event)
    {
        QString name = QString::fromLatin1(receiver->metaObject()->className());
        if (!receiver->objectName().isEmpty())
            name += QLatin1Char(' ') + receiver->objectName();
        return QStringLiteral("%1, event %2").arg(name).arg(int(event->type()));
    }
    void endStretch(const Delivery &delivery, qint64 now)
    {
        if (now - delivery.stretchStart > m_boundNs)
            m_stretches << QStringLiteral("%1 ms in %2")
                               .arg((now - delivery.stretchStart) / 1e6, 0, 'f', 1)
                               .arg(delivery.what);
    }

    QElapsedTimer m_clock;
    QList<Delivery> m_stack;
    QStringList m_stretches;
};

QString loadAverage();

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values.at(n / 2) : (values.at(n / 2 - 1) + values.at(n / 2)) / 2;
}

//! Each title selected in turn in the window's title list, rounds times, with the GUI thread's
//! longest pause around each selection (the preview pane takes the title and its tracks, and
//! shows what is read for them); beside it, the cues of the title with a subtitle stream read at
//! once on this thread.
void selectTitles(MainWindow *window, const QStringList &clips, int subtitleRow, int rounds)
{
    FFVideoForm *page = window->form()->ffVideoForm;
    FfVideoModel *model = page->videoModel();
    FfVideoView *view = page->view();
    QList<QList<double>> gaps(model->rowCount());
    // An event loop as the window's, not QTest::qWait, which sleeps 10 ms between its turns.
    const auto spin = [](int milliseconds) {
        QEventLoop loop;
        QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
        loop.exec();
    };
    spin(200);
    for (int round = 0; round < rounds; ++round) {
        for (int row = 0; row < model->rowCount(); ++row) {
            GapMeter meter;
            view->setCurrentIndex(model->index(row, 0));
            spin(400); // long enough for the subtitles to be read and shown
            gaps[row] << meter.longestMs();
        }
    }
    QList<double> atOnce;
    FfVideoModelItem *title = model->itemByModelIndex(model->index(subtitleRow, 0));
    FfVideoModelItem *subtitles = title ? title->item(1) : nullptr;
    TrackInfo *track =
        subtitles && subtitles->itemCount() > 0 ? subtitles->item(0)->trackInfo() : nullptr;
    for (int round = 0; track && round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        SubtitleTrackOpt renderer;
        renderer.setTrackInfo(track);
        atOnce << timer.nsecsElapsed() / 1e6;
    }
    printf("selecting titles (%d rounds, load %s):\n", rounds, qPrintable(loadAverage()));
    for (int row = 0; row < gaps.size(); ++row)
        printf("    %s%s: longest GUI gap median %.1f ms, max %.1f ms\n",
               qPrintable(QFileInfo(clips.value(row)).fileName()),
               row == subtitleRow ? " (own subtitle stream)" : "", median(gaps.at(row)),
               *std::max_element(gaps.at(row).cbegin(), gaps.at(row).cend()));
    if (!atOnce.isEmpty())
        printf("    its subtitle stream read at once on the GUI thread: median %.1f ms, max %.1f "
               "ms\n",
               median(atOnce), *std::max_element(atOnce.cbegin(), atOnce.cend()));
    fflush(stdout);
}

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
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QString folder =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath() + "/burnroad_bench";
    QDir().mkpath(folder);
    qputenv("XDG_DATA_HOME", (folder + "/data").toUtf8());
    qputenv("XDG_CACHE_HOME", (folder + "/cache").toUtf8());
    TimedApplication app(argc, argv);
    OvSettings::setSettingsFile(folder + "/settings.ini");
    WorkFolder::setVolumeListFunction([]() { return QList<WorkFolder::Volume>(); });
    NoShutdown shutdown;
    ShutdownAction::setInstance(&shutdown);
    OvMessageBox::setResponder([](const OvMessageBoxRequest &request) {
        if (!request.text.startsWith("Success."))
            fprintf(stderr, "box: %s\n", qPrintable(request.text));
        return int(QMessageBox::Ok);
    });

    QStringList clips;
    const QString srt = folder + "/subtitles.srt";
    QString cues;
    for (int cue = 0; cue < kSeconds / 3; ++cue)
        cues += QStringLiteral("%1\n00:00:%2,000 --> 00:00:%3,500\nSubtitle line %1\n\n")
                    .arg(cue + 1)
                    .arg(cue * 3, 2, 10, QLatin1Char('0'))
                    .arg(cue * 3 + 1, 2, 10, QLatin1Char('0'));
    GenerationFixture::writeSrt(srt, cues.toUtf8());
    for (int i = 0; i < 3; ++i) {
        clips << QStringLiteral("%1/road%2.mkv").arg(folder).arg(i + 1);
        if (!QFileInfo::exists(clips.last())) {
            fprintf(stderr, "Generating %s\n", qPrintable(clips.last()));
            if (!GenerationFixture::makeClip(clips.last(), kSeconds, i == 0 ? 2 : 1, "1920x1080",
                                             i == 2 ? srt : QString()))
                return 1;
        }
    }

    MainWindowBase frame;
    frame.show();
    MainWindow *window = frame.mainWindow();
    if (!addClips(frame, clips)) {
        fprintf(stderr, "cannot add the clips\n");
        return 1;
    }
    const QString out = folder + "/out";
    QDir().mkpath(out);
    const bool iso = qEnvironmentVariableIntValue("BURNROAD_ISO") == 1;
    const QString result = iso ? out + "/ROAD.iso" : out + "/ROAD";
    {
        OvScriptedFileDialogs dialogs;
        dialogs.addAnswer(iso ? result : out);
        QComboBox *combo = window->form()->frmdestination->form()->cmbDest;
        const int index = combo->findData(iso ? ovDestinationChoose::DataChooseIso
                                              : ovDestinationChoose::DataChooseFolder);
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    window->form()->leDVDVolume->setText("ROAD");

    // Side by side, alternating (the machine's speed drifts); medians of the runs.
    const int selectRounds = qEnvironmentVariableIsSet("BURNROAD_SELECT")
                                 ? qEnvironmentVariableIntValue("BURNROAD_SELECT")
                                 : 5;
    if (selectRounds > 0)
        selectTitles(window, clips, 2, selectRounds);
    const int runs = qEnvironmentVariableIsSet("BURNROAD_RUNS")
                         ? qMax(0, qEnvironmentVariableIntValue("BURNROAD_RUNS"))
                         : 5;
    if (runs == 0)
        return 0;
    printf("%s, %d CPUs, load at start: %s\n", iso ? "ISO image" : "DVD folder",
           QThread::idealThreadCount(), qPrintable(loadAverage()));
    QList<double> directTimes, windowTimes, directGaps, windowGaps;
    for (int runIndex = 0; runIndex < runs; ++runIndex) {
        double directGap = 0, windowGap = 0;
        QString doing;
        QList<GapMeter::Gap> directOver, windowOver;
        QString directTimeline, windowTimeline, burnPressed;
        const double a =
            direct(window, result, &directGap, &directOver, &directTimeline, &burnPressed);
        const double b =
            throughWindow(window, result, &windowGap, &doing, &windowOver, &windowTimeline);
        if (a < 0 || b < 0) {
            fprintf(stderr, "a route failed (direct %.1f, window %.1f)\n", a, b);
            return 1;
        }
        printf("run %d: pipeline alone %.2f s (longest GUI gap %.1f ms), through the window "
               "%.2f s (longest GUI gap %.1f ms, in %s), ratio %.3f, load %s\n",
               runIndex + 1, a, directGap, b, windowGap, qPrintable(doing), b / a,
               qPrintable(loadAverage()));
        printf("    pipeline alone: %s\n    through the window: %s\n    Burn's own work: %s\n",
               qPrintable(directTimeline), qPrintable(windowTimeline), qPrintable(burnPressed));
        printGaps("pipeline alone", directOver);
        printGaps("through the window", windowOver);
        for (const QString &stretch : app.takeStretches())
            printf("    delivery: %s\n", qPrintable(stretch));
        fflush(stdout);
        directTimes << a;
        windowTimes << b;
        directGaps << directGap;
        windowGaps << windowGap;
    }
    const double directMedian = median(directTimes), windowMedian = median(windowTimes);
    printf("median of %d: pipeline alone %.2f s, through the window %.2f s, ratio %.3f "
           "(goal <= 1.05)\n",
           runs, directMedian, windowMedian, windowMedian / directMedian);
    printf("longest GUI gap: pipeline alone %.1f ms, through the window %.1f ms (median %.1f ms; "
           "goal <= 50 ms)\n",
           *std::max_element(directGaps.cbegin(), directGaps.cend()),
           *std::max_element(windowGaps.cbegin(), windowGaps.cend()), median(windowGaps));
    printf("load at end: %s\n", qPrintable(loadAverage()));
    return 0;
}
