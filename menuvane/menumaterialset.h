#pragma once

#include <QDomDocument>
#include <QString>

//! Where a button or frame set lives: its folder, or the resource root of its package.
//! Shared by the two set readers, which open a set the same way and differ only in what they
//! read from its config.xml.
struct MenuMaterialSetLocation
{
    QString root;        // folder, or the package's resource root
    QString packageFile; // the .rcc file when the set is a package, else empty
    QString packageRoot;
};

//! Resolves a set at an absolute path; false when it is neither a folder nor an ".rcc" file.
//! A package is registered with the resource registry before this returns; the caller owns
//! that registration and releases it with releaseMenuMaterialSet().
bool locateMenuMaterialSet(const QString &path, MenuMaterialSetLocation *location);
void releaseMenuMaterialSet(const MenuMaterialSetLocation &location);

//! Reads root/config.xml; false when it is missing, cannot be opened or does not parse.
bool readMenuMaterialSetConfig(const QString &root, QDomDocument *document);

//! root + "/" + a picture name from config.xml. Names that would leave the set (absolute or
//! with a ".." part) give an empty path, so a hostile set cannot point at other files.
QString menuMaterialSetPicture(const QString &root, const QString &name);
