#pragma once

#include "discwright_global.h"

#include <QString>
#include <QStringList>

//! The splash program's command line: seven flag and value pairs ("-l", "-m1", "-c", "-v",
//! "-m2", "-m3", "-m4"), each value the Base64 of its UTF-8 text.
DISCWRIGHT_EXPORT QStringList buildPorticoArgs(const QString &language);

//! The year the notice line shows: the part after the last '-' of a range, else the whole text.
DISCWRIGHT_EXPORT QString porticoNoticeYear(const QString &foundToYear);

//! The splash program: $DISCWRIGHT_PORTICO when set, else "portico" beside the executable.
DISCWRIGHT_EXPORT QString porticoProgram();
