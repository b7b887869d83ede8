/*
 * Marks symbols for export while STREAMSEL_LIBRARY is defined, for import otherwise.
 */
#pragma once

#include <QtCore/qglobal.h>

#if defined(STREAMSEL_LIBRARY)
#define STREAMSEL_EXPORT Q_DECL_EXPORT
#else
#define STREAMSEL_EXPORT Q_DECL_IMPORT
#endif
