#pragma once

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

//! The widgets of the authoring progress frame, with the object names styles and tests use.
class FrameDVDAuthorForm
{
public:
    void setupUi(QFrame *frame);
    void retranslateUi(QFrame *frame);

    QVBoxLayout *verticalLayout_2 = nullptr;
    QFrame *frmsymbol = nullptr;
    QVBoxLayout *verticalLayout_3 = nullptr;
    QLabel *lblsymbol = nullptr;
    QFrame *frmProgress = nullptr;
    QVBoxLayout *verticalLayout = nullptr;
    QFrame *frameTextProgress = nullptr;
    QGridLayout *gridLayout_2 = nullptr;
    QLabel *lblGenMenusGif = nullptr;
    QLabel *lblGenMenus = nullptr;
    QLabel *lblGenTitlesGif = nullptr;
    QLabel *lblGenTitles = nullptr;
    QLabel *lblGenDVDFolderGif = nullptr;
    QLabel *lblGenDVDFolder = nullptr;
    QLabel *lblGenTargetGif = nullptr;
    QLabel *lblGenTarget = nullptr;
    QLabel *lblCurProgress = nullptr;
    QProgressBar *progressBar = nullptr;
    //! Elapsed time of the job and the time the current step still needs.
    QLabel *lblTime = nullptr;
    QHBoxLayout *horizontalLayout_3 = nullptr;
    QLabel *label = nullptr;
    QComboBox *cmbCompleteAction = nullptr;
    QFrame *frmButtonBoxBackGround = nullptr;
    QHBoxLayout *horizontalLayout_2 = nullptr;
    QHBoxLayout *horizontalLayout = nullptr;
    QPushButton *btnPause = nullptr;
    QPushButton *btnContinue = nullptr;
    QPushButton *btnCancel = nullptr;
};
