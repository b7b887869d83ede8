#pragma once

#include "discwright_global.h"

#include "ovdialogbase.h"

#include <QString>

class QAbstractButton;
class QCheckBox;
class QCloseEvent;
class QComboBox;
class QDialogButtonBox;
class QEvent;
class QFrame;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QToolButton;
class QVBoxLayout;
struct COOutput;

//! Settings of the preferences beside the video output record and the disc settings (BurnKey).
namespace PreferencesKey {
//! text, default "No Action": what follows a finished burn.
inline constexpr char DoneAction[] = "Burn/DoneAction";
//! bool, default true, and int, default 100: the sound of the menu pane's preview.
inline constexpr char PreviewEnableVolume[] = "Preview/enableVolume";
inline constexpr char PreviewVolume[] = "Preview/volume";
} // namespace PreferencesKey

//! The widgets of the preferences dialog.
class DISCWRIGHT_EXPORT PreferencesDlgForm
{
public:
    void setupUi(QDialog *dialog);
    void retranslateUi(QDialog *dialog);

    QVBoxLayout *verticalLayout = nullptr;
    QFrame *ovDialogExClient = nullptr;
    QVBoxLayout *verticalLayout_2 = nullptr;
    QFrame *frmContent = nullptr;
    QVBoxLayout *verticalLayout_3 = nullptr;

    QGroupBox *groupBox_DVDMenu = nullptr;
    QGridLayout *gridLayout = nullptr;
    QLabel *lblVideoFmt = nullptr;
    QComboBox *cmbVideoFormat = nullptr;
    QLabel *label_2 = nullptr;
    QComboBox *cmbResolotion = nullptr;
    QLabel *label_3 = nullptr;
    QComboBox *cmbAspectRatio = nullptr;
    QLabel *label_5 = nullptr;
    QComboBox *cmbVideoBitrate = nullptr;
    QCheckBox *cbSkipRootMenu = nullptr;
    QHBoxLayout *horizontalLayout_chapters = nullptr;
    QCheckBox *cbChapterDuration = nullptr;
    QSpinBox *spinBoxChapterDuraition = nullptr;
    QLabel *label_6 = nullptr;

    QGroupBox *groupBox_tempFiles = nullptr;
    QGridLayout *gridLayout_2 = nullptr;
    QLabel *lblLocation_1 = nullptr;
    QLineEdit *editOutputFolder = nullptr;
    QPushButton *btnOutputFolderBrowse = nullptr;
    QPushButton *btnOutputFolderOpen = nullptr;
    QCheckBox *cbDeleteTempFiles = nullptr;

    QGroupBox *groupBox_SnapShot = nullptr;
    QGridLayout *gridLayout_3 = nullptr;
    QLabel *lblLocation_2 = nullptr;
    QLineEdit *editSnapshotFolder = nullptr;
    QPushButton *btnSnapshotFolderBrowse = nullptr;
    QPushButton *btnSnapshotFolderOpen = nullptr;
    QLabel *lblImageType_1 = nullptr;
    QComboBox *cmbSnapshotType = nullptr;

    QGroupBox *groupOnlineMenu = nullptr;
    QGridLayout *gridLayout_4 = nullptr;
    QLabel *lblLocation = nullptr;
    QLineEdit *lineEditOnlineMenus = nullptr;
    QToolButton *btnOnlineMenusBrowse = nullptr;
    QToolButton *btnOnlineMenusOpen = nullptr;
    QLabel *lblOnline = nullptr;
    QLabel *lblOnlineUrl = nullptr;

    QGroupBox *groupUpdateSetting = nullptr;
    QHBoxLayout *horizontalLayout_update = nullptr;
    QCheckBox *chkAutoUpdate = nullptr;
    QComboBox *cmbUpdateInterval = nullptr;

    QFrame *frmButtonBoxBackGround = nullptr;
    QHBoxLayout *horizontalLayout_buttons = nullptr;
    QDialogButtonBox *buttonBox = nullptr;
};

//! The modal dialog of the DVD video output, menu and chapter choices, the snapshot and
//! online menu folders and the update check. Nothing is written before Ok, or before a Yes
//! to the unsaved-changes question.
class DISCWRIGHT_EXPORT PreferencesDlg : public OvDialogBase
{
    Q_OBJECT

public:
    explicit PreferencesDlg(QWidget *parent = nullptr);
    ~PreferencesDlg() override;

    //! Fills the controls from the settings and remembers them for the change test.
    void loadSettings();
    //! Writes the controls to the settings and the stored video output record.
    void saveSettings();
    //! Puts the default choices into the controls; nothing is written until a save.
    void restoreDefaults();
    //! True when the burn is to end with shutting the system down.
    static bool isShutDownWhenBurnDone();

    //! True when a control differs from what loadSettings() showed (the online folder aside).
    bool hasChanges() const;
    PreferencesDlgForm *form() const { return m_ui; }
    //! The dialog's copy of the video output record (never null).
    const COOutput *videoOutput() const { return m_videoOutput; }

signals:
    //! The chosen aspect: 0 for 4:3, 1 for 16:9.
    void aspectRatio(int &aspect);

public slots:
    void accept() override;
    void reject() override;
    void on_VideoFormatChanged(int index);
    void on_ButtonBoxClicked(QAbstractButton *button);
    void onOutputFolderOpenClicked();
    void onOutputFolderBrowseClicked();
    void onSnapshotFolderBrowseClicked();
    void onSnapshotFolderOpenClicked();
    void onChkAutoUpdateStateChanged(int state);
    void onOnlineMenuBrowse();
    void onOnlineMenuOpen();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    struct InitialValues
    {
        QString outputFolder;
        bool deleteTempFiles = true;
        QString snapshotFolder;
        int snapshotType = 0;
        bool skipMenu = false;
        int videoFormat = 0;
        int resolution = -1;
        int aspect = 0;
        int videoBitrate = 0;
        bool chapters = true;
        bool autoUpdate = false;
        int chapterMinutes = 15;
        int updateInterval = -1;
    };

    void fillUpdateIntervals();
    void fillVideoBitrates();
    void rememberInitialValues();
    int askSaveChanges();
    bool setOutputFolder(const QString &path);
    bool setSnapshotFolder(const QString &path);
    bool setFolderOf(QLineEdit *edit, const QString &path);
    void showVideoOutput();
    static void showPathStart(QLineEdit *edit, const QString &text);
    static void openFolder(const QString &folder);

    PreferencesDlgForm *m_ui;
    COOutput *m_videoOutput = nullptr;
    InitialValues m_initial;
};
