#pragma once

#include <QtCore/qglobal.h>

#if defined(PROFILARY_LIBRARY)
#define PROFILARY_EXPORT Q_DECL_EXPORT
#else
#define PROFILARY_EXPORT Q_DECL_IMPORT
#endif
