/*
 * Both constructors end in the oriented one, which sets the tick defaults.
 */
#include "ovslider.h"

OvSlider::OvSlider(QWidget *parent) : OvSlider(Qt::Horizontal, parent) {}

OvSlider::OvSlider(Qt::Orientation orientation, QWidget *parent) : QSlider(orientation, parent)
{
    setTickPosition(QSlider::TicksAbove);
    setTickInterval(25);
}
