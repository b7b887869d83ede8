/*
 * Runs a preview pane: a viewer, a seek bar and control buttons around one preview object that is
 * made when needed and let go once it reports its stop. A title arrives through setPreviewIndex or
 * setTrack, which fill the audio and subtitle track pointers and lead to loadTrack; on_play then
 * builds a private input and starts the preview. Commands put m_state into a requested state, and
 * the preview's reports move it on to playing, paused or stopped. The title and its tracks are
 * borrowed, so the title's destroyed signal has to be followed for as long as m_titleItem points
 * to it.
 */
#include "trackviewform.h"

#include "ovvideoviewer_dwr.h"

#include <ffvideomodel.h>
#include <ffvideomodelitem.h>
#include <ovplayseekingbar.h>
#include <ovresourcemgr.h>
#include <ovsettings.h>
#include <ovslider.h>
#include <qffpreviewwrapper.h>
#include <scribbit.h>
#include <streamsel.h>
#include <trackinfo.h>

#include <ciinput.h>
#include <cooutput.h>
#include <outputprofiles.h>

#include <QDesktopServices>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QStandardPaths>
#include <QTime>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <cstring>

namespace {

constexpr char kLogCategory[] = "Discwright";
constexpr int kTitleItemType = FfVideoModelItem::Type_VideoItem;
// Child rows of a title item: its audio tracks hang below row 0 and its subtitles below row 1.
// selectTitleTracks relies on these numbers, so they must agree with the order in which the model
// fills a title.
constexpr int kAudioContainerRow = 0;
constexpr int kSubtitleContainerRow = 1;
// A row this many levels below its title still previews that title.
constexpr int kMaxStepsToTitle = 3;

// Counts the seconds from midnight, so 3725 gives 01:02:05. QTime wraps after a day, which limits
// the display to values from 0 to 86399.
QString clockText(int seconds)
{
    return QTime(0, 0).addSecs(seconds).toString(QStringLiteral("hh:mm:ss"));
}

// Equal expanding spacers at both ends keep the widgets in the middle. The returned layout has no
// parent yet; the caller's addLayout takes it over, while the widgets stay children of the frame
// they were created in.
QHBoxLayout *centredRow(const QString &name, const QList<QWidget *> &widgets)
{
    auto *row = new QHBoxLayout;
    row->setObjectName(name);
    row->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    for (QWidget *widget : widgets)
        row->addWidget(widget);
    row->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    return row;
}

} // namespace

// The order matters: buildForm creates the widgets, retranslateUi writes on them, and then the
// idle state is set. Play and the picture commands start disabled because there is no title yet.
TrackViewForm::TrackViewForm(QWidget *parent) : QFrame(parent), m_streamsel(new Streamsel)
{
    buildForm();
    retranslateUi();

    m_viewer->show();
    m_sliderPlayPos->setRange(0, 100);
    m_sliderPlayPos->setUsableRange(0, 100);
    m_sliderPlayPos->setValue(0);
    m_previewVolume->setRange(0, 100);
    m_btnSpeakerOn->show();
    m_btnSpeakerOff->hide();
    m_btnPlay->show();
    m_btnPlay->setEnabled(false);
    m_btnStop->show();
    m_btnStop->setEnabled(false);
    m_btnPause->hide();
    m_btnSnapshot->setEnabled(false);
    m_btnThumbnail->setEnabled(false);
    m_btnStepFrame->setEnabled(false);
    m_sliderPlayPos->setEnabled(false);
    m_frmTopPadding->hide();

    // Connected only after the initial ranges and values are set, so those calls do not run
    // on_effectChanged or on_playPosChanged during construction.
    connect(m_btnPlay, &QPushButton::clicked, this, &TrackViewForm::on_play);
    connect(m_btnPause, &QPushButton::clicked, this, &TrackViewForm::on_pause);
    connect(m_btnStop, &QPushButton::clicked, this, &TrackViewForm::on_stop);
    connect(m_btnSpeakerOn, &QToolButton::clicked, this, &TrackViewForm::on_speakerOn);
    connect(m_btnSpeakerOff, &QToolButton::clicked, this, &TrackViewForm::on_speakerOff);
    connect(m_btnSnapshotFolder, &QPushButton::clicked, this,
            &TrackViewForm::on_openSnapshotFolder);
    connect(m_btnSnapshot, &QPushButton::clicked, this, &TrackViewForm::on_snap);
    connect(m_btnThumbnail, &QPushButton::clicked, this, &TrackViewForm::on_thumbnail);
    connect(m_btnStepFrame, &QPushButton::clicked, this, &TrackViewForm::on_stepFrame);
    connect(m_previewVolume, &QSlider::valueChanged, this, &TrackViewForm::on_effectChanged);
    connect(m_sliderPlayPos, &QSlider::actionTriggered, this, &TrackViewForm::on_playPosPreChanged);
    connect(m_sliderPlayPos, &QSlider::valueChanged, this, &TrackViewForm::on_playPosChanged);
    // The viewer's signals are passed on as the pane's own, and the pane's colour and font signals
    // go the other way into the viewer. An editor can thus work with the pane without knowing the
    // viewer.
    connect(m_viewer, &OvVideoViewer_dwr::VerticalPosChanged, this,
            &TrackViewForm::VerticalPosChanged);
    connect(m_viewer, &OvVideoViewer_dwr::enableTextFontChanged, this,
            &TrackViewForm::enableTextFontChanged);
    connect(m_viewer, &OvVideoViewer_dwr::subtitlesRead, this, &TrackViewForm::subtitlesRead);
    connect(this, &TrackViewForm::PenColorChanged, m_viewer, &OvVideoViewer_dwr::onPenColorChanged);
    connect(this, &TrackViewForm::TextFontChanged, m_viewer, &OvVideoViewer_dwr::onTextFontChanged);

    // Nothing of the previews needs a work folder; it is only handed to the library.
    QString workDir =
        QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/avs");
    Streamsel::SetAVSWorkDir(workDir);
    m_viewer->setShowStaticPicture(true, idlePicturePath());
}

TrackViewForm::~TrackViewForm()
{
    // The preview goes first: nothing it reports may reach a half-destroyed pane.
    if (m_preview) {
        disconnect(m_preview, nullptr, this, nullptr);
        delete m_preview;
        m_preview = nullptr;
    }
    // Comes after the preview is deleted, because Init was given a pointer to this input.
    releasePreviewInput();
}

// Creates the widgets and layouts without any text; retranslateUi adds that. The viewer has
// stretch 1 and takes the spare height, and the two expanding spacers around it stay until
// setTrackMode removes them.
void TrackViewForm::buildForm()
{
    setObjectName(QStringLiteral("TrackViewForm"));
    resize(563, 296);
    m_verticalLayout = new QVBoxLayout(this);
    m_verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    m_verticalLayout->setSpacing(0);

    m_topSpacer = new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::Expanding);
    m_verticalLayout->addItem(m_topSpacer);
    m_frmTopPadding = new QFrame(this);
    m_frmTopPadding->setObjectName(QStringLiteral("frmTopPadding"));
    m_verticalLayout->addWidget(m_frmTopPadding);
    m_viewer = new OvVideoViewer_dwr(this);
    m_viewer->setObjectName(QStringLiteral("wdgOrgVideo"));
    m_viewer->setMinimumSize(320, 240);
    m_viewer->setBaseSize(0, 0);
    m_viewer->setFocusPolicy(Qt::NoFocus);
    m_viewer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_verticalLayout->addWidget(m_viewer, 1);
    m_bottomSpacer = new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::Expanding);
    m_verticalLayout->addItem(m_bottomSpacer);

    auto *positionRow = new QFrame(this);
    positionRow->setObjectName(QStringLiteral("frmTrackPerviewContainer"));
    auto *positionLayout = new QHBoxLayout(positionRow);
    positionLayout->setObjectName(QStringLiteral("horizontalLayout_5"));
    m_labelCurrentTime = new QLabel(positionRow);
    m_labelCurrentTime->setObjectName(QStringLiteral("labelCurrentTime"));
    m_sliderPlayPos = new OvPlaySeekingBar(Qt::Horizontal, positionRow);
    m_sliderPlayPos->setObjectName(QStringLiteral("sliderPlayPos"));
    m_labelTotalTime = new QLabel(positionRow);
    m_labelTotalTime->setObjectName(QStringLiteral("labelTotalTime"));
    positionLayout->addWidget(m_labelCurrentTime);
    positionLayout->addWidget(m_sliderPlayPos, 1);
    positionLayout->addWidget(m_labelTotalTime);
    m_verticalLayout->addWidget(positionRow);

    auto *controls = new QFrame(this);
    controls->setObjectName(QStringLiteral("framePreviewControlContainer"));
    auto *controlsLayout = new QVBoxLayout(controls);
    controlsLayout->setObjectName(QStringLiteral("verticalLayout_3"));
    auto *operators = new QFrame(controls);
    operators->setObjectName(QStringLiteral("frmOperatorContainer"));
    auto *operatorLayout = new QHBoxLayout(operators);
    operatorLayout->setObjectName(QStringLiteral("horizontalLayout_4"));
    operatorLayout->setContentsMargins(0, 0, 0, 0);
    // Makes each button a child of the operators frame, so the frame owns it, and gives it the
    // object name by which it can be looked up or styled.
    auto button = [operators](const char *name) {
        auto *created = new QPushButton(operators);
        created->setObjectName(QLatin1String(name));
        return created;
    };
    m_btnPlay = button("BtnPlay");
    m_btnPause = button("BtnPause");
    m_btnStepFrame = button("btnStepFrame");
    m_btnStop = button("BtnStop");
    m_btnSpeakerOn = new QToolButton(operators);
    m_btnSpeakerOn->setObjectName(QStringLiteral("btnSpeakerOn"));
    m_btnSpeakerOff = new QToolButton(operators);
    m_btnSpeakerOff->setObjectName(QStringLiteral("btnSpeakerOff"));
    m_previewVolume = new OvSlider(Qt::Horizontal, operators);
    m_previewVolume->setObjectName(QStringLiteral("previewVolume"));
    m_previewVolume->setMaximum(100);
    m_previewVolume->setMinimumWidth(80); // the rows around it would squeeze it to nothing
    m_previewVolume->setValue(100);
    m_btnSnapshot = button("BtnSnapshot");
    m_btnSnapshotFolder = button("BtnSnapshotFolder");
    m_btnThumbnail = button("BtnThumbnail");
    operatorLayout->addLayout(centredRow(QStringLiteral("horizontalLayout"),
                                         {m_btnPlay, m_btnPause, m_btnStepFrame, m_btnStop}));
    operatorLayout->addWidget(m_btnSpeakerOn);
    operatorLayout->addWidget(m_btnSpeakerOff);
    operatorLayout->addWidget(m_previewVolume);
    operatorLayout->addLayout(centredRow(QStringLiteral("horizontalLayout_3"),
                                         {m_btnSnapshot, m_btnSnapshotFolder, m_btnThumbnail}));
    controlsLayout->addWidget(operators);
    m_verticalLayout->addWidget(controls);
}

// Needs the widgets of buildForm. It runs once from the constructor and again from changeEvent on
// each language change.
void TrackViewForm::retranslateUi()
{
    setWindowTitle(tr("Frame"));
    m_labelCurrentTime->setText(tr("00:00:00"));
    m_labelTotalTime->setText(tr("00:00:00"));
    m_btnPlay->setToolTip(tr("Play"));
    m_btnPlay->setText(tr("play"));
    m_btnPause->setToolTip(tr("Pause"));
    m_btnPause->setText(tr("||"));
    m_btnStepFrame->setToolTip(tr("Step frame"));
    m_btnStepFrame->setText(tr(">|"));
    m_btnStop->setToolTip(tr("Stop"));
    m_btnStop->setText(tr("stop"));
    m_btnSpeakerOn->setToolTip(tr("Mute"));
    m_btnSpeakerOn->setText(tr("on"));
    m_btnSpeakerOff->setToolTip(tr("Enable sound"));
    m_btnSpeakerOff->setText(tr("off"));
    m_previewVolume->setToolTip(tr("100%"));
    m_btnSnapshot->setToolTip(tr("Snapshot of the original file"));
    m_btnSnapshot->setText(tr("S"));
    m_btnSnapshotFolder->setToolTip(tr("Open snapshot folder"));
    m_btnSnapshotFolder->setText(tr("F"));
    m_btnThumbnail->setToolTip(tr("Save snapshot as thumbnail"));
    m_btnThumbnail->setText(tr("T"));
}

void TrackViewForm::changeEvent(QEvent *event)
{
    QFrame::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
}

// --- choosing what to preview

FfVideoModelItem *TrackViewForm::title() const
{
    return m_titleItem;
}

// Finds the title that index belongs to by climbing from the row towards the root, and makes it
// the pane's title. An invalid index, another kind of model or a row without a title above it
// clears the pane. The result is true in all these cases, so it does not tell whether a title was
// found.
bool TrackViewForm::setPreviewIndex(const QModelIndex &index)
{
    FfVideoModelItem *found = nullptr;
    const auto *model = qobject_cast<const FfVideoModel *>(index.model());
    if (index.row() >= 0 && index.column() >= 0 && model) {
        FfVideoModelItem *item = model->itemByModelIndex(index);
        int stepsLeft = kMaxStepsToTitle;
        // A track sits below a container, which sits below the title, so a track row needs two
        // steps and a title row none. The step limit ends the climb for rows that have no title
        // within reach.
        while (item && item->itemType() != kTitleItemType && stepsLeft > 0) {
            item = model->itemByModelIndex(model->itemIndex(item, 0).parent());
            --stepsLeft;
        }
        if (item && item->itemType() == kTitleItemType)
            found = item;
        Log(kLogCategory, Scribbit::Information, "Got item:%llx, max:%d",
            static_cast<unsigned long long>(reinterpret_cast<quintptr>(item)), stepsLeft);
    }
    // The same title chosen again, for example through another of its tracks, leaves a running
    // preview alone.
    if (found != m_titleItem) {
        Log(kLogCategory, Scribbit::Information, "stop preview");
        stopForChange();
        m_btnPlay->setEnabled(found);
        m_btnSpeakerOn->setEnabled(found);
        m_btnSpeakerOff->setEnabled(found);
        m_sliderPlayPos->setEnabled(found);
        m_btnSnapshotFolder->setEnabled(!found);
        if (found) {
            selectTitleTracks(found);
        } else {
            forgetTracks();
            m_viewer->setShowStaticPicture(true, idlePicturePath());
        }
    }
    // selectTitleTracks may already have set m_titleItem and connected it through setTrack.
    // Disconnecting first leaves exactly one connection, so onTitleDestroyed runs once and never
    // for a title the pane has left.
    if (m_titleItem)
        disconnect(m_titleItem, &QObject::destroyed, this, nullptr);
    m_titleItem = found;
    if (found)
        connect(found, &QObject::destroyed, this, &TrackViewForm::onTitleDestroyed);
    return true;
}

// Asks a running preview to stop and disables the commands that need one. It does not wait:
// m_preview stays until onPreviewStopped or the next on_play lets it go. Calling it twice in a
// row, as setPreviewIndex does by way of loadTrack, asks for only one stop.
void TrackViewForm::stopForChange()
{
    if (m_preview && m_state != StateStopRequested) {
        // Set before Stop() is called. Should the stop be reported within that call,
        // onPreviewStopped sets StateStopped, and a later assignment here would overwrite it.
        m_state = StateStopRequested;
        m_preview->Stop();
    }
    m_viewer->setPositionLineVisible(false);
    m_thumbnailSnapshot = false;
    m_btnStop->setEnabled(false);
    m_btnPause->setEnabled(false);
    m_btnSnapshot->setEnabled(false);
    m_btnThumbnail->setEnabled(false);
}

// Clears the viewer's track together with the pane's three pointers, so that the viewer does not
// go on drawing from a track the pane has given up.
void TrackViewForm::forgetTracks()
{
    m_currentTrack = m_audioTrack = m_subtitleTrack = nullptr;
    m_viewer->forgetTrack();
}

void TrackViewForm::onTitleDestroyed()
{
    // The title and its tracks are gone: no pointer into them may stay.
    m_titleItem = nullptr;
    forgetTracks();
    if (m_preview && m_state != StateStopRequested) {
        m_state = StateStopRequested;
        m_preview->Stop();
    }
    m_startPending = false;
    showIdle();
}

// Picks the first subtitle track if there is one, otherwise the first audio track, and hands it to
// setTrack. With subtitles the slot becomes 1; a slot still at -1, meaning not chosen, becomes 0.
// A title without a usable track leaves the pane with no tracks at all.
void TrackViewForm::selectTitleTracks(FfVideoModelItem *title)
{
    if (!title)
        return;
    FfVideoModelItem *chosen = nullptr;
    FfVideoModelItem *audio = title->item(kAudioContainerRow);
    FfVideoModelItem *subtitles = title->item(kSubtitleContainerRow);
    if (subtitles && subtitles->itemCount() > 0) {
        m_trackSlot = 1;
        chosen = subtitles->item(0);
    } else if (audio && audio->itemCount() > 0) {
        chosen = audio->item(0);
    }
    if (m_trackSlot == -1)
        m_trackSlot = 0;
    if (!chosen || !chosen->trackInfo()) {
        forgetTracks();
        return;
    }
    // Tracks of a title previewed before must not stay in the other slot.
    m_subtitleTrack = nullptr;
    // The first audio track is kept even when a subtitle was chosen, because on_play passes
    // m_audioTrack to BuildDispCIInput.
    m_audioTrack =
        audio && audio->itemCount() > 0 && audio->item(0) ? audio->item(0)->trackInfo() : nullptr;
    setTrack(chosen->trackInfo(), title);
}

// Puts track into the slot chosen beforehand by setTrackSlot or selectTitleTracks: 0 is audio, any
// other value subtitle. A null track or title is ignored, so a slot is emptied with dropTrack
// instead.
void TrackViewForm::setTrack(TrackInfo *track, FfVideoModelItem *title)
{
    if (!track || !title)
        return;
    // The destroyed connection has to move together with m_titleItem; otherwise the end of the
    // former title would clear the new one.
    if (m_titleItem != title) {
        if (m_titleItem)
            disconnect(m_titleItem, &QObject::destroyed, this, nullptr);
        m_titleItem = title;
        connect(title, &QObject::destroyed, this, &TrackViewForm::onTitleDestroyed);
    }
    if (m_trackSlot != 0)
        m_subtitleTrack = track;
    else
        m_audioTrack = track;
    loadTrack();
}

// Empties one slot, 1 for the subtitle and anything else for audio, and falls back to the track
// that is left. When both are empty the pane goes idle.
void TrackViewForm::dropTrack(int which)
{
    if (which == 1)
        m_subtitleTrack = nullptr;
    else
        m_audioTrack = nullptr;
    m_currentTrack = m_subtitleTrack ? m_subtitleTrack : m_audioTrack;
    if (m_currentTrack)
        loadTrack();
    else
        showIdle();
}

// Stops what is playing and prepares the pane for the current tracks without starting them. The
// result is true only if the current track has an input; without one Play is disabled.
bool TrackViewForm::loadTrack()
{
    m_startPending = false;
    Log(kLogCategory, Scribbit::Information, "stop preview");
    stopForChange();
    if (!m_subtitleTrack && !m_audioTrack)
        return false;
    // Drops a seek or thumbnail request left over from the former track, which would otherwise be
    // applied to the new one.
    m_seeking = false;
    m_thumbnailSnapshot = false;
    // The subtitle track takes precedence when both slots are filled; the audio track still
    // reaches the preview through m_audioTrack.
    m_currentTrack = m_subtitleTrack ? m_subtitleTrack : m_audioTrack;
    m_viewer->setSubtitleTrack(m_currentTrack);
    m_viewer->setShowStaticPicture(true, idlePicturePath());
    if (const CIInput *input = m_currentTrack->input) {
        showTimes(int(input->trimStart), int(input->trimLength));
        m_btnPlay->setEnabled(true);
        m_btnSnapshotFolder->setEnabled(true);
        updatePlayRange();
        return true;
    }
    m_btnPlay->setEnabled(false);
    m_btnSnapshotFolder->setEnabled(false);
    return false;
}

// The private copy made by on_play if there is one, otherwise the title's own input, and null
// without a title. The copy goes away in releasePreviewInput, so the pointer must not be kept.
CIInput *TrackViewForm::playedInput() const
{
    if (m_previewInput)
        return m_previewInput;
    return m_titleItem ? m_titleItem->input() : nullptr;
}

// Spans the seek bar over the whole duration but limits its usable part to the trimmed section.
// With trimStart 10, trimLength 30 and a duration of 100 the bar runs from 0 to 100, is usable
// from 10 to 40 and starts at 10. A length below 1 counts as untrimmed, and the duration is used
// in its place.
void TrackViewForm::updatePlayRange()
{
    const CIInput *input = m_titleItem && m_titleItem->input() ? playedInput() : nullptr;
    if (!input)
        return;
    int length = int(input->trimLength);
    if (length < 1)
        length = int(input->mediaInfo.duration);
    const int start = int(input->trimStart);
    // The ranges go first, because a slider clamps a new value to the range in force at that
    // moment.
    m_sliderPlayPos->setRange(0, int(input->mediaInfo.duration));
    m_sliderPlayPos->setUsableRange(start, start + length);
    m_sliderPlayPos->setValue(start);
}

// Changes the layout for good: the spacers are deleted and two buttons hidden, and a later call
// with false resets only the flag. The mode also makes on_play keep the tracks given by setTrack
// and makes idlePicturePath use the standard picture.
void TrackViewForm::setTrackMode(bool trackMode)
{
    m_trackMode = trackMode;
    if (!trackMode)
        return;
    m_btnThumbnail->hide();
    m_btnStepFrame->hide();
    if (m_topSpacer) {
        // removeItem only takes the spacer out of the layout and hands its ownership back, so it
        // is deleted here. The null pointer lets a second call pass over it.
        m_verticalLayout->removeItem(m_topSpacer);
        delete m_topSpacer;
        m_topSpacer = nullptr;
    }
    if (m_bottomSpacer) {
        m_verticalLayout->removeItem(m_bottomSpacer);
        delete m_bottomSpacer;
        m_bottomSpacer = nullptr;
    }
    m_frmTopPadding->show();
}

// Only says where the next setTrack stores its track; nothing is loaded or stopped. Call it before
// setTrack.
void TrackViewForm::setTrackSlot(int slot)
{
    m_trackSlot = slot;
}

// Read by on_play to decide whether the position line appears in track mode. For a preview that is
// already running, use setPositionLineVisible.
void TrackViewForm::setSubtitleTabShown(bool shown)
{
    m_subtitleTabShown = shown;
}

// --- playing

int TrackViewForm::playState() const
{
    // Checked first: between on_play and the started report the preview may still call itself
    // stopped, and callers should see the pending start instead.
    if (m_startPending)
        return PlayStartPending;
    if (!m_preview)
        return PlayStopped;
    const int state = m_preview->ffPreviewState();
    return state == QFFPreviewWrapper::Playing || state == QFFPreviewWrapper::Paused ? state
                                                                                     : PlayStopped;
}

// ReleaseTempCIInput frees what BuildDispCIInput put into the struct, and delete frees the struct
// itself, so the order cannot be turned round. It does nothing when there is no input.
void TrackViewForm::releasePreviewInput()
{
    if (!m_previewInput)
        return;
    CTrackInfo::ReleaseTempCIInput(m_previewInput);
    delete m_previewInput;
    m_previewInput = nullptr;
}

void TrackViewForm::releasePreview()
{
    if (!m_preview)
        return;
    // Possibly inside the preview's own report: it goes once control has left it.
    disconnect(m_preview, nullptr, this, nullptr);
    m_preview->deleteLater();
    m_preview = nullptr;
}

// Starts or resumes the preview. From the stopped state it builds an input, creates and
// initialises a preview, and plays; while paused the existing preview is kept and the set-up block
// is skipped. The state becomes StatePlaying only when onPreviewStarted arrives.
void TrackViewForm::on_play()
{
    // Outside track mode the tracks are picked afresh before each start, since the title's track
    // rows may have changed since it was selected.
    if (!m_trackMode && m_titleItem && m_state == StateStopped)
        selectTitleTracks(m_titleItem);
    if (!m_titleItem || !m_currentTrack)
        return;
    if (m_state == StatePlaying || m_state == StateStartRequested) {
        Log(kLogCategory, Scribbit::Information, "current state is %d while playing, so return.",
            m_state);
        return;
    }
    if (m_state == StateStopRequested) {
        // The old preview's stop report is not waited for: it is let go and a new one starts.
        releasePreview();
        if (m_previewTitle)
            m_previewTitle->setPlayState(FfVideoModelItem::PlayState_Stopped);
        m_previewTitle = nullptr;
        m_state = StateStopped;
    }
    CIInput *titleInput = m_titleItem->input();
    if (!titleInput)
        return;
    releasePreviewInput();
    m_previewInput = new CIInput;
    // new leaves plain fields unset, and a failed build passes this same struct to
    // ReleaseTempCIInput, which must not meet random pointers.
    std::memset(m_previewInput, 0, sizeof(CIInput));
    if (!CTrackInfo::BuildDispCIInput(m_previewInput, titleInput, m_audioTrack)) {
        Log(kLogCategory, Scribbit::Error, "can not build the preview input");
        releasePreviewInput();
        return;
    }
    CIInput &input = *m_previewInput;
    const bool hasVideo = input.mediaInfo.hasVideo != 0;
    if (hasVideo)
        m_viewer->setShowStaticPicture(false, QString());
    if (!m_preview)
        m_viewer->ClearVideo();
    if (!m_currentTrack->output)
        return;
    if (m_trackMode)
        m_viewer->setPositionLineVisible(m_subtitleTabShown);

    // The slider is a percentage of the track's own volume: a track volume of 80 with the slider
    // at 50 gives 50 * 80 / 100 = 40. Multiplying first matters, as 50 / 100 is 0 in whole
    // numbers. A disabled slider means muted and gives 0. The former value is kept in savedVolume
    // and put back below.
    const int savedVolume = input.effect.volume;
    input.effect.volume = m_trackVolume;
    input.effect.volume =
        m_previewVolume->isEnabled() ? m_previewVolume->value() * input.effect.volume / 100 : 0;

    if (!m_preview) {
        m_preview = new QFFPreviewWrapper(this);
        connect(m_preview, &QFFPreviewWrapper::gotOutputPicture, this,
                &TrackViewForm::onGotOutputPicture);
        connect(m_preview, &QFFPreviewWrapper::gotOutputOriginal, this,
                &TrackViewForm::onGotOutputOriginal);
        connect(m_preview, &QFFPreviewWrapper::gotOutputRender, this,
                &TrackViewForm::onGotOutputRender);
        connect(m_preview, &QFFPreviewWrapper::previewStarted, this,
                &TrackViewForm::onPreviewStarted);
        connect(m_preview, &QFFPreviewWrapper::previewPaused, this,
                &TrackViewForm::onPreviewPaused);
        connect(m_preview, &QFFPreviewWrapper::previewStopped, this,
                &TrackViewForm::onPreviewStopped);
        connect(m_preview, &QFFPreviewWrapper::progressChanged, this,
                &TrackViewForm::onProgressChanged);
        // Placeholder sizes for a title without picture, and for sizes the probe or calcVideoHint
        // could not supply.
        QSize output(100, 100);
        QSize source(100, 100);
        const int width = input.mediaInfo.width;
        const int height = input.mediaInfo.height;
        if (hasVideo) {
            // The display aspect from the pixel aspect the probe found.
            const int sarNum =
                input.mediaInfo.sampleAspectNum > 0 ? input.mediaInfo.sampleAspectNum : 1;
            const int sarDen =
                input.mediaInfo.sampleAspectDen > 0 ? input.mediaInfo.sampleAspectDen : 1;
            // Width and height are multiplied crosswise to stay in whole numbers. A 720x576
            // picture with pixel aspect 16:15 passes 11520 and 8640, which is 4:3. A missing pixel
            // aspect counts as 1:1.
            const QSize hint =
                m_viewer->calcVideoHint(QSize(width, height), width * sarNum, height * sarDen);
            if (!hint.isEmpty())
                output = hint;
            // Rounds the width down to a multiple of 4 and the height to an even number: 854x481
            // becomes 852x480.
            if (width > 0 && height > 0)
                source = QSize(width & ~3, height & ~1);
            if (const COOutput *trackOutput = m_currentTrack->output) {
                // The stored position is a fraction measured from the bottom, while the viewer
                // gets a line counted from the top: 0.25 with an output height of 480 gives 360.
                int position =
                    int((1.0 - m_currentTrack->subtitleVerticalPosition) * trackOutput->height);
                m_viewer->onVerticalPosChanged(position);
            }
            QFont font = m_currentTrack->subtitleFont;
            QColor colour = m_currentTrack->subtitleColor;
            m_viewer->onTextFontChanged(font);
            m_viewer->onPenColorChanged(colour);
        }
        // Only a whole stored profile is read.
        const QByteArray stored =
            OvSettings::applicationParam(QLatin1String(OutputProfileKey::VideoOutput), QByteArray())
                .toByteArray();
        // The bytes are copied straight into a COOutput, so any other length is passed over and
        // the height from calcVideoHint stays.
        if (stored.size() == int(sizeof(COOutput))) {
            COOutput profile;
            std::memcpy(&profile, stored.constData(), sizeof profile);
            m_viewer->setOutputFrameSize(profile.width, profile.height);
            // Keeps the width and takes the height from the profile's aspect. A width of 720 gives
            // 405 for 16:9, raised to 406 to be even, and 540 for any other aspect.
            int outputHeight =
                profile.aspectNumerator == 16 ? output.width() * 9 / 16 : output.width() * 3 / 4;
            if (outputHeight % 2)
                ++outputHeight;
            output.setHeight(outputHeight);
        }
        m_outputWidth = output.width();
        m_outputHeight = output.height();
        m_viewer->setInputVideo(output);
        m_viewer->updatePositionLine();
        // Moves the mark from source pixels to preview pixels: x 100 in a picture 1920 wide
        // becomes 25 when the output is 480 wide. This changes only the private input, and the
        // size check keeps the division away from zero.
        if (input.markFile && width > 0 && height > 0) {
            AVWaterMark &mark = input.watermark;
            mark.x = mark.x * output.width() / width;
            mark.width = mark.width * output.width() / width;
            mark.y = mark.y * output.height() / height;
            mark.height = mark.height * output.height() / height;
        }
        const WId window = this->window() ? this->window()->effectiveWinId() : 0;
        if (!m_preview->Init(false, QSize(0, 0), output, source, false, window, m_previewInput)) {
            Log(kLogCategory, Scribbit::Error, "can not init the preview");
            // Undoes the start: the volume, the state and the idle picture return, and the
            // unusable preview is dropped so that the next on_play creates a new one.
            input.effect.volume = savedVolume;
            releasePreview();
            m_state = StateStopped;
            m_startPending = false;
            m_viewer->setPositionLineVisible(false);
            m_viewer->setShowStaticPicture(true, idlePicturePath());
            return;
        }
        m_viewer->resetTimeBase();
        // Remembered apart from m_titleItem, because the pane may move to another title before
        // this one reports its pause or stop.
        m_previewTitle = m_titleItem;
    }
    // Both flags are set before Play(), so a started report that arrives within the call is not
    // overwritten afterwards.
    if (m_trackSlot == 0)
        m_startPending = true;
    m_state = StateStartRequested;
    m_preview->SetEffect(&input.effect);
    m_preview->Play();
    // on_effectChanged multiplies by the slider again. Left at 40, a slider at 50 would bring the
    // volume down to 20.
    input.effect.volume = savedVolume;
}

// Sends the effect anew with the current slider and mute state. The scaling is done on a local
// copy, so the volume in m_previewInput stays unscaled and repeated calls do not add up. Without a
// preview only the tooltip changes.
void TrackViewForm::on_effectChanged()
{
    m_previewVolume->setToolTip(tr("%1%").arg(m_previewVolume->value()));
    if (!m_preview || !m_previewInput)
        return;
    CIEffect effect = m_previewInput->effect;
    effect.volume = m_previewVolume->isEnabled()
                        ? m_previewVolume->value() * m_previewInput->effect.volume / 100
                        : 0;
    m_preview->SetEffect(&effect);
}

// Returns whether sound is on and writes the slider value even when muted; together they are the
// arguments setVolume takes.
bool TrackViewForm::previewVolume(int &volume) const
{
    volume = m_previewVolume->value();
    return m_previewVolume->isEnabled();
}

void TrackViewForm::setVolume(bool soundOn, int volume)
{
    // Without the blocker setValue would run on_effectChanged while the enabled state is still the
    // old one. The single call at the end sees both new values.
    const QSignalBlocker blocker(m_previewVolume);
    m_previewVolume->setValue(volume);
    m_btnSpeakerOff->setVisible(!soundOn);
    m_btnSpeakerOn->setVisible(soundOn);
    m_previewVolume->setEnabled(soundOn);
    on_effectChanged();
}

// The button is shown while sound is on, so a click on it mutes. The disabled slider is the mute
// flag that on_play and on_effectChanged read, and it keeps its value for on_speakerOff.
void TrackViewForm::on_speakerOn()
{
    m_btnSpeakerOn->hide();
    m_btnSpeakerOff->show();
    m_previewVolume->setEnabled(false);
    on_effectChanged();
}

void TrackViewForm::on_speakerOff()
{
    m_btnSpeakerOff->hide();
    m_btnSpeakerOn->show();
    m_previewVolume->setEnabled(true);
    on_effectChanged();
}

// Stored twice: in the live input for on_effectChanged, and in m_trackVolume because on_play
// builds a new input each time.
void TrackViewForm::setTrackVolume(int volume)
{
    if (m_previewInput)
        m_previewInput->effect.volume = volume;
    m_trackVolume = volume;
    on_effectChanged();
}

// Reaches the input of the current preview only; unlike the volume, no copy is kept for a later
// on_play.
void TrackViewForm::setAudioDelay(double seconds)
{
    if (m_previewInput)
        m_previewInput->effect.audio_delay = seconds;
    on_effectChanged();
}

void TrackViewForm::setLoop(bool loop)
{
    if (m_previewInput)
        m_previewInput->effect.externalAudio = loop ? 1 : 0;
    on_effectChanged();
}

// QSlider emits actionTriggered for the user's moves before valueChanged, and not for setValue.
// The flag thus tells a user's seek from the position updates of onProgressChanged.
void TrackViewForm::on_playPosPreChanged(int)
{
    m_seeking = true;
}

void TrackViewForm::on_playPosChanged(int seconds)
{
    if (!m_preview || !m_seeking)
        return;
    m_preview->SeekPos(seconds);
    m_seeking = false;
}

void TrackViewForm::onProgressChanged(int seconds)
{
    if (m_seeking)
        return;
    // setValue emits valueChanged as well, but m_seeking is false here, so on_playPosChanged does
    // not turn progress into a seek.
    m_sliderPlayPos->setValue(seconds);
    const CIInput *input = playedInput();
    showTimes(seconds, input ? int(input->mediaInfo.duration) : 0);
}

void TrackViewForm::on_pause()
{
    if (!m_preview)
        return;
    m_state = StatePauseRequested;
    m_preview->Pause();
}

// Only asks for the stop; the buttons, the input and the preview are dealt with in
// onPreviewStopped.
void TrackViewForm::on_stop()
{
    Log(kLogCategory, Scribbit::Information, "stop preview");
    if (m_preview && m_state != StateStopRequested) {
        m_state = StateStopRequested;
        m_preview->Stop();
    }
}

void TrackViewForm::on_stepFrame()
{
    if (m_preview)
        m_preview->SeekNext();
}

void TrackViewForm::on_snap()
{
    if (m_preview)
        m_preview->Snap();
}

void TrackViewForm::on_thumbnail()
{
    // Set before Snap(), since onGotOutputPicture reads the flag to decide how the picture is
    // saved and then clears it.
    m_thumbnailSnapshot = true;
    if (m_preview)
        m_preview->Snap();
}

void TrackViewForm::on_openSnapshotFolder()
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(OvSettings::snapshotDir()));
}

// --- the preview's reports

void TrackViewForm::onPreviewStarted()
{
    // A late report from a preview that was already replaced must not change the state of its
    // successor. A direct call has no sender and passes.
    if (sender() && sender() != m_preview)
        return;
    if (m_trackSlot == 0)
        m_startPending = false;
    Log(kLogCategory, Scribbit::Information, "preview started");
    m_state = StatePlaying;
    if (!m_titleItem || !m_titleItem->input())
        return;
    const bool hasVideo = m_previewInput && m_previewInput->mediaInfo.hasVideo != 0;
    m_btnPlay->hide();
    m_btnPause->show();
    // The volume slider is left out on purpose: enabling it would end a mute.
    for (QWidget *widget :
         {static_cast<QWidget *>(m_btnPlay), static_cast<QWidget *>(m_btnPause),
          static_cast<QWidget *>(m_btnSpeakerOff), static_cast<QWidget *>(m_btnSpeakerOn),
          static_cast<QWidget *>(m_btnSnapshotFolder), static_cast<QWidget *>(m_sliderPlayPos)})
        widget->setEnabled(true);
    // Stop serves a title without picture too; the picture commands only one with.
    m_btnStop->setEnabled(true);
    m_btnSnapshot->setEnabled(hasVideo);
    m_btnThumbnail->setEnabled(hasVideo);
    m_btnStepFrame->setEnabled(hasVideo);
    if (m_previewTitle)
        m_previewTitle->setPlayState(FfVideoModelItem::PlayState_Playing);
}

// Shows Play in place of Pause, and on_play resumes the same preview from here.
void TrackViewForm::onPreviewPaused()
{
    if (sender() && sender() != m_preview)
        return;
    m_state = StatePaused;
    m_btnPause->hide();
    m_btnPlay->show();
    if (m_previewTitle)
        m_previewTitle->setPlayState(FfVideoModelItem::PlayState_Paused);
}

// Brings the pane back to its idle look and lets go of the preview and its input. It is the normal
// end of a stop asked for by on_stop or stopForChange, and of a preview that stops by itself.
void TrackViewForm::onPreviewStopped(bool)
{
    if (sender() && sender() != m_preview)
        return;
    m_viewer->setPositionLineVisible(false);
    m_state = StateStopped;
    m_startPending = false;
    Log(kLogCategory, Scribbit::Information, "preview stopped");
    // The title that played may no longer be the pane's: its row shows the stop all the same.
    if (m_previewTitle)
        m_previewTitle->setPlayState(FfVideoModelItem::PlayState_Stopped);
    m_previewTitle = nullptr;
    if (m_titleItem) {
        if (const CIInput *input = playedInput())
            showTimes(int(input->trimStart), int(input->mediaInfo.duration));
    }
    m_btnPause->hide();
    m_btnPlay->show();
    m_btnStop->setEnabled(false);
    m_btnSnapshot->setEnabled(false);
    m_btnStepFrame->setEnabled(false);
    m_btnThumbnail->setEnabled(false);
    m_sliderPlayPos->setEnabled(false);
    // Read before releasePreviewInput, as playedInput still returns the private input at this
    // point.
    if (const CIInput *input = playedInput())
        m_sliderPlayPos->setValue(int(input->trimStart));
    releasePreviewInput();
    releasePreview();
    m_viewer->ClearVideo();
    m_viewer->clearSubtitle();
    m_viewer->setShowStaticPicture(true, idlePicturePath());
}

// The signal carries only the time; the picture is fetched from the preview and passed to the
// viewer with that time.
void TrackViewForm::onGotOutputOriginal(double seconds)
{
    if (!m_preview)
        return;
    QImage picture;
    if (m_preview->retrieveOutputOriginal(picture))
        m_viewer->onUpdateVideo(picture, seconds);
    else
        Log(kLogCategory, Scribbit::Error, "can not retrieve output original");
}

void TrackViewForm::onGotOutputRender(double seconds)
{
    if (!m_preview)
        return;
    QImage picture;
    if (m_preview->retrieveOutputRender(picture))
        m_viewer->onUpdateVideo(picture, seconds);
}

void TrackViewForm::onGotOutputPicture(double)
{
    if (!m_titleItem || !m_preview)
        return;
    QImage picture;
    if (!m_preview->retrieveOutputPicture(picture))
        return;
    // copy() gives the title pixels of its own, independent of the memory behind the retrieved
    // image.
    m_titleItem->saveSnapshotPicture(picture.copy(), m_thumbnailSnapshot);
    m_thumbnailSnapshot = false;
}

// --- the overlay

void TrackViewForm::setPositionLineVisible(bool visible)
{
    // Showing the line needs a preview that is starting, playing or paused; hiding it is allowed
    // at any time.
    if (visible && !m_startPending && playState() != PlayPlaying && playState() != PlayPaused)
        return;
    m_viewer->setPositionLineVisible(visible);
}

// The position is passed on only while the viewer says that it follows updates; otherwise it is
// dropped.
void TrackViewForm::setVerticalPos(int &position)
{
    if (m_viewer->followsPositionUpdates())
        m_viewer->onVerticalPosChanged(position);
}

// The font reaches the viewer through the signal connected in the constructor, and update() then
// schedules the repaint.
void TrackViewForm::setTextFont(QFont &font)
{
    Log(kLogCategory, Scribbit::Information, "track view font changed");
    emit TextFontChanged(font);
    m_viewer->update();
}

void TrackViewForm::setPenColor(QColor &color)
{
    emit PenColorChanged(color);
    m_viewer->update();
}

qint64 TrackViewForm::subtitleEndTime() const
{
    return m_viewer->subtitleEndTime();
}

bool TrackViewForm::isReadingSubtitles() const
{
    return m_viewer->isReadingSubtitles();
}

void TrackViewForm::showTimes(int current, int total)
{
    m_labelCurrentTime->setText(clockText(current));
    m_labelTotalTime->setText(clockText(total));
}

// For a pane with nothing to play: unlike stopForChange it disables Play too. It does not stop a
// preview, so callers do that first where needed.
void TrackViewForm::showIdle()
{
    m_viewer->setShowStaticPicture(true, idlePicturePath());
    m_btnPlay->setEnabled(false);
    m_btnStop->setEnabled(false);
    m_btnPause->setEnabled(false);
    m_btnSpeakerOn->setEnabled(false);
    m_btnSnapshotFolder->setEnabled(false);
}

// A picture of the pane's own is used only outside track mode and only if one was set.
QString TrackViewForm::idlePicturePath() const
{
    if (m_trackMode || m_previewPicture.isEmpty())
        return OvResourceMgr::previewInitPictruePath();
    return m_previewPicture;
}

// While a preview exists the picture is only remembered, so that it does not cover the video; it
// appears the next time the pane goes idle.
void TrackViewForm::setPreviewPicture(const QString &path)
{
    if (path == m_previewPicture)
        return;
    m_previewPicture = path;
    if (!m_preview)
        m_viewer->setShowStaticPicture(true, idlePicturePath());
}
