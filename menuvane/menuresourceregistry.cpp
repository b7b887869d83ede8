#include "menuresourceregistry.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QResource>

CMenuResourceRegistry *CMenuResourceRegistry::instance()
{
    static CMenuResourceRegistry *registry = new CMenuResourceRegistry;
    return registry;
}

QString CMenuResourceRegistry::key(const QString &packageFile, const QString &root)
{
    return packageFile + "->" + root;
}

void CMenuResourceRegistry::registerPackage(QString packageFile, QString root)
{
    const QString k = key(packageFile, root);
    auto it = m_useCounts.find(k);
    if (it != m_useCounts.end()) {
        ++it.value();
        return;
    }
    // Counted even when Qt refuses the file: its readers then find no config.xml.
    QResource::registerResource(packageFile, root);
    m_useCounts.insert(k, 1);
}

void CMenuResourceRegistry::unregisterPackage(QString packageFile, QString root)
{
    const QString k = key(packageFile, root);
    auto it = m_useCounts.find(k);
    if (it == m_useCounts.end())
        return;
    if (it.value() > 1) {
        --it.value();
        return;
    }
    m_useCounts.erase(it);
    QResource::unregisterResource(packageFile, root);
}

int CMenuResourceRegistry::useCount(const QString &packageFile, const QString &root) const
{
    return m_useCounts.value(key(packageFile, root), 0);
}

QString CMenuResourceRegistry::packageRoot(const QString &packageFile)
{
    const QFileInfo info(packageFile);
    const QByteArray digest =
        QCryptographicHash::hash(info.absoluteFilePath().toUtf8(), QCryptographicHash::Sha1);
    return QString(":/%1_%2").arg(info.completeBaseName(),
                                  QString::fromLatin1(digest.toHex().left(8)));
}
