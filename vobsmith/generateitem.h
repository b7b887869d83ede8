#pragma once

#include "generatebase.h"

class CDVDBaseElement;
class CMplexThread;
class CSeprateVideoStreams;
class CSpumuxThread;
class PipelineStep;

//! Common part of the menu-page and title generators: the steps they run one after another
//! (conversion, mplex, spumux), the one step that runs now, which stop, pause and continue
//! reach, and the running, paused and ended states their steps report.
class VOBSMITH_EXPORT CDVDItemGenerate : public CDVDBaseGenerate
{
    Q_OBJECT
public:
    enum Step { NoStep = 0, VideoStep = 1, AudioStep = 2, MplexStep = 3, SpumuxStep = 4 };

    CDVDItemGenerate(QObject *parent, QObject *owner);
    //! Stops the step that runs; its object goes with the generator.
    ~CDVDItemGenerate() override;

    virtual void start() = 0;
    //! Stops the step that runs; its canceled() ends the generator.
    virtual void stop();
    //! Pauses or continues the step that runs: the converter, mplex or spumux.
    virtual void pauseStep(bool pause);

    int state() const { return m_nState; }
    int step() const { return m_nStep; }
    //! The step that runs now, or the last one that ran.
    PipelineStep *currentStep() const { return m_pStep; }
    //! The current step as a conversion, an mplex or a spumux step; null when it is another.
    CSeprateVideoStreams *streams() const;
    CMplexThread *mplexThread() const;
    CSpumuxThread *spumuxThread() const;

signals:
    //! The generator moved on to another step (VideoStep, AudioStep, ...; NoStep at its end).
    void stepChanged(int step);

protected slots:
    void onStarted();
    void onPaused();
    void onContinued();
    virtual void onCanceled();
    //! A step's failure; sent on as error().
    virtual void onStepError(const QString &text) { emit error(text); }
    virtual void onFinished(int kind) = 0;

protected:
    //! A new conversion object of this generator, connected; it becomes the current step and the
    //! previous one goes.
    CSeprateVideoStreams *newStreams();
    CMplexThread *newMplexThread(CDVDBaseElement *element, int kind);
    CSpumuxThread *newSpumuxThread(CDVDBaseElement *element, int kind);
    //! A conversion that was started apart from the steps becomes the current step, connected.
    void adoptStreams(CSeprateVideoStreams *step);
    //! Sends the value when it changed.
    void setProgress(int value);
    //! Records the step that runs now and tells stepChanged() when it is another.
    void setStep(int step);
    //! error(text) then canceled(), from the event loop, for a generator that cannot start.
    void failToStart(const QString &text);

    int m_nState = NotRunning;
    int m_nStep = NoStep;
    int m_nLastProgress = 0;

private:
    template <class T>
    T *adopt(T *step, bool init = true);

    PipelineStep *m_pStep = nullptr;
};
