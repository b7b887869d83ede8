#pragma once

#include "vobsmith_global.h"

class QWidget;

//! The one way this system shuts the computer down, so that tests can put a fake in its
//! place. The default asks the login manager to power off.
class VOBSMITH_EXPORT ShutdownAction
{
public:
    virtual ~ShutdownAction();
    //! Asks the system to power off; false when the request could not be made.
    virtual bool powerOff() = 0;

    //! The action in use.
    static ShutdownAction *instance();
    //! Puts `action` in place (not owned); null returns to the default.
    static void setInstance(ShutdownAction *action);
};

//! Powers off through logind ("systemctl poweroff"), which applies the system's policy.
class VOBSMITH_EXPORT LogindShutdownAction : public ShutdownAction
{
public:
    bool powerOff() override;
};

//! With `shutDown`, counts `seconds` down in AutoShutDownDlg and then powers off unless the
//! user cancels; true when the power-off was requested. In every other case the frame's
//! window is shown normally again.
VOBSMITH_EXPORT bool shutDownComputer(QWidget *frame, bool shutDown, int seconds = 20);
