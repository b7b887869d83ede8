#include "dvdgenerate.h"

#include "dvdbaseelement.h"
#include "dvdcontainerelements.h"
#include "dvdmediaelements.h"
#include "generatemenu.h"
#include "generatetitle.h"
#include <scribbit.h>

#include <QDir>
#include <QMetaObject>

namespace {
constexpr char kLogCategory[] = "Discwright";
//! The finished part stays below this until the last item is done.
constexpr int kProgressCap = 990;
} // namespace

CDVDGenerate::CDVDGenerate(QObject *parent, QObject *owner) : CDVDBaseGenerate(parent, owner) {}

CDVDGenerate::~CDVDGenerate()
{
    // The generators stopped here report to nobody.
    blockSignals(true);
    if (m_pMenuGenerator)
        m_pMenuGenerator->disconnect(this);
    if (m_pTitleGenerator)
        m_pTitleGenerator->disconnect(this);
    if (m_nState != NotRunning) {
        if (m_pMenuGenerator)
            m_pMenuGenerator->stop();
        if (m_pTitleGenerator)
            m_pTitleGenerator->stop();
    }
    delete m_pTitleGenerator;
}

void CDVDGenerate::setMode(int mode)
{
    m_nMode = mode;
}

void CDVDGenerate::addItem(CDVDBaseElement *element)
{
    if (!element)
        return;
    if (m_nMode == Menus && element->getType() == DVDElementType::Pgc) {
        m_listItems.append(element);
        ++m_nItemCount;
    } else if (m_nMode == Titles) {
        if (element->getType() == DVDElementType::Title) {
            m_listItems.append(element);
            ++m_nItemCount;
        }
        m_nTotalSize += element->m_nSize;
    }
}

bool CDVDGenerate::init(const QString &appDir, const QString &tempDir)
{
    if (appDir.isEmpty() || tempDir.isEmpty())
        return false;
    m_strAppDir = appDir;
    if (!QDir().mkpath(tempDir)) {
        emit error(tr("Creating temporary directory failed."));
        return false;
    }
    m_strTempDir = tempDir;
    return true;
}

template <class Generator>
void CDVDGenerate::connectGenerator(Generator *generator)
{
    connect(generator, &Generator::started, this, &CDVDGenerate::onStarted);
    connect(generator, &Generator::paused, this, &CDVDGenerate::onPaused);
    connect(generator, &Generator::continued, this, &CDVDGenerate::onContinued);
    connect(generator, &Generator::canceled, this, &CDVDGenerate::onCanceled);
    connect(generator, &Generator::finished, this, &CDVDGenerate::onFinished);
    connect(generator, &Generator::progressChanged, this, &CDVDGenerate::onProgressChanged);
    connect(generator, &Generator::error, this, &CDVDGenerate::error);
    connect(generator, &Generator::currentToDo, this, &CDVDGenerate::currentToDo);
    connect(generator, &Generator::notice, this, &CDVDGenerate::notice);
}

void CDVDGenerate::generateNext()
{
    if (m_nMode != Menus && m_nMode != Titles)
        return;
    ++m_nCurrent;
    if (m_nCurrent >= m_nItemCount) {
        if (m_nItemCount == 0) {
            // Nothing to wait for: the phase fails at once instead of never ending.
            const QString text = m_nMode == Menus ? tr("No valid menus exists, generation failed.")
                                                  : tr("No titles exist, generation failed.");
            QMetaObject::invokeMethod(
                this,
                [this, text] {
                    emit error(text);
                    emit canceled();
                },
                Qt::QueuedConnection);
        }
        return;
    }
    m_nItemWeight = 1000 / m_nItemCount;
    // The generator of the item before is done; it may still be inside its own finished signal.
    if (CDVDItemGenerate *previous = currentGenerator()) {
        previous->disconnect(this);
        previous->deleteLater();
    }
    if (m_nMode == Menus) {
        m_pMenuGenerator = new CGenerateMenu(this, m_pOwner);
        connectGenerator(m_pMenuGenerator);
        m_pMenuGenerator->setMenu(static_cast<CDVDPgc *>(m_listItems.at(m_nCurrent)), m_nCurrent);
        m_pMenuGenerator->init(m_strAppDir, m_strTempDir);
        emit currentToDo(tr("Generate Menu %1:").arg(m_nCurrent + 1));
        m_pMenuGenerator->start();
        return;
    }
    m_pTitleGenerator = new CGenerateTitle(this, m_pOwner);
    connectGenerator(m_pTitleGenerator);
    CDVDBaseElement *item = m_listItems.at(m_nCurrent);
    m_pTitleGenerator->setTitle(static_cast<CDVDTitle *>(item), m_nCurrent);
    m_pTitleGenerator->init(m_strAppDir, m_strTempDir);
    emit currentToDo(tr("Generate Title %1:").arg(m_nCurrent + 1));
    if (m_nTotalSize != 0) {
        m_nItemWeight = int(item->m_nSize * 1000.0 / m_nTotalSize);
        if (m_nItemWeight == 1000 - m_nFinishedStepsProgress && m_nCurrent + 1 < m_nItemCount)
            m_nItemWeight = kProgressCap - m_nFinishedStepsProgress;
    }
    m_pTitleGenerator->start();
}

CDVDItemGenerate *CDVDGenerate::currentGenerator() const
{
    if (m_nMode == Menus)
        return m_pMenuGenerator;
    return m_nMode == Titles ? m_pTitleGenerator : nullptr;
}

void CDVDGenerate::pause()
{
    CDVDItemGenerate *generator = currentGenerator();
    if (m_nState == Running && generator && generator->state() == CDVDItemGenerate::Running)
        generator->pauseStep(true);
}

void CDVDGenerate::resume()
{
    CDVDItemGenerate *generator = currentGenerator();
    if (m_nState == Paused && generator && generator->state() == CDVDItemGenerate::Paused)
        generator->pauseStep(false);
}

void CDVDGenerate::stop()
{
    CDVDItemGenerate *generator = currentGenerator();
    if (m_nState == NotRunning || !generator)
        return;
    m_bStopRequested = true;
    generator->stop();
}

void CDVDGenerate::onProgressChanged(int progress)
{
    const int value = progress * m_nItemWeight / 1000 + m_nFinishedStepsProgress;
    if (value == m_nLastProgress)
        return;
    m_nLastProgress = value;
    emit progressChanged(value);
}

void CDVDGenerate::onFinished()
{
    if (m_nCurrent + 1 < m_nItemCount) {
        m_nDoneSize += m_listItems.at(m_nCurrent)->m_nSize;
        if (m_nMode == Titles && m_nTotalSize != 0)
            m_nFinishedStepsProgress = int(m_nDoneSize * 1000.0 / m_nTotalSize);
        else
            m_nFinishedStepsProgress += 1000 / m_nItemCount;
        m_nFinishedStepsProgress = qMin(m_nFinishedStepsProgress, kProgressCap);
        Log(kLogCategory, 1, "cm_nFinishedStepsProgress: %d", m_nFinishedStepsProgress);
        generateNext();
        if (m_nFinishedStepsProgress != m_nLastProgress) {
            m_nLastProgress = m_nFinishedStepsProgress;
            emit progressChanged(m_nFinishedStepsProgress);
        }
        return;
    }
    m_nState = NotRunning;
    emit currentToDo(m_nMode == Menus ? tr("Menu generation is completed.")
                                      : tr("Titles generation is completed."));
    m_nFinishedStepsProgress = 1000;
    if (m_nLastProgress != 1000) {
        m_nLastProgress = 1000;
        emit progressChanged(1000);
    }
    emit finished();
}

void CDVDGenerate::onStarted()
{
    m_nState = Running;
    emit started();
}

void CDVDGenerate::onPaused()
{
    if (m_nState != Running)
        return;
    m_nState = Paused;
    emit paused();
}

void CDVDGenerate::onContinued()
{
    if (m_nState != Paused)
        return;
    m_nState = Running;
    emit continued();
}

void CDVDGenerate::onCanceled()
{
    m_nState = NotRunning;
    if (m_nMode == Menus)
        emit currentToDo(m_bStopRequested ? tr("Menu generation is canceled.")
                                          : tr("Menu generation is failed."));
    else
        emit currentToDo(m_bStopRequested ? tr("Titles generation is canceled.")
                                          : tr("Titles generation is failed."));
    emit canceled();
}
