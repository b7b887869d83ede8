/*
 * Exports the marked symbols while the library itself is built and imports them elsewhere.
 */
#pragma once

#include <QtCore/qglobal.h>

#if defined(MENUVANE_LIBRARY)
#define MENUVANE_EXPORT Q_DECL_EXPORT
#else
#define MENUVANE_EXPORT Q_DECL_IMPORT
#endif
