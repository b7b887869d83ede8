/*
 * Plays a preview of one title in a source and a render viewer, with playback controls in the
 * window and a second set for full screen. SetCurrentItem chooses the title and copies its record;
 * on_play then creates the preview object on demand, and pictures, progress and state come back
 * from it as signals. Buttons mostly change when such a report arrives, not when they are clicked,
 * so both control sets follow the real state. A stop report releases the preview, and the next
 * play builds a new one. Handlers look the title up again through liveTitle, because it may leave
 * the model while a preview runs.
 */
#include "ffvideoplayer.h"

#include "ffvideocontrolbar.h"
#include "ffvideomodel.h"
#include "ffvideomodelitem.h"
#include "outputprofiles.h"
#include "ovplayseekingbar.h"
#include "ovresourcemgr.h"
#include "ovsettings.h"
#include "ovvideofullscreenviewer.h"
#include "ovvideoviewer.h"
#include "qffpreviewwrapper.h"

#include "cooutput.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QTime>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <cstring>

namespace {

// Turns seconds into a clock text: 3725 gives "01:02:05". QTime covers a single day, so the count
// starts again at zero after 24 hours.
QString timeText(int seconds)
{
    return QTime(0, 0).addSecs(seconds).toString(QStringLiteral("hh:mm:ss"));
}

// Creates a tool button and appends it to the row, so the order of the calls is the order on
// screen.
QToolButton *rowButton(QWidget *parent, const char *name, QHBoxLayout *row)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    row->addWidget(button);
    return button;
}

QPushButton *headerButton(QWidget *parent, const char *name, QHBoxLayout *row)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    row->addWidget(button);
    return button;
}

} // namespace

// Form first, then start values, then connections. The sliders get their ranges before anything is
// connected, so these first changes reach no slot.
FfVideoPlayer::FfVideoPlayer(QWidget *parent)
    : QFrame(parent), m_record(std::make_unique<CIInput>())
{
    // The record is cleared as raw bytes and later filled with memcpy. CIInput must therefore stay
    // a plain structure; a member with its own constructor, such as a QString, would be corrupted.
    // Until a title is chosen the recorded volume is zero.
    std::memset(static_cast<void *>(m_record.get()), 0, sizeof(CIInput));
    buildForm();
    retranslateUi();

    sliderPlayPos->setRange(0, 100);
    sliderPlayPos->setUsableRange(0, 100);
    sliderPlayPos->setValue(0);
    previewVolumeSlider->setRange(0, 100);
    previewVolumeSlider->setValue(100);

    // The header's children are hidden one by one as well, so showing the header alone would not
    // bring them back.
    for (QWidget *hidden :
         {static_cast<QWidget *>(btnViewPrev), static_cast<QWidget *>(btnViewNext),
          static_cast<QWidget *>(frmVideoPlayerHeader), static_cast<QWidget *>(btnShowSource),
          static_cast<QWidget *>(btnShowRender), static_cast<QWidget *>(btnShowAudio),
          static_cast<QWidget *>(wdgSource), static_cast<QWidget *>(cmbAspectRatio)})
        hidden->hide();
    wdgRender->show();
    btnThumbnail->show();
    btnPlay->setEnabled(false);
    btnPause->hide();
    for (QWidget *off : {static_cast<QWidget *>(btnStepFrame), static_cast<QWidget *>(btnStop),
                         static_cast<QWidget *>(btnSnap), static_cast<QWidget *>(btnThumbnail),
                         static_cast<QWidget *>(sliderPlayPos)})
        off->setEnabled(false);
    btnSpeakerOn->show();
    btnSpeakerOff->hide();

    // The bar has no parent, as it is lent to the full-screen viewer while that exists. The
    // destructor deletes it.
    m_bar = new FfVideoControlBar(nullptr);
    m_bar->sliderPlayPos->setRange(0, 100);
    m_bar->sliderPlayPos->setUsableRange(0, 100);
    m_bar->sliderPlayPos->setValue(0);
    m_bar->sliderPlayPos->setEnabled(false);
    m_bar->btnPlay->show();
    m_bar->btnPause->hide();
    for (QWidget *off :
         {static_cast<QWidget *>(m_bar->btnStepFrame), static_cast<QWidget *>(m_bar->btnStop),
          static_cast<QWidget *>(m_bar->btnSnap), static_cast<QWidget *>(m_bar->btnThumbnail)})
        off->setEnabled(false);
    m_bar->btnSpeakerOn->show();
    m_bar->btnSpeakerOff->hide();

    // Each button of the window and its twin on the bar lead to the same slot, so no slot needs to
    // know where the click came from.
    for (QToolButton *play : {btnPlay, m_bar->btnPlay})
        connect(play, &QToolButton::clicked, this, &FfVideoPlayer::on_play);
    for (QToolButton *pause : {btnPause, m_bar->btnPause})
        connect(pause, &QToolButton::clicked, this, &FfVideoPlayer::on_pause);
    for (QToolButton *step : {btnStepFrame, m_bar->btnStepFrame})
        connect(step, &QToolButton::clicked, this, &FfVideoPlayer::on_stepFrame);
    for (QToolButton *stop : {btnStop, m_bar->btnStop})
        connect(stop, &QToolButton::clicked, this, &FfVideoPlayer::on_stop);
    for (QToolButton *on : {btnSpeakerOn, m_bar->btnSpeakerOn})
        connect(on, &QToolButton::clicked, this, &FfVideoPlayer::on_speakerOn);
    for (QToolButton *off : {btnSpeakerOff, m_bar->btnSpeakerOff})
        connect(off, &QToolButton::clicked, this, &FfVideoPlayer::on_speakerOff);
    connect(previewVolumeSlider, &QSlider::valueChanged, this, &FfVideoPlayer::on_effectChanged);
    for (QToolButton *folder : {btnSnapFolder, m_bar->btnSnapFolder})
        connect(folder, &QToolButton::clicked, this, &FfVideoPlayer::on_openSnapshotFolder);
    for (QToolButton *snap : {btnSnap, m_bar->btnSnap})
        connect(snap, &QToolButton::clicked, this, &FfVideoPlayer::on_snap);
    for (QToolButton *thumbnail : {btnThumbnail, m_bar->btnThumbnail})
        connect(thumbnail, &QToolButton::clicked, this, &FfVideoPlayer::on_thumbnail);
    connect(btnViewPrev, &QPushButton::clicked, this, &FfVideoPlayer::viewPrevVideo);
    connect(btnViewNext, &QPushButton::clicked, this, &FfVideoPlayer::viewNextVideo);
    for (OvPlaySeekingBar *bar : {sliderPlayPos, m_bar->sliderPlayPos}) {
        // actionTriggered comes only from user actions and before the value changes; setValue does
        // not emit it. This lets on_playPosChanged tell a drag from a progress update.
        connect(bar, &QSlider::actionTriggered, this, &FfVideoPlayer::on_playPosPreChanged);
        connect(bar, &QSlider::valueChanged, this, &FfVideoPlayer::on_playPosChanged);
    }
    connect(m_bar->btnRestore, &QToolButton::clicked, this, &FfVideoPlayer::hideFullScreenViewer);
    // The bar's slider (0 to 512) and the player's (0 to 100) follow each other.
    connect(m_bar->previewVolume, &QSlider::valueChanged, previewVolumeSlider, &QSlider::setValue);
    // The two connections do not call each other forever, because a slider emits valueChanged only
    // when its value really changes.
    connect(previewVolumeSlider, &QSlider::valueChanged, m_bar->previewVolume, &QSlider::setValue);
    connect(btnShowSource, &QPushButton::clicked, this, &FfVideoPlayer::on_showSourceClicked);
    connect(btnShowRender, &QPushButton::clicked, this, &FfVideoPlayer::on_showRenderClicked);
    connect(btnShowAudio, &QPushButton::clicked, this, &FfVideoPlayer::on_showAudioClicked);
    connect(cmbAspectRatio, &QComboBox::currentIndexChanged, this,
            &FfVideoPlayer::on_aspectRatioChanged);

    // Looks for the entry by its data and not its place, so the 4:3 default survives a reordering
    // of the list.
    for (int i = 0; i < cmbAspectRatio->count(); ++i) {
        if (cmbAspectRatio->itemData(i).toInt() == 1)
            cmbAspectRatio->setCurrentIndex(i);
    }
    wdgSource->installEventFilter(this);
    wdgRender->installEventFilter(this);
    wdgRender->setShowStaticPicture(true, OvResourceMgr::previewInitPictruePath());
}

// Takes down the full-screen viewer, the bar and the preview in that order. The viewer lets go of
// the bar before it is deleted, since the bar is deleted separately afterwards.
FfVideoPlayer::~FfVideoPlayer()
{
    if (m_fullScreen) {
        m_fullScreenSource = m_fullScreenRender = false;
        m_fullScreen->hide();
        m_fullScreen->setControlBar(nullptr);
        delete m_fullScreen;
        m_fullScreen = nullptr;
    }
    delete m_bar;
    if (m_preview) {
        // The preview is a child of this widget and would otherwise live until the base
        // destructor. Disconnecting and deleting it here keeps its last reports from reaching a
        // player whose members are already gone.
        disconnect(m_preview, nullptr, this, nullptr);
        delete m_preview.data();
    }
}

// Creates the widgets and their layouts without connecting anything. Rows appear from top to
// bottom in the order they are added to the outer layout.
void FfVideoPlayer::buildForm()
{
    setObjectName(QStringLiteral("FfVideoPlayer"));
    resize(321, 73);
    auto *verticalLayout_3 = new QVBoxLayout(this);
    verticalLayout_3->setObjectName(QStringLiteral("verticalLayout_3"));

    frmVideoPlayerHeader = new QFrame(this);
    frmVideoPlayerHeader->setObjectName(QStringLiteral("frmVideoPlayerHeader"));
    auto *horizontalLayout = new QHBoxLayout(frmVideoPlayerHeader);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    btnViewPrev = headerButton(frmVideoPlayerHeader, "btnViewPrev", horizontalLayout);
    btnViewNext = headerButton(frmVideoPlayerHeader, "btnViewNext", horizontalLayout);
    btnShowSource = headerButton(frmVideoPlayerHeader, "btnShowSource", horizontalLayout);
    btnShowSource->setCheckable(true);
    btnShowSource->setChecked(true);
    btnShowRender = headerButton(frmVideoPlayerHeader, "btnShowRender", horizontalLayout);
    btnShowRender->setCheckable(true);
    btnShowRender->setChecked(true);
    btnShowAudio = headerButton(frmVideoPlayerHeader, "btnShowAudio", horizontalLayout);
    cmbAspectRatio = new QComboBox(frmVideoPlayerHeader);
    cmbAspectRatio->setObjectName(QStringLiteral("cmbAspectRatio"));
    horizontalLayout->addWidget(cmbAspectRatio);
    verticalLayout_3->addWidget(frmVideoPlayerHeader);

    labelPreview = new QLabel(this);
    labelPreview->setObjectName(QStringLiteral("labelPreview"));
    verticalLayout_3->addWidget(labelPreview);

    auto *frmWdgRender = new QFrame(this);
    frmWdgRender->setObjectName(QStringLiteral("frmWdgRender"));
    auto *renderLayout = new QHBoxLayout(frmWdgRender);
    renderLayout->setContentsMargins(0, 0, 0, 0);
    wdgRender = new OvVideoViewer(frmWdgRender);
    wdgRender->setObjectName(QStringLiteral("wdgRender"));
    wdgRender->setMinimumWidth(320);
    wdgRender->setMinimumHeight(240);
    renderLayout->addWidget(wdgRender);
    // The stretch factor of 1 gives the render picture the spare height, while the other rows keep
    // what they ask for.
    verticalLayout_3->addWidget(frmWdgRender, 1);

    auto *frmWdgSource = new QFrame(this);
    frmWdgSource->setObjectName(QStringLiteral("frmWdgSource"));
    auto *sourceLayout = new QHBoxLayout(frmWdgSource);
    sourceLayout->setContentsMargins(0, 0, 0, 0);
    wdgSource = new OvVideoViewer(frmWdgSource);
    wdgSource->setObjectName(QStringLiteral("wdgSource"));
    wdgSource->setMinimumWidth(320);
    sourceLayout->addWidget(wdgSource);
    verticalLayout_3->addWidget(frmWdgSource);

    auto *frmPlayPos = new QFrame(this);
    frmPlayPos->setObjectName(QStringLiteral("frmPlayPos"));
    auto *horizontalLayout_3 = new QHBoxLayout(frmPlayPos);
    horizontalLayout_3->setObjectName(QStringLiteral("horizontalLayout_3"));
    horizontalLayout_3->setContentsMargins(0, 0, 0, 0);
    labelCurrentTime = new QLabel(frmPlayPos);
    labelCurrentTime->setObjectName(QStringLiteral("labelCurrentTime"));
    sliderPlayPos = new OvPlaySeekingBar(Qt::Horizontal, frmPlayPos);
    sliderPlayPos->setObjectName(QStringLiteral("sliderPlayPos"));
    labelTotalTime = new QLabel(frmPlayPos);
    labelTotalTime->setObjectName(QStringLiteral("labelTotalTime"));
    horizontalLayout_3->addWidget(labelCurrentTime);
    horizontalLayout_3->addWidget(sliderPlayPos, 1);
    horizontalLayout_3->addWidget(labelTotalTime);
    verticalLayout_3->addWidget(frmPlayPos);

    auto *frmControlBar = new QFrame(this);
    frmControlBar->setObjectName(QStringLiteral("frmControlBar"));
    auto *horizontalLayout_2 = new QHBoxLayout(frmControlBar);
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    btnPlay = rowButton(frmControlBar, "btnPlay", horizontalLayout_2);
    btnPause = rowButton(frmControlBar, "btnPause", horizontalLayout_2);
    btnStepFrame = rowButton(frmControlBar, "btnStepFrame", horizontalLayout_2);
    btnStop = rowButton(frmControlBar, "btnStop", horizontalLayout_2);
    btnSnap = rowButton(frmControlBar, "btnSnap", horizontalLayout_2);
    btnSnapFolder = rowButton(frmControlBar, "btnSnapFolder", horizontalLayout_2);
    btnThumbnail = rowButton(frmControlBar, "btnThumbnail", horizontalLayout_2);
    btnSpeakerOn = rowButton(frmControlBar, "btnSpeakerOn", horizontalLayout_2);
    btnSpeakerOff = rowButton(frmControlBar, "btnSpeakerOff", horizontalLayout_2);
    previewVolumeSlider = new QSlider(Qt::Horizontal, frmControlBar);
    previewVolumeSlider->setObjectName(QStringLiteral("previewVolume"));
    horizontalLayout_2->addWidget(previewVolumeSlider);
    verticalLayout_3->addWidget(frmControlBar);
    // Comes last because it sets texts on every button and label created above.
    applyTexts();
}

// Runs at the end of buildForm and again on a language change. The short button signs are the same
// in every language; only the tool tips go through tr.
void FfVideoPlayer::applyTexts()
{
    btnViewPrev->setText(QStringLiteral("<<"));
    btnViewPrev->setToolTip(tr("Previous video"));
    btnViewNext->setText(QStringLiteral(">>"));
    btnViewNext->setToolTip(tr("Next video"));
    btnShowSource->setText(QStringLiteral("S"));
    btnShowSource->setToolTip(tr("Show original picture"));
    btnShowRender->setText(QStringLiteral("R"));
    btnShowRender->setToolTip(tr("Show rendered picture"));
    btnShowAudio->setText(QStringLiteral("A"));
    labelCurrentTime->setText(QStringLiteral("00:00:00"));
    labelTotalTime->setText(QStringLiteral("00:00:00"));
    btnPlay->setText(QStringLiteral(">"));
    btnPlay->setToolTip(tr("Play"));
    btnPause->setText(QStringLiteral("||"));
    btnPause->setToolTip(tr("Pause"));
    btnStepFrame->setText(QStringLiteral(">|"));
    btnStepFrame->setToolTip(tr("Step frame"));
    btnStop->setText(QStringLiteral("S"));
    btnStop->setToolTip(tr("Stop"));
    btnSnap->setText(QStringLiteral("N"));
    btnSnap->setToolTip(tr("Snapshot of the original file"));
    btnSnapFolder->setText(QStringLiteral("F"));
    btnSnapFolder->setToolTip(tr("Open snapshot folder"));
    btnThumbnail->setText(QStringLiteral("T"));
    btnThumbnail->setToolTip(tr("Save snapshot as thumbnail"));
    btnSpeakerOn->setText(QStringLiteral("A"));
    btnSpeakerOn->setToolTip(tr("Mute "));
    btnSpeakerOff->setText(QStringLiteral("O"));
    btnSpeakerOff->setToolTip(tr("Enable sound"));
}

// Each entry carries a number that on_aspectRatioChanged casts to the viewer's aspect type, so 1
// and 2 have to agree with that enumeration.
void FfVideoPlayer::retranslateUi()
{
    cmbAspectRatio->clear();
    cmbAspectRatio->addItem(QStringLiteral("4:3"), 1);
    cmbAspectRatio->addItem(QStringLiteral("16:9"), 2);
}

void FfVideoPlayer::changeEvent(QEvent *event)
{
    QFrame::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        applyTexts();
        retranslateUi();
    }
}

// Installed on both viewers and on the full-screen viewer. Every event goes to the base class and
// none is held back here.
bool FfVideoPlayer::eventFilter(QObject *watched, QEvent *event)
{
    return QFrame::eventFilter(watched, event);
}

// Gives the current title only while its model still knows it, and null otherwise. Call it anew in
// each handler instead of keeping the pointer, as the title can be removed between two reports.
FfVideoModelItem *FfVideoPlayer::liveTitle() const
{
    FfVideoModelItem *title = m_title.data();
    if (!title || !title->model() || !title->model()->isItemValid(title))
        return nullptr;
    return title;
}

// Having no preview object counts as stopped, and so does every state other than 1 and 2.
FfVideoPlayer::PlayerState FfVideoPlayer::playerState() const
{
    if (!m_preview)
        return Stopped;
    switch (m_preview->ffPreviewState()) {
    case 1:
        return Playing;
    case 2:
        return Paused;
    default:
        return Stopped;
    }
}

// The enabled state of the slider doubles as the sound switch. The volume is filled in even when
// the result is false, so a caller can keep it through a mute.
bool FfVideoPlayer::previewVolume(int &volume) const
{
    volume = previewVolumeSlider->value();
    return previewVolumeSlider->isEnabled();
}

// The slots are named after the button clicked: the "off" button is visible while muted, so
// on_speakerOff is the one that turns sound on. The value is set first, so the effect sent by that
// slot already uses it.
void FfVideoPlayer::setPreviewVolume(bool soundOn, int volume)
{
    previewVolumeSlider->setValue(volume);
    if (soundOn)
        on_speakerOff();
    else
        on_speakerOn();
}

void FfVideoPlayer::releasePreview()
{
    if (!m_preview)
        return;
    QFFPreviewWrapper *preview = m_preview;
    // The member is cleared before the object goes, so playerState and all handlers see no preview
    // from here on.
    m_preview = nullptr;
    // A report still on its way must not reach whatever this player shows next.
    disconnect(preview, nullptr, this, nullptr);
    // Deleted later and not at once, because onPreviewStopped calls this while the preview is
    // still emitting its signal.
    preview->deleteLater();
}

// Puts the same still picture on every viewer. on_play switches it off again for titles with
// video.
void FfVideoPlayer::showStillPictures(const QString &path)
{
    wdgRender->setShowStaticPicture(true, path);
    wdgSource->setShowStaticPicture(true, path);
    if (m_fullScreen)
        m_fullScreen->setShowStaticPicture(true, path);
}

// Brings both control sets to the stopped look. Play is shown but not enabled here, as
// SetCurrentItem decides whether the title can be played.
void FfVideoPlayer::showStopped()
{
    btnPause->hide();
    btnPlay->show();
    m_bar->btnPause->hide();
    m_bar->btnPlay->show();
    for (QWidget *off :
         {static_cast<QWidget *>(btnStepFrame), static_cast<QWidget *>(btnStop),
          static_cast<QWidget *>(btnSnap), static_cast<QWidget *>(btnThumbnail),
          static_cast<QWidget *>(sliderPlayPos), static_cast<QWidget *>(m_bar->btnStepFrame),
          static_cast<QWidget *>(m_bar->btnStop), static_cast<QWidget *>(m_bar->btnSnap),
          static_cast<QWidget *>(m_bar->btnThumbnail),
          static_cast<QWidget *>(m_bar->sliderPlayPos)})
        off->setEnabled(false);
}

// Ends the running preview, then takes over the new title. An invalid index is accepted and
// empties the player. A valid index that leads to no item returns false, by which time the old
// preview is already gone while m_title is unchanged.
bool FfVideoPlayer::SetCurrentItem(const QModelIndex &index)
{
    if (m_preview) {
        // The old preview goes at once: a late report of it must not drive the new title.
        m_preview->Stop();
        releasePreview();
        wdgRender->ClearVideo();
        wdgSource->ClearVideo();
        if (m_fullScreen) {
            m_fullScreenSource = m_fullScreenRender = false;
            m_fullScreen->hide();
        }
        // Must happen while m_title still names the old title. The preview is disconnected by now,
        // so onPreviewStopped will not reset this state.
        if (FfVideoModelItem *old = liveTitle())
            old->setPlayState(FfVideoModelItem::PlayState_Stopped);
        showStopped();
    }
    FfVideoModelItem *item = nullptr;
    if (index.row() >= 0 && index.column() >= 0 && index.model()) {
        const auto *model = qobject_cast<const FfVideoModel *>(index.model());
        item = model ? model->itemByModelIndex(index) : nullptr;
        if (!item)
            return false;
    }
    m_title = item;
    // Requests left over from the last title are dropped. A thumbnail flag still set would turn
    // the first snapshot of the new title into its thumbnail.
    m_seeking = false;
    m_thumbnailRequest = false;
    showStillPictures(OvResourceMgr::previewInitPictruePath());
    CIInput *input = item ? item->input() : nullptr;
    // Only an item of this type with an input record can be played; for others Play is disabled
    // and the times show zero.
    if (item && item->itemType() == FfVideoModelItem::Type_VideoItem && input) {
        btnPlay->setEnabled(true);
        UpdatePlayPos(0, int(input->mediaInfo.duration));
        // This copy later supplies the duration and the base volume. Playback itself reads the
        // title's own record, so edits made after this point still count.
        std::memcpy(static_cast<void *>(m_record.get()), input, sizeof(CIInput));
    } else {
        btnPlay->setEnabled(false);
        UpdatePlayPos(0, 0);
    }
    // Reads the title through liveTitle, so it has to follow the assignment of m_title.
    updatePlayRangeState();
    return true;
}

// Sets the seek bars to the whole file and marks the trimmed part as usable. With a duration of
// 120, a start of 10 and a length of 30, the bar runs from 0 to 120, allows 10 to 40 and stands at
// 10. Returns false only for a title without a record.
bool FfVideoPlayer::updatePlayRangeState()
{
    FfVideoModelItem *title = liveTitle();
    if (!title) {
        sliderPlayPos->setRange(0, 100);
        sliderPlayPos->setUsableRange(0, 100);
        sliderPlayPos->setValue(0);
        return true;
    }
    const CIInput *input = title->input();
    if (!input)
        return false;
    const int duration = int(input->mediaInfo.duration);
    int length = int(input->trimLength);
    // The length is cut to whole seconds first, so anything below one second counts as no trim and
    // the full duration is used.
    if (length < 1)
        length = duration;
    const int start = int(input->trimStart);
    for (OvPlaySeekingBar *bar : {sliderPlayPos, m_bar->sliderPlayPos}) {
        bar->setRange(0, duration);
        bar->setUsableRange(start, start + length);
        // This emits valueChanged, which on_playPosChanged ignores unless a user action has set
        // m_seeking.
        bar->setValue(start);
    }
    return true;
}

// The slider is a percentage of the recorded volume: 50 with a recorded 200 gives 100. A disabled
// slider means muted and gives 0.
int FfVideoPlayer::previewVolumeOf(int recordVolume) const
{
    return previewVolumeSlider->isEnabled() ? previewVolumeSlider->value() * recordVolume / 100 : 0;
}

// Starts a preview, or continues the existing one. The preview object is created and initialised
// only when there is none, so resuming after a pause skips straight to the last two calls. Without
// a live title, a record or an output profile nothing is played.
void FfVideoPlayer::on_play()
{
    FfVideoModelItem *title = liveTitle();
    CIInput *input = title ? title->input() : nullptr;
    if (!input)
        return;
    const bool hasVideo = input->mediaInfo.hasVideo != 0;
    // Titles with video drop the still picture so frames can be seen; titles without it show the
    // audio picture for the whole playback.
    if (hasVideo) {
        wdgRender->setShowStaticPicture(false);
        wdgSource->setShowStaticPicture(false);
        if (m_fullScreen)
            m_fullScreen->setShowStaticPicture(false);
    } else {
        showStillPictures(OvResourceMgr::previewAudioPicturePath());
    }
    if (!m_preview) {
        wdgRender->ClearVideo();
        wdgSource->ClearVideo();
    }
    // A title with no outputs of its own, such as a part of a merged title, borrows the first
    // output of its parent.
    FfVideoModelItem *owner = title->outputCount(false) == 0 ? title->parentItem() : title;
    const COOutput *output = owner ? owner->output(0, false) : nullptr;
    if (!output)
        return;

    // The title's record is passed as it stands, with the preview's volume and the watermark
    // in display pixels; the title itself is left as it was.
    CIInput record;
    std::memcpy(static_cast<void *>(&record), input, sizeof record);
    // The base volume comes from the copy in m_record, while all other effect values come from the
    // title's current record.
    record.effect.volume = previewVolumeOf(m_record->effect.volume);
    if (!m_preview) {
        auto *preview = new QFFPreviewWrapper(this);
        m_preview = preview;
        connect(preview, &QFFPreviewWrapper::gotOutputPicture, this,
                &FfVideoPlayer::onGotOutputPicture);
        connect(preview, &QFFPreviewWrapper::gotOutputOriginal, this,
                &FfVideoPlayer::onGotOutputOriginal);
        connect(preview, &QFFPreviewWrapper::gotOutputRender, this,
                &FfVideoPlayer::onGotOutputRender);
        connect(preview, &QFFPreviewWrapper::previewStarted, this,
                &FfVideoPlayer::onPreviewStarted);
        connect(preview, &QFFPreviewWrapper::previewPaused, this, &FfVideoPlayer::onPreviewPaused);
        connect(preview, &QFFPreviewWrapper::previewStopped, this,
                &FfVideoPlayer::onPreviewStopped);
        connect(preview, &QFFPreviewWrapper::progressChanged, this,
                &FfVideoPlayer::onProgressChanged);
        // These sizes stay in place when the title has no usable picture size, so the preview
        // never receives an empty one.
        m_sourceSize = QSize(100, 100);
        m_renderSize = QSize(100, 100);
        QSize decode(100, 100);
        const int width = input->mediaInfo.width;
        const int height = input->mediaInfo.height;
        if (hasVideo && width > 0 && height > 0) {
            // A missing or invalid pixel aspect is treated as square pixels, 1:1.
            const int sarNum =
                input->mediaInfo.sampleAspectNum > 0 ? input->mediaInfo.sampleAspectNum : 1;
            const int sarDen =
                input->mediaInfo.sampleAspectDen > 0 ? input->mediaInfo.sampleAspectDen : 1;
            // The display aspect is the picture size times the pixel aspect. 720 by 576 with 16:15
            // gives 11520 to 8640, which is 4:3.
            m_sourceSize =
                wdgSource->calcVideoHint(QSize(width, height), width * sarNum, height * sarDen);
            wdgSource->setInputVideo(m_sourceSize);
            // The render picture takes its shape from the output profile. If that is audio only or
            // has a zero width or height, the shape of the source is used.
            if (output->streamSelection != OutputStreams::AudioOnly && output->width != 0 &&
                output->height != 0)
                m_renderSize =
                    wdgRender->calcVideoHint(QSize(output->width, output->height),
                                             output->aspectNumerator, output->aspectDenominator);
            else
                m_renderSize =
                    wdgRender->calcVideoHint(QSize(width, height), width * sarNum, height * sarDen);
            // When such a profile can be read, it changes only the height; the width found above
            // is kept.
            if (COOutput profile; OutputProfiles::readWholeVideoProfile(&profile))
                m_renderSize.setHeight(OutputProfiles::screenHeight(m_renderSize.width(), profile));
            wdgRender->setInputVideo(m_renderSize);
            // Watermark positions are stored in source pixels and have to be scaled to the render
            // picture. From 1920 to 480 wide the factor is 0.25, so x = 100 becomes 25 and a width
            // of 200 becomes 50. Fractions are cut off.
            const double scaleX = double(m_renderSize.width()) / width;
            const double scaleY = double(m_renderSize.height()) / height;
            record.watermark.x = int(record.watermark.x * scaleX);
            record.watermark.width = int(record.watermark.width * scaleX);
            record.watermark.y = int(record.watermark.y * scaleY);
            record.watermark.height = int(record.watermark.height * scaleY);
            // Clearing the low bits rounds the width down to a multiple of 4 and the height to an
            // even number: 1366 by 767 becomes 1364 by 766.
            decode = QSize(width & ~3, height & ~1);
        }
        const bool ready =
            preview->Init(false, QSize(0, 0), hasVideo ? m_renderSize : QSize(100, 100),
                          hasVideo ? decode : QSize(100, 100), false, window()->winId(), &record);
        if (!ready) {
            // Not kept: the next play tries again.
            releasePreview();
            return;
        }
    }
    // Sent on every play, so a resumed preview picks up changed effects and volume. Other changes
    // to the record reach the preview only through Init, that is, after a stop.
    m_preview->SetEffect(&record.effect);
    m_preview->Play();
}

// Only asks for the pause. The buttons change in onPreviewPaused, once the preview reports it.
void FfVideoPlayer::on_pause()
{
    if (m_preview)
        m_preview->Pause();
}

void FfVideoPlayer::on_stepFrame()
{
    if (m_preview)
        m_preview->SeekNext();
}

// The controls are reset by onPreviewStopped. That handler also clears m_preview, so the pointer
// is not used again after Stop.
void FfVideoPlayer::on_stop()
{
    if (!m_preview)
        return;
    m_preview->Stop();
    wdgRender->ClearVideo();
    wdgSource->ClearVideo();
}

// Shows the speaker button that matches the current state and enables or disables both volume
// sliders. Muting leaves the slider value alone, so the old volume returns with the sound.
void FfVideoPlayer::setSoundControls(bool soundOn)
{
    btnSpeakerOn->setVisible(soundOn);
    btnSpeakerOff->setVisible(!soundOn);
    previewVolumeSlider->setEnabled(soundOn);
    m_bar->btnSpeakerOn->setVisible(soundOn);
    m_bar->btnSpeakerOff->setVisible(!soundOn);
    m_bar->previewVolume->setEnabled(soundOn);
    // Must come last: previewVolumeOf reads the enabled state set above to decide between the
    // volume and silence.
    on_effectChanged();
}

// The "on" button is visible while sound is on, so clicking it mutes.
void FfVideoPlayer::on_speakerOn()
{
    setSoundControls(false);
}

void FfVideoPlayer::on_speakerOff()
{
    setSoundControls(true);
}

// Sends the current effect to a running preview and refreshes the volume tips. It also serves
// volume and mute changes, which travel as part of the effect; without a preview only the tips
// change.
void FfVideoPlayer::on_effectChanged()
{
    if (m_preview) {
        // The copied record is the fallback for a title that has left the model while its preview
        // still plays.
        CIEffect effect = m_record->effect;
        if (FfVideoModelItem *title = liveTitle()) {
            if (const CIInput *input = title->input())
                effect = input->effect;
        }
        effect.volume = previewVolumeOf(m_record->effect.volume);
        m_preview->SetEffect(&effect);
    }
    const QString tip = tr("%1%").arg(previewVolumeSlider->value());
    previewVolumeSlider->setToolTip(tip);
    m_bar->previewVolume->setToolTip(tip);
}

void FfVideoPlayer::on_openSnapshotFolder()
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(OvSettings::snapshotDir()));
}

// Only requests the picture; it arrives in onGotOutputPicture, which saves it.
void FfVideoPlayer::on_snap()
{
    if (m_preview)
        m_preview->Snap();
}

void FfVideoPlayer::on_thumbnail()
{
    if (!m_preview)
        return;
    // Set before the request, because onGotOutputPicture reads this flag to tell a thumbnail from
    // an ordinary snapshot.
    m_thumbnailRequest = true;
    m_preview->Snap();
}

// Marks the coming value change as the user's. While the flag is set, onProgressChanged leaves the
// bars alone, so playback does not pull the handle away.
void FfVideoPlayer::on_playPosPreChanged(int)
{
    m_seeking = true;
}

// Seeks only after a user action. Changes made by onProgressChanged or a range update also arrive
// here, and without the flag each of them would make the preview seek to where it already is.
void FfVideoPlayer::on_playPosChanged(int seconds)
{
    if (!m_preview || !m_seeking)
        return;
    m_preview->SeekPos(seconds);
    m_seeking = false;
}

// Moves both seek bars and the time labels to the reported second. Skipped during a user's seek,
// whose target would be overwritten.
void FfVideoPlayer::onProgressChanged(int seconds)
{
    if (m_seeking)
        return;
    sliderPlayPos->setValue(seconds);
    previewVolumeSlider->setToolTip(tr("%1%").arg(previewVolumeSlider->value()));
    m_bar->sliderPlayPos->setValue(seconds);
    UpdatePlayPos(seconds, int(m_record->mediaInfo.duration));
}

// Changes only the two labels; the seek bars are set separately by the callers.
void FfVideoPlayer::UpdatePlayPos(int position, int total)
{
    labelCurrentTime->setText(timeText(position));
    labelTotalTime->setText(timeText(total));
}

// Switches the controls once playback has really begun, and marks the title as playing. A report
// for a title that is gone or has no record changes nothing.
void FfVideoPlayer::onPreviewStarted()
{
    FfVideoModelItem *title = liveTitle();
    if (!title || !title->input())
        return;
    const bool hasVideo = title->input()->mediaInfo.hasVideo != 0;
    btnPlay->hide();
    btnPause->show();
    m_bar->btnPlay->hide();
    m_bar->btnPause->show();
    for (QWidget *on :
         {static_cast<QWidget *>(btnStop), static_cast<QWidget *>(sliderPlayPos),
          static_cast<QWidget *>(m_bar->btnStop), static_cast<QWidget *>(m_bar->sliderPlayPos)})
        on->setEnabled(true);
    // Stepping, snapshots and thumbnails need pictures, so they stay disabled for a title with
    // sound only, while Stop and seeking work for both.
    for (QWidget *video :
         {static_cast<QWidget *>(btnStepFrame), static_cast<QWidget *>(btnSnap),
          static_cast<QWidget *>(btnThumbnail), static_cast<QWidget *>(m_bar->btnStepFrame),
          static_cast<QWidget *>(m_bar->btnSnap), static_cast<QWidget *>(m_bar->btnThumbnail)})
        video->setEnabled(hasVideo);
    title->setPlayState(FfVideoModelItem::PlayState_Playing);
    emit previewStarted();
}

// Offers Play again but leaves Stop, stepping and seeking enabled, since the preview still exists
// and can be continued.
void FfVideoPlayer::onPreviewPaused()
{
    btnPause->hide();
    btnPlay->show();
    m_bar->btnPause->hide();
    m_bar->btnPlay->show();
    if (FfVideoModelItem *title = liveTitle())
        title->setPlayState(FfVideoModelItem::PlayState_Paused);
    emit previewPaused();
}

// Cleans up after a stop, whether asked for or reached at the end; atEnd is handed on unchanged to
// listeners. The full-screen view closes first, as no more frames will come for it.
void FfVideoPlayer::onPreviewStopped(bool atEnd)
{
    if (m_fullScreen) {
        m_fullScreenSource = m_fullScreenRender = false;
        m_fullScreen->hide();
    }
    // Every stop report ends this preview, with or without a title.
    releasePreview();
    FfVideoModelItem *title = liveTitle();
    if (!title || !title->input())
        return;
    UpdatePlayPos(0, int(m_record->mediaInfo.duration));
    showStopped();
    // Returns both bars to the start of the trimmed part. This cannot trigger a seek, because the
    // preview was released above.
    for (OvPlaySeekingBar *bar : {sliderPlayPos, m_bar->sliderPlayPos})
        bar->setValue(int(title->input()->trimStart));
    showStillPictures(OvResourceMgr::previewInitPictruePath());
    title->setPlayState(FfVideoModelItem::PlayState_Stopped);
    emit previewStopped(atEnd);
}

// Receives the picture requested by on_snap or on_thumbnail and has the title save it.
void FfVideoPlayer::onGotOutputPicture(double)
{
    FfVideoModelItem *title = liveTitle();
    QImage picture;
    if (!title || !m_preview || !m_preview->retrieveOutputPicture(picture))
        return;
    // The flag is read and cleared together, so one thumbnail request affects one picture and the
    // next snapshot is an ordinary one again.
    const bool asThumbnail = m_thumbnailRequest;
    m_thumbnailRequest = false;
    // copy() makes a deep copy, so the saved picture does not share its pixels with the one
    // retrieved.
    title->saveSnapshotPicture(picture.copy(), asThumbnail);
}

// Shows a frame of the source in its viewer, and in full screen only if the source was chosen for
// it. onGotOutputRender does the same for the rendered picture.
void FfVideoPlayer::onGotOutputOriginal(double)
{
    QImage picture;
    if (!m_preview || !m_preview->retrieveOutputOriginal(picture))
        return;
    wdgSource->onUpdateVideo(picture);
    if (m_fullScreen && m_fullScreenSource)
        m_fullScreen->onUpdateVideo(picture);
}

void FfVideoPlayer::onGotOutputRender(double)
{
    QImage picture;
    if (!m_preview || !m_preview->retrieveOutputRender(picture))
        return;
    wdgRender->onUpdateVideo(picture);
    // The flag keeps rendered frames out of a full-screen view that was opened for the source.
    if (m_fullScreen && m_fullScreenRender)
        m_fullScreen->onUpdateVideo(picture);
}

void FfVideoPlayer::on_showSourceClicked(bool on)
{
    wdgSource->setVisible(on);
}

void FfVideoPlayer::on_showRenderClicked(bool on)
{
    wdgRender->setVisible(on);
}

void FfVideoPlayer::on_showAudioClicked(bool) {}

// Applies the aspect stored with the chosen entry to every viewer. The index is -1 while the list
// is being cleared, and the value 0 is used then.
void FfVideoPlayer::on_aspectRatioChanged(int index)
{
    const auto aspect =
        OvVideoViewer::AspectRatio(index >= 0 ? cmbAspectRatio->itemData(index).toInt() : 0);
    wdgSource->setAspectRatio(aspect);
    wdgRender->setAspectRatio(aspect);
    if (m_fullScreen)
        m_fullScreen->setAspectRatio(aspect);
    if (layout())
        layout()->update();
}

// Creates the viewer at first use and keeps it hidden; later calls return at once. It has no
// parent, so it is a window of its own and has to be deleted by this class.
void FfVideoPlayer::createFullScreenViewer()
{
    if (m_fullScreen)
        return;
    m_fullScreen = new OvVideoFullScreenViewer(nullptr);
    m_fullScreen->installEventFilter(this);
    // Lends the control bar to the viewer. The player's connections to the bar remain, so its
    // buttons work in full screen without further setup.
    m_fullScreen->setControlBar(m_bar);
    connect(m_fullScreen, &OvVideoFullScreenViewer::escapePressed, this,
            &FfVideoPlayer::hideFullScreenViewer);
    m_fullScreen->hide();
    // The screen the player is on, not the first one.
    if (QScreen *own = screen())
        m_fullScreen->setGeometry(own->geometry());
}

// Opens the full-screen view for the source picture. Without a preview the viewer is created but
// not shown, as there would be no frames for it.
void FfVideoPlayer::showSourceVideoFullScreen()
{
    createFullScreenViewer();
    if (!m_preview)
        return;
    // The size was worked out by on_play when the preview was created, so it fits the frames now
    // arriving.
    m_fullScreen->setInputVideo(m_sourceSize);
    m_fullScreenSource = true;
    m_fullScreen->show();
}

void FfVideoPlayer::showRenderVideoFullScreen()
{
    createFullScreenViewer();
    if (!m_preview)
        return;
    m_fullScreen->setInputVideo(m_renderSize);
    // From here on onGotOutputRender also sends its frames to the full-screen viewer.
    m_fullScreenRender = true;
    m_fullScreen->show();
}

// Serves the restore button and the Escape key. The viewer is kept for the next use; clearing the
// flags stops frames from being sent to it while hidden. Playback goes on.
void FfVideoPlayer::hideFullScreenViewer()
{
    if (!m_fullScreen)
        return;
    m_fullScreenSource = m_fullScreenRender = false;
    m_fullScreen->hide();
}

// Deletes the viewer for good, unlike hideFullScreenViewer. The bar is taken back first because
// the player still owns it and lends it again when a new viewer is created.
void FfVideoPlayer::destroyFullScreenViewer()
{
    if (!m_fullScreen)
        return;
    m_fullScreenSource = m_fullScreenRender = false;
    m_fullScreen->hide();
    m_fullScreen->setControlBar(nullptr);
    delete m_fullScreen;
    // The null pointer is what tells createFullScreenViewer to build a new viewer, and the other
    // methods to leave it out.
    m_fullScreen = nullptr;
}
