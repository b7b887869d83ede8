#pragma once

#include "generatebase.h"

//! The contract of one step of the authoring pipeline (a stream conversion, an mplex, spumux or
//! dvdauthor run): start(), pause(), resume(), stop(), and the signals of CDVDBaseGenerate:
//! started(), paused(), continued(), then exactly one end: the step's success signal, or error()
//! then canceled() on a failure, or canceled() alone after stop().
//!
//! Threading rule of the pipeline: a step lives on the thread that drives it (the GUI thread)
//! and creates and drives its child process there, without waiting for it. Slow preparation
//! runs on a worker that gets values and hands a value back; it never reads or writes the
//! step's members, so that the step may be deleted while it runs. Stopping or deleting a step
//! never waits for a child or a worker: a child still running is handed to a reaper that ends it
//! and lets it finish without anyone waiting.
class VOBSMITH_EXPORT PipelineStep : public CDVDBaseGenerate
{
    Q_OBJECT
public:
    explicit PipelineStep(QObject *parent, QObject *owner = nullptr);

    virtual void start() = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;
    //! Ends the step early; canceled() follows, also when nothing was running yet.
    virtual void stop() = 0;

    //! Whether the step has decided its end (the end signals may still be on their way).
    bool hasEnded() const { return m_bEnded; }

signals:
    //! One unit of the step's work is done (a stream converted, a VOB multiplexed).
    void updateSteps();

protected:
    enum class Outcome { Succeeded, Failed, Canceled };

    //! A step that is started again may end again.
    void beginStep() { m_bEnded = false; }
    //! The only way a step ends; once ended, later calls are ignored. The signals are sent from
    //! the event loop, so that an end found inside start() reaches the caller after start()
    //! returned, like every other outcome; the step may be deleted in a slot of any of them.
    void endStep(Outcome outcome, const QString &errorText = QString());
    //! Sends the step's own success signal (finished() here; finished(kind) for some steps).
    virtual void succeeded() { emit finished(); }

private:
    void emitEnd(Outcome outcome, const QString &errorText);

    bool m_bEnded = false;
};
