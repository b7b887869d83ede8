/*
 * Defines which children each container of the DVD tree accepts and keeps the counts and typed
 * lists that go with them. Each createChild() goes through makeChild(), which assigns the id and
 * puts the child into the owning map; a type that does not fit yields null and uses up no id. The
 * typed lists are a second view of children the map already owns.
 */
#include "dvdcontainerelements.h"

#include "dvdmediaelements.h"

CDVDBaseElement *CDVDRoot::createChild(int type)
{
    switch (type) {
    case DVDElementType::Vmgm:
        return makeChild<CDVDVmgm>();
    case DVDElementType::Titleset:
        ++m_nTitlesetCount;
        return makeChild<CDVDTitleset>();
    case DVDElementType::IntroMovieTitleset:
        return makeChild<CDVDIntroMovieTitleset>();
    default:
        return nullptr;
    }
}

int CDVDRoot::getTotalTitleCount() const
{
    int total = 0;
    // The exact type test leaves out the opening film's set, although its class derives from
    // CDVDTitleset, and it is what the cast relies on. Sets with 1, 1 and 2 titles plus an opening
    // film give 4.
    for (const CDVDBaseElement *child : m_mapChildren) {
        if (child->getType() == DVDElementType::Titleset)
            total += static_cast<const CDVDTitleset *>(child)->getTitleCount();
    }
    return total;
}

CDVDBaseElement *CDVDVmgm::createChild(int type)
{
    return type == DVDElementType::Menus ? makeChild<CDVDMenus>() : nullptr;
}

CDVDBaseElement *CDVDMenus::createChild(int type)
{
    switch (type) {
    case DVDElementType::Pgc: {
        CDVDPgc *pgc = makeChild<CDVDPgc>();
        // Only chains enter the list; audio and subpicture children are reached through the map.
        // Ids run across all kinds, so a chain's list position can differ from its id.
        m_listPgcs.append(pgc);
        return pgc;
    }
    case DVDElementType::Audio:
        return makeChild<CDVDAudio>();
    case DVDElementType::Subpicture:
        return makeChild<CDVDSubpicture>();
    default:
        return nullptr;
    }
}

// The opening film's title set inherits this, so it counts its own menus and titles too.
CDVDBaseElement *CDVDTitleset::createChild(int type)
{
    switch (type) {
    case DVDElementType::Menus:
        ++m_nMenusCount;
        return makeChild<CDVDMenus>();
    case DVDElementType::Title:
        ++m_nTitleCount;
        return makeChild<CDVDTitle>();
    default:
        return nullptr;
    }
}

int CDVDTitleset::getMenusCount() const
{
    return m_nMenusCount;
}

int CDVDTitleset::getTitleCount() const
{
    return m_nTitleCount;
}

// Streams are filed by kind as well as by id. Creating a video and then two audio streams gives
// ids 0, 1 and 2, while the audio list holds ids 1 and 2 at positions 0 and 1.
CDVDBaseElement *CDVDTitle::createChild(int type)
{
    switch (type) {
    case DVDElementType::Video: {
        CDVDVideo *video = makeChild<CDVDVideo>();
        m_listVideos.append(video);
        ++m_nVideoCount;
        return video;
    }
    case DVDElementType::Audio: {
        CDVDAudio *audio = makeChild<CDVDAudio>();
        m_listAudios.append(audio);
        ++m_nAudioCount;
        return audio;
    }
    case DVDElementType::Subpicture: {
        CDVDSubpicture *subpicture = makeChild<CDVDSubpicture>();
        m_listSubpictures.append(subpicture);
        ++m_nSubpictureCount;
        return subpicture;
    }
    case DVDElementType::Pgc:
        // A chain goes into the map alone, so it has to be found there by its type.
        return makeChild<CDVDPgc>();
    default:
        return nullptr;
    }
}

void CDVDTitle::setMuxFile(const QString &file)
{
    if (!file.isEmpty())
        m_strMuxFile = file;
}

// Independent of the multiplexed file's name: setting one does not change the other.
void CDVDTitle::setVobFile(const QString &file)
{
    if (!file.isEmpty())
        m_strVobFile = file;
}
