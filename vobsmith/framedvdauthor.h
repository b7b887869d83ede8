#pragma once

#include "vobsmith_global.h"

#include <QElapsedTimer>
#include <QFrame>
#include <QList>
#include <QMetaObject>
#include <QString>

#include <functional>

struct DVDAUTHORPARAMS;
struct SpeedData;
class CDVDAuthorThread;
class CDVDElement;
class CDVDGenerate;
class CDVDMenuInfo;
class FrameDVDAuthorForm;
class QMovie;
class QTimer;

//! Runs one authoring job and shows its progress: the menu and title generation phases, the
//! dvdauthor run into the DVD folder, and for an ISO image or discs the burner, each step
//! starting the next; pause, continue and cancel; the copy loop with the disc change; the
//! complete action. Any failure ends the job in the failed display with the reason shown; the
//! success display, the eject of a finished disc and the complete action follow success only.
//!
//! The job record and the structure stay the caller's and must outlive the job.
class VOBSMITH_EXPORT FrameDVDAuthor : public QFrame
{
    Q_OBJECT
    Q_PROPERTY(QString videoToDvdGif READ videoToDvdGif WRITE setVideoToDvdGif)
    Q_PROPERTY(QString dvdToIsoGif READ dvdToIsoGif WRITE setDvdToIsoGif)
    Q_PROPERTY(QString dvdToDiscGif READ dvdToDiscGif WRITE setDvdToDiscGif)
    Q_PROPERTY(QString failImage READ failImage WRITE setFailedImage)
    Q_PROPERTY(QString successImage READ successImage WRITE setSuccessImage)
    Q_PROPERTY(QString progressInitImage READ progressInitImage WRITE setProgressInitImage)
    Q_PROPERTY(QString progressIngGif READ progressIngGif WRITE setProgressIngGif)
    Q_PROPERTY(QString progressSuccessImage READ progressSuccessImage WRITE setProgressSuccessImage)

public:
    enum Steps {
        Steps_None = 0,
        Steps_Menus = 1,
        Steps_Titles = 2,
        Steps_DVDFolder = 3,
        Steps_MakeISO = 4,
        Steps_DVDBurn = 5,
        Steps_Failed = 6,
        Steps_Successed = 7
    };
    enum State {
        State_Running = 0,
        State_Paused = 1,
        State_Finished = 2,
        State_Canceled = 3,
        //! The job ended in a failure; the dialog may close.
        State_Failed = 4
    };
    //! Step names by step value, for the log.
    static const char *const m_pStepsStr[];

    explicit FrameDVDAuthor(QWidget *parent = nullptr);
    ~FrameDVDAuthor() override;

    void SetDVDAuthorParams(DVDAUTHORPARAMS *params);
    void SetDVDStructure(CDVDElement *structure);
    void setDVDMenuInfo(CDVDMenuInfo *menuInfo) { m_pMenuInfo = menuInfo; }
    //! The user's saved complete action: it becomes the choice the frame starts with.
    void setShutDownWhenBurnDone(bool shutDown);

    //! Whether the dialog may close now: not while a writing step waits for the burner.
    bool canStop() const;
    int getCurrentState() const { return m_nState; }
    int currentStep() const { return m_nCurStep; }
    //! Why the job failed; empty unless it did.
    QString failureText() const { return m_strFailure; }
    //! The elapsed and remaining time line.
    QString timeText() const;

    //! Keeps the slowest listed speed as the job's write speed when none was chosen; the list
    //! is the burner's and is read during the call.
    void onWriteSpeedList(const QList<SpeedData *> &speeds);

    QString videoToDvdGif() const { return m_strVideoToDvdGif; }
    void setVideoToDvdGif(const QString &path) { m_strVideoToDvdGif = path; }
    QString dvdToIsoGif() const { return m_strDvdToIsoGif; }
    void setDvdToIsoGif(const QString &path) { m_strDvdToIsoGif = path; }
    QString dvdToDiscGif() const { return m_strDvdToDiscGif; }
    void setDvdToDiscGif(const QString &path) { m_strDvdToDiscGif = path; }
    QString failImage() const { return m_strFailImage; }
    void setFailedImage(const QString &path) { m_strFailImage = path; }
    QString successImage() const { return m_strSuccessImage; }
    void setSuccessImage(const QString &path) { m_strSuccessImage = path; }
    QString progressInitImage() const { return m_strProgressInitImage; }
    void setProgressInitImage(const QString &path) { m_strProgressInitImage = path; }
    QString progressIngGif() const { return m_strProgressIngGif; }
    void setProgressIngGif(const QString &path) { m_strProgressIngGif = path; }
    QString progressSuccessImage() const { return m_strProgressSuccessImage; }
    void setProgressSuccessImage(const QString &path) { m_strProgressSuccessImage = path; }

signals:
    void closewindow();
    void burnStarted();

public slots:
    void onStart();
    void onBtnPauseClicked();
    void onBtnContinueClicked();
    void onBtnStopClicked();

    void onStarted();
    void onPaused();
    void onContinued();
    void onCanceled();
    void onFinished();
    void onProgressChanged(int progress);
    void onError(const QString &text);
    void onCurrentToDo(const QString &) {}
    void onMediaSize(unsigned long long) {}
    void onParseDisc() {}
    void onEnablePause(bool enable);
    void onEnableStop(bool enable);

    // The writing steps.
    void onReadyToWrite(bool isBlank);
    void onRejectDisc(bool);
    void onAcceptDisc() {}
    void onBurnProgressChanged(int type, int percent);
    void onFinished(int status);
    void onBurnFailed(const QString &message);

protected:
    void doCompleteAction();
    void shutDownComputer(bool shutDown);

private:
    int GenerateDVDMenus();
    int GenerateTitles();
    int GenerateDVDFolder();
    int startGeneration(int step, int mode);
    void connectGeneration(CDVDGenerate *generate);
    void addItems(CDVDGenerate *generate, int mode);
    //! Starts the title phase while the menus are made; its reports wait for its turn.
    void startTitlesAhead();
    //! Stops the titles started ahead and calls then once they have ended; false (then not
    //! called) when nothing of them runs.
    bool endAfterTitlesAhead(const std::function<void()> &then);
    void updateProgressImageDisplay();
    void updateProgressInDisplay();
    //! Shows a value on the progress bar at once.
    void setProgressBar(int value);

    //! Why the job record cannot run, or empty.
    QString checkJobRecord() const;
    //! Ends the job in the failed display with `reason` shown; nothing more runs.
    void failJob(const QString &reason);
    //! The success display; for the job's last step also the end of the clock and the removal
    //! of the temporary folder.
    void enterSuccess(bool lastOfJob);
    //! Removes the job's temporary folder when the settings ask for it; once a job.
    void removeTemporaryFolder();
    //! Ends the job the user stopped: the dialog may close, and is asked to; once a job.
    void endCanceled();
    void stopCurrentWorker();
    void setWorkerPaused(bool pause);
    void stopAnimations();
    void startAnimations();

    void setHWEParams();
    void disconnectHWESignalsAndSlots();
    void disconnectDiscQuestions();
    void MsgBoxInvalidDisc(const QString &text);
    //! Gives up the disc or image: the dialog may close, and is asked to.
    void giveUpWriting();
    int question(const QString &text, int buttons, int defaultButton = 0);
    //! The boxes' buttons are QMessageBox values; 0x400 is Ok.
    int information(const QString &text, int buttons = 0x400);
    //! "Success.", followed by the notices of the job (titles made shorter than asked).
    QString successText() const;
    int warning(const QString &text, int buttons = 0x400);

    void startClock();
    void beginStepTime();
    qint64 elapsedMs() const;
    void updateTimeDisplay();

    FrameDVDAuthorForm *ui;
    QString m_strLogo;
    QString m_strVideoToDvdGif;
    QString m_strDvdToIsoGif;
    QString m_strDvdToDiscGif;
    QString m_strFailImage;
    QString m_strSuccessImage;
    QString m_strProgressInitImage;
    QString m_strProgressIngGif;
    QString m_strProgressSuccessImage;
    QMovie *m_pImageMovie = nullptr;
    QMovie *m_pStepMovie = nullptr;
    DVDAUTHORPARAMS *m_pParams = nullptr;
    CDVDElement *m_pStructure = nullptr;
    CDVDMenuInfo *m_pMenuInfo = nullptr;
    int m_nState = State_Running;
    int m_nCurStep = Steps_None;
    int m_nPrevStep = Steps_None;
    CDVDGenerate *m_pGenerate = nullptr;
    //! The title phase while it runs ahead of its turn, during the menu phase.
    CDVDGenerate *m_pTitlesAhead = nullptr;
    CDVDAuthorThread *m_pAuthorThread = nullptr;
    int m_nCopiesDone = 0;
    bool m_bShutDownWhenDone = false;
    bool m_bCanStop = false;
    int m_nPhaseProgress = 0;
    int m_nBurnPhase = -1;

    //! The user confirmed a cancel; a worker's canceled() then is no failure.
    bool m_bStopRequested = false;
    bool m_bCancelEnded = false;
    bool m_bTempRemoved = false;
    QString m_strFailure;
    QStringList m_notices; // titles made shorter than asked, said with the success
    //! The last error() text of a worker, until the failure or its own box shows it.
    QString m_strPendingError;
    QList<QMetaObject::Connection> m_listHWEConnections;
    QList<QMetaObject::Connection> m_listDiscQuestionConnections;

    //! Elapsed time of the job (paused time excluded) and of the current step's progress.
    QTimer *m_pClockTimer = nullptr;
    QElapsedTimer m_clock;
    qint64 m_nElapsedBeforePause = 0;
    qint64 m_nStepStartMs = 0;
    int m_nStepProgress = 0;
    //! Shows the step's progress from the event loop: a burst of progress reports (a title's
    //! kept reports sent when its turn comes) repaints the bar once, not once a report.
    QTimer *m_pProgressTimer = nullptr;
    int m_nShownProgress = 0;
};
