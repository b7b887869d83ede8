/*
 * Keeps menu overrides in a map keyed by template path and hands them out by reference. An editor
 * changes a clone, and commit() swaps the clone's records in and deletes it. For the process-wide
 * store, commit() also brings the templates' custom files into line.
 */
#include "customdvdmenu.h"

#include "customtempaltexmlparse.h"

#include <QSet>

CCustomDVDMenu *CCustomDVDMenu::instance()
{
    static CCustomDVDMenu *store = new CCustomDVDMenu;
    return store;
}

CCustomMenuSetting &CCustomDVDMenu::getSetting(const QString &templatePath)
{
    // The lookup inserts a default record for an unknown path, so hasSetting() answers true
    // afterwards.
    return m_settings[templatePath];
}

bool CCustomDVDMenu::hasSetting(const QString &templatePath) const
{
    return m_settings.contains(templatePath);
}

void CCustomDVDMenu::removeSetting(const QString &templatePath)
{
    m_settings.remove(templatePath);
}

void CCustomDVDMenu::copyFrom(const CCustomDVDMenu &other)
{
    if (&other == this)
        return;
    for (auto it = other.m_settings.cbegin(); it != other.m_settings.cend(); ++it)
        getSetting(it.key()) = it.value();
}

CCustomDVDMenu *CCustomDVDMenu::clone() const
{
    auto *store = new CCustomDVDMenu;
    store->copyFrom(*this);
    return store;
}

bool CCustomDVDMenu::commit(CCustomDVDMenu *other)
{
    if (!other || other == this)
        return other == this;
    // Keys from both sides are gathered before the swap. A template missing from the clone then
    // yields a default record below, whose empty strings make storeTemplateChoice() remove its
    // file.
    QSet<QString> touched(m_settings.keyBegin(), m_settings.keyEnd());
    for (auto it = other->m_settings.cbegin(); it != other->m_settings.cend(); ++it)
        touched.insert(it.key());
    m_settings = other->m_settings;
    delete other;
    // The background choices of the process-wide store outlive the run in the custom files.
    if (this == instance()) {
        for (const QString &templatePath : std::as_const(touched)) {
            const CCustomMenuSetting setting = m_settings.value(templatePath);
            CustomTempalteXmlParse::storeTemplateChoice(templatePath, setting.strBgImage,
                                                        setting.strBgMusic);
        }
    }
    return true;
}
