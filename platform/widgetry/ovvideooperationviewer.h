#pragma once

#include "ovvideoviewer.h"

//! A video viewer with a focus rectangle over the picture (a crop or a watermark area) that
//! the user moves and resizes with the mouse. The rectangle lives in "logic" pixels, the
//! pixels of the picture as the caller knows it (source pixels), whatever size it is shown at.
class WIDGETRY_EXPORT OvVideoOperationViewer : public OvVideoViewer
{
    Q_OBJECT

public:
    //! How pictures fill the frame area.
    enum ResizeMode { ResizeNone = 0, ResizeStretch = 1, ResizeKeepAspect = 2 };

    explicit OvVideoOperationViewer(QWidget *parent = nullptr);

    void setResizeMode(int mode);
    int resizeMode() const { return m_resizeMode; }
    //! calcVideoHint as this viewer's resize mode places pictures.
    QSize calcVideoHintEx(const QSize &picture, int aspectNumerator, int aspectDenominator) const;

    //! The picture's size in logic pixels, the focus rectangle in them, and the smallest
    //! rectangle the user may make. The rectangle is clamped into the picture.
    void setLogicVideo(const QSize &logicSize, const QRect &focus, const QSize &minSize);
    QSize logicVideo() const { return m_logicSize; }
    QRect focusRect() const { return m_focus; }

    //! Darkens the picture outside the rectangle.
    void setMaskUnfocusZone(bool mask);
    void setShowFocusZone(bool show);
    bool isShowFocusZone() const { return m_showFocus; }

    //! Keeps the rectangle's width:height at width:height logic pixels while it is resized.
    //! With keepCurrent false the rectangle is made to fit the proportion at once (and
    //! focusRectChanged reports it); with true it stays until the next resize.
    void setFocusZoneKeepAspectRatioByLogic(bool keep, int width, int height, bool keepCurrent);
    //! The same for a proportion as displayed (16:9 on the screen), which differs from the
    //! logic one when pixels are not square.
    void
    setFocusZoneKeepAspectRatioByView(bool keep, int ratioWidth, int ratioHeight, bool keepCurrent);
    bool isKeepingAspectRatio() const { return m_keepAspect; }

    //! The focus rectangle in widget coordinates.
    QRect focusViewRect() const;

public slots:
    //! Requests from the caller, in logic pixels: the rectangle moves to the new left or top,
    //! or takes the new width or height (the other one follows when the proportion is kept).
    //! A request that would leave the picture or go below the smallest size is refused. These
    //! do not emit focusRectChanged: the caller already knows.
    void onFocusLeftChanged(int left);
    void onFocusTopChanged(int top);
    void onFocusWidthChanged(int width);
    void onFocusHeightChanged(int height);

signals:
    //! The user moved or resized the rectangle (logic pixels).
    void focusRectChanged(const QRect &rect);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    QRect placePicture(const QSize &displaySize, const QRect &frame) const override;

private:
    enum Edge { None = 0, Left = 1, Right = 2, Top = 4, Bottom = 8, Move = 16 };

    bool accepts(const QRect &rect) const;
    //! Makes rect the focus zone when it is accepted.
    bool takeFocus(const QRect &rect);
    QRect conformed(const QRect &rect) const;
    int heightFor(int width) const;
    int widthFor(int height) const;
    QPointF toLogic(const QPointF &viewPoint) const;
    int hitTest(const QPoint &viewPoint) const;
    void updateCursor(int edges);
    QRect draggedRect(const QPointF &logicPoint) const;
    bool interactive() const;

    int m_resizeMode = ResizeKeepAspect;
    QSize m_logicSize;
    QRect m_focus;
    QSize m_minSize{1, 1};
    bool m_maskUnfocus = false;
    bool m_showFocus = true;
    bool m_keepAspect = false;
    double m_ratio = 0; // logic width / height

    int m_dragEdges = None;
    QPointF m_dragStart;
    QRect m_dragStartRect;
};
