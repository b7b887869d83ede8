#pragma once

#include "discwright_global.h"

#include <QFrame>
#include <QStringList>

class QLabel;
class QToolButton;

//! The page shown instead of the title list while it holds no visible title: five numbered
//! steps and a drop target for files.
class DISCWRIGHT_EXPORT GettingStartedFrm : public QFrame
{
    Q_OBJECT

public:
    explicit GettingStartedFrm(QWidget *parent = nullptr);
    ~GettingStartedFrm() override;

signals:
    //! The local paths of dropped files, in drop order.
    void fileDropped(QStringList files);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    struct Step
    {
        QLabel *before = nullptr;
        QToolButton *button = nullptr;
        QLabel *after = nullptr;
    };
    void setupUi();
    void retranslateUi();

    QLabel *m_title = nullptr;
    QToolButton *m_cudaLogo = nullptr;
    QToolButton *m_atiLogo = nullptr;
    Step m_steps[5];
};
