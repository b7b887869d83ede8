/*
 * Runs on a worker thread through the given paths, sends folders through the folder walk and
 * probes each file that passes the suffix filter. Every file that reaches loadFile gets a start
 * signal and then one result signal, whether accepted or refused. The stop flag is atomic and read
 * between files, while the other parameters are plain members that must be set before the thread
 * starts.
 */
#include "ffloadfilesthread.h"

#include "fffileinputfilter.h"
#include "fffolderwalker.h"
#include "qffpreviewwrapper.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

FfLoadFilesThread::FfLoadFilesThread(QObject *parent) : QThread(parent) {}

FfLoadFilesThread::~FfLoadFilesThread()
{
    // A thread object must never be destroyed while its thread runs.
    stop();
    // The flag must be raised first, or this would wait for the whole list; now it lasts at most
    // as long as the file in hand.
    wait();
}

void FfLoadFilesThread::setLoadParams(const QStringList &files,
                                      bool requireAudio,
                                      const QSize &thumbnailSize,
                                      FfFileInputFilter *filter,
                                      FfVideoModelItem *target)
{
    m_files = files;
    m_requireAudio = requireAudio;
    m_thumbnailSize = thumbnailSize;
    m_filter = filter;
    m_target = target;
}

void FfLoadFilesThread::stop()
{
    m_stop.store(true);
}

void FfLoadFilesThread::releaseMediaInfo(AVFileMediaInfo *info)
{
    delete info;
}

void FfLoadFilesThread::releaseThumbnail(QImage *image)
{
    delete image;
}

void FfLoadFilesThread::run()
{
    const QStringList files = m_files;
    // Folders are remembered for one run only, so a new run can load the same folder again.
    m_visitedFolders.clear();
    loadFileList(files);
}

void FfLoadFilesThread::loadFileList(const QStringList &files)
{
    for (const QString &path : files) {
        const QFileInfo info(path);
        // A path that is neither a folder nor an existing file is passed over without a signal.
        // Only folders are remembered, so a file listed twice is probed twice.
        if (info.isDir())
            scanFolder(path, m_requireAudio);
        else if (info.exists())
            loadFile(path, m_requireAudio);
        if (m_stop.load())
            return;
    }
}

bool FfLoadFilesThread::scanFolder(const QString &folder, bool requireAudio)
{
    return FfFolderWalker::walk(
        folder, m_visitedFolders, [this, requireAudio](const QString &path) {
            loadFile(path, requireAudio);
        },
        [this] { return !m_stop.load(); });
}

void FfLoadFilesThread::loadFile(const QString &path, bool requireAudio)
{
    emit startLoadSingleFile(path);
    AVFileMediaInfo *info = nullptr;
    QImage *thumbnail = nullptr;
    bool thumbnailValid = false;
    bool accepted = false;
    QString reason;
    // The suffix test comes before the allocations, so a refused suffix costs no probe and leaves
    // both pointers null.
    if (m_filter && !m_filter->isInputFileExtSupported(QFileInfo(path).suffix())) {
        reason = tr("Unsupported file formats.");
    } else {
        info = new AVFileMediaInfo{}; // zeroed: the probe leaves a record it cannot fill as is
        thumbnail = new QImage;
        accepted = checkFile(path, reason, requireAudio, info, thumbnail, thumbnailValid);
    }
    // A file refused by checkFile still carries both allocated objects, so the receiver has to
    // release them whatever accepted says.
    emit loadFileResult(path, accepted, reason, info, thumbnail, thumbnailValid, m_target);
}

bool FfLoadFilesThread::checkFile(const QString &path,
                                  QString &reason,
                                  bool requireAudio,
                                  AVFileMediaInfo *info,
                                  QImage *thumbnail,
                                  bool &thumbnailValid)
{
    if (!QFile::exists(path)) {
        reason = tr("File doesn't exist.");
        return false;
    }
    // A FIFO, a device or a folder named like a video would block or mislead the reader.
    if (!QFileInfo(path).isFile()) {
        reason = tr("Not a regular file.");
        return false;
    }
    QString probeReason;
    if (!QFFPreviewWrapper::GetFileInfoAndThumbnail(path, info, m_thumbnailSize, *thumbnail,
                                                    thumbnailValid, &probeReason)) {
        reason = probeReason.isEmpty() ? tr("Load file failed.") : probeReason;
        return false;
    }
    // The count is limited to the size of the stream array, and a negative one becomes 0, which
    // the tests below treat as no audio.
    const int audioCount = std::clamp(info->audioCount, 0, AVFileMediaInfo::kMaxAudioStreams);
    if (info->duration < 1.0) {
        reason = tr("File duration is less than 1 second.");
        return false;
    }
    if (!info->hasVideo && audioCount == 0) {
        reason = tr("No Video and audio found.");
        return false;
    }
    if (requireAudio && audioCount == 0) {
        reason = tr("No audio found.");
        return false;
    }
    // The picture size matters only with video, so an audio file with width 0 passes while a
    // 1920x15 video is refused.
    if (info->hasVideo && (info->width < 16 || info->height < 16)) {
        reason = tr("Video width or height is less than 16.");
        return false;
    }
    return true;
}
