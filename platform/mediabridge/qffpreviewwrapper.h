#pragma once

#include "avfilemediainfo.h"
#include "ciinput.h"
#include "mediabridge_global.h"

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <QtGui/qwindowdefs.h>

#include <memory>
#include <mutex>

class FfPreviewPlayer;
struct FfConvertSettings;

// The media library's preview of one title: plays its input record (trim range, effects, crop,
// zoom, watermark, chosen or added sound) with pictures mapped as the converter maps them, so
// the preview shows what the disc gets. Decoding runs on a thread of its own and the sound on
// the default device (silently, on a steady clock, without one); everything is reported by
// signals on the owner's thread. The owner may delete the object in the slot of any of its
// signals; the destructor stops at once and emits nothing.
//
// Its probe functions are static and reentrant: they may run on any thread at once.
class MEDIABRIDGE_EXPORT QFFPreviewWrapper : public QObject
{
    Q_OBJECT

public:
    enum PreviewState { Stopped = 0, Playing = 1, Paused = 2 };

    explicit QFFPreviewWrapper(QObject *parent = nullptr);
    ~QFFPreviewWrapper() override;

    //! Describes a local media file in info and puts a picture of it, at most thumbnailSize with
    //! its aspect kept, into thumbnail (thumbnailValid tells whether one was made). False for a
    //! file that is not readable media; info and thumbnail are then left as they were, and
    //! reason (when given) says why when the file could not be read in time.
    static bool GetFileInfoAndThumbnail(const QString &path,
                                        AVFileMediaInfo *info,
                                        QSize thumbnailSize,
                                        QImage &thumbnail,
                                        bool &thumbnailValid,
                                        QString *reason = nullptr);
    //! The same description without a picture.
    static bool GetFileInfo(const QString &path, AVFileMediaInfo *info);

    //! Readies the preview of input, which is copied whole with its path texts (the caller may
    //! change or free its record at once). Whether there is a picture comes from the record;
    //! withOriginal asks for source pictures too, at sourceDisplay. Rendered pictures come at
    //! outputDisplay; the record's watermark rectangle is in those pixels. picture (the source
    //! size rounded) and the window handle are accepted for callers' sake. False when the
    //! record names nothing playable; the object then only answers Stop().
    bool Init(bool withOriginal,
              QSize sourceDisplay,
              QSize outputDisplay,
              QSize picture,
              bool,
              WId window,
              const CIInput *input);

    //! Colours, sound delay, added-sound loop flag and volume (256 = 100 %, up to 512), at once.
    bool SetEffect(const CIEffect *effect);
    //! Crop in source pixels and a CIZoomMode, at once.
    bool SetCropAndZoom(const CICrop *crop, int zoomMode);
    //! The watermark rectangle (output display pixels) and transparency of mark, with the
    //! picture file beside it (empty or a null mark: none), at once.
    bool SetWaterMark(const AVWaterMark *mark, const QString &markFile);

    //! Starts, or resumes when paused; previewStarted() follows. False before a good Init.
    bool Play();
    //! previewPaused() follows when it was playing.
    bool Pause();
    //! previewStopped(false) follows every call, also on an object whose Init failed.
    bool Stop();
    //! One picture on: while paused the next picture shows; while playing it pauses there.
    bool SeekNext();
    //! Continues from seconds of the source (kept within the played range).
    bool SeekPos(int seconds);
    //! The source picture now shown, at its own size; gotOutputPicture() announces it.
    bool Snap();

    //! 0 stopped, 1 playing, 2 paused.
    int ffPreviewState() const { return m_state; }
    //! The state, with the play position in whole seconds of the source written to seconds.
    int GetProgress(int *seconds) const;

    //! The snapshot, source picture or rendered picture last announced; false when none was.
    bool retrieveOutputPicture(QImage &picture);
    bool retrieveOutputOriginal(QImage &picture);
    bool retrieveOutputRender(QImage &picture);

signals:
    //! The times are seconds of the source.
    void gotOutputPicture(double seconds);
    void gotOutputOriginal(double seconds);
    void gotOutputRender(double seconds);
    void previewStarted();
    void previewPaused();
    //! atEnd: the played range is over; false after Stop() or when the source cannot be played.
    void previewStopped(bool atEnd);
    void progressChanged(int seconds);

private:
    // The latest picture of one kind. A picture not yet fetched is replaced, never queued: at
    // most one announcement of each kind waits in the event queue.
    struct PictureSlot
    {
        std::mutex mutex;
        QImage image;
        double seconds = 0;
        bool announced = false;
    };

    bool pictureSettings(FfConvertSettings *settings) const;
    bool applyLive();
    void publish(PictureSlot &slot, const QImage &image, double seconds, int kind);
    static bool retrieve(PictureSlot &slot, QImage &picture);
    void onStopped(bool atEnd, bool answersStop);

    CIInput m_input{};
    QByteArray m_markFile;
    QSize m_renderSize;
    std::unique_ptr<FfPreviewPlayer> m_player;
    int m_state = Stopped;
    int m_position = 0;
    int m_stopsPending = 0; // Stop() calls whose report has not arrived
    PictureSlot m_picture, m_original, m_render;
};
