/*
 * Wraps the authoring frame in a modal dialog that starts the job by itself and controls when it
 * may be closed. runModal() queues onStart() and enters the modal loop. The frame's closewindow
 * signal, reject() and the window's close button then all lead to closeEvent(), which asks
 * mayClose() and, if allowed, ends the loop with a result taken from the frame's state.
 */
#include "dvdauthordialog.h"

#include <framedvdauthor.h>

#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QTimer>
#include <QVBoxLayout>

void DVDAuthorDialogForm::setupUi(QDialog *dialog)
{
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("DVDAuthorDialog"));
    dialog->resize(16, 16);
    verticalLayout_3 = new QVBoxLayout(dialog);
    verticalLayout_3->setObjectName(QStringLiteral("verticalLayout_3"));
    verticalLayout_3->setSpacing(0);
    verticalLayout_3->setContentsMargins(0, 0, 0, 0);
    ovDialogExClient = new QFrame(dialog);
    ovDialogExClient->setObjectName(QStringLiteral("ovDialogExClient"));
    verticalLayout_2 = new QVBoxLayout(ovDialogExClient);
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout_2->setSpacing(0);
    verticalLayout_2->setContentsMargins(0, 0, 0, 0);
    frmDVDAuthor = new FrameDVDAuthor(ovDialogExClient);
    frmDVDAuthor->setObjectName(QStringLiteral("frmDVDAuthor"));
    // The frame lays out its own form; this layout stays empty.
    verticalLayout = new QVBoxLayout();
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    verticalLayout_2->addWidget(frmDVDAuthor);
    verticalLayout_3->addWidget(ovDialogExClient);
    retranslateUi(dialog);
    QMetaObject::connectSlotsByName(dialog);
}

void DVDAuthorDialogForm::retranslateUi(QDialog *dialog)
{
    dialog->setWindowTitle(QCoreApplication::translate("DVDAuthorDialog", "Create DVD"));
}

DVDAuthorDialog::DVDAuthorDialog(QWidget *parent)
    : OvDialogBase(parent), ui(new DVDAuthorDialogForm)
{
    ui->setupUi(this);
    OvDialogBase::setWindowFlags(windowFlags() | Qt::WindowMinimizeButtonHint);
    connect(ui->frmDVDAuthor, &FrameDVDAuthor::closewindow, this, &DVDAuthorDialog::onCloseWindow);
    postCreateDerivedDialog(true, false, nullptr);
}

DVDAuthorDialog::~DVDAuthorDialog()
{
    // Having no parent, this layout is not freed with the widgets. The widgets themselves are
    // children of the dialog and go later, in the base class destructor, so deleting ui frees only
    // the struct of pointers.
    delete ui->verticalLayout; // never given to a widget
    delete ui;
}

FrameDVDAuthor *DVDAuthorDialog::frame() const
{
    return ui->frmDVDAuthor;
}

void DVDAuthorDialog::SetDVDAuthorParams(DVDAUTHORPARAMS *params)
{
    ui->frmDVDAuthor->SetDVDAuthorParams(params);
}

void DVDAuthorDialog::SetDVDStructure(CDVDElement *structure)
{
    ui->frmDVDAuthor->SetDVDStructure(structure);
}

void DVDAuthorDialog::setShutDownWhenBurnDone(bool shutDown)
{
    ui->frmDVDAuthor->setShutDownWhenBurnDone(shutDown);
}

void DVDAuthorDialog::onStart()
{
    ui->frmDVDAuthor->onStart();
}

int DVDAuthorDialog::runModal()
{
    // While the authoring runs, the main window is hidden: closing this dialog would otherwise
    // be the last window closing, which ends the application.
    const bool quitOnLastWindowClosed = QGuiApplication::quitOnLastWindowClosed();
    QGuiApplication::setQuitOnLastWindowClosed(false);
    setModal(true);
    // A zero timer fires only once events are processed, so the job starts inside exec() with the
    // dialog's loop already running.
    QTimer::singleShot(0, this, &DVDAuthorDialog::onStart);
    const int result = exec();
    QGuiApplication::setQuitOnLastWindowClosed(quitOnLastWindowClosed);
    return result;
}

void DVDAuthorDialog::onCloseWindow()
{
    window()->close();
}

// Escape arrives here. QDialog's version would hide the dialog at once, even in the middle of a
// write; closing the window goes through mayClose() first.
void DVDAuthorDialog::reject()
{
    window()->close();
}

// Has a side effect: for a job that is running and can be stopped, asking is also the request to
// stop it.
bool DVDAuthorDialog::mayClose()
{
    FrameDVDAuthor *frame = ui->frmDVDAuthor;
    auto isOver = [frame]() {
        const int state = frame->getCurrentState();
        return state == FrameDVDAuthor::State_Finished || state == FrameDVDAuthor::State_Canceled ||
               state == FrameDVDAuthor::State_Failed;
    };
    if (isOver())
        return true;
    // Making the image or writing a disc cannot be interrupted.
    if (!frame->canStop())
        return false;
    frame->onBtnStopClicked();
    // The state is read again because the stop request alone does not prove that the job was
    // canceled; otherwise the dialog stays open.
    return frame->getCurrentState() == FrameDVDAuthor::State_Canceled;
}

void DVDAuthorDialog::closeEvent(QCloseEvent *event)
{
    if (!ui || !ui->frmDVDAuthor)
        return;
    if (!mayClose()) {
        event->ignore();
        return;
    }
    event->accept();
    // Ends the modal loop; QDialog's own handling would call reject() again.
    done(ui->frmDVDAuthor->getCurrentState() == FrameDVDAuthor::State_Finished ? Accepted
                                                                               : Rejected);
}
