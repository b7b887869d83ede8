#include "mplexthread.h"

#include "childprogram.h"
#include "dvdcontainerelements.h"
#include "dvdmediaelements.h"
#include "ovconsoleprocess.h"
#include "vobsmithconstants.h"

#include <scribbit.h>

#include <QFile>
#include <QFileInfo>
#include <QMetaObject>

#include <utility>

namespace {
constexpr char kLogCategory[] = "Discwright";
//! Error lines of mplex kept for the failure message.
constexpr int kErrLinesKept = 5;

bool isNonEmptyFile(const QString &path)
{
    const QFileInfo info(path);
    return !path.isEmpty() && info.isFile() && info.size() > 0;
}
} // namespace

CMplexThread::CMplexThread(QObject *parent) : QObject(parent) {}

CMplexThread::~CMplexThread()
{
    // Deleting the runner ends a child that still runs.
    delete m_pProcess;
}

void CMplexThread::setElement(CDVDBaseElement *element, int kind)
{
    m_pElement = element;
    m_nKind = kind;
}

bool CMplexThread::setDirs(const QString &appDir, const QString &tempDir)
{
    if (appDir.isEmpty() || tempDir.isEmpty())
        return false;
    m_strAppDir = appDir;
    m_strTempDir = tempDir;
    return true;
}

bool CMplexThread::buildArguments(QStringList *arguments, QString *reason)
{
    *arguments = {QStringLiteral("-f"), QStringLiteral("8"),  QStringLiteral("-S"),
                  QStringLiteral("0"),  QStringLiteral("-M"), QStringLiteral("-V"),
                  QStringLiteral("-o")};
    if (m_nKind == Title) {
        auto *title = static_cast<CDVDTitle *>(m_pElement);
        const CDVDBaseElement *titleset = title->getParent();
        Log(kLogCategory, 1, "Ready to mplex titleset %d, title %d",
            titleset ? titleset->getID() : -1, title->getID());
        m_strOutputPath = QStringLiteral("%1/titleset%2_title%3_mplex.vob")
                              .arg(m_strTempDir)
                              .arg(titleset ? titleset->getID() : 0)
                              .arg(title->getID());
        arguments->append(m_strOutputPath);
        // A missing stream would shift the numbering of the streams after it, while the
        // project file still describes every track: the title fails instead.
        QStringList inputs;
        for (const CDVDVideo *video : *title->getVideoList())
            inputs.append(video->getFile());
        for (const CDVDAudio *audio : *title->getAudioList())
            inputs.append(audio->getFile());
        for (const QString &input : inputs) {
            if (!isNonEmptyFile(input)) {
                Log(kLogCategory, 2, "Missing or empty stream file %s", qUtf8Printable(input));
                *reason = tr("The converted stream %1 is missing or empty.").arg(input);
                return false;
            }
            arguments->append(input);
        }
        return true;
    }
    auto *pgc = static_cast<CDVDPgc *>(m_pElement);
    Log(kLogCategory, 1, "Ready to mplex menu");
    m_strOutputPath = m_strTempDir + QStringLiteral("/menu_mplex.vob");
    arguments->append(m_strOutputPath);
    if (!isNonEmptyFile(pgc->getMenuVideoFile())) {
        *reason = tr("The menu video stream is missing.");
        return false;
    }
    arguments->append(pgc->getMenuVideoFile());
    if (!pgc->getMenuAudioFile().isEmpty()) {
        if (!isNonEmptyFile(pgc->getMenuAudioFile())) {
            *reason = tr("The menu audio stream is missing.");
            return false;
        }
        arguments->append(pgc->getMenuAudioFile());
    }
    return true;
}

void CMplexThread::start()
{
    if (m_pProcess || m_bEnded)
        return;
    m_bStopping = false;
    m_bChildStarted = false;
    m_bPauseRequested = false;
    m_listErrLines.clear();
    const QString failed =
        tr("Failed to combine audio and video into title set %1.")
            .arg(m_pElement && m_pElement->getParent() ? m_pElement->getParent()->getID() : 0);
    if (!m_pElement || m_strTempDir.isEmpty())
        return fail(failed);
    QStringList arguments;
    QString reason;
    if (!buildArguments(&arguments, &reason))
        return fail(failed + QLatin1Char('\n') + reason);
    const QString program = Vobsmith::findChildProgram(QLatin1String(VobsmithParam::MplexProgram));
    if (program.isEmpty())
        return fail(failed + QLatin1Char('\n') + tr("The program mplex was not found."));
    QFile::remove(m_strOutputPath);

    m_pProcess = new OVConsoleProcess(nullptr, OVConsoleProcess::SeparateChannels);
    connect(m_pProcess, &QProcess::started, this, &CMplexThread::onStarted);
    connect(m_pProcess, &OVConsoleProcess::paused, this, &CMplexThread::onPaused);
    connect(m_pProcess, &OVConsoleProcess::resumed, this, &CMplexThread::onContinued);
    connect(m_pProcess, &OVConsoleProcess::stopped, this, &CMplexThread::onFinished);
    connect(m_pProcess, &OVConsoleProcess::canceled, this, &CMplexThread::onCanceled);
    connect(m_pProcess, &OVConsoleProcess::errLineAvailable, this, &CMplexThread::onErrLine);
    connect(m_pProcess, &OVConsoleProcess::outLineAvailable, this, &CMplexThread::onErrLine);
    connect(m_pProcess, &QProcess::errorOccurred, this, [this, failed](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart)
            fail(failed + QLatin1Char('\n') +
                 tr("mplex could not be started: %1").arg(m_pProcess->errorString()));
    });
    m_pProcess->setLineOutput(true);
    m_pProcess->setWorkingDirectory(m_strTempDir);
    m_pProcess->appendArgument(program);
    m_pProcess->appendArguments(arguments);
    Log(kLogCategory, 1, "Run %s %s", qUtf8Printable(program),
        qUtf8Printable(arguments.join(QLatin1Char(' '))));
    m_nState = Running;
    m_pProcess->start();
}

void CMplexThread::onErrLine(const QByteArray &line)
{
    // mplex marks its errors "**ERROR:"; they tell the user why it failed.
    if (!line.contains("ERROR"))
        return;
    Log(kLogCategory, 2, "mplex: %s", line.constData());
    m_listErrLines.append(QString::fromUtf8(line).trimmed());
    if (m_listErrLines.size() > kErrLinesKept)
        m_listErrLines.removeFirst();
}

void CMplexThread::pause()
{
    if (!m_pProcess || m_nState != Running)
        return;
    // A child that is still starting cannot be stopped yet; it is held as soon as it runs.
    if (!m_bChildStarted)
        m_bPauseRequested = true;
    else
        m_pProcess->pause();
}

void CMplexThread::resume()
{
    m_bPauseRequested = false;
    if (m_pProcess && m_nState == Paused)
        m_pProcess->resume();
}

void CMplexThread::stop()
{
    if (m_nState == NotRunning || m_bEnded)
        return;
    m_bStopping = true;
    if (m_pProcess)
        m_pProcess->cancel();
}

void CMplexThread::onStarted()
{
    m_nState = Running;
    m_bChildStarted = true;
    emit started();
    if (std::exchange(m_bPauseRequested, false) && m_pProcess)
        m_pProcess->pause();
}

void CMplexThread::onPaused()
{
    if (m_nState != Running)
        return;
    m_nState = Paused;
    emit paused();
}

void CMplexThread::onContinued()
{
    m_nState = Running;
    emit continued();
}

void CMplexThread::onCanceled()
{
    if (m_bEnded)
        return;
    m_bEnded = true;
    m_nState = NotRunning;
    emit canceled();
}

void CMplexThread::fail(const QString &text)
{
    if (m_bEnded)
        return;
    Log(kLogCategory, 2, "mplex failed: %s", qUtf8Printable(text));
    m_bEnded = true;
    m_nState = NotRunning;
    // Reported from the event loop: a failure found while starting reaches the caller after
    // start() returned, like every other outcome.
    QMetaObject::invokeMethod(
        this,
        [this, text] {
            emit error(text);
            emit canceled();
        },
        Qt::QueuedConnection);
}

void CMplexThread::onFinished()
{
    emit updateSteps();
    if (m_bEnded)
        return;
    if (m_bStopping) {
        onCanceled();
        return;
    }
    const int exitCode = m_pProcess->exitCode();
    const bool normalExit = m_pProcess->exitStatus() == QProcess::NormalExit;
    const QString failed = tr("Failed to combine audio and video into title set %1.")
                               .arg(m_pElement->getParent() ? m_pElement->getParent()->getID() : 0);
    if (exitCode != 0 || !normalExit || !m_listErrLines.isEmpty() ||
        !isNonEmptyFile(m_strOutputPath)) {
        Log(kLogCategory, 2, "mplex failed to complete. exit code %d, status %d", exitCode,
            normalExit ? 0 : 1);
        QString text = failed;
        if (!m_listErrLines.isEmpty())
            text += QLatin1Char('\n') + m_listErrLines.join(QLatin1Char('\n'));
        else if (exitCode != 0 || !normalExit)
            text += QLatin1Char('\n') + tr("mplex ended with exit code %1.").arg(exitCode);
        else
            text += QLatin1Char('\n') + tr("mplex wrote no output.");
        QFile::remove(m_strOutputPath);
        fail(text);
        return;
    }

    if (m_nKind == Title) {
        auto *title = static_cast<CDVDTitle *>(m_pElement);
        title->setMuxFile(m_strOutputPath);
        title->setVobFile(m_strOutputPath);
        for (CDVDVideo *video : *title->getVideoList()) {
            QFile::remove(video->getFile());
            video->setMultiplexed(true);
        }
        for (CDVDAudio *audio : *title->getAudioList()) {
            QFile::remove(audio->getFile());
            audio->setMultiplexed(true);
        }
    } else {
        auto *pgc = static_cast<CDVDPgc *>(m_pElement);
        if (pgc->getVobList()->size() == 1) {
            CDVDVob *vob = pgc->getVobList()->first();
            // Only a file of this job is ever deleted.
            const QString previous = vob->getVobFile();
            if (previous != m_strOutputPath && previous.startsWith(m_strTempDir + QLatin1Char('/')))
                QFile::remove(previous);
            vob->setVobFile(m_strOutputPath);
        }
        QFile::remove(pgc->getMenuVideoFile());
        if (!pgc->getMenuAudioFile().isEmpty())
            QFile::remove(pgc->getMenuAudioFile());
    }
    m_bEnded = true;
    m_nState = NotRunning;
    // One step of work, counted once: a second count would push the title's progress past the
    // share of its subtitles.
    emit finished(2);
}
