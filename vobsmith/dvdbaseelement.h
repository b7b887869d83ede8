#pragma once

#include "vobsmith_global.h"

#include <QMap>
#include <QString>

struct TrackInfo;

//! Types of the DVD structure elements (the values getType() returns).
namespace DVDElementType {
enum : int {
    None = 0,
    Root = 1,
    Vmgm = 2,
    Menus = 3,
    Titleset = 5,
    IntroMovieTitleset = 6,
    Title = 7,
    Video = 8,
    Audio = 9,
    Subpicture = 10,
    Pgc = 11,
    Vob = 12,
    Button = 13,
};
} // namespace DVDElementType

//! TV formats and aspect ratios as the structure stores them (0 is unset).
namespace DVDFormat {
enum : int { Unset = 0, Pal = 1, Ntsc = 2 };
enum : int { Aspect4x3 = 1, Aspect16x9 = 2 };
} // namespace DVDFormat

//! One node of the DVD structure tree: it owns its children, keyed by ids 0, 1, 2 ... in
//! creation order, and points at the track record of the title-list item it was made from.
class VOBSMITH_EXPORT CDVDBaseElement
{
public:
    CDVDBaseElement(CDVDBaseElement *parent, int id);
    virtual ~CDVDBaseElement();

    CDVDBaseElement(const CDVDBaseElement &) = delete;
    CDVDBaseElement &operator=(const CDVDBaseElement &) = delete;

    virtual int getID() const;
    virtual int getType() const;
    virtual CDVDBaseElement *getParent() const;
    virtual bool setIndex(int index);
    //! Two-letter DVD code of the track's language; "EN" without a track or a known language.
    virtual QString getLanguageCode() const;
    //! A new child of `type`, or null when this element takes no such child.
    virtual CDVDBaseElement *createChild(int type);
    virtual CDVDBaseElement *getChild(int id) const;
    virtual const QMap<int, CDVDBaseElement *> *getChildren() const;
    //! Takes the record when its kind suits the element (video 1/4, audio 6/7, subpicture 9/16).
    virtual bool setTrackInfo(TrackInfo *trackInfo);
    virtual TrackInfo *getTrackInfo() const;
    virtual void setAspectRatio(int aspectRatio);
    virtual int getAspectRatio() const;
    virtual void setTVFormat(int tvFormat);
    virtual int getTVFormat() const;
    virtual void deleteChildren();

    //! Estimated bytes of a title or stream; weights progress. Written by the shell.
    quint64 m_nSize = 0;

protected:
    //! Creates a child of class T with the next id and puts it into the children map.
    template <class T>
    T *makeChild()
    {
        T *child = new T(this, m_nChildCounter + 1);
        ++m_nChildCounter;
        m_mapChildren.insert(child->getID(), child);
        return child;
    }

    int m_nChildCounter = -1;
    QMap<int, CDVDBaseElement *> m_mapChildren;
    int m_nTVFormat = DVDFormat::Unset;
    int m_nAspectRatio = DVDFormat::Unset;
    int m_nID;
    int m_nIndex = -1;
    CDVDBaseElement *m_pParent;
    TrackInfo *m_pTrackInfo = nullptr;
};

//! Base of the stream and program-chain elements.
class VOBSMITH_EXPORT CDVDMedia : public CDVDBaseElement
{
public:
    //! Pause values: -2 unset, -1 infinite.
    enum : int { PauseUnset = -2, PauseInfinite = -1 };

    using CDVDBaseElement::CDVDBaseElement;

    virtual bool setPause(int pause);
    virtual int getPause() const;
    //! "inf" for an infinite pause, the seconds when above 0, else empty.
    virtual QString getPauseText() const;
    //! The stream file the pipeline produced for this element; an empty name is refused.
    virtual bool setFile(const QString &file);
    virtual QString getFile() const;
    virtual void setChapters(bool chapters);
    virtual bool hasChapters() const;
    virtual void setChapterMinutes(int minutes);
    virtual int getChapterMinutes() const;

    //! Marks that this stream went into the title's multiplexed file (the converted stream file
    //! itself is deleted once it has been multiplexed).
    void setMultiplexed(bool multiplexed) { m_bMultiplexed = multiplexed; }
    //! Whether the stream exists for dvdauthor: multiplexed, or its stream file is there and not
    //! empty.
    bool isStreamProduced() const;

protected:
    int m_nPause = PauseUnset;
    QString m_strFile;
    bool m_bChapters = false;
    int m_nChapterMinutes = 15;
    bool m_bMultiplexed = false;
};
