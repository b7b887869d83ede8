#pragma once

#include "menuvane_global.h"

#include <QColor>
#include <QFont>
#include <QMap>
#include <QString>

//! The user's changes to one menu template.
struct MENUVANE_EXPORT CCustomMenuSetting
{
    QString strBgImage;
    QString strButtonSet;
    QString strFrameSet;
    QString strBgMusic;
    int nTitleFontSize = -1;
    QColor titleColor;
    int nCaptionFontSize = -1;
    QColor captionColor;
    QFont titleFont;
    QFont captionFont;
    bool bTitleFontSet = false;
    bool bCaptionFontSet = false;
    QString strCaptionText;
    //! Keyed page index * 100 + slot index.
    QMap<int, QString> mapTitleTexts;
};

//! Per-template memory of the user's menu changes for the life of the process. The editor
//! works on a clone and commits it when the user saves.
class MENUVANE_EXPORT CCustomDVDMenu
{
public:
    CCustomDVDMenu() = default;

    //! The process-wide store, made on first use.
    static CCustomDVDMenu *instance();

    //! The template's record; made with "nothing changed" values when missing.
    CCustomMenuSetting &getSetting(const QString &templatePath);
    bool hasSetting(const QString &templatePath) const;
    void removeSetting(const QString &templatePath);
    //! Every record of other overwrites this store's record of the same template.
    void copyFrom(const CCustomDVDMenu &other);
    //! A new store (owned by the caller) holding copies of every record.
    CCustomDVDMenu *clone() const;
    //! Takes over the records of other, which began as a clone of this store, and deletes it.
    //! Records removed from the clone go here too, so restored defaults stay restored.
    bool commit(CCustomDVDMenu *other);

    QStringList templates() const { return m_settings.keys(); }

private:
    QMap<QString, CCustomMenuSetting> m_settings;
};
