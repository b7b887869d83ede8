/*
 * Builds and maintains the pages of a disc menu from a template, the list of title pictures and
 * the user's overrides. setTemplate() loads the overrides and then builds the pages; the override
 * setters change existing pages and also remember the value, which applyCustomSettings() puts on
 * pages made later. Adding or deleting a title adjusts the last page, while replacing a picture
 * rebuilds them all. The menu owns its pages and up to three template readers (template, button
 * set, frame set), and pages merely borrow the readers. saveCustomSettings() and
 * loadCustomSetting() exchange the overrides with the store of per-template records.
 */
#include "dvdmenuinfo.h"

#include "customdvdmenu.h"
#include "customtempaltexmlparse.h"
#include "dvdmenumaterialinfo.h"
#include "dvdsinglemenuinfo.h"
#include "menuvaneconstants.h"
#include "templatexmlparse.h"

#include <QFileInfo>

using namespace Menuvane;

QString CDVDMenuInfo::m_gOtherTempDir;
// Shared by all menus and read when a reader is deleted, so a change also affects readers made
// earlier.
bool CDVDMenuInfo::m_gDeleteTemplateResource = true;

CDVDMenuInfo::CDVDMenuInfo()
    : m_nLoopDuration(Limit::DefaultLoopDuration), m_pCustomMenu(CCustomDVDMenu::instance())
{
    // The first entry of the Animal category becomes the default template, provided it exists on
    // disk. Nothing is built yet; that waits for setTemplate() or the first title picture.
    CDVDMenuMaterialInfo *materials = CDVDMenuMaterialInfo::instance();
    QStringList entries;
    if (materials->getTemplates(Category::Animal, &entries) > 0) {
        const QString path = QString(Category::Animal) + "/" + entries.first();
        if (QFileInfo::exists(materials->getTemplateRootDir() + "/" + path))
            m_strTemplate = path;
    }
}

CDVDMenuInfo::~CDVDMenuInfo()
{
    // Pages go before the readers they point to.
    clear();
    deleteParse(m_pTemplateParse);
    deleteParse(m_pBtnTemplateParse);
    deleteParse(m_pFrmTemplateParse);
}

void CDVDMenuInfo::setOtherTemplatesDir(const QString &folder)
{
    m_gOtherTempDir = folder;
}

QString CDVDMenuInfo::getOtherTemplatesDir()
{
    return m_gOtherTempDir;
}

void CDVDMenuInfo::setDeleteTemplateResource(bool deleteResource)
{
    m_gDeleteTemplateResource = deleteResource;
}

// Deletes one of the menu's readers and sets the member passed in to null, which lets callers test
// the pointer afterwards. A null reader is accepted and ignored.
void CDVDMenuInfo::deleteParse(CTemplateXmlParse *&parse)
{
    if (!parse)
        return;
    // Pages must not keep a reader that is going away.
    for (CDVDSingleMenuInfo *page : std::as_const(m_listPages))
        page->dropParse(parse);
    parse->setDeleteResource(m_gDeleteTemplateResource);
    delete parse;
    parse = nullptr;
}

// Makes a reader for the current aspect ratio, which therefore has to be set beforehand. The
// caller owns the result and gets a reader even when the path could not be loaded; build() does
// its own loading because it needs that answer.
CTemplateXmlParse *CDVDMenuInfo::makeParse(const QString &templatePath) const
{
    auto *parse = new CTemplateXmlParse;
    parse->setTemplatePath(templatePath, m_nAspectRatio);
    return parse;
}

void CDVDMenuInfo::setOutput(COOutput *video, COOutput *audio)
{
    // The outputs are merely remembered; the destructor does not delete them.
    m_pVideoOutput = video;
    m_pAudioOutput = audio;
}

void CDVDMenuInfo::clearIntroMovie()
{
    m_strIntroMovie = "";
    m_bIntroMovieChanged = false;
}

void CDVDMenuInfo::release(CDVDMenuInfo *other)
{
    delete other;
}

void CDVDMenuInfo::setTemplate(const QString &templatePath)
{
    // The same path is skipped only while the menu is built. After clear(), or after a build whose
    // template failed to load, it is tried again.
    if (m_bBuilt && templatePath == m_strTemplate)
        return;
    m_strTemplate = templatePath;
    // The overrides must be loaded before build(), which applies them to each new page. Loading
    // also discards overrides of the previous template that were not saved.
    loadCustomSetting();
    clear();
    build();
}

// Makes a page that is not yet in the page list; the caller appends it. The page is told the total
// page count, so m_nPages must already include it.
CDVDSingleMenuInfo *CDVDMenuInfo::newPage(int index, int titleCount)
{
    auto *page = new CDVDSingleMenuInfo(this);
    page->setIndex(index, m_nPages);
    page->setTitleCount(titleCount);
    page->setAspectRatio(m_nAspectRatio);
    page->setResolution(m_nWidth, m_nHeight);
    page->setTemplateParse(m_pTemplateParse);
    return page;
}

// Makes all pages for the current template and titles. It appends to the page list, so clear() has
// to come first. If the template cannot be loaded, there are no pages and m_bBuilt stays false.
void CDVDMenuInfo::build()
{
    deleteParse(m_pTemplateParse);
    m_pTemplateParse = new CTemplateXmlParse;
    if (!m_pTemplateParse->setTemplatePath(m_strTemplate, m_nAspectRatio))
        return;
    m_strTemplateName = m_pTemplateParse->getTemplateName();
    m_nTitlesPerPage = m_pTemplateParse->getTitlesCount();
    // Guards the divisions below against a template without title slots, which counts as built but
    // has no pages.
    if (m_nTitlesPerPage > 0) {
        const int titles = m_listThumbnails.size();
        // Rounds up: with 6 slots per page, 13 titles give (6 + 13 - 1) / 6 = 3 pages and a
        // remainder of 1, so the pages hold 6, 6 and 1 titles. With 12 titles there are 2 pages
        // and the remainder 0 means the last one is full. No titles give no pages.
        m_nPages = (m_nTitlesPerPage + titles - 1) / m_nTitlesPerPage;
        const int remainder = titles % m_nTitlesPerPage;
        for (int index = 0; index < m_nPages; ++index) {
            const bool last = index == m_nPages - 1;
            CDVDSingleMenuInfo *page =
                newPage(index, last && remainder != 0 ? remainder : m_nTitlesPerPage);
            applyCustomSettings(page);
            m_listPages.append(page);
        }
        if (!m_listThumbnails.isEmpty())
            sortThumbnailes();
    }
    m_bBuilt = true;
}

// Drops the pages but keeps the readers, the title pictures and the overrides, so build() can
// follow directly.
void CDVDMenuInfo::clear()
{
    qDeleteAll(m_listPages);
    m_listPages.clear();
    m_nPages = 0;
    m_bBuilt = false;
}

void CDVDMenuInfo::setAspectRatio(int aspect)
{
    if (aspect == m_nAspectRatio)
        return;
    m_nAspectRatio = aspect;
    // Noted now because deleteParse() sets the pointer to null. A menu that had no template reader
    // does not get one here.
    const bool hadTemplate = m_pTemplateParse != nullptr;
    deleteParse(m_pTemplateParse);
    if (hadTemplate)
        m_pTemplateParse = makeParse(m_strTemplate);
    // A reader is bound to the aspect ratio it was loaded with, so those in use are replaced by
    // new ones for the same paths.
    if (m_pBtnTemplateParse) {
        deleteParse(m_pBtnTemplateParse);
        m_pBtnTemplateParse = makeParse(m_strButtonSet);
    }
    if (m_pFrmTemplateParse) {
        deleteParse(m_pFrmTemplateParse);
        m_pFrmTemplateParse = makeParse(m_strFrameSet);
    }
    for (CDVDSingleMenuInfo *page : std::as_const(m_listPages)) {
        // deleteParse() took the old readers away from the pages. The template reader is set first
        // and the overrides, including the new button and frame readers, go on top of it.
        page->setTemplateParse(m_pTemplateParse);
        applyCustomSettings(page);
    }
}

void CDVDMenuInfo::setResolution(int width, int height)
{
    m_nWidth = width;
    m_nHeight = height;
    for (CDVDSingleMenuInfo *page : std::as_const(m_listPages))
        page->setResolution(width, height);
}

// Deals the title pictures out to the pages again from the start. The running index carries on
// from page to page: with pages of 6, 6 and 1 titles, the second page starts at picture 6 and the
// third gets picture 12. Each page is emptied first, so pictures do not pile up on repeated calls.
void CDVDMenuInfo::sortThumbnailes()
{
    int next = 0;
    for (CDVDSingleMenuInfo *page : std::as_const(m_listPages)) {
        page->clearThumbnails();
        for (int slot = 0; slot < page->getTitleCount() && next < m_listThumbnails.size(); ++slot)
            page->addThumbnail(&m_listThumbnails.at(next++));
        page->sortThumbnails();
    }
}

void CDVDMenuInfo::addTitleThumbnails(QImage *image)
{
    if (!image)
        return;
    m_listThumbnails.append(*image);
    // Without pictures build() makes no pages, so the first title needs a full build. Later titles
    // extend the existing pages in place.
    if (m_listThumbnails.size() == 1) {
        clear();
        build();
        return;
    }
    updateAddTitle(image);
}

// Extends the pages by one title whose picture is already in the list. A free slot on the last
// page is used first; otherwise a new page with one title is added. With no pages, as after a
// failed build, nothing happens.
void CDVDMenuInfo::updateAddTitle(QImage *image)
{
    if (m_listPages.isEmpty())
        return;
    CDVDSingleMenuInfo *last = m_listPages.last();
    if (last->getTitleCount() < m_nTitlesPerPage) {
        last->addTitle();
        last->addThumbnail(image);
        last->sortThumbnails();
    } else {
        // The old count is the new page's index, and the raised count is what newPage() passes on.
        // With two full pages the new one gets index 2 of 3.
        const int index = m_nPages++;
        CDVDSingleMenuInfo *page = newPage(index, 1);
        m_listPages.append(page);
        page->addThumbnail(image);
        page->sortThumbnails();
        // The former last page now has a page after it, so it gains the buttons leading there.
        // updatedeleteTitle() takes them off again.
        last->addButton(ControlType::Next);
        last->addButton(ControlType::Last);
        applyCustomSettings(page);
    }
    // Needed in both cases: the page has just gained a title slot or two buttons that do not carry
    // the user's overrides yet.
    applyCustomSettings(last);
}

void CDVDMenuInfo::updateTitleThumbnails(QImage *image, int index)
{
    if (!image || index < 0 || index >= m_listThumbnails.size())
        return;
    m_listThumbnails[index] = *image;
    clear();
    build();
}

void CDVDMenuInfo::deleteTitleThumbnails(int index)
{
    if (index < 0 || index >= m_listThumbnails.size())
        return;
    m_listThumbnails.removeAt(index);
    // Without titles there are no pages to adjust. The next picture added is then the first one
    // again and triggers a full build.
    if (m_listThumbnails.isEmpty()) {
        clear();
        return;
    }
    updatedeleteTitle();
}

// Shrinks the pages after a picture has left the list, so the size tested here is the new one.
void CDVDMenuInfo::updatedeleteTitle()
{
    if (m_listPages.isEmpty() || m_nTitlesPerPage <= 0)
        return;
    // With 6 slots per page, going from 12 to 11 titles leaves 11 % 6 = 5, so the last page loses
    // a slot. Going from 13 to 12 leaves 0: the last page held just the one title and is removed
    // whole.
    if (m_listThumbnails.size() % m_nTitlesPerPage != 0) {
        m_listPages.last()->deleteTitle();
    } else {
        delete m_listPages.takeLast();
        --m_nPages;
        if (!m_listPages.isEmpty()) {
            m_listPages.last()->deleteButton(ControlType::Next);
            m_listPages.last()->deleteButton(ControlType::Last);
        }
    }
    // The deleted picture may have been on an earlier page, which moves each later picture up by
    // one, across page borders too.
    sortThumbnailes();
}

void CDVDMenuInfo::moveTitleThumbnails(int from, int to)
{
    const int count = m_listThumbnails.size();
    if (count < 2 || from < 0 || to < 0 || from >= count || to >= count)
        return;
    m_listThumbnails.move(from, to);
    // The page sizes stay as they are, but the pictures between the two positions shift, possibly
    // on several pages, so all are dealt out again.
    sortThumbnailes();
}

void CDVDMenuInfo::clearAllTitleThumbnails()
{
    clear();
    // The slot count returns with the build that the next added picture triggers.
    m_nTitlesPerPage = 0;
    m_nPages = 0;
    m_listThumbnails.clear();
}

void CDVDMenuInfo::setBgImage(const QString &path)
{
    for (CDVDSingleMenuInfo *page : std::as_const(m_listPages)) {
        // Clearing the choice brings the template's own picture back.
        const CTemplateXmlParse *parse = page->getTemplateParse();
        // The template picture comes from the page's own reader; a page without one gets the empty
        // path. The stored choice remains empty, so pages made later keep the template's picture
        // as well.
        const QString picture = path.isEmpty() && parse ? parse->getBackgroundImage() : path;
        page->setBackgroundImage(picture, false);
    }
    m_strBgImage = path;
}

// Like the other override setters, this changes the existing pages and remembers the value for
// later ones. The per-template store learns of it in saveCustomSettings().
void CDVDMenuInfo::setBgMusic(const QString &path)
{
    for (CDVDSingleMenuInfo *page : std::as_const(m_listPages))
        page->setBackgroundMusic(path);
    m_strBgMusic = path;
}

void CDVDMenuInfo::setFont(const QFont &font, bool caption)
{
    for (CDVDSingleMenuInfo *page : std::as_const(m_listPages))
        page->setFont(font, caption);
    // A default QFont looks like any other font, so a flag records that one was chosen. Sizes use
    // -1 and colours an invalid QColor for "not chosen".
    if (caption) {
        m_captionFont = font;
        m_bCaptionFontSet = true;
    } else {
        m_titleFont = font;
        m_bTitleFontSet = true;
    }
}

void CDVDMenuInfo::setFontSize(int pointSize, bool caption)
{
    for (CDVDSingleMenuInfo *page : std::as_const(m_listPages))
        page->setFontSize(pointSize, caption);
    (caption ? m_nCaptionFontSize : m_nTitleFontSize) = pointSize;
}

void CDVDMenuInfo::setFontColor(const QColor &color, bool caption)
{
    for (CDVDSingleMenuInfo *page : std::as_const(m_listPages))
        page->setFontColor(color, caption);
    (caption ? m_captionColor : m_titleColor) = color;
}

void CDVDMenuInfo::setCaptionText(const QString &text)
{
    for (CDVDSingleMenuInfo *page : std::as_const(m_listPages))
        page->setCaptionText(text);
    m_strCaptionText = text;
}

void CDVDMenuInfo::setTitleText(const QString &text, int page, int slot)
{
    // The slot must stay below the stride or its key would belong to the next page: with a stride
    // of 100, page 2 slot 3 is key 203, but slot 100 would give 300, which is page 3 slot 0.
    if (page < 0 || slot < 0 || slot >= Limit::TitleTextKeyStride)
        return;
    // A text for a page that does not exist yet is still stored below and shown once
    // applyCustomSettings() runs for that page.
    if (page < m_listPages.size())
        m_listPages.at(page)->setTitleText(text, slot);
    m_mapTitleTexts.insert(page * Limit::TitleTextKeyStride + slot, text);
}

void CDVDMenuInfo::setBtnImage(const QString &templatePath)
{
    m_strButtonSet = templatePath;
    // The old reader is withdrawn from the pages before it is deleted, and the loop then gives
    // them the new one.
    deleteParse(m_pBtnTemplateParse);
    m_pBtnTemplateParse = makeParse(templatePath);
    for (CDVDSingleMenuInfo *page : std::as_const(m_listPages))
        page->setBtnTemplateParse(m_pBtnTemplateParse);
}

void CDVDMenuInfo::setFrameImage(const QString &templatePath)
{
    m_strFrameSet = templatePath;
    deleteParse(m_pFrmTemplateParse);
    m_pFrmTemplateParse = makeParse(templatePath);
    for (CDVDSingleMenuInfo *page : std::as_const(m_listPages))
        page->setFrmTemplateParse(m_pFrmTemplateParse);
}

// Puts the remembered overrides on one page. Values that mean "not chosen" are skipped, so the
// template's own values stay. It is run for new pages and again when a page gains elements or a
// new template reader.
void CDVDMenuInfo::applyCustomSettings(CDVDSingleMenuInfo *page)
{
    if (!page)
        return;
    if (!m_strBgImage.isEmpty())
        page->setBackgroundImage(m_strBgImage, true);
    if (!m_strBgMusic.isEmpty())
        page->setBackgroundMusic(m_strBgMusic);
    if (m_bTitleFontSet)
        page->setFont(m_titleFont, false);
    // The size follows the font so that a size chosen separately is applied on top of it. The
    // caption below keeps the same order.
    if (m_nTitleFontSize != -1)
        page->setFontSize(m_nTitleFontSize, false);
    if (m_titleColor.isValid())
        page->setFontColor(m_titleColor, false);
    if (m_bCaptionFontSet)
        page->setFont(m_captionFont, true);
    if (m_nCaptionFontSize != -1)
        page->setFontSize(m_nCaptionFontSize, true);
    if (!m_strCaptionText.isEmpty())
        page->setCaptionText(m_strCaptionText);
    // The map is sorted, so one page's texts are neighbours. With a stride of 100, page 2 covers
    // keys 200 to 299, and key 203 gives slot 203 % 100 = 3.
    const int firstKey = page->getIndex() * Limit::TitleTextKeyStride;
    for (auto it = m_mapTitleTexts.lowerBound(firstKey);
         it != m_mapTitleTexts.cend() && it.key() < firstKey + Limit::TitleTextKeyStride; ++it)
        page->setTitleText(it.value(), it.key() % Limit::TitleTextKeyStride);
    if (m_captionColor.isValid())
        page->setFontColor(m_captionColor, true);
    if (m_pBtnTemplateParse)
        page->setBtnTemplateParse(m_pBtnTemplateParse);
    if (m_pFrmTemplateParse)
        page->setFrmTemplateParse(m_pFrmTemplateParse);
}

void CDVDMenuInfo::saveCustomSettings()
{
    if (!m_pCustomMenu)
        return;
    // The record takes the overrides as they are now, so a change the user undid (music
    // switched off, caption emptied) does not come back with the template.
    CCustomMenuSetting &setting = m_pCustomMenu->getSetting(m_strTemplate);
    setting.strBgImage = m_strBgImage;
    setting.strBgMusic = m_strBgMusic;
    setting.strCaptionText = m_strCaptionText;
    setting.strButtonSet = m_strButtonSet;
    setting.strFrameSet = m_strFrameSet;
    setting.bTitleFontSet = m_bTitleFontSet;
    setting.titleFont = m_bTitleFontSet ? m_titleFont : QFont();
    setting.bCaptionFontSet = m_bCaptionFontSet;
    setting.captionFont = m_bCaptionFontSet ? m_captionFont : QFont();
    setting.nTitleFontSize = m_nTitleFontSize;
    setting.nCaptionFontSize = m_nCaptionFontSize;
    setting.titleColor = m_titleColor;
    setting.captionColor = m_captionColor;
    setting.mapTitleTexts = m_mapTitleTexts;
    // Changes made in a clone stay in memory until CCustomDVDMenu::commit() writes the files.
    if (m_pCustomMenu == CCustomDVDMenu::instance())
        writeCustomTemplateFile();
}

void CDVDMenuInfo::writeCustomTemplateFile() const
{
    // With both choices empty this removes the file, which is what reset() relies on.
    CustomTempalteXmlParse::storeTemplateChoice(m_strTemplate, m_strBgImage, m_strBgMusic);
}

void CDVDMenuInfo::loadCustomSetting()
{
    resetCustomSetting();
    if (!m_pCustomMenu)
        return;
    // Asked before getSetting(), which would insert an empty record and so hide the custom file on
    // the next load.
    if (!m_pCustomMenu->hasSetting(m_strTemplate)) {
        // Choices saved in an earlier run are kept in the template's custom file.
        CustomTempalteXmlParse file(1);
        if (file.parseCustomXml(m_strTemplate)) {
            // A choice counts only with state 1. An entry whose picture or music file has gone
            // reads as state 0, so the template's own is used. If a section is missing, value(0)
            // on the empty list gives 0 as well.
            if (file.getImageState().value(0) == 1)
                m_strBgImage = file.getBackGroundImage().value(0);
            if (file.getMusicState().value(0) == 1)
                m_strBgMusic = file.getBackgroundMusic().value(0);
        }
        return;
    }
    const CCustomMenuSetting &setting = m_pCustomMenu->getSetting(m_strTemplate);
    m_strBgImage = setting.strBgImage;
    m_strBgMusic = setting.strBgMusic;
    m_nTitleFontSize = setting.nTitleFontSize;
    m_nCaptionFontSize = setting.nCaptionFontSize;
    m_titleColor = setting.titleColor;
    m_captionColor = setting.captionColor;
    m_strCaptionText = setting.strCaptionText;
    m_mapTitleTexts = setting.mapTitleTexts;
    if (setting.bTitleFontSet) {
        m_titleFont = setting.titleFont;
        m_bTitleFontSet = true;
    }
    if (setting.bCaptionFontSet) {
        m_captionFont = setting.captionFont;
        m_bCaptionFontSet = true;
    }
    if (!setting.strButtonSet.isEmpty()) {
        m_strButtonSet = setting.strButtonSet;
        // Nothing leaks by overwriting the pointer, because resetCustomSetting() has already
        // deleted the old reader and set it to null. The pages receive the new one through
        // applyCustomSettings().
        m_pBtnTemplateParse = makeParse(m_strButtonSet);
    }
    if (!setting.strFrameSet.isEmpty()) {
        m_strFrameSet = setting.strFrameSet;
        m_pFrmTemplateParse = makeParse(m_strFrameSet);
    }
}

// Returns the remembered overrides to "not chosen". The pages keep what they show, apart from
// losing the button and frame readers deleted here; the template reader stays.
void CDVDMenuInfo::resetCustomSetting()
{
    m_nLoopDuration = Limit::DefaultLoopDuration;
    m_strBgImage = "";
    m_strBgMusic = "";
    m_strCaptionText = "";
    m_strButtonSet = "";
    m_strFrameSet = "";
    m_titleFont = QFont();
    m_captionFont = QFont();
    m_bTitleFontSet = false;
    m_bCaptionFontSet = false;
    m_titleColor = QColor();
    m_captionColor = QColor();
    m_nTitleFontSize = -1;
    m_nCaptionFontSize = -1;
    m_mapTitleTexts.clear();
    deleteParse(m_pBtnTemplateParse);
    deleteParse(m_pFrmTemplateParse);
}

void CDVDMenuInfo::reset()
{
    for (CDVDSingleMenuInfo *page : std::as_const(m_listPages))
        page->reset();
    resetCustomSetting();
    if (!m_pCustomMenu)
        return;
    // Removing the record makes the next load start from defaults. In a clone, the missing record
    // carries the reset into the original store on commit().
    m_pCustomMenu->removeSetting(m_strTemplate);
    // The overrides are empty by now, so this deletes the custom file. Otherwise the next load
    // would bring the old picture and music back.
    if (m_pCustomMenu == CCustomDVDMenu::instance())
        writeCustomTemplateFile();
}

// Takes over the settings and pages of another menu. Pages are appended, so the own list must be
// empty beforehand, as both callers ensure. Title pictures, the intro movie and the override store
// are not included.
void CDVDMenuInfo::takeValues(const CDVDMenuInfo &other)
{
    m_bNoMenu = other.m_bNoMenu;
    m_nAspectRatio = other.m_nAspectRatio;
    m_strTemplate = other.m_strTemplate;
    m_nWidth = other.m_nWidth;
    m_nHeight = other.m_nHeight;
    m_nLoopDuration = other.m_nLoopDuration;
    m_strTemplateName = other.m_strTemplateName;
    m_strNoTitleTemplate = other.m_strNoTitleTemplate;
    m_strNoTitleBgImage = other.m_strNoTitleBgImage;
    m_nTitlesPerPage = other.m_nTitlesPerPage;
    m_nPages = other.m_nPages;
    m_strBgImage = other.m_strBgImage;
    m_strBgMusic = other.m_strBgMusic;
    m_bTitleFontSet = other.m_bTitleFontSet;
    m_bCaptionFontSet = other.m_bCaptionFontSet;
    m_titleFont = other.m_titleFont;
    m_captionFont = other.m_captionFont;
    m_titleColor = other.m_titleColor;
    m_captionColor = other.m_captionColor;
    m_nTitleFontSize = other.m_nTitleFontSize;
    m_nCaptionFontSize = other.m_nCaptionFontSize;
    m_strCaptionText = other.m_strCaptionText;
    m_mapTitleTexts = other.m_mapTitleTexts;
    m_strButtonSet = other.m_strButtonSet;
    m_strFrameSet = other.m_strFrameSet;

    deleteParse(m_pTemplateParse);
    deleteParse(m_pBtnTemplateParse);
    deleteParse(m_pFrmTemplateParse);
    // Each menu deletes its own readers, so new ones are made instead of sharing the other's. The
    // aspect ratio and paths they need were copied above.
    m_pTemplateParse = makeParse(m_strTemplate);
    if (!m_strButtonSet.isEmpty())
        m_pBtnTemplateParse = makeParse(m_strButtonSet);
    if (!m_strFrameSet.isEmpty())
        m_pFrmTemplateParse = makeParse(m_strFrameSet);

    for (CDVDSingleMenuInfo *source : other.m_listPages) {
        CDVDSingleMenuInfo *page = source->copy();
        // The copied page gets this menu as its manager and this menu's readers, as those of the
        // other menu go away with it.
        page->setManager(this);
        m_listPages.append(page);
        page->setTemplateParse(m_pTemplateParse);
        applyCustomSettings(page);
    }
    // The count follows the pages really copied, whatever the other menu's counter said.
    m_nPages = m_listPages.size();
}

CDVDMenuInfo *CDVDMenuInfo::copy()
{
    // The constructor attaches the process-wide override store, and the copy keeps it even when
    // this menu works on a clone.
    auto *menu = new CDVDMenuInfo;
    menu->m_strIntroMovie = m_strIntroMovie;
    // takeValues() leaves the intro movie and the pictures out, so they are copied here.
    menu->m_listThumbnails = m_listThumbnails;
    menu->takeValues(*this);
    return menu;
}

void CDVDMenuInfo::updateFromAndDeleteAnother(CDVDMenuInfo *other)
{
    if (!other || other == this)
        return;
    // takeValues() appends its pages, so the old ones must be gone first.
    clear();
    // The flag tells whether this update brought a different intro movie; an equal path resets it,
    // even if an earlier update had set it.
    if (other->m_strIntroMovie != m_strIntroMovie) {
        m_strIntroMovie = other->m_strIntroMovie;
        m_bIntroMovieChanged = true;
    } else {
        m_bIntroMovieChanged = false;
    }
    takeValues(*other);
    // The other menu is used up here, and the caller must not touch it again. When it is this very
    // menu, the check at the top leaves it alive.
    delete other;
}
