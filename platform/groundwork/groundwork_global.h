/*
 * Exports Groundwork's symbols when GROUNDWORK_LIBRARY is defined, and imports them otherwise.
 */
#pragma once

#include <QtCore/qglobal.h>

#if defined(GROUNDWORK_LIBRARY)
#define GROUNDWORK_EXPORT Q_DECL_EXPORT
#else
#define GROUNDWORK_EXPORT Q_DECL_IMPORT
#endif
