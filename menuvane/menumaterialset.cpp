/*
 * Gives a folder and a resource package one common root path, so that the config and the pictures
 * are addressed alike in both. open() comes first and fixes the root; readConfig() and picture()
 * build their paths from it. A package's registration is taken in open() and given back in the
 * destructor.
 */
#include "menumaterialset.h"

#include "menuresourceregistry.h"
#include "menuvaneconstants.h"
#include "menuxmlfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

MenuMaterialSet::~MenuMaterialSet()
{
    if (m_registered)
        CMenuResourceRegistry::instance()->unregisterPackage(m_packageFile, m_packageRoot);
}

bool MenuMaterialSet::open(const QString &path)
{
    const QFileInfo info(path);
    // One object holds one set: once a root is set, a further call fails and leaves the first set
    // in place.
    if (path.isEmpty() || !info.exists() || !m_root.isEmpty())
        return false;
    if (info.isDir()) {
        m_root = path;
        return true;
    }
    if (info.suffix() != QLatin1String(Menuvane::FileName::PackageSuffix))
        return false;
    m_packageFile = path;
    m_packageRoot = CMenuResourceRegistry::packageRoot(path);
    // A damaged package is skipped (the registry logs it), never handed to Qt.
    m_registered = CMenuResourceRegistry::instance()->registerPackage(m_packageFile, m_packageRoot);
    if (!m_registered)
        return false;
    m_root = m_packageRoot;
    return true;
}

bool MenuMaterialSet::readConfig(QDomDocument *document) const
{
    const QString config = m_root + QLatin1Char('/') + QLatin1String(Menuvane::FileName::Config);
    if (m_root.isEmpty() || !QFile::exists(config))
        return false;
    return MenuXmlFile::read(config, document);
}

QString MenuMaterialSet::picture(const QString &name) const
{
    // Only a whole ".." part counts: "a/../b.png" is refused, "a..b.png" passes. An empty name is
    // not refused and gives the root with a slash.
    if (name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('\\')) ||
        QDir::fromNativeSeparators(name).split(QLatin1Char('/')).contains(QLatin1String("..")))
        return QString();
    return m_root + QLatin1Char('/') + name;
}
