#pragma once

#include "groundwork_global.h"

#include <QString>
#include <QVariant>

class QSettings;

//! Keys of the settings Groundwork keeps for itself ("Group/name").
namespace OvSettingsKey {
inline constexpr char Language[] = "Groundwork/language";
inline constexpr char Skin[] = "Groundwork/skin";
inline constexpr char OutputDocumentDir[] = "Groundwork/outputDocumentDir";
inline constexpr char SnapshotDir[] = "Groundwork/snapshotDir";
inline constexpr char SnapshotFormat[] = "Groundwork/snapshotFormat";
inline constexpr char FfpresetDir[] = "Groundwork/ffpresetDir";
inline constexpr char AutoUpdateEnabled[] = "Groundwork/autoUpdateEnabled";
inline constexpr char UpdateCheckInterval[] = "Groundwork/updateCheckInterval";
inline constexpr char ZoomDPI[] = "Groundwork/zoomDPI";
inline constexpr char WindowGeometry[] = "Groundwork/windowGeometry";
} // namespace OvSettingsKey

//! The application's settings, one INI file. Every accessor is static, so both
//! OvSettings::snapshotDir() and OvSettings::instance()->snapshotDir() read the same store.
//! Values are written at once (synced), so they survive a crash and are seen by later runs.
//! QByteArray values (whole records) come back byte for byte.
class GROUNDWORK_EXPORT OvSettings
{
public:
    static OvSettings *instance();

    //! Points the store at another INI file (tests use a temporary file); an empty path returns
    //! to the default: $DISCWRIGHT_SETTINGS_FILE, else <config dir>/Discwright/Discwright.ini.
    static void setSettingsFile(const QString &path);
    static QString settingsFile();

    static QVariant applicationParam(const QString &key, const QVariant &defaultValue = QVariant());
    static void setApplicationParam(const QString &key, const QVariant &value);
    static bool contains(const QString &key);
    static void removeApplicationParam(const QString &key);

    static QString currentLanguage(const QString &defaultLanguage);
    static void setCurrentLanguage(const QString &code);
    static QString currentSkin(const QString &defaultSkin);
    static void setCurrentSkin(const QString &name);

    //! The work folder for intermediate files; may be empty when none was chosen.
    static QString outputDocumentDir();
    static void setOutputDocumentDir(const QString &dir);
    static QString defaultOutputRootDir();

    static QString snapshotDir();
    static void setSnapshotDir(const QString &dir);
    static QString defaultSnapshotDir();
    //! "BMP", "PNG" or "JPEG", exactly in that case.
    static QString snapshotFormat();
    static void setSnapshotFormat(const QString &format);

    static QString ffpresetDir();

    static bool appAutoUpdateEnabled();
    static void setAppAutoUpdateEnabled(bool enabled);
    //! Days between update checks: 1, 7 or 30.
    static int appUpdateCheckInterval();
    static void setAppUpdateCheckInterval(int days);

private:
    OvSettings() = default;
    static QSettings &store();
};
