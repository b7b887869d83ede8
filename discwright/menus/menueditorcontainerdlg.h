#pragma once

#include "discwright_global.h"

#include <ovdialogbase.h>

#include <QMessageBox>

class CDVDMenuInfo;
class MenuvaneEditorContainer;
class QAbstractButton;
class QDialogButtonBox;
class QFrame;

//! The modal "Edit Menu" dialog around the menu editor: Save, Cancel and Restore Defaults, and
//! the question about unsaved changes. The editor works on a copy of the menu; the menu
//! changes only on Save.
class DISCWRIGHT_EXPORT MenuEditorContainerDlg : public OvDialogBase
{
    Q_OBJECT

public:
    explicit MenuEditorContainerDlg(QWidget *parent = nullptr);
    ~MenuEditorContainerDlg() override;

    //! Hands the menu (not owned) to the editor, which makes its working copy.
    void Init(CDVDMenuInfo *menu);

    MenuvaneEditorContainer *editor() const { return m_frmMenuEdit; }
    QDialogButtonBox *buttonBox() const { return m_buttonBox; }

public slots:
    //! Saves the working copy into the menu, then closes.
    void accept() override;
    //! Asks about unsaved changes: Yes saves and closes, No closes, Cancel stays open.
    void reject() override;
    void onBtnBoxClicked(QAbstractButton *button);

signals:
    //! The menu was written back; relayed from the editor before the dialog closes.
    void updatePreviewShow(CDVDMenuInfo *menu);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QMessageBox::StandardButton askSaveChanges();
    void retranslateUi();

    QFrame *m_client = nullptr;
    MenuvaneEditorContainer *m_frmMenuEdit = nullptr;
    QFrame *m_buttonFrame = nullptr;
    QDialogButtonBox *m_buttonBox = nullptr;
    CDVDMenuInfo *m_menu = nullptr;
};
