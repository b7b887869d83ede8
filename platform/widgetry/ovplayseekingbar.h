#pragma once

#include "widgetry_global.h"

#include <QSlider>

//! A play position bar whose handle the user can only move within a usable range (the
//! trimmed part of a title), shown as a band under the groove.
class WIDGETRY_EXPORT OvPlaySeekingBar : public QSlider
{
    Q_OBJECT

public:
    explicit OvPlaySeekingBar(QWidget *parent = nullptr);
    explicit OvPlaySeekingBar(Qt::Orientation orientation, QWidget *parent = nullptr);

    //! from..to within the range; an empty or reversed range means the whole range.
    void setUsableRange(int from, int to);
    int usableMinimum() const;
    int usableMaximum() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void keepWithinUsableRange();

    int m_usableFrom = 0;
    int m_usableTo = -1;
};
