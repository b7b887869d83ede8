#include "ovproductinfo.h"

#include "ovresourcemgr.h"

#include <QFile>
#include <QHash>
#include <QMutex>
#include <QSettings>

namespace {

QMutex s_mutex;
bool s_loaded = false;
QHash<QString, QString> s_params;

QHash<QString, QString> builtInParams()
{
    return {
        // No online template gallery exists yet; product.ini may name one.
        {OvProductParam::OnlineMenuUrl, QString()},
        {OvProductParam::IsOnlyAudioOutput, QStringLiteral("0")},
        {OvProductParam::InputSetId, QStringLiteral("1")},
        {OvProductParam::IsAboutIconShow, QStringLiteral("1")},
        {OvProductParam::ShowCUDAControls, QStringLiteral("0")},
        {OvProductParam::ShowATIControls, QStringLiteral("0")},
        // No social page exists; product.ini may name one and switch it on.
        {OvProductParam::FacebookUrl, QString()},
        {OvProductParam::IsFacebookEnabled, QStringLiteral("0")},
    };
}

// Callers hold s_mutex.
void loadParams()
{
    if (s_loaded)
        return;
    s_loaded = true;
    s_params = builtInParams();
    const QString path = OvResourceMgr::productResourceRoot() + "/product.ini";
    if (!QFile::exists(path))
        return;
    QSettings file(path, QSettings::IniFormat);
    file.beginGroup("Params");
    for (const QString &key : file.childKeys())
        s_params.insert(key, file.value(key).toString());
}

} // namespace

OvProductInfo *OvProductInfo::instance()
{
    static OvProductInfo info;
    return &info;
}

QString OvProductInfo::productName()
{
    return QStringLiteral("Discwright");
}

QString OvProductInfo::productVersion()
{
    return QStringLiteral("1.0.0");
}

QString OvProductInfo::companyFullName()
{
    return QStringLiteral("The Discwright Developers");
}

QString OvProductInfo::foundToYear()
{
    return QStringLiteral("2025-2026");
}

QString OvProductInfo::GUID()
{
    return QStringLiteral("{6f1c7a52-3d0e-4b8f-9a21-d15c0a7e4b90}");
}

QString OvProductInfo::brand()
{
    return QStringLiteral("Discwright");
}

QString OvProductInfo::defaultLanguage()
{
    return QStringLiteral("en");
}

QString OvProductInfo::defaultSkin()
{
    return QStringLiteral("default");
}

QString OvProductInfo::facebookUrl()
{
    return extendParam(OvProductParam::FacebookUrl, QString());
}

bool OvProductInfo::isFacebookEnabled()
{
    return extendParam(OvProductParam::IsFacebookEnabled, QString()).toInt() != 0;
}

bool OvProductInfo::isUpdateEnabled()
{
    return false;
}

QString OvProductInfo::extendParam(const QString &key, const QVariant &defaultValue)
{
    QMutexLocker lock(&s_mutex);
    loadParams();
    const auto it = s_params.constFind(key);
    return it != s_params.constEnd() ? *it : defaultValue.toString();
}

void OvProductInfo::setExtendParam(const QString &key, const QString &value)
{
    QMutexLocker lock(&s_mutex);
    loadParams();
    s_params.insert(key, value);
}

void OvProductInfo::resetExtendParams()
{
    QMutexLocker lock(&s_mutex);
    s_loaded = false;
    s_params.clear();
}
