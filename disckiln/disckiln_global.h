/*
 * Exports marked classes while building the library and imports them elsewhere.
 */
#pragma once

#include <QtCore/qglobal.h>

#if defined(DISCKILN_LIBRARY)
#define DISCKILN_EXPORT Q_DECL_EXPORT
#else
#define DISCKILN_EXPORT Q_DECL_IMPORT
#endif
