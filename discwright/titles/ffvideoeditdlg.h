#pragma once

#include "discwright_global.h"
#include "ovdialogbase.h"

#include <QModelIndex>

class DuZovuvAzazez;
class QAbstractButton;
class QDialogButtonBox;

//! The dialog in which one title is edited (effect, trim, crop, watermark with a live preview).
//! It asks before it throws away unsaved changes; the caller writes the edits back with
//! GetEditParams after an accepted run.
class DISCWRIGHT_EXPORT FfVideoEditDlg : public OvDialogBase
{
    Q_OBJECT

public:
    explicit FfVideoEditDlg(QWidget *parent = nullptr);
    ~FfVideoEditDlg() override;

    void setPreviewVolume(bool soundOn, int volume);
    //! Loads the title behind index on page tab (0 effect, 1 trim, 2 crop, 3 watermark) and
    //! starts its preview once the dialog runs.
    bool Init(const QModelIndex &index, int tab);
    bool previewVolume(int &volume) const;
    bool GetEditParams(const QModelIndex &index, bool &applyToAll);

    DuZovuvAzazez *editor() const { return m_editor; }
    QDialogButtonBox *buttonBox() const { return m_buttonBox; }

public slots:
    void on_buttonBoxClicked(QAbstractButton *button);
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    //! Yes, No or Cancel: whether to keep the changes before leaving (No when there are none).
    int askSaveChanges();

    DuZovuvAzazez *m_editor = nullptr;
    QDialogButtonBox *m_buttonBox = nullptr;
};
