/*
 * Runs an external tool as a pipeline step, from its command through preparation and child process
 * to a single end. start() leads to prepareAndRun(), an optional worker, onPrepared() and
 * launch(); the child's signals then drive the onChild handlers, and runAgain() can send the flow
 * back to prepareAndRun(). Failures pass through fail(), and each reported end through endRun().
 * The worker shares only PreparationControl and its answer with the step, whose other state
 * belongs to the step's own thread.
 */
#include "childprogramstep.h"

#include "childprogram.h"
#include "ovconsoleprocess.h"
#include "toolmessages.h"
#include "vobsmithconstants.h"

#include <scribbit.h>

#include <QMetaObject>
#include <QProcessEnvironment>
#include <QThread>

#include <utility>

namespace {
constexpr char kLogCategory[] = "Discwright";
constexpr int kErrLinesKept = 5;
//! Polling interval of a held preparation.
constexpr int kPausePollMs = 50;
} // namespace

bool ChildProgramStep::PreparationControl::holdWhilePaused() const
{
    // An abort also breaks the wait, so a held worker notices stop() or the step's destruction
    // after about one polling interval.
    while (pauseRequested.load() && !abortRequested.load())
        QThread::msleep(kPausePollMs);
    return !abortRequested.load();
}

ChildProgramStep::ChildProgramStep(QObject *parent) : PipelineStep(parent) {}

ChildProgramStep::~ChildProgramStep()
{
    // Nothing waits here: a preparation still running holds only its own copies and finds out
    // that nobody listens; a child still running goes to the reaper.
    if (m_pControl)
        m_pControl->abortRequested = true;
    releaseProcess();
}

bool ChildProgramStep::isRunning() const
{
    return m_bPreparing || m_pProcess;
}

void ChildProgramStep::start()
{
    if (m_bBusy)
        return;
    beginStep();
    m_bBusy = true;
    m_bCanceled = false;
    m_bPauseRequested = false;
    m_bStartedSent = false;
    m_listErrLines.clear();
    prepareAndRun();
}

// Begins one round: the first for start(), a further one when runAgain() asks for it. The command
// and the control are new each time, so old arguments and request flags do not carry over, while
// m_bStartedSent does and keeps started() to one per run.
void ChildProgramStep::prepareAndRun()
{
    m_command = ChildCommand();
    // Must exist before prepareChild(), where a subclass can take its copy through
    // preparationControl() for the work.
    m_pControl = std::make_shared<PreparationControl>();
    Preparation work;
    const QString problem = prepareChild(m_command, work);
    m_strTool = m_command.programName;
    if (!problem.isEmpty())
        return fail(problem);
    // A preparation that can be held already counts as running, because pause() reports it as
    // paused at once. For the others started() waits until the child is there.
    if (preparationCanPause() && !m_bStartedSent) {
        m_bStartedSent = true;
        m_nState = Running;
        emit started();
    }
    if (!work)
        return onPrepared(QString());
    // The worker gets the work and a place for its answer; the answer comes back queued to the
    // step, and goes nowhere when the step is gone by then.
    m_bPreparing = true;
    // The worker writes the answer before finished() is emitted and the step reads it only
    // afterwards, so the string needs no lock. Shared ownership keeps it alive if the step goes
    // first.
    auto answer = std::make_shared<QString>();
    QThread *worker = QThread::create([work = std::move(work), answer] { *answer = work(); });
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    connect(worker, &QThread::finished, this, [this, answer] { onPrepared(*answer); });
    worker->start();
}

void ChildProgramStep::onPrepared(const QString &problem)
{
    // Cleared first, because endRun() frees the step only when neither a preparation nor a child
    // is left. The cancel test precedes the problem test so that work cut short by stop() ends as
    // canceled, not as failed.
    m_bPreparing = false;
    if (m_bCanceled)
        return endRun(Outcome::Canceled);
    if (!problem.isEmpty())
        return fail(problem);
    if (!afterPreparation()) {
        if (runAgain())
            return prepareAndRun();
        return endRun(Outcome::Succeeded);
    }
    launch();
}

void ChildProgramStep::launch()
{
    const QString program = Vobsmith::findChildProgram(m_command.programName);
    if (program.isEmpty()) {
        const QString missing = tr("The program %1 was not found.").arg(m_command.programName);
        const QString headline = failureHeadline();
        return fail((headline.isEmpty() ? QString() : headline + QLatin1Char('\n')) + missing +
                    QLatin1Char(' ') + ToolMessages::lookup(m_strTool, missing).hint);
    }
    // Each child starts with an empty list, so failure messages quote only the latest one.
    m_listErrLines.clear();
    auto *process = new OVConsoleProcess(this, m_command.channelMode);
    m_pProcess = process;
    connect(process, &QProcess::started, this, &ChildProgramStep::onChildStarted);
    connect(process, &OVConsoleProcess::paused, this, &ChildProgramStep::onChildPaused);
    connect(process, &OVConsoleProcess::resumed, this, &ChildProgramStep::onChildResumed);
    connect(process, &OVConsoleProcess::stopped, this, &ChildProgramStep::onChildStopped);
    // QProcess sends no finished() for a child that failed to start, so this error needs its own
    // way to the end. Other errors are left to onChildStopped(), which looks at the exit status.
    connect(process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            onChildError();
    });
    connect(process, &OVConsoleProcess::outLineAvailable, this,
            [this](const QByteArray &line) { onChildLine(line, 0); });
    connect(process, &OVConsoleProcess::errLineAvailable, this,
            [this](const QByteArray &line) { onChildLine(line, 1); });
    process->appendArgument(program);
    process->appendArguments(m_command.arguments);
    process->setLineOutput(true);
    if (!m_command.workingDirectory.isEmpty())
        process->setWorkingDirectory(m_command.workingDirectory);
    if (!m_command.standardInputFile.isEmpty())
        process->setStandardInputFile(m_command.standardInputFile);
    if (!m_command.standardOutputFile.isEmpty())
        process->setStandardOutputFile(m_command.standardOutputFile, QIODevice::Truncate);
    if (!m_command.environment.isEmpty()) {
        // An environment set on a QProcess replaces the inherited one, so the extra entries are
        // added to a copy of the system's.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Only the first equals sign separates: "A=b=c" sets A to "b=c".
        for (const QString &entry : std::as_const(m_command.environment))
            environment.insert(entry.section(QLatin1Char('='), 0, 0),
                               entry.section(QLatin1Char('='), 1));
        process->setProcessEnvironment(environment);
    }
    Log(kLogCategory, 1, "Run %s %s", qUtf8Printable(program),
        qUtf8Printable(m_command.arguments.join(QLatin1Char(' '))));
    const QString starting = startingText();
    if (!starting.isEmpty())
        emit currentToDo(starting);
    // Asynchronous: started() or errorOccurred() follows from the event loop.
    process->start();
}

void ChildProgramStep::onChildStarted()
{
    if (!m_pProcess)
        return;
    if (m_bCanceled) { // stopped before the child was there
        m_pProcess->stop();
        return;
    }
    // Already sent when the preparation could be held, or when this is a later round of the same
    // run.
    if (!m_bStartedSent) {
        m_bStartedSent = true;
        m_nState = Running;
        emit started();
    }
    // The state is Paused already here, so onChildPaused() will not report this pause again. A
    // pause remembered in m_bPauseRequested finds the state Running and is reported once the child
    // is really held.
    if (m_nState == Paused) // held while it was prepared: the pause is reported already
        m_pProcess->pause();
    else if (std::exchange(m_bPauseRequested, false))
        m_pProcess->pause();
}

void ChildProgramStep::onChildError()
{
    if (!m_pProcess)
        return;
    // The reason is read before releaseProcess() clears the pointer.
    const QString reason = m_pProcess->errorString();
    releaseProcess();
    if (m_bCanceled)
        return endRun(Outcome::Canceled);
    const QString headline = failureHeadline();
    fail((headline.isEmpty() ? QString() : headline + QLatin1Char('\n')) +
         tr("%1 could not be started: %2").arg(m_command.programName, reason));
}

void ChildProgramStep::onChildPaused()
{
    if (m_nState != Running)
        return;
    m_nState = Paused;
    emit paused();
}

void ChildProgramStep::onChildResumed()
{
    if (m_nState != Paused)
        return;
    m_nState = Running;
    emit continued();
}

// Three cases: a running child is held and paused() follows from its signal; a preparation that
// can be held is flagged and reported at once; otherwise the request is kept for onChildStarted().
void ChildProgramStep::pause()
{
    if (!m_bBusy || m_bCanceled || m_nState == Paused)
        return;
    if (m_pProcess && m_pProcess->state() == QProcess::Running) {
        m_pProcess->pause();
    } else if (m_bPreparing && preparationCanPause() && m_pControl) {
        m_pControl->pauseRequested = true;
        m_nState = Paused;
        emit paused();
    } else {
        m_bPauseRequested = true; // the child cannot be held before it exists
    }
}

void ChildProgramStep::resume()
{
    m_bPauseRequested = false;
    if (m_nState != Paused)
        return;
    // A held child reports back through onChildResumed(), which sends continued(). Without one,
    // only the preparation was held, so its flag is cleared and continued() is sent from here.
    if (m_pProcess && m_pProcess->isPaused()) {
        m_pProcess->resume();
        return;
    }
    if (m_pControl)
        m_pControl->pauseRequested = false;
    m_nState = Running;
    emit continued();
}

void ChildProgramStep::stop()
{
    if (!m_bBusy || m_bCanceled)
        return;
    m_bCanceled = true;
    m_bPauseRequested = false;
    if (m_pControl) {
        // Both flags are set for a worker sitting in holdWhilePaused(), which then returns false
        // and lets the work give up.
        m_pControl->pauseRequested = false;
        m_pControl->abortRequested = true;
    }
    if (m_pProcess && m_pProcess->state() == QProcess::Running) {
        // The child is told to end; the step is canceled at once, the child's end is awaited
        // only to free the step for another start.
        m_pProcess->stop();
        endRun(Outcome::Canceled);
    } else if (!m_bPreparing && !m_pProcess) {
        endRun(Outcome::Canceled);
    }
    // Preparing, or the child still starting: the end follows from onPrepared() or
    // onChildStarted().
}

void ChildProgramStep::onChildLine(const QByteArray &line, int channel)
{
    if (ToolMessages::isErrorLine(m_strTool, line)) {
        Log(kLogCategory, 2, "%s: %s", qUtf8Printable(m_strTool), line.constData());
        m_listErrLines.append(QString::fromUtf8(line).trimmed());
        // With five lines kept, a sixth error line pushes out the first.
        if (m_listErrLines.size() > kErrLinesKept)
            m_listErrLines.removeFirst();
    }
    childLine(line, channel);
}

void ChildProgramStep::childLine(const QByteArray &, int) {}

void ChildProgramStep::onChildStopped()
{
    if (!m_pProcess)
        return;
    // Exit code and status are taken before the release, and the release comes before any
    // endRun(), which would otherwise find a child and leave the step busy.
    const int exitCode = m_pProcess->exitCode();
    const bool normalExit = m_pProcess->exitStatus() == QProcess::NormalExit;
    releaseProcess();
    if (m_bCanceled) {
        endRun(Outcome::Canceled); // ignored when the stop already ended the step
        m_bBusy = false;
        return;
    }
    const QString problem = checkChildResult(exitCode, normalExit);
    if (!problem.isEmpty()) {
        Log(kLogCategory, 2, "Child program failed, exit code %d, status %d", exitCode,
            normalExit ? 0 : 1);
        return fail(problem);
    }
    if (runAgain())
        return prepareAndRun();
    endRun(Outcome::Succeeded);
}

void ChildProgramStep::fail(const QString &text)
{
    Log(kLogCategory, 2, "%s", qUtf8Printable(text));
    const QString failed = failedText();
    // No failure message is sent for a step that has ended already, matching endRun(), which
    // ignores the second end.
    if (!failed.isEmpty() && !hasEnded())
        emit currentToDo(failed);
    endRun(Outcome::Failed, text);
}

// Only the first call for a run has an effect, so stop() and the child's later end cannot both
// report. State and busy flag are settled before the signals go out, so slots see the step as
// ended; endStep() comes last because a slot may delete the step.
void ChildProgramStep::endRun(Outcome outcome, const QString &text)
{
    if (hasEnded())
        return;
    m_nState = NotRunning;
    // A stopped child may still be ending: the step is free again once it is gone.
    if (!m_pProcess && !m_bPreparing)
        m_bBusy = false;
    if (outcome == Outcome::Canceled) {
        const QString canceled = canceledText();
        if (!canceled.isEmpty())
            emit currentToDo(canceled);
    }
    endStep(outcome, text);
}

// Does nothing without a child. The connections to the step are cut before the process is handed
// over, so its late signals no longer arrive here.
void ChildProgramStep::releaseProcess()
{
    OVConsoleProcess *process = std::exchange(m_pProcess, nullptr);
    if (process) {
        process->disconnect(this);
        OVConsoleProcess::discard(process);
    }
}
