// The writing steps of the authoring frame: the DVD folder handed to the burner for an ISO image
// or for discs, the checks of the medium and of free space, the blank, the copy loop.

#include "framedvdauthor.h"
#include "framedvdauthorform.h"

#include "dvdauthorparams.h"
#include "folderfunctions.h"
#include "toolmessages.h"
#include "vobsmithconstants.h"

#include "disckiln.h"
#include "ovmessagebox.h"
#include "scribbit.h"

#include <QFileInfo>
#include <QStorageInfo>
#include <QTimer>

namespace {

//! What an image or a disc of `folderBytes` needs beyond the files: the UDF and ISO 9660
//! structures the image maker adds.
quint64 neededBytes(quint64 folderBytes)
{
    return folderBytes + VobsmithParam::ImageOverheadBytes;
}

} // namespace

// Wires the burner to this frame and hands it the job; Retry and a further copy come through here
// again. The questions about the disc have their own list, because onFinished() drops them before
// the writing goes on. Without parameters nothing happens; without a burner the job fails.
void FrameDVDAuthor::setHWEParams()
{
    if (!m_pParams)
        return;
    Disckiln *burner = m_pParams->burner;
    if (!burner) {
        failJob(tr("There is no burner to write the result."));
        return;
    }
    // Connections of an earlier round go first: a second set beside them would call the slots
    // twice per signal, so that one finish would count as two.
    disconnectHWESignalsAndSlots();
    m_listHWEConnections
        << connect(burner, &Disckiln::progressChanged, this, &FrameDVDAuthor::onBurnProgressChanged)
        << connect(burner, &Disckiln::finished, this, qOverload<int>(&FrameDVDAuthor::onFinished))
        // The list lives in the burner and is replaced later: it is read during the call.
        << connect(burner, &Disckiln::writeSpeed, this,
                   [this](const QList<SpeedData *> *speeds) {
                       if (speeds)
                           onWriteSpeedList(*speeds);
                   })
        << connect(burner, &Disckiln::failed, this, &FrameDVDAuthor::onBurnFailed);
    m_listDiscQuestionConnections << connect(burner, &Disckiln::readyToWrite, this,
                                             &FrameDVDAuthor::onReadyToWrite);
    m_nPrevStep = m_nCurStep;
    if (m_pParams->kind == DVDAUTHORPARAMS::KindIsoImage) {
        m_nCurStep = Steps_MakeISO;
    } else if (m_pParams->kind == DVDAUTHORPARAMS::KindDisc) {
        m_nCurStep = Steps_DVDBurn;
        m_listDiscQuestionConnections
            << connect(burner, &Disckiln::acceptDisc, this, &FrameDVDAuthor::onAcceptDisc)
            << connect(burner, &Disckiln::rejectDisc, this, &FrameDVDAuthor::onRejectDisc);
    }
    m_nState = State_Running;
    m_bCanStop = false;
    beginStepTime();
    updateProgressImageDisplay();
    updateProgressInDisplay();
    // Handed over last: onReadyToWrite() and onFinished() choose what to do by m_nCurStep, so the
    // step, the state and the connections have to stand before the burner gets its job.
    burner->setParam(m_pParams);
}

void FrameDVDAuthor::disconnectDiscQuestions()
{
    for (const QMetaObject::Connection &connection : m_listDiscQuestionConnections)
        disconnect(connection);
    m_listDiscQuestionConnections.clear();
}

void FrameDVDAuthor::disconnectHWESignalsAndSlots()
{
    disconnectDiscQuestions();
    for (const QMetaObject::Connection &connection : m_listHWEConnections)
        disconnect(connection);
    m_listHWEConnections.clear();
}

// Decides whether the burner may go on. With isBlank true on a disc job the user is asked about a
// disc that is not empty: Yes blanks it if the job fits, another answer ejects it. Otherwise the
// medium, or the disk that takes the image, has to hold the folder plus the overhead before
// start() is called.
void FrameDVDAuthor::onReadyToWrite(bool isBlank)
{
    Log("Discwright", 1, "burn thread:recievce on ready to write signal");
    Disckiln *burner = m_pParams->burner;
    const quint64 sourceSize = dirSizeRecursively(DvdAuthorParams::text(m_pParams->workDVD));
    if (isBlank && m_nCurStep == Steps_DVDBurn) {
        const int answer = warning(
            tr("Target disc is not empty. Click 'Yes' to continue burning and the disc will be "
               "formatted. Click 'No' to eject disc and insert a blank disc again."),
            QMessageBox::Yes | QMessageBox::No);
        if (answer != QMessageBox::Yes) {
            MsgBoxInvalidDisc(tr("Please insert a blank disc, such as: DVD-R/RW, DVD+R/RW. After "
                                 "that, click Retry button."));
            return;
        }
        if (burner->getMediaSize() >= neededBytes(sourceSize)) {
            // Its finished(1) starts the writing.
            burner->blankDisc();
        } else {
            Log("Discwright", 1, "burn thread:disc space is not enough");
            MsgBoxInvalidDisc(
                tr("Target disc has not enough space, it may cause failure, whether to continue?"));
        }
        return;
    }
    if (m_nCurStep == Steps_DVDBurn) {
        if (burner->getMediaSize() >= neededBytes(sourceSize))
            burner->start();
        else
            MsgBoxInvalidDisc(
                tr("Target disc has not enough space, it may cause failure, whether to continue?"));
        return;
    }
    if (m_nCurStep == Steps_MakeISO) {
        const QString folder = QFileInfo(DvdAuthorParams::text(m_pParams->target)).absolutePath();
        const QStorageInfo storage(folder);
        // bytesAvailable() is -1 for an invalid storage; turned into quint64 that would be a huge
        // number and pass the test below, so validity comes first.
        if (folder.isEmpty() || !storage.isValid() || !storage.isReady()) {
            failJob(tr("The free space of %1 cannot be read.").arg(folder));
            return;
        }
        if (quint64(storage.bytesAvailable()) < neededBytes(sourceSize)) {
            failJob(tr("Selected destination has not enough space, please choose the destination "
                       "again."));
            return;
        }
    }
    burner->start();
}

// Ejects the medium and lets the user choose. The burner is cut off before the question appears,
// so that none of its signals reaches the frame while the box is open; Retry connects again
// through setHWEParams(), any other answer gives up the job.
void FrameDVDAuthor::MsgBoxInvalidDisc(const QString &text)
{
    disconnectHWESignalsAndSlots();
    m_pParams->burner->openTray();
    const int answer = information(text, QMessageBox::Retry | QMessageBox::Cancel);
    if (answer == QMessageBox::Retry)
        setHWEParams();
    else
        giveUpWriting();
}

void FrameDVDAuthor::giveUpWriting()
{
    Log("Discwright", 1, "burn thread:the user gave up the disc");
    m_bCanStop = true;
    m_nState = State_Canceled;
    m_pClockTimer->stop();
    stopAnimations();
    removeTemporaryFolder();
    emit closewindow();
}

void FrameDVDAuthor::onRejectDisc(bool)
{
    MsgBoxInvalidDisc(
        tr("Please insert a blank disc, such as: DVD-R/RW, DVD+R/RW. After that, click Retry "
           "button."));
}

// Picks the slowest speed on offer while writeSpeed is 0; another value stays as it is. With
// WriteSpeedMax above them, speeds of 8, 4 and 16 give 4. Null entries are passed over, and an
// empty list gives WriteSpeedMax itself.
void FrameDVDAuthor::onWriteSpeedList(const QList<SpeedData *> &speeds)
{
    if (!m_pParams || m_pParams->writeSpeed != 0)
        return;
    int slowest = DVDAUTHORPARAMS::WriteSpeedMax;
    for (const SpeedData *speed : speeds)
        if (speed && speed->speed < slowest)
            slowest = speed->speed;
    m_pParams->writeSpeed = slowest;
    Log("Discwright", 1, "burn thread:min speed %d", slowest);
}

// Keeps the bar from running backwards within one phase and lets it restart when the type changes.
// Reports of 40, 35 and 60 percent show as 400, 400 and 600 thousandths; values outside 0 to 100
// are clamped. An unknown type moves the bar and leaves the text as it was.
void FrameDVDAuthor::onBurnProgressChanged(int type, int percent)
{
    if (type != m_nBurnPhase) {
        m_nBurnPhase = type;
        m_nPhaseProgress = 0;
    }
    m_nPhaseProgress = qMax(m_nPhaseProgress, qBound(0, percent, 100));
    setProgressBar(m_nPhaseProgress * 10);
    m_nStepProgress = m_nPhaseProgress * 10;
    switch (type) {
    case 0:
        ui->lblCurProgress->setText(tr("Formatting disc..."));
        break;
    case 1:
        ui->lblCurProgress->setText(tr("Finalizing DVD..."));
        break;
    case 2:
        ui->lblCurProgress->setText(tr("Burning to disc..."));
        break;
    default:
        break;
    }
}

void FrameDVDAuthor::onBurnFailed(const QString &message)
{
    // Nothing was written well: no eject, no success, no complete action. The engine's own
    // words go to the log; the user reads the reason the message table knows for them.
    Log("Discwright", 2, "Writing failed: %s", qUtf8Printable(message));
    const QString tool =
        m_nCurStep == Steps_MakeISO ? QStringLiteral("genisoimage") : QStringLiteral("libburn");
    failJob(ToolMessages::describe(QString(), tool, message.split(QLatin1Char('\n'))));
}

// Takes the end of an image, of a blank or of one disc. An image is judged by the file on disk and
// not by status; on a disc job status 1 is the end of the blank, after which the writing starts
// and reports here again.
void FrameDVDAuthor::onFinished(int status)
{
    if (m_nCurStep != Steps_MakeISO && m_nCurStep != Steps_DVDBurn)
        return;
    disconnectDiscQuestions();
    ui->btnCancel->setEnabled(false);
    m_nPrevStep = m_nCurStep;
    Disckiln *burner = m_pParams->burner;

    if (m_nPrevStep == Steps_MakeISO) {
        const QFileInfo image(DvdAuthorParams::text(m_pParams->target));
        if (!image.isFile() || image.size() == 0) {
            failJob(tr("The ISO file %1 was not written.").arg(image.filePath()));
            return;
        }
        disconnectHWESignalsAndSlots();
        enterSuccess(true);
        if (ui->cmbCompleteAction->currentIndex() == 1)
            shutDownComputer(true);
        else
            information(successText());
        emit closewindow();
        return;
    }

    if (status == 1) {
        burner->start();
        Log("Discwright", 1, "DVD Author Step: %s started", m_pStepsStr[Steps_DVDBurn]);
        return;
    }

    // m_nCopiesDone does not yet count the disc just written: with 3 copies it is 0, 1 and then 2,
    // and 2 >= 2 marks the last one. A count of 0 or less is taken as 1.
    const int copies = qMax(1, m_pParams->copies);
    const bool lastCopy = m_nCopiesDone >= copies - 1;
    disconnectHWESignalsAndSlots();
    enterSuccess(lastCopy);
    burner->openTray();
    // With a complete action chosen, the last copy ends without this message, so that the action
    // does not wait for the user.
    if (ui->cmbCompleteAction->currentIndex() == 0 || !lastCopy)
        information(successText());
    if (!lastCopy) {
        burner->openTray();
        const int answer = information(
            tr("Please insert a blank disc, such as: DVD-R/RW, DVD+R/RW. After that, click Retry "
               "button."),
            QMessageBox::Retry | QMessageBox::Cancel);
        if (answer == QMessageBox::Retry) {
            // -1 matches none of the phases 0 to 2, so the first of their reports for the next
            // disc starts afresh.
            m_nBurnPhase = -1;
            m_nPhaseProgress = 0;
            setProgressBar(0);
            setHWEParams();
            ++m_nCopiesDone;
            return;
        }
        // The discs written so far are good: the job ends as done.
        m_pClockTimer->stop();
        removeTemporaryFolder();
    }
    emit closewindow();
    doCompleteAction();
}
