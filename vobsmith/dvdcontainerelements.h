#pragma once

#include "dvdbaseelement.h"

#include <QList>

class CDVDPgc;
class CDVDVideo;
class CDVDAudio;
class CDVDSubpicture;

//! The whole disc: one video manager and the title sets.
class VOBSMITH_EXPORT CDVDRoot : public CDVDBaseElement
{
public:
    using CDVDBaseElement::CDVDBaseElement;

    int getType() const override { return DVDElementType::Root; }
    CDVDBaseElement *createChild(int type) override;

    bool hasMenu() const { return m_bHasMenu; }
    void setHasMenu(bool hasMenu) { m_bHasMenu = hasMenu; }
    bool isMenuSkipped() const { return m_bMenuSkipped; }
    void setMenuSkipped(bool skipped) { m_bMenuSkipped = skipped; }
    //! Titles of all ordinary title sets (type 5).
    int getTotalTitleCount() const;

private:
    int m_nTitlesetCount = 0;
    bool m_bHasMenu = true;
    bool m_bMenuSkipped = false;
};

class VOBSMITH_EXPORT CDVDVmgm : public CDVDBaseElement
{
public:
    using CDVDBaseElement::CDVDBaseElement;

    int getType() const override { return DVDElementType::Vmgm; }
    CDVDBaseElement *createChild(int type) override;
};

class VOBSMITH_EXPORT CDVDMenus : public CDVDBaseElement
{
public:
    using CDVDBaseElement::CDVDBaseElement;

    int getType() const override { return DVDElementType::Menus; }
    CDVDBaseElement *createChild(int type) override;

    //! The program chains, in creation order.
    const QList<CDVDPgc *> *getPgcList() const { return &m_listPgcs; }

private:
    QList<CDVDPgc *> m_listPgcs;
};

class VOBSMITH_EXPORT CDVDTitleset : public CDVDBaseElement
{
public:
    using CDVDBaseElement::CDVDBaseElement;

    int getType() const override { return DVDElementType::Titleset; }
    CDVDBaseElement *createChild(int type) override;

    virtual int getMenusCount() const;
    virtual int getTitleCount() const;

    //! True for the hidden title set that holds the opening film. Written by the shell.
    bool m_bIntroMovie = false;

private:
    int m_nMenusCount = 0;
    int m_nTitleCount = 0;
};

class VOBSMITH_EXPORT CDVDIntroMovieTitleset : public CDVDTitleset
{
public:
    using CDVDTitleset::CDVDTitleset;

    int getType() const override { return DVDElementType::IntroMovieTitleset; }
};

class VOBSMITH_EXPORT CDVDTitle : public CDVDBaseElement
{
public:
    using CDVDBaseElement::CDVDBaseElement;

    int getType() const override { return DVDElementType::Title; }
    CDVDBaseElement *createChild(int type) override;

    int getVideoCount() const { return m_nVideoCount; }
    int getAudioCount() const { return m_nAudioCount; }
    int getSubpictureCount() const { return m_nSubpictureCount; }
    const QList<CDVDVideo *> *getVideoList() const { return &m_listVideos; }
    const QList<CDVDAudio *> *getAudioList() const { return &m_listAudios; }
    const QList<CDVDSubpicture *> *getSubpictureList() const { return &m_listSubpictures; }
    //! Both ignore an empty name.
    void setMuxFile(const QString &file);
    void setVobFile(const QString &file);
    QString getMuxFile() const { return m_strMuxFile; }
    //! The title's current VOB: the multiplexed file, later with its subtitles added.
    QString getVobFile() const { return m_strVobFile; }

    //! True for the hidden title that is the opening film. Written by the shell.
    bool m_bIntroMovie = false;

private:
    int m_nVideoCount = 0;
    int m_nAudioCount = 0;
    int m_nSubpictureCount = 0;
    QList<CDVDVideo *> m_listVideos;
    QList<CDVDAudio *> m_listAudios;
    QList<CDVDSubpicture *> m_listSubpictures;
    QString m_strMuxFile;
    QString m_strVobFile;
};
