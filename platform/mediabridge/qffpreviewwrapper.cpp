/*
 * Prepares, drives and reports on the preview of one title, and also describes and thumbnails
 * media files through static functions that touch no object. Init copies the caller's record,
 * turns it into a setup and builds the player last, so the other controls test m_player to know
 * whether there is anything to control. Later setters change the stored record, and applyLive
 * sends the player settings rebuilt from it. The player's reports are posted to the owner's
 * thread, where m_state, m_position and m_stopsPending are kept without a lock; only the picture
 * slots, written directly by the reporting thread, have a mutex.
 */
#include "qffpreviewwrapper.h"

#include "ffconvertsettings.h"
#include "ffmediaprobe.h"
#include "ffpreviewplayer.h"
#include "fixedtext.h"

#include <scribbit.h>

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr char kLogCategory[] = "Mediabridge";
const QByteArray kLocalScheme = "ufile:";
// Used when a caller gives no size for the rendered pictures of a title with video.
const QSize kFallbackRenderSize(320, 240);

enum PictureKind { SnapshotPicture, OriginalPicture, RenderPicture };

// Gives the path behind the scheme, or a null string when the scheme is missing, nothing follows
// it, or the path is not a readable regular file. Callers therefore need only test for empty.
QString localFile(const QByteArray &text)
{
    if (!text.startsWith(kLocalScheme) || text.size() == kLocalScheme.size())
        return QString();
    const QString path = QString::fromUtf8(text.mid(kLocalScheme.size()));
    const QFileInfo file(path);
    return file.isFile() && file.isReadable() ? path : QString();
}

QSize evenSize(const QSize &size)
{
    // Clearing the lowest bit rounds down to even, and the floor of 2 keeps tiny sizes usable:
    // 721x577 becomes 720x576, and 1x1 becomes 2x2 rather than 0x0.
    return QSize(std::max(2, size.width() & ~1), std::max(2, size.height() & ~1));
}

// The profile the picture settings are read with: its frame is replaced by the preview's size.
COOutput previewProfile()
{
    COOutput output{};
    FixedText::write(output.outputFile, "ufile:/dev/null");
    output.streamSelection = OutputStreams::VideoOnly;
    output.width = 720;
    output.height = 576;
    output.frameRate = 25000;
    output.aspectNumerator = 4;
    output.aspectDenominator = 3;
    return output;
}

} // namespace

QFFPreviewWrapper::QFFPreviewWrapper(QObject *parent) : QObject(parent) {}

// The explicit reset matters: the picture slots are declared after m_player, so plain member
// destruction would remove them first, while the player's thread could still publish into them.
QFFPreviewWrapper::~QFFPreviewWrapper()
{
    // Joins the player's thread; its reports still queued die with this object.
    m_player.reset();
}

bool QFFPreviewWrapper::GetFileInfoAndThumbnail(const QString &path,
                                                AVFileMediaInfo *info,
                                                QSize thumbnailSize,
                                                QImage &thumbnail,
                                                bool &thumbnailValid,
                                                QString *reason)
{
    thumbnailValid = false;
    if (!info)
        return false;
    AVFileMediaInfo found;
    QImage picture;
    if (!FfMediaProbe::probe(path, found, thumbnailSize, &picture, reason))
        return false;
    *info = found;
    // A probe can succeed without yielding a picture. The function then still returns true, with
    // thumbnail untouched and thumbnailValid false.
    if (!picture.isNull()) {
        thumbnail = picture;
        thumbnailValid = true;
    }
    return true;
}

bool QFFPreviewWrapper::GetFileInfo(const QString &path, AVFileMediaInfo *info)
{
    if (!info)
        return false;
    AVFileMediaInfo found;
    if (!FfMediaProbe::probe(path, found, QSize(), nullptr))
        return false;
    *info = found;
    return true;
}

// Init and applyLive both come through here, so the first pictures and those after a live change
// are mapped by the same rules. It reads m_input, m_markFile and m_renderSize, which must be set
// beforehand.
bool QFFPreviewWrapper::pictureSettings(FfConvertSettings *settings) const
{
    QString reason;
    if (!buildConvertSettings(previewProfile(), m_input, m_markFile, settings, &reason)) {
        Log(kLogCategory, Scribbit::Error, "preview settings: %s", qPrintable(reason));
        return false;
    }
    // The profile's 720x576 frame served only to build the settings; pictures are rendered at the
    // preview's own size with square pixels.
    settings->width = m_renderSize.width();
    settings->height = m_renderSize.height();
    settings->sampleAspect = AVRational{1, 1};
    // The preview's callers give the watermark rectangle in rendered pixels already.
    const AVWaterMark &mark = m_input.watermark;
    if (!settings->watermarkFile.isEmpty())
        settings->watermarkRect = QRect(mark.x, mark.y, mark.width, mark.height);
    return true;
}

bool QFFPreviewWrapper::Init(bool withOriginal,
                             QSize sourceDisplay,
                             QSize outputDisplay,
                             QSize,
                             bool,
                             WId,
                             const CIInput *input)
{
    // Works once per object: an existing player makes it fail, while a failed call leaves m_player
    // null.
    if (m_player || !input)
        return false;
    CIInput record;
    std::memcpy(&record, input, sizeof record);
    // The watermark path is the caller's memory: keep a copy of the text, never the pointer.
    m_markFile = record.markFile ? QByteArray(record.markFile) : QByteArray();
    record.markFile = nullptr;
    m_input = record;

    FfPreviewSetup setup;
    const QString source = localFile(FixedText::read(record.path, kCIInputExternalAudioOffset));
    if (source.isEmpty()) {
        Log(kLogCategory, Scribbit::Error, "preview: \"%s\" is not a readable local file",
            FixedText::read(record.path, kCIInputExternalAudioOffset).constData());
        return false;
    }
    const bool hasVideo = record.mediaInfo.hasVideo != 0 && record.videoStreamId >= 0;
    const QByteArray added = externalAudioPath(record);
    // Added sound replaces the source's own. If its file cannot be read, the preview goes on
    // silently when there is a picture; without one, the check below makes Init fail.
    if (!added.isEmpty()) {
        setup.audioPath = localFile(added);
        setup.addedAudio = true;
        if (setup.audioPath.isEmpty())
            Log(kLogCategory, Scribbit::Error, "preview without sound: \"%s\" is not readable",
                added.constData());
    } else if (record.audioStreamId >= 0) {
        setup.audioPath = source;
    }
    setup.audioStreamId = record.audioStreamId;
    if (!hasVideo && setup.audioPath.isEmpty()) {
        Log(kLogCategory, Scribbit::Error, "preview: the record has neither picture nor sound");
        return false;
    }

    const QSize sourceSize(record.mediaInfo.width, record.mediaInfo.height);
    if (hasVideo) {
        setup.videoPath = source;
        setup.videoStreamId = record.videoStreamId;
        // The size falls back from outputDisplay to the source size and then to the fixed default.
        // With no output size and a 641x481 source, pictures are rendered at 640x480.
        QSize render = outputDisplay;
        if (render.isEmpty())
            render = sourceSize.isEmpty() ? kFallbackRenderSize : sourceSize;
        m_renderSize = setup.renderSize = evenSize(render);
        if (withOriginal) {
            const QSize original = sourceDisplay.isEmpty() ? sourceSize : sourceDisplay;
            if (!original.isEmpty())
                setup.originalSize = evenSize(original);
        }
        if (!pictureSettings(&setup.picture))
            return false;
    }
    // A negative sum starts at zero: a trim start of 5 with an offset of -8 gives 0. The order of
    // arguments also makes std::max return 0.0 for NaN, so for the start the finite check below
    // stops only positive infinity.
    setup.start = std::max(0.0, record.trimStart + record.timeOffset);
    setup.length = record.trimLength;
    setup.duration = record.mediaInfo.duration;
    if (!std::isfinite(setup.start) || !std::isfinite(setup.length))
        return false;
    setup.audioDelay = std::isfinite(record.effect.audio_delay) ? record.effect.audio_delay : 0;
    setup.loopAudio = record.effect.externalAudio != 0;
    setup.volume = std::clamp(record.effect.volume, 0, 512);

    FfPreviewReports reports;
    // These callbacks may run on the player's thread, so they only post work. With this as the
    // context object, Qt drops calls still queued when the object is destroyed.
    reports.started = [this] {
        QMetaObject::invokeMethod(
            this,
            [this] {
                // A start reported before a Stop() can be delivered after it. Without this test it
                // would set the state back to Playing.
                if (m_stopsPending > 0)
                    return;
                m_state = Playing;
                emit previewStarted();
            },
            Qt::QueuedConnection);
    };
    reports.paused = [this] {
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (m_stopsPending > 0)
                    return;
                m_state = Paused;
                emit previewPaused();
            },
            Qt::QueuedConnection);
    };
    reports.stopped = [this](bool atEnd, bool answersStop, const QString &) {
        QMetaObject::invokeMethod(
            this, [this, atEnd, answersStop] { onStopped(atEnd, answersStop); },
            Qt::QueuedConnection);
    };
    reports.progress = [this](int seconds) {
        QMetaObject::invokeMethod(
            this,
            [this, seconds] {
                // The position is kept up to date even while a stop is pending; only the signal is
                // held back.
                m_position = seconds;
                if (m_stopsPending == 0)
                    emit progressChanged(seconds);
            },
            Qt::QueuedConnection);
    };
    reports.render = [this](const QImage &image, double seconds) {
        publish(m_render, image, seconds, RenderPicture);
    };
    reports.original = [this](const QImage &image, double seconds) {
        publish(m_original, image, seconds, OriginalPicture);
    };
    reports.snapshot = [this](const QImage &image, double seconds) {
        publish(m_picture, image, seconds, SnapshotPicture);
    };
    m_position = int(setup.start);
    m_player = std::make_unique<FfPreviewPlayer>(setup, std::move(reports));
    return true;
}

// Only a report that answers a Stop() lowers the count; reaching the end of the range does not.
// After two Stop() calls the count is 2, so the first answer leaves 1 and the second sets Stopped,
// yet both emit. The signal comes last because its slot may delete this object.
void QFFPreviewWrapper::onStopped(bool atEnd, bool answersStop)
{
    if (answersStop && m_stopsPending > 0)
        --m_stopsPending;
    if (m_stopsPending == 0)
        m_state = Stopped;
    emit previewStopped(atEnd);
}

// Runs on the reporting thread. If three pictures arrive before the owner's event loop turns, the
// first posts the announcement and the other two just replace image and time, so one signal goes
// out with the third's time.
void QFFPreviewWrapper::publish(PictureSlot &slot, const QImage &image, double seconds, int kind)
{
    std::lock_guard<std::mutex> lock(slot.mutex);
    slot.image = image;
    slot.seconds = seconds;
    if (slot.announced)
        return;
    slot.announced = true;
    QMetaObject::invokeMethod(
        this,
        [this, &slot, kind] {
            double at;
            {
                // The lock must end before the signal is emitted: a slot that fetches the picture
                // locks the same non-recursive mutex and would deadlock. Clearing the flag here
                // lets the next picture post a new announcement.
                std::lock_guard<std::mutex> delivered(slot.mutex);
                slot.announced = false;
                at = slot.seconds;
            }
            // Snapshots are delivered even while a stop is pending, unlike rendered and source
            // pictures.
            if (m_stopsPending > 0 && kind != SnapshotPicture)
                return;
            if (kind == RenderPicture)
                emit gotOutputRender(at);
            else if (kind == OriginalPicture)
                emit gotOutputOriginal(at);
            else
                emit gotOutputPicture(at);
        },
        Qt::QueuedConnection);
}

// The slot is not emptied, so fetching again gives the same picture until a newer one replaces it.
// That may already have happened between the announcement and this call.
bool QFFPreviewWrapper::retrieve(PictureSlot &slot, QImage &picture)
{
    std::lock_guard<std::mutex> lock(slot.mutex);
    if (slot.image.isNull())
        return false;
    picture = slot.image;
    return true;
}

bool QFFPreviewWrapper::retrieveOutputPicture(QImage &picture)
{
    return retrieve(m_picture, picture);
}

bool QFFPreviewWrapper::retrieveOutputOriginal(QImage &picture)
{
    return retrieve(m_original, picture);
}

bool QFFPreviewWrapper::retrieveOutputRender(QImage &picture)
{
    return retrieve(m_render, picture);
}

bool QFFPreviewWrapper::applyLive()
{
    if (!m_player)
        return false;
    FfPreviewLive live;
    // An empty render size means a title without video, for which only the sound settings are
    // sent. If the picture settings cannot be built, the player keeps its former ones, volume
    // included.
    if (!m_renderSize.isEmpty() && !pictureSettings(&live.picture))
        return false;
    live.audioDelay = std::isfinite(m_input.effect.audio_delay) ? m_input.effect.audio_delay : 0;
    live.loopAudio = m_input.effect.externalAudio != 0;
    m_player->setLive(live);
    m_player->setVolume(std::clamp(m_input.effect.volume, 0, 512));
    return true;
}

bool QFFPreviewWrapper::SetEffect(const CIEffect *effect)
{
    if (!effect || !m_player)
        return false;
    m_input.effect = *effect;
    return applyLive();
}

bool QFFPreviewWrapper::SetCropAndZoom(const CICrop *crop, int zoomMode)
{
    if (!crop || !m_player)
        return false;
    m_input.crop = *crop;
    m_input.zoomMode = zoomMode;
    return applyLive();
}

bool QFFPreviewWrapper::SetWaterMark(const AVWaterMark *mark, const QString &markFile)
{
    if (!m_player)
        return false;
    if (mark && !markFile.isEmpty()) {
        m_input.watermark = *mark;
        m_input.watermark.reservedMarkFile = 0;
        m_markFile = markFile.toUtf8();
    } else {
        m_markFile.clear();
    }
    return applyLive();
}

bool QFFPreviewWrapper::Play()
{
    if (!m_player)
        return false;
    // Being in Playing is not enough to skip the call: after Stop() and Play() the state is
    // already Playing while the stop is still unanswered, so a further Play() is passed on.
    if (m_state == Playing && m_stopsPending == 0)
        return true;
    m_state = Playing;
    m_player->play();
    return true;
}

bool QFFPreviewWrapper::Pause()
{
    if (!m_player || m_state != Playing)
        return false;
    m_state = Paused;
    m_player->pause();
    return true;
}

bool QFFPreviewWrapper::Stop()
{
    // Until the answer arrives, this count mutes start, pause, progress and picture announcements
    // left over from before the stop.
    ++m_stopsPending;
    m_state = Stopped;
    if (m_player) {
        m_player->stop();
    } else {
        // Nothing plays, yet the caller waits for the report like after any stop.
        QMetaObject::invokeMethod(
            this, [this] { onStopped(false, true); }, Qt::QueuedConnection);
    }
    return true;
}

bool QFFPreviewWrapper::SeekNext()
{
    // The state is not changed here; it becomes Paused when the player's pause report is
    // delivered.
    if (!m_player || m_state == Stopped)
        return false;
    m_player->step();
    return true;
}

bool QFFPreviewWrapper::SeekPos(int seconds)
{
    if (!m_player)
        return false;
    m_player->seek(seconds);
    return true;
}

bool QFFPreviewWrapper::Snap()
{
    // True means only that the request was passed on; the picture comes later through the snapshot
    // report.
    if (!m_player)
        return false;
    m_player->snap();
    return true;
}

int QFFPreviewWrapper::GetProgress(int *seconds) const
{
    if (seconds)
        *seconds = m_position;
    return m_state;
}
