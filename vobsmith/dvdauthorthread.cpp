#include "dvdauthorthread.h"

#include "childprogram.h"
#include "dvdauthorproject.h"
#include "dvdcontainerelements.h"
#include "dvdelement.h"
#include "folderfunctions.h"
#include "ifopatch.h"
#include "ovconsoleprocess.h"
#include "vobsmithconstants.h"

#include <scribbit.h>

#include <QDir>
#include <QFileInfo>
#include <QMetaObject>
#include <QThread>

namespace {
constexpr char kLogCategory[] = "Discwright";
constexpr char kProgressMarker[] = "STAT: Processing";
constexpr char kErrorMarker[] = "ERR:";
//! Error lines of dvdauthor kept for the failure message.
constexpr int kErrLinesKept = 5;
} // namespace

CDVDAuthorThread::CDVDAuthorThread(QObject *parent) : QObject(parent) {}

CDVDAuthorThread::~CDVDAuthorThread()
{
    if (!m_pWorker)
        return;
    endWorker(); // deleting a child that still runs ends it
    m_pWorker->wait();
    delete m_pWorkerContext;
    delete m_pWorker;
}

void CDVDAuthorThread::setDVDElement(CDVDElement *element)
{
    m_pDVDElement = element;
}

bool CDVDAuthorThread::init(const QString &appDir, const QString &tempDir)
{
    if (appDir.isEmpty() || tempDir.isEmpty())
        return false;
    m_strAppDir = appDir;
    m_strTempDir = tempDir;
    return true;
}

bool CDVDAuthorThread::setOutputDir(const QString &outputDir)
{
    if (outputDir.isEmpty())
        return false;
    m_strOutputDir = outputDir;
    return true;
}

QStringList CDVDAuthorThread::dvdauthorArguments() const
{
    return {QStringLiteral("-o"), m_strOutputDir, QStringLiteral("-x"), m_strXmlPath};
}

bool CDVDAuthorThread::isRunning() const
{
    return m_pWorker && m_pWorker->isRunning();
}

void CDVDAuthorThread::start()
{
    if (isRunning() || !m_pDVDElement)
        return;
    delete m_pWorkerContext;
    delete m_pWorker;
    m_bCanceled = false;
    m_nStatCount = -1;
    m_listErrLines.clear();
    m_pWorker = new QThread;
    m_pWorkerContext = new QObject;
    m_pWorkerContext->moveToThread(m_pWorker);
    m_pWorker->start();
    QMetaObject::invokeMethod(
        m_pWorkerContext, [this] { runInWorker(); }, Qt::QueuedConnection);
}

bool CDVDAuthorThread::buildDvdAuthorXml(CDVDRoot *root)
{
    DvdAuthorProject project;
    if (!project.build(root)) {
        m_strError = project.errorString();
        return false;
    }
    m_strXmlPath = m_strTempDir + QLatin1Char('/') + QLatin1String(VobsmithParam::DvdauthorXmlName);
    if (!project.save(m_strXmlPath)) {
        m_strError = tr("The dvdauthor project file %1 cannot be written.")
                         .arg(QDir::toNativeSeparators(m_strXmlPath));
        return false;
    }
    m_bHasMenu = root->hasMenu();
    m_nTitlesetCount = project.titlesetCount();
    m_nTotalVobs = root->getTotalTitleCount() + project.menuPageCount();
    return true;
}

// Runs on the worker thread; every outcome is handed to the object's own thread.
void CDVDAuthorThread::runInWorker()
{
    const auto fail = [this](const QString &text) {
        QMetaObject::invokeMethod(
            this, [this, text] { failRun(text); }, Qt::QueuedConnection);
    };
    if (!buildDvdAuthorXml(m_pDVDElement->getDVDRoot()))
        return fail(m_strError);
    if (!QDir().mkpath(m_strOutputDir) || !removeDvdVideoFolders(m_strOutputDir)) {
        return fail(tr("The old DVD folder in %1 cannot be removed.")
                        .arg(QDir::toNativeSeparators(m_strOutputDir)));
    }
    const QString program =
        Vobsmith::findChildProgram(QLatin1String(VobsmithParam::DvdauthorProgram));
    if (program.isEmpty())
        return fail(tr("The program dvdauthor was not found."));

    auto *process = new OVConsoleProcess(nullptr, OVConsoleProcess::SeparateChannels);
    connect(process, &OVConsoleProcess::paused, this, &CDVDAuthorThread::onPaused);
    connect(process, &OVConsoleProcess::resumed, this, &CDVDAuthorThread::onContinued);
    connect(process, &OVConsoleProcess::stopped, this, &CDVDAuthorThread::onFinished);
    connect(process, &OVConsoleProcess::canceled, this, &CDVDAuthorThread::onCanceled);
    connect(process, &OVConsoleProcess::errLineAvailable, this,
            &CDVDAuthorThread::on_errLineAvailable);
    process->appendArgument(program);
    process->appendArguments(dvdauthorArguments());
    process->setLineOutput(true);
    Log(kLogCategory, 1, "Run %s %s", qUtf8Printable(program),
        qUtf8Printable(dvdauthorArguments().join(QLatin1Char(' '))));
    QMetaObject::invokeMethod(
        this, [this] { emit currentToDo(tr("Begin to create dvd folder.")); },
        Qt::QueuedConnection);
    process->start();
    if (!process->waitForStarted(VobsmithParam::ChildWaitMs)) {
        const QString reason = process->errorString();
        delete process;
        return fail(tr("dvdauthor could not be started: %1").arg(reason));
    }
    QMetaObject::invokeMethod(
        this, [this, process] { onChildStarted(process); }, Qt::QueuedConnection);
}

void CDVDAuthorThread::onChildStarted(OVConsoleProcess *process)
{
    m_pProcess = process;
    onStarted();
    if (m_bCanceled) // stopped before the child was there
        m_pProcess->cancel();
}

void CDVDAuthorThread::onStarted()
{
    m_nState = Running;
    emit started();
}

void CDVDAuthorThread::onPaused()
{
    if (m_nState != Running)
        return;
    m_nState = Paused;
    emit paused();
}

void CDVDAuthorThread::onContinued()
{
    m_nState = Running;
    emit continued();
}

void CDVDAuthorThread::pause()
{
    if (m_pProcess && m_nState == Running)
        m_pProcess->pause();
}

void CDVDAuthorThread::resume()
{
    if (m_pProcess && m_nState == Paused)
        m_pProcess->resume();
}

void CDVDAuthorThread::stop()
{
    if (!isRunning() || m_bCanceled)
        return;
    m_bCanceled = true;
    if (m_pProcess)
        m_pProcess->cancel();
}

void CDVDAuthorThread::on_errLineAvailable(QByteArray line)
{
    if (line.startsWith(kErrorMarker)) {
        Log(kLogCategory, 2, "dvdauthor: %s", line.constData());
        m_listErrLines.append(QString::fromUtf8(line).trimmed());
        if (m_listErrLines.size() > kErrLinesKept)
            m_listErrLines.removeFirst();
    }
    if (!line.contains(kProgressMarker))
        return;
    ++m_nStatCount;
    if (m_nTotalVobs > 0)
        emit progressChanged(qMin(1000, m_nStatCount * 1000 / m_nTotalVobs));
}

void CDVDAuthorThread::onCanceled()
{
    // The child is ending (SIGTERM, SIGKILL after the grace period); onFinished() ends the
    // worker once it is gone.
    m_nState = NotRunning;
    emit currentToDo(tr("DVD author is canceled."));
    emit canceled();
}

bool CDVDAuthorThread::outputLooksComplete() const
{
    const QString videoTs = m_strOutputDir + QStringLiteral("/VIDEO_TS/");
    for (const QString &name : {QStringLiteral("VIDEO_TS.IFO"), QStringLiteral("VTS_01_0.IFO")}) {
        const QFileInfo info(videoTs + name);
        if (!info.isFile() || info.size() == 0)
            return false;
    }
    return true;
}

void CDVDAuthorThread::onFinished()
{
    m_nState = NotRunning;
    if (!m_pProcess)
        return;
    if (m_bCanceled) {
        endWorker();
        return;
    }
    const int exitCode = m_pProcess->exitCode();
    const bool normalExit = m_pProcess->exitStatus() == QProcess::NormalExit;
    if (exitCode != 0 || !normalExit || !outputLooksComplete()) {
        Log(kLogCategory, 2, "dvdauthor failed, exit code %d, status %d", exitCode,
            normalExit ? 0 : 1);
        QString text = normalExit ? tr("dvdauthor failed with exit code %1.").arg(exitCode)
                                  : tr("dvdauthor ended abnormally.");
        if (exitCode == 0 && normalExit)
            text = tr("dvdauthor did not write the DVD folder.");
        if (!m_listErrLines.isEmpty())
            text += QLatin1Char('\n') + m_listErrLines.join(QLatin1Char('\n'));
        failRun(text);
        return;
    }
    if (!m_bHasMenu)
        patchVtsUserOperations(m_strOutputDir + QStringLiteral("/VIDEO_TS"), m_nTitlesetCount);
    emit progressChanged(1000);
    emit currentToDo(tr("DVD author is completed."));
    endWorker();
    emit finished();
}

void CDVDAuthorThread::failRun(const QString &text)
{
    Log(kLogCategory, 2, "DVD author failed: %s", qUtf8Printable(text));
    m_nState = NotRunning;
    if (m_pProcess)
        endWorker();
    else
        QMetaObject::invokeMethod(
            m_pWorkerContext, [] { QThread::currentThread()->quit(); }, Qt::QueuedConnection);
    emit currentToDo(tr("DVD author failed."));
    emit error(text);
    emit canceled();
}

// The child lives on the worker thread and is deleted there, then the worker ends.
void CDVDAuthorThread::endWorker()
{
    OVConsoleProcess *process = m_pProcess;
    m_pProcess = nullptr;
    QMetaObject::invokeMethod(
        m_pWorkerContext,
        [process] {
            delete process;
            QThread::currentThread()->quit();
        },
        Qt::QueuedConnection);
}
