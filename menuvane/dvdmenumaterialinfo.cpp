/*
 * Scans the product's menu folder for template categories, frame sets and button sets, and tells
 * where the templates of a category lie. The constructor runs one scan, which also sorts the
 * categories for display, and update() empties the lists and scans again. A scan appends to the
 * category list, so that list has to be empty beforehand. The online folder is read at scan time
 * for the lists, but afresh on each call of categoryFolder(), so a folder set later is listed only
 * after update().
 */
#include "dvdmenumaterialinfo.h"

#include "dvdmenuinfo.h"
#include "menuvaneconstants.h"

#include <ovresourcemgr.h>

#include <QDir>
#include <QFileInfo>

using namespace Menuvane;

CDVDMenuMaterialInfo *CDVDMenuMaterialInfo::m_pInstance = nullptr;

CDVDMenuMaterialInfo *CDVDMenuMaterialInfo::instance()
{
    if (!m_pInstance)
        m_pInstance = new CDVDMenuMaterialInfo;
    return m_pInstance;
}

CDVDMenuMaterialInfo::CDVDMenuMaterialInfo(QObject *parent) : QObject(parent)
{
    initMaterialsDirs();
}

CDVDMenuMaterialInfo::~CDVDMenuMaterialInfo() = default;

QString CDVDMenuMaterialInfo::menuDir() const
{
    return OvResourceMgr::productResourceRoot() + "/menus";
}

QString CDVDMenuMaterialInfo::templatesDir() const
{
    return menuDir() + "/templates";
}

QString CDVDMenuMaterialInfo::framesDir() const
{
    return menuDir() + "/frames";
}

QString CDVDMenuMaterialInfo::buttonsDir() const
{
    return menuDir() + "/buttons";
}

namespace {

// The entries of a material folder: its .rcc packages when it holds any, else its folders.
QStringList packagesOrFolders(const QString &folder)
{
    const QDir dir(folder);
    // Packages win over folders: with one package and three folders, only the package is returned.
    const QStringList packages =
        dir.entryList(QStringList{QString("*.") + FileName::PackageSuffix}, QDir::Files);
    if (!packages.isEmpty())
        return packages;
    return dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

QStringList CDVDMenuMaterialInfo::setEntries(const QString &folder)
{
    if (!QDir(folder).exists())
        return {};
    return packagesOrFolders(folder);
}

void CDVDMenuMaterialInfo::initMaterialsDirs()
{
    const QDir templates(templatesDir());
    if (templates.exists()) {
        for (const QString &entry : templates.entryList()) {
            if (entry == "." || entry == "..")
                continue;
            const QDir category(templates.filePath(entry));
            // An unfiltered entryList() also returns "." and "..", so a size above 2 means the
            // category holds at least one real entry. Empty categories are not listed.
            if (QFileInfo(templates.filePath(entry)).isDir() && category.entryList().size() > 2)
                m_templateDirs.append(entry);
        }
    }
    if (!CDVDMenuInfo::getOtherTemplatesDir().isEmpty())
        m_templateDirs.append(Category::Online);
    // Has to come after the Online entry is added, as it orders what the list holds at this
    // moment.
    sortTemplates();
    m_frameDirs = setEntries(framesDir());
    m_buttonDirs = setEntries(buttonsDir());
}

// Puts the known categories first in their fixed order, then the rest as scanned, then Other and
// the user templates. City, Other, Animal becomes Animal, City, Other.
void CDVDMenuMaterialInfo::sortTemplates()
{
    m_sortedTemplateDirs.clear();
    const QStringList known{Category::Animal, Category::Scenery, Category::Festival,
                            Category::Plant, Category::City};
    for (const QString &name : known) {
        if (m_templateDirs.contains(name))
            m_sortedTemplateDirs.append(name);
    }
    for (const QString &name : std::as_const(m_templateDirs)) {
        if (!known.contains(name) && name != Category::Other &&
            name != Category::UserTemplatesFolder)
            m_sortedTemplateDirs.append(name);
    }
    if (m_templateDirs.contains(Category::Other))
        m_sortedTemplateDirs.append(Category::Other);
    // The label is listed in place of the folder name; categoryFolder() turns it back.
    if (m_templateDirs.contains(Category::UserTemplatesFolder))
        m_sortedTemplateDirs.append(Category::UserTemplatesLabel);
    const int online = m_sortedTemplateDirs.indexOf(Category::Online);
    // Online goes to the end and the entry that was last takes its place.
    if (!CDVDMenuInfo::getOtherTemplatesDir().isEmpty() && online >= 0)
        m_sortedTemplateDirs.swapItemsAt(online, m_sortedTemplateDirs.size() - 1);
}

QString CDVDMenuMaterialInfo::categoryFolder(const QString &category)
{
    if (category == Category::Online)
        return CDVDMenuInfo::getOtherTemplatesDir();
    // These names do not denote a direct subfolder; the empty result makes getTemplates() report
    // no templates.
    if (category.isEmpty() || category == "." || category == ".." || category.contains('/'))
        return QString();
    // The user-templates category is listed under its label; its folder has another name.
    const QString folder = category == Category::UserTemplatesLabel
                               ? QString(Category::UserTemplatesFolder)
                               : category;
    return instance()->templatesDir() + "/" + folder;
}

int CDVDMenuMaterialInfo::getTemplates(QString category, QStringList *templates)
{
    if (!templates)
        return 0;
    // Cleared first, so a category without a folder gives an empty list and 0 instead of leftovers
    // from an earlier call.
    templates->clear();
    const QString folder = categoryFolder(category);
    if (!folder.isEmpty() && QDir(folder).exists())
        *templates = packagesOrFolders(folder);
    return templates->size();
}

void CDVDMenuMaterialInfo::update()
{
    m_templateDirs.clear();
    m_sortedTemplateDirs.clear();
    m_frameDirs.clear();
    m_buttonDirs.clear();
    initMaterialsDirs();
}
