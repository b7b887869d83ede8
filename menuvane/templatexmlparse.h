#pragma once

#include "menuvane_global.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QRect>
#include <QSize>
#include <QStringList>

class QDomElement;

//! Reader of one menu template (a folder or an .rcc package holding config.xml and its
//! pictures) for one aspect ratio. Template files are outside input: a file that is not
//! well-formed, names a picture that is not there, or declares sizes no menu can have is
//! refused.
class MENUVANE_EXPORT CTemplateXmlParse
{
public:
    CTemplateXmlParse();
    CTemplateXmlParse(const CTemplateXmlParse &other);
    CTemplateXmlParse &operator=(const CTemplateXmlParse &other);
    ~CTemplateXmlParse();

    //! Reads the template at path ("category/entry", relative to the template library; the
    //! category "Online" is the folder of the online-templates setting) for aspect 0 (4:3) or
    //! 1 (16:9). False when the template cannot be found, read or used.
    bool setTemplatePath(const QString &path, int aspect);
    //! The material path of frame index of a frame set of the material library (a folder or
    //! an .rcc entry of its frames folder). The menu keeps it like a template path, and
    //! setTemplatePath reads it as a template of that one title frame, the same in both aspects.
    static QString frameSetMaterialPath(const QString &frameSetEntry, int index);
    //! The material path of a whole button set of the material library: read as a template
    //! whose five navigation buttons are the set's first button of each kind.
    static QString buttonSetMaterialPath(const QString &buttonSetEntry);
    //! Takes the template's name in language from the root's Language element.
    bool setMenuName(const QDomElement &root, const QString &language);
    //! Fills the template names with the localised names of the categories.
    bool parseDirectoryNameXml(QStringList *categories);
    QStringList getTemplateNames() const { return m_templateNames; }
    void setDeleteResource(bool deleteResource) { m_bDeleteResource = deleteResource; }

    QString getTemplateName() const { return m_strTemplateName; }
    QString getCurrMenuLanguageName() const { return m_strCurrLanguageName; }
    QString getPreviewImage() const { return m_strPreviewImage; }
    QString getBackgroundImage() const { return m_strBackgroundImage; }
    void setBackgroundImage(const QString &path) { m_strBackgroundImage = path; }
    QString getBackgroundMusic() const { return m_strBackgroundMusic; }
    void setBackgroundMusic(const QString &path) { m_strBackgroundMusic = path; }
    QRect getBackgoundRect() const { return m_rectBackground; }
    QRect getTemplateCaptionRect() const { return m_rectCaption; }
    QFont getTemplateCaptionFont() const { return m_captionFont; }
    QColor getTemplateCaptionColor() const { return m_captionColor; }
    QString getTemplateCaptionName() const { return m_strCaptionName; }

    int getTitlesCount() const { return m_nTitleCount; }
    QString getTitleFrameImage(int index) const;
    QString getTitleFrameHighlight(int index) const;
    QString getTitleFrameSelected(int index) const;
    QRect getTitleFrameRect(int index) const;
    QRect getTitleVideoRect(int index) const;
    QRect getTitleTextRect(int index) const;
    QFont getTitleTextFont(int index) const;
    //! Opaque white when the template has no titles.
    QColor getTitleTextColor(int index) const;
    QSize getTitleFrameOrgSize() const;
    QRect getTitleVideoOrgRect() const;

    int getNavigationButtonsCount() const { return m_nButtonCount; }
    //! Types 5 to 9, and 10 for the button set's preview picture.
    QString getNavigationButtonImage(int type) const;
    QString getNavigationButtonHighlight(int type) const;
    QString getNavigationButtonSelected(int type) const;
    QRect getNavigationButtonRect(int type) const;

private:
    struct Button
    {
        QString image;
        QString highlight;
        QString selected;
        QRect rect;
    };

    bool readConfig(const QDomElement &root, int aspect);
    bool readAspectSection(const QDomElement &section);
    bool readTitle(const QDomElement &title);
    bool readButton(const QDomElement &button);
    bool picturePath(const QString &name, QString *path) const;
    const Button *button(int type) const;
    void releasePackage();
    bool readFrameSetMaterial(const QString &path);
    bool readButtonSetMaterial(const QString &path);
    bool openMaterialSet(const QString &folder, const QString &entry, QString *fullPath);

    QString m_strPreviewImage;
    QString m_strBackgroundImage;
    QString m_strBackgroundMusic;
    QRect m_rectBackground;
    QRect m_rectCaption;
    QFont m_captionFont;
    QColor m_captionColor;
    QString m_strCaptionName;
    int m_nTitleCount = 0;
    QStringList m_titleFrameImages;
    QStringList m_titleFrameHighlights;
    QStringList m_titleFrameSelected;
    QList<QRect> m_titleFrameRects;
    QList<QRect> m_titleVideoRects;
    QList<QRect> m_titleTextRects;
    QList<QFont> m_titleTextFonts;
    QList<QColor> m_titleTextColors;
    QSize m_frameOrgSize{-1, -1};
    QRect m_rectVideoOrg;
    int m_nButtonCount = 0;
    Button m_play;
    Button m_first;
    Button m_last;
    Button m_prior;
    Button m_next;
    QString m_strPreviewButton;
    QString m_strTemplateName;
    QString m_strCurrLanguageName;
    QStringList m_templateNames;
    QString m_strPackageFile;
    QString m_strPackageRoot;
    bool m_bRegistered = false;
    bool m_bDeleteResource = true;
    QString m_strRoot;
};
