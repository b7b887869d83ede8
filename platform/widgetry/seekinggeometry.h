/*
 * Asks the slider's style for the groove and handle rectangles and converts between values and the
 * x of the handle's centre. The rectangles are taken once, in the constructor, so build a new
 * object after the slider's size or style changes, and do not let it outlive the slider.
 */
#pragma once

#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>

// Where values sit along a horizontal slider's groove, as the style draws its handle.
class SeekingGeometry
{
public:
    explicit SeekingGeometry(const QSlider *slider) : m_slider(slider)
    {
        // initFrom fills just the general widget state; the slider's own fields follow and must be
        // set before the style is asked.
        m_option.initFrom(slider);
        m_option.subControls = QStyle::SC_None;
        m_option.activeSubControls = QStyle::SC_None;
        m_option.orientation = slider->orientation();
        m_option.maximum = slider->maximum();
        m_option.minimum = slider->minimum();
        m_option.tickPosition = slider->tickPosition();
        m_option.tickInterval = slider->tickInterval();
        m_option.upsideDown = slider->invertedAppearance();
        m_option.direction = slider->layoutDirection();
        m_option.sliderPosition = slider->sliderPosition();
        m_option.sliderValue = slider->value();
        m_option.singleStep = slider->singleStep();
        m_option.pageStep = slider->pageStep();
        m_groove = slider->style()->subControlRect(QStyle::CC_Slider, &m_option,
                                                   QStyle::SC_SliderGroove, slider);
        m_handle = slider->style()->subControlRect(QStyle::CC_Slider, &m_option,
                                                   QStyle::SC_SliderHandle, slider);
    }

    // The centre stays half a handle inside each end: groove 200 and handle 20 leave 180. At least
    // 1, even for a groove no wider than the handle.
    int span() const { return qMax(1, m_groove.width() - m_handle.width()); }
    int xOf(int value) const
    {
        return m_groove.left() + m_handle.width() / 2 +
               QStyle::sliderPositionFromValue(m_slider->minimum(), m_slider->maximum(), value,
                                               span(), m_option.upsideDown);
    }
    // The reverse of xOf; an x beyond either end gives the value at that end.
    int valueAt(int x) const
    {
        return QStyle::sliderValueFromPosition(m_slider->minimum(), m_slider->maximum(),
                                               x - m_groove.left() - m_handle.width() / 2, span(),
                                               m_option.upsideDown);
    }
    QRect groove() const { return m_groove; }

private:
    const QSlider *m_slider;
    QStyleOptionSlider m_option;
    QRect m_groove;
    QRect m_handle;
};
