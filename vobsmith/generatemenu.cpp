#include "generatemenu.h"

#include "dvdmediaelements.h"
#include "mplexthread.h"
#include "spumuxthread.h"
#include "streamconvert.h"

#include <dvdsinglemenuinfo.h>

#include <QFileInfo>
#include <QMetaObject>

CGenerateMenu::CGenerateMenu(QObject *parent, QObject *owner) : CDVDBaseGenerate(parent, owner) {}

CGenerateMenu::~CGenerateMenu()
{
    if (m_nState != NotRunning)
        stop();
    delete m_pStreams;
    delete m_pMplexThread;
    delete m_pSpumuxThread;
}

bool CGenerateMenu::hasMusic() const
{
    const CDVDSingleMenuInfo *page = m_pPgc ? m_pPgc->getMenuPage() : nullptr;
    return page && !page->getBackgroundMusic().isEmpty() &&
           QFileInfo(page->getBackgroundMusic()).isFile();
}

void CGenerateMenu::setMenu(CDVDPgc *pgc, int index)
{
    if (!pgc)
        return;
    m_pPgc = pgc;
    m_nIndex = index;
    if (pgc->getMenuPage())
        m_nTotal = 1 + (hasMusic() ? 1 : 0) + 2;
}

void CGenerateMenu::start()
{
    m_nState = Running;
    if (!m_pPgc || !m_pPgc->getMenuPage()) {
        m_nState = NotRunning;
        QMetaObject::invokeMethod(
            this,
            [this] {
                emit error(tr("Generating menu failed.") + QLatin1Char('\n') +
                           tr("The menu page is missing."));
                emit canceled();
            },
            Qt::QueuedConnection);
        return;
    }
    m_nStep = VideoStep;
    startConversion(false);
}

void CGenerateMenu::stop()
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

template <class T>
void CGenerateMenu::connectStep(T *step)
{
    connect(step, &T::started, this, &CGenerateMenu::onStarted);
    connect(step, &T::paused, this, &CGenerateMenu::onPaused);
    connect(step, &T::continued, this, &CGenerateMenu::onContinued);
    connect(step, &T::canceled, this, &CGenerateMenu::onCanceled);
    connect(step, qOverload<int>(&T::finished), this, &CGenerateMenu::onFinished);
    connect(step, &T::error, this, &CGenerateMenu::error);
    connect(step, &T::currentToDo, this, &CGenerateMenu::currentToDo);
}

// Every step reports its outcome by signals, also when it cannot start.
void CGenerateMenu::startConversion(bool audio)
{
    if (m_pStreams) {
        m_pStreams->disconnect(this);
        m_pStreams->deleteLater();
    }
    m_pStreams = new CSeprateVideoStreams(this, nullptr);
    m_pStreams->init(m_strAppDir, m_strTempDir);
    m_pStreams->setMenu(m_pPgc, audio ? CSeprateVideoStreams::MenuAudio
                                      : CSeprateVideoStreams::MenuVideo);
    connectStep(m_pStreams);
    connect(m_pStreams, &CSeprateVideoStreams::progressChanged, this,
            &CGenerateMenu::onProgressChanged);
    m_pStreams->convertNext();
}

void CGenerateMenu::startMplex()
{
    m_pMplexThread = new CMplexThread(nullptr);
    m_pMplexThread->setElement(m_pPgc, CMplexThread::Menu);
    m_pMplexThread->setDirs(m_strAppDir, m_strTempDir);
    connectStep(m_pMplexThread);
    emit currentToDo(
        tr("Combine video streams and audio streams into menu %1...").arg(m_nIndex + 1));
    m_pMplexThread->start();
}

void CGenerateMenu::startSpumux()
{
    m_pSpumuxThread = new CSpumuxThread(nullptr);
    m_pSpumuxThread->setElement(m_pPgc, CSpumuxThread::Menu);
    m_pSpumuxThread->setDirs(m_strAppDir, m_strTempDir);
    connectStep(m_pSpumuxThread);
    m_pSpumuxThread->start();
}

void CGenerateMenu::onFinished(int)
{
    if (m_nState == NotRunning)
        return;
    ++m_nDone;
    const int value = m_nTotal > 0 ? m_nDone * 1000 / m_nTotal : 1000;
    if (value != m_nLastProgress) {
        m_nLastProgress = value;
        emit progressChanged(value);
    }
    if (m_nDone < m_nTotal) {
        switch (m_nStep) {
        case VideoStep:
            if (hasMusic()) {
                m_nStep = AudioStep;
                startConversion(true);
            } else {
                m_nStep = MplexStep;
                startMplex();
            }
            break;
        case AudioStep:
            m_nStep = MplexStep;
            startMplex();
            break;
        case MplexStep:
            m_nStep = SpumuxStep;
            startSpumux();
            break;
        default:
            break;
        }
        return;
    }
    m_nStep = NoStep;
    m_nState = NotRunning;
    emit currentToDo(tr("Generate menu %1 completed.").arg(m_nIndex + 1));
    emit finished();
}

void CGenerateMenu::onProgressChanged(int progress)
{
    if (m_nTotal <= 0)
        return;
    const int value = m_nDone * 1000 / m_nTotal + progress / m_nTotal;
    if (value == m_nLastProgress)
        return;
    m_nLastProgress = value;
    emit progressChanged(value);
}

void CGenerateMenu::onStarted()
{
    m_nState = Running;
    emit started();
}

void CGenerateMenu::onPaused()
{
    if (m_nState != Running)
        return;
    m_nState = Paused;
    emit paused();
}

void CGenerateMenu::onContinued()
{
    if (m_nState != Paused)
        return;
    m_nState = Running;
    emit continued();
}

void CGenerateMenu::onCanceled()
{
    if (m_nState == NotRunning)
        return;
    m_nState = NotRunning;
    emit canceled();
}
