/*
 * Draws subtitles and a draggable red position line over the video picture. Setting a subtitle
 * track starts a background read of its cues; the result returns through a watcher to the
 * renderer, which is asked for the subtitle at the time of a shown frame. That subtitle is stored
 * under m_lock and painted just above the line. The line's height is kept in rows of the track's
 * output picture and converted to widget pixels and back, so it survives a resize.
 */
#include "ovvideoviewer_dwr.h"

#include <scribbit.h>
#include <trackinfo.h>

#include <cooutput.h>

#include <QMouseEvent>
#include <QMutexLocker>
#include <QPainter>
#include <QPromise>
#include <QtConcurrent>

#include <algorithm>
#include <cmath>

namespace {

constexpr char kLogCategory[] = "Discwright";
constexpr double kDragTolerance = 1e-12;

bool samePoint(const QPointF &a, const QPointF &b)
{
    return std::abs(a.x() - b.x()) <= kDragTolerance && std::abs(a.y() - b.y()) <= kDragTolerance;
}

} // namespace

OvVideoViewer_dwr::OvVideoViewer_dwr(QWidget *parent) : OvVideoViewer(parent)
{
    // Without tracking, moves arrive only while a button is down, and the cursor could not change
    // when hovering over the line.
    setMouseTracking(true);
}

OvVideoViewer_dwr::~OvVideoViewer_dwr()
{
    // Drops any read under way first, so that its finished signal cannot reach a half-destroyed
    // viewer.
    forgetSubtitles();
    clearSubtitle();
    m_track = nullptr;
}

// Returns 0 without a track or an output; callers that divide by the height must test for it
// first.
int OvVideoViewer_dwr::trackOutputHeight() const
{
    return m_track && m_track->output ? m_track->output->height : 0;
}

// Keeps the pointer without owning the track, so the track must stay alive until another one is
// set or forgetTrack() is called. Null is ignored and leaves the current track in place.
void OvVideoViewer_dwr::setSubtitleTrack(TrackInfo *track)
{
    if (!track)
        return;
    m_track = track;
    m_subtitleMode = PictureMode;
    m_frameShown = false;
    if (track->kind == TrackOwnAudio || track->kind == TrackAddedAudio) {
        forgetSubtitles();
        m_overlayActive = false;
        update();
        return;
    }
    m_overlayActive = true;
    // The stored fraction counts up from the bottom, the position counts rows down from the top: a
    // fraction of 0.25 on a 480-row output gives row 360.
    m_verticalPosition = int((1.0 - track->subtitleVerticalPosition) * trackOutputHeight());
    clearSubtitle();
    // The cues depend only on where they are read from: the same subtitles set again (Play sets
    // the title's tracks once more) keep the cues held or the read under way.
    const SubtitleTrackOpt::Source source = SubtitleTrackOpt::sourceOf(*track);
    // The two flags matter because forgetSubtitles() resets m_cueSource to a default value;
    // equality alone would not prove that cues exist or are coming. A read still running needs no
    // rebinding, since onSubtitlesRead() uses the m_track of that moment.
    if (source == m_cueSource && (m_cuesHeld || m_cueRead)) {
        if (m_cuesHeld)
            m_renderer.setCues(track, m_renderer.cues());
        update();
        return;
    }
    forgetSubtitles();
    startReadingSubtitles(source);
    update();
}

void OvVideoViewer_dwr::startReadingSubtitles(const SubtitleTrackOpt::Source &source)
{
    // Reading a stream of the title's file demuxes the whole file: a worker reads from a copy of
    // where the subtitles are and hands back the cues as a value, so the track may change or go
    // meanwhile.
    m_cueSource = source;
    auto *read = new QFutureWatcher<SubtitleCues>(this);
    m_cueRead = read;
    connect(read, &QFutureWatcherBase::finished, this, [this, read] { onSubtitlesRead(read); });
    read->setFuture(QtConcurrent::run([source](QPromise<SubtitleCues> &promise) {
        SubtitleCues cues;
        // A failed read adds no result, which onSubtitlesRead() recognises by a result count of 0.
        if (SubtitleTrackOpt::readCues(source, cues, [&promise] { return promise.isCanceled(); }))
            promise.addResult(std::move(cues));
    }));
}

// Cancels the pending read and empties the renderer, but leaves the subtitle on show;
// clearSubtitle() handles that.
void OvVideoViewer_dwr::forgetSubtitles()
{
    if (m_cueRead) {
        // The read ends at its next look at the flag; what it finds goes nowhere.
        m_cueRead->disconnect(this);
        m_cueRead->cancel();
        m_cueRead->deleteLater();
        m_cueRead = nullptr;
    }
    m_renderer.Release();
    m_cueSource = SubtitleTrackOpt::Source();
    m_cuesHeld = false;
    m_subtitleEndTime = 0;
}

void OvVideoViewer_dwr::onSubtitlesRead(QFutureWatcher<SubtitleCues> *read)
{
    read->deleteLater();
    // Only the watcher in m_cueRead is current; a result from any other would belong to an earlier
    // source.
    if (read != m_cueRead || !m_track)
        return; // a read given up
    m_cueRead = nullptr;
    m_cuesHeld = true; // none when they could not be read: the track has no subtitles to show
    QFuture<SubtitleCues> future = read->future();
    if (!future.isCanceled() && future.resultCount() > 0)
        m_renderer.setCues(m_track, future.takeResult());
    m_subtitleEndTime = m_renderer.retriveEndTime();
    // The frame shown meanwhile gets its subtitle now rather than at the next frame.
    if (m_overlayActive && m_frameShown) {
        showSubtitleAt(m_frameSeconds);
        update();
    }
    emit subtitlesRead();
}

void OvVideoViewer_dwr::forgetTrack()
{
    forgetSubtitles();
    m_frameShown = false;
    clearSubtitle();
    m_track = nullptr;
    m_overlayActive = false;
    m_lineVisible = false;
    update();
}

// Hides the picture by flag only and keeps the image, so readers must test m_noPicture as well as
// isNull().
void OvVideoViewer_dwr::clearSubtitle()
{
    QMutexLocker locker(&m_lock);
    m_noPicture = true;
    m_subtitleText.clear();
}

QString OvVideoViewer_dwr::subtitleText() const
{
    QMutexLocker locker(&m_lock);
    return m_subtitleText;
}

bool OvVideoViewer_dwr::hasSubtitlePicture() const
{
    QMutexLocker locker(&m_lock);
    return !m_noPicture && !m_subtitlePicture.isNull();
}

void OvVideoViewer_dwr::setPositionLineVisible(bool visible)
{
    m_lineVisible = visible;
    update();
}

// The width scales the text font in paintEvent(); while it is 0 the font is used unscaled.
void OvVideoViewer_dwr::setOutputFrameSize(int width, int height)
{
    m_outputWidth = width;
    m_outputHeight = height;
}

void OvVideoViewer_dwr::updatePositionLine()
{
    const int outputHeight = trackOutputHeight();
    if (!m_track || outputHeight <= 0 || !isPictureRectValid())
        return;
    const QRect picture = pictureRect();
    // Scales output rows to widget pixels: row 288 of 576, in a picture 360 high starting at 10,
    // gives 10 + 360 * 288 / 576 = 190. Multiplying first keeps the integer division from losing
    // the fraction.
    int y = picture.top() + picture.height() * m_verticalPosition / outputHeight;
    if (y <= picture.top())
        y = picture.top() + 1;
    if (y >= picture.bottom())
        y = picture.bottom();
    // QRect includes both corner points, so the line is two pixels high and leaves one pixel free
    // at either side. The picture area is remembered so that onUpdateVideo() can tell when the
    // line needs placing again.
    m_lineRect = QRect(QPoint(1, y), QPoint(videoFrameRect().width() - 2, y + 1));
    m_linePicture = picture;
    update();
}

// Places the subtitle directly above lineTop. Picture mode reads the shared image, so the caller
// must hold m_lock; text mode does not touch it.
void OvVideoViewer_dwr::layoutSubtitleRect(int lineTop)
{
    const QRect picture = pictureRect();
    if (m_subtitleMode == PictureMode) {
        if (m_noPicture || m_subtitlePicture.isNull())
            return;
        const int w = m_subtitlePicture.width();
        const int h = m_subtitlePicture.height();
        const int x = picture.left() + (picture.width() - w) / 2;
        m_subtitleRect = QRect(QPoint(x, lineTop - h), QPoint(x + w, lineTop));
    } else {
        m_subtitleRect = QRect(picture.topLeft(), QPoint(picture.right(), lineTop - 1));
    }
}

void OvVideoViewer_dwr::onUpdateVideo(const QImage &image, double seconds)
{
    OvVideoViewer::onUpdateVideo(image);
    if (!m_overlayActive)
        return;
    // The first frame (or one of another size) gives the picture area the line belongs in.
    if (m_dragMode == 0 && isPictureRectValid() && pictureRect() != m_linePicture)
        updatePositionLine();
    // With a first frame at 12.0 s, a later one at 14.5 s asks the renderer for the subtitle at
    // 2.5 s.
    if (m_resetTimeBase) {
        m_timeBase = seconds;
        m_resetTimeBase = false;
    }
    m_frameShown = true;
    m_frameSeconds = seconds;
    showSubtitleAt(seconds);
}

void OvVideoViewer_dwr::showSubtitleAt(double seconds)
{
    // Subtitles run on the title's kept part: the first frame after a start is its time 0.
    const QRect picture = pictureRect();
    SubtitleOutput result;
    if (!m_renderer.getOutputSubtitle(seconds - m_timeBase, picture.size(), result)) {
        clearSubtitle();
        return;
    }
    m_subtitleMode = result.type == SubtitleTrackOpt::PictureOutput ? PictureMode : TextMode;
    // Emitted before the lock is taken, so a directly connected slot may call subtitleText()
    // without meeting a lock held here.
    emit enableTextFontChanged(m_subtitleMode == TextMode);
    QMutexLocker locker(&m_lock);
    if (!result.picture.isNull()) {
        m_subtitlePicture = result.picture.copy();
        m_noPicture = false;
    }
    if (!result.text.isEmpty())
        m_subtitleText = QString::fromUtf8(result.text);
}

void OvVideoViewer_dwr::onTextFontChanged(QFont &font)
{
    m_font = font;
}

void OvVideoViewer_dwr::onPenColorChanged(QColor &color)
{
    m_penColor = color;
}

void OvVideoViewer_dwr::onVerticalPosChanged(int &position)
{
    m_verticalPosition = position;
    updatePositionLine();
}

void OvVideoViewer_dwr::paintEvent(QPaintEvent *event)
{
    OvVideoViewer::paintEvent(event);
    if (!m_overlayActive)
        return;
    QPainter painter(this);
    const int lineTop = m_lineRect.top();
    if (m_subtitleMode == PictureMode) {
        // Held through the drawing, because both the layout and drawImage() read the shared
        // picture.
        QMutexLocker locker(&m_lock);
        if (!m_noPicture && !m_subtitlePicture.isNull()) {
            layoutSubtitleRect(lineTop);
            painter.setClipRect(m_subtitleRect);
            painter.drawImage(m_subtitleRect, m_subtitlePicture);
        }
    } else if (m_subtitleMode == TextMode) {
        layoutSubtitleRect(lineTop);
        QFont font = m_font;
        // For example, a 40-point font chosen for a 720-wide output is drawn at 20 points in a
        // picture 360 wide.
        if (m_outputWidth != 0 && font.pointSize() > 0) {
            // The font is chosen for the disc's picture: scaled to the shown one, never to 0.
            const int points = font.pointSize() * pictureRect().width() / m_outputWidth;
            font.setPointSize(std::max(1, points));
        }
        painter.setFont(font);
        painter.setPen(m_penColor);
        painter.setClipRect(m_subtitleRect);
        QString text;
        {
            // The text is copied out in a short scope, so the lock is free again while it is
            // drawn.
            QMutexLocker locker(&m_lock);
            text = m_subtitleText;
        }
        painter.drawText(m_subtitleRect, Qt::AlignHCenter | Qt::AlignBottom, text);
    } else {
        Log(kLogCategory, Scribbit::Error, "Unknown subtitle type: %d", m_subtitleMode);
    }
    if (m_lineVisible) {
        // The clip confines the fill to the line, although the rectangle passed is the whole
        // widget.
        painter.setClipRect(m_lineRect);
        painter.fillRect(rect(), QColor(255, 0, 0));
    }
}

void OvVideoViewer_dwr::resizeEvent(QResizeEvent *event)
{
    OvVideoViewer::resizeEvent(event);
    if (m_dragMode == 0)
        updatePositionLine(); // the picture moved: the line stays on the same subtitle row
}

void OvVideoViewer_dwr::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // m_dragMode is 1 while the line is being dragged and 0 otherwise; a left press away from the
    // line starts nothing.
    if (m_lineRect.contains(event->position().toPoint()) || m_dragMode == 1) {
        m_dragMode = 1;
        m_lastDragPoint = event->position();
        setCursor(Qt::SizeVerCursor);
        event->accept();
    }
}

void OvVideoViewer_dwr::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragMode == 1)
        dragPositionLine(event->position());
    else if (m_lineRect.contains(event->position().toPoint()))
        setCursor(Qt::SizeVerCursor);
    else
        unsetCursor();
    event->accept();
}

void OvVideoViewer_dwr::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_dragMode != 1) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // The last movement must be applied before m_dragMode is cleared, since dragPositionLine()
    // ignores calls outside a drag.
    dragPositionLine(event->position());
    m_followsPositionUpdates = true;
    m_dragMode = 0;
    unsetCursor();
    event->accept();
}

// Moves the line by the distance from the last point that moved it and reports the new row through
// VerticalPosChanged. The point is first clamped to the picture, so a pointer far outside takes
// the line no further than the edge.
void OvVideoViewer_dwr::dragPositionLine(const QPointF &point)
{
    const QRect picture = pictureRect();
    QPointF p = point;
    p.setY(std::clamp<double>(p.y(), picture.top(), picture.bottom()));
    if (m_dragMode != 1 || samePoint(p, m_lastDragPoint))
        return;
    const int dy = int(p.y() - m_lastDragPoint.y());
    // m_lastDragPoint stays as it is here, so small moves add up: two steps of 0.6 pixel give 1.2,
    // and the line then moves by 1.
    if (dy == 0)
        return;
    const int lineTop = m_lineRect.top();
    int top = lineTop + dy;
    if (top < picture.top())
        top = picture.top();
    else if (top > picture.bottom())
        top = picture.bottom() - 1;
    if (top == lineTop)
        return;
    m_lastDragPoint = p;
    m_lineRect.moveTop(top);
    update();
    const int outputHeight = trackOutputHeight();
    if (m_track && outputHeight > 0 && picture.height() > 0) {
        // The inverse of updatePositionLine(): a top of 190 in a picture 360 high starting at 10
        // gives 180 * 576 / 360 = row 288.
        int position = (top - picture.top()) * outputHeight / picture.height();
        m_verticalPosition = position;
        m_followsPositionUpdates = false;
        emit VerticalPosChanged(position);
    }
}
