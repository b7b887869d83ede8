/*
 * Shows the tracks of one title in two tabs, audio at index 0 and subtitles at index 1, beside a
 * single preview pane that both editors share. initTrackView finds the container that belongs to
 * the wanted tab and hands it to both editors. The pane's signals about position, font and
 * subtitles read go straight to the subtitle editor. OK ends in accept, which applies both
 * editors; Cancel and closing the window first go through querySavingModification, which asks when
 * something was changed.
 */
#include "trackviewdialog.h"

#include "audiotrackpreviewform.h"
#include "subtitlepreviewform.h"
#include "trackviewform.h"

#include <ffvideomodelitem.h>
#include <ovmessagebox.h>
#include <scribbit.h>

#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
const char *const kLogCategory = "Discwright";

// Without this a layout takes its margins and spacing from the widget style, which would leave
// gaps around the nested frames.
void zeroLayout(QLayout *layout)
{
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}
} // namespace

// buildForm has to come first, as it creates the pane and the editors used here. It also selects
// the start tab before currentChanged is connected, so onCurrentTabWidgetChanged does not run for
// that.
TrackViewDialog::TrackViewDialog(QWidget *parent) : OvDialogBase(parent, {})
{
    Log(kLogCategory, 1, "entry of TrackViewDialog::TrackViewDialog");
    buildForm();
    Log(kLogCategory, 1, "TrackViewDialog::TrackViewDialog setupUi finished");
    m_audioEditor->setPreviewForm(m_trackView);
    m_subtitleEditor->setPreviewForm(m_trackView);
    m_trackView->setTrackMode(true);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &TrackViewDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &TrackViewDialog::reject);
    connect(m_tabs, &QTabWidget::currentChanged, this, &TrackViewDialog::onCurrentTabWidgetChanged);
    connect(m_trackView, &TrackViewForm::VerticalPosChanged, m_subtitleEditor,
            &SubtitlePreviewForm::on_updateVerticalPos);
    connect(m_trackView, &TrackViewForm::enableTextFontChanged, m_subtitleEditor,
            &SubtitlePreviewForm::on_enableTextFontChanged);
    connect(m_trackView, &TrackViewForm::subtitlesRead, m_subtitleEditor,
            &SubtitlePreviewForm::onPreviewSubtitlesRead);
    postCreateDerivedDialog(true, false, nullptr);
}

TrackViewDialog::~TrackViewDialog() = default;

void TrackViewDialog::buildForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("TrackViewDialog"));
    resize(170, 77);
    auto *outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout_4"));
    zeroLayout(outer);
    m_client = new QFrame(this);
    m_client->setObjectName(QStringLiteral("ovDialogExClient"));
    auto *clientLayout = new QVBoxLayout(m_client);
    clientLayout->setObjectName(QStringLiteral("verticalLayout_3"));
    zeroLayout(clientLayout);
    m_topPadding = new QFrame(m_client);
    m_topPadding->setObjectName(QStringLiteral("frmTopPadding"));
    clientLayout->addWidget(m_topPadding);
    auto *row = new QHBoxLayout();
    row->setObjectName(QStringLiteral("horizontalLayout"));
    zeroLayout(row);
    m_trackView = new TrackViewForm(m_client);
    m_trackView->setObjectName(QStringLiteral("frmTrackView"));
    row->addWidget(m_trackView);
    m_tabs = new QTabWidget(m_client);
    m_tabs->setObjectName(QStringLiteral("tabWidgetTrackSwitch"));
    // The page has no parent yet; addTab puts it under the tab widget, which then frees it. The
    // audio page must be added first, because initTrackView and onCurrentTabWidgetChanged rely on
    // its index being 0.
    m_audioTab = new QWidget();
    m_audioTab->setObjectName(QStringLiteral("tabAudioTrackSwitch"));
    auto *audioLayout = new QVBoxLayout(m_audioTab);
    audioLayout->setObjectName(QStringLiteral("verticalLayout"));
    zeroLayout(audioLayout);
    m_audioEditor = new AudioTrackPreviewForm(m_audioTab);
    m_audioEditor->setObjectName(QStringLiteral("frmAudioTrackPreview"));
    audioLayout->addWidget(m_audioEditor);
    m_tabs->addTab(m_audioTab, QString());
    m_subtitleTab = new QWidget();
    m_subtitleTab->setObjectName(QStringLiteral("tabSubtitleTrackSwitch"));
    auto *subtitleLayout = new QVBoxLayout(m_subtitleTab);
    subtitleLayout->setObjectName(QStringLiteral("_2"));
    zeroLayout(subtitleLayout);
    m_subtitleEditor = new SubtitlePreviewForm(m_subtitleTab);
    m_subtitleEditor->setObjectName(QStringLiteral("frmSubtitleTrackPreview"));
    subtitleLayout->addWidget(m_subtitleEditor);
    m_tabs->addTab(m_subtitleTab, QString());
    row->addWidget(m_tabs);
    clientLayout->addLayout(row);
    m_buttonBackground = new QFrame(m_client);
    m_buttonBackground->setObjectName(QStringLiteral("frmButtonBoxBackGround"));
    auto *buttonLayout = new QVBoxLayout(m_buttonBackground);
    buttonLayout->setObjectName(QStringLiteral("verticalLayout_2"));
    zeroLayout(buttonLayout);
    m_buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, m_buttonBackground);
    m_buttons->setObjectName(QStringLiteral("dialogButtonBox"));
    buttonLayout->addWidget(m_buttons);
    clientLayout->addWidget(m_buttonBackground);
    outer->addWidget(m_client);
    m_buttonBackground->raise();
    m_topPadding->raise();
    retranslateUi();
    m_tabs->setCurrentIndex(1);
}

void TrackViewDialog::retranslateUi()
{
    setWindowTitle(tr("Edit Audio/Subtitle"));
    m_tabs->setTabText(m_tabs->indexOf(m_audioTab), tr("Audio Track"));
    m_tabs->setTabText(m_tabs->indexOf(m_subtitleTab), tr("Subtitle"));
}

void TrackViewDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    OvDialogBase::changeEvent(event);
}

// A null item changes nothing. A title is replaced by its child 0 for audio or child 1 for
// subtitles, and a container or track that already fits the tab is passed on as it is.
void TrackViewDialog::initTrackView(FfVideoModelItem *item, bool audio)
{
    if (!item)
        return;
    FfVideoModelItem *shown = item;
    switch (item->itemType()) {
    case FfVideoModelItem::Type_VideoItem:
        shown = item->item(audio ? 0 : 1);
        break;
    case FfVideoModelItem::Type_AudioTrackItemContainer:
    case FfVideoModelItem::Type_AudioTrackItem:
        if (!audio) {
            // The item belongs to the other tab, so the way leads up to the title and down again:
            // from an audio track over its container to the title, then to child 1. A missing
            // parent on the way gives null.
            FfVideoModelItem *title =
                item->itemType() == FfVideoModelItem::Type_AudioTrackItem
                    ? (item->parentItem() ? item->parentItem()->parentItem() : nullptr)
                    : item->parentItem();
            shown = title ? title->item(1) : nullptr;
        }
        break;
    case FfVideoModelItem::Type_SubtitleItemContainer:
    case FfVideoModelItem::Type_SubtitleTrackItem:
        if (audio) {
            FfVideoModelItem *title =
                item->itemType() == FfVideoModelItem::Type_SubtitleTrackItem
                    ? (item->parentItem() ? item->parentItem()->parentItem() : nullptr)
                    : item->parentItem();
            shown = title ? title->item(0) : nullptr;
        }
        break;
    default:
        break;
    }
    {
        // The tab change below is the dialog's own; the pane is told explicitly.
        QSignalBlocker blocker(m_tabs);
        m_tabs->setCurrentIndex(audio ? 0 : 1);
    }
    m_trackView->setPositionLineVisible(!audio);
    m_trackView->setSubtitleTabShown(!audio);
    // Without a container the tab and the pane have already been switched, but the editors keep
    // what they showed.
    if (!shown)
        return;
    const int tab = audio ? 0 : 1;
    m_subtitleEditor->Init(shown, tab);
    m_audioEditor->Init(shown, tab);
}

// Does for a click on a tab what initTrackView does itself while the tab widget's signals are
// blocked. The position line goes with the subtitle tab only.
void TrackViewDialog::onCurrentTabWidgetChanged(int index)
{
    m_trackView->setPositionLineVisible(index != 0);
    m_trackView->setSubtitleTabShown(index != 0);
}

// Answers No without asking when neither editor has changes, so the callers close at once.
QDialogButtonBox::StandardButton TrackViewDialog::querySavingModification()
{
    if (!m_subtitleEditor->isChanged() && !m_audioEditor->isChanged())
        return QDialogButtonBox::No;
    const QMessageBox::StandardButton answer = OvMessageBox::question(
        this, windowTitle(),
        tr("You have changed some settings. Do you want to save the changes before exiting?"),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes,
        QMessageBox::Cancel);
    // The cast holds because both Qt enums give the same button the same value; Yes is 0x4000 in
    // each.
    return QDialogButtonBox::StandardButton(int(answer));
}

void TrackViewDialog::accept()
{
    // No preview may read the old tracks while the editors rebuild the lists.
    m_audioEditor->on_StopPreview();
    m_subtitleEditor->on_StopPreview();
    m_audioEditor->applyAudioTracks();
    m_subtitleEditor->applySubtitleTracks();
    // Comes last so that the editors are done with the title's lists before the dialog reports
    // that it has finished.
    QDialog::accept();
}

// Cancel as the answer matches neither branch below, so the dialog stays open with its edits.
void TrackViewDialog::reject()
{
    Log(kLogCategory, 1, "ready to querySavingModification");
    const QDialogButtonBox::StandardButton answer = querySavingModification();
    Log(kLogCategory, 1, "has done querySavingModification");
    if (answer == QDialogButtonBox::Yes) {
        Log(kLogCategory, 1, "accept  changes in TrackViewDialog");
        accept();
        Log(kLogCategory, 1, "has accepted  changes in TrackViewDialog");
    } else if (answer == QDialogButtonBox::No) {
        Log(kLogCategory, 1, "reject  changes in TrackViewDialog");
        // The base version is called by name; calling reject() here would ask the same question
        // again.
        QDialog::reject();
        Log(kLogCategory, 1, "has rejected changes in TrackViewDialog");
    }
}

// QDialog's own closeEvent is not called, since it goes through reject() and would ask a second
// time. Cancel ignores the event, which keeps the window open.
void TrackViewDialog::closeEvent(QCloseEvent *event)
{
    const QDialogButtonBox::StandardButton answer = querySavingModification();
    if (answer == QDialogButtonBox::Yes) {
        accept();
        event->accept();
    } else if (answer == QDialogButtonBox::No) {
        event->accept();
    } else {
        event->ignore();
    }
}
