#pragma once

#include "dvdmenucontrolinfo.h"
#include "menuvane_global.h"

#include <QImage>
#include <QList>
#include <QMap>
#include <QRect>
#include <QString>

class CDVDMenuInfo;
class CTemplateXmlParse;

//! One page of the disc menu: background picture and music, caption, one title slot and one
//! title text per title on the page, and the navigation buttons to the other pages.
//! The field order is shared with the libraries that read pages.
class MENUVANE_EXPORT CDVDSingleMenuInfo
{
public:
    explicit CDVDSingleMenuInfo(CDVDMenuInfo *manager);
    ~CDVDSingleMenuInfo();

    //! A new page with the same values and copies of every control; not bound to a template.
    CDVDSingleMenuInfo *copy();

    CDVDMenuInfo *getManager() const { return m_pManager; }
    int getIndex() const { return m_nIndex; }
    int getAspectRatio() const { return m_nAspectRatio; }
    int getWidth() const { return m_nWidth; }
    int getHeight() const { return m_nHeight; }
    bool isCustomize() const { return m_bCustomize; }
    Qt::CheckState getMusicState() const { return m_musicState; }
    Qt::CheckState getImageState() const { return m_imageState; }
    QRect getBackgroundRect() const { return m_rectBackground; }
    QString getBackgroundMusic() const { return m_strBackgroundMusic; }
    QString getBackgroundImage() const { return m_strBackgroundImage; }
    QString getBackgroundImage(bool take) const { return take ? m_strBackgroundImage : QString(); }
    int getTitleCount() const { return m_nTitleCount; }
    CDVDMenuTextInfo *getCaption() const { return m_pCaption; }
    QList<CDVDMenuTitleInfo *> *getListTitles() { return &m_listTitles; }
    QList<CDVDMenuTextInfo *> *getListTexts() { return &m_listTexts; }
    QMap<int, CDVDMenuButtonInfo *> *getMapButtons() { return &m_mapButtons; }
    //! Type of the button at a position in ascending type order; 0 for none, 7 everywhere
    //! in a menu of one page.
    int getBtnType(int position) const;
    CTemplateXmlParse *getTemplateParse() const { return m_pTemplateParse; }

    void setManager(CDVDMenuInfo *manager) { m_pManager = manager; }
    void setIndex(int index, int pages);
    void setResolution(int width, int height);
    void setTitleCount(int count) { m_nTitleCount = count; }
    void setBackgroundImage(const QString &path, bool customize);
    void setBackgroundMusic(const QString &path) { m_strBackgroundMusic = path; }
    void setBackgroundRect(QRect rect) { m_rectBackground = rect; }
    void setMusicState(Qt::CheckState state) { m_musicState = state; }
    void setImageState(Qt::CheckState state) { m_imageState = state; }

    void setCaptionText(const QString &text);
    void setTitleText(const QString &text, int index);
    void setFont(const QFont &font, bool caption);
    void setFontSize(int pointSize, bool caption);
    void setFontColor(const QColor &color, bool caption);

    //! Binds the page to its template and rebuilds every control.
    void setTemplateParse(CTemplateXmlParse *parse);
    //! Rebuilds from the template, dropping every change.
    void reset();
    //! Button pictures from another template's buttons.
    void setBtnTemplateParse(CTemplateXmlParse *parse);
    //! Title frames from another template's first frame.
    void setFrmTemplateParse(CTemplateXmlParse *parse);
    void setAspectRatio(int aspect);
    //! Forgets a template reader that its owner is about to delete.
    void dropParse(const CTemplateXmlParse *parse);

    void addTitle();
    void deleteTitle();
    void addButton(const int &type);
    void deleteButton(const int &type);
    void addThumbnail(const QImage *image);
    void clearThumbnails() { m_listThumbnails.clear(); }
    //! Gives title slot k the k-th thumbnail.
    void sortThumbnails();

protected:
    void build();
    void clear();

private:
    CDVDMenuTitleInfo *makeTitle(int slot) const;
    CDVDMenuTextInfo *makeTitleText(int slot) const;
    CDVDMenuButtonInfo *makeButton(int type) const;

    QList<CDVDMenuTitleInfo *> m_listTitles;
    QMap<int, CDVDMenuButtonInfo *> m_mapButtons;
    CDVDMenuTextInfo *m_pCaption = nullptr;
    QList<CDVDMenuTextInfo *> m_listTexts;
    QList<QImage> m_listThumbnails;
    CDVDMenuInfo *m_pManager;
    int m_nAspectRatio = 0;
    int m_nWidth = 0;
    int m_nHeight = 0;
    bool m_bCustomize = false;
    QString m_strBackgroundImage{""};
    QRect m_rectBackground;
    QString m_strBackgroundMusic;
    int m_nIndex = -1;
    int m_nTitleCount = -1;
    Qt::CheckState m_musicState = Qt::Unchecked;
    Qt::CheckState m_imageState = Qt::Unchecked;
    CTemplateXmlParse *m_pTemplateParse = nullptr;
    CTemplateXmlParse *m_pBtnTemplateParse = nullptr;
    CTemplateXmlParse *m_pFrmTemplateParse = nullptr;
};
