// Whole-road benchmark: three titles (60 s 1920x1080, two audio tracks on the first, a subtitle
// stream in the third) added to the real window's title list and authored to a DVD folder by
// pressing Burn, beside the pipeline alone (menu and title phases, then dvdauthor, as
// authoring_bench runs them) on the structure and job record the window builds for the same
// titles. Prints both times, the ratio and the longest pause of the GUI thread during the
// window's run (message boxes are answered at once, so none counts).
//
//   burnroad_bench [work folder]    (sources are generated there once and kept)

#include "mainwindow.h"
#include "mainwindowbase.h"
#include "mainwindowform.h"

#include "dvdauthordialog.h"
#include "dvdauthorthread.h"
#include "dvdgenerate.h"
#include "generationfixture.h"
#include "workfolder.h"

#include <dvdauthorparams.h>
#include <dvdelement.h>
#include <dvdmenuinfo.h>
#include <ffvideoitem.h>
#include <ffvideomodel.h>
#include <ffvideomodelitemcontainer.h>
#include <framedvdauthor.h>
#include <ovdestinationchoose.h>
#include <ovfiledialog.h>
#include <ovmessagebox.h>
#include <ovsettings.h>
#include <qffpreviewwrapper.h>
#include <shutdownaction.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <cstdio>
#include <functional>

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
//! was being done then.
class GapMeter : public QObject
{
public:
    explicit GapMeter(std::function<QString()> doing = {}) : m_doing(std::move(doing))
    {
        connect(&m_timer, &QTimer::timeout, this, [this]() {
            const qint64 now = m_clock.nsecsElapsed();
            if (m_last >= 0 && now - m_last > m_longest) {
                m_longest = now - m_last;
                if (m_doing)
                    m_longestDoing = m_doing();
            }
            m_last = now;
        });
        m_clock.start();
        m_timer.start(1);
    }
    double longestMs() const { return m_longest / 1e6; }
    QString longestDoing() const { return m_longestDoing; }

private:
    std::function<QString()> m_doing;
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = -1;
    qint64 m_longest = 0;
    QString m_longestDoing;
};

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

bool runPhase(int mode, CDVDElement &structure, const QString &temp)
{
    CDVDGenerate generate(nullptr, nullptr);
    QSignalSpy finished(&generate, &CDVDGenerate::finished);
    QSignalSpy canceled(&generate, &CDVDGenerate::canceled);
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
    while (finished.isEmpty() && canceled.isEmpty())
        QTest::qWait(5);
    return finished.count() == 1;
}

//! The pipeline alone, on the structure and record the window builds.
double direct(MainWindow *window, const QString &out, double *longestGapMs)
{
    QDir(out).removeRecursively();
    DVDAUTHORPARAMS record = DvdAuthorParams::emptyRecord();
    if (window->fillDVDAuthorParams(&record) != 1)
        return -1;
    CDVDElement structure;
    window->buildDVDStructure(&structure);
    QElapsedTimer timer;
    GapMeter gaps;
    timer.start();
    const QString temp = DvdAuthorParams::text(record.tempDir);
    const bool hasMenu = structure.getDVDRoot()->hasMenu();
    if ((hasMenu && !runPhase(CDVDGenerate::Menus, structure, temp)) ||
        !runPhase(CDVDGenerate::Titles, structure, temp))
        return -1;
    CDVDAuthorThread author;
    author.setDVDElement(&structure);
    author.init(QCoreApplication::applicationDirPath(), temp);
    author.setOutputDir(DvdAuthorParams::text(record.target));
    QSignalSpy finished(&author, &CDVDAuthorThread::finished);
    QSignalSpy canceled(&author, &CDVDAuthorThread::canceled);
    author.start();
    while (finished.isEmpty() && canceled.isEmpty())
        QTest::qWait(5);
    const double seconds = timer.nsecsElapsed() / 1e9;
    *longestGapMs = gaps.longestMs();
    QDir(temp).removeRecursively();
    if (finished.isEmpty() || lsdvdTitles(DvdAuthorParams::text(record.target)) != 3)
        return -1;
    return seconds;
}

//! Burn pressed in the window: checks, structure, the authoring dialog's whole run.
double throughWindow(MainWindow *window, const QString &disc, double *longestGapMs, QString *doing)
{
    QDir(disc).removeRecursively();
    QElapsedTimer timer;
    GapMeter gaps(authoringStep);
    timer.start();
    QTest::mouseClick(window->form()->BtnBurn, Qt::LeftButton);
    const double seconds = timer.nsecsElapsed() / 1e9;
    *longestGapMs = gaps.longestMs();
    *doing = gaps.longestDoing();
    if (lsdvdTitles(disc) != 3)
        return -1;
    return seconds;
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
    QApplication app(argc, argv);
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
    {
        OvScriptedFileDialogs dialogs;
        dialogs.addAnswer(out);
        QComboBox *combo = window->form()->frmdestination->form()->cmbDest;
        const int index = combo->findData(ovDestinationChoose::DataChooseFolder);
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    window->form()->leDVDVolume->setText("ROAD");

    // Side by side, three times, alternating: the machine's speed drifts.
    double directBest = 1e9, windowBest = 1e9;
    for (int runIndex = 0; runIndex < 3; ++runIndex) {
        double directGap = 0, windowGap = 0;
        QString doing;
        const double a = direct(window, out + "/ROAD", &directGap);
        const double b = throughWindow(window, out + "/ROAD", &windowGap, &doing);
        if (a < 0 || b < 0) {
            fprintf(stderr, "a route failed (direct %.1f, window %.1f)\n", a, b);
            return 1;
        }
        printf("run %d: pipeline alone %.2f s (longest GUI gap %.1f ms), through the window "
               "%.2f s (longest GUI gap %.1f ms, in %s), ratio %.3f\n",
               runIndex + 1, a, directGap, b, windowGap, qPrintable(doing), b / a);
        directBest = qMin(directBest, a);
        windowBest = qMin(windowBest, b);
    }
    printf("best: pipeline alone %.2f s, through the window %.2f s, ratio %.3f (goal <= 1.05)\n",
           directBest, windowBest, windowBest / directBest);
    return 0;
}
