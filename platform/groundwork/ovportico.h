#pragma once

#include "groundwork_global.h"

#include <QString>

//! The colours of the splash screen's texts, as "#rrggbb" for use in rich text.
class GROUNDWORK_EXPORT OvPortico
{
public:
    OvPortico() = default;

    //! Status lines ("Loading skin...").
    static QString MessageColor();
    //! The copyright notice.
    static QString CopyrightColor();
    //! The version line.
    static QString VersionColor();
};
