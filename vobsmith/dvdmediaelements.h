#pragma once

#include "dvdbaseelement.h"

#include <QList>
#include <QRect>

class CDVDSingleMenuInfo;
class CDVDVob;
class CDVDButton;

class VOBSMITH_EXPORT CDVDVideo : public CDVDMedia
{
public:
    using CDVDMedia::CDVDMedia;

    int getType() const override { return DVDElementType::Video; }

    //! "pal", "ntsc" or empty.
    QString getTVFormatText() const;
    //! "4:3", "16:9" or empty.
    QString getAspectRatioText() const;
    //! Chapter marks "15:00,30:00," (each followed by a comma) or a null string for none.
    QString getChaptersText() const;
    //! The marks for a title of `durationSeconds` with marks every `intervalMinutes`.
    static QString chaptersText(double durationSeconds, int intervalMinutes);
};

class VOBSMITH_EXPORT CDVDAudio : public CDVDMedia
{
public:
    using CDVDMedia::CDVDMedia;

    int getType() const override { return DVDElementType::Audio; }

    //! "mp2", "ac3" or empty, from the codec of the track's output profile.
    QString getFormatText() const;
};

class VOBSMITH_EXPORT CDVDSubpicture : public CDVDMedia
{
public:
    using CDVDMedia::CDVDMedia;

    int getType() const override { return DVDElementType::Subpicture; }

    //! Setting the same file again changes nothing, not even the ready flag.
    void setSubtitleFile(const QString &file, bool ready);
    QString getSubtitleFile() const;
    //! Whether the subtitle stream was added to the title's VOB.
    bool isSubtitleReady() const { return m_bSubtitleReady; }

private:
    QString m_strSubtitleFile;
    bool m_bSubtitleReady = false;
};

//! A program chain: a menu page of the video manager (with its VOB and buttons), or the
//! chain that starts the title when the disc has no menu.
class VOBSMITH_EXPORT CDVDPgc : public CDVDMedia
{
public:
    using CDVDMedia::CDVDMedia;

    int getType() const override { return DVDElementType::Pgc; }
    CDVDBaseElement *createChild(int type) override;

    void setCommand(const QString &command);
    QString getCommand() const { return m_strCommand; }
    void setMenuVideoFile(const QString &file) { m_strMenuVideoFile = file; }
    QString getMenuVideoFile() const { return m_strMenuVideoFile; }
    void setMenuAudioFile(const QString &file) { m_strMenuAudioFile = file; }
    QString getMenuAudioFile() const { return m_strMenuAudioFile; }
    //! Ignores null; the title count becomes the page's number of title slots.
    void setMenuPage(CDVDSingleMenuInfo *page);
    CDVDSingleMenuInfo *getMenuPage() const { return m_pMenuPage; }
    //! Title slots of the menu page this chain shows.
    int getTitleCount() const { return m_nTitleCount; }
    //! Stores the page (may be null) and its number of title slots as given.
    void setMenuPage(CDVDSingleMenuInfo *page, int titleCount)
    {
        m_pMenuPage = page;
        m_nTitleCount = titleCount;
    }
    const QList<CDVDVob *> *getVobList() const { return &m_listVobs; }
    const QList<CDVDButton *> *getButtonList() const { return &m_listButtons; }

private:
    QString m_strCommand;
    QString m_strMenuVideoFile;
    QString m_strMenuAudioFile;
    CDVDSingleMenuInfo *m_pMenuPage = nullptr;
    QList<CDVDVob *> m_listVobs;
    QList<CDVDButton *> m_listButtons;
    int m_nTitleCount = 0;
};

class VOBSMITH_EXPORT CDVDVob : public CDVDMedia
{
public:
    using CDVDMedia::CDVDMedia;

    int getType() const override { return DVDElementType::Vob; }

    void setVobFile(const QString &file) { m_strVobFile = file; }
    QString getVobFile() const { return m_strVobFile; }

private:
    QString m_strVobFile;
};

class VOBSMITH_EXPORT CDVDButton : public CDVDBaseElement
{
public:
    using CDVDBaseElement::CDVDBaseElement;

    int getType() const override { return DVDElementType::Button; }

    //! Both refuse an empty text.
    bool setName(const QString &name);
    bool setCommand(const QString &command);
    void setRect(const QRect &rect) { m_rect = rect; }
    QString getName() const { return m_strName; }
    QString getCommand() const { return m_strCommand; }
    QRect getRect() const { return m_rect; }

private:
    QString m_strName;
    QString m_strCommand;
    QRect m_rect;
};
