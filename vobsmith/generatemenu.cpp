/*
 * Makes one menu page in a chain driven by signals: start() begins the picture conversion, and
 * onFinished() counts the step that ended and launches the next one, leaving out the music
 * conversion when the page has no music file. A step that is stopped or fails does not come
 * through onFinished(); the base class turns its canceled() into the end of the menu.
 */
#include "generatemenu.h"

#include "dvdmediaelements.h"
#include "mplexthread.h"
#include "spumuxthread.h"
#include "streamconvert.h"

#include <dvdsinglemenuinfo.h>

#include <QFileInfo>

CGenerateMenu::CGenerateMenu(QObject *parent, QObject *owner) : CDVDItemGenerate(parent, owner) {}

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
    // Three steps, or four with music: the picture, the music, mplex and spumux. onFinished() ends
    // the menu when m_nDone reaches this number.
    if (pgc->getMenuPage())
        m_nTotal = 1 + (hasMusic() ? 1 : 0) + 2;
}

void CGenerateMenu::start()
{
    if (!m_pPgc || !m_pPgc->getMenuPage()) {
        failToStart(tr("Generating menu failed.") + QLatin1Char('\n') +
                    tr("The menu page is missing."));
        return;
    }
    m_nState = Running;
    m_nStep = VideoStep;
    startConversion(false);
}

// Every step reports its outcome by signals, also when it cannot start.
void CGenerateMenu::startConversion(bool audio)
{
    CSeprateVideoStreams *conversion = newStreams();
    conversion->setMenu(m_pPgc,
                        audio ? CSeprateVideoStreams::MenuAudio : CSeprateVideoStreams::MenuVideo);
    connect(conversion, &CSeprateVideoStreams::progressChanged, this,
            &CGenerateMenu::onProgressChanged);
    conversion->start();
}

void CGenerateMenu::onFinished(int)
{
    if (m_nState == NotRunning)
        return;
    ++m_nDone;
    setProgress(m_nTotal > 0 ? m_nDone * 1000 / m_nTotal : 1000);
    if (m_nDone < m_nTotal) {
        switch (m_nStep) {
        case VideoStep:
            if (hasMusic()) {
                m_nStep = AudioStep;
                startConversion(true);
                break;
            }
            Q_FALLTHROUGH();
        case AudioStep:
            m_nStep = MplexStep;
            emit currentToDo(
                tr("Combine video streams and audio streams into menu %1...").arg(m_nIndex + 1));
            newMplexThread(m_pPgc, CMplexThread::Menu)->start();
            break;
        case MplexStep:
            m_nStep = SpumuxStep;
            newSpumuxThread(m_pPgc, CSpumuxThread::Menu)->start();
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
    // Adds the share of the running conversion to the steps that ended: with 4 steps, 1 done and
    // progress 500 this is 250 + 125 = 375. Mplex and spumux are not connected here, so they move
    // the bar when they end.
    if (m_nTotal > 0)
        setProgress(m_nDone * 1000 / m_nTotal + progress / m_nTotal);
}
