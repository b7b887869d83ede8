/*
 * Exports the library's marked symbols while WIDGETRY_LIBRARY is defined and imports them for
 * other includers.
 */
#pragma once

#include <QtCore/qglobal.h>

#if defined(WIDGETRY_LIBRARY)
#define WIDGETRY_EXPORT Q_DECL_EXPORT
#else
#define WIDGETRY_EXPORT Q_DECL_IMPORT
#endif
