#pragma once

#include "menuvane_global.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QMap>
#include <QString>

class CCustomDVDMenu;
class CDVDSingleMenuInfo;
class CTemplateXmlParse;
struct COOutput;

//! The disc menu of a project: its template, aspect ratio and resolution, the pages the titles
//! are laid out on (one thumbnail per title), the user's changes to the template, the opening
//! film, the loop duration and the no-menu switch. The field order is shared with the libraries
//! that read the menu.
class MENUVANE_EXPORT CDVDMenuInfo
{
public:
    CDVDMenuInfo();
    ~CDVDMenuInfo();
    CDVDMenuInfo(const CDVDMenuInfo &) = delete;
    CDVDMenuInfo &operator=(const CDVDMenuInfo &) = delete;

    //! An independent copy for the menu editor; owned by the caller.
    CDVDMenuInfo *copy();
    //! Takes the editor's copy back and deletes it.
    void updateFromAndDeleteAnother(CDVDMenuInfo *other);
    static void release(CDVDMenuInfo *other);

    void setTemplate(const QString &templatePath);
    //! Lays the thumbnails out on pages of the template.
    void build();
    void clear();
    void setAspectRatio(int aspect);
    void setResolution(int width, int height);

    QString getTemplate() const { return m_strTemplate; }
    QString getTemplateName() const { return m_strTemplateName; }
    void setTemplateName(const QString &name) { m_strTemplateName = name; }
    int getAspectRatio() const { return m_nAspectRatio; }
    int getWidth() const { return m_nWidth; }
    int getHeight() const { return m_nHeight; }
    int getTitleCountEachPage() const { return m_nTitlesPerPage; }
    int pages() const { return m_nPages; }
    QList<CDVDSingleMenuInfo *> *getListMenuPages() { return &m_listPages; }
    int titlesCount() const { return m_listThumbnails.size(); }
    int titlesCounts() const { return m_listThumbnails.size(); }
    //! True after a build that found its template readable.
    bool isBuilt() const { return m_bBuilt; }

    void setNoMenu(bool noMenu) { m_bNoMenu = noMenu; }
    bool isNoMenu() const { return m_bNoMenu; }
    void setLoopDuration(int seconds) { m_nLoopDuration = seconds; }
    int loopDuration() const { return m_nLoopDuration; }
    void setIntroMovie(const QString &path) { m_strIntroMovie = path; }
    QString getIntroMovie() const { return m_strIntroMovie; }
    void clearIntroMovie();
    bool isIntroMovieChanged() const { return m_bIntroMovieChanged; }
    void clearIntroMovieChangeStatus() { m_bIntroMovieChanged = false; }
    void setNoTitleTemplate(const QString &templatePath) { m_strNoTitleTemplate = templatePath; }
    QString getNoTitleTemplate() const { return m_strNoTitleTemplate; }
    void setNoTitleBgImage(const QString &path) { m_strNoTitleBgImage = path; }
    QString getNoTitleBgImage() const { return m_strNoTitleBgImage; }
    void setOutput(COOutput *video, COOutput *audio);
    COOutput *getVideoOutput() const { return m_pVideoOutput; }
    COOutput *getAudioOutput() const { return m_pAudioOutput; }
    void setCustomMenu(CCustomDVDMenu *store) { m_pCustomMenu = store; }
    CCustomDVDMenu *getCustomMenu() const { return m_pCustomMenu; }

    //! Folder of the "Online" template category.
    static void setOtherTemplatesDir(const QString &folder);
    static QString getOtherTemplatesDir();
    static void setDeleteTemplateResource(bool deleteResource);

    void addTitleThumbnails(QImage *image);
    void updateTitleThumbnails(QImage *image, int index);
    void deleteTitleThumbnails(int index);
    void moveTitleThumbnails(int from, int to);
    void clearAllTitleThumbnails();

    void setBgImage(const QString &path);
    void setBgMusic(const QString &path);
    void setFont(const QFont &font, bool caption);
    void setFontSize(int pointSize, bool caption);
    void setFontColor(const QColor &color, bool caption);
    void setCaptionText(const QString &text);
    void setTitleText(const QString &text, int page, int slot);
    //! Takes the navigation button pictures of another template.
    void setBtnImage(const QString &templatePath);
    //! Takes the title frame of another template.
    void setFrameImage(const QString &templatePath);
    QString getBgImage() const { return m_strBgImage; }
    QString getBgMusic() const { return m_strBgMusic; }
    QString getCaptionText() const { return m_strCaptionText; }
    QMap<int, QString> getTitleTexts() const { return m_mapTitleTexts; }
    QString getBtnImage() const { return m_strButtonSet; }
    QString getFrameImage() const { return m_strFrameSet; }

    //! Writes the overrides into the template's record of the override store.
    void saveCustomSettings();
    //! Forgets the overrides (pages are left as they are).
    void resetCustomSetting();
    //! Restores the template's defaults on every page and forgets the stored changes.
    void reset();

protected:
    void loadCustomSetting();
    void applyCustomSettings(CDVDSingleMenuInfo *page);
    void sortThumbnailes();
    void updateAddTitle(QImage *image);
    void updatedeleteTitle();

private:
    void takeValues(const CDVDMenuInfo &other);
    void deleteParse(CTemplateXmlParse *&parse);
    CTemplateXmlParse *makeParse(const QString &templatePath) const;
    CDVDSingleMenuInfo *newPage(int index, int titleCount);
    void writeCustomTemplateFile() const;

    bool m_bNoMenu = false;
    int m_nAspectRatio = 0;
    QString m_strTemplate;
    int m_nTitlesPerPage = 0;
    int m_nPages = 0;
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nLoopDuration;
    QString m_strIntroMovie{""};
    QList<QImage> m_listThumbnails;
    QList<CDVDSingleMenuInfo *> m_listPages;
    COOutput *m_pVideoOutput = nullptr;
    COOutput *m_pAudioOutput = nullptr;
    QString m_strNoTitleTemplate;
    QString m_strNoTitleBgImage;
    QString m_strTemplateName;
    bool m_bIntroMovieChanged = false;
    bool m_bBuilt = false;
    CCustomDVDMenu *m_pCustomMenu;
    CTemplateXmlParse *m_pTemplateParse = nullptr;
    CTemplateXmlParse *m_pBtnTemplateParse = nullptr;
    CTemplateXmlParse *m_pFrmTemplateParse = nullptr;

    QString m_strBgImage{""};
    QString m_strBgMusic{""};
    bool m_bTitleFontSet = false;
    bool m_bCaptionFontSet = false;
    QFont m_titleFont;
    QFont m_captionFont;
    QColor m_titleColor;
    QColor m_captionColor;
    int m_nTitleFontSize = -1;
    int m_nCaptionFontSize = -1;
    QString m_strCaptionText{""};
    QMap<int, QString> m_mapTitleTexts;
    QString m_strButtonSet{""};
    QString m_strFrameSet{""};

    static QString m_gOtherTempDir;
    static bool m_gDeleteTemplateResource;
};
