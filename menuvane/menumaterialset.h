#pragma once

#include "menuvane_global.h"

#include <QDomDocument>
#include <QString>

//! Where a button or frame set lives: its folder, or the resource root of its package. The
//! two set readers open a set the same way and differ only in what they read from config.xml.
class MENUVANE_EXPORT MenuMaterialSet
{
public:
    MenuMaterialSet() = default;
    //! Releases the package registration, when one is held.
    ~MenuMaterialSet();
    MenuMaterialSet(const MenuMaterialSet &) = delete;
    MenuMaterialSet &operator=(const MenuMaterialSet &) = delete;

    //! Resolves a set at an absolute path; false when it is neither a folder nor an ".rcc"
    //! file. A package is registered with the resource registry until this object goes.
    bool open(const QString &path);
    //! Reads root/config.xml; false when it is missing, cannot be opened or does not parse.
    bool readConfig(QDomDocument *document) const;
    //! root + "/" + a picture name from config.xml. Names that would leave the set (absolute
    //! or with a ".." part) give an empty path, so a hostile set cannot point at other files.
    QString picture(const QString &name) const;

private:
    QString m_root; // folder, or the package's resource root
    bool m_registered = false;
    QString m_packageFile;
    QString m_packageRoot;
};
