#include "mainwindowform.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMetaObject>
#include <QSpacerItem>
#include <QSpinBox>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QAction *makeAction(QMainWindow *window, const char *name)
{
    auto *action = new QAction(window);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

QToolButton *makeToolButton(QWidget *parent, const char *name)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    return button;
}

QLabel *makeLabel(QWidget *parent, const char *name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

template <typename Layout>
Layout *makeLayout(QWidget *parent, const char *name, int spacing, int margin)
{
    auto *layout = new Layout(parent);
    layout->setObjectName(QString::fromLatin1(name));
    layout->setSpacing(spacing);
    layout->setContentsMargins(margin, margin, margin, margin);
    return layout;
}

template <typename Pane>
Pane *makePane(QWidget *parent, const char *name)
{
    auto *pane = new Pane(parent);
    pane->setObjectName(QString::fromLatin1(name));
    return pane;
}

} // namespace

void MainWindowForm::setupUi(QMainWindow *window)
{
    if (window->objectName().isEmpty())
        window->setObjectName(QStringLiteral("MainWindow"));
    window->resize(803, 357);
    window->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    window->setMinimumSize(0, 0);

    createActions(window);

    centralWidget = new QWidget(window);
    centralWidget->setObjectName(QStringLiteral("centralWidget"));
    verticalLayout = makeLayout<QVBoxLayout>(centralWidget, "verticalLayout", 0, 0);

    // Tool buttons.
    frmMenuButtons = new QFrame(centralWidget);
    frmMenuButtons->setObjectName(QStringLiteral("frmMenuButtons"));
    frmMenuButtons->setLayoutDirection(Qt::LeftToRight);
    horizontalLayout_3 = makeLayout<QHBoxLayout>(frmMenuButtons, "horizontalLayout_3", 6, 11);
    BtnAddFiles = makeToolButton(frmMenuButtons, "BtnAddFiles");
    BtnEdit = makeToolButton(frmMenuButtons, "BtnEdit");
    BtnAudioTrack = makeToolButton(frmMenuButtons, "BtnAudioTrack");
    BtnSubtitle = makeToolButton(frmMenuButtons, "BtnSubtitle");
    BtnRemove = makeToolButton(frmMenuButtons, "BtnRemove");
    BtnTranstion = makeToolButton(frmMenuButtons, "BtnTranstion");
    BtnDVDPreview = makeToolButton(frmMenuButtons, "BtnDVDPreview");
    BtnSettings = makeToolButton(frmMenuButtons, "BtnSettings");
    for (QToolButton *button : {BtnAddFiles, BtnEdit, BtnAudioTrack, BtnSubtitle, BtnRemove,
                                BtnTranstion, BtnDVDPreview, BtnSettings})
        horizontalLayout_3->addWidget(button);
    horizontalSpacer = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    horizontalLayout_3->addItem(horizontalSpacer);
    verticalLayout->addWidget(frmMenuButtons);

    // The title list page beside the menu template chooser.
    frmVideoPreviewContainer = new QFrame(centralWidget);
    frmVideoPreviewContainer->setObjectName(QStringLiteral("frmVideoPreviewContainer"));
    horizontalLayout_4 =
        makeLayout<QHBoxLayout>(frmVideoPreviewContainer, "horizontalLayout_4", 0, 0);
    // Pane: title list page.
    ffVideoForm = makePane<TitleListPage>(frmVideoPreviewContainer, "ffVideoForm");
    ffVideoForm->setMinimumSize(400, 200);
    horizontalLayout_4->addWidget(ffVideoForm);
    frmMenuContainer = new QFrame(frmVideoPreviewContainer);
    frmMenuContainer->setObjectName(QStringLiteral("frmMenuContainer"));
    horizontalLayout = makeLayout<QHBoxLayout>(frmMenuContainer, "horizontalLayout", 0, 0);
    // Pane: menu template chooser.
    frmMenuSelAndPreviewContainer =
        makePane<MenuChooserPane>(frmMenuContainer, "frmMenuSelAndPreviewContainer");
    horizontalLayout->addWidget(frmMenuSelAndPreviewContainer);
    horizontalLayout_4->addWidget(frmMenuContainer);
    verticalLayout->addWidget(frmVideoPreviewContainer);

    // The burn settings row.
    frmBurnParams = new QFrame(centralWidget);
    frmBurnParams->setObjectName(QStringLiteral("frmBurnParams"));
    horizontalLayout_6 = makeLayout<QHBoxLayout>(frmBurnParams, "horizontalLayout_6", 0, 0);
    frmBottomConainer = new QFrame(frmBurnParams);
    frmBottomConainer->setObjectName(QStringLiteral("frmBottomConainer"));
    gridLayout = makeLayout<QGridLayout>(frmBottomConainer, "gridLayout", 6, 11);

    lblDstTip = makeLabel(frmBottomConainer, "lblDstTip");
    gridLayout->addWidget(lblDstTip, 0, 0);
    // Pane: destination chooser.
    frmdestination = makePane<DestinationPane>(frmBottomConainer, "frmdestination");
    gridLayout->addWidget(frmdestination, 0, 1);

    lblDVDVolumeTip = makeLabel(frmBottomConainer, "lblDVDVolumeTip");
    gridLayout->addWidget(lblDVDVolumeTip, 1, 0);
    frmBurnP = new QFrame(frmBottomConainer);
    frmBurnP->setObjectName(QStringLiteral("frmBurnP"));
    horizontalLayout_2 = makeLayout<QHBoxLayout>(frmBurnP, "horizontalLayout_2", 6, 0);
    leDVDVolume = new QLineEdit(frmBurnP);
    leDVDVolume->setObjectName(QStringLiteral("leDVDVolume"));
    horizontalLayout_2->addWidget(leDVDVolume);
    lblWriteSpeedTip = makeLabel(frmBurnP, "lblWriteSpeedTip");
    horizontalLayout_2->addWidget(lblWriteSpeedTip);
    cmbWriteSpeed = new QComboBox(frmBurnP);
    cmbWriteSpeed->setObjectName(QStringLiteral("cmbWriteSpeed"));
    cmbWriteSpeed->setMinimumWidth(120);
    horizontalLayout_2->addWidget(cmbWriteSpeed);
    lblCopiesTip = makeLabel(frmBurnP, "lblCopiesTip");
    horizontalLayout_2->addWidget(lblCopiesTip);
    spinCopies = new QSpinBox(frmBurnP);
    spinCopies->setObjectName(QStringLiteral("spinCopies"));
    spinCopies->setMinimum(1);
    horizontalLayout_2->addWidget(spinCopies);
    lblDVDTypeTip = makeLabel(frmBurnP, "lblDVDTypeTip");
    horizontalLayout_2->addWidget(lblDVDTypeTip);
    cmbCDType = new QComboBox(frmBurnP);
    cmbCDType->setObjectName(QStringLiteral("cmbCDType"));
    horizontalLayout_2->addWidget(cmbCDType);
    gridLayout->addWidget(frmBurnP, 1, 1);

    lblcapacity = makeLabel(frmBottomConainer, "lblcapacity");
    gridLayout->addWidget(lblcapacity, 2, 0);
    // Pane: capacity bar.
    frmCapacityBar = makePane<CapacityBarPane>(frmBottomConainer, "frmCapacityBar");
    gridLayout->addWidget(frmCapacityBar, 2, 1);

    horizontalLayout_6->addWidget(frmBottomConainer);
    horizontalSpacer_2 = new QSpacerItem(10, 20, QSizePolicy::Preferred, QSizePolicy::Minimum);
    horizontalLayout_6->addItem(horizontalSpacer_2);
    BtnBurn = new QToolButton(frmBurnParams);
    BtnBurn->setObjectName(QStringLiteral("BtnBurn"));
    horizontalLayout_6->addWidget(BtnBurn);
    horizontalSpacer_3 = new QSpacerItem(10, 20, QSizePolicy::Preferred, QSizePolicy::Minimum);
    horizontalLayout_6->addItem(horizontalSpacer_3);
    verticalLayout->addWidget(frmBurnParams);

    window->setCentralWidget(centralWidget);

    statusBar = new QStatusBar(window);
    statusBar->setObjectName(QStringLiteral("statusBar"));
    window->setStatusBar(statusBar);
    menuBar = new QMenuBar(window);
    menuBar->setObjectName(QStringLiteral("menuBar"));
    menuFile = new QMenu(menuBar);
    menuFile->setObjectName(QStringLiteral("menuFile"));
    menuEdit = new QMenu(menuBar);
    menuEdit->setObjectName(QStringLiteral("menuEdit"));
    menuActions = new QMenu(menuBar);
    menuActions->setObjectName(QStringLiteral("menuActions"));
    menuTools = new QMenu(menuBar);
    menuTools->setObjectName(QStringLiteral("menuTools"));
    window->setMenuBar(menuBar);
    fillMenus();

    retranslateUi(window);
    QMetaObject::connectSlotsByName(window);
}

void MainWindowForm::createActions(QMainWindow *window)
{
    actionAddVideo = makeAction(window, "actionAddVideo");
    actionAddFolder = makeAction(window, "actionAddFolder");
    actionLoad_Project = makeAction(window, "actionLoad_Project");
    actionSave = makeAction(window, "actionSave");
    actionSave_as = makeAction(window, "actionSave_as");
    actionBurn_DVD = makeAction(window, "actionBurn_DVD");
    actionMinimize_to_Tray = makeAction(window, "actionMinimize_to_Tray");
    actionExit = makeAction(window, "actionExit");
    actionProperties = makeAction(window, "actionProperties");
    actionMoveUp = makeAction(window, "actionMoveUp");
    actionMoveDown = makeAction(window, "actionMoveDown");
    actionMoveTop = makeAction(window, "actionMoveTop");
    actionMoveBottom = makeAction(window, "actionMoveBottom");
    actionRemove = makeAction(window, "actionRemove");
    actionClearAll = makeAction(window, "actionClearAll");
    actionSelectAll = makeAction(window, "actionSelectAll");
    actionInvertSelection = makeAction(window, "actionInvertSelection");
    actionMerge = makeAction(window, "actionMerge");
    actionBurn = makeAction(window, "actionBurn");
    actionOpen_Blog = makeAction(window, "actionOpen_Blog");
    actionSubtitleTrack = makeAction(window, "actionSubtitleTrack");
    actionAudioTrack = makeAction(window, "actionAudioTrack");
    actionEffect = makeAction(window, "actionEffect");
    actionCrop = makeAction(window, "actionCrop");
    actionTrim = makeAction(window, "actionTrim");
    actionWatermark = makeAction(window, "actionWatermark");
    actionMenuEdit = makeAction(window, "actionMenuEdit");
    actionTransition_Edit = makeAction(window, "actionTransition_Edit");
    actionMenu_Clip = makeAction(window, "actionMenu_Clip");
    actionPreferences = makeAction(window, "actionPreferences");
    actionUser_Help = makeAction(window, "actionUser_Help");
    actionSupport = makeAction(window, "actionSupport");
    actionUpdate = makeAction(window, "actionUpdate");
    actionHome_Page = makeAction(window, "actionHome_Page");
    actionVisit_Product = makeAction(window, "actionVisit_Product");
    actionAbout = makeAction(window, "actionAbout");
    actionDefault_Skin = makeAction(window, "actionDefault_Skin");
    actionDeutsch = makeAction(window, "actionDeutsch");
    actionEnglish = makeAction(window, "actionEnglish");
    actionEspahol = makeAction(window, "actionEspahol");
    actionFrancais = makeAction(window, "actionFrancais");
    actionItaliano = makeAction(window, "actionItaliano");
    actionJap = makeAction(window, "actionJap");
    actionChinese = makeAction(window, "actionChinese");
    actionDelete_Tempfiles = makeAction(window, "actionDelete_Tempfiles");
    actionPop_CD_choise = makeAction(window, "actionPop_CD_choise");
    actionAuto_Shutdown = makeAction(window, "actionAuto_Shutdown");
    actionSleeping = makeAction(window, "actionSleeping");
    actionWaiting_Staus = makeAction(window, "actionWaiting_Staus");
    actionExit_2 = makeAction(window, "actionExit_2");
    actionPop_CD = makeAction(window, "actionPop_CD");
    actionCheckAll = makeAction(window, "actionCheckAll");
    actionUncheckAll = makeAction(window, "actionUncheckAll");
    actionMenu_Edit = makeAction(window, "actionMenu_Edit");
    actionChange_Thumb = makeAction(window, "actionChange_Thumb");
}

void MainWindowForm::fillMenus()
{
    // The names and titles cross on purpose: menuActions is titled "&Edit", menuEdit "&Actions".
    menuBar->addAction(menuFile->menuAction());
    menuBar->addAction(menuActions->menuAction());
    menuBar->addAction(menuEdit->menuAction());
    menuBar->addAction(menuTools->menuAction());

    menuFile->addAction(actionAddVideo);
    menuFile->addAction(actionAddFolder);
    menuFile->addSeparator();
    menuFile->addAction(actionProperties);

    menuEdit->addAction(actionEffect);
    menuEdit->addAction(actionTrim);
    menuEdit->addAction(actionCrop);
    menuEdit->addAction(actionWatermark);
    menuEdit->addSeparator();
    menuEdit->addAction(actionSubtitleTrack);
    menuEdit->addAction(actionAudioTrack);
    menuEdit->addSeparator();
    menuEdit->addAction(actionMenu_Edit);

    menuActions->addAction(actionBurn);
    menuActions->addSeparator();
    menuActions->addAction(actionMoveTop);
    menuActions->addAction(actionMoveUp);
    menuActions->addAction(actionMoveDown);
    menuActions->addAction(actionMoveBottom);
    menuActions->addSeparator();
    menuActions->addAction(actionRemove);
    menuActions->addAction(actionClearAll);
    menuActions->addSeparator();
    menuActions->addAction(actionCheckAll);
    menuActions->addAction(actionUncheckAll);
    menuActions->addSeparator();
    menuActions->addAction(actionChange_Thumb);

    menuTools->addAction(actionPreferences);
}

void MainWindowForm::retranslateUi(QMainWindow *window)
{
    auto tr = [](const char *text) { return QCoreApplication::translate("MainWindow", text); };
    window->setWindowTitle(tr("MainWindow"));

    actionAddVideo->setText(tr("&Add Video..."));
    actionAddFolder->setText(tr("Add &Folder..."));
    actionLoad_Project->setText(tr("Load Project..."));
    actionSave->setText(tr("Save"));
    actionSave_as->setText(tr("Save as"));
    actionBurn_DVD->setText(tr("Burn DVD..."));
    actionMinimize_to_Tray->setText(tr("Minimize to Tray"));
    actionExit->setText(tr("Exit"));
    actionProperties->setText(tr("&Properties..."));
    actionMoveUp->setText(tr("Move &Up"));
    actionMoveDown->setText(tr("Move &Down"));
    actionMoveTop->setText(tr("Move &Top"));
    actionMoveBottom->setText(tr("&Move Bottom"));
    actionRemove->setText(tr("&Remove"));
    actionClearAll->setText(tr("&Clear All"));
    actionSelectAll->setText(tr("Select All"));
    actionInvertSelection->setText(tr("Invert Selection"));
    actionMerge->setText(tr("Merge"));
    actionBurn->setText(tr("&Burn..."));
    actionOpen_Blog->setText(tr("Open Blog..."));
    actionSubtitleTrack->setText(tr("&Subtitle..."));
    actionAudioTrack->setText(tr("&Audio Track..."));
    actionEffect->setText(tr("&Effect..."));
    actionEffect->setToolTip(tr("Trim"));
    actionCrop->setText(tr("&Crop..."));
    actionTrim->setText(tr("&Trim..."));
    actionWatermark->setText(tr("&Watermark..."));
    actionMenuEdit->setText(tr("MenuEdit"));
    actionTransition_Edit->setText(tr("Transition Edit"));
    actionMenu_Clip->setText(tr("Menu Clip..."));
    actionPreferences->setText(tr("&Preferences..."));
    actionUser_Help->setText(tr("User Help"));
    actionSupport->setText(tr("Support"));
    actionUpdate->setText(tr("Update"));
    actionHome_Page->setText(tr("Home Page"));
    actionVisit_Product->setText(tr("Visit Product"));
    actionAbout->setText(tr("About..."));
    actionDefault_Skin->setText(tr("Default Skin"));
    actionDeutsch->setText(tr("Deutsch"));
    actionEnglish->setText(tr("English"));
    actionEspahol->setText(tr("Espahol"));
    actionFrancais->setText(tr("Francais"));
    actionItaliano->setText(tr("Italiano"));
    actionJap->setText(tr("\u65e5\u672c\u8bed"));
    actionChinese->setText(tr("\u7b80\u4f53\u4e2d\u6587"));
    actionDelete_Tempfiles->setText(tr("Delete Tempfiles"));
    actionPop_CD_choise->setText(tr("Pop CD choise"));
    actionAuto_Shutdown->setText(tr("Auto Shutdown"));
    actionSleeping->setText(tr("Sleeping Staus"));
    actionWaiting_Staus->setText(tr("Waiting Staus"));
    actionExit_2->setText(tr("Exit"));
    actionPop_CD->setText(tr("Pop CD"));
    actionCheckAll->setText(tr("C&heck All"));
    actionUncheckAll->setText(tr("&Uncheck All"));
    actionMenu_Edit->setText(tr("Edit &Menu..."));
    actionChange_Thumb->setText(tr("Change &Thumbnail"));

    BtnAddFiles->setText(tr("Add Files"));
    BtnAddFiles->setToolTip(tr("Add Video(s)"));
    BtnEdit->setText(tr("Edit"));
    BtnEdit->setToolTip(tr("Edit effect, trim, crop, watermark settings for current item"));
    BtnAudioTrack->setText(tr("Audio Track"));
    BtnAudioTrack->setToolTip(tr("Edit audio track"));
    BtnSubtitle->setText(tr("Subtitle"));
    BtnSubtitle->setToolTip(tr("Edit subtitle"));
    BtnRemove->setText(tr("Remove"));
    BtnRemove->setToolTip(tr("Remove"));
    BtnTranstion->setText(tr("Transition"));
    BtnDVDPreview->setText(tr("DVD Preview"));
    BtnSettings->setText(tr("Preferences"));
    BtnSettings->setToolTip(tr("Edit preferences"));
    lblDstTip->setText(tr("Destination:"));
    lblDVDVolumeTip->setText(tr("Volume Label:"));
    lblWriteSpeedTip->setText(tr("Writing Speed:"));
    lblCopiesTip->setText(tr("Copies:"));
    lblDVDTypeTip->setText(tr("DVD Type:"));
    lblcapacity->setText(tr("Estimated Capacity:"));
    BtnBurn->setText(tr("Burn"));
    BtnBurn->setToolTip(tr("Burn"));
    cmbCDType->clear();
    cmbCDType->addItem(tr("D5 (4.7G)"));
    cmbCDType->addItem(tr("D9 (8.5G)"));
    menuFile->setTitle(tr("&File"));
    menuEdit->setTitle(tr("&Actions"));
    menuActions->setTitle(tr("&Edit"));
    menuTools->setTitle(tr("&Tools"));
}
