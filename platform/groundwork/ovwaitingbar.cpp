/*
 * Provides a progress bar that switches between moving and empty, and a frameless dialog that puts
 * a message above such a bar.
 */
#include "ovwaitingbar.h"

#include "ovresourcemgr.h"

#include <QLabel>
#include <QVBoxLayout>

OvWaitingBar::OvWaitingBar(QWidget *parent) : QProgressBar(parent)
{
    setTextVisible(false);
    setBusy(true);
}

void OvWaitingBar::setBusy(bool busy)
{
    m_busy = busy;
    // A range of 0..0 is how QProgressBar shows "busy".
    setRange(0, busy ? 0 : 100);
    // Comes after the range, so that an idle bar stands at 0 of 100 and is drawn empty.
    setValue(0);
}

OvWaitingWidget::OvWaitingWidget(QWidget *parent, bool modal)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      m_label(new QLabel(tr("Please wait..."), this)), m_bar(new OvWaitingBar(this))
{
    setModal(modal);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_label);
    layout->addWidget(m_bar);
    // Scales the bar with the display: a zoom of 1.5 gives at least 360 by 24 pixels.
    const double zoom = OvResourceMgr::getZoomDPI();
    m_bar->setMinimumSize(qRound(240 * zoom), qRound(16 * zoom));
}

void OvWaitingWidget::setMessage(const QString &text)
{
    m_label->setText(text);
}

QString OvWaitingWidget::message() const
{
    return m_label->text();
}
