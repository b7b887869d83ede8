/*
 * Drives the generation window through whole jobs and checks the result on disk, the messages
 * shown and the state the window ends in. Conversion is real, writing goes to a pseudo drive that
 * keeps its disc in an image file, and switching off the computer is replaced by a counter. A
 * typical test makes a project and a job record, scripts the message box answers, hands both to a
 * FrameDVDAuthor and calls run(), which waits for closewindow(). StepWatch looks at the window
 * meanwhile and can click in a chosen step. Project, job and burner are used by pointer during the
 * run, so they have to outlive it.
 */
#include "dvdauthorparams.h"
#include "framedvdauthor.h"
#include "generationfixture.h"
#include "shutdownaction.h"
#include "vobsmithconstants.h"

#include <autoshutdowndlg.h>
#include <disckiln.h>
#include <disckilnsettings.h>
#include <ovmessagebox.h>
#include <ovsettings.h>

#include <QApplication>
#include <QComboBox>
#include <QDomDocument>
#include <QFileInfo>
#include <QLabel>
#include <QMap>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace GenerationFixture;

namespace {

const char *const kEngine = DW_BUILD_DIR "/lib/libhwe_engine.so";

// Stands in for the real power-off for the whole test run. Tests read the counter to see whether
// the complete action was carried out, and how often.
class FakeShutdown : public ShutdownAction
{
public:
    bool powerOff() override
    {
        ++calls;
        return false; // the window comes back, as when the system refuses
    }
    int calls = 0;
};

// Asks lsdvd for the titles of a DVD folder or image and returns their lengths in seconds. If the
// program cannot run or its output does not parse, the list is empty, so callers compare its size
// before they touch the first entry.
QList<double> titleLengths(const QString &disc)
{
    QProcess process;
    process.start(QStringLiteral("lsdvd"), {"-x", "-Ox", disc});
    process.waitForFinished(60000);
    const QByteArray text = process.readAllStandardOutput();
    QList<double> lengths;
    QDomDocument document;
    // Parsing starts at the XML declaration, because any text printed before it would make the
    // document invalid.
    if (!document.setContent(text.mid(text.indexOf("<?xml"))))
        return lengths;
    for (QDomElement track = document.documentElement().firstChildElement("track"); !track.isNull();
         track = track.nextSiblingElement("track"))
        lengths << track.firstChildElement("length").text().toDouble();
    return lengths;
}

// Puts a shell line in front of the body and makes the file executable for its owner. Some tests
// also use it just to create a file with some content.
bool writeScript(const QString &path, const QByteArray &body)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write("#!/bin/sh\n" + body) < 0)
        return false;
    file.close();
    return file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Finds a child by its object name. An unknown name gives null and the tests use the result
// directly, so renaming a widget in the form breaks them.
QLabel *label(QWidget *frame, const char *name)
{
    return frame->findChild<QLabel *>(QLatin1String(name));
}
QPushButton *button(QWidget *frame, const char *name)
{
    return frame->findChild<QPushButton *>(QLatin1String(name));
}

//! Presses "Shut Down Now" as soon as the count-down shows.
class ShutDownNow : public QObject
{
public:
    ShutDownNow()
    {
        // The count-down is a modal dialog, so the test function gets no turn while it is open.
        // The timer still fires in the dialog's own event loop and can click from there.
        connect(&m_timer, &QTimer::timeout, this, []() {
            if (auto *dialog = qobject_cast<AutoShutDownDlg *>(QApplication::activeModalWidget()))
                QTest::mouseClick(dialog->findChild<QPushButton *>("btnOK"), Qt::LeftButton);
        });
        m_timer.start(50);
    }

private:
    QTimer m_timer;
};

//! Follows a running frame: the steps it passes, whether the dialog could close in each, and
//! an action taken once when a given step runs with its Cancel button enabled.
class StepWatch : public QObject
{
public:
    // Looks about every millisecond, but only while an event loop runs. A step that begins and
    // ends between two looks does not appear in the list.
    explicit StepWatch(FrameDVDAuthor *frame) : m_frame(frame)
    {
        connect(&m_timer, &QTimer::timeout, this, [this]() { look(); });
        m_timer.start(1);
    }
    // Holds a single action; a second call replaces the first.
    void onceRunning(int step, std::function<void()> action)
    {
        m_step = step;
        m_action = std::move(action);
    }

    QList<int> steps;
    QMap<int, bool> canStopIn;

private:
    // Records a step only when it differs from the last one seen, so a long step appears once. For
    // canStopIn, the latest look in a step overwrites earlier ones.
    void look()
    {
        const int step = m_frame->currentStep();
        if (steps.isEmpty() || steps.last() != step)
            steps << step;
        canStopIn[step] = m_frame->canStop();
        // Waiting for the Cancel button ensures that a click really reaches it, since a disabled
        // button ignores the mouse.
        if (m_action && step == m_step && button(m_frame, "btnCancel")->isEnabled()) {
            // The action is taken out and cleared before it is called. It may run an event loop,
            // in which this timer fires again, and a member still set would start it a second
            // time. The explicit null is needed because a moved-from std::function has no
            // guaranteed state.
            const std::function<void()> action = std::move(m_action);
            m_action = nullptr;
            action();
        }
    }

    FrameDVDAuthor *m_frame;
    QTimer m_timer;
    int m_step = -1;
    std::function<void()> m_action;
};

} // namespace

class TestFrameDVDAuthor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void formBeforeStart();
    void dvdFolderKeepsOtherFiles();
    void shortenedTitleIsToldWithTheSuccess();
    void isoImageWithMenu();
    void twoCopiesOnPseudoDrive();
    void cancelAtDiscChange();
    void failures_data();
    void failures();
    void discTooSmallIsGivenUp();
    void discWithData_data();
    void discWithData();
    void isoDestination_data();
    void isoDestination();
    void refusesPathThatDidNotFit();
    void stopAtStep_data();
    void stopAtStep();
    void cancelAnsweredNoGoesOn();
    void pauseAndContinue();
    void progressBurstPaintsOnce();

private:
    //! A one-title project of the short clip, without a menu unless asked.
    std::unique_ptr<Project> makeProject(bool withMenu = false);
    // Makes a job for one copy with label and temporary folder filled in. The target is ignored
    // for a disc job, and such a job still needs its writerIndex from the caller.
    DVDAUTHORPARAMS makeJob(DVDAUTHORPARAMS::Kind kind, const QString &target);
    //! Runs the job to its end (closewindow()); false on time-out.
    bool run(FrameDVDAuthor &frame, int timeoutMs = 120000);
    QString path(const QString &name) const { return m_work->filePath(name); }
    //! Puts a dvdauthor of the given shell script in place of the real one.
    bool useDvdauthor(const QByteArray &script)
    {
        if (!writeScript(path("dvdauthor"), script))
            return false;
        OvSettings::setApplicationParam(QStringLiteral("Programs/dvdauthor"), path("dvdauthor"));
        return true;
    }
    // Takes effect for a burner that is initialised afterwards; the running one has to be
    // replaced, as discTooSmallIsGivenUp() does.
    void setPseudoDrive(const QString &spec)
    {
        qputenv(DisckilnSettings::kPseudoDrivesEnv, spec.toUtf8());
    }
    // Translates a drive address into the index a job needs, or -1 if the burner does not list
    // that drive.
    int writerOf(const QString &address) const
    {
        for (const dvd_device &device : m_burner->devices())
            if (QString::fromStdString(device.drive) == address)
                return device.index;
        return -1;
    }

    // Lives as long as the test object and holds the settings and the shared clip, while m_work is
    // made anew for each test function.
    QTemporaryDir m_dir;
    QString m_clip;
    std::unique_ptr<QTemporaryDir> m_work;
    // Job records receive this as a raw pointer, so it must not be replaced between makeJob() and
    // the end of the run.
    std::unique_ptr<Disckiln> m_burner;
    FakeShutdown m_shutdown;
};

// Prepares what all tests share. The clip is made once, because every project can read the same
// two-second source.
void TestFrameDVDAuthor::initTestCase()
{
    QVERIFY(m_dir.isValid());
    qputenv("XDG_DATA_HOME", m_dir.filePath("data").toUtf8());
    OvSettings::setSettingsFile(m_dir.filePath("settings.ini"));
    m_clip = m_dir.filePath("clip.mkv");
    QVERIFY(makeClip(m_clip, 2, 1, "160x120"));
    // Names the engine library before the first burner is initialised in init().
    qputenv(DisckilnSettings::kEngineLibraryEnv, kEngine);
    // Only the address is handed over, so the counter is a member that lasts for the whole run and
    // init() merely resets it.
    ShutdownAction::setInstance(&m_shutdown);
}

// Runs before each test function, and before each data row. The environment has to be complete
// before the burner starts, which is why the folder and drive settings come first.
void TestFrameDVDAuthor::init()
{
    m_work = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir().mkpath(path("sys/block")));
    qputenv(DisckilnSettings::kSysBlockEnv, path("sys/block").toUtf8());
    // The drive's disc is the file drive.img with room for 104857600 bytes, that is 100 MiB. The
    // image does not exist yet, which makes the disc blank.
    setPseudoDrive("stdio:" + path("drive.img") + "?capacity=104857600&speeds=11080,5540");
    m_burner = std::make_unique<Disckiln>();
    QVERIFY(m_burner->init());
    m_shutdown.calls = 0;
}

// Qt Test calls this also after a failed test, so settings a test has changed are taken back here
// and not at its end. The burner goes before the work folder, because its drive image lies in
// there.
void TestFrameDVDAuthor::cleanup()
{
    m_burner->release();
    m_burner.reset();
    OvSettings::removeApplicationParam(QStringLiteral("Programs/dvdauthor"));
    OvSettings::removeApplicationParam(QLatin1String(DisckilnSettings::kGenisoimageKey));
    OvSettings::removeApplicationParam(QLatin1String(VobsmithKey::DeleteTempFiles));
    m_work.reset();
}

// Returns null if the title or the menu could not be added, so every caller checks the pointer
// before use.
std::unique_ptr<Project> TestFrameDVDAuthor::makeProject(bool withMenu)
{
    auto project = std::make_unique<Project>();
    TitleSpec spec;
    spec.clip = m_clip;
    spec.audioLanguages = {29};
    if (!project->addTitle(spec, 2000))
        return nullptr;
    if (withMenu) {
        if (!project->setMenu(path("online"), 1, 1, 1))
            return nullptr;
    } else {
        // A disc without a menu needs both steps: the switch on the disc, and a chain in the video
        // manager that starts title 1.
        project->dvd.setHasMenu(false);
        project->dvd.createVmgmNoMenu(project->vmgm);
    }
    return project;
}

// Fills the fields by kind. A folder job writes straight to its target and gets no workDVD. An ISO
// or disc job first builds the DVD folder under temp/run1/MY_DVD, and a disc job has no target
// path.
DVDAUTHORPARAMS TestFrameDVDAuthor::makeJob(DVDAUTHORPARAMS::Kind kind, const QString &target)
{
    DVDAUTHORPARAMS job = DvdAuthorParams::emptyRecord();
    DvdAuthorParams::setKind(job, kind);
    DvdAuthorParams::setText(job.label, QStringLiteral("MY_DVD"));
    const QString temp = path("temp/run1");
    QDir().mkpath(temp);
    DvdAuthorParams::setText(job.tempDir, temp);
    if (kind != DVDAUTHORPARAMS::KindDVDFolder)
        DvdAuthorParams::setText(job.workDVD, temp + "/MY_DVD");
    if (kind != DVDAUTHORPARAMS::KindDisc)
        DvdAuthorParams::setText(job.target, target);
    DvdAuthorParams::setCopies(job, 1);
    job.burner = m_burner.get();
    return job;
}

// Starts the job and keeps the event loop going until closewindow() arrives or the time is up. It
// returns true only for exactly one signal, so a second one within the final 100 ms counts as a
// failure too.
bool TestFrameDVDAuthor::run(FrameDVDAuthor &frame, int timeoutMs)
{
    // The spy has to exist before onStart(), since a refused job sends closewindow() from within
    // that call.
    QSignalSpy closed(&frame, &FrameDVDAuthor::closewindow);
    frame.onStart();
    QDeadlineTimer deadline(timeoutMs);
    // qWait() processes events; a plain sleep would keep the window's timers and signals from
    // running.
    while (closed.isEmpty() && !deadline.hasExpired())
        QTest::qWait(20);
    QTest::qWait(100); // nothing more may follow the end
    return closed.count() == 1;
}

// Checks the window between its creation and onStart(): buttons, row texts, numbering and the list
// of complete actions.
void TestFrameDVDAuthor::formBeforeStart()
{
    auto project = makeProject();
    QVERIFY(project);
    DVDAUTHORPARAMS job = makeJob(DVDAUTHORPARAMS::KindIsoImage, path("out/disc.iso"));
    FrameDVDAuthor frame;
    QCOMPARE(frame.windowTitle(), QString("Burn"));
    QCOMPARE(frame.size(), QSize(290, 218));
    // Pause and Cancel make sense only for a running job, so they start disabled, and Continue
    // stays hidden until a pause.
    QVERIFY(!button(&frame, "btnPause")->isEnabled());
    QVERIFY(!button(&frame, "btnCancel")->isEnabled());
    QVERIFY(button(&frame, "btnContinue")->isHidden());
    // The product's picture until a step shows its own.
    QCOMPARE(label(&frame, "lblsymbol")->pixmap().size(), QSize(398, 152));
    // The record decides about the target row, the structure about the menu row, so the texts
    // below hold only after both calls.
    frame.SetDVDAuthorParams(&job);
    frame.SetDVDStructure(&project->dvd);
    QCOMPARE(label(&frame, "lblCurProgress")->text(), QString("Initializing..."));
    QCOMPARE(label(&frame, "lblGenTarget")->text(), QString("Create ISO file"));
    // Without menus the menu row goes and the others are numbered from 1.
    QVERIFY(label(&frame, "lblGenMenus")->isHidden());
    QCOMPARE(label(&frame, "lblGenTitlesGif")->text(), QString("1."));
    QCOMPARE(label(&frame, "lblGenDVDFolderGif")->text(), QString("2."));
    QCOMPARE(label(&frame, "lblGenTargetGif")->text(), QString("3."));
    auto *actions = frame.findChild<QComboBox *>("cmbCompleteAction");
    QCOMPARE(actions->count(), 2);
    QCOMPARE(actions->itemText(1), QString("Shut Down Computer"));
    QCOMPARE(actions->currentIndex(), 0);
    // The saved preference is the choice the frame starts with; the user may still change it.
    frame.setShutDownWhenBurnDone(true);
    QCOMPARE(actions->currentIndex(), 1);
    frame.setShutDownWhenBurnDone(false);
    QCOMPARE(actions->currentIndex(), 0);
    QVERIFY(frame.canStop());
    // The names are looked up by step value, so the array has to keep the order of the enum.
    QCOMPARE(QString(FrameDVDAuthor::m_pStepsStr[FrameDVDAuthor::Steps_Successed]),
             QString("Steps_Successed"));
}

// Writes a DVD folder into a place that is already in use. Only VIDEO_TS may be replaced; the
// notes beside it must survive, and so must the parent of the temporary folder.
void TestFrameDVDAuthor::dvdFolderKeepsOtherFiles()
{
    auto project = makeProject();
    QVERIFY(project);
    const QString target = path("dest/MY_DVD");
    // What the user keeps there stays; an old DVD folder is replaced whole.
    QVERIFY(QDir().mkpath(target + "/VIDEO_TS"));
    QVERIFY(QDir().mkpath(target + "/notes"));
    QVERIFY(writeScript(target + "/notes/keep.txt", "kept"));
    // A title set number the new disc does not have: if the old folder were only written over,
    // this file would stay behind.
    QVERIFY(writeScript(target + "/VIDEO_TS/VTS_09_0.IFO", "stale"));
    DVDAUTHORPARAMS job = makeJob(DVDAUTHORPARAMS::KindDVDFolder, target);
    OvScriptedMessageBoxes boxes;
    FrameDVDAuthor frame;
    frame.SetDVDAuthorParams(&job);
    frame.SetDVDStructure(&project->dvd);
    QVERIFY(label(&frame, "lblGenTarget")->isHidden());
    frame.show();

    StepWatch watch(&frame);
    // A picture of the frame while it runs, for a look at the layout.
    watch.onceRunning(FrameDVDAuthor::Steps_DVDFolder, [&frame]() {
        frame.grab().save(QStringLiteral(DW_BUILD_DIR "/framedvdauthor-running.png"));
    });
    QVERIFY(run(frame));

    QCOMPARE(frame.getCurrentState(), int(FrameDVDAuthor::State_Finished));
    QCOMPARE(frame.currentStep(), int(FrameDVDAuthor::Steps_Successed));
    // A folder job has three steps: without a menu there is no menu step, and no image is made.
    QCOMPARE(watch.steps, (QList<int>{FrameDVDAuthor::Steps_Titles, FrameDVDAuthor::Steps_DVDFolder,
                                      FrameDVDAuthor::Steps_Successed}));
    QCOMPARE(boxes.texts(), QStringList{"Success."});
    QCOMPARE(boxes.requests().first().kind, QString("information"));
    QCOMPARE(boxes.requests().first().title, QString("Burn"));
    QCOMPARE(label(&frame, "lblCurProgress")->text(), QString("Success."));
    QCOMPARE(label(&frame, "lblGenDVDFolder")->text(), QString("Creating DVD Folder is completed"));
    // The bar runs to 1000, not 100.
    QCOMPARE(frame.findChild<QProgressBar *>("progressBar")->value(), 1000);
    QVERIFY(frame.timeText().startsWith("Elapsed time: 00:00:"));
    QVERIFY(frame.timeText().endsWith("Remaining time: 00:00:00"));

    QVERIFY(QFileInfo(target + "/notes/keep.txt").isFile());
    QVERIFY(!QFileInfo::exists(target + "/VIDEO_TS/VTS_09_0.IFO"));
    const QList<double> lengths = titleLengths(target);
    QCOMPARE(lengths.size(), 1);
    // Encoding may move the end a little, so 1.7 to 2.3 seconds pass for the two-second clip.
    QVERIFY2(qAbs(lengths.first() - 2.0) < 0.3, qPrintable(QString::number(lengths.first())));
    // The job's temporary folder is gone, and only it: its parent stays.
    QVERIFY(!QFileInfo::exists(path("temp/run1")));
    QVERIFY(QFileInfo(path("temp")).isDir());
    // Its files are removed on a worker after it was moved aside: nothing of it stays.
    QTRY_COMPARE_WITH_TIMEOUT(
        QDir(path("temp")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList(), 10000);
    // The shut-down action was not chosen, so success alone must not switch anything off.
    QCOMPARE(m_shutdown.calls, 0);
}

// A source that ends early does not fail the job. The success message gets a further paragraph
// that names the file, the time reached and the expected length.
void TestFrameDVDAuthor::shortenedTitleIsToldWithTheSuccess()
{
    // A 10 s clip copied only partly: its header still claims 10 s.
    const QString whole = path("whole.mkv");
    QVERIFY(makeClip(whole, 10, 1, "160x120"));
    QFile in(whole);
    QVERIFY(in.open(QIODevice::ReadOnly));
    const QByteArray bytes = in.readAll();
    QFile cut(path("holiday.mkv"));
    QVERIFY(cut.open(QIODevice::WriteOnly));
    // Keeps 65 percent of the bytes, enough for the start to be readable while the end is missing.
    QVERIFY(cut.write(bytes.left(bytes.size() * 65 / 100)) > 0);
    cut.close();
    Project project;
    TitleSpec spec;
    spec.clip = path("holiday.mkv");
    spec.audioLanguages = {29};
    QVERIFY(project.addTitle(spec, 2000));
    project.dvd.setHasMenu(false);
    project.dvd.createVmgmNoMenu(project.vmgm);

    DVDAUTHORPARAMS job = makeJob(DVDAUTHORPARAMS::KindDVDFolder, path("dest/SHORT"));
    OvScriptedMessageBoxes boxes;
    FrameDVDAuthor frame;
    frame.SetDVDAuthorParams(&job);
    frame.SetDVDStructure(&project.dvd);
    frame.show();
    QVERIFY(run(frame));
    QCOMPARE(frame.getCurrentState(), int(FrameDVDAuthor::State_Finished));
    // The notice comes in the same box as "Success.", not in a second one.
    QCOMPARE(boxes.texts().size(), 1);
    const QString text = boxes.texts().first();
    // The exact end depends on where the cut falls, so only the beginning of that time is
    // compared; the expected ten seconds are fixed.
    QVERIFY2(text.startsWith("Success.\n\n\"holiday.mkv\" ends at 0:0") &&
                 text.endsWith("of the expected 0:00:10"),
             qPrintable(text));
}

// The longest way without a drive: menu, titles, DVD folder, then the image. Here the temporary
// files are to be kept, which the last check confirms.
void TestFrameDVDAuthor::isoImageWithMenu()
{
    auto project = makeProject(true);
    QVERIFY(project);
    const QString iso = path("out/MY_DVD.iso");
    QVERIFY(QDir().mkpath(path("out")));
    DVDAUTHORPARAMS job = makeJob(DVDAUTHORPARAMS::KindIsoImage, iso);
    // Kept when the settings say so.
    OvSettings::setApplicationParam(QLatin1String(VobsmithKey::DeleteTempFiles), false);
    OvScriptedMessageBoxes boxes;
    FrameDVDAuthor frame;
    frame.SetDVDAuthorParams(&job);
    frame.SetDVDStructure(&project->dvd);
    QVERIFY(!label(&frame, "lblGenMenus")->isHidden());
    StepWatch watch(&frame);
    QVERIFY(run(frame));

    QCOMPARE(frame.getCurrentState(), int(FrameDVDAuthor::State_Finished));
    QCOMPARE(boxes.texts(), QStringList{"Success."});
    // Menus come before titles, and the image is made only when the DVD folder is complete.
    QCOMPARE(watch.steps,
             (QList<int>{FrameDVDAuthor::Steps_Menus, FrameDVDAuthor::Steps_Titles,
                         FrameDVDAuthor::Steps_DVDFolder, FrameDVDAuthor::Steps_MakeISO,
                         FrameDVDAuthor::Steps_Successed}));
    // While the image is written the dialog cannot close.
    QCOMPARE(watch.canStopIn.value(FrameDVDAuthor::Steps_MakeISO, true), false);
    QCOMPARE(label(&frame, "lblGenTarget")->text(), QString("Creating ISO is completed"));
    QCOMPARE(label(&frame, "lblGenMenus")->text(), QString("Creating DVD Menu is completed"));
    const QList<double> lengths = titleLengths(iso);
    QCOMPARE(lengths.size(), 1);
    QVERIFY(qAbs(lengths.first() - 2.0) < 0.3);
    // With deletion switched off, the folder the image was made from is still there after the job.
    QVERIFY(QFileInfo(path("temp/run1/MY_DVD/VIDEO_TS/VIDEO_TS.IFO")).isFile());
}

// Writes two discs in one job, with a disc change between them. Each image is read back, so both
// copies have to be complete.
void TestFrameDVDAuthor::twoCopiesOnPseudoDrive()
{
    auto project = makeProject();
    QVERIFY(project);
    // The file is the disc. Renaming it, as the scripted answer does, takes the written disc out,
    // and the missing file then counts as a blank one.
    const QString drive = "stdio:" + path("drive.img");
    DVDAUTHORPARAMS job = makeJob(DVDAUTHORPARAMS::KindDisc, QString());
    job.writerIndex = writerOf(drive);
    // A missing drive ends the test here; otherwise the job would start with -1 as its writer.
    QVERIFY(job.writerIndex >= 0);
    DvdAuthorParams::setCopies(job, 2);
    OvScriptedMessageBoxes boxes;
    // The written disc comes out and a blank one goes in.
    boxes.answer("Please insert a blank disc", QMessageBox::Retry,
                 [this]() { QVERIFY(QFile::rename(path("drive.img"), path("first.img"))); });
    boxes.answer("Success.", QMessageBox::Ok);
    FrameDVDAuthor frame;
    frame.SetDVDAuthorParams(&job);
    frame.SetDVDStructure(&project->dvd);
    QCOMPARE(label(&frame, "lblGenTarget")->text(), QString("Burn to Disc"));
    frame.setShutDownWhenBurnDone(true);
    // The count-down after the last disc is answered at once.
    ShutDownNow shutDownNow;
    QVERIFY(run(frame));

    QCOMPARE(frame.getCurrentState(), int(FrameDVDAuthor::State_Finished));
    // "Success." after the first disc even with the shut-down chosen; not after the last.
    QCOMPARE(boxes.texts(),
             (QStringList{"Success.", "Please insert a blank disc, such as: DVD-R/RW, DVD+R/RW. "
                                      "After that, click Retry button."}));
    // Only Retry and Cancel are offered, as the job cannot go on without a disc.
    QCOMPARE(boxes.requests().at(1).buttons, int(QMessageBox::Retry | QMessageBox::Cancel));
    // The action belongs to the whole job, so two discs still give a single call.
    QCOMPARE(m_shutdown.calls, 1);
    // No speed was chosen: the slowest listed one is kept for the next disc.
    QCOMPARE(job.writeSpeed, 5540);
    // The first copy was renamed during the change, and the second lies under the original name.
    for (const QString &disc : {path("first.img"), path("drive.img")}) {
        const QList<double> lengths = titleLengths(disc);
        QCOMPARE(lengths.size(), 1);
        QVERIFY(qAbs(lengths.first() - 2.0) < 0.3);
    }
    QVERIFY(!QFileInfo::exists(path("temp/run1")));
}

// Three copies are ordered and the user gives up at the first disc change. What has been written
// counts: the state is finished, not canceled, and the temporary folder is removed.
void TestFrameDVDAuthor::cancelAtDiscChange()
{
    auto project = makeProject();
    QVERIFY(project);
    DVDAUTHORPARAMS job = makeJob(DVDAUTHORPARAMS::KindDisc, QString());
    job.writerIndex = writerOf("stdio:" + path("drive.img"));
    DvdAuthorParams::setCopies(job, 3);
    OvScriptedMessageBoxes boxes;
    boxes.answer("Success.", QMessageBox::Ok);
    boxes.answer("Please insert a blank disc", QMessageBox::Cancel);
    FrameDVDAuthor frame;
    frame.SetDVDAuthorParams(&job);
    frame.SetDVDStructure(&project->dvd);
    frame.setShutDownWhenBurnDone(true);
    ShutDownNow shutDownNow;
    QVERIFY(run(frame));
    // One good disc: the job ends as done and the complete action still runs.
    QCOMPARE(boxes.texts().size(), 2);
    QCOMPARE(frame.getCurrentState(), int(FrameDVDAuthor::State_Finished));
    QCOMPARE(m_shutdown.calls, 1);
    // The image was never renamed here, so the first copy is still in the drive.
    QCOMPARE(titleLengths(path("drive.img")).size(), 1);
    QVERIFY(!QFileInfo::exists(path("temp/run1")));
}

// One row for each stage that can break: the source file, the dvdauthor program and the image
// maker. The headline is the start of the warning that has to appear.
void TestFrameDVDAuthor::failures_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("breakWhat");
    QTest::addColumn<int>("failedStep");
    QTest::addColumn<QString>("headline");
    QTest::newRow("title conversion")
        << int(DVDAUTHORPARAMS::KindDVDFolder) << "clip" << int(FrameDVDAuthor::Steps_Titles)
        << "Creating the DVD titles failed.";
    QTest::newRow("dvdauthor") << int(DVDAUTHORPARAMS::KindDVDFolder) << "dvdauthor"
                               << int(FrameDVDAuthor::Steps_DVDFolder)
                               << "Creating the DVD folder failed.";
    QTest::newRow("image maker") << int(DVDAUTHORPARAMS::KindIsoImage) << "genisoimage"
                                 << int(FrameDVDAuthor::Steps_MakeISO)
                                 << "Creating the ISO file failed.";
}

// Breaks one stage and checks that the job stops there. The shut-down is chosen in each row,
// because a failed job must leave the computer running so that the message can be read.
void TestFrameDVDAuthor::failures()
{
    QFETCH(int, kind);
    QFETCH(QString, breakWhat);
    QFETCH(int, failedStep);
    QFETCH(QString, headline);

    // Stays null until one of the two branches has a complete project.
    std::unique_ptr<Project> project;
    if (breakWhat == "clip") {
        // A source that went away after it was added.
        const QString copy = path("gone.mkv");
        QVERIFY(QFile::copy(m_clip, copy));
        auto broken = std::make_unique<Project>();
        TitleSpec spec;
        spec.clip = copy;
        spec.audioLanguages = {29};
        QVERIFY(broken->addTitle(spec, 2000));
        broken->dvd.setHasMenu(false);
        broken->dvd.createVmgmNoMenu(broken->vmgm);
        // Removed only after addTitle() has accepted it, so the failure comes up during conversion
        // and not while the project is built.
        QVERIFY(QFile::remove(copy));
        project = std::move(broken);
    } else {
        project = makeProject();
    }
    QVERIFY(project);
    // Prints a reason to the error output and ends with exit code 1, like a program that ran out
    // of space.
    const QByteArray failing = "echo 'ERR: no space left on device' >&2\nexit 1\n";
    if (breakWhat == "dvdauthor")
        QVERIFY(useDvdauthor(failing));
    if (breakWhat == "genisoimage") {
        // The engine takes its image maker when it starts.
        QVERIFY(writeScript(path("genisoimage"), failing));
        OvSettings::setApplicationParam(QLatin1String(DisckilnSettings::kGenisoimageKey),
                                        path("genisoimage"));
        // The old burner is released and replaced before makeJob() is called, as the job stores
        // the pointer to the current one.
        m_burner->release();
        m_burner = std::make_unique<Disckiln>();
        QVERIFY(m_burner->init());
    }

    QVERIFY(QDir().mkpath(path("out")));
    const QString target =
        kind == DVDAUTHORPARAMS::KindIsoImage ? path("out/MY_DVD.iso") : path("out/MY_DVD");
    DVDAUTHORPARAMS job = makeJob(DVDAUTHORPARAMS::Kind(kind), target);
    OvScriptedMessageBoxes boxes;
    FrameDVDAuthor frame;
    frame.SetDVDAuthorParams(&job);
    frame.SetDVDStructure(&project->dvd);
    // Entry 1 is the shut-down, chosen here through the combo box as a user would do it.
    frame.findChild<QComboBox *>("cmbCompleteAction")->setCurrentIndex(1);
    StepWatch watch(&frame);
    QVERIFY(run(frame));

    QCOMPARE(frame.getCurrentState(), int(FrameDVDAuthor::State_Failed));
    // A failure moves the window on to a step of its own, whereas a cancelled job keeps the step
    // it was stopped in.
    QCOMPARE(frame.currentStep(), int(FrameDVDAuthor::Steps_Failed));
    QVERIFY(!watch.steps.contains(FrameDVDAuthor::Steps_Successed));
    // The step that failed is named by the headline below: the watch looks only now and then,
    // and a step whose program fails at once may start and end between two looks.
    QVERIFY(!watch.steps.contains(failedStep + 1)); // nothing after it ran
    QCOMPARE(label(&frame, "lblCurProgress")->text(), QString("Failed."));
    // One box, the warning with the reason; never "Success.", never the shut-down.
    QCOMPARE(boxes.requests().size(), 1);
    QCOMPARE(boxes.requests().first().kind, QString("warning"));
    QVERIFY2(boxes.requests().first().text.startsWith(headline),
             qPrintable(boxes.requests().first().text));
    QVERIFY(!frame.failureText().isEmpty());
    // The text kept by the frame has to appear in the box as well, so the user sees the same
    // reason the window reports.
    QVERIFY(boxes.requests().first().text.contains(frame.failureText()));
    QCOMPARE(m_shutdown.calls, 0);
    QVERIFY(frame.canStop());
    // An image file may have been started, but it must not hold any data.
    if (kind == DVDAUTHORPARAMS::KindIsoImage)
        QVERIFY(!QFileInfo(target).isFile() || QFileInfo(target).size() == 0);
}

// Asks twice about a disc of 1 MiB that cannot hold the project. Giving up there counts as
// cancelled by the user, not as failed, and no shut-down follows.
void TestFrameDVDAuthor::discTooSmallIsGivenUp()
{
    setPseudoDrive("stdio:" + path("small.img") + "?capacity=1048576");
    m_burner->release();
    m_burner = std::make_unique<Disckiln>();
    QVERIFY(m_burner->init());
    auto project = makeProject();
    QVERIFY(project);
    DVDAUTHORPARAMS job = makeJob(DVDAUTHORPARAMS::KindDisc, QString());
    job.writerIndex = writerOf("stdio:" + path("small.img"));
    OvScriptedMessageBoxes boxes;
    // Retry once with the same small disc, then give up.
    boxes.answerOnce("not enough space", QMessageBox::Retry);
    boxes.answer("not enough space", QMessageBox::Cancel);
    FrameDVDAuthor frame;
    frame.SetDVDAuthorParams(&job);
    frame.SetDVDStructure(&project->dvd);
    frame.findChild<QComboBox *>("cmbCompleteAction")->setCurrentIndex(1);
    QVERIFY(run(frame));
    QCOMPARE(boxes.texts(),
             QStringList(2, "Target disc has not enough space, it may cause failure, whether to "
                            "continue?"));
    QCOMPARE(frame.getCurrentState(), int(FrameDVDAuthor::State_Canceled));
    QVERIFY(frame.canStop());
    QCOMPARE(m_shutdown.calls, 0);
    // Nothing was written before the question. The size is 0 for an empty file and also for one
    // that does not exist.
    QCOMPARE(QFileInfo(path("small.img")).size(), 0);
}

// The same used disc with both answers: Yes formats and writes it, No leaves it alone and asks for
// another one.
void TestFrameDVDAuthor::discWithData_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("blank it") << int(QMessageBox::Yes);
    QTest::newRow("change it") << int(QMessageBox::No);
}

void TestFrameDVDAuthor::discWithData()
{
    QFETCH(int, answer);
    // A rewritable disc that holds data.
    QFile used(path("drive.img"));
    QVERIFY(used.open(QIODevice::WriteOnly));
    // Any content in the image makes the disc count as not empty.
    used.write(QByteArray(65536, 'u'));
    used.close();
    auto project = makeProject();
    QVERIFY(project);
    DVDAUTHORPARAMS job = makeJob(DVDAUTHORPARAMS::KindDisc, QString());
    job.writerIndex = writerOf("stdio:" + path("drive.img"));
    OvScriptedMessageBoxes boxes;
    // Answers are scripted for both rows at once. Which boxes really came up, and in which order,
    // is checked below through texts().
    boxes.answer("Target disc is not empty", answer);
    boxes.answer("Success.", QMessageBox::Ok);
    boxes.answer("Please insert a blank disc", QMessageBox::Cancel);
    FrameDVDAuthor frame;
    frame.SetDVDAuthorParams(&job);
    frame.SetDVDStructure(&project->dvd);
    QVERIFY(run(frame));
    const QString notEmpty =
        "Target disc is not empty. Click 'Yes' to continue burning and the disc will be "
        "formatted. Click 'No' to eject disc and insert a blank disc again.";
    if (answer == QMessageBox::Yes) {
        // Blanked, then written without a further question.
        QCOMPARE(boxes.texts(), (QStringList{notEmpty, "Success."}));
        QCOMPARE(boxes.requests().first().kind, QString("warning"));
        QCOMPARE(frame.getCurrentState(), int(FrameDVDAuthor::State_Finished));
        QCOMPARE(titleLengths(path("drive.img")).size(), 1);
    } else {
        QCOMPARE(boxes.texts(), (QStringList{notEmpty, "Please insert a blank disc, such as: "
                                                       "DVD-R/RW, DVD+R/RW. After that, click "
                                                       "Retry button."}));
        QCOMPARE(frame.getCurrentState(), int(FrameDVDAuthor::State_Canceled));
        QVERIFY(frame.canStop());
        // The size is unchanged, so refusing to format kept the old data in place.
        QCOMPARE(QFileInfo(path("drive.img")).size(), 65536);
    }
}

// Two destinations that cannot take the image, for different reasons, each with its own message:
// one whose free space cannot be read and one that is too small.
void TestFrameDVDAuthor::isoDestination_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("reason");
    QTest::newRow("unreadable") << "missing"
                                << "The free space of";
    QTest::newRow("full") << "small"
                          << "Selected destination has not enough space";
}

void TestFrameDVDAuthor::isoDestination()
{
    QFETCH(QString, where);
    QFETCH(QString, reason);
    // Never created, so there is no file system to ask for its free space.
    QString folder = path("no/such/folder");
    if (where == "small") {
        // A file system with less room than the DVD folder needs.
        folder = path("small");
        QVERIFY(QDir().mkpath(folder));
        QProcess mount;
        // One megabyte is less than the DVD folder of the short clip takes up.
        mount.start("mount", {"-t", "tmpfs", "-o", "size=1m", "tmpfs", folder});
        // Mounting usually needs root rights. Without them the row is skipped, as it could not
        // show anything.
        if (!mount.waitForFinished(10000) || mount.exitCode() != 0)
            QSKIP("A small file system cannot be mounted here.");
    }
    // A guard is needed because a failing check returns from the function at once. The folder must
    // be unmounted before cleanup() removes the work folder around it. It is set up after the
    // skip, so it runs only if the mount succeeded.
    auto unmount = qScopeGuard([&]() {
        if (where == "small")
            QProcess::execute("umount", {folder});
    });
    auto project = makeProject();
    QVERIFY(project);
    DVDAUTHORPARAMS job = makeJob(DVDAUTHORPARAMS::KindIsoImage, folder + "/MY_DVD.iso");
    OvScriptedMessageBoxes boxes;
    FrameDVDAuthor frame;
    frame.SetDVDAuthorParams(&job);
    frame.SetDVDStructure(&project->dvd);
    QVERIFY(run(frame));
    QCOMPARE(frame.getCurrentState(), int(FrameDVDAuthor::State_Failed));
    QCOMPARE(boxes.requests().size(), 1);
    QCOMPARE(boxes.requests().first().kind, QString("warning"));
    QVERIFY2(boxes.requests().first().text.contains(reason), qPrintable(boxes.texts().join('|')));
    // The refusal comes before any image file is created.
    QVERIFY(!QFileInfo::exists(folder + "/MY_DVD.iso"));
}

// A path that was cut to fit its field would name a different folder. The job is therefore refused
// in onStart() with a message, before any title is converted.
void TestFrameDVDAuthor::refusesPathThatDidNotFit()
{
    auto project = makeProject();
    QVERIFY(project);
    DVDAUTHORPARAMS job = makeJob(DVDAUTHORPARAMS::KindDVDFolder, path("out/MY_DVD"));
    // A field filled to its end holds no terminating zero: the path did not fit.
    std::memset(job.target, 'a', sizeof(job.target));
    OvScriptedMessageBoxes boxes;
    FrameDVDAuthor frame;
    frame.SetDVDAuthorParams(&job);
    frame.SetDVDStructure(&project->dvd);
    QSignalSpy closed(&frame, &FrameDVDAuthor::closewindow);
    // run() is not used here: the signal has to be there as soon as onStart() returns, without any
    // event loop in between.
    frame.onStart();
    QCOMPARE(closed.count(), 1);
    QCOMPARE(frame.getCurrentState(), int(FrameDVDAuthor::State_Failed));
    QCOMPARE(boxes.requests().size(), 1);
    QVERIFY(boxes.requests().first().text.contains("too long"));
    // Nothing ran: the titles were not made.
    QVERIFY(QDir(path("temp/run1")).isEmpty() || !QFileInfo::exists(path("temp/run1")));
    QVERIFY(project->titles().first()->getChildren()->size() > 0);
    // A converted title would know its VOB file; the empty name shows that conversion never began.
    QVERIFY(static_cast<CDVDTitle *>(project->titles().first())->getVobFile().isEmpty());
}

// Cancels the same kind of job in three different stages; each has its own work to bring to an
// end.
void TestFrameDVDAuthor::stopAtStep_data()
{
    QTest::addColumn<int>("step");
    QTest::newRow("menus") << int(FrameDVDAuthor::Steps_Menus);
    QTest::newRow("titles") << int(FrameDVDAuthor::Steps_Titles);
    QTest::newRow("dvd folder") << int(FrameDVDAuthor::Steps_DVDFolder);
}

// Clicks Cancel while the given step runs, confirms the question, and expects the job to end soon
// in that very step.
void TestFrameDVDAuthor::stopAtStep()
{
    QFETCH(int, step);
    // Only the row that stops in the menu step needs a project with a menu; the others have no
    // such step.
    auto project = makeProject(step == FrameDVDAuthor::Steps_Menus);
    QVERIFY(project);
    // A dvdauthor that takes its time, so that the stop finds it running.
    QVERIFY(useDvdauthor("exec sleep 20\n"));
    const QString target = path("out/MY_DVD");
    DVDAUTHORPARAMS job = makeJob(DVDAUTHORPARAMS::KindDVDFolder, target);
    OvScriptedMessageBoxes boxes;
    boxes.answer("Are you sure?", QMessageBox::Yes);
    FrameDVDAuthor frame;
    frame.SetDVDAuthorParams(&job);
    frame.SetDVDStructure(&project->dvd);
    frame.findChild<QComboBox *>("cmbCompleteAction")->setCurrentIndex(1);
    // The click comes from the watch's timer, because this function is busy inside run() while the
    // job goes on.
    StepWatch watch(&frame);
    watch.onceRunning(
        step, [&frame]() { QTest::mouseClick(button(&frame, "btnCancel"), Qt::LeftButton); });
    QElapsedTimer clock;
    clock.start();
    QVERIFY(run(frame, 60000));
    // Less than the 20 seconds of the sleeping program, so the job must have ended it and not
    // waited for it.
    QVERIFY(clock.elapsed() < 15000);
    QCOMPARE(frame.getCurrentState(), int(FrameDVDAuthor::State_Canceled));
    QCOMPARE(frame.currentStep(), step);
    QCOMPARE(
        boxes.texts(),
        QStringList{"If you cancel this action, all the tasks will be stopped. Are you sure?"});
    // No is the default, so pressing Enter by mistake does not throw the work away.
    QCOMPARE(boxes.requests().first().defaultButton, int(QMessageBox::No));
    // Whatever was begun, the target must not look like a finished disc.
    QVERIFY(!QFileInfo::exists(target + "/VIDEO_TS/VIDEO_TS.IFO"));
    QCOMPARE(m_shutdown.calls, 0);
}

// Asks to cancel and then changes its mind. The job must finish as if nothing had happened, with a
// complete DVD folder.
void TestFrameDVDAuthor::cancelAnsweredNoGoesOn()
{
    auto project = makeProject();
    QVERIFY(project);
    // The wrapper waits one second, so that the step lasts long enough for the click, and then
    // hands all its arguments to the installed dvdauthor. That one is found through PATH, so the
    // wrapper does not call itself.
    QVERIFY(useDvdauthor("sleep 1\nexec dvdauthor \"$@\"\n"));
    DVDAUTHORPARAMS job = makeJob(DVDAUTHORPARAMS::KindDVDFolder, path("out/MY_DVD"));
    OvScriptedMessageBoxes boxes;
    boxes.answer("Are you sure?", QMessageBox::No);
    boxes.answer("Success.", QMessageBox::Ok);
    FrameDVDAuthor frame;
    frame.SetDVDAuthorParams(&job);
    frame.SetDVDStructure(&project->dvd);
    StepWatch watch(&frame);
    watch.onceRunning(FrameDVDAuthor::Steps_DVDFolder, [&frame]() {
        QTest::mouseClick(button(&frame, "btnCancel"), Qt::LeftButton);
    });
    QVERIFY(run(frame));
    QCOMPARE(boxes.texts().size(), 2);
    QCOMPARE(boxes.texts().last(), QString("Success."));
    QCOMPARE(frame.getCurrentState(), int(FrameDVDAuthor::State_Finished));
    QVERIFY(QFileInfo(path("out/MY_DVD/VIDEO_TS/VIDEO_TS.IFO")).isFile());
}

// Stops a running dvdauthor and lets it go on later. Starts the job itself instead of calling
// run(), because it has to act in the middle.
void TestFrameDVDAuthor::pauseAndContinue()
{
    auto project = makeProject();
    QVERIFY(project);
    QVERIFY(useDvdauthor("sleep 1\nexec dvdauthor \"$@\"\n"));
    const QString target = path("out/MY_DVD");
    DVDAUTHORPARAMS job = makeJob(DVDAUTHORPARAMS::KindDVDFolder, target);
    OvScriptedMessageBoxes boxes;
    FrameDVDAuthor frame;
    frame.SetDVDAuthorParams(&job);
    frame.SetDVDStructure(&project->dvd);
    QSignalSpy closed(&frame, &FrameDVDAuthor::closewindow);
    frame.onStart();
    // The step can be reached a little before the button is enabled, and a click on a disabled
    // button would be lost, so both are waited for.
    QTRY_VERIFY_WITH_TIMEOUT(frame.currentStep() == FrameDVDAuthor::Steps_DVDFolder &&
                                 button(&frame, "btnPause")->isEnabled(),
                             60000);
    QTest::mouseClick(button(&frame, "btnPause"), Qt::LeftButton);
    QTRY_COMPARE(frame.getCurrentState(), int(FrameDVDAuthor::State_Paused));
    // Pause and Continue take turns: one is shown while the other is hidden.
    QVERIFY(button(&frame, "btnPause")->isHidden());
    QVERIFY(!button(&frame, "btnContinue")->isHidden());
    // While paused nothing moves on, also past the child's own delay.
    QTest::qWait(2000);
    // Two seconds are twice the wrapper's delay, so a child that was not really held would have
    // gone on to write the folder by now.
    QVERIFY(closed.isEmpty());
    QVERIFY(!QFileInfo::exists(target + "/VIDEO_TS/VIDEO_TS.IFO"));
    QTest::mouseClick(button(&frame, "btnContinue"), Qt::LeftButton);
    // The state changes after the click has been processed, hence the waiting comparison.
    QTRY_COMPARE(frame.getCurrentState(), int(FrameDVDAuthor::State_Running));
    QVERIFY(button(&frame, "btnContinue")->isHidden());
    QTRY_COMPARE_WITH_TIMEOUT(closed.count(), 1, 60000);
    QCOMPARE(frame.getCurrentState(), int(FrameDVDAuthor::State_Finished));
    QCOMPARE(boxes.texts(), QStringList{"Success."});
    // The interrupted program completed its work, so the pause did not damage the result.
    QVERIFY(QFileInfo(target + "/VIDEO_TS/VIDEO_TS.IFO").isFile());
}

namespace {
//! Counts the paint events a widget gets.
class PaintCounter : public QObject
{
public:
    // Only counts: returning false passes the event on, so the bar is still painted as usual.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
    int paints = 0;
};
} // namespace

// Checks that progress values are gathered and shown together. The values are sent without an
// event loop in between, as happens when a waiting title's reports arrive at once.
void TestFrameDVDAuthor::progressBurstPaintsOnce()
{
    // A title whose turn comes sends what it reported so far at once: hundreds of progress
    // values in one go must not each repaint the bar on the GUI thread.
    FrameDVDAuthor frame;
    frame.show();
    // A window that is not yet exposed gets no paint events, and the counter would stay at 0 for
    // the wrong reason.
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    auto *bar = frame.findChild<QProgressBar *>("progressBar");
    QVERIFY(bar);
    // Waits until the bar shows its starting value before counting begins, so that this change is
    // not mistaken for part of the burst.
    QTRY_COMPARE_WITH_TIMEOUT(bar->value(), 0, 1000);
    PaintCounter counter;
    bar->installEventFilter(&counter);
    for (int value = 1; value <= 400; ++value)
        frame.onProgressChanged(value);
    // No event loop has run since the first value, so any paint counted here would have been made
    // directly inside onProgressChanged().
    QCOMPARE(counter.paints, 0);
    QTRY_COMPARE_WITH_TIMEOUT(bar->value(), 400, 5000);
    QCoreApplication::processEvents();
    // Two paints leave room for one extra by the window system, while one paint per value would
    // come to 400.
    QVERIFY2(counter.paints <= 2, qPrintable(QString::number(counter.paints)));
    // A single value later is shown too.
    frame.onProgressChanged(700);
    QTRY_COMPARE_WITH_TIMEOUT(bar->value(), 700, 5000);
}

// Needs the full application object, since the tests show real widgets and click on them.
QTEST_MAIN(TestFrameDVDAuthor)
#include "tst_framedvdauthor.moc"
