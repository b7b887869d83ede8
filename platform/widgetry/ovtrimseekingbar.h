#pragma once

#include "widgetry_global.h"

#include <QSlider>

//! A play position bar with two trim markers under the groove, in the same units as the
//! range (seconds). The user drags the markers; the caller moves them with the slots.
class WIDGETRY_EXPORT OvTrimSeekingBar : public QSlider
{
    Q_OBJECT

public:
    explicit OvTrimSeekingBar(QWidget *parent = nullptr);
    explicit OvTrimSeekingBar(Qt::Orientation orientation, QWidget *parent = nullptr);

    //! Places both markers (clamped into the range, start not after end); markersShown 0
    //! hides them, any other value shows them.
    void setTrimStartEnd(int start, int end, int markersShown = 1);
    int trimStart() const { return m_trimStart; }
    int trimEnd() const { return m_trimEnd; }
    bool isTrimMarkersShown() const { return m_markersShown; }

    //! Where a marker is drawn (its tip, in widget coordinates).
    int markerX(int value) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

public slots:
    //! The caller's changes: they move the markers and emit nothing. The end follows a
    //! start put after it, and the start an end put before it.
    void onTrimStartChanged(int start);
    void onTrimEndChanged(int end);
    void onTrimLengthChanged(int length);

signals:
    //! The user dragged a marker.
    void trimStartChanged(int start);
    void trimEndChanged(int end);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    enum class Marker { None, Start, End };
    Marker markerAt(const QPoint &point) const;
    int bounded(int value) const { return qBound(minimum(), value, maximum()); }

    int m_trimStart = 0;
    int m_trimEnd = 0;
    bool m_markersShown = true;
    Marker m_dragging = Marker::None;
};
