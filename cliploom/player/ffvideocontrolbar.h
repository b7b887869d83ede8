#pragma once

#include "cliploom_global.h"

#include <QFrame>

class OvPlaySeekingBar;
class QSlider;
class QToolButton;

//! The preview player's second control bar, shown in its full-screen viewer. It only holds
//! its widgets; the player wires them.
class CLIPLOOM_EXPORT FfVideoControlBar : public QFrame
{
    Q_OBJECT

public:
    explicit FfVideoControlBar(QWidget *parent = nullptr);
    ~FfVideoControlBar() override;

    OvPlaySeekingBar *sliderPlayPos = nullptr;
    QToolButton *btnRestore = nullptr;
    QToolButton *btnPlay = nullptr;
    QToolButton *btnPause = nullptr;
    QToolButton *btnStepFrame = nullptr;
    QToolButton *btnStop = nullptr;
    QToolButton *btnSpeakerOn = nullptr;
    QToolButton *btnSpeakerOff = nullptr;
    QSlider *previewVolume = nullptr;
    QToolButton *btnSnapFolder = nullptr;
    QToolButton *btnSnap = nullptr;
    QToolButton *btnThumbnail = nullptr;

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslateUi();
};
