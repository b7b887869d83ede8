#pragma once

#include "vobsmith_global.h"

#include <QString>

namespace Vobsmith {

//! Full path of the child program `name` ("dvdauthor", "mplex", "spumux"): the path stored in
//! the setting "Programs/<name>" when it names an executable file, else the program beside the
//! application, else the first one on PATH. Empty when none is found.
VOBSMITH_EXPORT QString findChildProgram(const QString &name);

} // namespace Vobsmith
