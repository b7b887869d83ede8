/*
 * Counts down in whole seconds and closes with accept() when the count reaches zero.
 * setCountdown() sets the bar's range and the count, showEvent() starts the timer, and
 * timerEvent() lowers m_nRemaining and refreshes label and bar through updateCountdown().
 */
#include "autoshutdowndlg.h"
#include "ui_autoshutdowndlg.h"

#include <QEvent>
#include <QTimerEvent>

namespace {

const int kTickMs = 1000;

} // namespace

AutoShutDownDlg::AutoShutDownDlg(QWidget *parent)
    : OvDialogBase(parent), m_pUi(new Ui::AutoShutDownDlg), m_nTimerId(0), m_nRemaining(0)
{
    m_pUi->setupUi(this);
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    connect(m_pUi->btnOK, &QPushButton::clicked, this, &AutoShutDownDlg::onBtnOKClicked);
    connect(m_pUi->btnCancel, &QPushButton::clicked, this, &AutoShutDownDlg::onBtnCancelClicked);
    postCreateDerivedDialog(true, false, nullptr);
}

AutoShutDownDlg::~AutoShutDownDlg()
{
    if (m_nTimerId != 0)
        killTimer(m_nTimerId);
    delete m_pUi;
}

void AutoShutDownDlg::setCountdown(int seconds)
{
    m_nRemaining = seconds;
    m_pUi->progressCounter->setRange(0, seconds);
    updateCountdown();
}

void AutoShutDownDlg::updateCountdown()
{
    m_pUi->lblShutDownCount->setText(
        tr("System will be shut down in %1 second(s).").arg(m_nRemaining));
    // The bar fills as time runs out: with 30 seconds set and 20 left, its value is 10.
    m_pUi->progressCounter->setValue(m_pUi->progressCounter->maximum() - m_nRemaining);
}

void AutoShutDownDlg::onBtnOKClicked()
{
    accept();
}

void AutoShutDownDlg::onBtnCancelClicked()
{
    reject();
}

void AutoShutDownDlg::showEvent(QShowEvent *event)
{
    OvDialogBase::showEvent(event);
    // A second show while the timer runs must not start another, or the count would drop twice a
    // second.
    if (m_nTimerId == 0)
        m_nTimerId = startTimer(kTickMs);
}

void AutoShutDownDlg::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == m_nTimerId && m_nRemaining > 0) {
        --m_nRemaining;
        updateCountdown();
        if (m_nRemaining == 0) {
            killTimer(m_nTimerId);
            // Zero marks the timer as gone, so the destructor does not kill it again and a later
            // show can start a new one.
            m_nTimerId = 0;
            accept();
        }
    }
    OvDialogBase::timerEvent(event);
}

void AutoShutDownDlg::changeEvent(QEvent *event)
{
    OvDialogBase::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        m_pUi->retranslateUi(this);
        // retranslateUi() puts the form's own text back into the label, so the count has to be
        // written again.
        updateCountdown();
    }
}
