/*
 * Exports the marked symbols when building the library, imports them otherwise.
 */
#pragma once

#include <QtCore/qglobal.h>

#if defined(SCRIBBIT_LIBRARY)
#define SCRIBBIT_EXPORT Q_DECL_EXPORT
#else
#define SCRIBBIT_EXPORT Q_DECL_IMPORT
#endif
