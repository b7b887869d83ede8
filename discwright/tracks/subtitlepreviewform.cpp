/*
 * Lets the user edit the subtitle tracks of one title: a list of tracks and, below it, controls
 * for the chosen row's language, position, delay, font and colour. Init finds the subtitle
 * container and fills the list; the handlers then edit the TrackInfo held in the row's record,
 * which m_currentTrack points to, and applySubtitleTracks hands the rows back to the container.
 * The sliders lead for position and delay: the spin box and the time field only move them, and
 * their handlers store the value. Loading a row moves the same controls as the user does, so
 * signal blockers and a one-shot flag decide which handlers run.
 */
#include "subtitlepreviewform.h"

#include "fontpreviewform.h"
#include "optiontables.h"
#include "tracksconstants.h"
#include "trackviewform.h"

#include <cfontspro.h>
#include <ciinput.h>
#include <cooutput.h>
#include <ffsubtitleitem.h>
#include <ffsubtitleitemcontainer.h>
#include <ffvideomodel.h>
#include <languagetable.h>
#include <ovcolordialog.h>
#include <ovslider.h>
#include <scribbit.h>

#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

constexpr int kMaxRows = FfVideoModel::kMaxSubtitles;
// Reach of the delay slider to either side when neither the source's duration nor the end of the
// subtitles gives a positive range.
constexpr int kFallbackDelayRange = 40000; // ms
// QTime stops a day short: a longer delay range still shows within it.
constexpr int kLastTimeOfDay = 24 * 3600 * 1000 - 1;
const char *const kLogCategory = "Discwright";

// A language outside the table, such as -1 for none, gets the default language's name, so a row
// label is not left without one.
QString languageName(int language)
{
    const LanguageCodeInfo *row = LanguageTable::row(language);
    if (language < 0 || language >= LanguageTable::kLanguageCount || !row)
        row = LanguageTable::row(LanguageTable::kDefaultLanguage);
    return QString::fromLatin1(row->name);
}

// 0 stands for "height unknown"; callers test for it before they divide by it or use it as a
// range.
int outputHeight(const TrackInfo &info)
{
    return info.output ? info.output->height : 0;
}

//! Output pixels from the top of the subtitle's bottom line; 0 without a usable height.
int positionPixels(const TrackInfo &info)
{
    const int height = outputHeight(info);
    if (height <= 0)
        return 0;
    // The stored position is a fraction measured from the bottom, the controls count pixels from
    // the top: 0.25 at a height of 576 gives 0.75 * 576 = 432. on_VerticalPosChanged does the
    // reverse.
    return int((1.0 - info.subtitleVerticalPosition) * height);
}

// Negative values show as 00:00:00 and anything of a day or more as the last millisecond of the
// day, since QTime would be invalid outside that span.
QTime timeOfMilliseconds(qint64 ms)
{
    return QTime::fromMSecsSinceStartOfDay(int(qBound(qint64(0), ms, qint64(kLastTimeOfDay))));
}

} // namespace

SubtitlePreviewForm::SubtitlePreviewForm(QWidget *parent) : TrackListForm(1, kMaxRows, parent)
{
    Log(kLogCategory, 1, "entry of SubtitlePreviewForm::SubtitlePreviewForm");
    buildForm();
    Log(kLogCategory, 1, "SubtitlePreviewForm setupUi finished");
    // The table row goes in as item data, because the rest of the form finds a language with
    // findData and reads it back with itemData, not by its place in the combo.
    for (int row = 0; row < LanguageTable::kLanguageCount; ++row)
        m_cmbLang->addItem(QString::fromLatin1(LanguageTable::row(row)->name), row);
    m_cmbFontName->addItems(CFontsPro::getInstance()->getFontList());
    // Only even sizes from 2 to 46 are offered. A font of another size, say 21, has no entry, and
    // loadRowSettings then leaves the combo where it was.
    for (int size = 2; size <= 46; size += 2)
        m_cmbFontSize->addItem(QString::number(size));
    const int arial = m_cmbFontName->findText(QStringLiteral("arial"), Qt::MatchFixedString);
    if (arial >= 0)
        m_cmbFontName->setCurrentIndex(arial);
    // These stay off until a row is loaded; the font controls are then enabled for subtitle files
    // only.
    for (QWidget *widget : std::initializer_list<QWidget *>{
             m_cmbFontName, m_cmbFontSize, m_btnColor, m_btnDelete, m_btnDown, m_btnUp})
        widget->setEnabled(false);

    connect(m_btnAdd, &QToolButton::clicked, this, &SubtitlePreviewForm::onAdd);
    connect(m_btnDelete, &QToolButton::clicked, this, &SubtitlePreviewForm::onDelete);
    connect(m_btnUp, &QToolButton::clicked, this, &SubtitlePreviewForm::onMoveUp);
    connect(m_btnDown, &QToolButton::clicked, this, &SubtitlePreviewForm::onMoveDown);
    // This also fires when code moves the current row, so code that selects a row by hand blocks
    // the selection model's signals first.
    connect(m_list->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &SubtitlePreviewForm::on_ListItemSelectChanged);
    connect(m_list, &QListWidget::itemDoubleClicked, this,
            &SubtitlePreviewForm::on_ListWidgetItemDoubleClicked);
    m_languageConnection = connect(m_cmbLang, qOverload<int>(&QComboBox::currentIndexChanged), this,
                                   &SubtitlePreviewForm::on_subtitleLanguageChangded);
    connectPositionSlider(true);
    connect(m_spinPosition, qOverload<int>(&QSpinBox::valueChanged), this,
            qOverload<int>(&SubtitlePreviewForm::on_spinBoxPositionChanged));
    m_delayConnection = connect(m_sliderDelay, &QSlider::valueChanged, this,
                                &SubtitlePreviewForm::on_SubtitleDelayChanged);
    connect(m_timeDelay, &QTimeEdit::timeChanged, this,
            qOverload<const QTime &>(&SubtitlePreviewForm::on_spinBoxPositionChanged));
    connect(m_cmbFontName, &QComboBox::currentTextChanged, this,
            &SubtitlePreviewForm::on_setFontName);
    connect(m_cmbFontSize, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &SubtitlePreviewForm::on_setFontSize);
    connect(m_btnColor, &QToolButton::clicked, this, &SubtitlePreviewForm::on_btnTextColorClicked);
    connect(m_btnReset, &QToolButton::clicked, this, &SubtitlePreviewForm::on_Reset);
    Log(kLogCategory, 1, "exit of SubtitlePreviewForm::SubtitlePreviewForm");
}

SubtitlePreviewForm::~SubtitlePreviewForm()
{
    Log(kLogCategory, 1, "entry of SubtitlePreviewForm::~SubtitlePreviewForm");
    Log(kLogCategory, 1, "exit of SubtitlePreviewForm::~SubtitlePreviewForm");
}

void SubtitlePreviewForm::buildForm()
{
    setObjectName(QStringLiteral("SubtitlePreviewForm"));
    resize(279, 494);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(buildTrackList("frmSubtitleWidget", "frmSubContainer", "lstSubtitleWidget",
                                    "frmSubtitleWidgetControl"));

    auto *grid = new QGridLayout();
    auto makeLabel = [this, grid](const char *name, int row) {
        auto *label = new QLabel(this);
        label->setObjectName(QLatin1String(name));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(label, row, 0);
        return label;
    };
    m_lblLang = makeLabel("lblLang_2", 0);
    m_cmbLang = new QComboBox(this);
    m_cmbLang->setObjectName(QStringLiteral("cmbLang"));
    grid->addWidget(m_cmbLang, 0, 1);
    m_lblPosition = makeLabel("lblVerticalPos", 1);
    m_spinPosition = new QSpinBox(this);
    m_spinPosition->setObjectName(QStringLiteral("spinVerticalPosition"));
    // The 576 here and on the slider is only a starting limit; Init and showNoSubtitleRow replace
    // it with the output height when that is known.
    m_spinPosition->setMaximum(576);
    m_spinPosition->setValue(450);
    grid->addWidget(m_spinPosition, 1, 1);
    m_sliderPosition = new OvSlider(Qt::Horizontal, this);
    m_sliderPosition->setObjectName(QStringLiteral("sliderVerticalPosition"));
    m_sliderPosition->setMaximum(576);
    m_sliderPosition->setPageStep(450);
    m_sliderPosition->setValue(500);
    grid->addWidget(m_sliderPosition, 2, 1);
    m_lblDelay = makeLabel("lblSubDelay", 3);
    auto *delayLayout = new QHBoxLayout();
    // A time field cannot show a negative time, so the sign of the delay has a read-only field of
    // its own, kept in step with m_delayPositive.
    m_lineSign = new QLineEdit(this);
    m_lineSign->setObjectName(QStringLiteral("lineEdit"));
    m_lineSign->setMaximumWidth(16);
    m_lineSign->setAlignment(Qt::AlignRight);
    m_lineSign->setReadOnly(true);
    m_lineSign->setText(QStringLiteral("+"));
    m_timeDelay = new QTimeEdit(this);
    m_timeDelay->setObjectName(QStringLiteral("tmSubtitleDelay"));
    m_timeDelay->setDisplayFormat(QStringLiteral("HH:mm:ss:zzz"));
    m_timeDelay->setMaximumTime(QTime(23, 59, 59));
    delayLayout->addWidget(m_lineSign);
    delayLayout->addWidget(m_timeDelay);
    grid->addLayout(delayLayout, 3, 1);
    m_sliderDelay = new OvSlider(Qt::Horizontal, this);
    m_sliderDelay->setObjectName(QStringLiteral("sliderSubtitleDelay"));
    m_sliderDelay->setSingleStep(1000);
    m_sliderDelay->setPageStep(1000);
    // Replaced by setDelayRange as soon as a row is loaded; from then on the slider counts
    // milliseconds.
    m_sliderDelay->setRange(-40, 40);
    grid->addWidget(m_sliderDelay, 4, 1);
    m_lblFontName = makeLabel("lblSubDelay_2", 5);
    m_cmbFontName = new QComboBox(this);
    m_cmbFontName->setObjectName(QStringLiteral("cmbFontName"));
    grid->addWidget(m_cmbFontName, 5, 1);
    m_lblFontSize = makeLabel("lblSubDelay_3", 6);
    m_cmbFontSize = new QComboBox(this);
    m_cmbFontSize->setObjectName(QStringLiteral("cmbFontSize"));
    grid->addWidget(m_cmbFontSize, 6, 1);
    m_lblColor = makeLabel("lblSubDelay_4", 7);
    m_btnColor = new QToolButton(this);
    m_btnColor->setObjectName(QStringLiteral("btnTextColor"));
    grid->addWidget(m_btnColor, 7, 1);
    outer->addLayout(grid);

    m_groupSample = new QGroupBox(this);
    m_groupSample->setObjectName(QStringLiteral("groupBox"));
    auto *sampleLayout = new QVBoxLayout(m_groupSample);
    m_sample = new FontPreviewForm(m_groupSample);
    m_sample->setObjectName(QStringLiteral("frmFontStyle"));
    m_sample->setMinimumSize(100, 50);
    sampleLayout->addWidget(m_sample);
    outer->addWidget(m_groupSample);
    auto *resetLayout = new QHBoxLayout();
    resetLayout->addStretch();
    m_btnReset = new QToolButton(this);
    m_btnReset->setObjectName(QStringLiteral("BtnReset"));
    resetLayout->addWidget(m_btnReset);
    outer->addLayout(resetLayout);
    // Must stay last, as it sets texts on the widgets created above.
    retranslateUi();
}

void SubtitlePreviewForm::retranslateUi()
{
    setWindowTitle(tr("Frame"));
    m_btnAdd->setToolTip(tr("Add subtitle"));
    m_btnDelete->setToolTip(tr("Remove"));
    m_btnUp->setToolTip(tr("Move up"));
    m_btnDown->setToolTip(tr("Move down"));
    m_lblLang->setText(tr("Language:"));
    m_lblPosition->setText(tr("Position:"));
    m_lblDelay->setText(tr("Delay:"));
    m_lblFontName->setText(tr("Font Name:"));
    m_lblFontSize->setText(tr("Font Size:"));
    m_lblColor->setText(tr("Color:"));
    m_btnColor->setText(tr("..."));
    m_btnColor->setToolTip(tr("Select subtitle color"));
    m_groupSample->setTitle(tr("Sample"));
    m_btnReset->setText(tr("Reset"));
    // The placeholder is the one row whose text is translated here; real rows show a language and
    // a file name. The count is checked so that item(0) exists.
    if (isNoSubtitleState() && m_list->count() == 1)
        m_list->item(0)->setText(tr("No Subtitle"));
}

void SubtitlePreviewForm::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QFrame::changeEvent(event);
}

// Dropping the old connection first keeps it to one however often this is called; with two, each
// slider step would be stored and sent to the preview twice. onDelete switches it off while a row
// goes, and selectRowTrack switches it on again.
void SubtitlePreviewForm::connectPositionSlider(bool on)
{
    disconnect(m_positionConnection);
    if (on)
        m_positionConnection = connect(m_sliderPosition, &QSlider::valueChanged, this,
                                       &SubtitlePreviewForm::on_VerticalPosChanged);
}

// Gives the language name followed by the file name in brackets, without the path, for example
// "English(movie.srt)". For a subtitle of the source, "ufile:" is taken out of a copy of the path,
// so the track keeps its own string. Other kinds of track give an empty text.
QString SubtitlePreviewForm::subtitleRowText(const TrackInfo &info)
{
    QString file;
    if (info.kind == TrackOwnSubtitle)
        file =
            QFileInfo(QString(info.subtitleSourceFile).remove(QLatin1String("ufile:"))).fileName();
    else if (info.kind == TrackSubtitleFile)
        file = QFileInfo(info.subtitleFile).fileName();
    else
        return QString();
    return languageName(info.language) + QLatin1Char('(') + file + QLatin1Char(')');
}

FfVideoModelItem *SubtitlePreviewForm::titleItem() const
{
    return m_container ? m_container->parentItem() : nullptr;
}

// The language combo's enabled state is the flag, and setEditingEnabled is what switches it.
// Disabling the combo or one of its parents for another reason would make the form ignore row
// changes and treat row 0 as the placeholder.
bool SubtitlePreviewForm::isNoSubtitleState() const
{
    return !m_cmbLang->isEnabled();
}

// Accepts an audio or subtitle item, or the container of either, and works out the subtitle
// container and the row to show first. A subtitle item selects itself; the other three select the
// container's first child. A null item leaves the form as it was, without even the placeholder
// row.
void SubtitlePreviewForm::Init(FfVideoModelItem *item, const int &currentTab)
{
    Log(kLogCategory, 1, "entry of SubtitlePreviewForm::Init");
    if (!item)
        return;
    m_model = item->model();
    // A unique connection keeps a second Init on the same model from adding each new subtitle
    // twice.
    if (m_model)
        connect(m_model.data(), &FfVideoModel::ActAddSubtitleTrackItem, this,
                &SubtitlePreviewForm::onActAddSubtitleTrackItem, Qt::UniqueConnection);
    FfVideoModelItem *wanted = nullptr;
    bool firstChild = false;
    switch (item->itemType()) {
    case FfVideoModelItem::Type_AudioTrackItemContainer:
        // The subtitle container is looked for as child 1 of the title. The type check after the
        // switch drops whatever else may sit there.
        if (item->parentItem())
            m_container = item->parentItem()->item(1);
        firstChild = true;
        break;
    case FfVideoModelItem::Type_AudioTrackItem:
        if (item->parentItem() && item->parentItem()->parentItem())
            m_container = item->parentItem()->parentItem()->item(1);
        firstChild = true;
        break;
    case FfVideoModelItem::Type_SubtitleItemContainer:
        m_container = item;
        firstChild = true;
        break;
    case FfVideoModelItem::Type_SubtitleTrackItem:
        m_container = item->parentItem();
        wanted = item;
        break;
    default:
        break;
    }
    if (m_container && m_container->itemType() != FfVideoModelItem::Type_SubtitleItemContainer)
        m_container = nullptr;
    if (m_container && firstChild && m_container->itemCount() > 0)
        wanted = m_container->item(0);

    QListWidgetItem *selected = nullptr;
    if (m_container) {
        for (int i = 0; i < m_container->itemCount(); ++i) {
            FfVideoModelItem *child = m_container->item(i);
            if (!child || !child->trackInfo())
                continue;
            QListWidgetItem *row = appendTrackRow(child, false);
            // The first row's output height sets the limits for the whole list. This has to come
            // before loadRowSettings, because a control cuts a value that lies outside its range.
            if (m_list->count() == 1) {
                const int height = outputHeight(*rowTrack(0));
                if (height > 0) {
                    m_spinPosition->setRange(0, height);
                    m_sliderPosition->setRange(0, height);
                }
            }
            if (child == wanted)
                selected = row;
        }
    }
    if (m_list->count() == 0)
        showNoSubtitleRow();

    if (selected) {
        selectRowTrack(selected);
        selected->setSelected(true);
        {
            // Without the blocker on_ListItemSelectChanged would run as well and select, preview
            // and load the row a second time; those steps follow here by hand.
            QSignalBlocker blocker(m_list->selectionModel());
            m_list->setCurrentItem(selected);
        }
        m_list->setFocus();
        previewCurrentTrack();
        loadRowSettings(false);
        updateMoveButtons();
        m_btnAdd->setEnabled(m_list->count() < kMaxRows);
        if (currentTab == 1 && m_previewForm)
            m_previewForm->setTrack(m_currentTrack, titleItem());
    }
    rememberInitialRows();
    Log(kLogCategory, 1, "exit of SubtitlePreviewForm::Init");
}

// Makes the row's record the target of all edit handlers. m_currentTrack points into that record,
// so it must be set anew when the row is removed. The record's info is separate from the item's
// own, which on_Reset still reads for the language and the height. A row without a record leaves
// no current track, and the handlers then store nothing.
bool SubtitlePreviewForm::selectRowTrack(QListWidgetItem *row)
{
    RowRecord *record = rowRecord(row);
    if (!record) {
        m_currentTrack = nullptr;
        return false;
    }
    connectPositionSlider(true);
    m_currentTrack = &record->info;
    // applySubtitleTracks refuses to write anything until this has been set.
    m_hadCurrentRow = true;
    // Only subtitles added from a file can be removed; those that belong to the source stay in the
    // list.
    m_btnDelete->setEnabled(record->info.kind == TrackSubtitleFile);
    return true;
}

// Fills the controls from the current track. With fontFollowsLanguage false the row keeps its own
// font; with true, as for a newly added file, a font is picked to suit the language. Several
// setters run their change handlers, so values can be written back to the track, for instance the
// position rounded to a whole pixel.
void SubtitlePreviewForm::loadRowSettings(bool fontFollowsLanguage)
{
    if (!m_currentTrack)
        return;
    TrackInfo &info = *m_currentTrack;
    // 1. Language: a subtitle without one shows English and keeps its value until the user
    // picks one.
    const int language = info.language < 0 || info.language >= LanguageTable::kLanguageCount
                             ? LanguageTable::kDefaultLanguage
                             : info.language;
    {
        // Blocked so that the language handler does not run from here; it is called by hand below,
        // which also covers a row with the same language as the one before, where the combo would
        // send no signal.
        QSignalBlocker blocker(m_cmbLang);
        m_cmbLang->setCurrentIndex(m_cmbLang->findData(language));
    }
    m_fontFollowsLanguage = fontFollowsLanguage;
    // The handler writes the combo's language to the track. A negative language therefore skips it
    // and only goes through the font step, while a value past the table's end is replaced by the
    // default.
    if (info.language >= 0) {
        on_subtitleLanguageChangded(m_cmbLang->currentIndex());
    } else {
        if (!m_fontFollowsLanguage)
            m_fontFollowsLanguage = true;
        else
            chooseFontForLanguage(language);
    }

    // 2. Font, size and colour belong to subtitle files only.
    const bool file = info.kind == TrackSubtitleFile;
    m_cmbFontName->setEnabled(file);
    m_cmbFontSize->setEnabled(file);
    m_btnColor->setEnabled(file);
    if (file) {
        int font = m_cmbFontName->findText(info.subtitleFont.family(),
                                           Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (font < 0)
            font = m_cmbFontName->findText(QStringLiteral("arial"), Qt::MatchFixedString);
        if (font < 0)
            font = 0;
        m_cmbFontName->setCurrentIndex(font);
        const int size = m_cmbFontSize->findText(QString::number(info.subtitleFont.pointSize()),
                                                 Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (size >= 0)
            m_cmbFontSize->setCurrentIndex(size);
        // The sample is set directly, because the combos' handlers run only on a change: a row
        // with the same font and size as the last one would otherwise leave the sample empty after
        // a row without a font.
        m_sample->setFontFamily(m_cmbFontName->currentText());
        m_sample->setText(m_cmbFontName->currentText());
        m_sample->setFontSize(info.subtitleFont.pointSize());
        m_sample->setTextColor(info.subtitleColor);
    } else {
        m_sample->setText(QString());
    }
    m_sample->update();

    // 3. Position.
    const int position = positionPixels(info);
    m_sliderPosition->setValue(position);
    m_spinPosition->setValue(position);

    // 4. Delay.
    const double delayMs = info.subtitleDelay * 1000.0;
    {
        // A new range can cut the slider's old value, which still belongs to the previous row;
        // unblocked, that value would be stored as this row's delay.
        QSignalBlocker blocker(m_sliderDelay);
        setDelayRange(delayRange(delayMs < 0));
    }
    m_sliderDelay->setValue(int(delayMs));
    // Sign and time are set here too, since the slider's handler does not run when the new delay
    // equals the value already shown.
    m_delayPositive = m_sliderDelay->value() >= 0;
    m_lineSign->setText(m_delayPositive ? QStringLiteral("+") : QStringLiteral("-"));
    {
        QSignalBlocker blocker(m_timeDelay);
        m_timeDelay->setTime(timeOfMilliseconds(std::llabs(qint64(delayMs))));
    }
}

// How far the delay may go, in milliseconds. A negative delay of a subtitle file reaches to the
// end of its last subtitle, beyond which none would be left to show; other cases use the source's
// duration. While the preview is still reading, a delay of -65 s gives 65000 and one of -10 s
// gives 40000. A range of zero or less becomes the fallback, and a very long one is cut to what an
// int holds.
int SubtitlePreviewForm::delayRange(bool negative) const
{
    qint64 range = 0;
    if (m_currentTrack) {
        if (negative && m_currentTrack->subtitleKind == TrackSubtitleFile) {
            range = m_previewForm ? m_previewForm->subtitleEndTime() : 0;
            // Their end is known once the preview has read them; the delay as it stands fits
            // until then.
            if (m_previewForm && m_previewForm->isReadingSubtitles())
                range = std::max<qint64>(kFallbackDelayRange,
                                         std::llround(-m_currentTrack->subtitleDelay * 1000.0));
        } else if (m_currentTrack->input)
            range = qint64(m_currentTrack->input->mediaInfo.duration * 1000.0);
    }
    if (range <= 0)
        range = kFallbackDelayRange;
    return int(qMin<qint64>(range, std::numeric_limits<int>::max()));
}

// Only a negative delay of a subtitle file depends on the subtitles' end, so other rows need no
// update. With a delay of -60 s and an end at 45 s, the range becomes 45000, the slider goes to
// -45000 and the track's delay to -45 s. A delay within the range stays as it is.
void SubtitlePreviewForm::onPreviewSubtitlesRead()
{
    if (!m_currentTrack || m_currentTrack->subtitleKind != TrackSubtitleFile ||
        m_currentTrack->subtitleDelay >= 0)
        return;
    const qint64 delayMs = std::llround(m_currentTrack->subtitleDelay * 1000.0);
    const int range = delayRange(true);
    {
        QSignalBlocker blocker(m_sliderDelay);
        setDelayRange(range);
        m_sliderDelay->setValue(int(std::max<qint64>(delayMs, -range)));
    }
    // A delay beyond the subtitles' end is cut to it, as when the row is shown with its end
    // known.
    if (delayMs < -range)
        on_SubtitleDelayChanged(-range);
}

// The slider spans both signs, while the time field runs from zero, as it holds only the amount.
// The slider is not blocked here: callers do that, or a value cut by the new range would be stored
// as a delay.
void SubtitlePreviewForm::setDelayRange(int range)
{
    m_sliderDelay->setRange(-range, range);
    QSignalBlocker blocker(m_timeDelay);
    m_timeDelay->setTimeRange(QTime(0, 0), timeOfMilliseconds(range));
}

// The table's font field holds either a .ttf file name, which is turned into the font's name, or
// the name itself. The name is lower-cased and the search is case sensitive, so only lower-case
// entries of the combo can match. Without a match "arial" is tried, and failing that the combo
// stays. Moving the combo runs on_setFontName, which carries the font to the track.
void SubtitlePreviewForm::chooseFontForLanguage(int language)
{
    const LanguageCodeInfo *row = LanguageTable::row(language);
    int font = -1;
    if (row && row->fontFile[0]) {
        const QString field = QString::fromLatin1(row->fontFile);
        const QString name =
            (field.contains(QLatin1String(".ttf")) ? CFontsPro::getInstance()->getFontName(field)
                                                   : field)
                .toLower();
        font = m_cmbFontName->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    }
    if (font < 0)
        font = m_cmbFontName->findText(QStringLiteral("arial"),
                                       Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (font >= 0)
        m_cmbFontName->setCurrentIndex(font);
}

void SubtitlePreviewForm::on_subtitleLanguageChangded(int index)
{
    if (!m_currentTrack || index < 0)
        return;
    const int language = m_cmbLang->itemData(index).toInt();
    m_currentTrack->language = language;
    for (int i = 0; i < m_list->count(); ++i)
        if (rowTrack(i) == m_currentTrack)
            m_list->item(i)->setText(subtitleRowText(*m_currentTrack));
    // One-shot flag: loadRowSettings clears it so that showing a row keeps the row's font, and the
    // first pass through here sets it again. Language and label are updated before this test, so
    // they change in either case.
    if (!m_fontFollowsLanguage) {
        m_fontFollowsLanguage = true;
        return;
    }
    if (m_currentTrack->kind == TrackSubtitleFile)
        chooseFontForLanguage(language);
}

void SubtitlePreviewForm::on_VerticalPosChanged(int position)
{
    {
        // Blocked so that the spin box does not send the position back to the slider.
        QSignalBlocker blocker(m_spinPosition);
        m_spinPosition->setValue(position);
    }
    if (!m_currentTrack)
        return;
    const int height = outputHeight(*m_currentTrack);
    if (height <= 0)
        return; // no picture height to measure the position in
    // Fraction from the bottom: position 432 at a height of 576 gives 144 / 576 = 0.25. isChanged
    // later compares whole pixels, not these fractions.
    m_currentTrack->subtitleVerticalPosition = double(height - position) / height;
    if (m_previewForm)
        m_previewForm->setVerticalPos(position);
}

void SubtitlePreviewForm::on_spinBoxPositionChanged(int position)
{
    m_sliderPosition->setValue(position);
}

// The slider goes first and its handler stores the position and sets the spin box, so the second
// call normally finds nothing left to change.
void SubtitlePreviewForm::on_updateVerticalPos(int &position)
{
    m_sliderPosition->setValue(position);
    m_spinPosition->setValue(position);
}

// The two signs can have different ranges, so crossing zero may rescale the slider. Say the range
// is 100000 for positive delays and 50000 for negative ones: a move to -20000 sets the new range,
// scales to 50000 * -20000 / 100000 = -10000 and moves the slider there. That runs this method
// again, now with equal ranges, and -10 s is stored.
void SubtitlePreviewForm::on_SubtitleDelayChanged(int milliseconds)
{
    if (!m_currentTrack)
        return;
    m_delayPositive = milliseconds >= 0;
    m_lineSign->setText(m_delayPositive ? QStringLiteral("+") : QStringLiteral("-"));
    const int oldMaximum = m_sliderDelay->maximum();
    const int range = delayRange(milliseconds < 0);
    {
        QSignalBlocker blocker(m_sliderDelay);
        setDelayRange(range);
    }
    // In 64 bits: a title of a few minutes already overflows range x value in an int.
    const qint64 scaled =
        oldMaximum > 0 ? qint64(range) * milliseconds / oldMaximum : qint64(milliseconds);
    if (range != oldMaximum) {
        m_sliderDelay->setValue(int(scaled));
        return;
    }
    // With equal ranges the scaling cancels out, so this is the slider's value in seconds.
    m_currentTrack->subtitleDelay = scaled / 1000.0;
    QSignalBlocker blocker(m_timeDelay);
    m_timeDelay->setTime(timeOfMilliseconds(std::llabs(scaled)));
}

// The field has no sign, so the one shown beside it applies: 00:00:02:500 with "-" moves the
// slider to -2500. Storing the delay is left to the slider's handler.
void SubtitlePreviewForm::on_spinBoxPositionChanged(const QTime &time)
{
    const int ms =
        time.hour() * 3600000 + time.minute() * 60000 + time.second() * 1000 + time.msec();
    m_sliderDelay->setValue(m_delayPositive ? ms : -ms);
}

// Runs for the user's choice and also when chooseFontForLanguage or loadRowSettings moves the
// combo, so the track, the preview and the sample follow in both cases.
void SubtitlePreviewForm::on_setFontName(const QString &name)
{
    if (!m_currentTrack)
        return;
    m_currentTrack->subtitleFont.setFamily(name);
    if (m_previewForm)
        m_previewForm->setTextFont(m_currentTrack->subtitleFont);
    m_sample->setFontFamily(name);
    m_sample->setText(name);
    m_sample->update();
    Log(kLogCategory, 1, "select font name is %s", name.toLocal8Bit().constData());
}

void SubtitlePreviewForm::on_setFontSize(int index)
{
    // The index is -1 when a search for a size found nothing; the size then stays as it is.
    if (!m_currentTrack || index < 0)
        return;
    const int size = m_cmbFontSize->itemText(index).toShort();
    if (size <= 0)
        return;
    m_currentTrack->subtitleFont.setPointSize(size);
    if (m_previewForm)
        m_previewForm->setTextFont(m_currentTrack->subtitleFont);
    m_sample->setFontSize(size);
    m_sample->update();
}

void SubtitlePreviewForm::on_btnTextColorClicked()
{
    if (!m_currentTrack)
        return;
    OvColorDialog dialog(this, m_currentTrack->subtitleColor);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_currentTrack->subtitleColor = dialog.currentColor();
    m_sample->setTextColor(m_currentTrack->subtitleColor);
    m_sample->update();
    if (m_previewForm)
        m_previewForm->setPenColor(m_currentTrack->subtitleColor);
}

// Sets the row back to the language selected in its item, 95 % of the height, no delay and, for
// subtitle files, the language's font at size 20 in white. It acts only if the list's current row
// is the one being edited.
void SubtitlePreviewForm::on_Reset()
{
    RowRecord *record = rowRecord(m_list->currentItem());
    if (!m_currentTrack || !record || !record->item || !record->item->trackInfo() ||
        &record->info != m_currentTrack)
        return;
    const TrackInfo &own = *record->item->trackInfo();
    const int language =
        own.selectedLanguage < 0 || own.selectedLanguage >= LanguageTable::kLanguageCount
            ? LanguageTable::kDefaultLanguage
            : own.selectedLanguage;
    m_fontFollowsLanguage = false; // the font is chosen below for files, whatever the flag
    const int index = m_cmbLang->findData(language);
    // A combo sends no signal when it is set to the index it already has, so the handler is called
    // by hand then.
    if (m_cmbLang->currentIndex() == index)
        on_subtitleLanguageChangded(index);
    else
        m_cmbLang->setCurrentIndex(index);
    m_fontFollowsLanguage = true;
    const int height = outputHeight(own);
    if (height > 0)
        m_sliderPosition->setValue(int(0.95 * height));
    m_currentTrack->subtitleDelay = 0.0;
    m_sliderDelay->setValue(0);
    if (m_currentTrack->subtitleKind == TrackSubtitleFile ||
        m_currentTrack->kind == TrackSubtitleFile) {
        chooseFontForLanguage(language);
        const int twenty = m_cmbFontSize->findText(QStringLiteral("20"),
                                                   Qt::MatchExactly | Qt::MatchCaseSensitive);
        // Same reason as for the language, and it matters here: a font of size 21 leaves the combo
        // at its earlier entry, which may be 20 already, and the size would not be reset.
        if (m_cmbFontSize->currentIndex() == twenty)
            on_setFontSize(twenty);
        else
            m_cmbFontSize->setCurrentIndex(twenty);
        m_currentTrack->subtitleColor = Qt::white;
        m_sample->setTextColor(m_currentTrack->subtitleColor);
        m_sample->update();
        if (m_previewForm) {
            m_previewForm->setTextFont(m_currentTrack->subtitleFont);
            m_previewForm->setPenColor(m_currentTrack->subtitleColor);
        }
    }
}

// Adds no rows itself. They come through onActAddSubtitleTrackItem, the slot for the model's
// signal; the row count is passed to the model before the files are chosen.
void SubtitlePreviewForm::onAdd()
{
    on_StopPreview();
    if (!m_model || !m_container)
        return;
    m_model->setCurrentRows(trackRowCount());
    const QStringList files = chooseFiles(tr("Select Subtitle File"),
                                          TrackEditorKey::LastSubtitleSelection,
                                          OptionTables::subtitleFileFilter());
    if (!files.isEmpty())
        m_model->appendSubtitleFiles(files, false, QModelIndex(), this, m_container, false);
}

// Switches the language combo too, and with it isNoSubtitleState. The Add button is left out, so a
// file can still be added to an empty list. Enabling also turns on the font and Delete buttons for
// every kind of track, so selectRowTrack and loadRowSettings must follow to narrow that down.
void SubtitlePreviewForm::setEditingEnabled(bool enabled)
{
    for (QWidget *widget : std::initializer_list<QWidget *>{
             m_cmbLang, m_spinPosition, m_sliderPosition, m_sliderDelay, m_timeDelay, m_lineSign,
             m_cmbFontName, m_cmbFontSize, m_btnColor, m_btnReset, m_btnDelete})
        widget->setEnabled(enabled);
}

void SubtitlePreviewForm::onActAddSubtitleTrackItem(QList<FfVideoModelItem *> items)
{
    const QList<FfVideoModelItem *> taken = acceptAddedItems(items);
    if (taken.isEmpty())
        return;
    for (FfVideoModelItem *item : taken) {
        if (isNoSubtitleState()) {
            // takeItem hands over ownership, so the placeholder has to be deleted here. Enabling
            // the controls right after ends the no-subtitle state; otherwise the next item of the
            // loop would delete the row just added.
            delete m_list->takeItem(0);
            setEditingEnabled(true);
            m_lineSign->setReadOnly(true);
        }
        QListWidgetItem *row = appendTrackRow(item, true);
        makeCurrentRow(row);
        selectRowTrack(row);
        loadRowSettings(true);
    }
    updateButtonsAfterAdding();
    // Once, after the loop: only the row added last is previewed.
    previewCurrentTrack();
}

void SubtitlePreviewForm::onDelete()
{
    if (!confirmRemoval(TrackSubtitleFile))
        return;
    // Keeps slider changes made during the removal from being stored as a track's position. If no
    // row is left, the connection stays off until a row is selected again.
    connectPositionSlider(false);
    on_StopPreview();
    QListWidgetItem *current = removeRow(m_list->currentItem());
    if (!current) {
        showNoSubtitleRow();
        if (m_previewForm)
            m_previewForm->dropTrack(1);
        return;
    }
    // Moves m_currentTrack to the remaining row's record before the controls are loaded from it.
    selectRowTrack(current);
    loadRowSettings(false);
    previewCurrentTrack();
    updateMoveButtons();
}

void SubtitlePreviewForm::on_ListItemSelectChanged(const QModelIndex &current, const QModelIndex &)
{
    // The placeholder has no track behind it, so making it current must not select or load
    // anything.
    if (!current.isValid() || isNoSubtitleState())
        return;
    on_StopPreview();
    selectRowTrack(m_list->currentItem());
    previewCurrentTrack();
    loadRowSettings(false);
    updateMoveButtons();
}

void SubtitlePreviewForm::on_ListWidgetItemDoubleClicked(QListWidgetItem *item)
{
    if (!item || isNoSubtitleState())
        return;
    on_StopPreview();
    selectRowTrack(item);
    previewCurrentTrack();
    loadRowSettings(false);
    playSoon(item);
}

void SubtitlePreviewForm::on_enableTextFontChanged(bool) {}

void SubtitlePreviewForm::showNoSubtitleRow()
{
    // Cleared first, so that the font size set at the end of this method changes only the combo
    // and not a track.
    m_currentTrack = nullptr;
    if (m_previewForm)
        m_previewForm->showTimes(0, 0);
    int height = 0;
    // There is no row to take the height from, so the container's own output is asked first and
    // then the title's. If neither has one, the position controls keep their ranges.
    if (m_container) {
        if (TrackInfo *info = m_container->trackInfo(); info && info->output)
            height = info->output->height;
        else if (m_container->parentItem() && m_container->parentItem()->trackInfo() &&
                 m_container->parentItem()->trackInfo()->output)
            height = m_container->parentItem()->trackInfo()->output->height;
    }
    if (height > 0) {
        QSignalBlocker a(m_spinPosition);
        QSignalBlocker b(m_sliderPosition);
        m_spinPosition->setRange(0, height);
        m_sliderPosition->setRange(0, height);
        m_spinPosition->setValue(int(0.95 * height));
        m_sliderPosition->setValue(int(0.95 * height));
    }
    // Done before the placeholder is appended, so that a change of the current row it may cause is
    // ignored by on_ListItemSelectChanged.
    setEditingEnabled(false);
    m_btnUp->setEnabled(false);
    m_btnDown->setEnabled(false);
    appendPlaceholderRow(tr("No Subtitle"));
    m_cmbFontSize->setCurrentIndex(
        m_cmbFontSize->findText(QStringLiteral("20"), Qt::MatchExactly | Qt::MatchCaseSensitive));
}

bool SubtitlePreviewForm::isChanged() const
{
    if (rowsChanged())
        return true;
    for (const auto &[copy, own] : initialRowPairs()) {
        // Showing a row can already round its position to a pixel and its delay to a millisecond.
        // Positions are therefore compared in pixels, and delays may differ by up to 0.0005 s:
        // 1.2344 and 1.234 count as equal.
        if (copy->language != own->language || positionPixels(*copy) != positionPixels(*own) ||
            std::fabs(copy->subtitleDelay - own->subtitleDelay) > 0.0005 ||
            copy->subtitleColor != own->subtitleColor || copy->subtitleFont != own->subtitleFont)
            return true;
    }
    return false;
}

// Returns false, with nothing written, if no row was ever selected or the container is not a
// subtitle container.
bool SubtitlePreviewForm::applySubtitleTracks()
{
    auto *container = qobject_cast<FfSubtitleItemContainer *>(m_container);
    if (!m_hadCurrentRow || !container)
        return false;
    if (isNoSubtitleState()) {
        // The placeholder must not be taken for a track, so the list is emptied first; blocking
        // the selection model keeps the row handler from running meanwhile.
        QSignalBlocker blocker(m_list->selectionModel());
        m_list->clear();
    }
    // The function passed in lets the shared rebuild code create items of the subtitle kind in
    // this container.
    return rebuildTrackList(
        container, [container]() -> FfMediaInputItem * { return container->createSubtitleItem(); },
        kLogCategory);
}
