#pragma once

#include "discwright_global.h"

#include <QCoreApplication>
#include <QString>

#include <functional>

struct DVDAUTHORPARAMS;
class Disckiln;
class QWidget;

//! The checks of a burn request: the user's choices against the file system and the disc,
//! with a message box for every problem, and the authoring job record filled from them. It
//! also makes the per-burn temporary folder. Knows no widget: the window hands it its choices.
class DISCWRIGHT_EXPORT PreBurnChecks
{
    Q_DECLARE_TR_FUNCTIONS(MainWindow)

public:
    //! Destination kinds as the destination chooser reports them.
    enum Destination : int {
        DestinationNone = 0,
        DestinationDisc = 1,
        DestinationFolder = 2,
        DestinationIso = 3,
    };

    //! Everything the checks read of the window.
    struct Choices
    {
        int destination = DestinationNone;
        //! The chosen folder (DVD folder) or ISO file.
        QString destinationPath;
        QString label;
        //! The folder for temporary files (the settings' output document folder).
        QString tempRoot;
        //! Estimated bytes of the disc.
        quint64 estimate = 0;
        //! Free bytes of the disc in the writer; 0 when there is no writable disc.
        quint64 mediaSize = 0;
        int writerIndex = -1;
        //! Engine speed value of the chosen entry; 0 when none.
        int writeSpeed = 0;
        int copies = 1;
        bool dualLayer = false;
        Disckiln *burner = nullptr;
    };

    //! What is known of the storage that holds a path.
    struct Storage
    {
        bool valid = false;
        //! Names the file system: two paths with the same id share their free space.
        QString id;
        quint64 bytesFree = 0;
    };
    using StorageFunction = std::function<Storage(const QString &path)>;

    //! Message boxes get parent as their parent.
    explicit PreBurnChecks(QWidget *parent = nullptr);

    //! -1: refused, the burn does not start; 0: run the checks again; 1: go ahead. The record
    //! must be zero-filled before the first call.
    int fillDVDAuthorParams(DVDAUTHORPARAMS *record, const Choices &choices);
    //! The per-burn temporary folder the last call made; empty when it made none.
    QString temporaryFolder() const { return m_temporaryFolder; }

    //! Bytes free to the user on the storage of path (or of its nearest existing folder); 0
    //! when that cannot be read.
    static quint64 diskFreeSpace(const QString &path);
    static Storage storageOf(const QString &path);
    //! Creates a new folder base + "/temp_" + a random number and returns its path; another
    //! number is drawn while the folder exists already. Empty when it cannot be created.
    static QString makeTempFolderPath(const QString &base);
    //! Puts a storage reader in place of the file system's (tests); empty restores it.
    static void setStorageFunction(const StorageFunction &function);

private:
    int refuse(const QString &text);
    //! The question boxes: true when the user goes on.
    bool goOnAfter(const QString &text);
    bool confirmed(const QString &text);
    bool setField(char (&field)[257], const QString &text);
    static bool isInside(const QString &path, const QString &folder);

    QWidget *m_parent;
    QString m_temporaryFolder;
};
