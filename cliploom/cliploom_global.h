/*
 * Exports the library's symbols while CLIPLOOM_LIBRARY is defined, imports them otherwise.
 */
#pragma once

#include <QtCore/qglobal.h>

#if defined(CLIPLOOM_LIBRARY)
#define CLIPLOOM_EXPORT Q_DECL_EXPORT
#else
#define CLIPLOOM_EXPORT Q_DECL_IMPORT
#endif
