/*
 * Exports the library's symbols while it is built, imports them elsewhere.
 */
#pragma once

#include <QtCore/qglobal.h>

#if defined(MEDIABRIDGE_LIBRARY)
#define MEDIABRIDGE_EXPORT Q_DECL_EXPORT
#else
#define MEDIABRIDGE_EXPORT Q_DECL_IMPORT
#endif
