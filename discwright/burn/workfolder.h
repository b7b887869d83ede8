#pragma once

#include "discwright_global.h"

#include <QList>
#include <QString>

#include <functional>

//! The application's work folder: a hidden folder, named after the product, on the local
//! storage with the most free space, chosen at every start as the folder for temporary files
//! and emptied when the application ends.
class DISCWRIGHT_EXPORT WorkFolder
{
public:
    //! A mounted volume as the volume list reports it.
    struct Volume
    {
        QString rootPath;
        QString fileSystemType;
        quint64 bytesFree = 0;
        bool readOnly = false;
        bool ready = true;
    };
    using VolumeListFunction = std::function<QList<Volume>()>;

    //! A place the work folder may go, with the free space of its storage.
    struct Candidate
    {
        QString base;
        quint64 bytesFree = 0;
    };

    //! "." followed by the lower-case hexadecimal MD5 of the product's identifier.
    static QString folderName();
    //! Where the work folder may go, most free space first: the user's cache folder and the
    //! mount points of the other local volumes the user can write.
    static QList<Candidate> candidates();
    //! Takes the first candidate where the folder exists or can be made and makes it the
    //! settings' folder for temporary files; with none, that setting becomes empty. Returns the
    //! folder taken.
    static QString chooseWorkFolder();
    //! Whether path is a work folder of this application (by its name; a link never is).
    static bool isOwnWorkFolder(const QString &path);
    //! Empties the folder path and keeps it. Links inside are removed, never followed; hidden
    //! entries stay. False for an empty path or a folder that does not exist.
    static bool clearDirRecursively(const QString &path);

    //! Puts a volume list in place of the system's (tests); empty restores it.
    static void setVolumeListFunction(const VolumeListFunction &function);
    static QList<Volume> volumes();
    //! Whether a file system of this type keeps its data on this computer.
    static bool isLocalFileSystem(const QString &type);
};
