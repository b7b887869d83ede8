/*
 * Combines the stream files of a title or a menu page into one VOB by running mplex as a child
 * program. prepareChild() checks the inputs and fills in the command, checkChildResult() judges
 * the run, and recordResult() stores the new path on the DVD structure and deletes the inputs. The
 * output path is set while the arguments are built and later steps rely on it, so setElement() and
 * setDirs() must come before the run. The inputs are deleted only after a successful run.
 */
#include "mplexthread.h"

#include "dvdcontainerelements.h"
#include "dvdmediaelements.h"
#include "toolmessages.h"
#include "vobsmithconstants.h"

#include <scribbit.h>

#include <QFile>
#include <QFileInfo>

namespace {
constexpr char kLogCategory[] = "Discwright";

// A stream file that was created but holds 0 bytes counts as missing, and so does a folder of that
// name.
bool isNonEmptyFile(const QString &path)
{
    const QFileInfo info(path);
    return !path.isEmpty() && info.isFile() && info.size() > 0;
}
} // namespace

CMplexThread::CMplexThread(QObject *parent) : ChildProgramStep(parent) {}

CMplexThread::~CMplexThread() = default;

void CMplexThread::setElement(CDVDBaseElement *element, int kind)
{
    // Only the pointer is kept and nothing here deletes it, so the element must outlive the run.
    // The kind picks the later static_cast: Title means a CDVDTitle, anything else a CDVDPgc.
    m_pElement = element;
    m_nKind = kind;
}

bool CMplexThread::setDirs(const QString &appDir, const QString &tempDir)
{
    if (appDir.isEmpty() || tempDir.isEmpty())
        return false;
    return init(appDir, tempDir);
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
        // Title 2 of titleset 1 gives titleset1_title2_mplex.vob; both ids are needed because
        // titles may share the folder.
        m_strOutputPath = QStringLiteral("%1/titleset%2_title%3_mplex.vob")
                              .arg(m_strTempDir)
                              .arg(titleset ? titleset->getID() : 0)
                              .arg(title->getID());
        arguments->append(m_strOutputPath);
        // A missing stream would shift the numbering of the streams after it, while the
        // project file still describes every track: the title fails instead.
        QStringList inputs;
        // Video files go before audio files, each in list order, and that becomes the input order
        // on the command line.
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
    // Audio is optional for a menu: an empty path means a silent page, but a path that is set must
    // lead to a non-empty file.
    if (!pgc->getMenuAudioFile().isEmpty()) {
        if (!isNonEmptyFile(pgc->getMenuAudioFile())) {
            *reason = tr("The menu audio stream is missing.");
            return false;
        }
        arguments->append(pgc->getMenuAudioFile());
    }
    return true;
}

QString CMplexThread::failedHeadline() const
{
    // Copes with a null element, because prepareChild() asks for this text in exactly that case.
    return tr("Failed to combine audio and video into title set %1.")
        .arg(m_pElement && m_pElement->getParent() ? m_pElement->getParent()->getID() : 0);
}

QString CMplexThread::prepareChild(ChildCommand &command, Preparation &)
{
    command.programName = QLatin1String(VobsmithParam::MplexProgram);
    if (!m_pElement || m_strTempDir.isEmpty())
        return failedHeadline();
    QString reason;
    if (!buildArguments(&command.arguments, &reason))
        return failedHeadline() + QLatin1Char('\n') + reason;
    // A VOB left by an earlier run would pass the non-empty test in checkChildResult() even if
    // mplex wrote nothing this time.
    QFile::remove(m_strOutputPath);
    command.workingDirectory = m_strTempDir;
    return QString();
}

QString CMplexThread::checkChildResult(int exitCode, bool normalExit)
{
    emit updateSteps();
    const QStringList errors = lastErrorLines();
    // Exit code 0 is not enough: one error line or a 0-byte VOB also makes the run a failure.
    if (exitCode == 0 && normalExit && errors.isEmpty() && isNonEmptyFile(m_strOutputPath)) {
        recordResult();
        return QString();
    }
    Log(kLogCategory, 2, "mplex failed to complete. exit code %d, status %d", exitCode,
        normalExit ? 0 : 1);
    QFile::remove(m_strOutputPath);
    QString text = ToolMessages::describe(failedHeadline(), toolName(), errors);
    // Error lines from mplex already give the reason. Without them the text names the exit code,
    // or, after a normal exit with code 0, the absent output.
    if (errors.isEmpty()) {
        text += QLatin1Char('\n') + (exitCode != 0 || !normalExit
                                         ? tr("mplex ended with exit code %1.").arg(exitCode)
                                         : tr("mplex wrote no output."));
    }
    return text;
}

void CMplexThread::recordResult()
{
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
        return;
    }
    auto *pgc = static_cast<CDVDPgc *>(m_pElement);
    if (pgc->getVobList()->size() == 1) {
        CDVDVob *vob = pgc->getVobList()->first();
        // Only a file of this job is ever deleted.
        const QString previous = vob->getVobFile();
        // The added slash keeps the match to whole folder names: with /tmp/job, a file in
        // /tmp/job2 is not deleted. An equal path is the VOB just written.
        if (previous != m_strOutputPath && previous.startsWith(m_strTempDir + QLatin1Char('/')))
            QFile::remove(previous);
        vob->setVobFile(m_strOutputPath);
    }
    QFile::remove(pgc->getMenuVideoFile());
    if (!pgc->getMenuAudioFile().isEmpty())
        QFile::remove(pgc->getMenuAudioFile());
}

void CMplexThread::succeeded()
{
    // One step of work, counted once: a second count would push the title's progress past the
    // share of its subtitles.
    emit finished(2);
}
