#pragma once

#include "generatebase.h"

#include <QList>
#include <QStringList>

#include <memory>
#include <vector>

class CDVDBaseElement;
class CDVDItemGenerate;
class CGenerateMenu;
class CGenerateTitle;

//! Runs one phase of the authoring job, the menu pages or the titles, item after item, with one
//! progress in thousandths for the whole phase (titles weighted by their estimated size, held at
//! 990 at most until the last one is done). Pause, continue and stop reach the step that runs.
//!
//! In the title phase the work of later titles may run ahead while the current title converts
//! or is multiplexed, so that the machine's cores are used: a title that runs ahead keeps its
//! reports (lines, progress, notices, its failure) until its turn comes, and they are sent then,
//! in the order it made them. So the phase reports exactly what one title after another would:
//! "Generate Title n:" in order, progress that only grows, a failure as the failure of the title
//! that failed, once the titles before it are done. A failure of the current title, or a stop,
//! ends the titles ahead too (their work is thrown away, unreported); pause and continue reach
//! them as well. The phase's canceled() comes once every one of them has ended.
class VOBSMITH_EXPORT CDVDGenerate : public CDVDBaseGenerate
{
    Q_OBJECT
public:
    enum Mode { NoMode = 0, Menus = 2, Titles = 3 };

    CDVDGenerate(QObject *parent, QObject *owner);
    ~CDVDGenerate() override;

    void setMode(int mode);
    //! Menu mode takes program chains (type 11), title mode titles (type 7).
    void addItem(CDVDBaseElement *element);
    //! False when a folder is empty, or (after error()) when the temporary folder cannot be made.
    bool init(const QString &appDir, const QString &tempDir) override;
    //! Starts the next item; after the last one nothing happens. Without any item the phase
    //! fails at once (error() and canceled()).
    void generateNext();

    void pause();
    void resume();
    void stop();

    //! For a phase started before its turn (the titles while the menus are made), whose
    //! listener connects only when its turn comes: records its reports (lines, progress,
    //! errors, started, its end) from now on; replayReports() sends the recorded ones again, in
    //! their order, and stops recording. Paused and continued are not recorded: they answer
    //! the caller's own pause and continue, which the phase whose turn it was reported.
    void recordReports();
    void replayReports();
    //! The phase has sent finished() or canceled() (also while its reports are kept).
    bool hasEnded() const { return m_bEnded; }

    //! The most titles whose work runs at the same time in the title phase: 1 runs them one
    //! after another, one step at a time; 0 (the default) chooses from the CPUs the process may
    //! use.
    void setTitlesAtOnce(int count) { m_nTitlesAtOnce = count; }
    //! How many titles may convert their video at once on that many usable CPUs (as many as
    //! there are CPUs but one, at most four); one title more may be in its later steps (audio,
    //! mplex, spumux), which need little of the machine.
    static int conversionsAtOnce(int cpus);

    int state() const { return m_nState; }
    int itemCount() const { return m_nItemCount; }

private slots:
    void onStarted();
    void onPaused();
    void onContinued();
    void onCanceled();
    void onFinished();
    void onProgressChanged(int progress);

private:
    struct TitleAhead;
    struct HeldReport;

    template <class Generator>
    void connectGenerator(Generator *generator);
    CDVDItemGenerate *currentGenerator() const;

    CGenerateTitle *newTitleGenerator(int index, TitleAhead *ahead);
    void setTitleWeight();
    //! The CPUs each title's converter is sized for when several convert at once.
    int cpusPerConversion() const;
    void scheduleTitlesAhead();
    //! Lets one title that waits before its subtitles make them (the current one first, then
    //! the titles ahead in order) when no title is making its own.
    void releaseSubtitles();
    void queueScheduling();
    void promoteTitleAhead();
    void replay(TitleAhead *ahead);
    void onTitleAheadEnded();
    bool titlesAheadRunning() const;
    void stopTitlesAhead();
    void pauseTitlesAhead(bool pause);
    void endCanceled();
    void onItemError(const QString &text);

    int m_nMode = NoMode;
    int m_nState = NotRunning;
    QList<CDVDBaseElement *> m_listItems;
    CGenerateMenu *m_pMenuGenerator = nullptr;
    CGenerateTitle *m_pTitleGenerator = nullptr;
    int m_nItemCount = 0;
    int m_nCurrent = -1;
    int m_nLastProgress = 0;
    bool m_bStopRequested = false;
    int m_nFinishedStepsProgress = 0;
    int m_nItemWeight = 0;
    quint64 m_nTotalSize = 0;
    quint64 m_nDoneSize = 0;

    //! Titles after the current one that were started early, in order.
    std::vector<std::unique_ptr<TitleAhead>> m_titlesAhead;
    int m_nTitlesAtOnce = 0;
    bool m_bSchedulingQueued = false;
    //! The current title ended canceled; the phase waits for the titles ahead to end.
    bool m_bEnding = false;
    //! The current title's failure, sent once the titles ahead have ended.
    QStringList m_heldErrors;
    std::vector<HeldReport> m_heldReports;
    QList<QMetaObject::Connection> m_holdConnections;
    bool m_bEnded = false;
    //! A pause asked for before the first step had started, applied when it starts.
    bool m_bPausePending = false;
};
