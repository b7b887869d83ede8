#pragma once

#include "cliploom_global.h"

#include "ovdialogbase.h"

class OvWaitingBar;
class QLabel;
class QProgressBar;
class QPushButton;
class QStackedWidget;

//! Progress of an add run: a scanning page with a busy bar, then the file in hand, the result
//! of the last file and a progress bar. Cancel, the close box and Escape only ask to cancel;
//! the run closes the dialog when it ends.
class CLIPLOOM_EXPORT FfAddFileProcessingDlg : public OvDialogBase
{
    Q_OBJECT
public:
    explicit FfAddFileProcessingDlg(QWidget *parent = nullptr);
    ~FfAddFileProcessingDlg() override;

    void setResultText(const QString &text);
    void setProgressMaximum(int maximum);
    void setProgressValue(int value);
    void showScanningPage(bool scanning);
    bool isCancelRequested() const { return m_cancelRequested; }

signals:
    void userCancelProcess();

public slots:
    void onBtnCancelClicked();
    void reject() override;
    void setProcessingFilePath(const QString &path);

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void retranslate();

    QStackedWidget *m_pages = nullptr;
    QLabel *m_lblProcessFilePath = nullptr;
    QLabel *m_lblProcessResult = nullptr;
    QProgressBar *m_loadProgress = nullptr;
    QLabel *m_lblInfo = nullptr;
    OvWaitingBar *m_scanBar = nullptr;
    QPushButton *m_btnCancel = nullptr;
    bool m_cancelRequested = false;
};
