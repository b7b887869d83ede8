#pragma once

#include "vobsmith_global.h"

#include <QList>
#include <QMap>
#include <QRect>

class CDVDBaseElement;
class CDVDRoot;
class CDVDMenuInfo;
class CDVDSingleMenuInfo;
struct TrackInfo;

//! What the builder needs of one menu page: its title-slot rectangles in slot order and its
//! navigation buttons (menu control type to rectangle), in menu pixels.
struct VOBSMITH_EXPORT DVDMenuPageLayout
{
    CDVDSingleMenuInfo *page = nullptr;
    QList<QRect> titleRects;
    QMap<int, QRect> navigationButtons;
};

//! Builds the DVD structure of one authoring job: the video manager with its menu pages and
//! their button commands, and one title set per title with its video, audio and subtitle
//! streams. Owns the tree.
class VOBSMITH_EXPORT CDVDElement
{
public:
    //! Menu control types of the navigation buttons.
    enum NavigationButton : int { First = 5, Prior = 6, Play = 7, Next = 8, Last = 9 };

    CDVDElement();
    ~CDVDElement();

    // A copy would share the tree.
    CDVDElement(const CDVDElement &) = delete;
    CDVDElement &operator=(const CDVDElement &) = delete;

    CDVDRoot *getDVDRoot() const { return m_pRoot; }
    void setHasMenu(bool hasMenu);
    void MenuSkipped(bool skipped);
    //! 1 for 4:3, 2 for 16:9; stamped on the video and menu elements created afterwards.
    void setAspectRatio(int aspectRatio);
    //! 1 PAL, 2 NTSC; stamped on the video, subpicture and menu elements created afterwards.
    void setTVFormat(int tvFormat);

    // Each create operation returns the new element's id within its parent, or -1.
    int createVmgm();
    int createTitleset();
    int createTitle(int titlesetId);
    int createTitleVideo(int titlesetId,
                         int titleId,
                         TrackInfo *track,
                         quint64 size,
                         bool chapters,
                         int chapterMinutes);
    int createTitleAudio(int titlesetId, int titleId, TrackInfo *track, quint64 size);
    int createTitleSubpicture(int titlesetId, int titleId, TrackInfo *track);

    //! The menu program chains of the disc menu `menu` (null or a no-menu menu: one chain that
    //! starts title 1). 1 when done, 0 when nothing could be made.
    int createVmgmMenus(int vmgmId, CDVDMenuInfo *menu);
    //! The single program chain of a disc without menu, which starts title 1. 1 when done.
    int createVmgmNoMenu(int vmgmId);
    //! The menu pages from layouts made by the caller: one program chain per page with its VOB
    //! and its buttons. 0 when the list holds no page.
    int createVmgmMenuPages(int vmgmId, const QList<DVDMenuPageLayout> &pages);

    //! The element at a path of ids from the root; the root for an empty path, null when an id
    //! is missing.
    CDVDBaseElement *getDVDElement(const QList<int> &path) const;

    //! Button command of a title slot (n counts slots over all pages from 1).
    static QString titleButtonCommand(int titleNumber);
    //! Command of a navigation button on page `pageNumber` of `pageCount`; empty for other types.
    static QString navigationButtonCommand(int type, int pageNumber, int pageCount);

private:
    CDVDBaseElement *findTitle(int titlesetId, int titleId) const;
    CDVDBaseElement *createMenusOf(int vmgmId) const;

    int m_nTVFormat = 0;
    int m_nAspectRatio = 0;
    CDVDRoot *m_pRoot;
};
