/*
 * Exports marked symbols when VOBSMITH_LIBRARY is defined and imports them otherwise.
 */
#pragma once

#include <QtCore/qglobal.h>

#if defined(VOBSMITH_LIBRARY)
#define VOBSMITH_EXPORT Q_DECL_EXPORT
#else
#define VOBSMITH_EXPORT Q_DECL_IMPORT
#endif
