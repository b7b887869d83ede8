/*
 * Shows the stored output, snapshot, menu and update settings in a dialog and writes them back.
 * The constructor builds and connects the widgets but loads nothing; loadSettings has to follow
 * before the dialog is used, since it fills the widgets and records their state in m_initial.
 * Until a save, edits live in the widgets alone, and m_videoOutput keeps the record as it was
 * loaded. OK saves outright, while Cancel and closing the window ask first if hasChanges finds a
 * difference. Several combo boxes are read by position, so the order of their items is part of the
 * logic.
 */
#include "preferencesdlg.h"

#include "burnkeys.h"
#include "cooutput.h"
#include "mainwindow.h"
#include "menuvaneconstants.h"
#include "optiontables.h"
#include "outputprofiles.h"

#include "ovfiledialog.h"
#include "ovfileutils.h"
#include "ovmessagebox.h"
#include "ovproductinfo.h"
#include "ovresourcemgr.h"
#include "ovsettings.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

const char kVideoOutputSet[] = "Y";
const char kDefaultDoneAction[] = "No Action";
const char kShutDownAction[] = "Shut Down";
const int kDefaultChapterMinutes = 15;
const int kDefaultUpdateInterval = 7;
// offeredBitrates leaves out the Auto row, so each combo position is one less than the table
// index: 8, 7, 6 and then 5 MBit/s at position 3.
const int kDefaultBitrateIndex = 3; // "5 MBit/s" among the offered rates

QLabel *fieldLabel(QWidget *parent, const char *name)
{
    QLabel *label = new QLabel(parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignRight | Qt::AlignTrailing | Qt::AlignVCenter);
    return label;
}

// The parent owns the new widget, so nothing made here is deleted by hand. The object name is what
// findChild and style sheets go by.
template <typename Widget>
Widget *make(QWidget *parent, const char *name)
{
    Widget *widget = new Widget(parent);
    widget->setObjectName(name);
    return widget;
}

// The offered bit rates: every row but "Auto".
QList<const VideoBitrateProfileRow *> offeredBitrates()
{
    QList<const VideoBitrateProfileRow *> rows;
    for (const VideoBitrateProfileRow &row : OptionTables::videoBitrateProfile())
        if (row.index != 0)
            rows << &row;
    return rows;
}

QString currentLanguage()
{
    return OvSettings::currentLanguage("en");
}

} // namespace

// Creates each widget inside its group box and then places it in that box's layout. The lists for
// format, aspect ratio and image type get their items from retranslateUi, which is called last,
// when all widgets exist. The bit rates and update intervals are filled by the dialog's
// constructor, and the resolutions by on_VideoFormatChanged.
void PreferencesDlgForm::setupUi(QDialog *dialog)
{
    if (dialog->objectName().isEmpty())
        dialog->setObjectName("PreferencesDlg");
    dialog->resize(477, 575);

    verticalLayout = new QVBoxLayout(dialog);
    verticalLayout->setObjectName("verticalLayout");
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    verticalLayout->setSpacing(0);
    ovDialogExClient = make<QFrame>(dialog, "ovDialogExClient");
    verticalLayout->addWidget(ovDialogExClient);
    verticalLayout_2 = new QVBoxLayout(ovDialogExClient);
    verticalLayout_2->setObjectName("verticalLayout_2");

    frmContent = make<QFrame>(ovDialogExClient, "frmContent");
    frmContent->setFrameShape(QFrame::StyledPanel);
    frmContent->setFrameShadow(QFrame::Raised);
    verticalLayout_2->addWidget(frmContent);
    verticalLayout_3 = new QVBoxLayout(frmContent);
    verticalLayout_3->setObjectName("verticalLayout_3");

    // Output
    groupBox_DVDMenu = make<QGroupBox>(frmContent, "groupBox_DVDMenu");
    gridLayout = new QGridLayout(groupBox_DVDMenu);
    gridLayout->setObjectName("gridLayout");
    lblVideoFmt = fieldLabel(groupBox_DVDMenu, "lblVideoFmt");
    cmbVideoFormat = make<QComboBox>(groupBox_DVDMenu, "cmbVideoFormat");
    label_2 = fieldLabel(groupBox_DVDMenu, "label_2");
    cmbResolotion = make<QComboBox>(groupBox_DVDMenu, "cmbResolotion");
    label_3 = fieldLabel(groupBox_DVDMenu, "label_3");
    cmbAspectRatio = make<QComboBox>(groupBox_DVDMenu, "cmbAspectRatio");
    label_5 = fieldLabel(groupBox_DVDMenu, "label_5");
    cmbVideoBitrate = make<QComboBox>(groupBox_DVDMenu, "cmbVideoBitrate");
    cbSkipRootMenu = make<QCheckBox>(groupBox_DVDMenu, "cbSkipRootMenu");
    cbChapterDuration = make<QCheckBox>(groupBox_DVDMenu, "cbChapterDuration");
    spinBoxChapterDuraition = make<QSpinBox>(groupBox_DVDMenu, "spinBoxChapterDuraition");
    // The spin box clamps what loadSettings puts in: a stored 1 shows as 3 and 120 as 99.
    spinBoxChapterDuraition->setRange(3, 99);
    spinBoxChapterDuraition->setValue(kDefaultChapterMinutes);
    label_6 = make<QLabel>(groupBox_DVDMenu, "label_6");
    gridLayout->addWidget(lblVideoFmt, 0, 0);
    gridLayout->addWidget(cmbVideoFormat, 0, 1);
    gridLayout->addWidget(label_2, 0, 2);
    gridLayout->addWidget(cmbResolotion, 0, 3);
    gridLayout->addWidget(label_3, 1, 0);
    gridLayout->addWidget(cmbAspectRatio, 1, 1);
    gridLayout->addWidget(label_5, 1, 2);
    gridLayout->addWidget(cmbVideoBitrate, 1, 3);
    gridLayout->addWidget(cbSkipRootMenu, 2, 0, 1, 4);
    // Made without a parent, as addLayout below hands it to gridLayout, which then owns it.
    horizontalLayout_chapters = new QHBoxLayout;
    horizontalLayout_chapters->setObjectName("horizontalLayout_chapters");
    horizontalLayout_chapters->addWidget(cbChapterDuration);
    horizontalLayout_chapters->addWidget(spinBoxChapterDuraition);
    horizontalLayout_chapters->addWidget(label_6);
    horizontalLayout_chapters->addStretch();
    gridLayout->addLayout(horizontalLayout_chapters, 3, 0, 1, 4);
    gridLayout->setColumnStretch(1, 1);
    gridLayout->setColumnStretch(3, 1);
    verticalLayout_3->addWidget(groupBox_DVDMenu);

    // Temporary files
    groupBox_tempFiles = make<QGroupBox>(frmContent, "groupBox_tempFiles");
    gridLayout_2 = new QGridLayout(groupBox_tempFiles);
    gridLayout_2->setObjectName("gridLayout_2");
    lblLocation_1 = fieldLabel(groupBox_tempFiles, "lblLocation_1");
    editOutputFolder = make<QLineEdit>(groupBox_tempFiles, "editOutputFolder");
    // Read-only, so the user can change the path only through the browse button, whose slot checks
    // that the folder is writable.
    editOutputFolder->setReadOnly(true);
    btnOutputFolderBrowse = make<QPushButton>(groupBox_tempFiles, "btnOutputFolderBrowse");
    btnOutputFolderOpen = make<QPushButton>(groupBox_tempFiles, "btnOutputFolderOpen");
    cbDeleteTempFiles = make<QCheckBox>(groupBox_tempFiles, "cbDeleteTempFiles");
    gridLayout_2->addWidget(lblLocation_1, 0, 0);
    gridLayout_2->addWidget(editOutputFolder, 0, 1);
    gridLayout_2->addWidget(btnOutputFolderBrowse, 0, 2);
    gridLayout_2->addWidget(btnOutputFolderOpen, 0, 3);
    gridLayout_2->addWidget(cbDeleteTempFiles, 1, 0, 1, 4);
    verticalLayout_3->addWidget(groupBox_tempFiles);

    // Snapshot
    groupBox_SnapShot = make<QGroupBox>(frmContent, "groupBox_SnapShot");
    gridLayout_3 = new QGridLayout(groupBox_SnapShot);
    gridLayout_3->setObjectName("gridLayout_3");
    lblLocation_2 = fieldLabel(groupBox_SnapShot, "lblLocation_2");
    editSnapshotFolder = make<QLineEdit>(groupBox_SnapShot, "editSnapshotFolder");
    editSnapshotFolder->setReadOnly(true);
    btnSnapshotFolderBrowse = make<QPushButton>(groupBox_SnapShot, "btnSnapshotFolderBrowse");
    btnSnapshotFolderOpen = make<QPushButton>(groupBox_SnapShot, "btnSnapshotFolderOpen");
    lblImageType_1 = fieldLabel(groupBox_SnapShot, "lblImageType_1");
    cmbSnapshotType = make<QComboBox>(groupBox_SnapShot, "cmbSnapshotType");
    gridLayout_3->addWidget(lblLocation_2, 0, 0);
    gridLayout_3->addWidget(editSnapshotFolder, 0, 1);
    gridLayout_3->addWidget(btnSnapshotFolderBrowse, 0, 2);
    gridLayout_3->addWidget(btnSnapshotFolderOpen, 0, 3);
    gridLayout_3->addWidget(lblImageType_1, 1, 0);
    gridLayout_3->addWidget(cmbSnapshotType, 1, 1);
    verticalLayout_3->addWidget(groupBox_SnapShot);

    // Online menus
    groupOnlineMenu = make<QGroupBox>(frmContent, "groupOnlineMenu");
    gridLayout_4 = new QGridLayout(groupOnlineMenu);
    gridLayout_4->setObjectName("gridLayout_4");
    lblLocation = fieldLabel(groupOnlineMenu, "lblLocation");
    lineEditOnlineMenus = make<QLineEdit>(groupOnlineMenu, "lineEditOnlineMenus");
    btnOnlineMenusBrowse = make<QToolButton>(groupOnlineMenu, "btnOnlineMenusBrowse");
    btnOnlineMenusBrowse->setIcon(dialog->style()->standardIcon(QStyle::SP_DirOpenIcon));
    btnOnlineMenusOpen = make<QToolButton>(groupOnlineMenu, "btnOnlineMenusOpen");
    btnOnlineMenusOpen->setIcon(dialog->style()->standardIcon(QStyle::SP_DirLinkIcon));
    lblOnline = fieldLabel(groupOnlineMenu, "lblOnline");
    lblOnlineUrl = make<QLabel>(groupOnlineMenu, "lblOnlineUrl");
    lblOnlineUrl->setTextFormat(Qt::RichText);
    lblOnlineUrl->setOpenExternalLinks(true);
    lblOnlineUrl->setTextInteractionFlags(Qt::TextBrowserInteraction);
    gridLayout_4->addWidget(lblLocation, 0, 0);
    gridLayout_4->addWidget(lineEditOnlineMenus, 0, 1);
    gridLayout_4->addWidget(btnOnlineMenusBrowse, 0, 2);
    gridLayout_4->addWidget(btnOnlineMenusOpen, 0, 3);
    gridLayout_4->addWidget(lblOnline, 1, 0);
    gridLayout_4->addWidget(lblOnlineUrl, 1, 1, 1, 3);
    verticalLayout_3->addWidget(groupOnlineMenu);

    // Updates
    groupUpdateSetting = make<QGroupBox>(frmContent, "groupUpdateSetting");
    horizontalLayout_update = new QHBoxLayout(groupUpdateSetting);
    horizontalLayout_update->setObjectName("horizontalLayout_update");
    chkAutoUpdate = make<QCheckBox>(groupUpdateSetting, "chkAutoUpdate");
    cmbUpdateInterval = make<QComboBox>(groupUpdateSetting, "cmbUpdateInterval");
    horizontalLayout_update->addWidget(chkAutoUpdate);
    horizontalLayout_update->addWidget(cmbUpdateInterval);
    horizontalLayout_update->addStretch();
    verticalLayout_3->addWidget(groupUpdateSetting);
    verticalLayout_3->addStretch();

    frmButtonBoxBackGround = make<QFrame>(ovDialogExClient, "frmButtonBoxBackGround");
    horizontalLayout_buttons = new QHBoxLayout(frmButtonBoxBackGround);
    horizontalLayout_buttons->setObjectName("horizontalLayout_buttons");
    buttonBox = make<QDialogButtonBox>(frmButtonBoxBackGround, "buttonBox");
    buttonBox->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel |
                                  QDialogButtonBox::RestoreDefaults);
    horizontalLayout_buttons->addWidget(buttonBox);
    verticalLayout_2->addWidget(frmButtonBoxBackGround);

    QWidget::setTabOrder(cmbVideoFormat, cmbResolotion);
    QWidget::setTabOrder(cmbResolotion, cmbAspectRatio);
    QWidget::setTabOrder(cmbAspectRatio, cmbVideoBitrate);

    retranslateUi(dialog);
}

void PreferencesDlgForm::retranslateUi(QDialog *dialog)
{
    dialog->setWindowTitle(PreferencesDlg::tr("Preferences"));
    groupBox_DVDMenu->setTitle(PreferencesDlg::tr("Output"));
    lblVideoFmt->setText(PreferencesDlg::tr("Video Format:"));
    cmbVideoFormat->clear();
    // The order is relied on: position 0 is PAL and 1 is NTSC in showVideoOutput,
    // on_VideoFormatChanged, saveSettings and restoreDefaults.
    cmbVideoFormat->addItems({PreferencesDlg::tr("PAL"), PreferencesDlg::tr("NTSC")});
    label_2->setText(PreferencesDlg::tr("Video Resolution:"));
    label_3->setText(PreferencesDlg::tr("Aspect Ratio:"));
    cmbAspectRatio->clear();
    // Position 1 means 16:9 to showVideoOutput and saveSettings, and 0 means 4:3.
    cmbAspectRatio->addItems({PreferencesDlg::tr("4:3"), PreferencesDlg::tr("16:9")});
    label_5->setText(PreferencesDlg::tr("Video Bitrate:"));
    cbSkipRootMenu->setText(PreferencesDlg::tr("Skip Menu"));
    cbChapterDuration->setText(PreferencesDlg::tr("Add chapters automatically every"));
    label_6->setText(PreferencesDlg::tr("minute(s)"));

    groupBox_tempFiles->setTitle(PreferencesDlg::tr("Temporary Files"));
    lblLocation_1->setText(PreferencesDlg::tr("Location:"));
    btnOutputFolderBrowse->setText(PreferencesDlg::tr("Browse..."));
    btnOutputFolderOpen->setText(PreferencesDlg::tr("Open"));
    cbDeleteTempFiles->setText(PreferencesDlg::tr("Delete temporary files after completion."));

    groupBox_SnapShot->setTitle(PreferencesDlg::tr("Snapshot"));
    lblLocation_2->setText(PreferencesDlg::tr("Location:"));
    btnSnapshotFolderBrowse->setText(PreferencesDlg::tr("Browse..."));
    btnSnapshotFolderOpen->setText(PreferencesDlg::tr("Open"));
    lblImageType_1->setText(PreferencesDlg::tr("Image Type:"));
    cmbSnapshotType->clear();
    // Not translated, because saveSettings stores the text itself and loadSettings searches for
    // it.
    cmbSnapshotType->addItems({"JPEG", "PNG", "BMP"});

    groupOnlineMenu->setTitle(PreferencesDlg::tr("Online Menus"));
    lblLocation->setText(PreferencesDlg::tr("Location:"));
    btnOnlineMenusBrowse->setToolTip(PreferencesDlg::tr("Select Menu Folder"));
    btnOnlineMenusOpen->setToolTip(PreferencesDlg::tr("Open"));
    lblOnline->setText(PreferencesDlg::tr("Online Menus URL:"));
    lblOnlineUrl->clear();

    groupUpdateSetting->setTitle(PreferencesDlg::tr("Update Settings"));
    chkAutoUpdate->setText(PreferencesDlg::tr("Check for Updates Automatically:"));
}

// m_videoOutput starts as the default profile for the current language, so there is a complete
// record to work on before loadSettings reads the stored one.
PreferencesDlg::PreferencesDlg(QWidget *parent)
    : OvDialogBase(parent, {}), m_ui(new PreferencesDlgForm),
      m_videoOutput(new COOutput(OutputProfiles::defaultVideoProfile(currentLanguage())))
{
    m_ui->setupUi(this);
    // Only hidden: the update settings are still loaded, compared and saved.
    if (!OvProductInfo::isUpdateEnabled())
        m_ui->groupUpdateSetting->hide();
    fillUpdateIntervals();
    fillVideoBitrates();

    // Sizes are given for a zoom of 1 and scaled: at 1.5 the labels get at least 120 pixels and
    // the dialog 750.
    const double zoom = OvResourceMgr::getZoomDPI();
    for (QLabel *label : {m_ui->lblLocation_1, m_ui->lblLocation_2, m_ui->lblImageType_1})
        label->setMinimumWidth(int(80 * zoom));
    setMinimumWidth(int(500 * zoom));

    // Connected after the format list has been filled, so that filling it did not run the slot;
    // the resolution list therefore stays empty until on_VideoFormatChanged first runs.
    connect(m_ui->cmbVideoFormat, &QComboBox::currentIndexChanged, this,
            &PreferencesDlg::on_VideoFormatChanged);
    connect(m_ui->buttonBox, &QDialogButtonBox::clicked, this,
            &PreferencesDlg::on_ButtonBoxClicked);
    connect(m_ui->btnOutputFolderBrowse, &QPushButton::clicked, this,
            &PreferencesDlg::onOutputFolderBrowseClicked);
    connect(m_ui->btnOutputFolderOpen, &QPushButton::clicked, this,
            &PreferencesDlg::onOutputFolderOpenClicked);
    connect(m_ui->btnSnapshotFolderBrowse, &QPushButton::clicked, this,
            &PreferencesDlg::onSnapshotFolderBrowseClicked);
    connect(m_ui->btnSnapshotFolderOpen, &QPushButton::clicked, this,
            &PreferencesDlg::onSnapshotFolderOpenClicked);
    connect(m_ui->btnOnlineMenusBrowse, &QToolButton::clicked, this,
            &PreferencesDlg::onOnlineMenuBrowse);
    connect(m_ui->btnOnlineMenusOpen, &QToolButton::clicked, this,
            &PreferencesDlg::onOnlineMenuOpen);
    connect(m_ui->chkAutoUpdate, &QCheckBox::stateChanged, this,
            &PreferencesDlg::onChkAutoUpdateStateChanged);

    // The temporary-files folder is still loaded, restored and saved, but not shown.
    m_ui->groupBox_tempFiles->hide();
    postCreateDerivedDialog(true, false, nullptr);
}

// Deleting m_ui frees the set of pointers and not the widgets, which are children of the dialog
// and are deleted by the base class destructor after this body.
PreferencesDlg::~PreferencesDlg()
{
    delete m_ui;
    delete m_videoOutput;
}

// The number of days is kept as item data, so that the setting does not depend on the position or
// the translated text: 7 is found again as Every Week.
void PreferencesDlg::fillUpdateIntervals()
{
    QComboBox *combo = m_ui->cmbUpdateInterval;
    combo->clear();
    combo->addItem(tr("Every Day"), 1);
    combo->addItem(tr("Every Week"), 7);
    combo->addItem(tr("Every Month"), 30);
}

void PreferencesDlg::fillVideoBitrates()
{
    m_ui->cmbVideoBitrate->clear();
    for (const VideoBitrateProfileRow *row : offeredBitrates())
        m_ui->cmbVideoBitrate->addItem(row->label);
}

// setText leaves the cursor at the end, which scrolls a long path to its tail; moving it to 0
// shows the beginning.
void PreferencesDlg::showPathStart(QLineEdit *edit, const QString &text)
{
    edit->setText(text);
    edit->setCursorPosition(0);
    edit->deselect();
}

// Overwrites the widgets with the stored settings, so unsaved edits are lost when it is called
// again.
void PreferencesDlg::loadSettings()
{
    showPathStart(m_ui->editOutputFolder,
                  OvFileUtils::makeOSLikePath(OvSettings::outputDocumentDir()));
    showPathStart(m_ui->editSnapshotFolder, OvFileUtils::makeOSLikePath(OvSettings::snapshotDir()));

    const bool autoUpdate = OvSettings::appAutoUpdateEnabled();
    m_ui->chkAutoUpdate->setChecked(autoUpdate);
    // Set by hand because setChecked signals only a change: if the box was already unchecked,
    // onChkAutoUpdateStateChanged would not run and the list would stay enabled.
    m_ui->cmbUpdateInterval->setEnabled(autoUpdate);
    // An interval that is not in the list, such as 14, gives -1 and so no selection; saveSettings
    // then leaves the stored number alone.
    m_ui->cmbUpdateInterval->setCurrentIndex(
        m_ui->cmbUpdateInterval->findData(OvSettings::appUpdateCheckInterval()));

    m_ui->cmbSnapshotType->setCurrentIndex(m_ui->cmbSnapshotType->findText(
        OvSettings::snapshotFormat(), Qt::MatchExactly | Qt::MatchCaseSensitive));

    m_ui->cbSkipRootMenu->setChecked(
        OvSettings::applicationParam(BurnKey::SkipMenu, false).toBool());
    m_ui->cbDeleteTempFiles->setChecked(
        OvSettings::applicationParam(BurnKey::DeleteTempFiles, true).toBool());
    m_ui->cbChapterDuration->setChecked(
        OvSettings::applicationParam(BurnKey::ChapterDurationSetting, true).toBool());
    m_ui->spinBoxChapterDuraition->setValue(
        OvSettings::applicationParam(BurnKey::ChapterDurations, kDefaultChapterMinutes).toInt());

    // Without a whole stored record the dialog works on, and shows, the defaults the main
    // window uses, so that a save writes a frame size and rate of one standard.
    if (!MainWindow::readStoredOutput(OutputProfileKey::VideoOutput, m_videoOutput))
        *m_videoOutput = OutputProfiles::defaultVideoProfile(currentLanguage());
    showVideoOutput();

    showPathStart(
        m_ui->lineEditOnlineMenus,
        OvFileUtils::makeOSLikePath(
            OvSettings::applicationParam(Menuvane::SettingsKey::MenuPath, QString()).toString()));
    // The user can then change the folder only through onOnlineMenuBrowse, which refuses one that
    // is not writable.
    m_ui->lineEditOnlineMenus->setReadOnly(true);

    // The address is the product's; it still goes into rich text only escaped.
    const QString url =
        OvProductInfo::extendParam(OvProductParam::OnlineMenuUrl, QString()).toHtmlEscaped();
    // Both %1 marks take the same address, one as the target and one as the visible text.
    m_ui->lblOnlineUrl->setText(QString("<a href=\"%1\">%1</a>").arg(url));

    // Has to come last: it records what the widgets show, after clamping and fallbacks, so that
    // those corrections do not count as the user's changes.
    rememberInitialValues();
}

// Turns the record into selections. A value with no counterpart in the lists leaves its combo box
// as it was: a size in no table row touches neither format nor resolution.
void PreferencesDlg::showVideoOutput()
{
    const VideoResolutionProfileRow *resolution =
        OptionTables::resolutionBySize(m_videoOutput->width, m_videoOutput->height);
    if (resolution) {
        // 720 by 480 has tvFormat 2, NTSC, and so gives position 1.
        const int format = resolution->tvFormat == OptionTables::kTvFormatPal ? 0 : 1;
        {
            // The signal is blocked so that the slot runs exactly once, by the call below. Relying
            // on the signal would fail when the position is already right, since an unchanged
            // index emits nothing and the resolution list would not be filled.
            const QSignalBlocker blocker(m_ui->cmbVideoFormat);
            m_ui->cmbVideoFormat->setCurrentIndex(format);
        }
        on_VideoFormatChanged(format);
    }
    for (const VideoBitrateProfileRow *row : offeredBitrates()) {
        if (row->bitRate == m_videoOutput->videoBitRate) {
            m_ui->cmbVideoBitrate->setCurrentIndex(m_ui->cmbVideoBitrate->findText(row->label));
            break;
        }
    }
    if (m_videoOutput->aspectNumerator == 4 && m_videoOutput->aspectDenominator == 3)
        m_ui->cmbAspectRatio->setCurrentIndex(0);
    else if (m_videoOutput->aspectNumerator == 16 && m_videoOutput->aspectDenominator == 9)
        m_ui->cmbAspectRatio->setCurrentIndex(1);
}

// Refills the resolutions for the chosen standard. It reads m_videoOutput but does not change it,
// so switching to the other format and back selects the loaded resolution again. Every index but
// 0, even -1 for no selection, is taken as NTSC.
void PreferencesDlg::on_VideoFormatChanged(int index)
{
    QComboBox *combo = m_ui->cmbResolotion;
    combo->clear();
    const int tvFormat = index == 0 ? OptionTables::kTvFormatPal : OptionTables::kTvFormatNtsc;
    for (const VideoResolutionProfileRow *row : OptionTables::resolutionsOfTvFormat(tvFormat))
        combo->addItem(row->label);
    const VideoResolutionProfileRow *current =
        OptionTables::resolutionBySize(m_videoOutput->width, m_videoOutput->height);
    // The first entry is used when the loaded size belongs to the other standard: with 720 by 576
    // loaded, choosing NTSC selects NTSC 720*480.
    int selected = 0;
    if (current) {
        const int found =
            combo->findText(current->label, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (found >= 0)
            selected = found;
    }
    combo->setCurrentIndex(combo->count() > 0 ? selected : -1);
}

// Writes what the widgets show into m_videoOutput and the settings. loadSettings must have run
// before: the record is stored as a whole, so whatever the dialog does not edit in it has to be
// the loaded value and not a default. m_initial is not renewed, so hasChanges goes on comparing
// with the values at loading.
void PreferencesDlg::saveSettings()
{
    OvSettings::setOutputDocumentDir(OvFileUtils::makeOSLikePath(m_ui->editOutputFolder->text()));
    OvSettings::setSnapshotDir(m_ui->editSnapshotFolder->text());
    OvSettings::setSnapshotFormat(m_ui->cmbSnapshotType->currentText());

    OvSettings::setApplicationParam(BurnKey::DeleteTempFiles,
                                    m_ui->cbDeleteTempFiles->checkState() != Qt::Unchecked);

    const bool autoUpdate = m_ui->chkAutoUpdate->isChecked();
    OvSettings::setAppAutoUpdateEnabled(autoUpdate);
    // The stored interval is left as it was while automatic checks are off, so it is still there
    // when they are switched on again.
    if (autoUpdate && m_ui->cmbUpdateInterval->currentIndex() >= 0)
        OvSettings::setAppUpdateCheckInterval(m_ui->cmbUpdateInterval->currentData().toInt());

    // Without a known label, as when the list is empty, the record keeps its width and height.
    if (const VideoResolutionProfileRow *row =
            OptionTables::resolutionByLabel(m_ui->cmbResolotion->currentText())) {
        m_videoOutput->width = row->width;
        m_videoOutput->height = row->height;
    }
    for (const VideoBitrateProfileRow *row : offeredBitrates()) {
        if (row->label == m_ui->cmbVideoBitrate->currentText()) {
            m_videoOutput->videoBitRate = row->bitRate;
            break;
        }
    }
    int aspect = m_ui->cmbAspectRatio->currentIndex() == 1 ? 1 : 0;
    m_videoOutput->aspectNumerator = aspect == 1 ? 16 : 4;
    m_videoOutput->aspectDenominator = aspect == 1 ? 9 : 3;
    // Goes out on every save, changed or not, with 0 for 4:3 and 1 for 16:9. The video record has
    // not been stored yet, so a directly connected slot that reads it from the settings gets the
    // old one.
    emit aspectRatio(aspect);
    // In thousandths of a frame per second: 29.97 for NTSC and 25 for PAL. The rate follows the
    // format list and the size follows the resolution list; with a resolution selected the two
    // agree, because on_VideoFormatChanged offers only sizes of the chosen standard.
    m_videoOutput->frameRate = m_ui->cmbVideoFormat->currentIndex() == 1 ? 29970 : 25000;

    OvSettings::setApplicationParam(OutputProfileKey::VideoOutput,
                                    OutputProfiles::toBytes(*m_videoOutput));
    OvSettings::setApplicationParam(OutputProfileKey::IsSetVideoOutput, kVideoOutputSet);

    OvSettings::setApplicationParam(BurnKey::SkipMenu, m_ui->cbSkipRootMenu->isChecked());
    OvSettings::setApplicationParam(BurnKey::ChapterDurationSetting,
                                    m_ui->cbChapterDuration->isChecked());
    OvSettings::setApplicationParam(BurnKey::ChapterDurations,
                                    m_ui->spinBoxChapterDuraition->value());
    OvSettings::setApplicationParam(Menuvane::SettingsKey::MenuPath,
                                    m_ui->lineEditOnlineMenus->text());
}

// Changes the widgets only; the settings stay as they are until a save, so Cancel can still drop
// the defaults. The online menu folder is not reset.
void PreferencesDlg::restoreDefaults()
{
    // Unlike the snapshot folder below, this one goes through the writable check: if it fails, a
    // message appears and the old folder stays.
    setOutputFolder(OvSettings::defaultOutputRootDir() + "/Video");
    showPathStart(m_ui->editSnapshotFolder,
                  OvFileUtils::makeOSLikePath(OvSettings::defaultSnapshotDir()));
    m_ui->cmbSnapshotType->setCurrentIndex(m_ui->cmbSnapshotType->findText("JPEG"));
    m_ui->cbDeleteTempFiles->setChecked(true);
    m_ui->chkAutoUpdate->setChecked(true);
    m_ui->cmbUpdateInterval->setCurrentIndex(
        m_ui->cmbUpdateInterval->findData(kDefaultUpdateInterval));
    m_ui->cbSkipRootMenu->setChecked(false);

    const QString language = currentLanguage();
    // English and Japanese select NTSC, French and German PAL. In other languages -1 leaves the
    // current format and resolution alone.
    int format = -1;
    if (language == "en" || language == "ja")
        format = 1;
    else if (language == "fr" || language == "de")
        format = 0;
    if (format >= 0) {
        m_ui->cmbVideoFormat->setCurrentIndex(format);
        // The list is refilled only when the format changed; the first resolution either way.
        m_ui->cmbResolotion->setCurrentIndex(0);
    }

    m_ui->cmbAspectRatio->setCurrentIndex(0);
    m_ui->cmbVideoBitrate->setCurrentIndex(kDefaultBitrateIndex);
    m_ui->cbChapterDuration->setChecked(true);
    m_ui->spinBoxChapterDuraition->setValue(kDefaultChapterMinutes);
}

// Reads the stored action and not a widget, and compares the exact text; with nothing stored the
// default, No Action, gives false.
bool PreferencesDlg::isShutDownWhenBurnDone()
{
    return OvSettings::applicationParam(PreferencesKey::DoneAction, kDefaultDoneAction)
               .toString() == QLatin1String(kShutDownAction);
}

// Returns true only if the text was replaced. An empty path, the folder already shown and an
// unwritable folder all give false, but only the last one shows a message.
bool PreferencesDlg::setFolderOf(QLineEdit *edit, const QString &path)
{
    const QString folder = OvFileUtils::makeOSLikePath(path);
    if (folder.isEmpty() || folder == edit->text())
        return false;
    if (!OvFileUtils::isFolderPathWritable(folder)) {
        OvMessageBox::information(
            this, OvProductInfo::productName(),
            tr("\"%1\" is not writable, please select destination again.").arg(folder),
            QMessageBox::Ok);
        return false;
    }
    edit->setText(folder);
    return true;
}

bool PreferencesDlg::setOutputFolder(const QString &path)
{
    return setFolderOf(m_ui->editOutputFolder, path);
}

bool PreferencesDlg::setSnapshotFolder(const QString &path)
{
    return setFolderOf(m_ui->editSnapshotFolder, path);
}

// fromLocalFile makes a file URL and escapes characters such as # that would otherwise be read as
// URL syntax.
void PreferencesDlg::openFolder(const QString &folder)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

// Starts in the folder now shown. An empty answer, as from a cancelled dialog, leaves the field
// alone.
void PreferencesDlg::onOutputFolderBrowseClicked()
{
    const QString folder = OvFileDialog::getExistingDirectory(
        this, tr("Select Output Folder"), m_ui->editOutputFolder->text(),
        QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    if (!folder.isEmpty())
        setOutputFolder(folder);
}

void PreferencesDlg::onOutputFolderOpenClicked()
{
    openFolder(m_ui->editOutputFolder->text());
}

void PreferencesDlg::onSnapshotFolderBrowseClicked()
{
    const QString folder = OvFileDialog::getExistingDirectory(
        this, tr("Select Snapshot Folder"), m_ui->editSnapshotFolder->text(),
        QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    if (!folder.isEmpty())
        setSnapshotFolder(folder);
}

void PreferencesDlg::onSnapshotFolderOpenClicked()
{
    openFolder(m_ui->editSnapshotFolder->text());
}

void PreferencesDlg::onChkAutoUpdateStateChanged(int state)
{
    m_ui->cmbUpdateInterval->setEnabled(state == Qt::Checked);
}

// Does the work of setFolderOf itself, with a message of its own, and shows the new path from its
// beginning.
void PreferencesDlg::onOnlineMenuBrowse()
{
    const QString answer = OvFileDialog::getExistingDirectory(
        this, tr("Select Menu Folder"), m_ui->lineEditOnlineMenus->text(),
        QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    if (answer.isEmpty())
        return;
    const QString folder = OvFileUtils::makeOSLikePath(answer);
    if (!OvFileUtils::isFolderPathWritable(folder)) {
        OvMessageBox::information(
            this, OvProductInfo::productName(),
            tr("\"%1\" is not writable, please select another one.").arg(folder), QMessageBox::Ok);
        return;
    }
    showPathStart(m_ui->lineEditOnlineMenus, folder);
}

// loadSettings falls back to an empty text when no menu folder is stored, and then there is
// nothing to open.
void PreferencesDlg::onOnlineMenuOpen()
{
    if (!m_ui->lineEditOnlineMenus->text().isEmpty())
        openFolder(m_ui->lineEditOnlineMenus->text());
}

// Each field taken here is compared with its widget in hasChanges, so a new one has to be added in
// both places.
void PreferencesDlg::rememberInitialValues()
{
    m_initial.outputFolder = m_ui->editOutputFolder->text();
    m_initial.deleteTempFiles = m_ui->cbDeleteTempFiles->isChecked();
    m_initial.snapshotFolder = m_ui->editSnapshotFolder->text();
    m_initial.snapshotType = m_ui->cmbSnapshotType->currentIndex();
    m_initial.skipMenu = m_ui->cbSkipRootMenu->isChecked();
    m_initial.videoFormat = m_ui->cmbVideoFormat->currentIndex();
    m_initial.resolution = m_ui->cmbResolotion->currentIndex();
    m_initial.aspect = m_ui->cmbAspectRatio->currentIndex();
    m_initial.videoBitrate = m_ui->cmbVideoBitrate->currentIndex();
    m_initial.chapters = m_ui->cbChapterDuration->isChecked();
    m_initial.autoUpdate = m_ui->chkAutoUpdate->isChecked();
    m_initial.chapterMinutes = m_ui->spinBoxChapterDuraition->value();
    m_initial.updateInterval = m_ui->cmbUpdateInterval->currentIndex();
}

// Lists are compared by position and not by text, so the result does not depend on the language.
// The interval counts only if automatic checks were on at loading; switching them on or off is
// already a change through the check box.
bool PreferencesDlg::hasChanges() const
{
    const InitialValues &was = m_initial;
    return OvFileUtils::makeOSLikePath(m_ui->editOutputFolder->text()) !=
               OvFileUtils::makeOSLikePath(was.outputFolder) ||
           m_ui->cbDeleteTempFiles->isChecked() != was.deleteTempFiles ||
           OvFileUtils::makeOSLikePath(m_ui->editSnapshotFolder->text()) !=
               OvFileUtils::makeOSLikePath(was.snapshotFolder) ||
           m_ui->cmbSnapshotType->currentIndex() != was.snapshotType ||
           m_ui->cbSkipRootMenu->isChecked() != was.skipMenu ||
           m_ui->cmbAspectRatio->currentIndex() != was.aspect ||
           m_ui->cmbResolotion->currentIndex() != was.resolution ||
           m_ui->cmbVideoBitrate->currentIndex() != was.videoBitrate ||
           m_ui->cmbVideoFormat->currentIndex() != was.videoFormat ||
           m_ui->cbChapterDuration->isChecked() != was.chapters ||
           m_ui->spinBoxChapterDuraition->value() != was.chapterMinutes ||
           m_ui->chkAutoUpdate->isChecked() != was.autoUpdate ||
           (was.autoUpdate && m_ui->cmbUpdateInterval->currentIndex() != was.updateInterval);
}

// Gives No without asking when nothing has changed, so that the callers take the same way as when
// the user declines to save.
int PreferencesDlg::askSaveChanges()
{
    if (!hasChanges())
        return QMessageBox::No;
    return OvMessageBox::question(
        this, windowTitle(),
        tr("You have changed some settings. Do you want to save the changes before exiting?"),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes,
        QMessageBox::Cancel);
}

// One slot serves all three buttons. The box's accepted and rejected signals are not connected
// here as well, since accept and reject would then run twice.
void PreferencesDlg::on_ButtonBoxClicked(QAbstractButton *button)
{
    switch (m_ui->buttonBox->standardButton(button)) {
    case QDialogButtonBox::RestoreDefaults:
        restoreDefaults();
        break;
    case QDialogButtonBox::Ok:
        accept();
        break;
    case QDialogButtonBox::Cancel:
        reject();
        break;
    default:
        break;
    }
}

// Saves without consulting hasChanges, so OK writes the settings even when nothing was edited.
void PreferencesDlg::accept()
{
    saveSettings();
    QDialog::accept();
}

// Reached by the Cancel button and, through QDialog, by Escape. After Yes the settings are saved
// but the dialog result is still Rejected, so a caller cannot tell from it whether they were. An
// answer other than Yes or No keeps the dialog open.
void PreferencesDlg::reject()
{
    switch (askSaveChanges()) {
    case QMessageBox::Yes:
        saveSettings();
        QDialog::reject();
        break;
    case QMessageBox::No:
        QDialog::reject();
        break;
    default:
        break;
    }
}

// Handles closing by the window's own button. QDialog's handler is not called, as it would go to
// reject and ask the same question again. Ignoring the event keeps the dialog open.
void PreferencesDlg::closeEvent(QCloseEvent *event)
{
    switch (askSaveChanges()) {
    case QMessageBox::Yes:
        saveSettings();
        event->accept();
        break;
    case QMessageBox::No:
        event->accept();
        break;
    default:
        event->ignore();
        break;
    }
}

// LanguageChange arrives when a translator is installed or removed. The interval names are set in
// fillUpdateIntervals and not in retranslateUi, so both have to run; the bit-rate labels are not
// translated and need no refill.
void PreferencesDlg::changeEvent(QEvent *event)
{
    OvDialogBase::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        m_ui->retranslateUi(this);
        fillUpdateIntervals();
    }
}
