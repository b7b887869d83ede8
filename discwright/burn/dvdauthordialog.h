#pragma once

#include "discwright_global.h"

#include <ovdialogbase.h>

struct DVDAUTHORPARAMS;
class CDVDElement;
class FrameDVDAuthor;
class QCloseEvent;
class QFrame;
class QVBoxLayout;

//! The widgets of the authoring dialog.
struct DVDAuthorDialogForm
{
    QVBoxLayout *verticalLayout_3 = nullptr;
    QFrame *ovDialogExClient = nullptr;
    QVBoxLayout *verticalLayout_2 = nullptr;
    FrameDVDAuthor *frmDVDAuthor = nullptr;
    QVBoxLayout *verticalLayout = nullptr;

    void setupUi(QDialog *dialog);
    void retranslateUi(QDialog *dialog);
};

//! The modal window of one authoring run: hosts the authoring frame, closes when the frame is
//! done, and lets the user close it only where the frame agrees (never while the image is made
//! or a disc is written; elsewhere after the frame's cancel question).
class DISCWRIGHT_EXPORT DVDAuthorDialog : public OvDialogBase
{
    Q_OBJECT

public:
    explicit DVDAuthorDialog(QWidget *parent = nullptr);
    ~DVDAuthorDialog() override;

    // Each forwards to the frame; the caller keeps the record and the structure alive until
    // the dialog has returned.
    void SetDVDAuthorParams(DVDAUTHORPARAMS *params);
    void SetDVDStructure(CDVDElement *structure);
    void setShutDownWhenBurnDone(bool shutDown);
    void onStart();

    //! Runs the dialog modally and starts the run from inside its loop, so that a run that
    //! ends at once still closes it. The application does not quit meanwhile when the dialog
    //! is its only window. Returns the dialog's result.
    int runModal();

    FrameDVDAuthor *frame() const;

public slots:
    void onCloseWindow();
    //! Escape takes the road of closing the window.
    void reject() override;
    void onBurnStarted() {}

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    //! Whether the dialog may close now; may ask the frame's cancel question.
    bool mayClose();

    DVDAuthorDialogForm *ui;
};
