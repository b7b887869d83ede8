#include "ovresourcemgr.h"

#include "ovsettings.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTranslator>

namespace {

QString s_currentSkin;
QString s_currentLanguage = QStringLiteral("en");
QTranslator *s_translator = nullptr;

QString skinsDir()
{
    return OvResourceMgr::productResourceRoot() + "/skins";
}

QString translationsDir()
{
    return OvResourceMgr::productResourceRoot() + "/translations";
}

bool isPlainName(const QString &name)
{
    // Skin and language names become path parts; refuse anything that could leave the folder.
    return !name.isEmpty() && !name.contains('/') && !name.contains('\\') && name != "." &&
           name != "..";
}

} // namespace

OvResourceMgr *OvResourceMgr::instance()
{
    static OvResourceMgr *manager = new OvResourceMgr;
    return manager;
}

QString OvResourceMgr::productResourceRoot()
{
    const QString fromEnv = qEnvironmentVariable("DISCWRIGHT_RESOURCE_ROOT");
    if (!fromEnv.isEmpty())
        return QDir::cleanPath(fromEnv);
    return QDir::cleanPath(QCoreApplication::applicationDirPath() +
                           "/../share/discwright/resources");
}

QString OvResourceMgr::productDataDir()
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (dir.isEmpty())
        dir = QDir::homePath() + "/.local/share/Discwright";
    QDir().mkpath(dir);
    return dir;
}

QString OvResourceMgr::testOutputDir()
{
    const QString fromEnv = qEnvironmentVariable("DISCWRIGHT_TEST_OUTPUT_DIR");
    if (!fromEnv.isEmpty())
        return fromEnv;
    return productDataDir() + "/testoutput";
}

double OvResourceMgr::getZoomDPI()
{
    bool ok = false;
    double zoom = qEnvironmentVariable("DISCWRIGHT_ZOOM_DPI").toDouble(&ok);
    if (!ok)
        zoom = OvSettings::applicationParam(OvSettingsKey::ZoomDPI).toDouble(&ok);
    // A zero, negative or absurd factor would collapse or explode every layout.
    if (!ok || !(zoom >= 0.5 && zoom <= 4.0))
        return 1.0;
    return zoom;
}

QString OvResourceMgr::applicationIconPath()
{
    return productResourceRoot() + "/icons/discwright.png";
}

QString OvResourceMgr::applicationLargeIconPath()
{
    return productResourceRoot() + "/icons/discwright_large.png";
}

QString OvResourceMgr::previewInitPictruePath()
{
    return productResourceRoot() + "/preview/preview_init.png";
}

QString OvResourceMgr::previewAudioPicturePath()
{
    return productResourceRoot() + "/preview/preview_audio.png";
}

QStringList OvResourceMgr::installSkins()
{
    QStringList skins;
    const QDir dir(skinsDir());
    for (const QString &name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        if (QFile::exists(dir.filePath(name + "/style.qss")))
            skins << name;
    }
    return skins;
}

QString OvResourceMgr::currentSkin()
{
    return s_currentSkin;
}

QString OvResourceMgr::skinStyleSheet(const QString &name)
{
    if (!isPlainName(name))
        return QString();
    const QString folder = skinsDir() + "/" + name;
    QFile file(folder + "/style.qss");
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    QString sheet = QString::fromUtf8(file.readAll());
    sheet.replace("${SKIN}", folder);
    sheet.replace("${RESOURCES}", productResourceRoot());
    return sheet;
}

bool OvResourceMgr::setCurrentSkin(const QString &name)
{
    const QString sheet = skinStyleSheet(name);
    if (sheet.isNull())
        return false;
    if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance()))
        app->setStyleSheet(sheet);
    s_currentSkin = name;
    emit instance()->skinChanged(name);
    return true;
}

QStringList OvResourceMgr::installLanguages()
{
    QStringList languages{"en"};
    const QDir dir(translationsDir());
    for (const QFileInfo &file : dir.entryInfoList({"discwright_*.qm"}, QDir::Files, QDir::Name)) {
        const QString code = file.completeBaseName().mid(int(qstrlen("discwright_")));
        if (!languages.contains(code))
            languages << code;
    }
    return languages;
}

QString OvResourceMgr::currentLanguage()
{
    return s_currentLanguage;
}

bool OvResourceMgr::setCurrentLanguage(const QString &code)
{
    if (!isPlainName(code))
        return false;
    QTranslator *translator = nullptr;
    if (code != "en") {
        translator = new QTranslator(instance());
        if (!translator->load("discwright_" + code, translationsDir())) {
            delete translator;
            return false;
        }
    }
    if (s_translator) {
        QCoreApplication::removeTranslator(s_translator);
        delete s_translator;
    }
    s_translator = translator;
    if (s_translator)
        QCoreApplication::installTranslator(s_translator);
    s_currentLanguage = code;
    emit instance()->languageChanged(code);
    return true;
}
