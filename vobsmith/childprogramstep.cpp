#include "childprogramstep.h"

#include "childprogram.h"
#include "ovconsoleprocess.h"
#include "vobsmithconstants.h"

#include <scribbit.h>

#include <QMetaObject>
#include <QProcessEnvironment>
#include <QThread>

#include <utility>

namespace {
constexpr char kLogCategory[] = "Discwright";
constexpr char kErrorMarker[] = "ERR:";
constexpr int kErrLinesKept = 5;
} // namespace

ChildProgramStep::ChildProgramStep(QObject *parent) : QObject(parent) {}

ChildProgramStep::~ChildProgramStep()
{
    finishWorker();
}

void ChildProgramStep::finishWorker()
{
    if (!m_pWorker)
        return;
    endWorker();
    m_pWorker->wait();
    delete m_pWorkerContext;
    delete m_pWorker;
    m_pWorkerContext = nullptr;
    m_pWorker = nullptr;
    m_bBusy = false;
    m_nState = NotRunning;
}

bool ChildProgramStep::isRunning() const
{
    return m_pWorker && m_pWorker->isRunning();
}

void ChildProgramStep::start()
{
    if (m_bBusy)
        return;
    // A worker that has just ended its child finishes at once; a step may start again from the
    // slot of its own end signal.
    finishWorker();
    m_bBusy = true;
    m_bCanceled = false;
    m_listErrLines.clear();
    m_pWorker = new QThread;
    m_pWorkerContext = new QObject;
    m_pWorkerContext->moveToThread(m_pWorker);
    m_pWorker->start();
    QMetaObject::invokeMethod(
        m_pWorkerContext, [this] { runInWorker(); }, Qt::QueuedConnection);
}

// Runs on the worker thread; every outcome is handed to the step's own thread.
void ChildProgramStep::runInWorker()
{
    const auto failLater = [this](const QString &text) {
        QMetaObject::invokeMethod(
            this, [this, text] { fail(text); }, Qt::QueuedConnection);
    };
    ChildCommand command;
    const QString problem = prepareChild(command);
    if (!problem.isEmpty())
        return failLater(problem);
    const QString program = Vobsmith::findChildProgram(command.programName);
    if (program.isEmpty())
        return failLater(tr("The program %1 was not found.").arg(command.programName));

    // Owned by the worker's context, so that the child ends with the worker even when the step
    // is deleted before it hears that the child started.
    auto *process = new OVConsoleProcess(m_pWorkerContext, command.channelMode);
    connect(process, &OVConsoleProcess::paused, this, &ChildProgramStep::onChildPaused);
    connect(process, &OVConsoleProcess::resumed, this, &ChildProgramStep::onChildResumed);
    connect(process, &OVConsoleProcess::stopped, this, &ChildProgramStep::onChildStopped);
    connect(process, &OVConsoleProcess::canceled, this, &ChildProgramStep::onChildCanceled);
    connect(process, &OVConsoleProcess::outLineAvailable, this,
            [this](const QByteArray &line) { onChildLine(line, 0); });
    connect(process, &OVConsoleProcess::errLineAvailable, this,
            [this](const QByteArray &line) { onChildLine(line, 1); });
    process->appendArgument(program);
    process->appendArguments(command.arguments);
    process->setLineOutput(true);
    if (!command.standardInputFile.isEmpty())
        process->setStandardInputFile(command.standardInputFile);
    if (!command.standardOutputFile.isEmpty())
        process->setStandardOutputFile(command.standardOutputFile);
    if (!command.environment.isEmpty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const QString &entry : command.environment)
            environment.insert(entry.section(QLatin1Char('='), 0, 0),
                               entry.section(QLatin1Char('='), 1));
        process->setProcessEnvironment(environment);
    }
    Log(kLogCategory, 1, "Run %s %s", qUtf8Printable(program),
        qUtf8Printable(command.arguments.join(QLatin1Char(' '))));
    const QString starting = startingText();
    if (!starting.isEmpty()) {
        QMetaObject::invokeMethod(
            this, [this, starting] { emit currentToDo(starting); }, Qt::QueuedConnection);
    }
    process->start();
    if (!process->waitForStarted(VobsmithParam::ChildWaitMs)) {
        const QString reason = process->errorString();
        delete process;
        return failLater(tr("%1 could not be started: %2").arg(command.programName, reason));
    }
    QMetaObject::invokeMethod(
        this, [this, process] { onChildStarted(process); }, Qt::QueuedConnection);
}

void ChildProgramStep::onChildStarted(OVConsoleProcess *process)
{
    m_pProcess = process;
    m_nState = Running;
    emit started();
    if (m_bCanceled) // stopped before the child was there
        m_pProcess->cancel();
    else if (std::exchange(m_bPauseRequested, false))
        m_pProcess->pause();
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

void ChildProgramStep::pause()
{
    if (m_pProcess && m_nState == Running)
        m_pProcess->pause();
    else if (!m_pProcess && m_bBusy && !m_bCanceled)
        m_bPauseRequested = true; // the child cannot be held before it exists
}

void ChildProgramStep::resume()
{
    m_bPauseRequested = false;
    if (m_pProcess && m_nState == Paused)
        m_pProcess->resume();
}

void ChildProgramStep::stop()
{
    if (!m_bBusy || m_bCanceled)
        return;
    m_bCanceled = true;
    if (m_pProcess)
        m_pProcess->cancel();
}

void ChildProgramStep::onChildLine(const QByteArray &line, int channel)
{
    if (line.startsWith(kErrorMarker)) {
        Log(kLogCategory, 2, "%s", line.constData());
        m_listErrLines.append(QString::fromUtf8(line).trimmed());
        if (m_listErrLines.size() > kErrLinesKept)
            m_listErrLines.removeFirst();
    }
    childLine(line, channel);
}

void ChildProgramStep::childLine(const QByteArray &, int) {}

void ChildProgramStep::onChildCanceled()
{
    // The child is ending; onChildStopped() ends the worker once it is gone, and only then
    // may the step start again.
    m_nState = NotRunning;
    const QString text = canceledText();
    if (!text.isEmpty())
        emit currentToDo(text);
    emit canceled();
}

void ChildProgramStep::onChildStopped()
{
    if (!m_pProcess)
        return;
    if (m_bCanceled) {
        m_bBusy = false;
        endWorker();
        return;
    }
    const int exitCode = m_pProcess->exitCode();
    const bool normalExit = m_pProcess->exitStatus() == QProcess::NormalExit;
    const QString problem = checkChildResult(exitCode, normalExit);
    if (!problem.isEmpty()) {
        Log(kLogCategory, 2, "Child program failed, exit code %d, status %d", exitCode,
            normalExit ? 0 : 1);
        fail(problem);
        return;
    }
    m_nState = NotRunning;
    m_bBusy = false;
    endWorker();
    succeeded();
}

void ChildProgramStep::fail(const QString &text)
{
    Log(kLogCategory, 2, "%s", qUtf8Printable(text));
    m_nState = NotRunning;
    m_bBusy = false;
    endWorker();
    const QString failed = failedText();
    if (!failed.isEmpty())
        emit currentToDo(failed);
    emit error(text);
    emit canceled();
}

// The child lives on the worker thread and is deleted there (which ends it if it still runs),
// then the worker ends.
void ChildProgramStep::endWorker()
{
    m_pProcess = nullptr;
    QObject *context = m_pWorkerContext;
    QMetaObject::invokeMethod(
        context,
        [context] {
            const QObjectList children = context->children();
            qDeleteAll(children);
            QThread::currentThread()->quit();
        },
        Qt::QueuedConnection);
}
