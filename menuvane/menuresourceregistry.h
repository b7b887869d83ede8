#pragma once

#include "menuvane_global.h"

#include <QByteArray>
#include <QMap>
#include <QString>

//! Counts the readers that hold a template, button or frame package (.rcc) open, so that a
//! package is registered with Qt's resource system once and released with its last user.
class MENUVANE_EXPORT CMenuResourceRegistry
{
public:
    static CMenuResourceRegistry *instance();

    //! One more user of the package file mapped under root; false (nothing registered, a log
    //! line naming the file) when the file is not a sound resource package.
    bool registerPackage(QString packageFile, QString root);
    //! One user fewer; the last one unregisters the package from Qt.
    void unregisterPackage(QString packageFile, QString root);
    //! How many users hold the pair (0 when none).
    int useCount(const QString &packageFile, const QString &root) const;

    //! The resource root a package is read under: ":/" + its base name + a short digest of
    //! its absolute path, so equally named packages in different folders do not hide each other.
    static QString packageRoot(const QString &packageFile);

    //! True when data is a resource package whose header, tree, names and data all lie inside
    //! it, so Qt's resource lookup never reads outside the buffer; reason says what is wrong.
    static bool isSoundPackage(const QByteArray &data, QString *reason = nullptr);

private:
    CMenuResourceRegistry() = default;
    static QString key(const QString &packageFile, const QString &root);

    struct Registration
    {
        int users = 0;
        //! The checked bytes Qt reads from: a file changed after the check cannot reach Qt.
        QByteArray data;
    };
    QMap<QString, Registration> m_registrations;
};
