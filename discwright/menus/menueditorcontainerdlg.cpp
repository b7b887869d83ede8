/*
 * Wraps the menu editor in a dialog and decides on closing whether its changes are saved. Init()
 * hands the menu to the editor. Save, or Yes to the question about changes, goes through accept(),
 * where the editor saves before the dialog closes. Cancel and the window's close button go through
 * askSaveChanges() first, and its answer picks between saving, dropping the changes and staying
 * open.
 */
#include "menueditorcontainerdlg.h"

#include <dvdmenuinfo.h>
#include <menuvaneeditorcontainer.h>
#include <ovmessagebox.h>

#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QFrame>
#include <QPushButton>
#include <QVBoxLayout>

MenuEditorContainerDlg::MenuEditorContainerDlg(QWidget *parent) : OvDialogBase(parent, {})
{
    setObjectName(QStringLiteral("MenuEditorContainerDlg"));
    resize(266, 33);
    auto *dialogLayout = new QVBoxLayout(this);
    dialogLayout->setSpacing(0);
    dialogLayout->setContentsMargins(0, 0, 0, 0);

    m_client = new QFrame(this);
    m_client->setObjectName(QStringLiteral("ovDialogExClient"));
    auto *clientLayout = new QVBoxLayout(m_client);
    clientLayout->setSpacing(0);
    clientLayout->setContentsMargins(0, 0, 0, 0);

    m_frmMenuEdit = new MenuvaneEditorContainer(m_client);
    m_frmMenuEdit->setObjectName(QStringLiteral("frmMenuEdit"));
    clientLayout->addWidget(m_frmMenuEdit);

    m_buttonFrame = new QFrame(m_client);
    m_buttonFrame->setObjectName(QStringLiteral("frmButtonBoxBackGround"));
    auto *buttonLayout = new QVBoxLayout(m_buttonFrame);
    m_buttonBox = new QDialogButtonBox(m_buttonFrame);
    m_buttonBox->setObjectName(QStringLiteral("buttonBox"));
    m_buttonBox->setStandardButtons(QDialogButtonBox::Save | QDialogButtonBox::Cancel |
                                    QDialogButtonBox::RestoreDefaults);
    buttonLayout->addWidget(m_buttonBox);
    clientLayout->addWidget(m_buttonFrame);
    dialogLayout->addWidget(m_client);

    retranslateUi();
    connect(m_buttonBox, &QDialogButtonBox::accepted, this, &MenuEditorContainerDlg::accept);
    connect(m_buttonBox, &QDialogButtonBox::rejected, this, &MenuEditorContainerDlg::reject);
    // Restore Defaults has the reset role, which sends neither accepted nor rejected; only clicked
    // reports it.
    connect(m_buttonBox, &QDialogButtonBox::clicked, this,
            &MenuEditorContainerDlg::onBtnBoxClicked);
    // The editor's signal is passed on as the dialog's own, so listeners need not connect to the
    // editor.
    connect(m_frmMenuEdit, &MenuvaneEditorContainer::updatePreviewShow, this,
            &MenuEditorContainerDlg::updatePreviewShow);
    postCreateDerivedDialog(true, false, nullptr);
}

MenuEditorContainerDlg::~MenuEditorContainerDlg() = default;

void MenuEditorContainerDlg::retranslateUi()
{
    setWindowTitle(tr("Edit Menu"));
}

void MenuEditorContainerDlg::Init(CDVDMenuInfo *menu)
{
    m_menu = menu;
    m_frmMenuEdit->Init(menu);
}

void MenuEditorContainerDlg::accept()
{
    m_frmMenuEdit->saveTemplateInfo();
    QDialog::accept();
}

// No also stands for nothing to save, so callers then close without a question having been shown.
QMessageBox::StandardButton MenuEditorContainerDlg::askSaveChanges()
{
    // The editor answers true when the user changed something.
    if (!m_frmMenuEdit->isOriginalStatus())
        return QMessageBox::No;
    return OvMessageBox::question(
        this, windowTitle(),
        tr("You have changed some settings. Do you want to save the changes before exiting?"),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes,
        QMessageBox::Cancel);
}

// QDialog also calls this for the Escape key, so that key asks as well.
void MenuEditorContainerDlg::reject()
{
    switch (askSaveChanges()) {
    case QMessageBox::Yes:
        accept();
        break;
    case QMessageBox::No:
        // The qualified call is needed: plain reject() would come back here and ask again.
        QDialog::reject();
        break;
    default:
        break;
    }
}

// Does not pass the event on to QDialog, whose own handler would call reject() and ask a second
// time.
void MenuEditorContainerDlg::closeEvent(QCloseEvent *event)
{
    switch (askSaveChanges()) {
    case QMessageBox::Yes:
        accept();
        event->accept();
        break;
    case QMessageBox::No:
        // Closed without saving; the result and finished() are those of a rejection.
        QDialog::reject();
        event->accept();
        break;
    default:
        // Ignoring the event is what keeps the window open; a close event counts as accepted by
        // default.
        event->ignore();
        break;
    }
}

void MenuEditorContainerDlg::onBtnBoxClicked(QAbstractButton *button)
{
    // Clicks on Save and Cancel arrive here too and fall through. The dialog stays open after a
    // reset.
    if (button && button == m_buttonBox->button(QDialogButtonBox::RestoreDefaults))
        m_frmMenuEdit->reSetMenu();
}
