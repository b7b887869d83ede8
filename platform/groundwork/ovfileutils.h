#pragma once

#include "groundwork_global.h"

#include <QString>

class GROUNDWORK_EXPORT OvFileUtils
{
public:
    //! The path in the system's own form: native separators, "." and ".." parts resolved.
    static QString makeOSLikePath(const QString &path);
    //! True when path is an existing folder in which a file can be created.
    static bool isFolderPathWritable(const QString &path);
    //! Makes the folder and its parents; true when it exists afterwards.
    static bool makePath(const QString &path);
};
