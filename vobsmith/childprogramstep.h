#pragma once

#include "pipelinestep.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>

class OVConsoleProcess;

//! What the pipeline's steps that run a child program (dvdauthor, mplex, spumux) share: the
//! step works out its command, lets a worker do the slow preparation (writing the files the
//! child reads), starts the child and follows it: pause, continue, stop, progress from the
//! child's lines. The child is created and driven on the step's own thread; see PipelineStep
//! for the threading rule.
//!
//! A step ends in exactly one way, through PipelineStep::endStep(): its own success signal (a
//! subclass emits it in succeeded()), error(text) then canceled() on a failure (nothing to run,
//! the program missing, not started, a non-zero exit, a crash, a missing result), or canceled()
//! after stop(). The object may be deleted in a slot of any of them, and at any other time:
//! deleting a running step ends its child without waiting for it.
class VOBSMITH_EXPORT ChildProgramStep : public PipelineStep
{
    Q_OBJECT
public:
    explicit ChildProgramStep(QObject *parent = nullptr);
    ~ChildProgramStep() override;

    //! Starts the step; nothing happens while a run is in progress.
    void start() override;
    bool isBusy() const { return m_bBusy; }
    //! Whether the step's preparation or its child still runs (the child may for a moment after
    //! a stop's canceled()).
    bool isRunning() const;
    int state() const { return m_nState; }

    void pause() override;
    void resume() override;
    //! Stops the child: SIGTERM, SIGKILL after the grace period; canceled() follows.
    void stop() override;

protected:
    struct ChildCommand
    {
        //! A plain program name, looked up as findChildProgram() does.
        QString programName;
        QStringList arguments;
        //! Files the child reads as its standard input and writes as its standard output.
        QString standardInputFile;
        QString standardOutputFile;
        //! "NAME=value" entries added to the child's environment.
        QStringList environment;
        QString workingDirectory;
        int channelMode = 0; // OVConsoleProcess::SeparateChannels
    };
    //! Work done on a worker thread before the child starts. It owns copies of what it needs and
    //! must not reach the step, which may be gone before it ends. A non-empty result is the error
    //! that ends the step without running the child.
    using Preparation = std::function<QString()>;
    //! Shared by the step and its preparation: a pause or an end asked for meanwhile.
    struct PreparationControl
    {
        std::atomic<bool> pauseRequested{false};
        std::atomic<bool> abortRequested{false};
        //! The worker's side: holds while a pause is asked for; false once the step is ended.
        bool holdWhilePaused() const;
    };

    //! The step's thread: fills `command` and, when files have to be written first, `work`. A
    //! non-empty result is the error that ends the step without running anything.
    virtual QString prepareChild(ChildCommand &command, Preparation &work) = 0;
    //! The step's thread: one line the child wrote (channel 0 standard output, 1 error).
    virtual void childLine(const QByteArray &line, int channel);
    //! The step's thread: the child ended by itself. Empty when the step succeeded (the subclass
    //! has then recorded its result), else the error text.
    virtual QString checkChildResult(int exitCode, bool normalExit) = 0;
    //! Whether a child that ended by itself with an empty result of checkChildResult() is run
    //! once more (prepareChild() is asked again) instead of ending the step.
    virtual bool runAgain() { return false; }
    //! The step's thread, once the preparation succeeded: false to run no child this time (the
    //! run then counts as ended well: runAgain() is asked next).
    virtual bool afterPreparation() { return true; }
    //! Whether the preparation itself can be held: the step is then started() before it and a
    //! pause holds it at once; otherwise a pause waits for the child.
    virtual bool preparationCanPause() const { return false; }
    //! For the preparation: the pause and end requests of the current run.
    std::shared_ptr<PreparationControl> preparationControl() const { return m_pControl; }

    //! The first line of a failure to find or start the program.
    virtual QString failureHeadline() const { return QString(); }
    //! Messages for the progress log when the child starts, fails and is stopped.
    virtual QString startingText() const { return QString(); }
    virtual QString failedText() const { return QString(); }
    virtual QString canceledText() const { return QString(); }

    //! The last error lines the child wrote (its tool's error lines), for failure messages.
    QStringList lastErrorLines() const { return m_listErrLines; }
    //! The tool the step runs, for the message table ("mplex", "spumux", "dvdauthor").
    QString toolName() const { return m_strTool; }

private:
    void prepareAndRun();
    void endRun(Outcome outcome, const QString &text = QString());
    void onPrepared(const QString &problem);
    void launch();
    void onChildStarted();
    void onChildPaused();
    void onChildResumed();
    void onChildStopped();
    void onChildLine(const QByteArray &line, int channel);
    void onChildError();
    void fail(const QString &text);
    void releaseProcess();

    int m_nState = NotRunning;
    //! From start() until the step's end: preparing, or the child running.
    bool m_bBusy = false;
    bool m_bCanceled = false;
    bool m_bPreparing = false;
    //! A pause asked for while there was no child yet, applied once it runs.
    bool m_bPauseRequested = false;
    ChildCommand m_command;
    QString m_strTool;
    OVConsoleProcess *m_pProcess = nullptr;
    std::shared_ptr<PreparationControl> m_pControl;
    bool m_bStartedSent = false;
    QStringList m_listErrLines;
};
