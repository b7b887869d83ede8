/*
 * Drives a DVD job from start to end and shows its state: menus, titles, the DVD folder, then an
 * image or a disc if the job asks for one. A step reports through signals, and onFinished() starts
 * the one that follows, while failJob() and endCanceled() are the two other ways out. The titles
 * may already run beside the menus in a second generator, which has to be adopted or ended before
 * the job goes on. The step, the run state and the clock are shared by the slots, the buttons and
 * the displays, so they are set before a worker can report.
 */
#include "framedvdauthor.h"
#include "framedvdauthorform.h"

#include "dvdauthorparams.h"
#include "dvdauthorthread.h"
#include "dvdcontainerelements.h"
#include "dvdelement.h"
#include "dvdgenerate.h"
#include "dvdmediaelements.h"
#include "folderfunctions.h"
#include "shutdownaction.h"
#include "vobsmithconstants.h"

#include "groundwork.h"
#include "ovmessagebox.h"
#include "ovresourcemgr.h"
#include "ovsettings.h"
#include "scribbit.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMovie>
#include <QPixmap>
#include <QTimer>

#include <cmath>
#include <thread>

#include <pthread.h>

// Indexed directly with the step values when a log line is written, so the order here has to match
// the order of the Steps_ constants.
const char *const FrameDVDAuthor::m_pStepsStr[] = {
    "Steps_None",    "Steps_Menus",   "Steps_Titles", "Steps_DVDFolder",
    "Steps_MakeISO", "Steps_DVDBurn", "Steps_Failed", "Steps_Successed"};

namespace {

//! How long the titles' step shows at least when the titles started beside the menus.
constexpr int kTitlesShownMs = 20;

//! A free hidden name beside a folder, for moving it aside before it is removed.
QString asideName(const QString &folder)
{
    const QFileInfo info(folder);
    // The new name stays in the same parent folder, so the move is a plain rename and copies no
    // data. For /tmp/job and process 4711 it is /tmp/.job.removed-4711, then the same with -2, -3
    // and so on while the name is taken.
    const QString stem = QStringLiteral("%1/.%2.removed-%3")
                             .arg(info.absolutePath(), info.fileName())
                             .arg(QCoreApplication::applicationPid());
    QString name = stem;
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = stem + QLatin1Char('-') + QString::number(n);
    return name;
}

QString clockText(qint64 ms)
{
    // 3725000 ms is 3725 s and reads 01:02:05. Hours are not wrapped at 24; from 100 on they
    // simply take more digits.
    const qint64 seconds = ms / 1000;
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

bool isInside(const QString &path, const QString &folder)
{
    const QString inner = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QString outer = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    // The added slash keeps /tmp/job2 from counting as inside /tmp/job. The comparison is made on
    // the path text alone: links are not resolved, and neither path has to exist.
    return inner == outer || inner.startsWith(outer + QLatin1Char('/'));
}

} // namespace

FrameDVDAuthor::FrameDVDAuthor(QWidget *parent) : QFrame(parent), ui(new FrameDVDAuthorForm)
{
    ui->setupUi(this);
    ui->btnPause->show();
    ui->btnCancel->show();
    ui->btnContinue->hide();
    // The buttons stay disabled until a worker reports started(), because before that there is
    // nothing they could act on.
    ui->btnPause->setEnabled(false);
    ui->btnContinue->setEnabled(false);
    ui->btnCancel->setEnabled(false);
    connect(ui->btnPause, &QPushButton::clicked, this, &FrameDVDAuthor::onBtnPauseClicked);
    connect(ui->btnContinue, &QPushButton::clicked, this, &FrameDVDAuthor::onBtnContinueClicked);
    connect(ui->btnCancel, &QPushButton::clicked, this, &FrameDVDAuthor::onBtnStopClicked);
    m_strLogo = QStringLiteral("%1/authorlogo.png").arg(OvResourceMgr::productResourceRoot());
    updateProgressImageDisplay();
    for (QWidget *button : {ui->btnPause, ui->btnContinue, ui->btnCancel})
        Groundwork::customStyleNoEtchWin8(button);

    // Collects bursts of progress reports: while the timer is pending, new values only replace
    // m_nShownProgress, and the bar is drawn once with the latest when the event loop gets its
    // turn.
    m_pProgressTimer = new QTimer(this);
    m_pProgressTimer->setSingleShot(true);
    m_pProgressTimer->setInterval(0);
    connect(m_pProgressTimer, &QTimer::timeout, this,
            [this] { ui->progressBar->setValue(m_nShownProgress); });
    m_pClockTimer = new QTimer(this);
    m_pClockTimer->setInterval(1000);
    connect(m_pClockTimer, &QTimer::timeout, this, &FrameDVDAuthor::updateTimeDisplay);
}

FrameDVDAuthor::~FrameDVDAuthor()
{
    // The workers are deleted before the movies and the form, so a report sent while one of them
    // ends still finds the widgets that the slots write to.
    disconnectHWESignalsAndSlots();
    delete m_pTitlesAhead;
    delete m_pGenerate;
    // Deleting the step ends its child and waits for its worker thread.
    delete m_pAuthorThread;
    stopAnimations();
    delete m_pImageMovie;
    delete m_pStepMovie;
    delete ui;
}

void FrameDVDAuthor::SetDVDAuthorParams(DVDAUTHORPARAMS *params)
{
    if (!params)
        return;
    // Only the pointer is kept, so the record has to stay alive and unchanged as long as the job
    // runs. Every later step reads its paths from it again.
    m_pParams = params;
    ui->lblCurProgress->setText(tr("Initializing..."));
    const bool hasTarget = params->kind != DVDAUTHORPARAMS::KindDVDFolder;
    ui->lblGenTargetGif->setVisible(hasTarget);
    ui->lblGenTarget->setVisible(hasTarget);
    if (params->kind == DVDAUTHORPARAMS::KindIsoImage)
        ui->lblGenTarget->setText(tr("Create ISO file"));
    else if (params->kind == DVDAUTHORPARAMS::KindDisc)
        ui->lblGenTarget->setText(tr("Burn to Disc"));
}

void FrameDVDAuthor::SetDVDStructure(CDVDElement *structure)
{
    if (!structure)
        return;
    m_pStructure = structure;
    const CDVDRoot *root = structure->getDVDRoot();
    // Without a menu that step is hidden and the remaining ones are renumbered from 1. onStart()
    // makes the same test and begins with the titles.
    if (root && !root->hasMenu()) {
        ui->lblGenMenusGif->hide();
        ui->lblGenMenus->hide();
        ui->lblGenTitlesGif->setText(QStringLiteral("1."));
        ui->lblGenDVDFolderGif->setText(QStringLiteral("2."));
        ui->lblGenTargetGif->setText(QStringLiteral("3."));
    }
}

void FrameDVDAuthor::setShutDownWhenBurnDone(bool shutDown)
{
    m_bShutDownWhenDone = shutDown;
    // Entry 1 of the box is the shutdown. The end of the job reads the box and not the flag, so a
    // choice changed while the job runs is the one that counts.
    ui->cmbCompleteAction->setCurrentIndex(shutDown ? 1 : 0);
}

bool FrameDVDAuthor::canStop() const
{
    // Up to the DVD folder a stop is possible at any time; for the image and the burning it
    // depends on m_bCanStop.
    if (m_nCurStep == Steps_MakeISO || m_nCurStep == Steps_DVDBurn)
        return m_bCanStop;
    return true;
}

QString FrameDVDAuthor::timeText() const
{
    return ui->lblTime->text();
}

// ---------------------------------------------------------------------------------------------
// Start and the step chain

void FrameDVDAuthor::onStart()
{
    Log("Discwright", 1, "DVD author is ready to start");
    if (!m_pStructure || !m_pStructure->getDVDRoot())
        return;
    // The record is checked before the clock or a worker starts, so a refused job has written
    // nothing.
    const QString refusal = checkJobRecord();
    if (!refusal.isEmpty()) {
        failJob(refusal);
        return;
    }
    // The clock has to run before the first step begins, because beginStepTime() takes the elapsed
    // time as the start of the step.
    startClock();
    const int started =
        m_pStructure->getDVDRoot()->hasMenu() ? GenerateDVDMenus() : GenerateTitles();
    if (started == 0)
        failJob(tr("The DVD could not be started."));
}

// Returns an empty string when the job can run, otherwise the sentence to show. A folder job needs
// the temporary folder and the destination. An image needs the work folder, the label and the
// burner as well, and a disc needs the same as an image except the destination.
QString FrameDVDAuthor::checkJobRecord() const
{
    if (!m_pParams)
        return tr("There is no job to run.");
    const int kind = m_pParams->kind;
    if (kind != DVDAUTHORPARAMS::KindDVDFolder && kind != DVDAUTHORPARAMS::KindIsoImage &&
        kind != DVDAUTHORPARAMS::KindDisc)
        return tr("The job does not say what to make.");
    // A field without its terminating zero reads as empty: the path it held did not fit.
    const QString missing =
        tr("The %1 of the job is missing or too long for the job record (at most %2 bytes).");
    // One byte of each field is taken by the terminating zero.
    const int limit = DVDAUTHORPARAMS::TextFieldSize - 1;
    if (DvdAuthorParams::text(m_pParams->tempDir).isEmpty())
        return missing.arg(tr("temporary folder")).arg(limit);
    if (kind != DVDAUTHORPARAMS::KindDisc && DvdAuthorParams::text(m_pParams->target).isEmpty())
        return missing.arg(tr("destination")).arg(limit);
    if (kind == DVDAUTHORPARAMS::KindDVDFolder)
        return QString();
    if (DvdAuthorParams::text(m_pParams->workDVD).isEmpty())
        return missing.arg(tr("work DVD folder")).arg(limit);
    if (DvdAuthorParams::text(m_pParams->label).isEmpty())
        return missing.arg(tr("volume label")).arg(limit);
    if (!m_pParams->burner)
        return tr("There is no burner to write the result.");
    return QString();
}

int FrameDVDAuthor::GenerateDVDMenus()
{
    const int started = startGeneration(Steps_Menus, CDVDGenerate::Menus);
    // The titles start only once the menus could be set up. When that fails the job ends without a
    // second generator to wait for.
    if (started)
        startTitlesAhead();
    return started;
}

int FrameDVDAuthor::GenerateTitles()
{
    setProgressBar(0);
    // There is no early phase when the disc has no menu or when startTitlesAhead() could not set
    // one up; the titles then start here like any other phase.
    if (!m_pTitlesAhead)
        return startGeneration(Steps_Titles, CDVDGenerate::Titles);
    // The titles have been under way since the menus started: their turn comes now, with what
    // they reported so far.
    m_nCurStep = Steps_Titles;
    if (m_pGenerate) {
        m_pGenerate->disconnect(this);
        m_pGenerate->deleteLater();
    }
    // Clearing the member hands the phase over completely: from here on pause and stop reach it
    // through m_pGenerate alone, and endAfterTitlesAhead() finds nothing more to wait for.
    m_pGenerate = std::exchange(m_pTitlesAhead, nullptr);
    connectGeneration(m_pGenerate);
    // The step's time counts from this moment and not from the early start, so the remaining time
    // is estimated from what happens while the step is shown.
    beginStepTime();
    updateProgressImageDisplay();
    updateProgressInDisplay();
    // A pause in force when the menus end stays in force for the titles.
    if (m_nState == State_Paused)
        m_pGenerate->pause();
    else
        m_pGenerate->resume();
    // From the event loop, a moment later: the window shows the titles' step also when they
    // were done before the menus.
    CDVDGenerate *titles = m_pGenerate;
    // The generator is the timer's context object, so the call is dropped if the phase is deleted
    // before the delay is over.
    QTimer::singleShot(kTitlesShownMs, titles, [titles] { titles->replayReports(); });
    return 1;
}

void FrameDVDAuthor::startTitlesAhead()
{
    auto *titles = new CDVDGenerate(this, this);
    titles->setMode(CDVDGenerate::Titles);
    addItems(titles, CDVDGenerate::Titles);
    // A temporary folder that cannot be made is told when the titles' turn comes.
    if (!titles->init(QCoreApplication::applicationDirPath(),
                      DvdAuthorParams::text(m_pParams->tempDir))) {
        // The member stays null, so GenerateTitles() builds a new phase, whose init() then fails
        // with its listeners connected.
        delete titles;
        return;
    }
    m_pTitlesAhead = titles;
    // Recording begins before the first item, because generateNext() may report at once and
    // nothing is connected to this phase yet.
    titles->recordReports();
    titles->generateNext();
}

// Returns true when the caller has to leave at once: `then` is called later, when the early titles
// have ended. Returns false when there is nothing to wait for and the caller can go on. The member
// is emptied first, so a caller that passes itself as `then` gets false the second time and runs
// through.
bool FrameDVDAuthor::endAfterTitlesAhead(const std::function<void()> &then)
{
    CDVDGenerate *titles = std::exchange(m_pTitlesAhead, nullptr);
    if (!titles)
        return false;
    if (titles->hasEnded()) {
        titles->deleteLater();
        return false;
    }
    // The phase can end with either signal, and both connections share this flag, so `then` runs
    // once whichever of them comes.
    auto done = std::make_shared<bool>(false);
    auto end = [titles, done, then] {
        if (std::exchange(*done, true))
            return;
        titles->deleteLater();
        then();
    };
    connect(titles, &CDVDBaseGenerate::finished, this, end);
    connect(titles, &CDVDBaseGenerate::canceled, this, end);
    // Stopping comes after the connections, since the phase may report its end from within stop().
    titles->stop();
    return true;
}

int FrameDVDAuthor::startGeneration(int step, int mode)
{
    m_nCurStep = step;
    if (m_pGenerate) {
        // The previous phase may be the sender of the signal that brought us here.
        m_pGenerate->disconnect(this);
        m_pGenerate->deleteLater();
    }
    m_pGenerate = new CDVDGenerate(this, this);
    m_pGenerate->setMode(mode);
    // Connected before init(), which reports a temporary folder it cannot make through error().
    connectGeneration(m_pGenerate);
    addItems(m_pGenerate, mode);
    if (!m_pGenerate->init(QCoreApplication::applicationDirPath(),
                           DvdAuthorParams::text(m_pParams->tempDir)))
        return 0;
    beginStepTime();
    updateProgressImageDisplay();
    updateProgressInDisplay();
    // Last, because the phase may report or even fail from within this call, and the step, its
    // start time and the labels have to be set by then.
    m_pGenerate->generateNext();
    return 1;
}

void FrameDVDAuthor::connectGeneration(CDVDGenerate *generate)
{
    connect(generate, &CDVDBaseGenerate::started, this, &FrameDVDAuthor::onStarted);
    connect(generate, &CDVDBaseGenerate::paused, this, &FrameDVDAuthor::onPaused);
    connect(generate, &CDVDBaseGenerate::continued, this, &FrameDVDAuthor::onContinued);
    connect(generate, &CDVDBaseGenerate::canceled, this, &FrameDVDAuthor::onCanceled);
    // onFinished() is overloaded, so the form without arguments has to be named.
    connect(generate, &CDVDBaseGenerate::finished, this, qOverload<>(&FrameDVDAuthor::onFinished));
    connect(generate, &CDVDBaseGenerate::error, this, &FrameDVDAuthor::onError);
    connect(generate, &CDVDBaseGenerate::progressChanged, this, &FrameDVDAuthor::onProgressChanged);
    connect(generate, &CDVDBaseGenerate::currentToDo, this, &FrameDVDAuthor::onCurrentToDo);
    // Notices do not interrupt the job; they are gathered and added to the success message.
    connect(generate, &CDVDBaseGenerate::notice, this,
            [this](const QString &text) { m_notices << text; });
}

// Walks the element tree for one mode: the program chains of the menus below the video manager, or
// the titles below the title sets. Items are added in tree order, which is the order in which the
// phase works through them. If nothing matches, the phase fails when it is started.
void FrameDVDAuthor::addItems(CDVDGenerate *generate, int mode)
{
    for (CDVDBaseElement *child : *m_pStructure->getDVDRoot()->getChildren()) {
        if (mode == CDVDGenerate::Menus && child->getType() == DVDElementType::Vmgm) {
            for (CDVDBaseElement *menus : *child->getChildren()) {
                if (menus->getType() != DVDElementType::Menus)
                    continue;
                for (CDVDPgc *pgc : *static_cast<CDVDMenus *>(menus)->getPgcList())
                    generate->addItem(pgc);
            }
        } else if (mode == CDVDGenerate::Titles && child->getType() == DVDElementType::Titleset) {
            for (CDVDBaseElement *title : *child->getChildren())
                if (title->getType() == DVDElementType::Title)
                    generate->addItem(title);
        }
    }
}

int FrameDVDAuthor::GenerateDVDFolder()
{
    setProgressBar(0);
    m_nCurStep = Steps_DVDFolder;
    if (!m_pStructure)
        return 0;
    // The step has no parent object, so it is owned here: an earlier one is deleted before the new
    // one is made, and the last one goes with the frame.
    delete m_pAuthorThread;
    m_pAuthorThread = new CDVDAuthorThread;
    m_pAuthorThread->setDVDElement(m_pStructure);
    const QString tempDir = DvdAuthorParams::text(m_pParams->tempDir);
    // A folder job writes straight to its destination. For an image or a disc the folder is only
    // an intermediate result and goes to the work folder.
    const QString outputDir = DvdAuthorParams::text(
        m_pParams->kind == DVDAUTHORPARAMS::KindDVDFolder ? m_pParams->target : m_pParams->workDVD);
    // The worker removes only VIDEO_TS and AUDIO_TS of the output folder before dvdauthor
    // runs; whatever else the user keeps there stays.
    if (!m_pAuthorThread->init(QCoreApplication::applicationDirPath(), tempDir) ||
        !m_pAuthorThread->setOutputDir(outputDir))
        return 0;
    // All connections are made before start(), so that the first reports of the step are not
    // missed.
    connect(m_pAuthorThread, &ChildProgramStep::started, this, &FrameDVDAuthor::onStarted);
    connect(m_pAuthorThread, &ChildProgramStep::paused, this, &FrameDVDAuthor::onPaused);
    connect(m_pAuthorThread, &ChildProgramStep::continued, this, &FrameDVDAuthor::onContinued);
    connect(m_pAuthorThread, &ChildProgramStep::canceled, this, &FrameDVDAuthor::onCanceled);
    connect(m_pAuthorThread, &CDVDAuthorThread::finished, this,
            qOverload<>(&FrameDVDAuthor::onFinished));
    connect(m_pAuthorThread, &ChildProgramStep::error, this, &FrameDVDAuthor::onError);
    connect(m_pAuthorThread, &ChildProgramStep::progressChanged, this,
            &FrameDVDAuthor::onProgressChanged);
    connect(m_pAuthorThread, &ChildProgramStep::currentToDo, this, &FrameDVDAuthor::onCurrentToDo);
    beginStepTime();
    m_pAuthorThread->start();
    updateProgressImageDisplay();
    updateProgressInDisplay();
    return 1;
}

void FrameDVDAuthor::onFinished()
{
    // Accepts the workers in use and direct calls, for which sender() is null. A late signal from
    // a generator that has been replaced would otherwise start the next step twice.
    if (sender() && sender() != m_pGenerate && sender() != m_pAuthorThread)
        return;
    if (m_nState == State_Failed)
        return;
    if (m_bStopRequested) {
        // The step was done before the confirmed stop reached it: the job still ends here.
        endCanceled();
        return;
    }
    ui->btnPause->setEnabled(false);
    ui->btnContinue->setEnabled(false);
    ui->btnCancel->setEnabled(false);
    Log("Discwright", 1, "DVD Author Step: %s finished", m_pStepsStr[m_nCurStep]);
    // Kept before the next step overwrites m_nCurStep, because the labels use it to decide which
    // step to mark as completed.
    m_nPrevStep = m_nCurStep;
    switch (m_nPrevStep) {
    case Steps_Menus:
        if (GenerateTitles() == 0)
            failJob(tr("The titles could not be started."));
        break;
    case Steps_Titles:
        if (GenerateDVDFolder() == 0)
            failJob(tr("dvdauthor could not be started."));
        break;
    case Steps_DVDFolder:
        if (!m_pParams)
            break;
        // For a folder job this was the last step. Otherwise the bar is reset and setHWEParams()
        // takes over for the image or the disc.
        if (m_pParams->kind == DVDAUTHORPARAMS::KindDVDFolder) {
            enterSuccess(true);
            // With the shutdown chosen no message is shown, since it would wait for somebody to
            // close it.
            if (ui->cmbCompleteAction->currentIndex() == 1)
                doCompleteAction();
            else
                information(successText());
            emit closewindow();
        } else {
            setProgressBar(0);
            setHWEParams();
        }
        break;
    default:
        break;
    }
}

void FrameDVDAuthor::enterSuccess(bool lastOfJob)
{
    m_nCurStep = Steps_Successed;
    m_nState = State_Finished;
    m_nStepProgress = 1000;
    updateProgressImageDisplay();
    updateProgressInDisplay();
    Log("Discwright", 1, "DVD Author Step: %s finished", m_pStepsStr[Steps_Successed]);
    // When the job is not over yet, the clock goes on and the temporary folder stays.
    if (lastOfJob) {
        m_pClockTimer->stop();
        updateTimeDisplay();
        removeTemporaryFolder();
    }
}

void FrameDVDAuthor::failJob(const QString &reason)
{
    // Several reports can lead here for one failure; the first one decides and the others return.
    // A job that has already succeeded can no longer fail.
    if (m_nState == State_Failed || m_nState == State_Finished)
        return;
    // The titles under way beside the menus end before the job does, so that nothing runs on
    // in the temporary folder; the reason is shown once, then.
    if (endAfterTitlesAhead([this, reason] { failJob(reason); })) {
        // With the pending text cleared, the timer set by onError() finds a different text and
        // shows no box of its own.
        m_strPendingError.clear();
        return;
    }
    // Remembered before the step becomes Steps_Failed, because the log line and the headline name
    // the step that failed.
    const int failedStep = m_nCurStep;
    m_strFailure = reason;
    disconnectHWESignalsAndSlots();
    m_nPrevStep = m_nCurStep;
    m_nCurStep = Steps_Failed;
    // The state is set before the message box opens: its event loop still delivers signals, and
    // the slots ignore them once the job has failed.
    m_nState = State_Failed;
    m_bCanStop = true;
    ui->btnPause->show();
    ui->btnContinue->hide();
    ui->btnPause->setEnabled(false);
    ui->btnContinue->setEnabled(false);
    ui->btnCancel->setEnabled(false);
    m_pClockTimer->stop();
    updateProgressImageDisplay();
    updateProgressInDisplay();
    Log("Discwright", 2, "DVD Author failed in %s: %s", m_pStepsStr[failedStep],
        reason.toUtf8().constData());

    QString headline;
    switch (failedStep) {
    case Steps_Menus:
        headline = tr("Creating the DVD menu failed.");
        break;
    case Steps_Titles:
        headline = tr("Creating the DVD titles failed.");
        break;
    case Steps_DVDFolder:
        headline = tr("Creating the DVD folder failed.");
        break;
    case Steps_MakeISO:
        headline = tr("Creating the ISO file failed.");
        break;
    case Steps_DVDBurn:
        headline = tr("Burning the disc failed.");
        break;
    default:
        headline = tr("The DVD could not be made.");
        break;
    }
    warning(reason.isEmpty() ? headline : headline + QLatin1String("\n\n") + reason);
    // Reached only after the box is closed, so the temporary files are still there while the
    // message is shown.
    removeTemporaryFolder();
    emit closewindow();
}

void FrameDVDAuthor::removeTemporaryFolder()
{
    if (m_bTempRemoved || !m_pParams)
        return;
    // Set before the checks below, so the decision is made once per job, also when the folder is
    // kept.
    m_bTempRemoved = true;
    if (!OvSettings::applicationParam(QLatin1String(VobsmithKey::DeleteTempFiles), true).toBool())
        return;
    const QString tempDir = DvdAuthorParams::text(m_pParams->tempDir);
    // A link is left alone, since the folder behind it may belong to something else.
    if (tempDir.isEmpty() || !QFileInfo(tempDir).isDir() || QFileInfo(tempDir).isSymLink())
        return;
    const QString cleaned = QDir::cleanPath(QFileInfo(tempDir).absoluteFilePath());
    // A job whose temporary folder is the root or the user's home folder keeps it; emptying either
    // would take far more than the job's own files.
    if (cleaned == QDir::rootPath() || cleaned == QDir::homePath())
        return;
    // A DVD folder the user chose inside the temporary folder is the result: keep it all.
    if (m_pParams->kind == DVDAUTHORPARAMS::KindDVDFolder &&
        isInside(DvdAuthorParams::text(m_pParams->target), tempDir))
        return;
    if (m_pParams->kind == DVDAUTHORPARAMS::KindIsoImage &&
        isInside(DvdAuthorParams::text(m_pParams->target), tempDir))
        return;
    // Removing the job's files (its streams, a whole DVD folder for an image or a disc) takes
    // longer than the GUI thread may wait: the folder is moved aside under a hidden name at once,
    // so it is gone when the job reports its end, and a worker removes it.
    const QString aside = asideName(cleaned);
    // If the rename fails, the folder is removed under its own name and may stay visible for a
    // while.
    const QString doomed = QDir().rename(cleaned, aside) ? aside : cleaned;
    // The worker gets its own copy of the path and touches nothing of the frame, which may be gone
    // before the removal ends. Hidden entries are not removed, so a folder holding one makes
    // rmdir() fail and is logged.
    std::thread remover([doomed] {
        if (!removeDirRecursively(doomed) || !QDir().rmdir(doomed))
            Log("Discwright", 2, "The temporary folder %s could not be removed",
                doomed.toUtf8().constData());
    });
    // Named before anyone looks: the remover is not one of the job's threads.
    pthread_setname_np(remover.native_handle(), "temp remover");
    // Nobody waits for this thread. If the program exits first, what is left remains on the disk.
    remover.detach();
}

// ---------------------------------------------------------------------------------------------
// Worker reports

void FrameDVDAuthor::onStarted()
{
    // A started() that arrives after a failure or a confirmed stop must not enable the buttons
    // again.
    if (m_nState == State_Failed || m_nState == State_Canceled)
        return;
    Log("Discwright", 1, "DVD Author step: %s started", m_pStepsStr[m_nCurStep]);
    m_nState = State_Running;
    ui->btnPause->show();
    ui->btnPause->setEnabled(true);
    ui->btnContinue->hide();
    ui->btnCancel->setEnabled(true);
}

void FrameDVDAuthor::onPaused()
{
    // The titles phase can report a pause again when it takes over a paused job, so an already
    // paused state is accepted and only the buttons are refreshed.
    if (m_nState == State_Running)
        m_nState = State_Paused;
    if (m_nState != State_Paused)
        return;
    // The time so far is saved and the clock made invalid, so paused time is not counted: 10 s of
    // work, a pause of 60 s and 5 s more give 15 s. The validity test keeps a second report from
    // adding the time twice.
    if (m_clock.isValid()) {
        m_nElapsedBeforePause += m_clock.elapsed();
        m_clock.invalidate();
    }
    ui->btnPause->hide();
    ui->btnContinue->show();
    ui->btnContinue->setEnabled(true);
    ui->btnCancel->setEnabled(true);
}

void FrameDVDAuthor::onContinued()
{
    if (m_nState != State_Paused)
        return;
    m_nState = State_Running;
    if (!m_clock.isValid())
        m_clock.start();
    ui->btnPause->show();
    ui->btnPause->setEnabled(true);
    ui->btnContinue->hide();
    ui->btnCancel->setEnabled(true);
}

void FrameDVDAuthor::onCanceled()
{
    if (sender() && sender() != m_pGenerate && sender() != m_pAuthorThread)
        return;
    if (m_nState == State_Failed || m_nState == State_Finished)
        return;
    if (!m_bStopRequested) {
        // The worker ended by itself: that is a failure, whose reason came with error().
        failJob(m_strPendingError);
        return;
    }
    endCanceled();
}

void FrameDVDAuthor::endCanceled()
{
    // The stop button sets State_Canceled before the worker has ended, so the state cannot tell
    // whether this has run. The flag does, and closewindow() is sent once.
    if (m_bCancelEnded)
        return;
    // While early titles still run, this leaves and is called again when they have ended; the
    // temporary folder is removed only after that.
    if (endAfterTitlesAhead([this] { endCanceled(); }))
        return;
    m_bCancelEnded = true;
    m_nState = State_Canceled;
    ui->btnPause->show();
    ui->btnContinue->hide();
    ui->btnPause->setEnabled(false);
    ui->btnContinue->setEnabled(false);
    ui->btnCancel->setEnabled(false);
    stopAnimations();
    m_pClockTimer->stop();
    removeTemporaryFolder();
    emit closewindow();
}

void FrameDVDAuthor::onProgressChanged(int progress)
{
    // The bar gets the value as reported, while the time estimate uses one held between 0 and
    // 1000, so that it cannot come out negative.
    m_nShownProgress = progress;
    m_nStepProgress = qBound(0, progress, 1000);
    if (!m_pProgressTimer->isActive())
        m_pProgressTimer->start();
}

void FrameDVDAuthor::setProgressBar(int value)
{
    // A value set at once replaces one still waiting to be shown.
    m_pProgressTimer->stop();
    ui->progressBar->setValue(value);
}

void FrameDVDAuthor::onError(const QString &text)
{
    Log("Discwright", 2, "DVD Author error: %s", text.toUtf8().constData());
    // A failing worker sends its reason and then canceled(): the failure box shows the reason
    // once. A text that no end follows at once is shown by itself.
    m_strPendingError = text;
    QTimer::singleShot(0, this, [this, text]() {
        // Of two different texts reported in a row only the later is shown, because the timer of
        // the first finds another one pending. The same text twice is shown once: the first timer
        // clears it.
        if (m_strPendingError != text || m_nState == State_Failed)
            return;
        m_strPendingError.clear();
        information(text);
    });
}

void FrameDVDAuthor::onEnablePause(bool enable)
{
    ui->btnPause->setEnabled(enable);
}

void FrameDVDAuthor::onEnableStop(bool enable)
{
    ui->btnCancel->setEnabled(enable);
}

// ---------------------------------------------------------------------------------------------
// Buttons

void FrameDVDAuthor::setWorkerPaused(bool pause)
{
    // The early titles are told as well, in whatever step the job is, so nothing goes on working
    // behind a paused display. The state and the buttons change later, when the worker reports
    // back.
    if (m_pTitlesAhead) {
        if (pause)
            m_pTitlesAhead->pause();
        else
            m_pTitlesAhead->resume();
    }
    if ((m_nCurStep == Steps_Menus || m_nCurStep == Steps_Titles) && m_pGenerate) {
        if (pause)
            m_pGenerate->pause();
        else
            m_pGenerate->resume();
    } else if (m_nCurStep == Steps_DVDFolder && m_pAuthorThread) {
        if (pause)
            m_pAuthorThread->pause();
        else
            m_pAuthorThread->resume();
    }
}

void FrameDVDAuthor::onBtnPauseClicked()
{
    setWorkerPaused(true);
    stopAnimations();
}

void FrameDVDAuthor::onBtnContinueClicked()
{
    setWorkerPaused(false);
    startAnimations();
}

void FrameDVDAuthor::onBtnStopClicked()
{
    if (m_nCurStep == Steps_Menus || m_nCurStep == Steps_Titles || m_nCurStep == Steps_DVDFolder) {
        if (m_nState == State_Canceled)
            return;
        // The work is paused while the question is open, so the step cannot run on before the
        // answer; any answer but Yes continues it.
        onBtnPauseClicked();
        const int answer =
            question(tr("If you cancel this action, all the tasks will be stopped. Are you sure?"),
                     QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer != QMessageBox::Yes) {
            onBtnContinueClicked();
            return;
        }
        // Set before the worker is stopped: its canceled() may come from within the call, and
        // without the flag onCanceled() would take it for a failure.
        m_bStopRequested = true;
        stopCurrentWorker();
        // Marks the job as canceled before the worker confirms it, which makes a second click on
        // the button return early.
        m_nState = State_Canceled;
        return;
    }
    // In the image and burning steps only the state changes here, and only while a stop is
    // possible; a finished or failed job keeps its state.
    if (m_bCanStop && m_nState != State_Finished && m_nState != State_Failed)
        m_nState = State_Canceled;
}

void FrameDVDAuthor::stopCurrentWorker()
{
    if (m_pTitlesAhead)
        m_pTitlesAhead->stop();
    if ((m_nCurStep == Steps_Menus || m_nCurStep == Steps_Titles) && m_pGenerate)
        m_pGenerate->stop();
    else if (m_nCurStep == Steps_DVDFolder && m_pAuthorThread)
        m_pAuthorThread->stop();
}

void FrameDVDAuthor::doCompleteAction()
{
    if (ui->cmbCompleteAction->currentIndex() == 1)
        shutDownComputer(true);
}

void FrameDVDAuthor::shutDownComputer(bool shutDown)
{
    ::shutDownComputer(this, shutDown);
}

// ---------------------------------------------------------------------------------------------
// Message boxes: the window's title, Cancel as escape button.

int FrameDVDAuthor::question(const QString &text, int buttons, int defaultButton)
{
    return OvMessageBox::question(this, window()->windowTitle(), text, buttons, defaultButton,
                                  QMessageBox::Cancel);
}

QString FrameDVDAuthor::successText() const
{
    // What was made shorter than asked is said with the success, not hidden in the log.
    return m_notices.isEmpty() ? tr("Success.")
                               : tr("Success.") + QStringLiteral("\n\n") + m_notices.join('\n');
}

int FrameDVDAuthor::information(const QString &text, int buttons)
{
    return OvMessageBox::information(this, window()->windowTitle(), text, buttons,
                                     QMessageBox::NoButton, QMessageBox::Cancel);
}

int FrameDVDAuthor::warning(const QString &text, int buttons)
{
    return OvMessageBox::warning(this, window()->windowTitle(), text, buttons,
                                 QMessageBox::NoButton, QMessageBox::Cancel);
}

// ---------------------------------------------------------------------------------------------
// Displays

void FrameDVDAuthor::stopAnimations()
{
    if (m_pImageMovie)
        m_pImageMovie->stop();
    if (m_pStepMovie)
        m_pStepMovie->stop();
}

void FrameDVDAuthor::startAnimations()
{
    if (m_pImageMovie)
        m_pImageMovie->start();
    if (m_pStepMovie)
        m_pStepMovie->start();
}

void FrameDVDAuthor::updateProgressImageDisplay()
{
    if (m_pImageMovie) {
        m_pImageMovie->stop();
        // The label lets go of the movie before it is deleted.
        ui->lblsymbol->setMovie(nullptr);
        delete m_pImageMovie;
        m_pImageMovie = nullptr;
    }
    const double zoom = OvResourceMgr::getZoomDPI();
    // The picture is 398 by 152 at a zoom of 1; at 1.5 it is 597 by 228. Files of other
    // proportions are stretched to fit.
    const QSize size(int(std::lround(398 * zoom)), int(std::lround(152 * zoom)));
    auto showPicture = [this, size](const QString &path) {
        const QPixmap picture(path);
        if (!picture.isNull())
            ui->lblsymbol->setPixmap(
                picture.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    };
    auto showAnimation = [this, size](const QString &path) {
        if (path.isEmpty())
            return;
        // Made without a parent, so it is deleted by the next call or by the destructor.
        m_pImageMovie = new QMovie(path);
        m_pImageMovie->setScaledSize(size);
        ui->lblsymbol->setAlignment(Qt::AlignCenter);
        ui->lblsymbol->setMovie(m_pImageMovie);
        m_pImageMovie->start();
    };
    switch (m_nCurStep) {
    case Steps_None:
        showPicture(m_strLogo);
        break;
    case Steps_Failed:
        showPicture(m_strFailImage);
        break;
    case Steps_Successed:
        showPicture(m_strSuccessImage);
        break;
    case Steps_Menus:
    case Steps_Titles:
    case Steps_DVDFolder:
        showAnimation(m_strVideoToDvdGif);
        break;
    case Steps_MakeISO:
        showAnimation(m_strDvdToIsoGif);
        break;
    case Steps_DVDBurn:
        showAnimation(m_strDvdToDiscGif);
        break;
    default:
        break;
    }
}

void FrameDVDAuthor::updateProgressInDisplay()
{
    if (m_pStepMovie)
        m_pStepMovie->stop();
    const double zoom = OvResourceMgr::getZoomDPI();
    const QSize stepSize(int(std::lround(15 * zoom)), int(std::lround(15 * zoom)));
    // One movie serves all the step labels and moves on with the current step. It is made the
    // first time an image path is set; without one the labels keep their numbers.
    if (!m_pStepMovie && !m_strProgressIngGif.isEmpty()) {
        m_pStepMovie = new QMovie(m_strProgressIngGif, QByteArray(), this);
        m_pStepMovie->setScaledSize(stepSize);
    }
    QPixmap done;
    if (!m_strProgressSuccessImage.isEmpty())
        done = QPixmap(m_strProgressSuccessImage)
                   .scaled(stepSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    auto markDone = [&done](QLabel *label) {
        if (!done.isNull())
            label->setPixmap(done);
    };
    auto animate = [this](QLabel *label) {
        // The false result tells the caller to leave the step's own label text as it is; the line
        // for the current progress is set either way.
        if (!m_pStepMovie)
            return false;
        label->setAlignment(Qt::AlignCenter);
        label->setMovie(m_pStepMovie);
        m_pStepMovie->start();
        return true;
    };

    switch (m_nCurStep) {
    case Steps_Menus:
        if (animate(ui->lblGenMenusGif))
            ui->lblGenMenus->setText(tr("Creating DVD Menu"));
        ui->lblCurProgress->setText(tr("Creating DVD Menu..."));
        break;
    case Steps_Titles:
        // Completed marks go only to a step that really came before this one: a job without a menu
        // arrives here with no menu step behind it.
        if (m_nPrevStep == Steps_Menus) {
            ui->lblGenMenus->setText(tr("Creating DVD Menu is completed"));
            markDone(ui->lblGenMenusGif);
        }
        if (animate(ui->lblGenTitlesGif))
            ui->lblGenTitles->setText(tr("Creating DVD Titles"));
        ui->lblCurProgress->setText(tr("Creating DVD Titles..."));
        break;
    case Steps_DVDFolder:
        if (m_nPrevStep == Steps_Titles) {
            ui->lblGenTitles->setText(tr("Creating DVD Titles is completed"));
            markDone(ui->lblGenMenusGif);
            markDone(ui->lblGenTitlesGif);
        }
        if (animate(ui->lblGenDVDFolderGif))
            ui->lblGenDVDFolder->setText(tr("Creating DVD Folder"));
        ui->lblCurProgress->setText(tr("Creating DVD Folder..."));
        break;
    case Steps_MakeISO:
    case Steps_DVDBurn:
        if (m_nPrevStep == Steps_DVDFolder) {
            ui->lblGenDVDFolder->setText(tr("Creating DVD Folder is completed"));
            markDone(ui->lblGenMenusGif);
            markDone(ui->lblGenTitlesGif);
            markDone(ui->lblGenDVDFolderGif);
        }
        animate(ui->lblGenTargetGif);
        if (m_nCurStep == Steps_MakeISO) {
            ui->lblGenTarget->setText(tr("Creating ISO file"));
            ui->lblCurProgress->setText(tr("Creating ISO file..."));
        } else {
            ui->lblGenTarget->setText(tr("Burning to Disc"));
            ui->lblCurProgress->setText(tr("Burning..."));
        }
        break;
    case Steps_Failed:
        ui->lblCurProgress->setText(tr("Failed."));
        break;
    case Steps_Successed:
        if (m_nPrevStep == Steps_MakeISO)
            ui->lblGenTarget->setText(tr("Creating ISO is completed"));
        else if (m_nPrevStep == Steps_DVDBurn)
            ui->lblGenTarget->setText(tr("Burning to disc is completed"));
        else if (m_nPrevStep == Steps_DVDFolder)
            ui->lblGenDVDFolder->setText(tr("Creating DVD Folder is completed"));
        for (QLabel *label :
             {ui->lblGenMenusGif, ui->lblGenTitlesGif, ui->lblGenDVDFolderGif, ui->lblGenTargetGif})
            markDone(label);
        ui->lblCurProgress->setText(tr("Success."));
        // Also cancels a progress value still waiting for its timer, which would otherwise pull
        // the full bar back.
        setProgressBar(ui->progressBar->maximum());
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------------------------
// Elapsed and remaining time

void FrameDVDAuthor::startClock()
{
    m_nElapsedBeforePause = 0;
    m_clock.start();
    m_pClockTimer->start();
    updateTimeDisplay();
}

void FrameDVDAuthor::beginStepTime()
{
    // Keeps the job's elapsed time as the start of the step. Pauses are already left out of it, so
    // they do not slow down the estimate either.
    m_nStepStartMs = elapsedMs();
    m_nStepProgress = 0;
}

qint64 FrameDVDAuthor::elapsedMs() const
{
    // While the job is paused the clock is invalid and the saved part is the whole time.
    return m_nElapsedBeforePause + (m_clock.isValid() ? m_clock.elapsed() : 0);
}

void FrameDVDAuthor::updateTimeDisplay()
{
    const qint64 elapsed = elapsedMs();
    QString remaining = QStringLiteral("--:--:--");
    if (m_nCurStep == Steps_Successed) {
        // After success the remaining time is zero, whatever the last step reported.
        remaining = clockText(0);
    } else if (m_nStepProgress > 0 && m_nStepStartMs >= 0) {
        // What the current step still needs at the pace it has kept so far.
        const qint64 spent = elapsed - m_nStepStartMs;
        // If a step began at 10 s and stands at 250 of 1000 when 70 s have elapsed, it has used 60
        // s, and 60 * 750 / 250 gives 180 s, shown as 00:03:00. The estimate covers the current
        // step only, not those still to come. At progress 0 the dashes stay, which also avoids a
        // division by zero.
        remaining = clockText(spent * (1000 - m_nStepProgress) / m_nStepProgress);
    }
    ui->lblTime->setText(
        tr("Elapsed time: %1    Remaining time: %2").arg(clockText(elapsed), remaining));
}
