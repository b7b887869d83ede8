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
    // A step stopped here may report at once; nothing of that reaches the half-destroyed
    // generator or whoever drives it.
    blockSignals(true);
    for (QObject *step :
         {static_cast<QObject *>(m_pStreams), static_cast<QObject *>(m_pMplexThread),
          static_cast<QObject *>(m_pSpumuxThread)}) {
        if (step)
            step->disconnect(this);
    }
    if (m_nState != NotRunning)
        stop();
    delete m_pStreams;
    delete m_pMplexThread;
    delete m_pSpumuxThread;
}

void CDVDItemGenerate::stop()
{
    if (m_nState == NotRunning)
        return;
    switch (m_nStep) {
    case VideoStep:
    case AudioStep:
        if (m_pStreams)
            m_pStreams->stop();
        break;
    case MplexStep:
        if (m_pMplexThread)
            m_pMplexThread->stop();
        break;
    case SpumuxStep:
        if (m_pSpumuxThread)
            m_pSpumuxThread->stop();
        break;
    default:
        break;
    }
}

void CDVDItemGenerate::pauseStep(bool pause)
{
    switch (m_nStep) {
    case VideoStep:
    case AudioStep:
        if (m_pStreams)
            pause ? m_pStreams->pause() : m_pStreams->resume();
        break;
    case MplexStep:
        if (m_pMplexThread)
            pause ? m_pMplexThread->pause() : m_pMplexThread->resume();
        break;
    case SpumuxStep:
        if (m_pSpumuxThread)
            pause ? m_pSpumuxThread->pause() : m_pSpumuxThread->resume();
        break;
    default:
        break;
    }
}

template <class T>
void CDVDItemGenerate::connectStep(T *step)
{
    connect(step, &T::started, this, &CDVDItemGenerate::onStarted);
    connect(step, &T::paused, this, &CDVDItemGenerate::onPaused);
    connect(step, &T::continued, this, &CDVDItemGenerate::onContinued);
    connect(step, &T::canceled, this, &CDVDItemGenerate::onCanceled);
    connect(step, qOverload<int>(&T::finished), this, &CDVDItemGenerate::onFinished);
    connect(step, &T::error, this, &CDVDItemGenerate::error);
    connect(step, &T::currentToDo, this, &CDVDItemGenerate::currentToDo);
}

CSeprateVideoStreams *CDVDItemGenerate::newStreams()
{
    if (m_pStreams) {
        m_pStreams->disconnect(this);
        m_pStreams->deleteLater();
    }
    m_pStreams = new CSeprateVideoStreams(this, nullptr);
    m_pStreams->init(m_strAppDir, m_strTempDir);
    connectStep(m_pStreams);
    return m_pStreams;
}

CMplexThread *CDVDItemGenerate::newMplexThread(CDVDBaseElement *element, int kind)
{
    m_pMplexThread = new CMplexThread(nullptr);
    m_pMplexThread->setElement(element, kind);
    m_pMplexThread->setDirs(m_strAppDir, m_strTempDir);
    connectStep(m_pMplexThread);
    return m_pMplexThread;
}

CSpumuxThread *CDVDItemGenerate::newSpumuxThread(CDVDBaseElement *element, int kind)
{
    m_pSpumuxThread = new CSpumuxThread(nullptr);
    m_pSpumuxThread->setElement(element, kind);
    m_pSpumuxThread->setDirs(m_strAppDir, m_strTempDir);
    connectStep(m_pSpumuxThread);
    return m_pSpumuxThread;
}

void CDVDItemGenerate::setProgress(int value)
{
    if (value == m_nLastProgress)
        return;
    m_nLastProgress = value;
    emit progressChanged(value);
}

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
    if (m_nState == NotRunning)
        return;
    m_nState = NotRunning;
    emit canceled();
}
