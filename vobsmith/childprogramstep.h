#pragma once

#include "vobsmith_global.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

class OVConsoleProcess;
class QThread;

//! What the pipeline's steps that run a child program (dvdauthor, mplex, spumux) share: the
//! step prepares its files and its command on a worker thread, the child runs there, and the
//! step follows it from its own thread: pause, continue, stop, progress from the child's lines.
//!
//! A step ends in exactly one way: its own success signal (a subclass emits it in
//! succeeded()), error(text) then canceled() on a failure (nothing to run, the program missing,
//! not started, a non-zero exit, a crash, a missing result), or canceled() after stop(). The
//! object may be deleted in a slot of any of them. Deleting a running step ends its child.
class VOBSMITH_EXPORT ChildProgramStep : public QObject
{
    Q_OBJECT
public:
    enum State { Running = 0, Paused = 1, NotRunning = 2 };

    explicit ChildProgramStep(QObject *parent = nullptr);
    ~ChildProgramStep() override;

    //! Runs the step on a worker thread; nothing happens while a run is in progress.
    void start();
    bool isBusy() const { return m_bBusy; }
    //! Whether the worker thread still runs (it may for a moment after the end signal).
    bool isRunning() const;
    int state() const { return m_nState; }

    void pause();
    void resume();
    //! Stops the child: SIGTERM, SIGKILL after the grace period; canceled() follows.
    void stop();

signals:
    void started();
    void paused();
    void continued();
    void canceled();
    void currentToDo(QString text);
    void progressChanged(int progress);
    void error(QString text);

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
        int channelMode = 0; // OVConsoleProcess::SeparateChannels
    };

    //! Worker thread: writes what the child needs and fills `command`. A non-empty result is
    //! the error that ends the step without running anything.
    virtual QString prepareChild(ChildCommand &command) = 0;
    //! The step's thread: one line the child wrote (channel 0 standard output, 1 error).
    virtual void childLine(const QByteArray &line, int channel);
    //! The step's thread: the child ended by itself. Empty when the step succeeded, else the
    //! error text.
    virtual QString checkChildResult(int exitCode, bool normalExit) = 0;
    //! The step's thread: records the result and emits the step's success signal, last.
    virtual void succeeded() = 0;

    //! Messages for the progress log when the child starts, fails and is stopped.
    virtual QString startingText() const { return QString(); }
    virtual QString failedText() const { return QString(); }
    virtual QString canceledText() const { return QString(); }

    //! Ends the child and the worker thread and waits for them. A subclass calls it first in its
    //! destructor: the worker calls its virtual functions.
    void finishWorker();

    //! The last error lines the child wrote ("ERR:" lines), for failure messages.
    QStringList lastErrorLines() const { return m_listErrLines; }

private:
    void runInWorker();
    void onChildStarted(OVConsoleProcess *process);
    void onChildPaused();
    void onChildResumed();
    void onChildCanceled();
    void onChildStopped();
    void onChildLine(const QByteArray &line, int channel);
    void fail(const QString &text);
    void endWorker();

    int m_nState = NotRunning;
    //! From start() until the step's end: preparing, or the child running.
    bool m_bBusy = false;
    bool m_bCanceled = false;
    //! A pause asked for while the child was still starting, applied once it runs.
    bool m_bPauseRequested = false;
    OVConsoleProcess *m_pProcess = nullptr;
    QThread *m_pWorker = nullptr;
    QObject *m_pWorkerContext = nullptr;
    QStringList m_listErrLines;
};
