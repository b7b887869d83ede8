/*
 * Builds and edits the controls of one menu page from a template reader. The page owns its
 * caption, title slots, title texts and buttons, while the manager and the readers are borrowed
 * pointers. Binding a template, resetting or changing the aspect ratio runs clear() and then
 * build(), so edits made through the setters last until the next rebuild. Index and title count
 * steer build() and have to be set before the template is bound. Slots and texts are parallel
 * lists: entry k of both belongs to title k of the page.
 */
#include "dvdsinglemenuinfo.h"

#include "dvdmenuinfo.h"
#include "menuvaneconstants.h"
#include "templatexmlparse.h"

#include <scribbit.h>

#include <cmath>

using namespace Menuvane;

namespace {

// Page buttons are made in this order; the map keeps them by type.
const int ButtonBuildOrder[] = {ControlType::Play, ControlType::Prior, ControlType::Next,
                                ControlType::First, ControlType::Last};

} // namespace

CDVDSingleMenuInfo::CDVDSingleMenuInfo(CDVDMenuInfo *manager) : m_pManager(manager) {}

CDVDSingleMenuInfo::~CDVDSingleMenuInfo()
{
    // Frees the controls; the thumbnails are held by value, and the template readers are left to
    // their owner.
    clear();
}

// The caller owns the result. The three reader pointers stay null in it, so addTitle() and
// addButton() do nothing there until setTemplateParse() is called, and that call replaces the
// copied controls with fresh ones.
CDVDSingleMenuInfo *CDVDSingleMenuInfo::copy()
{
    auto *page = new CDVDSingleMenuInfo(m_pManager);
    page->m_nAspectRatio = m_nAspectRatio;
    page->m_nWidth = m_nWidth;
    page->m_nHeight = m_nHeight;
    page->m_bCustomize = m_bCustomize;
    page->m_strBackgroundImage = m_strBackgroundImage;
    page->m_rectBackground = m_rectBackground;
    page->m_strBackgroundMusic = m_strBackgroundMusic;
    page->m_nIndex = m_nIndex;
    page->m_nTitleCount = m_nTitleCount;
    page->m_musicState = m_musicState;
    page->m_imageState = m_imageState;
    page->m_listThumbnails = m_listThumbnails;
    if (m_pCaption)
        page->m_pCaption = static_cast<CDVDMenuTextInfo *>(m_pCaption->copy());
    for (CDVDMenuTitleInfo *title : std::as_const(m_listTitles))
        page->m_listTitles.append(title->copy());
    for (CDVDMenuTextInfo *text : std::as_const(m_listTexts))
        page->m_listTexts.append(static_cast<CDVDMenuTextInfo *>(text->copy()));
    for (auto it = m_mapButtons.cbegin(); it != m_mapButtons.cend(); ++it)
        page->m_mapButtons.insert(it.key(), static_cast<CDVDMenuButtonInfo *>(it.value()->copy()));
    return page;
}

int CDVDSingleMenuInfo::getBtnType(int position) const
{
    const int pages = m_pManager ? m_pManager->pages() : 0;
    if (pages <= 0)
        return ControlType::None;
    if (pages == 1)
        return ControlType::Play;
    if (position < 0 || position >= m_mapButtons.size())
        return ControlType::None;
    // QMap iterates in ascending key order, so position counts button types from the smallest
    // value up, not in the order they were inserted.
    return std::next(m_mapButtons.cbegin(), position).key();
}

// Stores the number without touching existing controls: default title texts and the choice of
// buttons follow at the next build(), which asks the manager for the page count.
void CDVDSingleMenuInfo::setIndex(int index, int pages)
{
    Q_UNUSED(pages)
    m_nIndex = index;
}

void CDVDSingleMenuInfo::setResolution(int width, int height)
{
    m_nWidth = width;
    m_nHeight = height;
}

// Holds until the next clear(), which empties the path so that build() falls back to the
// template's picture and resets the customize flag.
void CDVDSingleMenuInfo::setBackgroundImage(const QString &path, bool customize)
{
    m_strBackgroundImage = path;
    m_bCustomize = customize;
}

void CDVDSingleMenuInfo::setCaptionText(const QString &text)
{
    if (m_pCaption)
        m_pCaption->setCaptionString(text);
}

void CDVDSingleMenuInfo::setTitleText(const QString &text, int index)
{
    if (index >= 0 && index < m_listTexts.size())
        m_listTexts.at(index)->setString(text);
}

void CDVDSingleMenuInfo::setFont(const QFont &font, bool caption)
{
    if (caption) {
        if (m_pCaption)
            m_pCaption->setCaptionFont(font);
        return;
    }
    for (CDVDMenuTextInfo *text : std::as_const(m_listTexts))
        text->setFont(font);
}

void CDVDSingleMenuInfo::setFontSize(int pointSize, bool caption)
{
    // QFont accepts only point sizes above zero, so other values leave the fonts as they are.
    if (pointSize <= 0)
        return;
    if (caption) {
        if (m_pCaption) {
            // Changing a copy of the current font keeps its family, weight and style.
            QFont font = m_pCaption->getCaptionFont();
            font.setPointSize(pointSize);
            m_pCaption->setCaptionFont(font);
        }
        return;
    }
    for (CDVDMenuTextInfo *text : std::as_const(m_listTexts)) {
        QFont font = text->getFont();
        font.setPointSize(pointSize);
        text->setFont(font);
    }
}

void CDVDSingleMenuInfo::setFontColor(const QColor &color, bool caption)
{
    if (caption) {
        if (m_pCaption)
            m_pCaption->setCaptionColor(color);
        return;
    }
    for (CDVDMenuTextInfo *text : std::as_const(m_listTexts))
        text->setColor(color);
}

// With a null reader the old controls are still deleted; build() then logs an error and leaves the
// page empty.
void CDVDSingleMenuInfo::setTemplateParse(CTemplateXmlParse *parse)
{
    m_pTemplateParse = parse;
    clear();
    build();
}

void CDVDSingleMenuInfo::reset()
{
    clear();
    build();
}

// Compares addresses and never deletes. The controls already built stay usable, since they hold
// values taken from the reader rather than the reader itself.
void CDVDSingleMenuInfo::dropParse(const CTemplateXmlParse *parse)
{
    if (!parse)
        return;
    if (m_pTemplateParse == parse)
        m_pTemplateParse = nullptr;
    if (m_pBtnTemplateParse == parse)
        m_pBtnTemplateParse = nullptr;
    if (m_pFrmTemplateParse == parse)
        m_pFrmTemplateParse = nullptr;
}

// Dereferences the page's reader unchecked, as do makeTitleText() and makeButton(), so callers
// test it first. The new control belongs to the caller, which puts it in a container that clear()
// empties.
CDVDMenuTitleInfo *CDVDSingleMenuInfo::makeTitle(int slot) const
{
    auto *title = new CDVDMenuTitleInfo(ControlType::TitleSlot);
    title->setImage(m_pTemplateParse->getTitleFrameImage(slot));
    title->setHighlightImage(m_pTemplateParse->getTitleFrameHighlight(slot));
    title->setSelectedImage(m_pTemplateParse->getTitleFrameSelected(slot));
    title->setRect(m_pTemplateParse->getTitleFrameRect(slot));
    title->setOrgSize(m_pTemplateParse->getTitleFrameOrgSize());
    title->setOrgVideoRect(m_pTemplateParse->getTitleVideoOrgRect());
    title->setVideoRect(m_pTemplateParse->getTitleVideoRect(slot));
    return title;
}

CDVDMenuTextInfo *CDVDSingleMenuInfo::makeTitleText(int slot) const
{
    const int titlesPerPage = m_pManager ? m_pManager->getTitleCountEachPage() : 0;
    auto *text = new CDVDMenuTextInfo(ControlType::TitleText);
    text->setTitleTextRect(m_pTemplateParse->getTitleTextRect(slot));
    text->setFont(m_pTemplateParse->getTitleTextFont(slot));
    text->setColor(m_pTemplateParse->getTitleTextColor(slot));
    // Numbers run on across pages: with 6 titles per page, slot 0 of page index 1 becomes 6 * 1 +
    // 0 + 1, "Title7".
    text->setString(QString("Title%1").arg(titlesPerPage * m_nIndex + slot + 1));
    return text;
}

CDVDMenuButtonInfo *CDVDSingleMenuInfo::makeButton(int type) const
{
    auto *button = new CDVDMenuButtonInfo(type);
    button->setRect(m_pTemplateParse->getNavigationButtonRect(type));
    button->setImage(m_pTemplateParse->getNavigationButtonImage(type));
    button->setHighlightImage(m_pTemplateParse->getNavigationButtonHighlight(type));
    button->setSelectedImage(m_pTemplateParse->getNavigationButtonSelected(type));
    return button;
}

// Expects the containers to be empty: it overwrites the caption pointer and appends to the lists,
// so running it without clear() would leak the old caption and double the slots.
void CDVDSingleMenuInfo::build()
{
    if (!m_pTemplateParse) {
        Log("Discwright", Scribbit::Error, "Build a menu page without any template parse");
        return;
    }
    const int pages = m_pManager ? m_pManager->pages() : 0;

    if (m_strBackgroundImage.isEmpty()) {
        m_strBackgroundImage = m_pTemplateParse->getBackgroundImage();
        m_bCustomize = false;
    }
    m_rectBackground = m_pTemplateParse->getBackgoundRect();

    // Play is on every page. Of 3 pages, index 0 adds Next and Last, index 1 adds all four, and
    // index 2 adds Prior and First.
    QList<int> types{ControlType::Play};
    if (pages >= 2) {
        const bool first = m_nIndex == 0;
        const bool last = m_nIndex == pages - 1;
        if (!last)
            types << ControlType::Next << ControlType::Last;
        if (!first)
            types << ControlType::Prior << ControlType::First;
    }

    m_pCaption = new CDVDMenuTextInfo(ControlType::Caption);
    m_pCaption->setCaptionRect(m_pTemplateParse->getTemplateCaptionRect());
    m_pCaption->setCaptionFont(m_pTemplateParse->getTemplateCaptionFont());
    m_pCaption->setCaptionColor(m_pTemplateParse->getTemplateCaptionColor());
    m_pCaption->setCaptionString(m_pTemplateParse->getTemplateCaptionName());

    // A page never has more slots than its template has title entries.
    const int slotCount = qBound(0, m_nTitleCount, m_pTemplateParse->getTitlesCount());
    for (int slot = 0; slot < slotCount; ++slot) {
        m_listTitles.append(makeTitle(slot));
        m_listTexts.append(makeTitleText(slot));
    }

    for (int type : ButtonBuildOrder) {
        if (types.contains(type))
            m_mapButtons.insert(type, makeButton(type));
    }
    // Thumbnails survive clear(), so the new slots get their pictures back here.
    sortThumbnails();
}

// Leaves index, title count, thumbnails and readers alone, because build() needs them to recreate
// the page. Background picture and music are dropped and must be set again after a rebuild if they
// were chosen by the user.
void CDVDSingleMenuInfo::clear()
{
    delete m_pCaption;
    m_pCaption = nullptr;
    qDeleteAll(m_listTitles);
    m_listTitles.clear();
    qDeleteAll(m_listTexts);
    m_listTexts.clear();
    qDeleteAll(m_mapButtons);
    m_mapButtons.clear();
    m_strBackgroundImage = "";
    m_strBackgroundMusic = "";
}

void CDVDSingleMenuInfo::setBtnTemplateParse(CTemplateXmlParse *parse)
{
    m_pBtnTemplateParse = parse;
    if (!parse || parse->getNavigationButtonsCount() == 0)
        return;
    // Replaces the normal picture alone; position, highlight and selected pictures stay those of
    // the page's template. A rebuild brings the template's picture back, so this call has to
    // follow it.
    for (auto it = m_mapButtons.begin(); it != m_mapButtons.end(); ++it)
        it.value()->setImage(parse->getNavigationButtonImage(it.key()));
}

// Slots keep their own place and size; the foreign frame is stretched to them. Its video margins
// are scaled with the first slot's size, and the result is given to every slot.
void CDVDSingleMenuInfo::setFrmTemplateParse(CTemplateXmlParse *parse)
{
    m_pFrmTemplateParse = parse;
    if (!parse || parse->getTitlesCount() == 0)
        return;
    const QRect video = parse->getTitleVideoRect(0);
    const QRect frame = parse->getTitleFrameRect(0);
    const int frameWidth = frame.right() - frame.left() + 1;
    const int frameHeight = frame.bottom() - frame.top() + 1;
    // A material without a usable first frame has nothing to fit.
    if (frameWidth <= 0 || frameHeight <= 0)
        return;

    QRect fitted = video;
    if (!m_listTitles.isEmpty()) {
        const QRect slot = m_listTitles.first()->getRect();
        const double sx = double(slot.width()) / frameWidth;
        const double sy = double(slot.height()) / frameHeight;
        const int left = int(std::trunc(sx * video.left()));
        // Scales the margin right of the video and measures it from the slot's right edge. For a
        // frame 100 wide with video from 10 to 89 and a slot 200 wide, left is 20 and right is 199
        // - 2 * (99 - 89) = 179.
        const int right = (slot.width() - 1) -
                          int(std::trunc(sx * ((frame.right() - frame.left()) - video.right())));
        const int top = int(std::trunc(sy * video.top()));
        const int bottom = (slot.height() - 1) -
                           int(std::trunc(sy * ((frame.bottom() - frame.top()) - video.bottom())));
        fitted = QRect(QPoint(left, top), QPoint(right, bottom));
    }
    const QString image = parse->getTitleFrameImage(0);
    const QSize orgSize = parse->getTitleFrameOrgSize();
    const QRect orgVideo = parse->getTitleVideoOrgRect();
    for (CDVDMenuTitleInfo *title : std::as_const(m_listTitles)) {
        title->setVideoRect(fitted);
        title->setImage(image);
        title->setOrgSize(orgSize);
        title->setOrgVideoRect(orgVideo);
    }
}

void CDVDSingleMenuInfo::setAspectRatio(int aspect)
{
    if (aspect == m_nAspectRatio)
        return;
    // Stored before the reader is checked, so an unbound page keeps its controls but takes the new
    // ratio.
    m_nAspectRatio = aspect;
    if (!m_pTemplateParse) {
        Log("Discwright", Scribbit::Error, "Update a menu page without any template parse");
        return;
    }
    clear();
    build();
}

void CDVDSingleMenuInfo::addTitle()
{
    if (!m_pTemplateParse)
        return;
    const int slot = m_listTitles.size();
    // The template decides how many slots a page can have.
    if (slot >= m_pTemplateParse->getTitlesCount())
        return;
    m_listTitles.append(makeTitle(slot));
    m_listTexts.append(makeTitleText(slot));
    // Keeping the count in step lets a later rebuild create the same number of slots. The new slot
    // has no thumbnail until sortThumbnails() runs.
    m_nTitleCount = slot + 1;
}

void CDVDSingleMenuInfo::deleteTitle()
{
    if (m_listTitles.isEmpty())
        return;
    delete m_listTitles.takeLast();
    if (!m_listTexts.isEmpty())
        delete m_listTexts.takeLast();
    m_nTitleCount = m_listTitles.size();
}

void CDVDSingleMenuInfo::addButton(const int &type)
{
    if (!m_pTemplateParse || m_mapButtons.contains(type))
        return;
    // Play is refused here because build() makes it for every page.
    if (type != ControlType::First && type != ControlType::Prior && type != ControlType::Next &&
        type != ControlType::Last)
        return;
    m_mapButtons.insert(type, makeButton(type));
}

void CDVDSingleMenuInfo::deleteButton(const int &type)
{
    // take() yields null for a type the page lacks, and deleting null does nothing.
    delete m_mapButtons.take(type);
}

// Stores its own QImage, so the caller keeps ownership of the pointer. Slots change when
// sortThumbnails() is called.
void CDVDSingleMenuInfo::addThumbnail(const QImage *image)
{
    if (image)
        m_listThumbnails.append(*image);
}

void CDVDSingleMenuInfo::sortThumbnails()
{
    // Surplus thumbnails wait for later slots, and slots without one keep what they have.
    const int count = qMin(m_listTitles.size(), m_listThumbnails.size());
    for (int slot = 0; slot < count; ++slot)
        m_listTitles.at(slot)->setThumbnail(m_listThumbnails.at(slot));
}
