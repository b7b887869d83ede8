// The effect and trim pages of the title editor.
#include "duzovuvazazez.h"

#include "ovslider.h"
#include "ovtrimseekingbar.h"
#include "qffpreviewwrapper.h"

#include <QCheckBox>
#include <QLabel>
#include <QSpinBox>
#include <QTimeEdit>

namespace {

// Whole seconds since midnight, milliseconds dropped: 01:02:03 gives 3600 + 120 + 3 = 3723.
int secondsOf(const QTime &time)
{
    return time.hour() * 3600 + time.minute() * 60 + time.second();
}

// Reverse of secondsOf: 3723 gives "01:02:03". QTime wraps at midnight, so the text is exact for 0
// to 86399.
QString timeText(int seconds)
{
    return QTime(0, 0).addSecs(seconds).toString(QStringLiteral("hh:mm:ss"));
}

} // namespace

void DuZovuvAzazez::on_brightnessChanged(int value)
{
    sliderBrightness->setValue(value);
}

void DuZovuvAzazez::on_contrastChanged(int value)
{
    sliderContrast->setValue(value);
}

void DuZovuvAzazez::on_saturationChanged(int value)
{
    sliderSaturation->setValue(value);
}

void DuZovuvAzazez::on_hueChanged(int value)
{
    sliderHue->setValue(value);
}

void DuZovuvAzazez::on_volumeChanged(int value)
{
    outputVolume->setValue(value);
}

// Copies the whole page into the record on each call, whichever control changed, and brings the
// spin boxes in line with the sliders. The sliders are the source here, so a value must reach its
// slider before it can count.
void DuZovuvAzazez::on_effectChanged()
{
    previewVolumeSlider->setToolTip(tr("%1%").arg(previewVolumeSlider->value()));
    CIEffect &effect = m_record->effect;
    effect.brightness = sliderBrightness->value();
    effect.contrast = sliderContrast->value();
    effect.saturation = sliderSaturation->value();
    effect.hue = sliderHue->value();
    spxHue->setValue(sliderHue->value());
    spxContrast->setValue(sliderContrast->value());
    spxBrightness->setValue(sliderBrightness->value());
    spxSaturation->setValue(sliderSaturation->value());
    effect.deinterlace = chkDeinterlacing->isChecked() ? 1 : 0;
    spxOutputVolume->setValue(outputVolume->value());
    // The smallest volume that shows again as the same percentage: ceil(v * 256 / 100).
    const int scaled = outputVolume->value() * 256;
    // For 33 %, scaled is 8448, which gives 84 and a remainder, so 85 is stored. 85 * 100 / 256
    // shows as 33 again, while 84 would show as 32. 100 % gives exactly 256.
    effect.volume = scaled / 100 + (scaled % 100 ? 1 : 0);
    if (m_preview) {
        CIEffect forPreview = previewEffect();
        m_preview->SetEffect(&forPreview);
    }
}

// The record's effect with its volume scaled by the preview slider. It works on a copy, so
// listening more quietly never changes the volume that is stored for the title.
CIEffect DuZovuvAzazez::previewEffect() const
{
    CIEffect effect = m_record->effect;
    // With 256 in the record and the slider at 50, the preview gets 128. A disabled slider mutes
    // the preview.
    effect.volume = previewVolumeSlider->isEnabled()
                        ? previewVolumeSlider->value() * m_record->effect.volume / 100
                        : 0;
    return effect;
}

void DuZovuvAzazez::on_effectReset()
{
    sliderBrightness->setValue(0);
    sliderContrast->setValue(0);
    sliderSaturation->setValue(0);
    sliderHue->setValue(0);
    // The default follows the source: deinterlacing is on only for interlaced material.
    chkDeinterlacing->setChecked(m_record->mediaInfo.interlaced != 0);
    chkApplyToAll->setChecked(false);
    outputVolume->setValue(100);
    // Qt widgets emit no change signal when a value stays the same, so the record is written
    // explicitly here.
    on_effectChanged();
}

void DuZovuvAzazez::enableVideoEffect(bool on)
{
    for (QWidget *widget :
         {static_cast<QWidget *>(sliderBrightness), static_cast<QWidget *>(spxBrightness),
          static_cast<QWidget *>(sliderContrast), static_cast<QWidget *>(spxContrast),
          static_cast<QWidget *>(sliderHue), static_cast<QWidget *>(spxHue),
          static_cast<QWidget *>(sliderSaturation), static_cast<QWidget *>(spxSaturation),
          static_cast<QWidget *>(chkDeinterlacing)})
        widget->setEnabled(on);
}

// Moves the start and keeps the end where it is, so the length takes up the difference: with start
// 10 and length 20, a new start of 15 asks for length 15.
void DuZovuvAzazez::on_trimStartChanged(const QTime &time)
{
    const int s = secondsOf(time);
    const int start = int(m_record->trimStart);
    const int end = start + int(m_record->trimLength);
    // At least one second must remain: with the end at 30, an entry of 30 or more goes back to 29.
    if (s + 1 > end) {
        setTime(tmTrimStart, end - 1);
        return;
    }
    if (s != start) {
        // The start is stored before the length box is set, because on_trimLengthChanged checks
        // the length against the stored start. Going from 10 back to 5 with the end at a duration
        // of 30, length 25 would fail against the old start and be cut to 20.
        m_record->trimStart = s;
        trimSeekingBar->onTrimStartChanged(s);
        setTime(tmTrimLength, end - s);
    }
}

// The record holds no end, only start and length, so a new end is turned into a length: start 10
// and end 25 give 15.
void DuZovuvAzazez::on_trimEndChanged(const QTime &time)
{
    const int e = secondsOf(time);
    const int start = int(m_record->trimStart);
    const int end = start + int(m_record->trimLength);
    if (e - 1 < start) {
        setTime(tmTrimEnd, start + 1);
        return;
    }
    if (e != end) {
        setTime(tmTrimLength, e - start);
        trimSeekingBar->onTrimEndChanged(e);
    }
}

// The box handler that stores the length. It keeps the length between 1 and duration - start: with
// start 10 and duration 60, an entry of 55 becomes 50.
void DuZovuvAzazez::on_trimLengthChanged(const QTime &time)
{
    const int l = secondsOf(time);
    const int start = int(m_record->trimStart);
    const int length = int(m_record->trimLength);
    const int duration = int(m_record->mediaInfo.duration);
    if (l + start > duration) {
        setTime(tmTrimLength, duration - start);
        return;
    }
    if (l < 1) {
        setTime(tmTrimLength, 1);
        return;
    }
    if (l != length) {
        // Stored before the end box is set: on_trimEndChanged then works out the same end from the
        // record and stops, which ends the round between the boxes.
        m_record->trimLength = l;
        setTime(tmTrimEnd, start + l);
        UpdateTrimRange();
        trimSeekingBar->onTrimLengthChanged(l);
    }
}

void DuZovuvAzazez::onTrimStartChanged(int seconds)
{
    // on_trimStartChanged stores the start before it tells the bar, so the same second coming back
    // ends here without another seek.
    if (seconds == int(m_record->trimStart))
        return;
    setTime(tmTrimStart, seconds);
    if (m_preview)
        m_preview->SeekPos(seconds);
}

void DuZovuvAzazez::onTrimEndChanged(int seconds)
{
    if (seconds == int(m_record->trimStart) + int(m_record->trimLength))
        return;
    setTime(tmTrimEnd, seconds);
    if (m_preview)
        m_preview->SeekPos(seconds);
}

void DuZovuvAzazez::on_trimStart()
{
    int position = 0;
    // When GetProgress returns 0 there is no position to take, and the box keeps its time.
    if (m_preview && m_preview->GetProgress(&position) != 0)
        setTime(tmTrimStart, position);
}

void DuZovuvAzazez::on_trimEnd()
{
    int position = 0;
    if (m_preview && m_preview->GetProgress(&position) != 0)
        setTime(tmTrimEnd, position);
}

void DuZovuvAzazez::UpdateTrimRange()
{
    const int start = int(m_record->trimStart);
    labelTrimStart->setText(tr("%1").arg(timeText(start)));
    labelTrimEnd->setText(tr("%1").arg(timeText(int(m_record->trimLength) + start)));
}

void DuZovuvAzazez::on_trimChanged()
{
    UpdateTrimRange();
}

void DuZovuvAzazez::on_trimReset()
{
    const int duration = int(m_record->mediaInfo.duration);
    // The start goes first: while an old start of 10 is still stored, a length of 60 for a 60
    // second title would be cut to 50.
    setTime(tmTrimStart, 0);
    setTime(tmTrimEnd, duration);
    setTime(tmTrimLength, duration);
    UpdateTrimRange();
}
