#pragma once

#include "cliploom_global.h"

#include "avfilemediainfo.h"
#include "ffvideomodelitem.h"

#include <QImage>
#include <QSet>
#include <QSize>
#include <QStringList>
#include <QThread>

#include <atomic>

class FfFileInputFilter;

//! Probes the files and folders of one add run off the GUI thread and reports every file by a
//! queued signal. It never touches the model or its items.
class CLIPLOOM_EXPORT FfLoadFilesThread : public QThread
{
    Q_OBJECT
public:
    explicit FfLoadFilesThread(QObject *parent = nullptr);
    ~FfLoadFilesThread() override;

    //! Called before start(); filter may be null (every suffix is accepted).
    void setLoadParams(const QStringList &files,
                       bool requireAudio,
                       const QSize &thumbnailSize,
                       FfFileInputFilter *filter,
                       FfVideoModelItem *target);
    //! Asks the worker to stop after the file in hand; callable from any thread.
    void stop();

    //! Frees what loadFileResult handed over; both accept null.
    static void releaseMediaInfo(AVFileMediaInfo *info);
    static void releaseThumbnail(QImage *image);

signals:
    void startLoadSingleFile(const QString &path);
    //! Ownership of info and thumbnail passes to the receiver (both null for a refused suffix).
    void loadFileResult(const QString &path,
                        bool accepted,
                        const QString &reason,
                        AVFileMediaInfo *info,
                        QImage *thumbnail,
                        bool thumbnailValid,
                        FfVideoModelItem *target);

protected:
    void run() override;

private:
    void loadFileList(const QStringList &files);
    bool scanFolder(const QString &folder, bool requireAudio);
    void loadFile(const QString &path, bool requireAudio);
    bool checkFile(const QString &path,
                   QString &reason,
                   bool requireAudio,
                   AVFileMediaInfo *info,
                   QImage *thumbnail,
                   bool &thumbnailValid);

    QStringList m_files;
    bool m_requireAudio = false;
    std::atomic_bool m_stop{false};
    FfFileInputFilter *m_filter = nullptr;
    FfVideoModelItem *m_target = nullptr;
    QSize m_thumbnailSize{-1, -1};
    QSet<QString> m_visitedFolders; // canonical paths: a link loop is walked once
};
