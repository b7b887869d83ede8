/*
 * Reads the burner's settings afresh on each call, letting a non-empty environment variable win
 * where an override exists.
 */
#include "disckilnsettings.h"

#include "ovsettings.h"

#include <QCoreApplication>

namespace DisckilnSettings {

namespace {

// An empty variable counts as unset, so it cannot be used to blank out a configured value.
QString valueOf(const char *key, const char *environment)
{
    const QByteArray overridden = qgetenv(environment);
    if (!overridden.isEmpty())
        return QString::fromUtf8(overridden);
    return OvSettings::applicationParam(key).toString();
}

} // namespace

QString engineLibraryPath()
{
    const QString configured = valueOf(kEngineLibraryKey, kEngineLibraryEnv);
    if (!configured.isEmpty())
        return configured;
    return QCoreApplication::applicationDirPath() + "/../lib/" + kEngineFileName;
}

QString pseudoDrives()
{
    return valueOf(kPseudoDrivesKey, kPseudoDrivesEnv);
}

// Drops the parameters and keeps only stdio addresses: "stdio:/tmp/a.img?name=x; other" yields
// just "stdio:/tmp/a.img".
QStringList pseudoDriveAddresses()
{
    QStringList addresses;
    for (const QString &entry : pseudoDrives().split(';', Qt::SkipEmptyParts)) {
        const QString address = entry.section('?', 0, 0).trimmed();
        if (address.startsWith("stdio:/"))
            addresses << address;
    }
    return addresses;
}

QString genisoimagePath()
{
    return OvSettings::applicationParam(kGenisoimageKey).toString();
}

QString sysBlockDir()
{
    // Only the environment can change this folder; there is no settings key for it.
    const QByteArray overridden = qgetenv(kSysBlockEnv);
    return overridden.isEmpty() ? QString(kDefaultSysBlock) : QString::fromUtf8(overridden);
}

} // namespace DisckilnSettings
