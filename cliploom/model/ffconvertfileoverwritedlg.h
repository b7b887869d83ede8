#pragma once

#include "cliploom_global.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

//! Asks whether an existing output file may be overwritten. The hosting dialog container ends
//! its modal run with the code this dialog emits through finished(int).
class CLIPLOOM_EXPORT FfConvertFileOverwriteDlg : public QDialog
{
    Q_OBJECT
public:
    //! Answer codes: the values of QDialogButtonBox's standard buttons.
    enum Answer {
        AnswerYes = 0x4000,
        AnswerYesToAll = 0x8000,
        AnswerNo = 0x10000,
        AnswerNoToAll = 0x20000,
        AnswerCancel = 0x400000,
    };

    explicit FfConvertFileOverwriteDlg(QWidget *parent = nullptr);
    ~FfConvertFileOverwriteDlg() override;

    void setMessage(const QString &text);

public slots:
    //! Escape, or anything else that rejects the dialog, is the Cancel answer: never an overwrite.
    void reject() override;

private slots:
    void onBtnYesClicked();
    void onBtnNoClicked();
    void onBtnCancelClicked();

private:
    QLabel *m_labelMessage = nullptr;
    QCheckBox *m_chkApplyToFollowing = nullptr;
    QPushButton *m_btnYes = nullptr;
    QPushButton *m_btnNo = nullptr;
    QPushButton *m_btnCancel = nullptr;
};
