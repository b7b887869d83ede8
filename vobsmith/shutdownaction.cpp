/*
 * Counts down in a dialog and then asks systemctl to power off, through an action object that can
 * be replaced. The action is looked up only after the dialog was accepted, so a replacement has to
 * be set before that.
 */
#include "shutdownaction.h"
#include "autoshutdowndlg.h"

#include "scribbit.h"

#include <QProcess>
#include <QStandardPaths>
#include <QWidget>

namespace {

const int kPowerOffWaitMs = 15000;

ShutdownAction *g_replacement = nullptr;

} // namespace

ShutdownAction::~ShutdownAction() = default;

ShutdownAction *ShutdownAction::instance()
{
    static LogindShutdownAction logind;
    return g_replacement ? g_replacement : &logind;
}

void ShutdownAction::setInstance(ShutdownAction *action)
{
    // Only the pointer is kept, so the caller must keep the replacement alive until null or
    // another action is set here.
    g_replacement = action;
}

bool LogindShutdownAction::powerOff()
{
    const QString systemctl = QStandardPaths::findExecutable("systemctl");
    if (systemctl.isEmpty()) {
        Log("Discwright", 2, "Cannot shut down: systemctl was not found");
        return false;
    }
    QProcess process;
    process.start(systemctl, {"poweroff"});
    if (!process.waitForFinished(kPowerOffWaitMs) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        Log("Discwright", 2, "Shut-down refused: %s",
            process.readAllStandardError().trimmed().constData());
        return false;
    }
    return true;
}

bool shutDownComputer(QWidget *frame, bool shutDown, int seconds)
{
    QWidget *window = frame ? frame->window() : nullptr;
    if (shutDown) {
        AutoShutDownDlg dialog(frame);
        dialog.setCountdown(seconds);
        if (dialog.exec() == QDialog::Accepted) {
            Log("Discwright", 1, "Shutting the computer down");
            // A refused power-off falls through to the same ending as a cancelled countdown: the
            // window is shown and false is returned.
            if (ShutdownAction::instance()->powerOff())
                return true;
        }
    }
    if (window)
        window->showNormal();
    return false;
}
