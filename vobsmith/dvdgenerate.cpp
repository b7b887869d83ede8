#include "dvdgenerate.h"

#include "dvdbaseelement.h"
#include "dvdcontainerelements.h"
#include "dvdmediaelements.h"
#include "generatemenu.h"
#include "generatetitle.h"
#include <ffcpucount.h>
#include <scribbit.h>

#include <QDir>
#include <QMetaObject>

#include <algorithm>
#include <utility>

namespace {
constexpr char kLogCategory[] = "Discwright";
//! The finished part stays below this until the last item is done.
constexpr int kProgressCap = 990;
//! One title's conversion does not fill the machine (at 15 CPUs it keeps about 5 busy, at 4
//! about 3), and several at once use the CPUs best when they all end together: as many titles
//! convert at once as there are CPUs but one, up to this many; more would only cost memory
//! (each holds its own pictures).
constexpr int kMostConversionsAtOnce = 4;
} // namespace

//! A report kept for later: a title's, while it runs ahead, or the phase's own.
struct CDVDGenerate::HeldReport
{
    enum Kind { ToDo, Progress, Notice, Error, Started, Finished, Canceled };
    Kind kind;
    QString text;
    int value = 0;
};

//! A title started before its turn, with what it reported so far.
struct CDVDGenerate::TitleAhead
{
    using Report = HeldReport;

    CGenerateTitle *generator = nullptr;
    QList<Report> reports;
    bool ended = false;
    bool canceled = false;
};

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
    // Deleting a generator ends its step without waiting for it.
    for (const std::unique_ptr<TitleAhead> &ahead : m_titlesAhead) {
        ahead->generator->disconnect(this);
        delete ahead->generator;
    }
    m_titlesAhead.clear();
    delete m_pTitleGenerator;
}

int CDVDGenerate::cpusPerConversion() const
{
    const int cpus = ffUsableCpuCount();
    const int conversions =
        std::clamp(m_nTitlesAtOnce > 0 ? m_nTitlesAtOnce : conversionsAtOnce(cpus), 1,
                   std::max(1, m_nItemCount));
    // Each conversion's pools hold pictures for the CPUs they are sized for: sized for half as
    // much again as their share of the machine, conversions at once still fill it, and three
    // 1080p titles at once stay well under a gigabyte.
    return std::min(cpus, (3 * cpus + 2 * conversions - 1) / (2 * conversions));
}

int CDVDGenerate::conversionsAtOnce(int cpus)
{
    return std::clamp(cpus - 1, 1, kMostConversionsAtOnce);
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
    connect(generator, &Generator::error, this, &CDVDGenerate::onItemError);
    connect(generator, &Generator::currentToDo, this, &CDVDGenerate::currentToDo);
    connect(generator, &Generator::notice, this, &CDVDGenerate::notice);
    connect(generator, &Generator::stepChanged, this, &CDVDGenerate::queueScheduling);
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
                    m_bEnded = true;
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
    if (!m_titlesAhead.empty()) {
        promoteTitleAhead();
        return;
    }
    m_pTitleGenerator = newTitleGenerator(m_nCurrent, nullptr);
    setTitleWeight();
    m_pTitleGenerator->start();
    scheduleTitlesAhead();
}

CGenerateTitle *CDVDGenerate::newTitleGenerator(int index, TitleAhead *ahead)
{
    auto *generator = new CGenerateTitle(this, m_pOwner);
    using Report = TitleAhead::Report;
    if (ahead) {
        ahead->generator = generator;
        // Kept until the title's turn; the scheduling looks at every change of step.
        auto keep = [ahead](Report::Kind kind, const QString &text = QString(), int value = 0) {
            ahead->reports.append(Report{kind, text, value});
        };
        connect(generator, &CGenerateTitle::currentToDo, this,
                [keep](const QString &text) { keep(Report::ToDo, text); });
        connect(generator, &CGenerateTitle::progressChanged, this,
                [keep](int value) { keep(Report::Progress, QString(), value); });
        connect(generator, &CGenerateTitle::notice, this,
                [keep](const QString &text) { keep(Report::Notice, text); });
        connect(generator, &CGenerateTitle::error, this,
                [keep](const QString &text) { keep(Report::Error, text); });
        connect(generator, &CGenerateTitle::started, this, [this, keep, generator] {
            keep(Report::Started);
            // A step that starts while the phase is paused waits with the others.
            if (m_nState == Paused)
                generator->pauseStep(true);
        });
        connect(generator, &CGenerateTitle::finished, this, [this, keep, ahead] {
            keep(Report::Finished);
            ahead->ended = true;
            onTitleAheadEnded();
        });
        connect(generator, &CGenerateTitle::canceled, this, [this, keep, ahead] {
            keep(Report::Canceled);
            ahead->ended = ahead->canceled = true;
            onTitleAheadEnded();
        });
        connect(generator, &CGenerateTitle::stepChanged, this, &CDVDGenerate::queueScheduling);
    } else {
        connectGenerator(generator);
    }
    connect(generator, &CGenerateTitle::waitingForSubtitles, this, &CDVDGenerate::queueScheduling);
    generator->setTitle(static_cast<CDVDTitle *>(m_listItems.at(index)), index);
    generator->init(m_strAppDir, m_strTempDir);
    // When titles overlap, every one waits before its subtitles until no other makes its own.
    generator->setSubtitlesHeld(m_nTitlesAtOnce != 1);
    generator->setCpuLimit(cpusPerConversion());
    generator->setAudioBesideVideo(m_nTitlesAtOnce != 1);
    const QString line = tr("Generate Title %1:").arg(index + 1);
    if (ahead)
        ahead->reports.append(Report{Report::ToDo, line});
    else
        emit currentToDo(line);
    return generator;
}

void CDVDGenerate::setTitleWeight()
{
    m_nItemWeight = 1000 / m_nItemCount;
    if (m_nTotalSize != 0) {
        m_nItemWeight = int(m_listItems.at(m_nCurrent)->m_nSize * 1000.0 / m_nTotalSize);
        if (m_nItemWeight == 1000 - m_nFinishedStepsProgress && m_nCurrent + 1 < m_nItemCount)
            m_nItemWeight = kProgressCap - m_nFinishedStepsProgress;
    }
}

void CDVDGenerate::queueScheduling()
{
    if (m_bSchedulingQueued)
        return;
    m_bSchedulingQueued = true;
    // From the event loop: the generator that changed its step is still inside its own slots.
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_bSchedulingQueued = false;
            scheduleTitlesAhead();
        },
        Qt::QueuedConnection);
}

void CDVDGenerate::scheduleTitlesAhead()
{
    if (m_nMode != Titles || m_bStopRequested || m_bEnding || m_nState == Paused ||
        !m_pTitleGenerator || m_pTitleGenerator->state() == NotRunning)
        return;
    releaseSubtitles();
    int conversions = conversionsAtOnce(ffUsableCpuCount());
    // One title more than converts may be in its later steps (audio, mplex, spumux), which
    // need little of the machine.
    int running = conversions + 1;
    if (m_nTitlesAtOnce > 0)
        conversions = running = m_nTitlesAtOnce;
    auto converting = [](const CDVDItemGenerate *generator) {
        return generator->state() != NotRunning &&
               (generator->step() == CDVDItemGenerate::NoStep ||
                generator->step() == CDVDItemGenerate::VideoStep);
    };
    for (;;) {
        const int next = m_nCurrent + 1 + int(m_titlesAhead.size());
        if (next >= m_nItemCount)
            return;
        int busy = m_pTitleGenerator->state() != NotRunning ? 1 : 0;
        int busyConverting = converting(m_pTitleGenerator) ? 1 : 0;
        for (const std::unique_ptr<TitleAhead> &ahead : m_titlesAhead) {
            if (ahead->canceled)
                return; // a title ahead failed: the ones after it would be thrown away
            if (!ahead->ended) {
                ++busy;
                busyConverting += converting(ahead->generator) ? 1 : 0;
            }
        }
        if (busy >= running || busyConverting >= conversions)
            return;
        Log(kLogCategory, 1, "Title %d starts ahead of its turn", next + 1);
        auto ahead = std::make_unique<TitleAhead>();
        TitleAhead *added = ahead.get();
        m_titlesAhead.push_back(std::move(ahead));
        newTitleGenerator(next, added);
        added->generator->start();
    }
}

void CDVDGenerate::releaseSubtitles()
{
    auto inSubtitles = [](const CGenerateTitle *generator) {
        return generator->state() != NotRunning &&
               generator->step() == CDVDItemGenerate::SpumuxStep;
    };
    std::vector<CGenerateTitle *> running{m_pTitleGenerator};
    for (const std::unique_ptr<TitleAhead> &ahead : m_titlesAhead) {
        if (ahead->canceled)
            break; // it failed: the titles after it would be thrown away
        if (!ahead->ended)
            running.push_back(ahead->generator);
    }
    if (std::any_of(running.begin(), running.end(), inSubtitles))
        return;
    for (CGenerateTitle *generator : running) {
        if (generator->waitsForSubtitles()) {
            generator->setSubtitlesHeld(false);
            return;
        }
    }
}

void CDVDGenerate::promoteTitleAhead()
{
    std::unique_ptr<TitleAhead> ahead = std::move(m_titlesAhead.front());
    m_titlesAhead.erase(m_titlesAhead.begin());
    CGenerateTitle *generator = ahead->generator;
    generator->disconnect(this);
    m_pTitleGenerator = generator;
    connectGenerator(generator);
    connect(generator, &CGenerateTitle::waitingForSubtitles, this, &CDVDGenerate::queueScheduling);
    setTitleWeight();
    // The title runs in step with the phase from now on.
    if (generator->state() != NotRunning)
        generator->pauseStep(m_nState == Paused);
    replay(ahead.get());
}

void CDVDGenerate::replay(TitleAhead *ahead)
{
    using Report = TitleAhead::Report;
    const QList<Report> reports = std::move(ahead->reports);
    ahead->reports.clear();
    for (const Report &report : reports) {
        switch (report.kind) {
        case Report::ToDo:
            emit currentToDo(report.text);
            break;
        case Report::Progress:
            onProgressChanged(report.value);
            break;
        case Report::Notice:
            emit notice(report.text);
            break;
        case Report::Error:
            onItemError(report.text);
            break;
        case Report::Started:
            if (m_nState != Paused)
                onStarted();
            break;
        case Report::Finished:
            onFinished();
            return;
        case Report::Canceled:
            onCanceled();
            return;
        }
    }
    scheduleTitlesAhead();
}

bool CDVDGenerate::titlesAheadRunning() const
{
    return std::any_of(m_titlesAhead.begin(), m_titlesAhead.end(),
                       [](const std::unique_ptr<TitleAhead> &ahead) { return !ahead->ended; });
}

void CDVDGenerate::stopTitlesAhead()
{
    for (const std::unique_ptr<TitleAhead> &ahead : m_titlesAhead) {
        if (!ahead->ended)
            ahead->generator->stop();
    }
}

void CDVDGenerate::pauseTitlesAhead(bool pause)
{
    // Sent whatever state a title reports: a step that is still starting holds a pause for
    // when its child runs, and a continue drops it.
    for (const std::unique_ptr<TitleAhead> &ahead : m_titlesAhead) {
        if (!ahead->ended)
            ahead->generator->pauseStep(pause);
    }
}

void CDVDGenerate::onTitleAheadEnded()
{
    if (m_bEnding && !titlesAheadRunning())
        endCanceled();
    else
        queueScheduling();
}

void CDVDGenerate::onItemError(const QString &text)
{
    // A failure is followed at once by canceled(); both wait for the titles ahead to end.
    if (titlesAheadRunning() || m_bEnding)
        m_heldErrors << text;
    else
        emit error(text);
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
    else if (m_nState == NotRunning && !m_bEnded && generator &&
             generator->state() == CDVDItemGenerate::Running)
        m_bPausePending = true; // its first step is on its way
}

void CDVDGenerate::resume()
{
    m_bPausePending = false;
    CDVDItemGenerate *generator = currentGenerator();
    if (m_nState == Paused && generator && generator->state() == CDVDItemGenerate::Paused)
        generator->pauseStep(false);
}

void CDVDGenerate::stop()
{
    CDVDItemGenerate *generator = currentGenerator();
    if (!generator || m_bEnded ||
        (m_nState == NotRunning && generator->state() == CDVDItemGenerate::NotRunning))
        return;
    m_bStopRequested = true;
    m_bPausePending = false;
    generator->stop();
    stopTitlesAhead();
}

void CDVDGenerate::recordReports()
{
    if (!m_holdConnections.isEmpty())
        return;
    using Report = HeldReport;
    auto keep = [this](Report::Kind kind, const QString &text = QString(), int value = 0) {
        m_heldReports.push_back(Report{kind, text, value});
    };
    m_holdConnections
        << connect(this, &CDVDGenerate::currentToDo, this,
                   [keep](const QString &text) { keep(Report::ToDo, text); })
        << connect(this, &CDVDGenerate::progressChanged, this,
                   [keep](int value) { keep(Report::Progress, QString(), value); })
        << connect(this, &CDVDGenerate::notice, this,
                   [keep](const QString &text) { keep(Report::Notice, text); })
        << connect(this, &CDVDGenerate::error, this,
                   [keep](const QString &text) { keep(Report::Error, text); })
        << connect(this, &CDVDGenerate::started, this, [keep] { keep(Report::Started); })
        << connect(this, &CDVDGenerate::finished, this, [keep] { keep(Report::Finished); })
        << connect(this, &CDVDGenerate::canceled, this, [keep] { keep(Report::Canceled); });
}

void CDVDGenerate::replayReports()
{
    for (const QMetaObject::Connection &connection : std::as_const(m_holdConnections))
        disconnect(connection);
    m_holdConnections.clear();
    const std::vector<HeldReport> reports = std::exchange(m_heldReports, {});
    for (const HeldReport &report : reports) {
        switch (report.kind) {
        case HeldReport::ToDo:
            emit currentToDo(report.text);
            break;
        case HeldReport::Progress:
            emit progressChanged(report.value);
            break;
        case HeldReport::Notice:
            emit notice(report.text);
            break;
        case HeldReport::Error:
            emit error(report.text);
            break;
        case HeldReport::Started:
            emit started();
            break;
        case HeldReport::Finished:
            emit finished();
            return; // whoever listens may delete the phase here
        case HeldReport::Canceled:
            emit canceled();
            return;
        }
    }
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
        if (m_bStopRequested) {
            // The title was done before the stop reached it: the next one is not started, and
            // nothing after it is reported.
            onCanceled();
            return;
        }
        m_nDoneSize += m_listItems.at(m_nCurrent)->m_nSize;
        if (m_nMode == Titles && m_nTotalSize != 0)
            m_nFinishedStepsProgress = int(m_nDoneSize * 1000.0 / m_nTotalSize);
        else
            m_nFinishedStepsProgress += 1000 / m_nItemCount;
        m_nFinishedStepsProgress = qMin(m_nFinishedStepsProgress, kProgressCap);
        Log(kLogCategory, 1, "cm_nFinishedStepsProgress: %d", m_nFinishedStepsProgress);
        if (m_nMode == Titles && !m_titlesAhead.empty()) {
            // The next title's kept reports come after the finished part of the ones before.
            if (m_nFinishedStepsProgress > m_nLastProgress) {
                m_nLastProgress = m_nFinishedStepsProgress;
                emit progressChanged(m_nFinishedStepsProgress);
            }
            generateNext();
            return;
        }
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
    m_bEnded = true;
    emit finished();
}

void CDVDGenerate::onStarted()
{
    m_nState = Running;
    emit started();
    if (std::exchange(m_bPausePending, false)) {
        if (CDVDItemGenerate *generator = currentGenerator())
            generator->pauseStep(true);
    }
}

void CDVDGenerate::onPaused()
{
    if (m_nState != Running)
        return;
    m_nState = Paused;
    pauseTitlesAhead(true);
    emit paused();
}

void CDVDGenerate::onContinued()
{
    if (m_nState != Paused)
        return;
    m_nState = Running;
    pauseTitlesAhead(false);
    emit continued();
    scheduleTitlesAhead();
}

void CDVDGenerate::onCanceled()
{
    if (m_bEnding)
        return;
    if (titlesAheadRunning()) {
        // The titles ahead would be thrown away: they end first, then the phase.
        m_bEnding = true;
        stopTitlesAhead();
        return;
    }
    endCanceled();
}

void CDVDGenerate::endCanceled()
{
    m_bEnding = false;
    m_nState = NotRunning;
    const QStringList errors = std::exchange(m_heldErrors, QStringList());
    for (const QString &text : errors)
        emit error(text);
    if (m_nMode == Menus)
        emit currentToDo(m_bStopRequested ? tr("Menu generation is canceled.")
                                          : tr("Menu generation is failed."));
    else
        emit currentToDo(m_bStopRequested ? tr("Titles generation is canceled.")
                                          : tr("Titles generation is failed."));
    m_bEnded = true;
    emit canceled();
}
