/*
 * Marks classes for export while the library itself is built and for import in code that uses it.
 */
#pragma once

#include <QtCore/qglobal.h>

#if defined(DISCWRIGHT_LIBRARY)
#define DISCWRIGHT_EXPORT Q_DECL_EXPORT
#else
#define DISCWRIGHT_EXPORT Q_DECL_IMPORT
#endif
