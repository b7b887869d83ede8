#pragma once

#include "vobsmith_global.h"

#include "ovdialogbase.h"

namespace Ui {
class AutoShutDownDlg;
}

//! A small always-on-top dialog that counts down to a shut-down; it accepts itself when the
//! count runs out or "Shut Down Now" is pressed, and is rejected by "Cancel".
class VOBSMITH_EXPORT AutoShutDownDlg : public OvDialogBase
{
    Q_OBJECT

public:
    explicit AutoShutDownDlg(QWidget *parent = nullptr);
    ~AutoShutDownDlg() override;

    void setCountdown(int seconds);
    int remainingSeconds() const { return m_nRemaining; }
    //! The id of the one-second timer; 0 until the dialog is shown.
    int countdownTimerId() const { return m_nTimerId; }

protected slots:
    void onBtnOKClicked();
    void onBtnCancelClicked();

protected:
    void showEvent(QShowEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void updateCountdown();

    Ui::AutoShutDownDlg *m_pUi;
    int m_nTimerId;
    int m_nRemaining;
};
