#pragma once

#include "menuvane_global.h"

#include <QFont>
#include <QImage>
#include <QList>
#include <QMap>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

class CDVDMenuInfo;
class CDVDSingleMenuInfo;
class CTemplateXmlParse;

//! Turns a menu page into the pictures of a DVD menu: the page picture (the menu's video),
//! the highlight and select pictures for the button subpicture, and the title and button
//! rectangles in menu pixels. Text is drawn at a fixed resolution, so the pictures do not
//! depend on the screen. Every returned picture is new and belongs to the caller.
class MENUVANE_EXPORT CDVDMenuPictureInfo
{
public:
    //! Renderer of a page; the int is not used (callers pass -1).
    CDVDMenuPictureInfo(CDVDSingleMenuInfo *page, int unused);
    //! Renderer of a template without titles, at the menu's resolution.
    CDVDMenuPictureInfo(CDVDMenuInfo *menu, const QString &templatePath, const int &aspect);
    ~CDVDMenuPictureInfo();
    CDVDMenuPictureInfo(const CDVDMenuPictureInfo &) = delete;
    CDVDMenuPictureInfo &operator=(const CDVDMenuPictureInfo &) = delete;

    QImage *getImage();
    //! Two colours: opaque (8, 8, 8) and the blue button outlines; no antialiasing.
    QImage *getHighlightImage();
    //! Opaque (8, 8, 8) all over: a selected button shows no mark.
    QImage *getVobBackImage();
    QImage *getSelectedImage() { return getVobBackImage(); }
    QImage *getNoTitleImage();
    static void releaseImage(QImage *image);

    QList<QRect> *getListTitlesRect() { return &m_listTitlesRect; }
    QMap<int, QRect> *getMapBtnsRect() { return &m_mapBtnsRect; }
    QList<QRect> textRects() const { return m_listTextsRect; }
    QRect captionRect() const { return m_rectCaption; }

    //! Subpicture colour declared transparent to spumux.
    static QColor transparentColor() { return QColor(8, 8, 8); }
    static QColor highlightColor() { return QColor(0, 0, 255); }
    //! The font as drawn on a menu picture: point sizes become pixel sizes at a fixed
    //! resolution.
    static QFont renderFont(const QFont &font);

protected:
    void calcRectHint();
    void calcRectHint(CTemplateXmlParse *parse);

private:
    QRect textRect(const QRect &box, const QFont &font, const QString &text, int extraHeight) const;
    QImage *newPicture(int width, int height) const;

    CDVDSingleMenuInfo *m_pPage = nullptr;
    CDVDMenuInfo *m_pMenu = nullptr;
    QList<QRect> m_listTitlesRect;
    QMap<int, QRect> m_mapBtnsRect;
    QList<QRect> m_listTextsRect;
    QRect m_rectCaption;
    double m_dScaleX = 1.0;
    double m_dScaleY = 1.0;
    int m_nTemplateTitles = 0;
    QString m_strTemplateBackground;
    QStringList m_listFrameImages;
    QList<QRect> m_listFrameRects;
    QString m_strPlayImage, m_strPriorImage, m_strNextImage, m_strFirstImage, m_strLastImage;
    QRect m_rectPlay, m_rectPrior, m_rectNext, m_rectFirst, m_rectLast;
    CTemplateXmlParse *m_pTemplateParse = nullptr;
    int m_nUnused = -1;
};

//! A title's video rect (relative to its frame at offset) scaled to menu pixels.
MENUVANE_EXPORT QRect calcVideoRect(QPoint offset, QRect videoRect, double sx, double sy);
