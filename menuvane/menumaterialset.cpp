#include "menumaterialset.h"

#include "menuresourceregistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

bool locateMenuMaterialSet(const QString &path, MenuMaterialSetLocation *location)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return false;
    if (info.isDir()) {
        location->root = path;
        return true;
    }
    if (info.suffix() != QLatin1String("rcc"))
        return false;
    location->packageFile = path;
    location->packageRoot = CMenuResourceRegistry::packageRoot(path);
    location->root = location->packageRoot;
    CMenuResourceRegistry::instance()->registerPackage(location->packageFile,
                                                       location->packageRoot);
    return true;
}

void releaseMenuMaterialSet(const MenuMaterialSetLocation &location)
{
    if (!location.packageFile.isEmpty())
        CMenuResourceRegistry::instance()->unregisterPackage(location.packageFile,
                                                             location.packageRoot);
}

bool readMenuMaterialSetConfig(const QString &root, QDomDocument *document)
{
    QFile file(root + QLatin1String("/config.xml"));
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return false;
    return bool(document->setContent(&file));
}

QString menuMaterialSetPicture(const QString &root, const QString &name)
{
    if (name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('\\'))
        || QDir::fromNativeSeparators(name).split(QLatin1Char('/')).contains(QLatin1String("..")))
        return QString();
    return root + QLatin1Char('/') + name;
}
