// The add runs of the title list: video files and folders on a loading thread, subtitle files
// at once.

#include "ffvideomodel.h"

#include "ffaddfileprocessingdlg.h"
#include "ffaddfileresultdlg.h"
#include "ffaudiotrackitem.h"
#include "ffaudiotrackitemcontainer.h"
#include "fffileinputfilter.h"
#include "fffolderwalker.h"
#include "ffloadfilesthread.h"
#include "ffsubtitleitem.h"
#include "ffsubtitleitemcontainer.h"
#include "ffvideoitem.h"
#include "ffvideomodelitemcontainer.h"
#include "ovmessagebox.h"
#include "profilarymodel.h"
#include "scribbit.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include <memory>

namespace {

// Turns file paths into new rows of the title tree through a collect, cut, insert sequence. A
// video or audio request is stored in m_request, started from the event loop, counted behind a
// modal dialog and then probed on a thread whose signals bring results back one file at a time.
// New items gather in m_newItems, outside the tree, until the run ends; there they are cut to the
// list's limit and either inserted or handed out by signal. Subtitle requests share that state and
// the cut but finish before the call returns. m_runActive keeps the runs apart, so each path that
// ends a run has to clear it.
const QSize kThreadThumbnailSize(240, 180);

// The comparison is case-sensitive, so the suffix has to arrive in lower case and without its dot;
// "SRT" would be refused.
bool isSubtitleSuffix(const QString &suffix)
{
    return suffix == QLatin1String("srt") || suffix == QLatin1String("sub") ||
           suffix == QLatin1String("ssa") || suffix == QLatin1String("ass");
}

} // namespace

bool FfVideoModel::appendFiles(const QStringList &files,
                               bool requireAudio,
                               const QModelIndex &index,
                               QWidget *parent,
                               FfVideoModelItem *target,
                               bool insert)
{
    // One run at a time: a second request would overwrite the dialog and thread of the first.
    if (m_runActive) {
        Log("Discwright", 2, "add request refused: another add run is in hand");
        return false;
    }
    // Set before the timer fires, so a second request made in between is already refused. It stays
    // set through the result dialogs, whose nested event loops could otherwise let a new run
    // overwrite this one's state.
    m_runActive = true;
    // Parent and target are held as QPointers, because either widget or item may be destroyed
    // before the timer fires or while the thread runs.
    m_request = AddRequest{files, requireAudio, index, parent, target};
    m_insertFiles = insert;
    QTimer::singleShot(1, this, &FfVideoModel::appendFilesImpl);
    return true;
}

bool FfVideoModel::appendFile(const QString &path,
                              bool requireAudio,
                              const QModelIndex &index,
                              QWidget *parent,
                              FfVideoModelItem *target,
                              bool insert)
{
    return appendFiles(QStringList{path}, requireAudio, index, parent, target, insert);
}

bool FfVideoModel::loadFolder(const QString &path,
                              bool requireAudio,
                              const QModelIndex &index,
                              QWidget *parent,
                              FfVideoModelItem *target)
{
    return appendFiles(QStringList{path}, requireAudio, index, parent, target, true);
}

// False for a title run, and also once the target has been destroyed, since the QPointer is null
// by then.
bool FfVideoModel::isAudioTrackTarget() const
{
    return m_request.target &&
           m_request.target->itemType() == FfVideoModelItem::Type_AudioTrackItemContainer;
}

// Runs the dialog's own event loop until the run is over. Both the dialog and the counting live in
// this call, while the results are handled by the slots connected below.
void FfVideoModel::appendFilesImpl()
{
    resetRunCounts();
    qDeleteAll(m_newItems);
    m_newItems.clear();

    FfAddFileProcessingDlg dialog(m_request.parent);
    dialog.setModal(true);
    dialog.showScanningPage(true);
    dialog.show();
    // The scan that follows blocks this function, so the dialog gets its chance to appear here.
    QCoreApplication::processEvents();

    int count = 0;
    // The count serves as the progress bar's range. A folder adds the files below it, a plain file
    // adds one, and a path that does not exist adds nothing.
    for (const QString &path : std::as_const(m_request.files)) {
        const QFileInfo info(path);
        if (info.isDir()) {
            if (!scanSubDirFolder(&dialog, path, m_request.requireAudio, count)) {
                // Cancelled while scanning, or the folder vanished: nothing is added or said.
                m_appendHidden = false;
                // No thread has been started yet, so onLoadFileThreadFinished will not come to end
                // the run. Without this reset every later add request would be refused.
                m_runActive = false;
                return;
            }
        } else if (info.exists()) {
            ++count;
        }
    }

    dialog.adjustSize();
    dialog.showScanningPage(false);
    dialog.setProgressMaximum(count);
    connect(&dialog, &FfAddFileProcessingDlg::userCancelProcess, this,
            &FfVideoModel::onUserCancelAddFileProcess);
    // Points at a local object, so it must be null again before this function returns. Slots that
    // use it test it first, because a queued result can arrive after the dialog has closed.
    m_processingDlg = &dialog;

    m_loadThread = new FfLoadFilesThread;
    FfVideoModelItem *target = m_request.target;
    m_loadThread->setLoadParams(m_request.files, m_request.requireAudio, kThreadThumbnailSize,
                                target ? m_trackFileFilter : m_videoFileFilter, target);
    // All connections are made before start(), so no result is lost. The thread's signals are
    // queued to this object's thread and are delivered inside dialog.exec() below.
    connect(m_loadThread, &QThread::finished, this, &FfVideoModel::onLoadFileThreadFinished);
    connect(m_loadThread, &FfLoadFilesThread::startLoadSingleFile, this,
            &FfVideoModel::onLoadSingleFileStarted);
    connect(m_loadThread, &FfLoadFilesThread::loadFileResult, this,
            &FfVideoModel::onGotSingleFileInfo);
    m_loadThread->start(QThread::InheritPriority);
    dialog.exec();
    m_processingDlg = nullptr;
}

// Adds to count rather than setting it, so the caller can sum several folders. The audio flag is
// ignored: files are counted whatever they contain. Each top-level folder starts with an empty
// visited set.
bool FfVideoModel::scanSubDirFolder(FfAddFileProcessingDlg *dialog,
                                    const QString &folder,
                                    bool,
                                    int &count)
{
    QSet<QString> visited;
    return scanFolder(dialog, folder, count, visited);
}

bool FfVideoModel::scanFolder(FfAddFileProcessingDlg *dialog,
                              const QString &folder,
                              int &count,
                              QSet<QString> &visited)
{
    return FfFolderWalker::walk(
        folder, visited, [&count](const QString &) { ++count; },
        [dialog] {
            // The dialog stays answerable while a large tree is counted.
            QCoreApplication::processEvents();
            // Cancelling is polled here during the scan, since userCancelProcess is not connected
            // until the scan is over. Without a dialog the scan cannot be cancelled.
            return !(dialog && dialog->isCancelRequested());
        });
}

void FfVideoModel::onLoadSingleFileStarted(const QString &path)
{
    if (m_processingDlg) {
        m_processingDlg->setProcessingFilePath(path);
        m_processingDlg->setResultText(tr("Processing"));
    }
}

// Keeps the two lists parallel: entry i of one belongs to entry i of the other. It leaves m_failed
// alone, so callers count a failure themselves, and the subtitle limit can list a file without
// counting it.
void FfVideoModel::recordFailure(const QString &file, const QString &reason)
{
    m_failedFiles.append(file);
    m_failureReasons.append(reason);
}

void FfVideoModel::resetRunCounts()
{
    m_succeeded = m_failed = 0;
    m_failedFiles.clear();
    m_failureReasons.clear();
}

// Passes ownership of the kept items to the caller. With 97 existing rows, 5 new items and a limit
// of 99, 102 exceeds the limit, so 2 are kept and 3 deleted. When existing is already above the
// limit, the clamp to 0 keeps the list arithmetic valid.
FfVideoModel::LimitCut FfVideoModel::cutNewItemsToLimit(int existing, int limit)
{
    const int pending = int(m_newItems.size());
    LimitCut cut;
    cut.overLimit = existing + pending > limit;
    cut.allowed = cut.overLimit ? std::max(0, limit - existing) : pending;
    cut.kept = m_newItems.mid(0, cut.allowed);
    qDeleteAll(m_newItems.begin() + cut.allowed, m_newItems.end());
    // The kept pointers now belong to the caller; left in this list, they would be deleted by
    // clearRun.
    m_newItems.clear();
    return cut;
}

// Handles one probed file. Without a target it becomes a single title; with an audio track list as
// target, each audio stream becomes a track of its own. Nothing enters the tree here.
void FfVideoModel::onGotSingleFileInfo(const QString &path,
                                       bool loaded,
                                       const QString &reason,
                                       AVFileMediaInfo *info,
                                       QImage *thumbnail,
                                       bool thumbnailValid,
                                       FfVideoModelItem *target)
{
    // Both are ours from here on, whatever happens to the file.
    const std::unique_ptr<AVFileMediaInfo> ownedInfo(info);
    const std::unique_ptr<QImage> ownedThumbnail(thumbnail);
    m_loadResult = loaded;
    bool accepted = false;

    if (!loaded || !info) {
        ++m_failed;
        recordFailure(path, reason);
    } else if (!target) {
        if (!info->hasVideo) {
            ++m_failed;
            recordFailure(path, tr("This file doesn't contain any valid video stream"));
        } else if (FfVideoItem *title = createTitleItem(
                       path, info, thumbnail ? *thumbnail : QImage(), thumbnailValid)) {
            m_newItems.append(title);
            accepted = true;
        } else {
            ++m_failed;
            recordFailure(path, tr("Failed to load file"));
        }
        // The title is already in m_newItems, so it is counted in the sum. With 98 rows, the first
        // new title gives 99 and passes; the second gives 100 and is recorded as failed. It stays
        // in the list until the cut at the end of the run deletes it.
        if (m_newItems.size() + m_root->itemCount() > kMaxTitles && accepted) {
            ++m_failed;
            recordFailure(path, tr("The maximum title number is %1").arg(kMaxTitles));
            accepted = false;
        } else if (accepted) {
            // Counted after the limit check, so a title over the limit does not count as both
            // succeeded and failed.
            ++m_succeeded;
        }
    } else if (target == m_request.target.data() &&
               target->itemType() == FfVideoModelItem::Type_AudioTrackItemContainer) {
        auto *container = static_cast<FfAudioTrackItemContainer *>(target);
        m_trackRows = container->itemCount();
        accepted = true;
        // The stream count comes from the probed file, so it is clamped before it is used to index
        // info->audio.
        const int streams = std::clamp(info->audioCount, 0, AVFileMediaInfo::kMaxAudioStreams);
        for (int i = 0; i < streams; ++i) {
            // When tracks are handed out by signal instead of inserted, the receiver's own row
            // count, given through setCurrentRows, takes the place of the container's.
            const int existing = m_insertFiles ? m_trackRows : m_currentRows;
            // Unlike titles, tracks over the limit are never created. With 6 rows and 1 pending
            // track, a file with 3 streams gets its first track in, since 7 is below 8; the other
            // two are each recorded as a failure.
            if (existing + m_newItems.size() >= kMaxAudioTracks) {
                ++m_failed;
                recordFailure(path,
                              tr("The maximum audio track number is %1").arg(kMaxAudioTracks));
                accepted = false;
                continue;
            }
            FfAudioTrackItem *track = container->createAudioTrackItem();
            track->setFileInfo(path, info, QImage(), thumbnailValid);
            track->setAudioTrack(info->audio[i].streamId);
            if (!track->initTrackInfo(TrackAddedAudio, m_videoProfile, m_audioDefaultProfile,
                                      QString())) {
                delete track;
                ++m_failed;
                recordFailure(path, tr("Failed to load file"));
                accepted = false;
                continue;
            }
            m_newItems.append(track);
            ++m_succeeded;
        }
    }

    if (m_processingDlg) {
        m_processingDlg->setResultText(accepted ? tr("Succeeded") : tr("Failed"));
        m_processingDlg->setProgressValue(m_succeeded + m_failed);
    }
}

// Ends a threaded run: cut, insert or hand out, close the progress dialog, report, release the
// thread, reset, announce. The report reads the counts and failure lists, so it has to come before
// clearRun.
void FfVideoModel::onLoadFileThreadFinished()
{
    // Ignores a finished() that does not come from the thread of the current run.
    if (!m_loadThread || sender() != m_loadThread)
        return;
    // Hidden titles are the leading rows of the root, so an opening film goes in at the top.
    const int row = m_appendHidden ? 0 : -1;
    // The kind of run is the request's, not that of whatever happened to be built.
    const bool audioRun = isAudioTrackTarget();
    FfVideoModelItemContainer *parent =
        audioRun ? static_cast<FfVideoModelItemContainer *>(m_request.target.data()) : m_root;
    const int limit = audioRun ? kMaxAudioTracks : kMaxTitles;
    const LimitCut cut =
        cutNewItemsToLimit(m_insertFiles ? parent->itemCount() : m_currentRows, limit);
    if (!audioRun && !m_appendHidden) {
        for (FfVideoModelItem *title : cut.kept) {
            m_lastThumbnail = title->thumbnail();
            // The pointer refers to a member that the next title overwrites, so a receiver that
            // needs the picture later must copy it during the signal.
            emit Update(&m_lastThumbnail);
        }
    }
    if (m_insertFiles)
        insertItemsWithinLimit(parent, cut.kept, row);
    else
        emit ActAddAudioTrackItem(cut.kept);
    m_trackRows = parent->itemCount();
    if (m_processingDlg) {
        // Closes the progress dialog before a message or result dialog opens, and ends the exec()
        // in appendFilesImpl once control returns there.
        m_processingDlg->accept();
        m_processingDlg = nullptr;
    }

    const bool openingFilm = m_appendHidden;
    // An opening film gets one plain message in place of the list of failed files.
    if (openingFilm && m_failed > 0) {
        OvMessageBox::warning(nullptr, tr("Edit Menu"), tr("The opening film is not available."),
                              QMessageBox::Ok, 0, QMessageBox::Cancel);
    } else if (m_failed > 0 || cut.overLimit) {
        showLoadResult(cut.allowed);
    }

    // The thread has emitted finished() but may still be running its last instructions.
    FfLoadFilesThread *thread = m_loadThread;
    m_loadThread = nullptr;
    thread->wait();
    // Deferred deletion, because this slot is still handling a signal sent by that thread object.
    thread->deleteLater();
    const bool announce = !audioRun || m_insertFiles;
    // The run is over before filesAppended goes out, so a slot connected to it can request the
    // next run at once.
    clearRun();
    if (announce)
        emit filesAppended();
}

// When nothing failed, the dialog opened because of the limit. With 30 subtitles present and 4
// good files added, 2 are allowed, and the line reads 2 succeeded and 4 - 2 = 2 failed.
void FfVideoModel::showLoadResult(int allowed)
{
    FfAddFileResultDlg dialog(m_request.parent);
    const QString line = tr("Succeeded: %1 , Failed: %2.");
    dialog.setInformation(m_failed != 0 ? line.arg(m_succeeded).arg(m_failed)
                                        : line.arg(allowed).arg(m_succeeded - allowed));
    dialog.setFailedFiles(m_failedFiles, m_failureReasons);
    dialog.exec();
}

// Deletes whatever is still in m_newItems, so items already inserted or handed out must have left
// that list before this call.
void FfVideoModel::clearRun()
{
    m_appendHidden = false;
    qDeleteAll(m_newItems);
    m_newItems.clear();
    resetRunCounts();
    m_runActive = false;
}

// Asks the thread to stop and leaves the rest to its finished() signal. Items collected up to then
// are still added, as the end of the run does not distinguish a cancelled one.
void FfVideoModel::onUserCancelAddFileProcess()
{
    if (m_loadThread)
        m_loadThread->stop();
}

bool FfVideoModel::appendSubtitleFiles(const QStringList &files,
                                       bool requireAudio,
                                       const QModelIndex &index,
                                       QWidget *parent,
                                       FfVideoModelItem *target,
                                       bool insert)
{
    // The cast gives null both for a null target and for an item of another type, so either is
    // refused before any state is touched.
    auto *container = qobject_cast<FfSubtitleItemContainer *>(target);
    if (m_runActive || !container)
        return false;
    // An empty list counts as done: no run starts and filesAppended is not emitted.
    if (files.isEmpty())
        return true;
    m_runActive = true;
    m_request = AddRequest{files, requireAudio, index, parent, target};
    m_insertSubtitles = insert;
    resetRunCounts();

    for (const QString &path : files) {
        const QFileInfo info(path);
        const QString name = info.fileName();
        FfSubtitleItem *subtitle = container->createSubtitleItem();
        // The content is tried before the suffix, so a file that fails both is reported as
        // unrecognizable.
        if (!subtitle->initTrackInfo(TrackSubtitleFile, m_videoProfile, nullptr, path)) {
            ++m_failed;
            recordFailure(name, tr("The content of the subtitle file is unrecognizable"));
            container->releaseSubtitleItem(subtitle);
            continue;
        }
        // suffix() is the part after the last dot, so "film.en.SRT" yields "SRT" and passes once
        // lowered.
        if (!isSubtitleSuffix(info.suffix().toLower())) {
            ++m_failed;
            recordFailure(name, tr("Failed to load file"));
            container->releaseSubtitleItem(subtitle);
        } else {
            m_newItems.append(subtitle);
            ++m_succeeded;
        }
        m_trackRows = container->itemCount();
        const int existing = m_insertSubtitles ? m_trackRows : m_currentRows;
        // The item stays in m_newItems and remains counted as succeeded; this only lists its name.
        // The cut in loadSubtitleFinish deletes the surplus.
        if (m_newItems.size() + existing > kMaxSubtitles)
            recordFailure(name, tr("The maximum number of subtitle is %1").arg(kMaxSubtitles));
    }
    loadSubtitleFinish(container);
    return true;
}

bool FfVideoModel::appendSubtitleFile(const QString &path,
                                      bool requireAudio,
                                      const QModelIndex &index,
                                      QWidget *parent,
                                      FfVideoModelItem *target,
                                      bool insert)
{
    return appendSubtitleFiles(QStringList{path}, requireAudio, index, parent, target, insert);
}

void FfVideoModel::loadSubtitleFinish(FfVideoModelItem *target)
{
    auto *container = qobject_cast<FfSubtitleItemContainer *>(target);
    if (!container) {
        // The run must be ended here too, or m_runActive would stay set and block later requests.
        clearRun();
        return;
    }
    const LimitCut cut = cutNewItemsToLimit(
        m_insertSubtitles ? container->itemCount() : m_currentRows, kMaxSubtitles);
    if (m_insertSubtitles)
        insertItemsWithinLimit(container, cut.kept, -1);
    else
        emit ActAddSubtitleTrackItem(cut.kept);
    m_trackRows = container->itemCount();
    if (m_failed > 0 || cut.overLimit)
        showLoadResult(cut.allowed);
    // Read before clearRun, which sets m_succeeded back to zero.
    const bool announce = m_succeeded != 0 && m_insertSubtitles;
    clearRun();
    if (announce)
        emit filesAppended();
}

// Loads in the calling thread and inserts immediately, without m_newItems or the run state. On an
// unsupported suffix or a failed load, the tree is left unchanged and false is returned.
bool FfVideoModel::loadSingleVideoFile(FfAddFileProcessingDlg *dialog,
                                       const QString &path,
                                       QString &reason,
                                       bool requireAudio)
{
    if (dialog) {
        dialog->setProcessingFilePath(path);
        dialog->setResultText(tr("Processing"));
    }
    QCoreApplication::processEvents();
    // With no filter set, the suffix is not checked and the load itself decides.
    if (m_videoFileFilter &&
        !m_videoFileFilter->isInputFileExtSupported(QFileInfo(path).suffix())) {
        reason = tr("Unsupported file formats.");
        if (dialog)
            dialog->setResultText(tr("Failed"));
        return false;
    }
    auto *title = new FfVideoItem(this, this);
    title->setParentItem(m_root);
    const QModelIndex profile = m_profileModel ? m_profileModel->defaultIndex() : QModelIndex();
    const bool loaded = title->load(path, reason, requireAudio, profile);
    if (dialog)
        dialog->setResultText(loaded ? tr("Succeeded") : tr("Failed"));
    // Lets the dialog repaint and take a cancel click between files, since the load blocks the
    // event loop.
    QCoreApplication::processEvents();
    if (!loaded) {
        delete title;
        return false;
    }
    title->initTrackInfo(TrackTitleVideo, m_videoProfile, nullptr, QString());
    // With 99 titles already present, the insertion deletes the new title and returns 0, so the
    // result is false and title must not be used afterwards.
    return insertItemsWithinLimit(m_root, {title}, -1) == 1;
}

// Depth-first walk that adds to the caller's counters and lists, so they must be initialised
// before the outermost call. A file that fails is recorded and the walk goes on; false means a
// cancel or a folder that is not there. Titles added before a cancel stay in the list.
bool FfVideoModel::loadSubDirFiles(FfAddFileProcessingDlg *dialog,
                                   const QString &folder,
                                   bool requireAudio,
                                   int &succeeded,
                                   int &failed,
                                   QStringList &failedFiles,
                                   QStringList &reasons)
{
    if (!QFileInfo(folder).isDir())
        return false;
    // Leaving out symbolic links keeps the recursion from following a link back to a parent
    // folder. Files come before subfolders, each group by name, which fixes the order of the new
    // titles.
    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot | QDir::NoSymLinks,
        QDir::DirsLast | QDir::Name);
    for (const QFileInfo &entry : entries) {
        if (entry.isDir()) {
            // A false from a subfolder is passed straight up, so a cancel deep in the tree ends
            // the whole walk.
            if (!loadSubDirFiles(dialog, entry.filePath(), requireAudio, succeeded, failed,
                                 failedFiles, reasons))
                return false;
        } else {
            QString reason;
            if (loadSingleVideoFile(dialog, entry.filePath(), reason, requireAudio)) {
                ++succeeded;
            } else {
                ++failed;
                failedFiles.append(entry.filePath());
                reasons.append(reason);
            }
        }
        if (dialog)
            dialog->setProgressValue(succeeded + failed);
        QCoreApplication::processEvents();
        if (dialog && dialog->isCancelRequested())
            return false;
    }
    return true;
}
