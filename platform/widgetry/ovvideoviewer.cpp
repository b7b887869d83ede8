/*
 * Keeps the latest video frame and an optional still picture, and paints one of them over black.
 * The setters store their value and ask for a repaint. No geometry is cached: pictureRect works it
 * out on each call through displaySizeOf and the virtual placePicture, so a subclass that places
 * pictures differently changes painting and pictureRect together.
 */
#include "ovvideoviewer.h"

#include <QPainter>

OvVideoViewer::OvVideoViewer(QWidget *parent) : QWidget(parent)
{
    // Qt does not erase the background then, so paintEvent must cover the whole widget; its black
    // fill does.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void OvVideoViewer::setInputVideo(const QSize &displaySize)
{
    m_inputVideo = displaySize;
    update();
}

void OvVideoViewer::setAspectRatio(AspectRatio aspect)
{
    m_aspect = aspect;
    update();
}

QSize OvVideoViewer::calcVideoHint(const QSize &picture,
                                   int aspectNumerator,
                                   int aspectDenominator) const
{
    if (picture.isEmpty())
        return QSize();
    QSize display = picture;
    if (aspectNumerator > 0 && aspectDenominator > 0)
        display = QSize(qRound(double(picture.height()) * aspectNumerator / aspectDenominator),
                        picture.height());
    const QSize frame = videoFrameRect().size();
    if (frame.isEmpty())
        return display;
    return display.scaled(frame, Qt::KeepAspectRatio);
}

void OvVideoViewer::ClearVideo()
{
    m_image = QImage();
    update();
}

void OvVideoViewer::setShowStaticPicture(bool show, const QString &path)
{
    m_showStatic = show;
    // A file that cannot be loaded gives a null image, which paints as black.
    m_staticImage = show && !path.isEmpty() ? QImage(path) : QImage();
    update();
}

void OvVideoViewer::onUpdateVideo(const QImage &image)
{
    m_image = image;
    // Frames are stored behind the still picture too, so video resumes with the latest one.
    if (!m_showStatic)
        update();
}

QRect OvVideoViewer::videoFrameRect() const
{
    return rect();
}

QSize OvVideoViewer::displaySizeOf(const QImage &image) const
{
    if (image.isNull())
        return QSize();
    // A still picture keeps its own shape, whatever display size or aspect the video has.
    if (m_showStatic)
        return image.size();
    QSize display = m_inputVideo.isEmpty() ? image.size() : m_inputVideo;
    // The aspect replaces the width and keeps the height: 576 lines give 768 for 4:3 and 1024 for
    // 16:9.
    if (m_aspect == Aspect4x3)
        display.setWidth(display.height() * 4 / 3);
    else if (m_aspect == Aspect16x9)
        display.setWidth(display.height() * 16 / 9);
    return display;
}

QRect OvVideoViewer::placePicture(const QSize &displaySize, const QRect &frame) const
{
    if (displaySize.isEmpty() || frame.isEmpty())
        return QRect();
    QRect placed(QPoint(), displaySize.scaled(frame.size(), Qt::KeepAspectRatio));
    placed.moveCenter(frame.center());
    return placed;
}

QRect OvVideoViewer::pictureRect() const
{
    return placePicture(displaySizeOf(shownImage()), videoFrameRect());
}

void OvVideoViewer::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    const QImage &image = shownImage();
    const QRect target = pictureRect();
    if (image.isNull() || !target.isValid())
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, image);
}
