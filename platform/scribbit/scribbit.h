#pragma once

#include "scribbit_global.h"

#include <QString>

namespace Scribbit {

enum Level { Information = 1, Error = 2 };

//! Sets the file the log is appended to; an empty path logs to standard error only.
SCRIBBIT_EXPORT void setLogFile(const QString &path);
SCRIBBIT_EXPORT QString logFile();
//! Messages whose level is below this are dropped (1 keeps information and errors).
SCRIBBIT_EXPORT void setLogLevel(int level);
SCRIBBIT_EXPORT int logLevel();

} // namespace Scribbit

//! Writes one line "time [category] level: message"; thread-safe.
SCRIBBIT_EXPORT void Log(const char *category, int level, const char *format, ...)
    Q_ATTRIBUTE_FORMAT_PRINTF(3, 4);
