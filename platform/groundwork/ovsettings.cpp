/*
 * Keeps the process's settings in one INI file, which is opened on first use and shared through
 * s_settings. The named getters and setters go through applicationParam() and
 * setApplicationParam(); these lock s_mutex and then reach the file through store(). The mutex is
 * not recursive, so code that already holds it must call store() directly, because calling another
 * accessor would deadlock. setSettingsFile() closes the current file, and the next access opens
 * the newly chosen one.
 */
#include "ovsettings.h"

#include <QDir>
#include <QMutex>
#include <QSettings>
#include <QStandardPaths>

#include <memory>

namespace {

QMutex s_mutex;
// Null until the first access and again after setSettingsFile(); guarded by s_mutex, like
// s_overridePath.
std::unique_ptr<QSettings> s_settings;
QString s_overridePath;

QString defaultSettingsPath()
{
    // Read only while store() opens a file, so a later change of the variable has no effect until
    // setSettingsFile() has closed the store.
    const QString fromEnv = qEnvironmentVariable("DISCWRIGHT_SETTINGS_FILE");
    if (!fromEnv.isEmpty())
        return fromEnv;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           "/Discwright/Discwright.ini";
}

const QStringList &snapshotFormats()
{
    // Compared case-sensitively: "PNG" is accepted, "png" is not.
    static const QStringList formats{"BMP", "PNG", "JPEG"};
    return formats;
}

} // namespace

OvSettings *OvSettings::instance()
{
    static OvSettings settings;
    return &settings;
}

// The reference is good only while the lock is held, since setSettingsFile() destroys the object
// behind it.
QSettings &OvSettings::store()
{
    // Callers hold s_mutex.
    if (!s_settings) {
        const QString path = s_overridePath.isEmpty() ? defaultSettingsPath() : s_overridePath;
        s_settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
    }
    return *s_settings;
}

void OvSettings::setSettingsFile(const QString &path)
{
    QMutexLocker lock(&s_mutex);
    if (s_settings)
        s_settings->sync();
    // With the pointer null, the next store() call picks the path afresh; changing s_overridePath
    // alone would leave the old file in use.
    s_settings.reset();
    s_overridePath = path;
}

QString OvSettings::settingsFile()
{
    QMutexLocker lock(&s_mutex);
    return store().fileName();
}

QVariant OvSettings::applicationParam(const QString &key, const QVariant &defaultValue)
{
    QMutexLocker lock(&s_mutex);
    return store().value(key, defaultValue);
}

void OvSettings::setApplicationParam(const QString &key, const QVariant &value)
{
    QMutexLocker lock(&s_mutex);
    store().setValue(key, value);
    store().sync();
}

bool OvSettings::contains(const QString &key)
{
    QMutexLocker lock(&s_mutex);
    return store().contains(key);
}

void OvSettings::removeApplicationParam(const QString &key)
{
    QMutexLocker lock(&s_mutex);
    store().remove(key);
    store().sync();
}

QString OvSettings::currentLanguage(const QString &defaultLanguage)
{
    const QString code = applicationParam(OvSettingsKey::Language).toString();
    // A stored empty text counts as unset, so setCurrentLanguage("") brings back the caller's
    // default.
    return code.isEmpty() ? defaultLanguage : code;
}

void OvSettings::setCurrentLanguage(const QString &code)
{
    setApplicationParam(OvSettingsKey::Language, code);
}

QString OvSettings::currentSkin(const QString &defaultSkin)
{
    const QString skin = applicationParam(OvSettingsKey::Skin).toString();
    return skin.isEmpty() ? defaultSkin : skin;
}

void OvSettings::setCurrentSkin(const QString &name)
{
    setApplicationParam(OvSettingsKey::Skin, name);
}

QString OvSettings::outputDocumentDir()
{
    return applicationParam(OvSettingsKey::OutputDocumentDir).toString();
}

void OvSettings::setOutputDocumentDir(const QString &dir)
{
    setApplicationParam(OvSettingsKey::OutputDocumentDir, dir);
}

QString OvSettings::defaultOutputRootDir()
{
    const QString videos = QStandardPaths::writableLocation(QStandardPaths::MoviesLocation);
    return videos.isEmpty() ? QDir::homePath() : videos;
}

QString OvSettings::snapshotDir()
{
    const QString dir = applicationParam(OvSettingsKey::SnapshotDir).toString();
    return dir.isEmpty() ? defaultSnapshotDir() : dir;
}

void OvSettings::setSnapshotDir(const QString &dir)
{
    setApplicationParam(OvSettingsKey::SnapshotDir, dir);
}

QString OvSettings::defaultSnapshotDir()
{
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return pictures.isEmpty() ? QDir::homePath() : pictures;
}

QString OvSettings::snapshotFormat()
{
    const QString format = applicationParam(OvSettingsKey::SnapshotFormat).toString();
    // The file can be edited by hand, so the value is checked on reading too: a missing entry or
    // "png" gives "PNG".
    return snapshotFormats().contains(format) ? format : QStringLiteral("PNG");
}

void OvSettings::setSnapshotFormat(const QString &format)
{
    // Anything else would make QImage::save fail silently later; keep the stored value valid.
    if (snapshotFormats().contains(format))
        setApplicationParam(OvSettingsKey::SnapshotFormat, format);
}

QString OvSettings::ffpresetDir()
{
    const QString dir = applicationParam(OvSettingsKey::FfpresetDir).toString();
    if (!dir.isEmpty())
        return dir;
    // Only the path is built here; the folder is not created.
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/ffpresets";
}

bool OvSettings::appAutoUpdateEnabled()
{
    return applicationParam(OvSettingsKey::AutoUpdateEnabled, false).toBool();
}

void OvSettings::setAppAutoUpdateEnabled(bool enabled)
{
    setApplicationParam(OvSettingsKey::AutoUpdateEnabled, enabled);
}

int OvSettings::appUpdateCheckInterval()
{
    const int days = applicationParam(OvSettingsKey::UpdateCheckInterval, 7).toInt();
    // Text that is no number becomes 0 in toInt() and so ends as 7, as does an unlisted count such
    // as 14.
    return (days == 1 || days == 7 || days == 30) ? days : 7;
}

void OvSettings::setAppUpdateCheckInterval(int days)
{
    // Any other count is ignored and the stored interval stays as it was.
    if (days == 1 || days == 7 || days == 30)
        setApplicationParam(OvSettingsKey::UpdateCheckInterval, days);
}
