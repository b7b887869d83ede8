#pragma once

#include "widgetry_global.h"

#include <QSlider>

//! The product's slider: ticks above the groove every 25 steps unless set otherwise.
class WIDGETRY_EXPORT OvSlider : public QSlider
{
    Q_OBJECT

public:
    explicit OvSlider(QWidget *parent = nullptr);
    explicit OvSlider(Qt::Orientation orientation, QWidget *parent = nullptr);
};
