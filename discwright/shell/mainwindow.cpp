/*
 * Builds the window in which titles are listed, the disc menu is previewed and a burn is started,
 * and ties its panes together with signals. The constructor opens the log, builds the form, fills
 * the output records and the menu, and connects the panes last, so the connected slots find their
 * data ready. The title page reports the current title; the window keeps it in a guarded pointer
 * and derives the state of buttons and actions from it. The output records come from the stored
 * settings or from defaults, and their addresses are shared with the menu and the title page.
 */
#include "mainwindow.h"

#include "mainwindowform.h"

#include "audioprofile.h"
#include "cfontspro.h"
#include "cooutput.h"
#include "disckiln.h"
#include "dvdmenuinfo.h"
#include "ffvideomodel.h"
#include "ffvideomodelitem.h"
#include "fixedtext.h"
#include "menuvaneconstants.h"
#include "outputprofiles.h"
#include "ovmessagebox.h"
#include "ovproductinfo.h"
#include "ovsettings.h"
#include "scribbit.h"
#include "workfolder.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMetaObject>
#include <QStandardPaths>
#include <QToolButton>

#include <cstring>
#include <utility>

namespace {

// Values of the IsSetVideoOutput setting: "Y" makes start-up load the stored video record, "N"
// makes the record follow the language.
const QString kVideoOutputSet = QStringLiteral("Y");
const QString kVideoOutputNotSet = QStringLiteral("N");

// The language the default video output follows.
QString outputLanguage()
{
    return OvSettings::currentLanguage(QStringLiteral("en"));
}

// The counterpart of readStoredOutput, which accepts a value of exactly sizeof(COOutput) bytes: a
// change to the record's layout that alters its size makes values stored earlier count as absent.
void storeOutput(const char *key, const COOutput &record)
{
    OvSettings::setApplicationParam(key, OutputProfiles::toBytes(record));
}

// The menu knows two aspects: 0 for 4:3, 1 for 16:9 (a numerator of 16).
int menuAspectOf(const COOutput &video)
{
    // A numerator other than 16 counts as 4:3, so 16:9 gives 1, while 4:3 and a record with a
    // numerator of 0 both give 0.
    return video.aspectNumerator == 16 ? 1 : 0;
}

} // namespace

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent)
{
    // The log gets its file first, so whatever is logged while the form is built and filled
    // already has a place to go.
    openLog();
    // The form is known to the window only once it is whole: a language change arriving
    // earlier finds nothing to translate.
    auto *form = new MainWindowForm;
    form->setupUi(this);
    m_ui = form;
    // Must run before connectPanes: it sets the disc type and the volume text, and with no
    // connections made yet those changes do not reach onCDTypeChanged or onVolumeTextChanged.
    init();

    // The standard key stands for the platform's whole list of delete bindings, so the action may
    // answer to more than one key.
    m_ui->actionRemove->setShortcuts(QKeySequence::Delete);
    setupButtonMenus();
    connectPanes();
}

MainWindow::~MainWindow()
{
    // The burner was made without a parent, so nothing else deletes it. It goes first, while the
    // form and the records still exist, because its signals end in slots of this window.
    if (m_burner) {
        m_burner->release();
        // The burner's destructor stops an engine that is still running before it goes.
        delete m_burner;
        m_burner = nullptr;
    }
    delete m_videoOutput;
    delete m_defaultAudioOutput;
    delete m_menuAudioOutput;
    delete m_menuInfo;
    CFontsPro::getInstance()->release();
    delete m_ui;
    m_ui = nullptr;

    // Only the application's own work folder is emptied; a folder the user chose stays.
    const QString workFolder = OvSettings::outputDocumentDir();
    if (WorkFolder::isOwnWorkFolder(workFolder))
        clearDirRecursively(workFolder);
}

QString MainWindow::workFolderName()
{
    return WorkFolder::folderName();
}

void MainWindow::openLog()
{
    const QString dataDir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // On a first start the folder may not exist yet. mkpath creates it with its parents and also
    // succeeds when it is already there.
    QDir().mkpath(dataDir);
    Scribbit::setLogFile(QDir(dataDir).filePath(QStringLiteral("discwright.log")));
    Scribbit::setLogLevel(1);
    // The temporary byte array lives until the whole call has ended, so the pointer taken from it
    // is valid while the line is written.
    Log("Discwright", 1, "**********Discwright new starts. version %s********",
        OvProductInfo::productVersion().toLocal8Bit().constData());
}

// The output records are made before the menu, because the menu takes its frame size and aspect
// from the video record, and the title page then receives the menu and the records together.
void MainWindow::init()
{
    m_ui->BtnTranstion->hide();
    applyPreviewVolume();
    initVideoOutput();
    initAudioOutputs();

    CDVDMenuInfo::setOtherTemplatesDir(
        OvSettings::applicationParam(Menuvane::SettingsKey::MenuPath, QString()).toString());
    m_menuInfo = new CDVDMenuInfo;
    if (m_menuInfo && m_videoOutput) {
        m_menuInfo->setOutput(m_videoOutput, m_menuAudioOutput);
        // For example, a record of 720 by 480 with an aspect numerator of 16 gives the menu a 720
        // by 480 page and aspect 1.
        m_menuInfo->setResolution(m_videoOutput->width, m_videoOutput->height);
        m_menuInfo->setAspectRatio(menuAspectOf(*m_videoOutput));
    }

    m_ui->cmbCDType->setEnabled(true);
    m_ui->cmbCDType->setCurrentIndex(0);

    m_ui->ffVideoForm->setMenuInfo(m_menuInfo);
    m_ui->ffVideoForm->setOutputProfiles(this, m_videoOutput, m_defaultAudioOutput);
    m_ui->ffVideoForm->setPreviewForm(m_ui->frmMenuSelAndPreviewContainer->previewForm());

    m_ui->leDVDVolume->setText(tr("My DVD"));

    // The chooser gets the title page's own model, so both panes work from the same list of
    // titles.
    m_ui->frmMenuSelAndPreviewContainer->setMenuInfo(m_menuInfo, m_ui->ffVideoForm->videoModel());
    connect(m_ui->frmMenuSelAndPreviewContainer, &MenuSelAndPreviewForm::disableMenuEdit, this,
            &MainWindow::onDisableMenuEdit);

    CFontsPro::getInstance()->init();
}

// On false the record keeps what it held, so the callers can go on to fill it with a default. A
// null record also gives false.
bool MainWindow::readStoredOutput(const char *key, COOutput *record)
{
    const QByteArray bytes = OvSettings::applicationParam(key).toByteArray();
    // A value of another length is no record of ours (an older layout or a damaged file).
    if (!record || bytes.size() != qsizetype(sizeof(COOutput)))
        return false;
    // The length test above has to come first: the copy takes sizeof(COOutput) bytes whatever the
    // value holds, and would run past the end of a shorter one.
    std::memcpy(record, bytes.constData(), sizeof(COOutput));
    // Stored texts are outside input: each must end inside its field.
    record->outputFile[sizeof record->outputFile - 1] = '\0';
    // A text that fills its field to the last byte loses that byte to the terminator; a shorter,
    // properly ended text reads the same as before.
    record->formatName[sizeof record->formatName - 1] = '\0';
    record->videoCodec[sizeof record->videoCodec - 1] = '\0';
    record->audioCodec[sizeof record->audioCodec - 1] = '\0';
    record->extraOptions[sizeof record->extraOptions - 1] = '\0';
    return true;
}

void MainWindow::writeDefaultVideoOutput(COOutput *record, const QString &language)
{
    *record = OutputProfiles::defaultVideoProfile(language);
}

// On a first start the flag is empty and becomes "N". With "Y" and a stored record of the right
// length, that record is used. In the other cases, "N" or a record that is missing or of another
// length, the default for the current language is used and written back.
void MainWindow::initVideoOutput()
{
    if (OvSettings::applicationParam(OutputProfileKey::IsSetVideoOutput, QString())
            .toString()
            .isEmpty())
        OvSettings::setApplicationParam(OutputProfileKey::IsSetVideoOutput, kVideoOutputNotSet);
    const QString flag =
        OvSettings::applicationParam(OutputProfileKey::IsSetVideoOutput, QString()).toString();

    m_videoOutput = new COOutput();
    // With "N" the stored record is not even read. If a start in "en" has stored the default for
    // "en", a later start in another language replaces it with the default for that language.
    if (flag == kVideoOutputSet && readStoredOutput(OutputProfileKey::VideoOutput, m_videoOutput)) {
        // The options are the program's, not the user's; the zero fill drops any longer old text.
        FixedText::write(m_videoOutput->extraOptions, kDefaultVideoExtraOptions);
        return;
    }
    writeDefaultVideoOutput(m_videoOutput, outputLanguage());
    storeOutput(OutputProfileKey::VideoOutput, *m_videoOutput);
}

// The default audio record is built from the fixed profile at each start and is not read from the
// settings; the menu's record is. When no whole record is stored, the menu gets a copy of the
// contents, not the same object, so the destructor can delete both.
void MainWindow::initAudioOutputs()
{
    m_defaultAudioOutput = new COOutput(AudioProfileToCOOutput(kDefaultAudioProfile));
    m_menuAudioOutput = new COOutput();
    if (readStoredOutput(OutputProfileKey::MenuAudioOutput, m_menuAudioOutput))
        return;
    *m_menuAudioOutput = *m_defaultAudioOutput;
    storeOutput(OutputProfileKey::MenuAudioOutput, *m_menuAudioOutput);
}

// With MenuButtonPopup the face of a button sends clicked, which connectPanes ties to adding a
// video or to the effect editor, while the arrow opens the menu. The menus hold the form's own
// actions, so an action disabled elsewhere is disabled here too.
void MainWindow::setupButtonMenus()
{
    auto *addMenu = new QMenu(this);
    addMenu->addAction(m_ui->actionAddVideo);
    addMenu->addAction(m_ui->actionAddFolder);
    m_ui->BtnAddFiles->setMenu(addMenu);
    m_ui->BtnAddFiles->setPopupMode(QToolButton::MenuButtonPopup);
    // A tool button takes the focus by Tab alone unless told otherwise; StrongFocus adds the mouse
    // click.
    m_ui->BtnAddFiles->setFocusPolicy(Qt::StrongFocus);

    auto *editMenu = new QMenu(this);
    editMenu->addAction(m_ui->actionEffect);
    editMenu->addAction(m_ui->actionTrim);
    editMenu->addAction(m_ui->actionCrop);
    editMenu->addAction(m_ui->actionWatermark);
    m_ui->BtnEdit->setMenu(editMenu);
    m_ui->BtnEdit->setPopupMode(QToolButton::MenuButtonPopup);
    m_ui->BtnEdit->setFocusPolicy(Qt::StrongFocus);
}

// The connections between the window and its panes, in a fixed order: the burner is made
// between rows 2 and 3 and started after row 5, so its first drive report finds the slots.
//
// Wired here: every row but 22, 23, 25-28, 30, 31, 44 and 45, which wait for the title and
// track editors of the title list page (ffVideoForm).
void MainWindow::connectPanes()
{
    MainWindowForm *ui = m_ui;
    // 1, 2
    connect(ui->frmdestination, &ovDestinationChoose::destinationChanged, this,
            &MainWindow::onDestinationChanged);
    connect(ui->cmbCDType, &QComboBox::currentIndexChanged, this, &MainWindow::onCDTypeChanged);

    m_burner = new Disckiln(nullptr);
    // 3, 4, 5
    connect(m_burner, &Disckiln::deviceChanged, this, &MainWindow::onDeviceChanged);
    connect(m_burner, &Disckiln::writeSpeed, this, &MainWindow::onWriteSpeedList);
    connect(m_burner, &Disckiln::mediaSize, this, &MainWindow::onMediaSize);
    m_burner->init();

    TitleListPage *titles = ui->ffVideoForm;
    // 6, 7
    connect(titles, &FFVideoForm::currentItemChanged, this, &MainWindow::onCurrentItemChanged);
    connect(titles, &FFVideoForm::contextMenu, this, &MainWindow::onFfVideoViewContextMenu);
    // 8
    connect(ui->leDVDVolume, &QLineEdit::textChanged, this, &MainWindow::onVolumeTextChanged);
    // 9
    connect(ui->menuFile, &QMenu::aboutToShow, this, &MainWindow::onMenuFileAboutToShow);
    // 10 - 21
    connect(ui->BtnAddFiles, &QToolButton::clicked, titles, &FFVideoForm::onActAddVideo);
    connect(ui->actionAddVideo, &QAction::triggered, titles, &FFVideoForm::onActAddVideo);
    connect(ui->actionAddFolder, &QAction::triggered, titles, &FFVideoForm::onActAddFolder);
    connect(ui->actionMoveTop, &QAction::triggered, titles, &FFVideoForm::onActMoveTop);
    connect(ui->actionMoveUp, &QAction::triggered, titles, &FFVideoForm::onActMoveUp);
    connect(ui->actionMoveDown, &QAction::triggered, titles, &FFVideoForm::onActMoveDown);
    connect(ui->actionMoveBottom, &QAction::triggered, titles, &FFVideoForm::onActMoveBottom);
    connect(ui->actionRemove, &QAction::triggered, titles, &FFVideoForm::onActRemove);
    connect(ui->actionClearAll, &QAction::triggered, titles, &FFVideoForm::onActRemoveAll);
    connect(ui->actionChange_Thumb, &QAction::triggered, titles,
            &FFVideoForm::onActactionChange_Thumb);
    connect(ui->actionCheckAll, &QAction::triggered, titles, &FFVideoForm::onActCheckAll);
    connect(ui->actionUncheckAll, &QAction::triggered, titles, &FFVideoForm::onActUncheckAll);
    // 22, 23
    connect(ui->actionProperties, &QAction::triggered, titles, &FFVideoForm::onActProperty);
    connect(ui->BtnEdit, &QToolButton::clicked, titles, &FFVideoForm::onActEffect);
    // 24
    connect(ui->menuEdit, &QMenu::aboutToShow, this, &MainWindow::onMenuEditAboutToShow);
    // 25, 26, 27, 28
    connect(ui->actionEffect, &QAction::triggered, titles, &FFVideoForm::onActEffect);
    connect(ui->actionTrim, &QAction::triggered, titles, &FFVideoForm::onActTrim);
    connect(ui->actionCrop, &QAction::triggered, titles, &FFVideoForm::onActCrop);
    connect(ui->actionWatermark, &QAction::triggered, titles, &FFVideoForm::onActWatermark);
    // 29
    connect(ui->menuActions, &QMenu::aboutToShow, this, &MainWindow::onMenuEditAboutToShow);
    // 30, 31
    connect(ui->actionAudioTrack, &QAction::triggered, titles, &FFVideoForm::onEditAudioTrack);
    connect(ui->actionSubtitleTrack, &QAction::triggered, titles,
            &FFVideoForm::onEditSubtitleTrack);
    // 32
    connect(ui->actionMenu_Edit, &QAction::triggered, ui->frmMenuSelAndPreviewContainer,
            &MenuSelAndPreviewForm::on_menuStyleEdit);
    // 33, 34, 35
    connect(ui->actionPreferences, &QAction::triggered, this, &MainWindow::onSettings);
    connect(ui->actionBurn, &QAction::triggered, this, &MainWindow::onDVDAuthor);
    connect(ui->BtnSettings, &QToolButton::clicked, this, &MainWindow::onSettings);
    // 36
    connect(ui->BtnRemove, &QToolButton::clicked, titles, &FFVideoForm::onActRemove);
    // 37, 38, 39
    connect(ui->BtnAudioTrack, &QToolButton::clicked, this, &MainWindow::onEditAudioTrack);
    connect(ui->BtnSubtitle, &QToolButton::clicked, this, &MainWindow::onEditSubtitleTrack);
    connect(ui->BtnBurn, &QToolButton::clicked, this, &MainWindow::onDVDAuthor);
    // 40
    connect(titles, &FFVideoForm::updatePreview, this, &MainWindow::onUpdatePreview);
    // 41
    connect(titles, &FFVideoForm::switchstate, ui->frmMenuSelAndPreviewContainer,
            &MenuSelAndPreviewForm::onSwitchState);
    // 42
    connect(titles, &FFVideoForm::estimateSize, this, &MainWindow::onEstimateSize);
    // 43
    connect(this, &MainWindow::estimateSize, ui->frmCapacityBar, &OvCapacityBar::on_setPos);
    // 44, 45
    connect(this, &MainWindow::editAudioTrack, titles, &FFVideoForm::onEditAudioTrack);
    connect(this, &MainWindow::editSubtitleTrack, titles, &FFVideoForm::onEditSubtitleTrack);

    // Sets the first states, before a title has been reported. Without it the buttons would keep
    // the state the form gave them until the first currentItemChanged.
    updateActionStates();

    // 46
    connect(ui->frmMenuSelAndPreviewContainer, &MenuSelAndPreviewForm::introMovieChanged, titles,
            &FFVideoForm::onActAddHiddenVideo);

    chooseWorkFolder();
}

FfVideoModelItem *MainWindow::currentItem() const
{
    return m_currentItem.data();
}

QAction *MainWindow::preferencesAction() const
{
    return m_ui->actionPreferences;
}

// The four edit actions are set here as well as in onMenuEditAboutToShow, because the menu under
// BtnEdit opens without calling that slot. Whoever changes what the title page allows has to call
// this again, since the buttons do not ask by themselves.
void MainWindow::updateActionStates()
{
    MainWindowForm *ui = m_ui;
    ui->BtnDVDPreview->hide();
    ui->BtnBurn->setEnabled(true);

    const bool edit = ui->ffVideoForm->isEditEnabled();
    ui->BtnEdit->setEnabled(edit);
    ui->actionEffect->setEnabled(edit);
    ui->actionTrim->setEnabled(edit);
    ui->actionWatermark->setEnabled(edit);
    ui->actionCrop->setEnabled(edit);

    ui->BtnRemove->setEnabled(ui->ffVideoForm->isRemoveEnabled());
    ui->BtnAudioTrack->setEnabled(ui->ffVideoForm->isEditEnabled());
    ui->BtnSubtitle->setEnabled(ui->ffVideoForm->isEditEnabled());
}

// A report that comes while the page is moving items is dropped whole: neither the current title
// nor the buttons change until a report arrives after the move. A null item means that no title is
// current, and the buttons are refreshed for that as well.
void MainWindow::onCurrentItemChanged(FfVideoModelItem *item, bool force)
{
    if (m_ui->ffVideoForm->isMovingItems())
        return;
    if (item != m_currentItem || force)
        m_currentItem = item;
    updateActionStates();
}

void MainWindow::onMenuFileAboutToShow()
{
    const bool visible = isVisible();
    m_ui->menuFile->setEnabled(visible);
    if (!visible)
        return;
    // The order of the test keeps the page from being asked about an input when no title is
    // current.
    m_ui->actionProperties->setEnabled(m_currentItem && m_ui->ffVideoForm->isCurrentItemHasInput());
}

// Serves the Edit menu, the Actions menu and, through onContextMenuAboutToShow, the context menu.
// States are worked out just before a menu opens, so changes to the list need not update them one
// by one. While the window is hidden the actions keep their former state.
void MainWindow::onMenuEditAboutToShow()
{
    MainWindowForm *ui = m_ui;
    const bool visible = isVisible();
    ui->menuEdit->setEnabled(visible);
    if (!visible)
        return;
    TitleListPage *page = ui->ffVideoForm;

    ui->actionBurn->setEnabled(true);
    for (QAction *action : {ui->actionEffect, ui->actionCrop, ui->actionTrim, ui->actionWatermark,
                            ui->actionAudioTrack, ui->actionSubtitleTrack, ui->actionChange_Thumb})
        action->setEnabled(page->isEditEnabled());

    // The audio and subtitle containers are rows of the list but not titles, so moving and
    // removing are switched off while one of them is current.
    const bool trackContainer =
        page->isCurrentAudioTrackContainer() || page->isCurrentSubtitleContainer();
    FfVideoModelItem *item = m_currentItem;
    // With a single title, which is both first and last, the four move actions are off. With three
    // titles and the first one current, up and top are off while down and bottom are on. The null
    // test comes first, so the page is not asked about a missing item.
    const bool up = item && !page->isFirstItem(item) && !trackContainer;
    ui->actionMoveTop->setEnabled(up);
    ui->actionMoveUp->setEnabled(up);
    const bool down = item && !page->isLastItem(item) && !trackContainer;
    ui->actionMoveDown->setEnabled(down);
    ui->actionMoveBottom->setEnabled(down);

    ui->actionRemove->setEnabled(page->isRemoveEnabled() && !trackContainer);
    ui->actionClearAll->setEnabled(page->hasItemToShow());

    // A hidden action vanishes from each menu that holds it, so the context menu does not show
    // these two either, although buildContextMenu adds them.
    ui->actionCheckAll->setVisible(false);
    ui->actionUncheckAll->setVisible(false);
    ui->actionCheckAll->setEnabled(page->isCheckAllEnabled());
    ui->actionUncheckAll->setEnabled(page->isUncheckAllEnabled());
}

void MainWindow::onFfVideoViewContextMenu(const QPoint &point)
{
    Q_UNUSED(point)
    buildContextMenu();
    // popup returns at once and the menu then runs from the main event loop; its aboutToShow
    // signal sets the states of the entries before it appears.
    m_contextMenu->popup(QCursor::pos());
}

// Built on first use and then kept, with the window as its parent. The entries are the same action
// objects as in the menu bar, so texts, shortcuts and states need no second copy.
void MainWindow::buildContextMenu()
{
    if (m_contextMenu)
        return;
    MainWindowForm *ui = m_ui;
    m_contextMenu = new QMenu(this);
    m_contextMenu->setObjectName(QStringLiteral("titleListContextMenu"));
    m_contextMenu->addAction(ui->actionAddVideo);
    m_contextMenu->addAction(ui->actionAddFolder);
    m_contextMenu->addSeparator();
    m_contextMenu->addAction(ui->actionMoveTop);
    m_contextMenu->addAction(ui->actionMoveUp);
    m_contextMenu->addAction(ui->actionMoveDown);
    m_contextMenu->addAction(ui->actionMoveBottom);
    m_contextMenu->addSeparator();
    m_contextMenu->addAction(ui->actionRemove);
    m_contextMenu->addAction(ui->actionClearAll);
    m_contextMenu->addSeparator();
    m_contextMenu->addAction(ui->actionCheckAll);
    m_contextMenu->addAction(ui->actionUncheckAll);
    m_contextMenu->addSeparator();
    m_contextMenu->addAction(ui->actionProperties);
    m_contextMenu->addAction(ui->actionChange_Thumb);
    m_contextMenu->addSeparator();
    m_contextMenu->addAction(ui->actionPreferences);
    connect(m_contextMenu, &QMenu::aboutToShow, this, &MainWindow::onContextMenuAboutToShow);
}

// The entries come from two menus, so both refreshers run: the first for Properties, the second
// for the move, remove and thumbnail entries.
void MainWindow::onContextMenuAboutToShow()
{
    onMenuFileAboutToShow();
    onMenuEditAboutToShow();
}

// The preview is stopped before the request goes on. Signal and slot live in one thread, so the
// title page's slot runs inside the emit, with the preview already stopped.
void MainWindow::onEditAudioTrack()
{
    m_ui->frmMenuSelAndPreviewContainer->stopPreview();
    emit editAudioTrack();
}

void MainWindow::onEditSubtitleTrack()
{
    Log("Discwright", 1, "ready to edit subtitle");
    m_ui->frmMenuSelAndPreviewContainer->stopPreview();
    emit editSubtitleTrack();
    Log("Discwright", 1, "has emit the signal in SubtitlePreviewForm");
}

void MainWindow::onUpdatePreview(CDVDMenuInfo *menu)
{
    // Changes come in bursts (an add run hands over every new title's thumbnail at once), and
    // each rebuild draws the menu page: the preview is rebuilt once for the burst, from the
    // event loop.
    m_pendingPreviewMenu = menu;
    // A call during the wait just replaces the pending menu: three calls in one burst lead to one
    // rebuild, with the menu of the third.
    if (m_bPreviewUpdateQueued)
        return;
    m_bPreviewUpdateQueued = true;
    // The window is the context of the queued call, so Qt drops the call if the window is
    // destroyed before the event loop reaches it.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the rebuild, so a change reported while the preview is being drawn
            // queues another run instead of being swallowed.
            m_bPreviewUpdateQueued = false;
            CDVDMenuInfo *pending = std::exchange(m_pendingPreviewMenu, nullptr);
            if (m_ui->frmMenuSelAndPreviewContainer->hasMenu())
                m_ui->frmMenuSelAndPreviewContainer->updateMenuPreview(pending);
        },
        Qt::QueuedConnection);
}

void MainWindow::onAspectRatio(int &ratio)
{
    m_ui->ffVideoForm->onViewTriggerCurItemStop();
    m_ui->frmMenuSelAndPreviewContainer->setAspectRatio(ratio);
}

void MainWindow::onDisableMenuEdit(bool disable)
{
    m_ui->actionMenu_Edit->setEnabled(!disable);
}

// A close event starts out accepted, so returning early for an empty list lets the window close
// without a question. With titles listed, an answer other than Yes ignores the event and the
// window stays open.
void MainWindow::queryClose(QCloseEvent *event)
{
    FfVideoModel *model = m_ui->ffVideoForm->videoModel();
    if (!model || model->rowCount(QModelIndex()) == 0)
        return;
    const int answer = OvMessageBox::question(
        this, OvProductInfo::productName(), tr("You have some burn tasks. Are you sure to quit?"),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes, QMessageBox::Cancel);
    if (answer == QMessageBox::Yes)
        event->accept();
    else
        event->ignore();
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Puts the keyboard in the disc name field each time the window is shown.
    m_ui->leDVDVolume->setFocus();
}

// m_ui is null until the form is complete and again once the destructor has deleted it; a language
// change at those times gets the base class handling alone.
void MainWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::LanguageChange && m_ui) {
        m_ui->retranslateUi(this);
        onLanguageChanged();
    }
}

void MainWindow::onLanguageChanged()
{
    m_ui->leDVDVolume->setText(tr("My DVD"));
    // Passed on directly because a line edit sends textChanged only when its text really differs;
    // when the translated name equals the old one, no signal would carry the label.
    m_ui->frmdestination->setVolumeLabel(m_ui->leDVDVolume->text());

    // Only an output the user never confirmed in the preferences follows the language.
    if (OvSettings::applicationParam(OutputProfileKey::IsSetVideoOutput, QString()).toString() !=
        kVideoOutputNotSet)
        return;
    // The record is overwritten and not replaced when it exists, because init has handed its
    // address to the menu and the title page.
    if (!m_videoOutput)
        m_videoOutput = new COOutput();
    writeDefaultVideoOutput(m_videoOutput, outputLanguage());
    storeOutput(OutputProfileKey::VideoOutput, *m_videoOutput);
}
