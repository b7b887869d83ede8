/*
 * Holds pointers to the actions, layouts, widgets and menus of the main window, so that the
 * window's code can reach them by name. setupUi has to run first, on the QMainWindow that is to
 * carry them: the members have no initialisers and mean nothing until they are assigned.
 * createActions and fillMenus are private helpers, while retranslateUi is public, so the texts can
 * be set again without a new build. The four panes are declared through aliases, so the class
 * behind a pane is changed in one line here.
 */
#pragma once

// The widgets and actions of the main window, built in code the way a designer form would be.

#include "discwright_global.h"
#include "ffvideoform.h"
#include "menuselandpreviewform.h"
#include "ovcapacitybar.h"
#include "ovdestinationchoose.h"

// Forward declarations are enough, as the form holds only pointers to these classes; code that
// calls through a member has to include the Qt header itself.
class QAction;
class QComboBox;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMainWindow;
class QMenu;
class QMenuBar;
class QSpacerItem;
class QSpinBox;
class QStatusBar;
class QToolButton;
class QVBoxLayout;
class QWidget;

// The panes of other parts of the window, each under the name the window knows it by.
using TitleListPage = FFVideoForm;             // ffVideoForm
using MenuChooserPane = MenuSelAndPreviewForm; // frmMenuSelAndPreviewContainer
using DestinationPane = ovDestinationChoose;   // frmdestination
using CapacityBarPane = OvCapacityBar;         // frmCapacityBar

class DISCWRIGHT_EXPORT MainWindowForm
{
public:
    //! Builds every action, widget and menu on window, then the texts.
    void setupUi(QMainWindow *window);
    void retranslateUi(QMainWindow *window);

    // Actions, in the order they are made.
    QAction *actionAddVideo;
    QAction *actionAddFolder;
    QAction *actionLoad_Project;
    QAction *actionSave;
    QAction *actionSave_as;
    QAction *actionBurn_DVD;
    QAction *actionMinimize_to_Tray;
    QAction *actionExit;
    QAction *actionProperties;
    QAction *actionMoveUp;
    QAction *actionMoveDown;
    QAction *actionMoveTop;
    QAction *actionMoveBottom;
    QAction *actionRemove;
    QAction *actionClearAll;
    QAction *actionSelectAll;
    QAction *actionInvertSelection;
    QAction *actionMerge;
    QAction *actionBurn;
    QAction *actionOpen_Blog;
    QAction *actionSubtitleTrack;
    QAction *actionAudioTrack;
    QAction *actionEffect;
    QAction *actionCrop;
    QAction *actionTrim;
    QAction *actionWatermark;
    // Not to be mixed up with actionMenu_Edit further down: both are QAction pointers, so the
    // compiler accepts either name.
    QAction *actionMenuEdit;
    QAction *actionTransition_Edit;
    QAction *actionMenu_Clip;
    QAction *actionPreferences;
    QAction *actionUser_Help;
    QAction *actionSupport;
    QAction *actionUpdate;
    QAction *actionHome_Page;
    QAction *actionVisit_Product;
    QAction *actionAbout;
    QAction *actionDefault_Skin;
    QAction *actionDeutsch;
    QAction *actionEnglish;
    QAction *actionEspahol;
    QAction *actionFrancais;
    QAction *actionItaliano;
    QAction *actionJap;
    QAction *actionChinese;
    QAction *actionDelete_Tempfiles;
    // A separate action from actionPop_CD, as actionExit_2 is from actionExit.
    QAction *actionPop_CD_choise;
    QAction *actionAuto_Shutdown;
    QAction *actionSleeping;
    QAction *actionWaiting_Staus;
    QAction *actionExit_2;
    QAction *actionPop_CD;
    QAction *actionCheckAll;
    QAction *actionUncheckAll;
    QAction *actionMenu_Edit;
    QAction *actionChange_Thumb;

    QWidget *centralWidget;
    QVBoxLayout *verticalLayout;

    QFrame *frmMenuButtons;
    QHBoxLayout *horizontalLayout_3;
    QToolButton *BtnAddFiles;
    QToolButton *BtnEdit;
    QToolButton *BtnAudioTrack;
    QToolButton *BtnSubtitle;
    QToolButton *BtnRemove;
    QToolButton *BtnTranstion;
    QToolButton *BtnDVDPreview;
    QToolButton *BtnSettings;
    // A QSpacerItem is a layout item and not a QObject: it has no object name, findChild cannot
    // find it, and the layout it is added to owns it.
    QSpacerItem *horizontalSpacer;

    QFrame *frmVideoPreviewContainer;
    QHBoxLayout *horizontalLayout_4;
    TitleListPage *ffVideoForm;
    QFrame *frmMenuContainer;
    QHBoxLayout *horizontalLayout;
    MenuChooserPane *frmMenuSelAndPreviewContainer;

    QFrame *frmBurnParams;
    QHBoxLayout *horizontalLayout_6;
    QFrame *frmBottomConainer;
    QGridLayout *gridLayout;
    QLabel *lblDstTip;
    DestinationPane *frmdestination;
    QLabel *lblDVDVolumeTip;
    QFrame *frmBurnP;
    QHBoxLayout *horizontalLayout_2;
    QLineEdit *leDVDVolume;
    QLabel *lblWriteSpeedTip;
    QComboBox *cmbWriteSpeed;
    QLabel *lblCopiesTip;
    QSpinBox *spinCopies;
    QLabel *lblDVDTypeTip;
    QComboBox *cmbCDType;
    QLabel *lblcapacity;
    CapacityBarPane *frmCapacityBar;
    QSpacerItem *horizontalSpacer_2;
    QToolButton *BtnBurn;
    QSpacerItem *horizontalSpacer_3;

    QStatusBar *statusBar;
    QMenuBar *menuBar;
    QMenu *menuFile;
    // Pick the menu by its title when adding an entry: something meant for the menu that users see
    // as Edit goes into menuActions.
    QMenu *menuEdit;    // titled "&Actions"
    QMenu *menuActions; // titled "&Edit"
    QMenu *menuTools;

private:
    void createActions(QMainWindow *window);
    // Is not handed the window, so whatever it uses has to be in the members by the time it is
    // called.
    void fillMenus();
};
