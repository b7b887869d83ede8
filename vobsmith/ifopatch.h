#pragma once

#include "vobsmith_global.h"

#include <QString>

//! Prohibits the title-menu and root-menu calls (DVD-Video user operations 10 and 11) in every
//! program chain of the title sets 1 to `titlesetCount` of `videoTsDir`, in VTS_nn_0.IFO and its
//! backup VTS_nn_0.BUP, so that the menu keys do nothing on a disc without menu. Files that are
//! missing or too short are left as they are. Returns the number of files patched.
VOBSMITH_EXPORT int patchVtsUserOperations(const QString &videoTsDir, int titlesetCount);
