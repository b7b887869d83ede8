/*
 * Implements the common part of the DVD structure tree: parent link, owned children, track record
 * and format values, plus the stream state that media elements add. The base class accepts no
 * children; derived classes override createChild() and register what they make through
 * makeChild(). Decisions that depend on the kind of element go through the virtual getType(), so
 * one implementation serves all of them.
 */
#include "dvdbaseelement.h"

#include <languagetable.h>
#include <trackinfo.h>

#include <QFileInfo>

// Only stores the parent; entering the child in the parent's map is the work of makeChild().
CDVDBaseElement::CDVDBaseElement(CDVDBaseElement *parent, int id) : m_nID(id), m_pParent(parent) {}

// Deleting a node deletes its whole subtree, as each child's destructor does the same. The track
// record is left alone, because the element does not own it.
CDVDBaseElement::~CDVDBaseElement()
{
    deleteChildren();
}

int CDVDBaseElement::getID() const
{
    return m_nID;
}

int CDVDBaseElement::getType() const
{
    return DVDElementType::None;
}

CDVDBaseElement *CDVDBaseElement::getParent() const
{
    return m_pParent;
}

// The value is stored even when negative; the result only tells whether it is a usable index.
bool CDVDBaseElement::setIndex(int index)
{
    m_nIndex = index;
    return m_nIndex >= 0;
}

QString CDVDBaseElement::getLanguageCode() const
{
    if (m_pTrackInfo)
        return QString::fromLatin1(LanguageTable::dvdLanguageCode(m_pTrackInfo->language));
    return QLatin1String(LanguageTable::kDefaultDvdCode);
}

CDVDBaseElement *CDVDBaseElement::createChild(int)
{
    return nullptr;
}

CDVDBaseElement *CDVDBaseElement::getChild(int id) const
{
    return m_mapChildren.value(id, nullptr);
}

const QMap<int, CDVDBaseElement *> *CDVDBaseElement::getChildren() const
{
    return &m_mapChildren;
}

// A refused record, null or of the wrong kind, leaves the earlier one in place. The pointer is
// kept without ownership, so the record must outlive its use here.
bool CDVDBaseElement::setTrackInfo(TrackInfo *trackInfo)
{
    if (!trackInfo)
        return false;
    bool accepted = false;
    switch (getType()) {
    case DVDElementType::Video:
        accepted = trackInfo->kind == TrackTitleVideo || trackInfo->kind == TrackSecondVideo;
        break;
    case DVDElementType::Audio:
        accepted = trackInfo->kind == TrackOwnAudio || trackInfo->kind == TrackAddedAudio;
        break;
    case DVDElementType::Subpicture:
        accepted = trackInfo->kind == TrackOwnSubtitle || trackInfo->kind == TrackSubtitleFile;
        break;
    // Elements that are not streams, such as titles and menus, take no record.
    default:
        break;
    }
    if (accepted)
        m_pTrackInfo = trackInfo;
    return accepted;
}

TrackInfo *CDVDBaseElement::getTrackInfo() const
{
    return m_pTrackInfo;
}

void CDVDBaseElement::setAspectRatio(int aspectRatio)
{
    m_nAspectRatio = aspectRatio;
}

int CDVDBaseElement::getAspectRatio() const
{
    return m_nAspectRatio;
}

void CDVDBaseElement::setTVFormat(int tvFormat)
{
    m_nTVFormat = tvFormat;
}

int CDVDBaseElement::getTVFormat() const
{
    return m_nTVFormat;
}

void CDVDBaseElement::deleteChildren()
{
    // The map is emptied before the children are destroyed, so a lookup made meanwhile cannot find
    // a half-deleted element.
    const QMap<int, CDVDBaseElement *> children = m_mapChildren;
    m_mapChildren.clear();
    qDeleteAll(children);
    // makeChild() adds 1 before use, so the next child gets id 0 again.
    m_nChildCounter = -1;
}

// False only for the unset value -2; 0 and the infinite -1 both count as set.
bool CDVDMedia::setPause(int pause)
{
    m_nPause = pause;
    return m_nPause != PauseUnset;
}

int CDVDMedia::getPause() const
{
    return m_nPause;
}

QString CDVDMedia::getPauseText() const
{
    if (m_nPause == PauseInfinite)
        return QStringLiteral("inf");
    if (m_nPause > 0)
        return QString::number(m_nPause);
    // Both 0 and the unset -2 end here, so the text does not tell them apart.
    return QString();
}

bool CDVDMedia::setFile(const QString &file)
{
    // An empty name keeps the file set earlier.
    if (file.isEmpty())
        return false;
    m_strFile = file;
    return true;
}

QString CDVDMedia::getFile() const
{
    return m_strFile;
}

void CDVDMedia::setChapters(bool chapters)
{
    m_bChapters = chapters;
}

bool CDVDMedia::hasChapters() const
{
    return m_bChapters;
}

void CDVDMedia::setChapterMinutes(int minutes)
{
    m_nChapterMinutes = minutes;
}

int CDVDMedia::getChapterMinutes() const
{
    return m_nChapterMinutes;
}

bool CDVDMedia::isStreamProduced() const
{
    // Must come before the look at the disk: after multiplexing the stream file may be gone, and
    // the file test alone would report the stream as missing.
    if (m_bMultiplexed)
        return true;
    const QFileInfo info(m_strFile);
    return !m_strFile.isEmpty() && info.isFile() && info.size() > 0;
}
