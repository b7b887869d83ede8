/*
 * Builds a control bar in code: a seeking bar on top, and below it a row of buttons with a volume
 * slider. The constructor creates and names the widgets, and retranslateUi then gives them their
 * texts and tooltips. A language change runs retranslateUi again, so texts belong there and not in
 * the constructor.
 */
#include "ffvideocontrolbar.h"

#include "ovplayseekingbar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Buttons appear from left to right in the order of the calls. The object name lets style sheets
// and findChild reach the button.
QToolButton *barButton(QWidget *parent, const char *name, QHBoxLayout *row)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    row->addWidget(button);
    return button;
}

// Makes a new spacer on each call, because a layout takes ownership of the item it is given and
// would delete a shared one twice.
QSpacerItem *expanding()
{
    return new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
}

} // namespace

FfVideoControlBar::FfVideoControlBar(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("FfVideoControlBar"));
    resize(522, 49);
    auto *verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    sliderPlayPos = new OvPlaySeekingBar(Qt::Horizontal, this);
    sliderPlayPos->setObjectName(QStringLiteral("sliderPlayPos"));
    verticalLayout->addWidget(sliderPlayPos);
    // Created without a parent: addLayout below hands it to the vertical layout, which then owns
    // it.
    auto *horizontalLayout_2 = new QHBoxLayout;
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    verticalLayout->addLayout(horizontalLayout_2);
    auto *horizontalLayout = new QHBoxLayout;
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    // The spacers on both sides take up spare width, so the controls stay together in the middle
    // of a wide bar.
    horizontalLayout_2->addItem(expanding());
    horizontalLayout_2->addLayout(horizontalLayout);
    horizontalLayout_2->addItem(expanding());

    btnRestore = barButton(this, "btnRestore", horizontalLayout);
    btnPlay = barButton(this, "btnPlay", horizontalLayout);
    btnPause = barButton(this, "btnPause", horizontalLayout);
    btnStepFrame = barButton(this, "btnStepFrame", horizontalLayout);
    btnStop = barButton(this, "btnStop", horizontalLayout);
    horizontalLayout->addItem(expanding());
    btnSpeakerOn = barButton(this, "btnSpeakerOn", horizontalLayout);
    btnSpeakerOff = barButton(this, "btnSpeakerOff", horizontalLayout);
    previewVolume = new QSlider(Qt::Horizontal, this);
    previewVolume->setObjectName(QStringLiteral("previewVolume"));
    // The range has to be set before the value: a new slider ends at 99 and would cut 256 down to
    // that. 256 is the middle of 0 to 512.
    previewVolume->setRange(0, 512);
    previewVolume->setValue(256);
    horizontalLayout->addWidget(previewVolume);
    horizontalLayout->addItem(expanding());
    btnSnapFolder = barButton(this, "btnSnapFolder", horizontalLayout);
    btnSnap = barButton(this, "btnSnap", horizontalLayout);
    btnThumbnail = barButton(this, "btnThumbnail", horizontalLayout);
    // Comes last because it uses every button and the volume slider, which must exist by then.
    retranslateUi();
}

FfVideoControlBar::~FfVideoControlBar() = default;

void FfVideoControlBar::retranslateUi()
{
    setWindowTitle(tr("Frame"));
    btnRestore->setText(QStringLiteral("R"));
    btnRestore->setToolTip(tr("Restore to embedded play window."));
    btnPlay->setText(QStringLiteral(">"));
    btnPlay->setToolTip(tr("Play"));
    btnPause->setText(QStringLiteral("||"));
    btnPause->setToolTip(tr("Pause"));
    btnStepFrame->setText(QStringLiteral(">|"));
    btnStepFrame->setToolTip(tr("Step frame"));
    btnStop->setText(QStringLiteral("S"));
    btnStop->setToolTip(tr("Stop"));
    btnSpeakerOn->setText(QStringLiteral("A"));
    btnSpeakerOn->setToolTip(tr("Speaker on"));
    btnSpeakerOff->setText(QStringLiteral("O"));
    btnSpeakerOff->setToolTip(tr("Speaker off"));
    previewVolume->setToolTip(tr("volume"));
    btnSnapFolder->setText(QStringLiteral("F"));
    btnSnapFolder->setToolTip(tr("Open snapshot folder."));
    btnSnap->setText(QStringLiteral("N"));
    btnSnap->setToolTip(tr("Snapshot"));
    btnThumbnail->setText(QStringLiteral("T"));
    btnThumbnail->setToolTip(tr("Save snapshot as thumbnail."));
}

// Qt sends LanguageChange when a translator is installed or removed; the texts are then fetched
// anew through tr().
void FfVideoControlBar::changeEvent(QEvent *event)
{
    QFrame::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
}
