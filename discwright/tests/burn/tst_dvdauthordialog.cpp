/*
 * Runs the DVD authoring dialog modally on a small generated clip and checks how it ends: by
 * failure, by cancel or by a finished folder or image. Each run test builds a project and a job
 * record, hands pointers to both to the dialog, scripts the answers to the message boxes and
 * enters the modal loop. Since that loop blocks the test, whatever happens during a run is done by
 * a polling helper started beforehand, and a guard timer ends a run that hangs. Settings, clip and
 * shutdown stub are set up once, while the work folder and the tool overrides last for one test.
 */
#include "dvdauthordialog.h"

#include "generationfixture.h"

#include <disckiln.h>
#include <disckilnsettings.h>
#include <dvdauthorparams.h>
#include <framedvdauthor.h>
#include <ovmessagebox.h>
#include <ovsettings.h>
#include <shutdownaction.h>

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

using namespace GenerationFixture;

namespace {

const char *const kEngine = DW_BUILD_DIR "/lib/libhwe_engine.so";
// Only the beginning of the question: the tests match it with startsWith() and contains(), so it
// has to stay a literal prefix of the text shown.
const char kCancelQuestion[] = "If you cancel this action, all the tasks will be stopped.";

// Installed as the ShutdownAction instance for the whole test run, so a power-off requested
// through it does nothing and reports failure.
class NoShutdown : public ShutdownAction
{
public:
    bool powerOff() override { return false; }
};

// Writes an executable shell script. The shebang line is added here and the body brings its own
// line ends; false means that opening, writing or setting the permissions failed.
bool writeScript(const QString &path, const QByteArray &body)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write("#!/bin/sh\n" + body) < 0)
        return false;
    // write() may only have filled the buffer; closing puts the text on disk before the file
    // becomes executable.
    file.close();
    return file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

//! Runs action once, from the event loop, as soon as condition holds (checked every 5 ms).
class When : public QObject
{
public:
    // The timer needs a running event loop, so an object created before runModal() starts checking
    // once the dialog's loop runs. Both callables usually capture locals by reference, which must
    // outlive this object.
    When(std::function<bool()> condition, std::function<void()> action)
        : m_condition(std::move(condition)), m_action(std::move(action))
    {
        connect(&m_timer, &QTimer::timeout, this, [this]() {
            if (!m_action || !m_condition())
                return;
            // The action is taken out and the member cleared before the call, because the action
            // may open a nested event loop, for example through a message box. The timer goes on
            // firing there, finds no action and returns, so nothing runs twice.
            const std::function<void()> run = std::move(m_action);
            m_action = nullptr;
            run();
            // Set only after the action has returned. Tests check it after the run, as otherwise
            // an action that was never reached would go unnoticed.
            done = true;
        });
        m_timer.start(5);
    }
    bool done = false;

private:
    std::function<bool()> m_condition;
    std::function<void()> m_action;
    QTimer m_timer;
};

} // namespace

class TestDVDAuthorDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void form();
    void failedRunClosesAtOnce();
    void cancelQuestionGoOnThenCancel();
    void escapeTakesTheCloseRoad();
    void closeRefusedWhileImageIsMade();
    void finishedRunClosesAndScreenshot();
    void keyboardReachesTheControls();

private:
    // What a dialog run needs to stay alive: the dialog gets pointers to the job and to the
    // project's dvd. Tests declare it before the dialog, so it is destroyed after it.
    struct FolderRun
    {
        std::unique_ptr<Project> project; // null when it could not be set up
        DVDAUTHORPARAMS job{};
    };

    std::unique_ptr<Project> makeProject();
    DVDAUTHORPARAMS makeJob(DVDAUTHORPARAMS::Kind kind, const QString &target);
    //! A DVD folder job whose dvdauthor takes its time: the run waits in the DVD folder step.
    FolderRun slowFolderRun();
    //! Runs the dialog, ended with 99 should it still run after guardMs.
    static int runGuarded(DVDAuthorDialog &dialog, int guardMs);
    // Valid only between init() and cleanup(), while m_work exists.
    QString path(const QString &name) const { return m_work->filePath(name); }
    // The step alone is not enough for the waiting actions: the dialog must also be on screen and
    // its Cancel button enabled before they close it or press keys.
    bool isRunning(DVDAuthorDialog &dialog, int step) const
    {
        return dialog.isVisible() && dialog.frame()->currentStep() == step &&
               dialog.frame()->findChild<QPushButton *>("btnCancel")->isEnabled();
    }

    QTemporaryDir m_dir;
    QString m_clip;
    // Renewed for each test, so output and scripts of one test can't be seen by the next.
    std::unique_ptr<QTemporaryDir> m_work;
    // Null except in the image test; makeJob() passes on whatever is here, null included.
    std::unique_ptr<Disckiln> m_burner;
    NoShutdown m_shutdown;
};

void TestDVDAuthorDialog::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Done before any other settings access, so that the tests work on a file in the temporary
    // folder.
    OvSettings::setSettingsFile(m_dir.filePath("settings.ini"));
    m_clip = m_dir.filePath("clip.mkv");
    QVERIFY(makeClip(m_clip, 2, 1, "160x120"));
    qputenv(DisckilnSettings::kEngineLibraryEnv, kEngine);
    ShutdownAction::setInstance(&m_shutdown);
}

void TestDVDAuthorDialog::init()
{
    m_work = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir().mkpath(path("sys/block")));
    qputenv(DisckilnSettings::kSysBlockEnv, path("sys/block").toUtf8());
    qputenv(DisckilnSettings::kPseudoDrivesEnv, "");
}

// Runs after failed tests too, so each part copes with a test that stopped early. The burner is
// released before it is destroyed, and the work folder goes last.
void TestDVDAuthorDialog::cleanup()
{
    if (m_burner) {
        m_burner->release();
        m_burner.reset();
    }
    // These settings name scripts inside the work folder; left in place, they would point the next
    // test at deleted files.
    OvSettings::removeApplicationParam(QStringLiteral("Programs/dvdauthor"));
    OvSettings::removeApplicationParam(QLatin1String(DisckilnSettings::kGenisoimageKey));
    m_work.reset();
}

// Gives a project with one title and no menu, or null when the title can't be added; callers check
// this before they use dvd.
std::unique_ptr<Project> TestDVDAuthorDialog::makeProject()
{
    auto project = std::make_unique<Project>();
    TitleSpec spec;
    spec.clip = m_clip;
    spec.audioLanguages = {29};
    if (!project->addTitle(spec, 2000))
        return nullptr;
    project->dvd.setHasMenu(false);
    project->dvd.createVmgmNoMenu(project->vmgm);
    return project;
}

// Fills a job for one copy labelled MY_DVD. It stores the raw burner pointer, so a test that needs
// a burner must create m_burner first.
DVDAUTHORPARAMS TestDVDAuthorDialog::makeJob(DVDAUTHORPARAMS::Kind kind, const QString &target)
{
    DVDAUTHORPARAMS job = DvdAuthorParams::emptyRecord();
    DvdAuthorParams::setKind(job, kind);
    DvdAuthorParams::setText(job.label, QStringLiteral("MY_DVD"));
    const QString temp = path("temp/temp_1");
    QDir().mkpath(temp);
    DvdAuthorParams::setText(job.tempDir, temp);
    // A folder job writes straight to its target, such as out/MY_DVD. An image job needs a DVD
    // folder in between: with the target out/MY_DVD.iso it gets temp/temp_1/MY_DVD as its work
    // folder.
    if (kind != DVDAUTHORPARAMS::KindDVDFolder)
        DvdAuthorParams::setText(job.workDVD, temp + "/MY_DVD");
    DvdAuthorParams::setText(job.target, target);
    DvdAuthorParams::setCopies(job, 1);
    job.burner = m_burner.get();
    return job;
}

void TestDVDAuthorDialog::form()
{
    DVDAuthorDialog dialog;
    QCOMPARE(dialog.objectName(), QString("DVDAuthorDialog"));
    QCOMPARE(dialog.windowTitle(), QString("Create DVD"));
    QVERIFY(dialog.windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(dialog.windowFlags() & Qt::WindowCloseButtonHint);
    auto *client = dialog.findChild<QFrame *>("ovDialogExClient");
    QVERIFY(client);
    QCOMPARE(dialog.frame()->parentWidget(), client);
    QCOMPARE(dialog.frame()->objectName(), QString("frmDVDAuthor"));
    QCOMPARE(dialog.layout()->contentsMargins(), QMargins());
    QCOMPARE(client->layout()->indexOf(dialog.frame()), 0);
}

void TestDVDAuthorDialog::failedRunClosesAtOnce()
{
    // The job cannot run at all: the frame fails inside its start. The dialog's loop must still
    // end by itself, without the cancel question.
    auto project = makeProject();
    QVERIFY(project);
    DVDAUTHORPARAMS job = makeJob(DVDAUTHORPARAMS::KindDVDFolder, QString());
    QList<OvMessageBoxRequest> boxes;
    const bool quitFlag = QGuiApplication::quitOnLastWindowClosed();
    // Starts as true so that the later check also fails if the responder was never called.
    bool quitFlagDuringRun = true;
    // The responder is called in the middle of the run, which makes it the place to see the quit
    // flag as it is while the dialog is working.
    OvMessageBox::setResponder([&](const OvMessageBoxRequest &request) {
        boxes << request;
        quitFlagDuringRun = QGuiApplication::quitOnLastWindowClosed();
        return int(QMessageBox::Ok);
    });
    // The responder captures locals by reference and a failing QVERIFY returns early, so it is
    // removed by scope exit and not by a last statement.
    auto restore = qScopeGuard([]() { OvMessageBox::setResponder({}); });
    DVDAuthorDialog dialog;
    dialog.SetDVDAuthorParams(&job);
    dialog.SetDVDStructure(&project->dvd);
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(runGuarded(dialog, 20000), int(QDialog::Rejected));
    QVERIFY(clock.elapsed() < 20000);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.frame()->getCurrentState(), int(FrameDVDAuthor::State_Failed));
    // Must come before the checks on last(), which needs a non-empty list; a failing QCOMPARE
    // leaves the test here.
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.last().kind, QString("warning"));
    QVERIFY(!boxes.last().text.contains(kCancelQuestion));
    // The application would not have quit with its main window hidden; the flag comes back.
    QVERIFY(!quitFlagDuringRun);
    QCOMPARE(QGuiApplication::quitOnLastWindowClosed(), quitFlag);
}

TestDVDAuthorDialog::FolderRun TestDVDAuthorDialog::slowFolderRun()
{
    FolderRun run;
    // Thirty seconds hold the run in the DVD folder step far longer than the tests need, yet end
    // before their 60 second guard. On failure the project stays null, which callers test.
    if (!writeScript(path("dvdauthor"), "sleep 30\n") || !QDir().mkpath(path("out")))
        return run;
    OvSettings::setApplicationParam(QStringLiteral("Programs/dvdauthor"), path("dvdauthor"));
    run.project = makeProject();
    run.job = makeJob(DVDAUTHORPARAMS::KindDVDFolder, path("out/MY_DVD"));
    return run;
}

// The code 99 differs from Rejected (0) and Accepted (1), so a run ended by the guard fails the
// caller's comparison instead of blocking the test program. The timer is local and stops when
// runModal() returns.
int TestDVDAuthorDialog::runGuarded(DVDAuthorDialog &dialog, int guardMs)
{
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, &dialog, [&dialog]() { dialog.done(99); });
    guard.start(guardMs);
    return dialog.runModal();
}

void TestDVDAuthorDialog::cancelQuestionGoOnThenCancel()
{
    FolderRun run = slowFolderRun();
    QVERIFY(run.project);
    OvScriptedMessageBoxes boxes;
    // Each answer serves once: No for the first close, Yes for the second.
    boxes.answerOnce(kCancelQuestion, QMessageBox::No);
    boxes.answerOnce(kCancelQuestion, QMessageBox::Yes);
    DVDAuthorDialog dialog;
    dialog.SetDVDAuthorParams(&run.job);
    dialog.SetDVDStructure(&run.project->dvd);

    bool stayedOpen = false;
    int stateAfterNo = -1;
    When first([&]() { return isRunning(dialog, FrameDVDAuthor::Steps_DVDFolder); },
               [&]() {
                   QVERIFY(!dialog.close());
                   stayedOpen = dialog.isVisible();
                   stateAfterNo = dialog.frame()->getCurrentState();
                   // Then the user closes again and cancels.
                   QTimer::singleShot(50, &dialog, [&dialog]() { dialog.close(); });
               });
    QCOMPARE(runGuarded(dialog, 60000), int(QDialog::Rejected));
    QVERIFY(first.done);
    QVERIFY(stayedOpen);
    QCOMPARE(stateAfterNo, int(FrameDVDAuthor::State_Running));
    QCOMPARE(dialog.frame()->getCurrentState(), int(FrameDVDAuthor::State_Canceled));
    QCOMPARE(boxes.count(), 2);
    QVERIFY(boxes.requests().at(0).text.startsWith(kCancelQuestion));
    QVERIFY(boxes.requests().at(1).text.startsWith(kCancelQuestion));
    QVERIFY(!QFileInfo::exists(path("out/MY_DVD/VIDEO_TS/VIDEO_TS.IFO")));
}

// By default QDialog answers Escape with reject(), which hides the dialog without a close event.
// One question and a canceled state show that the key is handled like closing the window.
void TestDVDAuthorDialog::escapeTakesTheCloseRoad()
{
    FolderRun run = slowFolderRun();
    QVERIFY(run.project);
    OvScriptedMessageBoxes boxes;
    boxes.answer(kCancelQuestion, QMessageBox::Yes);
    DVDAuthorDialog dialog;
    dialog.SetDVDAuthorParams(&run.job);
    dialog.SetDVDStructure(&run.project->dvd);
    When escape([&]() { return isRunning(dialog, FrameDVDAuthor::Steps_DVDFolder); },
                [&]() { QTest::keyClick(&dialog, Qt::Key_Escape); });
    QCOMPARE(runGuarded(dialog, 60000), int(QDialog::Rejected));
    QVERIFY(escape.done);
    QCOMPARE(boxes.count(), 1);
    QVERIFY(boxes.last().text.startsWith(kCancelQuestion));
    QCOMPARE(dialog.frame()->getCurrentState(), int(FrameDVDAuthor::State_Canceled));
}

void TestDVDAuthorDialog::closeRefusedWhileImageIsMade()
{
    // An image maker that is slow to start: the run waits in the ISO step, which cannot stop.
    QVERIFY(writeScript(path("genisoimage"), "sleep 1\nexec genisoimage \"$@\"\n"));
    // The script waits a second and then runs the genisoimage found on PATH with the same
    // arguments. That second leaves about 200 checks at 5 ms to catch the step, and a real image
    // is still made.
    OvSettings::setApplicationParam(QLatin1String(DisckilnSettings::kGenisoimageKey),
                                    path("genisoimage"));
    // Has to precede makeJob(), which copies the pointer into the job.
    m_burner = std::make_unique<Disckiln>();
    QVERIFY(m_burner->init());
    auto project = makeProject();
    QVERIFY(project);
    QVERIFY(QDir().mkpath(path("out")));
    DVDAUTHORPARAMS job = makeJob(DVDAUTHORPARAMS::KindIsoImage, path("out/MY_DVD.iso"));
    OvScriptedMessageBoxes boxes;
    // Any box gets Ok, even an unexpected one; the count of 1 at the end is what shows that no
    // cancel question came up.
    boxes.setDefaultAnswer(QMessageBox::Ok);
    DVDAuthorDialog dialog;
    dialog.SetDVDAuthorParams(&job);
    dialog.SetDVDStructure(&project->dvd);
    int refusals = 0;
    When closing(
        [&]() {
            return dialog.isVisible() &&
                   dialog.frame()->currentStep() == FrameDVDAuthor::Steps_MakeISO &&
                   !dialog.frame()->canStop();
        },
        [&]() {
            // Each round tries both ways out. Only close() reports a refusal, so three rounds give
            // 3; for Escape the proof is that the dialog is still visible afterwards.
            for (int i = 0; i < 3; ++i) {
                refusals += dialog.close() ? 0 : 1;
                QTest::keyClick(&dialog, Qt::Key_Escape);
            }
            QVERIFY(dialog.isVisible());
        });
    QCOMPARE(runGuarded(dialog, 120000), int(QDialog::Accepted));
    QVERIFY(closing.done);
    QCOMPARE(refusals, 3);
    QCOMPARE(dialog.frame()->getCurrentState(), int(FrameDVDAuthor::State_Finished));
    // No cancel question was asked; the success box closed the run.
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.last().text, QString("Success."));
    QVERIFY(QFileInfo(path("out/MY_DVD.iso")).size() > 0);
}

void TestDVDAuthorDialog::finishedRunClosesAndScreenshot()
{
    auto project = makeProject();
    QVERIFY(project);
    QVERIFY(QDir().mkpath(path("out")));
    DVDAUTHORPARAMS job = makeJob(DVDAUTHORPARAMS::KindDVDFolder, path("out/MY_DVD"));
    OvScriptedMessageBoxes boxes;
    boxes.answer("Success.", QMessageBox::Ok);
    DVDAuthorDialog dialog;
    dialog.SetDVDAuthorParams(&job);
    dialog.SetDVDStructure(&project->dvd);
    QImage titleStep;
    // The titles step can pass between two checks of the timer, so the picture is optional and,
    // unlike in the other tests, done is not required.
    When shot([&]() { return isRunning(dialog, FrameDVDAuthor::Steps_Titles); },
              [&]() { titleStep = dialog.grab().toImage(); });
    QCOMPARE(runGuarded(dialog, 120000), int(QDialog::Accepted));
    QCOMPARE(dialog.frame()->getCurrentState(), int(FrameDVDAuthor::State_Finished));
    QCOMPARE(boxes.count(), 1);
    QVERIFY(QFileInfo(path("out/MY_DVD/VIDEO_TS/VIDEO_TS.IFO")).size() > 0);
    // Closing after the end closes at once.
    QVERIFY(dialog.close());
    if (shot.done) {
        QVERIFY(!titleStep.isNull());
        // Without this variable the picture is only checked for being non-null and no file is
        // written.
        const QString shots = qEnvironmentVariable("DW_SCREENSHOT_DIR");
        if (!shots.isEmpty())
            QVERIFY(titleStep.save(shots + "/dvdauthordialog-titles.png"));
    }
}

void TestDVDAuthorDialog::keyboardReachesTheControls()
{
    FolderRun run = slowFolderRun();
    QVERIFY(run.project);
    OvScriptedMessageBoxes boxes;
    boxes.answer(kCancelQuestion, QMessageBox::Yes);
    DVDAuthorDialog dialog;
    dialog.SetDVDAuthorParams(&run.job);
    dialog.SetDVDStructure(&run.project->dvd);

    QStringList reached;
    int pausedState = -1, continuedState = -1;
    When running([&]() { return isRunning(dialog, FrameDVDAuthor::Steps_DVDFolder); },
                 [&]() {
                     auto *pause = dialog.findChild<QPushButton *>("btnPause");
                     pause->setFocus();
                     // Walks the Tab order from btnPause and stops when it comes round again; i >
                     // 0 lets the starting button itself be recorded. With three controls, i = 3
                     // finds btnPause again and three names are kept. The limit of 10 ends a walk
                     // that never returns.
                     for (int i = 0; i < 10; ++i) {
                         QWidget *focus = QApplication::focusWidget();
                         if (!focus || (i > 0 && focus == pause))
                             break;
                         reached << focus->objectName();
                         QTest::keyClick(focus, Qt::Key_Tab);
                     }
                     // Pause and Continue take the space bar.
                     QTest::keyClick(pause, Qt::Key_Space);
                     // Read before the next key press, since btnContinue changes the state again.
                     pausedState = dialog.frame()->getCurrentState();
                     auto *resume = dialog.findChild<QPushButton *>("btnContinue");
                     resume->setFocus();
                     QTest::keyClick(resume, Qt::Key_Space);
                     continuedState = dialog.frame()->getCurrentState();
                     // Leads to the cancel question, which is answered with Yes and so ends the
                     // run.
                     QTest::keyClick(dialog.findChild<QPushButton *>("btnCancel"), Qt::Key_Space);
                 });
    // The return value of runModal() is not compared here; the recorded states and the final
    // Canceled state decide the test.
    QTimer guard;
    connect(&guard, &QTimer::timeout, &dialog, [&dialog]() { dialog.done(99); });
    guard.start(60000);
    dialog.runModal();
    QVERIFY(running.done);
    // Checks membership, not order; on failure the message lists the controls that were reached.
    for (const char *name : {"btnPause", "cmbCompleteAction", "btnCancel"})
        QVERIFY2(reached.contains(name), qPrintable(reached.join(' ')));
    QCOMPARE(pausedState, int(FrameDVDAuthor::State_Paused));
    QCOMPARE(continuedState, int(FrameDVDAuthor::State_Running));
    QCOMPARE(dialog.frame()->getCurrentState(), int(FrameDVDAuthor::State_Canceled));
}

// The test class is declared with Q_OBJECT in a .cpp file, so its moc output has to be included
// after the class, as done below.
QTEST_MAIN(TestDVDAuthorDialog)
#include "tst_dvdauthordialog.moc"
