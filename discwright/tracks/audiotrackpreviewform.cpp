/*
 * Shows the audio tracks of one title as a list and edits the current track's language, encoder,
 * bit rate, channels, volume, delay and loop. Init finds the title's audio container, adds the
 * rows and calls selectTrackRow, which points m_currentTrack at the row's record and loads the
 * controls. After that the control slots write into this record and pass sound changes to the
 * preview. isChanged compares the records with the tracks' own data, and applyAudioTracks hands
 * the rows to rebuildTrackList. Whether m_cmbLang is enabled tells if the list holds tracks or
 * just the placeholder row.
 */
#include "audiotrackpreviewform.h"

#include "optiontables.h"
#include "tracksconstants.h"
#include "trackviewform.h"

#include <ciinput.h>
#include <cooutput.h>
#include <ffaudiotrackitem.h>
#include <ffaudiotrackitemcontainer.h>
#include <ffvideomodel.h>
#include <ffvideomodelitem.h>
#include <languagetable.h>
#include <ovslider.h>
#include <scribbit.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <cstring>

namespace {

// The model's own limit on audio tracks. It goes to the base class and also decides in Init
// whether the Add button is enabled.
constexpr int kMaxRows = FfVideoModel::kMaxAudioTracks;

// A TrackInfo has separate fields for a title's own audio and for an added file, and kind says
// which set counts. These helpers hide the choice; for any other kind this one and trackOutput
// return null, so callers test the result.
CIInput *trackInput(const TrackInfo &info)
{
    if (info.kind == TrackOwnAudio)
        return info.ownAudioInput;
    if (info.kind == TrackAddedAudio)
        return info.addedAudioInput;
    return nullptr;
}

COOutput *trackOutput(const TrackInfo &info)
{
    if (info.kind == TrackOwnAudio)
        return info.ownAudioOutput;
    if (info.kind == TrackAddedAudio)
        return info.addedAudioOutput;
    return nullptr;
}

double trackDelay(const TrackInfo &info)
{
    return info.kind == TrackAddedAudio ? info.addedAudioDelay : info.ownAudioDelay;
}

// Writes nothing for a kind that is neither own nor added audio, while trackDelay reads the
// own-audio field in that case.
void setTrackDelay(TrackInfo &info, double seconds)
{
    if (info.kind == TrackOwnAudio)
        info.ownAudioDelay = seconds;
    else if (info.kind == TrackAddedAudio)
        info.addedAudioDelay = seconds;
}

//! The English name of a language number; a track without a language (-1, or any number the
//! table has no row for) reads as English, the language a new track gets.
QString languageName(int language)
{
    const LanguageCodeInfo *row = LanguageTable::row(language);
    if (language < 0 || language >= LanguageTable::kLanguageCount || !row)
        row = LanguageTable::row(LanguageTable::kDefaultLanguage);
    return QString::fromLatin1(row->name);
}

// audioCodec is a fixed-size array. Bounding the length by the array size keeps the read inside it
// even when no terminating zero is present, and gives a value that can be compared with ==.
QByteArray codecName(const COOutput *output)
{
    return QByteArray(output->audioCodec,
                      int(qstrnlen(output->audioCodec, sizeof output->audioCodec)));
}

} // namespace

AudioTrackPreviewForm::AudioTrackPreviewForm(QWidget *parent) : TrackListForm(0, kMaxRows, parent)
{
    // Creates the widgets before any slot is connected, so the ranges and start values set in
    // buildForm trigger none of the handlers below.
    buildForm();
    m_btnDelete->setEnabled(false);
    m_btnDown->setEnabled(false);
    m_btnUp->setEnabled(false);
    m_cbLoop->setEnabled(false);

    connect(m_btnAdd, &QToolButton::clicked, this, &AudioTrackPreviewForm::onAdd);
    connect(m_btnDelete, &QToolButton::clicked, this, &AudioTrackPreviewForm::onDelete);
    connect(m_list, &QListWidget::itemClicked, this,
            &AudioTrackPreviewForm::on_ListWidgetItemClick);
    connect(m_list->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &AudioTrackPreviewForm::on_ListItemSelectChanged);
    connect(m_list, &QListWidget::itemDoubleClicked, this,
            &AudioTrackPreviewForm::on_ListWidgetItemDoubleClicked);
    connect(m_cmbLang, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &AudioTrackPreviewForm::on_AudioLanguageChangded);
    connect(m_cmbFormat, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &AudioTrackPreviewForm::on_AudioFormatChanged);
    connect(m_cmbBitrate, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &AudioTrackPreviewForm::on_AudioBitrateChanged);
    connect(m_cmbChannel, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &AudioTrackPreviewForm::on_AudioChannelChanged);
    connect(m_outputVolume, &QSlider::valueChanged, this,
            &AudioTrackPreviewForm::on_outputVolumeChanged);
    connect(m_sliderLatency, &QSlider::valueChanged, this,
            &AudioTrackPreviewForm::on_sliderLatencyChanged);
    connect(m_spinDelay, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
            &AudioTrackPreviewForm::on_spinBoxDelayChanged);
    connect(m_spinVolume, qOverload<int>(&QSpinBox::valueChanged), this,
            &AudioTrackPreviewForm::on_spinBoxVolumeChanged);
    connect(m_cbLoop, &QCheckBox::stateChanged, this, &AudioTrackPreviewForm::on_LoopStateChanged);
    connect(m_btnReset, &QToolButton::clicked, this, &AudioTrackPreviewForm::on_Reset);

    {
        // Filled before any track is current, so the slots do nothing yet.
        for (int row = 0; row < LanguageTable::kLanguageCount; ++row) {
            const QString name = QString::fromLatin1(LanguageTable::row(row)->name);
            // A name that occurs twice in the table is added once, so a position in the combo may
            // differ from the language number. The number travels as item data, and the other
            // methods find entries with findData.
            if (m_cmbLang->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
                m_cmbLang->addItem(name, row);
        }
        for (const AudioEncoderProfileRow &encoder : OptionTables::audioEncoderProfile())
            m_cmbFormat->addItem(QString::fromLatin1(encoder.label), encoder.id);
    }
    m_cbLoop->setChecked(false);
}

AudioTrackPreviewForm::~AudioTrackPreviewForm() = default;

void AudioTrackPreviewForm::buildForm()
{
    setObjectName(QStringLiteral("AudioTrackPreviewForm"));
    resize(279, 494);
    auto *outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout_2"));
    outer->setContentsMargins(0, 0, 0, 0);

    // Must come before the rest of the form: m_list is used right after it, and retranslateUi sets
    // tool tips on the list's buttons.
    outer->addWidget(buildTrackList("frmAudioTrackWidget", "frmAudioContainer",
                                    "lstAudioTrackWidget", "frmAudioTrackWidgetControl"));
    m_list->viewport()->setCursor(Qt::ArrowCursor);
    m_list->setLayoutMode(QListView::SinglePass);

    auto *grid = new QGridLayout();
    grid->setObjectName(QStringLiteral("gridLayout"));
    auto makeLabel = [this, grid](const char *name, int row) {
        auto *label = new QLabel(this);
        label->setObjectName(QLatin1String(name));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(label, row, 0);
        return label;
    };
    auto makeCombo = [this, grid](const char *name, int row) {
        auto *combo = new QComboBox(this);
        combo->setObjectName(QLatin1String(name));
        grid->addWidget(combo, row, 1);
        return combo;
    };
    m_lblLang = makeLabel("lblLang_1", 0);
    m_cmbLang = makeCombo("cmbLang", 0);
    m_lblVolume = makeLabel("lblVolume_1", 1);
    m_spinVolume = new QSpinBox(this);
    m_spinVolume->setObjectName(QStringLiteral("spinBoxVolume"));
    // The spin box and the slider below it share the range 0 to 200 and the start value 100, so
    // either can copy the other's value without clamping.
    m_spinVolume->setRange(0, 200);
    m_spinVolume->setValue(100);
    grid->addWidget(m_spinVolume, 1, 1);
    m_outputVolume = new OvSlider(Qt::Horizontal, this);
    m_outputVolume->setObjectName(QStringLiteral("outputVolume"));
    m_outputVolume->setRange(0, 200);
    m_outputVolume->setValue(100);
    grid->addWidget(m_outputVolume, 2, 1);
    m_lblDelay = makeLabel("lblAudioDelay", 3);
    m_spinDelay = new QDoubleSpinBox(this);
    m_spinDelay->setObjectName(QStringLiteral("spinBoxDelay"));
    m_spinDelay->setDecimals(1);
    m_spinDelay->setMinimum(-100.0);
    m_spinDelay->setSingleStep(0.5);
    grid->addWidget(m_spinDelay, 3, 1);
    m_sliderLatency = new OvSlider(Qt::Horizontal, this);
    m_sliderLatency->setObjectName(QStringLiteral("sliderLatency"));
    // The slider counts half seconds: -40 to 40 stands for -20 s to +20 s, and a page step of 1
    // moves the delay by 0.5 s.
    m_sliderLatency->setRange(-40, 40);
    m_sliderLatency->setPageStep(1);
    m_sliderLatency->setValue(0);
    grid->addWidget(m_sliderLatency, 4, 1);
    m_lblEncoder = makeLabel("lblAudioDelay_2", 5);
    m_cmbFormat = makeCombo("cmbAudioFormat", 5);
    m_lblBitrate = makeLabel("lblBitrate_1", 6);
    m_cmbBitrate = makeCombo("cmbBitrate", 6);
    m_lblChannel = makeLabel("lblChannel_1", 7);
    m_cmbChannel = makeCombo("cmbChannel", 7);
    outer->addLayout(grid);

    m_cbLoop = new QCheckBox(this);
    m_cbLoop->setObjectName(QStringLiteral("cbLoop"));
    outer->addWidget(m_cbLoop);
    outer->addItem(new QSpacerItem(20, 28, QSizePolicy::Minimum, QSizePolicy::Expanding));
    auto *resetLayout = new QHBoxLayout();
    resetLayout->setObjectName(QStringLiteral("horizontalLayout_9"));
    resetLayout->addStretch();
    m_btnReset = new QToolButton(this);
    m_btnReset->setObjectName(QStringLiteral("BtnReset"));
    m_btnReset->setLayoutDirection(Qt::LeftToRight);
    resetLayout->addWidget(m_btnReset);
    outer->addLayout(resetLayout);
    outer->addItem(new QSpacerItem(20, 6, QSizePolicy::Minimum, QSizePolicy::Fixed));
    m_list->setCurrentRow(-1);
    retranslateUi();
}

void AudioTrackPreviewForm::retranslateUi()
{
    setWindowTitle(tr("Frame"));
    m_btnAdd->setToolTip(tr("Add audio track"));
    m_btnDelete->setToolTip(tr("Remove"));
    m_btnUp->setToolTip(tr("Move up"));
    m_btnDown->setToolTip(tr("Move down"));
    m_lblLang->setText(tr("Language:"));
    m_lblVolume->setText(tr("Volume:"));
    m_spinVolume->setSuffix(tr("%"));
    m_lblDelay->setText(tr("Latency:"));
    m_spinDelay->setSuffix(tr("s"));
    m_lblEncoder->setText(tr("Encoder:"));
    m_lblBitrate->setText(tr("Bitrate:"));
    m_lblChannel->setText(tr("Channels:"));
    m_cbLoop->setText(tr("Loop"));
    m_btnReset->setText(tr("Reset"));
}

void AudioTrackPreviewForm::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QFrame::changeEvent(event);
}

// Builds the row text from language and bare file name. A track in English from /films/a.mkv reads
// English(a.mkv). Own audio without an input, or an unknown kind, gives an empty text.
QString AudioTrackPreviewForm::trackCaption(const TrackInfo &info)
{
    QString file;
    if (info.kind == TrackOwnAudio) {
        if (!info.ownAudioInput)
            return QString();
        QString path = QString::fromUtf8(info.ownAudioInput->path);
        // The input path can carry the prefix ufile: in front of the file path. Its six characters
        // are cut off so that QFileInfo sees a plain path.
        if (path.startsWith(QLatin1String("ufile:")))
            path.remove(0, 6);
        file = QFileInfo(path).fileName();
    } else if (info.kind == TrackAddedAudio) {
        file = QFileInfo(info.addedAudioFile).fileName();
    } else {
        return QString();
    }
    return languageName(info.language) + QLatin1Char('(') + file + QLatin1Char(')');
}

FfVideoModelItem *AudioTrackPreviewForm::titleItem() const
{
    return m_trackContainer ? m_trackContainer->parentItem() : nullptr;
}

// There is no separate flag for the placeholder state. setTrackControlsEnabled switches the
// language combo, and the list slots read that same state to ignore clicks on the placeholder row.
bool AudioTrackPreviewForm::isNoAudioTrackState() const
{
    return !m_cmbLang->isEnabled();
}

// Accepts an audio or subtitle container, or a track of either kind, and works its way to the
// title's audio container. An audio track is also remembered as the row to select; in the other
// cases the first track is selected.
void AudioTrackPreviewForm::Init(FfVideoModelItem *item, const int &currentTab)
{
    if (!item)
        return;
    m_videoModel = item->model();
    // The unique connection keeps a second Init on the same model from adding every new track
    // twice.
    if (m_videoModel)
        connect(m_videoModel.data(), &FfVideoModel::ActAddAudioTrackItem, this,
                &AudioTrackPreviewForm::onActAddAudioTrackItem, Qt::UniqueConnection);

    FfVideoModelItem *container = nullptr;
    FfVideoModelItem *wanted = nullptr;
    switch (item->itemType()) {
    case FfVideoModelItem::Type_AudioTrackItemContainer:
        container = item;
        break;
    case FfVideoModelItem::Type_AudioTrackItem:
        container = item->parentItem();
        wanted = item;
        break;
    case FfVideoModelItem::Type_SubtitleItemContainer:
        if (item->parentItem())
            container = item->parentItem()->item(0);
        break;
    case FfVideoModelItem::Type_SubtitleTrackItem:
        // From a subtitle track the way goes up to its container, up again to the title and down
        // to the title's first child. The cast below confirms that this child really is an audio
        // container.
        if (item->parentItem() && item->parentItem()->parentItem())
            container = item->parentItem()->parentItem()->item(0);
        break;
    default:
        break;
    }
    m_trackContainer = qobject_cast<FfAudioTrackItemContainer *>(container);
    if (!m_trackContainer) {
        Log("AudioTrackPreviewForm", 2, "no audio track list for item type %d", item->itemType());
        showNoAudioTrack();
        rememberInitialRows();
        return;
    }
    if (!wanted && m_trackContainer->itemCount() > 0)
        wanted = m_trackContainer->item(0);

    QListWidgetItem *selected = nullptr;
    for (int i = 0; i < m_trackContainer->itemCount(); ++i) {
        FfVideoModelItem *track = m_trackContainer->item(i);
        // Items without track data get no row, so a list row number can be lower than the item's
        // number in the container. If the wanted item is one of them, no row is selected.
        if (!track || !track->trackInfo())
            continue;
        QListWidgetItem *row = appendTrackRow(track, false);
        if (track == wanted)
            selected = row;
    }
    if (m_list->count() == 0)
        showNoAudioTrack();

    if (selected) {
        // Loads the controls before the list's current item is set. on_AudioLanguageChangded
        // therefore cannot rely on currentItem here and finds the row by its record.
        selectTrackRow(selected);
        selected->setSelected(true);
        m_list->setFocus();
        {
            // The selection slot would restart the preview; Init hands the track over itself.
            QSignalBlocker blocker(m_list->selectionModel());
            m_list->setCurrentItem(selected);
        }
        if (m_previewForm)
            m_previewForm->setTrackSlot(0);
        m_btnAdd->setEnabled(m_list->count() < kMaxRows);
        const int row = m_list->row(selected);
        m_btnUp->setEnabled(row > 0);
        m_btnDown->setEnabled(row < m_list->count() - 1);
        // The preview gets the track just when the dialog opens on tab 0. On another tab the
        // controls are filled but this preview is not started.
        if (currentTab == 0 && m_previewForm)
            m_previewForm->setTrack(m_currentTrack, titleItem());
    }

    rememberInitialRows();
}

// Makes a row's record the target of the control slots and loads its values into the controls. The
// pointer is set before any control moves, because the slots write to m_currentTrack at once; set
// later, the new values would land in the previous track. A row without a record leaves the
// pointer null, which switches the writing slots off.
void AudioTrackPreviewForm::selectTrackRow(QListWidgetItem *item)
{
    m_currentTrack = nullptr;
    RowRecord *record = rowRecord(item);
    if (!record)
        return;
    m_currentTrack = &record->info;
    TrackInfo &info = record->info;
    // Tracks that belong to the title itself cannot be removed, just files added to it.
    m_btnDelete->setEnabled(info.kind == TrackAddedAudio);

    m_loading = true;
    // 1. Language: a track without one shows English and keeps its -1 until the user picks.
    m_currentLanguage = info.language;
    const int shown = info.language < 0 ? LanguageTable::kDefaultLanguage : info.language;
    int comboIndex = m_cmbLang->findData(shown);
    if (comboIndex < 0)
        comboIndex = m_cmbLang->findData(LanguageTable::kDefaultLanguage);
    {
        // With the signal blocked, the slot is called by hand below when it is wanted. It then
        // runs exactly once, also when the combo already stood on this entry and would have
        // emitted nothing.
        QSignalBlocker blocker(m_cmbLang);
        m_cmbLang->setCurrentIndex(comboIndex);
    }
    // For a track without a language only the caption is refreshed. Calling the slot would write
    // the English number over the -1.
    if (info.language >= 0)
        on_AudioLanguageChangded(comboIndex);
    else
        item->setText(trackCaption(info));
    m_loading = false;

    // 2. Encoder, with its bit rates and channels.
    if (COOutput *output = trackOutput(info)) {
        const QByteArray codec = codecName(output);
        const auto encoders = OptionTables::audioEncoderProfile();
        for (int row = 0; row < encoders.count; ++row) {
            if (codec == encoders[row].codecName) {
                {
                    QSignalBlocker blocker(m_cmbFormat);
                    m_cmbFormat->setCurrentIndex(row);
                }
                m_currentEncoder = row;
                // Called even if the encoder is the same as for the previous track, because the
                // bit rate and channel lists must be filled again with this track's stored choices
                // selected.
                on_AudioFormatChanged(row);
                break;
            }
        }
    }

    // 3. Volume in whole percent, rounded down; the slot writes it back when the value moves.
    if (CIInput *input = trackInput(info))
        m_outputVolume->setValue((input->effect.volume * 100) >> 8);
    // 4. Latency in half seconds, truncated toward zero.
    m_sliderLatency->setValue(int(trackDelay(info) * 2));
    // 5. Loop, for added files only.
    m_cbLoop->setEnabled(info.kind == TrackAddedAudio);
    m_cbLoop->setChecked(info.kind == TrackAddedAudio && info.addedAudioOption);
}

// Refills the bit rate and channel lists for the encoder's group and then stores the codec name.
// fillBitrates has to precede fillChannels: the first leaves m_applyEnabled off and the second
// turns it on again once both lists stand.
void AudioTrackPreviewForm::on_AudioFormatChanged(int index)
{
    if (!m_currentTrack)
        return;
    const auto encoders = OptionTables::audioEncoderProfile();
    if (index < 0 || index >= encoders.count)
        return;
    const int group = encoders[index].id;
    fillBitrates(group);
    fillChannels(group);
    if (COOutput *output = trackOutput(*m_currentTrack)) {
        // The array is cleared and one byte less than its size is copied, so the name stays
        // zero-terminated even when it is too long and gets cut.
        std::memset(output->audioCodec, 0, sizeof output->audioCodec);
        std::strncpy(output->audioCodec, encoders[index].codecName, sizeof output->audioCodec - 1);
    }
}

void AudioTrackPreviewForm::fillBitrates(int group)
{
    // Clearing and filling the combo emits index changes. With this flag off
    // on_AudioBitrateChanged ignores them, so the stored bit rate survives the rebuild.
    m_applyEnabled = false;
    const COOutput *output = m_currentTrack ? trackOutput(*m_currentTrack) : nullptr;
    const int remembered = output ? output->audioBitRate : -1;
    m_cmbBitrate->clear();
    int found = -1;
    int defaultEntry = -1;
    int defaultBitRate = -1;
    // In each group the row with listIndex 0 is not a choice but carries the default bit rate. It
    // is looked up first and never added to the combo.
    for (const AudioBitrateProfileRow &row : OptionTables::audioBitrateProfile()) {
        if (row.group == group && row.listIndex == 0) {
            defaultBitRate = row.bitRate;
            break;
        }
    }
    for (const AudioBitrateProfileRow &row : OptionTables::audioBitrateProfile()) {
        if (row.group != group)
            continue;
        if (row.listIndex != 0) {
            m_cmbBitrate->addItem(row.label, row.id);
            if (row.bitRate == remembered && found < 0)
                found = m_cmbBitrate->count() - 1;
        }
        // Marks the entry added last if its rate is the default one. If the default is 192 and the
        // entries are 128, 192 and 256, defaultEntry becomes 1. The count test skips the listIndex
        // 0 row while the combo is still empty.
        if (row.bitRate == defaultBitRate && m_cmbBitrate->count() > 0)
            defaultEntry = m_cmbBitrate->count() - 1;
    }
    // The stored rate wins, then the group's default, then the first entry.
    m_cmbBitrate->setCurrentIndex(found >= 0 ? found : (defaultEntry >= 0 ? defaultEntry : 0));
    // Still off: a bit rate the list does not offer stays in the record until the user picks.
}

// Offers the channel layouts of an encoder group and selects the one stored for the track. Without
// a current track it returns at once and leaves the list and m_applyEnabled as they are.
void AudioTrackPreviewForm::fillChannels(int group)
{
    if (!m_currentTrack)
        return;
    bool manyChannels = false;
    if (const CIInput *input = trackInput(*m_currentTrack)) {
        const AVFileMediaInfo &media = input->mediaInfo;
        for (int i = 0; i < media.audioCount && i < AVFileMediaInfo::kMaxAudioStreams; ++i) {
            // Looks at the stream this track uses, not at the others in the file. More than five
            // channels there allow the six-channel entry; a stereo source does not get it in the
            // list.
            if (media.audio[i].streamId == input->audioStreamId && media.audio[i].channels > 5)
                manyChannels = true;
        }
    }
    m_applyEnabled = false;
    m_cmbChannel->clear();
    for (const AudioChannelProfileRow &row : OptionTables::audioChannelProfile()) {
        if (row.group != group || row.listIndex == 0)
            continue;
        if (row.channels == 6 && !manyChannels)
            continue;
        m_cmbChannel->addItem(OptionTables::translatedChannelLabel(row));
    }
    // From here on user choices in both the bit rate and the channel combo are written to the
    // record. It must be on before on_AudioChannelChanged is called by hand below.
    m_applyEnabled = true;
    const COOutput *output = trackOutput(*m_currentTrack);
    const AudioChannelProfileRow *wanted =
        output ? OptionTables::channelByCount(group, output->audioChannels) : nullptr;
    if (!wanted)
        return; // an unoffered count stays in the record; the combo shows its first entry
    const QString label = OptionTables::translatedChannelLabel(*wanted);
    for (int i = 0; i < m_cmbChannel->count(); ++i) {
        if (m_cmbChannel->itemText(i) == label) {
            {
                QSignalBlocker blocker(m_cmbChannel);
                m_cmbChannel->setCurrentIndex(i);
            }
            on_AudioChannelChanged(i);
            break;
        }
    }
}

void AudioTrackPreviewForm::on_AudioBitrateChanged(int)
{
    if (!m_applyEnabled || !m_currentTrack)
        return;
    // The table row is found by the text shown, since the combo holds a filtered selection and its
    // index does not match a table row. An unknown text leaves the record alone.
    const AudioBitrateProfileRow *row = OptionTables::bitrateByLabel(m_cmbBitrate->currentText());
    COOutput *output = trackOutput(*m_currentTrack);
    if (row && output)
        output->audioBitRate = row->bitRate;
}

void AudioTrackPreviewForm::on_AudioChannelChanged(int)
{
    if (!m_applyEnabled || !m_currentTrack)
        return;
    const AudioChannelProfileRow *row =
        OptionTables::channelByTranslatedLabel(m_cmbChannel->currentText());
    COOutput *output = trackOutput(*m_currentTrack);
    if (row && output)
        output->audioChannels = row->channels;
}

void AudioTrackPreviewForm::on_AudioSmapleChanged(int) {}

// Stores the chosen language and renews the row's caption. During selectTrackRow m_loading is set,
// so m_currentLanguage keeps the value taken from the record instead of following the combo.
void AudioTrackPreviewForm::on_AudioLanguageChangded(int index)
{
    if (!m_currentTrack || index < 0)
        return;
    const int language = m_cmbLang->itemData(index).toInt();
    m_currentTrack->language = language;
    if (!m_loading)
        m_currentLanguage = language;
    // Normally the current row belongs to the current track. While Init loads a track or a new row
    // is being chosen this may not hold, and then the list is searched for the row with this
    // record.
    if (QListWidgetItem *row = m_list->currentItem();
        row && rowRecord(row) && &rowRecord(row)->info == m_currentTrack)
        row->setText(trackCaption(*m_currentTrack));
    else
        for (int i = 0; i < m_list->count(); ++i)
            if (rowTrack(i) == m_currentTrack)
                m_list->item(i)->setText(trackCaption(*m_currentTrack));
}

// Slider and spin box set each other's value. The loop ends because Qt emits valueChanged only
// when the value differs. The result goes to the record and to the preview.
void AudioTrackPreviewForm::on_outputVolumeChanged()
{
    const int percent = m_outputVolume->value();
    m_spinVolume->setValue(percent);
    if (!m_currentTrack)
        return;
    // Rounding up here matches the rounding down in selectTrackRow. 33 % becomes 85, and 85 * 100
    // >> 8 is 33 again; rounding down both ways would give 84 and then 32.
    const int volume = (percent * 256 + 99) / 100; // rounded up: 1 % is 3, 100 % is 256
    if (CIInput *input = trackInput(*m_currentTrack))
        input->effect.volume = volume;
    if (m_previewForm)
        m_previewForm->setTrackVolume(volume);
}

void AudioTrackPreviewForm::on_spinBoxVolumeChanged(int percent)
{
    m_outputVolume->setValue(percent);
}

void AudioTrackPreviewForm::on_ListWidgetItemClick(QListWidgetItem *)
{
    if (!m_cmbLang->isEnabled())
        return;
    QListWidgetItem *row = m_list->currentItem();
    if (!row)
        return;
    // An unticked row is muted in the preview while the volume in its record stays. Ticking it
    // again sends the slider's value once more.
    if (row->checkState() == Qt::Unchecked) {
        if (m_previewForm)
            m_previewForm->setTrackVolume(0);
    } else {
        on_outputVolumeChanged();
    }
}

// The slider is the master for the delay: it sets the spin box, the record and the preview. The
// value 3 means 1.5 s.
void AudioTrackPreviewForm::on_sliderLatencyChanged(int value)
{
    if (!m_currentTrack)
        return;
    const double seconds = value * 0.5;
    m_spinDelay->setValue(seconds);
    setTrackDelay(*m_currentTrack, seconds);
    if (m_previewForm)
        m_previewForm->setAudioDelay(seconds);
}

void AudioTrackPreviewForm::on_spinBoxDelayChanged(double seconds)
{
    // Changes from the spin box take the way through the slider and so snap to half seconds.
    // Typing 1.7 with the slider at 0 gives int(3.4), which is 3, and the slider's slot puts 1.5
    // back in the box.
    m_sliderLatency->setValue(int(seconds * 2));
}

void AudioTrackPreviewForm::on_LoopStateChanged(int state)
{
    // The kind test matters when selectTrackRow unticks the box for a title's own audio: that
    // change must not be written as a loop choice.
    if (!m_currentTrack || m_currentTrack->kind != TrackAddedAudio)
        return;
    m_currentTrack->addedAudioOption = state == Qt::Checked;
    // An idle preview is not told; the choice is already in the record.
    if (m_previewForm && m_previewForm->playState() != 0)
        m_previewForm->setLoop(m_currentTrack->addedAudioOption);
}

// Stops the preview and passes the chosen files to the model. No row is added here: rows appear in
// onActAddAudioTrackItem, when the model reports new items through the signal connected in Init.
void AudioTrackPreviewForm::onAdd()
{
    on_StopPreview();
    if (!m_videoModel || !m_trackContainer)
        return;
    m_videoModel->setCurrentRows(trackRowCount());
    const QStringList files = chooseFiles(tr("Select Audio File"),
                                          TrackEditorKey::LastAudioTrackSelection,
                                          OptionTables::audioTrackFileFilter());
    if (!files.isEmpty())
        m_videoModel->appendFiles(files, false, QModelIndex(), this, m_trackContainer, false);
}

void AudioTrackPreviewForm::onActAddAudioTrackItem(QList<FfVideoModelItem *> items)
{
    const QList<FfVideoModelItem *> taken = acceptAddedItems(items);
    if (taken.isEmpty())
        return;
    for (FfVideoModelItem *item : taken) {
        // The first new track replaces the placeholder. The row is removed while the controls are
        // still disabled, so the selection slot ignores it; enabling them then ends the
        // placeholder state, and the next item in the loop does not delete a real row.
        if (isNoAudioTrackState()) {
            delete m_list->takeItem(0);
            setTrackControlsEnabled(true);
        }
        QListWidgetItem *row = appendTrackRow(item, true);
        makeCurrentRow(row);
        selectTrackRow(row);
    }
    updateButtonsAfterAdding();
    // Runs once after the loop, so with several new files the preview gets the last one, which is
    // the current track by then.
    previewCurrentTrack();
}

void AudioTrackPreviewForm::setTrackControlsEnabled(bool enabled)
{
    // Delete, the move buttons and the loop box are not in this list, because they depend on the
    // row's kind and position and are set by the callers. Add is left out too.
    for (QWidget *widget : std::initializer_list<QWidget *>{
             m_cmbLang, m_spinVolume, m_outputVolume, m_spinDelay, m_sliderLatency, m_cmbChannel,
             m_cmbFormat, m_cmbBitrate, m_btnReset})
        widget->setEnabled(enabled);
}

void AudioTrackPreviewForm::showNoAudioTrack()
{
    // Cleared before the controls change, so that unticking the loop box below writes to no
    // record.
    m_currentTrack = nullptr;
    setTrackControlsEnabled(false);
    m_btnUp->setEnabled(false);
    m_btnDown->setEnabled(false);
    m_btnDelete->setEnabled(false);
    m_cbLoop->setEnabled(false);
    m_cbLoop->setChecked(false);
    if (m_previewForm)
        m_previewForm->showIdle();
    appendPlaceholderRow(tr("No Audio Track"));
}

void AudioTrackPreviewForm::onDelete()
{
    if (!confirmRemoval(TrackAddedAudio))
        return;
    // removeRow returns the row to continue with. Null is taken as an empty list, and the
    // placeholder takes its place.
    QListWidgetItem *current = removeRow(m_list->currentItem());
    on_StopPreview();
    if (!current) {
        showNoAudioTrack();
        return;
    }
    selectTrackRow(current);
    updateMoveButtons();
}

// Puts the current row back to default settings. Language and loop come from the item's own track
// data, the encoder, bit rate and channels from the option tables, and volume and delay become 100
// % and 0. The encoder has to be set before bit rate and channels, because changing it rebuilds
// both lists.
void AudioTrackPreviewForm::on_Reset()
{
    QListWidgetItem *row = m_list->currentItem();
    RowRecord *record = rowRecord(row);
    if (!m_currentTrack || !record || !record->item || !record->item->trackInfo())
        return;
    const TrackInfo &own = *record->item->trackInfo();
    // The language the loader detected for the track; English when it found none.
    const int language =
        own.selectedLanguage < 0 || own.selectedLanguage >= LanguageTable::kLanguageCount
            ? LanguageTable::kDefaultLanguage
            : own.selectedLanguage;
    const int langIndex = m_cmbLang->findData(language);
    // setCurrentIndex emits nothing when the index stays the same, yet the record may differ from
    // what the combo shows: a track with language -1 already reads English. The slot is then
    // called directly so the value is stored. The encoder, bit rate and channel steps below do the
    // same.
    if (m_cmbLang->currentIndex() == langIndex)
        on_AudioLanguageChangded(langIndex);
    else
        m_cmbLang->setCurrentIndex(langIndex);

    const auto encoders = OptionTables::audioEncoderProfile();
    int encoder = 0;
    for (int i = 0; i < encoders.count; ++i)
        if (qstrcmp(encoders[i].codecName, encoders[0].codecName) == 0) {
            encoder = i;
            break;
        }
    if (m_cmbFormat->currentIndex() == encoder)
        on_AudioFormatChanged(encoder);
    else
        m_cmbFormat->setCurrentIndex(encoder);
    const int group = encoders[encoder].id;

    for (const AudioBitrateProfileRow &bitrate : OptionTables::audioBitrateProfile()) {
        // The bit rate for a reset is the group's row with listIndex 3, and for channels further
        // down the one with listIndex 2. If the combo does not offer that entry, the setting stays
        // as it is.
        if (bitrate.group == group && bitrate.listIndex == 3) {
            const int entry = m_cmbBitrate->findText(bitrate.label);
            if (entry >= 0) {
                if (m_cmbBitrate->currentIndex() == entry)
                    on_AudioBitrateChanged(entry);
                else
                    m_cmbBitrate->setCurrentIndex(entry);
            }
            break;
        }
    }
    for (const AudioChannelProfileRow &channel : OptionTables::audioChannelProfile()) {
        if (channel.group == group && channel.listIndex == 2) {
            const int entry = m_cmbChannel->findText(OptionTables::translatedChannelLabel(channel));
            if (entry >= 0) {
                if (m_cmbChannel->currentIndex() == entry)
                    on_AudioChannelChanged(entry);
                else
                    m_cmbChannel->setCurrentIndex(entry);
            }
            break;
        }
    }
    m_outputVolume->setValue(100);
    // Called again by hand because a slider already at 100 or 0 emits nothing. The stored volume
    // may still differ: 257 also shows as 100 %, and this call makes it 256.
    on_outputVolumeChanged();
    m_sliderLatency->setValue(0);
    on_sliderLatencyChanged(0);
    m_cbLoop->setEnabled(own.kind == TrackAddedAudio);
    m_cbLoop->setChecked(own.kind == TrackAddedAudio && own.addedAudioOption);
}

void AudioTrackPreviewForm::on_ListItemSelectChanged(const QModelIndex &current,
                                                     const QModelIndex &)
{
    if (!current.isValid() || current.row() < 0 || current.column() < 0 || !current.model() ||
        !m_cmbLang->isEnabled())
        return;
    // Stops the preview before the row is loaded, since loading moves sliders whose slots send
    // volume and delay to the preview. The move buttons come last, when the new row is in place.
    on_StopPreview();
    selectTrackRow(m_list->item(current.row()));
    previewCurrentTrack();
    updateMoveButtons();
}

// Loads the row itself instead of relying on the selection slot, because a double click on the row
// that is already current changes no selection. It then asks for playback as well.
void AudioTrackPreviewForm::on_ListWidgetItemDoubleClicked(QListWidgetItem *item)
{
    if (!item || !m_cmbLang->isEnabled())
        return;
    on_StopPreview();
    selectTrackRow(item);
    previewCurrentTrack();
    playSoon(item);
}

// Tests the cheap case first, a changed set of rows, and then compares the pairs value by value.
// Output and input values are compared only when both sides have them.
bool AudioTrackPreviewForm::isChanged() const
{
    if (rowsChanged())
        return true;
    for (const auto &[copy, own] : initialRowPairs()) {
        const COOutput *a = trackOutput(*copy);
        const COOutput *b = trackOutput(*own);
        const CIInput *ia = trackInput(*copy);
        const CIInput *ib = trackInput(*own);
        if (a && b &&
            (codecName(a) != codecName(b) || a->audioBitRate != b->audioBitRate ||
             a->audioSampleRate != b->audioSampleRate || a->audioChannels != b->audioChannels))
            return true;
        if (ia && ib && ia->effect.volume != ib->effect.volume)
            return true;
        // Delays are floating-point numbers, so a tiny difference does not count as an edit. The
        // controls move in steps of 0.5 s, far above this limit.
        if (std::fabs(trackDelay(*copy) - trackDelay(*own)) > 0.0005)
            return true;
        if (copy->language != own->language)
            return true;
    }
    return false;
}

// Writes the dialog's rows back to the title's container through rebuildTrackList and returns its
// result, or false when Init found no container.
bool AudioTrackPreviewForm::applyAudioTracks()
{
    if (!m_trackContainer)
        return false;
    if (isNoAudioTrackState()) {
        // The placeholder is no track and must be gone before the rebuild. The blocked selection
        // model keeps the clearing from reaching on_ListItemSelectChanged.
        QSignalBlocker blocker(m_list->selectionModel());
        m_list->clear();
    }
    FfAudioTrackItemContainer *container = m_trackContainer;
    // The base class does the rebuild; the lambda tells it how to create an audio item in this
    // container, and the last argument is the name of this form.
    return rebuildTrackList(
        container,
        [container]() -> FfMediaInputItem * { return container->createAudioTrackItem(); },
        "AudioTrackPreviewForm");
}
