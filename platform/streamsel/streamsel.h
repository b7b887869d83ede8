#pragma once

#include "streamsel_global.h"

#include <QString>

// Library-wide settings of the track-options library.
class STREAMSEL_EXPORT Streamsel
{
public:
    //! Accepted for callers that set the work folder of a Windows scripting tool the previews
    //! once used; nothing here needs one, so it is ignored.
    static void SetAVSWorkDir(QString &dir);
};
