/*
 * Runs the steps of a generator one at a time through a single pointer, m_pStep. The methods that
 * make a step pass it to adopt(), which retires the step before it and connects the new one, so
 * that its signals set the state here and travel on to whoever drives the generator. A step's
 * finished() goes to the subclass, whose onFinished() picks what comes next. The subclass also
 * records the step number, which stop() and pauseStep() check before they reach for the step.
 */
#include "generateitem.h"

#include "mplexthread.h"
#include "spumuxthread.h"
#include "streamconvert.h"

#include <QMetaObject>

CDVDItemGenerate::CDVDItemGenerate(QObject *parent, QObject *owner)
    : CDVDBaseGenerate(parent, owner)
{
}

CDVDItemGenerate::~CDVDItemGenerate()
{
    // Deleting a step ends what it runs without waiting; nothing of that reaches the
    // half-destroyed generator or whoever drives it.
    blockSignals(true);
    if (m_pStep) {
        m_pStep->disconnect(this);
        delete m_pStep;
    }
}

CSeprateVideoStreams *CDVDItemGenerate::streams() const
{
    return qobject_cast<CSeprateVideoStreams *>(m_pStep);
}

CMplexThread *CDVDItemGenerate::mplexThread() const
{
    return qobject_cast<CMplexThread *>(m_pStep);
}

CSpumuxThread *CDVDItemGenerate::spumuxThread() const
{
    return qobject_cast<CSpumuxThread *>(m_pStep);
}

// m_pStep may still point at a step that has ended, so the state and m_nStep decide whether there
// is something to stop.
void CDVDItemGenerate::stop()
{
    if (m_nState != NotRunning && m_nStep != NoStep && m_pStep)
        m_pStep->stop();
}

void CDVDItemGenerate::pauseStep(bool pause)
{
    if (m_nStep == NoStep || !m_pStep)
        return;
    if (pause)
        m_pStep->pause();
    else
        m_pStep->resume();
}

template <class T>
T *CDVDItemGenerate::adopt(T *step, bool init)
{
    // The previous step has ended (the generator moves on from its end signal): it goes once
    // that signal has returned.
    if (m_pStep) {
        m_pStep->disconnect(this);
        m_pStep->deleteLater();
    }
    m_pStep = step;
    // init is false for adoptStreams(), whose conversion was given its folders before it was
    // started.
    if (init)
        step->init(m_strAppDir, m_strTempDir);
    connect(step, &PipelineStep::started, this, &CDVDItemGenerate::onStarted);
    connect(step, &PipelineStep::paused, this, &CDVDItemGenerate::onPaused);
    connect(step, &PipelineStep::continued, this, &CDVDItemGenerate::onContinued);
    connect(step, &PipelineStep::canceled, this, &CDVDItemGenerate::onCanceled);
    connect(step, qOverload<int>(&T::finished), this, &CDVDItemGenerate::onFinished);
    connect(step, &PipelineStep::error, this, &CDVDItemGenerate::onStepError);
    connect(step, &PipelineStep::currentToDo, this, &CDVDItemGenerate::currentToDo);
    return step;
}

CSeprateVideoStreams *CDVDItemGenerate::newStreams()
{
    CSeprateVideoStreams *step = adopt(new CSeprateVideoStreams(this, nullptr));
    connect(step, &CSeprateVideoStreams::notice, this, &CDVDItemGenerate::notice);
    return step;
}

CMplexThread *CDVDItemGenerate::newMplexThread(CDVDBaseElement *element, int kind)
{
    CMplexThread *step = adopt(new CMplexThread(this));
    step->setElement(element, kind);
    return step;
}

CSpumuxThread *CDVDItemGenerate::newSpumuxThread(CDVDBaseElement *element, int kind)
{
    CSpumuxThread *step = adopt(new CSpumuxThread(this));
    step->setElement(element, kind);
    return step;
}

void CDVDItemGenerate::adoptStreams(CSeprateVideoStreams *step)
{
    adopt(step, false);
    connect(step, &CSeprateVideoStreams::notice, this, &CDVDItemGenerate::notice);
}

void CDVDItemGenerate::setProgress(int value)
{
    if (value == m_nLastProgress)
        return;
    m_nLastProgress = value;
    emit progressChanged(value);
}

void CDVDItemGenerate::setStep(int step)
{
    if (step == m_nStep)
        return;
    m_nStep = step;
    emit stepChanged(step);
}

// The state is set at once, but the signals wait for the event loop, so that start() has returned
// before the driver hears of the end. The generator is the context object of the call: if it is
// deleted meanwhile, the call is dropped.
void CDVDItemGenerate::failToStart(const QString &text)
{
    m_nState = NotRunning;
    QMetaObject::invokeMethod(
        this,
        [this, text] {
            emit error(text);
            emit canceled();
        },
        Qt::QueuedConnection);
}

// Runs for the steps in turn, so a driver can get started() several times from one generator.
void CDVDItemGenerate::onStarted()
{
    m_nState = Running;
    emit started();
}

void CDVDItemGenerate::onPaused()
{
    if (m_nState != Running)
        return;
    m_nState = Paused;
    emit paused();
}

void CDVDItemGenerate::onContinued()
{
    if (m_nState != Paused)
        return;
    m_nState = Running;
    emit continued();
}

void CDVDItemGenerate::onCanceled()
{
    // A second canceled(), or one after the end, stops here, which keeps the end to a single
    // signal.
    if (m_nState == NotRunning)
        return;
    m_nState = NotRunning;
    emit canceled();
}
