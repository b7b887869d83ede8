/*
 * Builds the element tree of a DVD under one root, with the create methods handing out ids instead
 * of pointers. A caller adds a video manager and title sets to the root, then passes their ids
 * back to hang menus, titles and streams below them. The parent is looked up again on each such
 * call. TV format and aspect ratio are shared state that is copied to new elements, so both must
 * be set before the streams and menu pages are made. Menu pages become program chains whose
 * buttons carry their jumps as command text.
 */
#include "dvdelement.h"

#include "dvdcontainerelements.h"
#include "dvdmediaelements.h"
#include "vobsmithconstants.h"

#include <QtGlobal>

CDVDElement::CDVDElement() : m_pRoot(new CDVDRoot(nullptr, 0)) {}

CDVDElement::~CDVDElement()
{
    delete m_pRoot;
}

void CDVDElement::setHasMenu(bool hasMenu)
{
    m_pRoot->setHasMenu(hasMenu);
}

void CDVDElement::MenuSkipped(bool skipped)
{
    m_pRoot->setMenuSkipped(skipped);
}

void CDVDElement::setAspectRatio(int aspectRatio)
{
    // The create methods read this member, so until it is set they stamp 0.
    m_nAspectRatio = aspectRatio;
    m_pRoot->setAspectRatio(aspectRatio);
}

void CDVDElement::setTVFormat(int tvFormat)
{
    m_nTVFormat = tvFormat;
    m_pRoot->setTVFormat(tvFormat);
}

static int idOf(const CDVDBaseElement *element)
{
    // Turns a failed createChild into the -1 that callers test for.
    return element ? element->getID() : -1;
}

int CDVDElement::createVmgm()
{
    return idOf(m_pRoot->createChild(DVDElementType::Vmgm));
}

int CDVDElement::createTitleset()
{
    return idOf(m_pRoot->createChild(DVDElementType::Titleset));
}

int CDVDElement::createTitle(int titlesetId)
{
    CDVDBaseElement *titleset = m_pRoot->getChild(titlesetId);
    // Video managers and title sets are both children of the root, so an id alone does not tell
    // which one was found.
    if (!titleset || titleset->getType() != DVDElementType::Titleset)
        return -1;
    return idOf(titleset->createChild(DVDElementType::Title));
}

CDVDBaseElement *CDVDElement::findTitle(int titlesetId, int titleId) const
{
    CDVDBaseElement *titleset = m_pRoot->getChild(titlesetId);
    if (!titleset)
        return nullptr;
    CDVDBaseElement *title = titleset->getChild(titleId);
    // The parent's type is not checked above; this test on the child is what keeps streams from
    // being added to something other than a title.
    return title && title->getType() == DVDElementType::Title ? title : nullptr;
}

int CDVDElement::createTitleVideo(
    int titlesetId, int titleId, TrackInfo *track, quint64 size, bool chapters, int chapterMinutes)
{
    // A null track is treated like a missing title before anything is created, so a refused call
    // leaves no empty stream behind.
    CDVDBaseElement *title = track ? findTitle(titlesetId, titleId) : nullptr;
    auto *video =
        title ? static_cast<CDVDVideo *>(title->createChild(DVDElementType::Video)) : nullptr;
    if (!video)
        return -1;
    video->setTrackInfo(track); // a track of another kind leaves the video without one
    video->setTVFormat(m_nTVFormat);
    video->setAspectRatio(m_nAspectRatio);
    video->setChapters(chapters);
    video->setChapterMinutes(chapterMinutes);
    // CDVDGenerate::addItem adds this to the total by which titles' progress is weighted.
    video->m_nSize = size;
    return video->getID();
}

int CDVDElement::createTitleAudio(int titlesetId, int titleId, TrackInfo *track, quint64 size)
{
    CDVDBaseElement *title = track ? findTitle(titlesetId, titleId) : nullptr;
    CDVDBaseElement *audio = title ? title->createChild(DVDElementType::Audio) : nullptr;
    if (!audio)
        return -1;
    audio->setTrackInfo(track);
    audio->m_nSize = size;
    return audio->getID();
}

int CDVDElement::createTitleSubpicture(int titlesetId, int titleId, TrackInfo *track)
{
    CDVDBaseElement *title = track ? findTitle(titlesetId, titleId) : nullptr;
    CDVDBaseElement *subpicture = title ? title->createChild(DVDElementType::Subpicture) : nullptr;
    if (!subpicture)
        return -1;
    subpicture->setTVFormat(m_nTVFormat);
    subpicture->setTrackInfo(track);
    return subpicture->getID();
}

// Const covers only the root pointer, so this can still add to the tree.
CDVDBaseElement *CDVDElement::createMenusOf(int vmgmId) const
{
    CDVDBaseElement *vmgm = m_pRoot->getChild(vmgmId);
    if (!vmgm || vmgm->getType() != DVDElementType::Vmgm)
        return nullptr;
    return vmgm->createChild(DVDElementType::Menus);
}

QString CDVDElement::titleButtonCommand(int titleNumber)
{
    return QStringLiteral("{ g0 = %1; jump title %2; }")
        .arg(VobsmithParam::TitleButtonMark)
        .arg(titleNumber);
}

QString CDVDElement::navigationButtonCommand(int type, int pageNumber, int pageCount)
{
    // A jump never leaves the menu pages, even for a Prior on the first page or a Next on the
    // last one.
    const auto jumpMenu = [pageCount](int page) {
        // With a pageCount of 0 the upper bound becomes 1, because qBound needs a minimum no
        // greater than its maximum.
        return QStringLiteral("jump menu %1;").arg(qBound(1, page, qMax(1, pageCount)));
    };
    switch (type) {
    case First:
        return jumpMenu(1);
    case Prior:
        return jumpMenu(pageNumber - 1);
    case Play:
        return QStringLiteral("jump title 1;");
    case Next:
        return jumpMenu(pageNumber + 1);
    case Last:
        return jumpMenu(pageCount);
    default:
        return QString();
    }
}

// The result is a success flag, not an id as in createVmgm or createTitle.
int CDVDElement::createVmgmNoMenu(int vmgmId)
{
    CDVDBaseElement *menus = createMenusOf(vmgmId);
    auto *pgc = menus ? static_cast<CDVDPgc *>(menus->createChild(DVDElementType::Pgc)) : nullptr;
    if (!pgc)
        return 0;
    pgc->setCommand(QStringLiteral("jump title 1;"));
    return 1;
}

int CDVDElement::createVmgmMenuPages(int vmgmId, const QList<DVDMenuPageLayout> &pages)
{
    CDVDBaseElement *menus = createMenusOf(vmgmId);
    if (!menus || pages.isEmpty())
        return 0;

    // Pages are numbered as the chains are written, so that a jump to menu p always lands on
    // the p-th chain.
    const int pageCount = static_cast<int>(pages.size());
    int pageNumber = 0;
    // Declared outside the page loop so that slots count on across pages: after a first page with
    // 6 slots, the second starts with "jump title 7".
    int titleNumber = 0;
    for (const DVDMenuPageLayout &layout : pages) {
        auto *pgc = static_cast<CDVDPgc *>(menus->createChild(DVDElementType::Pgc));
        if (!pgc)
            continue;
        ++pageNumber;
        CDVDBaseElement *vob = pgc->createChild(DVDElementType::Vob);
        vob->setTVFormat(m_nTVFormat);
        vob->setAspectRatio(m_nAspectRatio);
        // The slot count comes from the layout, not from page->getTitleCount() as in the
        // one-argument overload.
        pgc->setMenuPage(layout.page, static_cast<int>(layout.titleRects.size()));

        int buttonNumber = 0;
        const auto addButton = [&](const QString &command, const QRect &rect) {
            auto *button = static_cast<CDVDButton *>(pgc->createChild(DVDElementType::Button));
            if (!button)
                return false;
            // Counted only once the button exists, so names on a page run from Button_1 without
            // gaps.
            ++buttonNumber;
            button->setName(QStringLiteral("Button_%1").arg(buttonNumber));
            button->setCommand(command);
            button->setRect(rect);
            return true;
        };
        for (const QRect &rect : layout.titleRects) {
            if (addButton(titleButtonCommand(titleNumber + 1), rect))
                ++titleNumber;
        }
        // QMap iterates by ascending key, so navigation buttons follow the titles in the order
        // First (5) to Last (9); after 6 titles, First is Button_7.
        for (auto it = layout.navigationButtons.cbegin(); it != layout.navigationButtons.cend();
             ++it) {
            const QString command = navigationButtonCommand(it.key(), pageNumber, pageCount);
            if (!command.isEmpty())
                addButton(command, it.value());
        }
    }
    return 1;
}

CDVDBaseElement *CDVDElement::getDVDElement(const QList<int> &path) const
{
    CDVDBaseElement *element = m_pRoot;
    for (int id : path) {
        // Ids count within their parent, so {2, 1} means child 1 of the root's child 2.
        element = element->getChild(id);
        if (!element)
            return nullptr;
    }
    return element;
}
