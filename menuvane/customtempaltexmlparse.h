#pragma once

#include "menuvane_global.h"

#include <QList>
#include <QStringList>

//! The custom file of a template in the product data folder: the background picture and
//! music chosen per page, each with its on/off state. The file is UTF-8 XML.
class MENUVANE_EXPORT CustomTempalteXmlParse
{
public:
    explicit CustomTempalteXmlParse(int pages = 0);

    void setBackGroundImage(const QString &path);
    void setBackgroundMusic(const QString &path);
    void setImageState(Qt::CheckState state);
    void setMusicState(Qt::CheckState state);

    //! Writes the values set so far into the template's custom file.
    bool generateCustomXml(const QString &templatePath);
    //! Reads exactly the page count's entries of each section; a file that has gone reads as
    //! an empty entry with state 0.
    bool parseCustomXml(const QString &templatePath);

    QStringList getBackGroundImage() const { return m_readImages; }
    QList<int> getImageState() const { return m_readImageStates; }
    QStringList getBackgroundMusic() const { return m_readMusic; }
    QList<int> getMusicState() const { return m_readMusicStates; }

    //! Path of the custom file for a template (category/entry); templates with the same base
    //! name share it.
    static QString customFilePath(const QString &templatePath);
    //! Where choices were kept before each template had a file of its own: by base name.
    static QString sharedFilePath(const QString &templatePath);
    //! Writes one page's background picture and music as the template's custom file, or
    //! removes the file when both are empty.
    static bool storeTemplateChoice(const QString &templatePath,
                                    const QString &backgroundImage,
                                    const QString &backgroundMusic);

private:
    QStringList m_images;
    QList<int> m_imageStates;
    QStringList m_music;
    QList<int> m_musicStates;
    int m_nPages;
    QStringList m_readImages;
    QList<int> m_readImageStates;
    QStringList m_readMusic;
    QList<int> m_readMusicStates;
};
