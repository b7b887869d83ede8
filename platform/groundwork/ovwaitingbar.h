#pragma once

#include "groundwork_global.h"

#include <QDialog>
#include <QProgressBar>

//! A busy bar: moves while work of unknown length runs.
class GROUNDWORK_EXPORT OvWaitingBar : public QProgressBar
{
    Q_OBJECT

public:
    explicit OvWaitingBar(QWidget *parent = nullptr);

    //! Busy (moving) or idle (empty).
    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }

private:
    bool m_busy = true;
};

//! A small window with a busy bar, shown over its parent while the parent must not be used.
class GROUNDWORK_EXPORT OvWaitingWidget : public QDialog
{
    Q_OBJECT

public:
    explicit OvWaitingWidget(QWidget *parent = nullptr, bool modal = true);

    void setMessage(const QString &text);
    QString message() const;

private:
    class QLabel *m_label;
    OvWaitingBar *m_bar;
};
