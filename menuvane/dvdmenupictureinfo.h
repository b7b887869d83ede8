#pragma once

#include "menuvane_global.h"

#include <QFont>
#include <QImage>
#include <QList>
#include <QMap>
#include <QPoint>
#include <QRect>
#include <QSizeF>
#include <QString>
#include <QStringList>

class CDVDMenuInfo;
class CDVDSingleMenuInfo;
class CTemplateXmlParse;
class QPainter;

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
    //! The title texts and the caption as drawn: shortened with "…" to fit their boxes.
    QStringList shownTexts() const { return m_listTextsShown; }
    QString shownCaption() const { return m_strCaptionShown; }
    //! The horizontal and vertical scale text is drawn with, so that glyphs keep their own
    //! shape on the television (a 16:9 page is squeezed into 720 pixels).
    QSizeF textScale() const { return m_textScale; }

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
    //! The box a text is drawn in on the page, centred on the template's box, at most
    //! maxWidth page pixels wide and inside the picture; shown is the text as it fits.
    QRect textRect(const QRect &box,
                   const QFont &font,
                   const QString &text,
                   int extraHeight,
                   int maxWidth,
                   QString *shown) const;
    void drawText(QPainter &painter, const QRect &rect, const QString &text) const;
    void setTextScale(int width, int height, int aspect);
    //! How much wider than high a unit of a slot's own space is shown, the slot being drawn
    //! at onPage page pixels.
    double displayScale(const QSize &slot, const QSize &onPage) const;
    QImage *newPicture(int width, int height) const;

    CDVDSingleMenuInfo *m_pPage = nullptr;
    CDVDMenuInfo *m_pMenu = nullptr;
    QList<QRect> m_listTitlesRect;
    QMap<int, QRect> m_mapBtnsRect;
    QList<QRect> m_listTextsRect;
    QStringList m_listTextsShown;
    QRect m_rectCaption;
    QString m_strCaptionShown;
    QSizeF m_textScale{1.0, 1.0};
    int m_nPageWidth = 0;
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
