#pragma once

#include "groundwork_global.h"

#include <QObject>
#include <QStringList>

//! Where the product's files are: resources shipped with it (skins, pictures, menu
//! templates, translations) and the user's data folder. Applies skins and languages.
//! Every accessor is static, so both call forms (with and without instance()) work.
class GROUNDWORK_EXPORT OvResourceMgr : public QObject
{
    Q_OBJECT

public:
    static OvResourceMgr *instance();

    //! $DISCWRIGHT_RESOURCE_ROOT when set, else <application dir>/../share/discwright/resources.
    static QString productResourceRoot();
    //! The user's data folder (custom templates and the like); made when missing.
    static QString productDataDir();
    static QString dataDir() { return productDataDir(); }
    //! A folder whose existence switches on diagnostic output ($DISCWRIGHT_TEST_OUTPUT_DIR,
    //! else <data dir>/testoutput); it is never created here.
    static QString testOutputDir();

    //! The factor pixel sizes are multiplied by. Qt 6 scales for high-DPI screens itself, so
    //! this is 1.0 unless $DISCWRIGHT_ZOOM_DPI or the "Groundwork/zoomDPI" setting says otherwise.
    static double getZoomDPI();

    static QString applicationIconPath();
    static QString applicationLargeIconPath();
    //! The still picture shown while no preview runs.
    static QString previewInitPictruePath();
    //! The still picture shown while an audio-only title plays.
    static QString previewAudioPicturePath();

    //! Skins are folders under <resource root>/skins holding a "style.qss".
    static QStringList installSkins();
    static QString currentSkin();
    //! Applies the skin's style sheet to the application; false when it has none.
    static bool setCurrentSkin(const QString &name);
    //! Skin style sheets name pictures as "${SKIN}/x.png" or "${RESOURCES}/x.png".
    static QString skinStyleSheet(const QString &name);

    //! Language codes with a translation under <resource root>/translations, "en" always.
    static QStringList installLanguages();
    static QString currentLanguage();
    //! Installs the translation for code ("en" needs none); widgets get LanguageChange.
    static bool setCurrentLanguage(const QString &code);

signals:
    void skinChanged(const QString &name);
    void languageChanged(const QString &code);

private:
    OvResourceMgr() = default;
};
