#pragma once

#include "widgetry_global.h"

#include <QImage>
#include <QWidget>

//! Shows video pictures as they arrive, or a still picture from a file. Pictures are drawn
//! at their display size (setInputVideo) or display aspect (setAspectRatio), scaled to fit the
//! frame area and centred; the rest of the frame is black. Subclasses that draw on top call
//! OvVideoViewer::paintEvent first and then use pictureRect().
class WIDGETRY_EXPORT OvVideoViewer : public QWidget
{
    Q_OBJECT

public:
    //! The spec's numbering: 1 is 4:3, 2 is 16:9, 0 keeps the picture's own shape.
    enum AspectRatio { AspectOriginal = 0, Aspect4x3 = 1, Aspect16x9 = 2 };
    Q_ENUM(AspectRatio)

    explicit OvVideoViewer(QWidget *parent = nullptr);

    //! The size pictures are displayed at (their display aspect); an empty size shows each
    //! picture with square pixels.
    void setInputVideo(const QSize &displaySize);
    QSize inputVideo() const { return m_inputVideo; }
    void setAspectRatio(AspectRatio aspect);
    AspectRatio aspectRatio() const { return m_aspect; }

    //! The display size of a picture of size picture shown at aspectNumerator:
    //! aspectDenominator (0:0 for square pixels), fitted into the frame area.
    QSize
    calcVideoHint(const QSize &picture, int aspectNumerator = 0, int aspectDenominator = 0) const;

    //! Forgets the last picture; the frame turns black.
    void ClearVideo();
    //! On: shows the picture in path instead of video; off (path empty): shows video again.
    void setShowStaticPicture(bool show, const QString &path = QString());
    bool isShowStaticPicture() const { return m_showStatic; }
    QImage currentImage() const { return m_image; }

    //! The area pictures are fitted into.
    QRect videoFrameRect() const;
    //! Where the current picture is drawn (QRect: right and bottom are inclusive).
    QRect pictureRect() const;
    bool isPictureRectValid() const { return pictureRect().isValid(); }

public slots:
    void onUpdateVideo(const QImage &image);

protected:
    void paintEvent(QPaintEvent *event) override;
    //! The size the shown picture should have before it is fitted into the frame area.
    QSize displaySizeOf(const QImage &image) const;
    //! Fits size into frame keeping its shape; subclasses may place pictures otherwise.
    virtual QRect placePicture(const QSize &displaySize, const QRect &frame) const;
    const QImage &shownImage() const { return m_showStatic ? m_staticImage : m_image; }

private:
    QImage m_image;
    QImage m_staticImage;
    QSize m_inputVideo;
    AspectRatio m_aspect = AspectOriginal;
    bool m_showStatic = false;
};
