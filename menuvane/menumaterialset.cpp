#include "menumaterialset.h"

#include "menuresourceregistry.h"
#include "menuvaneconstants.h"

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
    m_root = m_packageRoot;
    CMenuResourceRegistry::instance()->registerPackage(m_packageFile, m_packageRoot);
    m_registered = true;
    return true;
}

bool MenuMaterialSet::readConfig(QDomDocument *document) const
{
    QFile file(m_root + QLatin1Char('/') + QLatin1String(Menuvane::FileName::Config));
    if (m_root.isEmpty() || !file.exists() || !file.open(QIODevice::ReadOnly))
        return false;
    return bool(document->setContent(&file));
}

QString MenuMaterialSet::picture(const QString &name) const
{
    if (name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('\\')) ||
        QDir::fromNativeSeparators(name).split(QLatin1Char('/')).contains(QLatin1String("..")))
        return QString();
    return m_root + QLatin1Char('/') + name;
}
