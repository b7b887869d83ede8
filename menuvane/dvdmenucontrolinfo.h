#pragma once

#include "menuvane_global.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

//! One element of a menu page. Rectangles are in template coordinates (pixels of the
//! template's background picture); only the renderer scales them to the menu resolution.
class MENUVANE_EXPORT CDVDMenuControlInfo
{
public:
    explicit CDVDMenuControlInfo(int type);
    virtual ~CDVDMenuControlInfo();

    virtual void setIsTemplateMaterial(bool isTemplateMaterial);
    virtual bool IsTemplateMaterail();
    virtual void setRect(QRect rect);
    virtual QRect getRect();
    virtual int getType();

protected:
    int m_nType;
    bool m_bTemplateMaterial = false;
    QRect m_rect;
};

//! A navigation button (First, Prior, Play, Next, Last).
class MENUVANE_EXPORT CDVDMenuButtonInfo : public CDVDMenuControlInfo
{
public:
    explicit CDVDMenuButtonInfo(int type);
    ~CDVDMenuButtonInfo() override;

    void setImage(QString path) { m_strImage = path; }
    QString getImage() const { return m_strImage; }
    void setHighlightImage(QString path) { m_strHighlightImage = path; }
    QString getHighlightImage() const { return m_strHighlightImage; }
    void setSelectedImage(QString path) { m_strSelectedImage = path; }
    QString getSelectedImage() const { return m_strSelectedImage; }

    //! A new, independent button of the same type; owned by the caller.
    CDVDMenuControlInfo *copy();

private:
    QString m_strImage;
    QString m_strHighlightImage;
    QString m_strSelectedImage;
};

//! A text: a title text (type 3) uses the first group of attributes, the caption (type 2)
//! the caption group.
class MENUVANE_EXPORT CDVDMenuTextInfo : public CDVDMenuControlInfo
{
public:
    explicit CDVDMenuTextInfo(int type);
    ~CDVDMenuTextInfo() override;

    void setFont(const QFont &font) { m_font = font; }
    QFont getFont() const { return m_font; }
    void setColor(const QColor &color) { m_color = color; }
    QColor getColor() const { return m_color; }
    void setString(QString text) { m_strText = text; }
    QString getString() const { return m_strText; }
    void setTitleTextRect(QRect rect) { m_rectTitleText = rect; }
    QRect getTitleTextRect() const { return m_rectTitleText; }

    void setCaptionFont(const QFont &font) { m_captionFont = font; }
    QFont getCaptionFont() const { return m_captionFont; }
    void setCaptionColor(const QColor &color) { m_captionColor = color; }
    QColor getCaptionColor() const { return m_captionColor; }
    void setCaptionString(QString text) { m_strCaption = text; }
    QString getCaptionString() const { return m_strCaption; }
    void setCaptionRect(QRect rect) { m_rectCaption = rect; }
    QRect getCaptionRect() const { return m_rectCaption; }

    //! Kept for callers that reset a text; the text keeps its attributes.
    void clear() {}
    CDVDMenuControlInfo *copy();

private:
    QFont m_font;
    QColor m_color;
    QString m_strText;
    QRect m_rectTitleText;
    QFont m_captionFont;
    QColor m_captionColor;
    QString m_strCaption;
    QRect m_rectCaption;
};

//! A title slot: a frame picture with the title's thumbnail inside it.
class MENUVANE_EXPORT CDVDMenuTitleInfo : public CDVDMenuControlInfo
{
public:
    explicit CDVDMenuTitleInfo(int type);
    ~CDVDMenuTitleInfo() override;

    void setImage(QString path) { m_strImage = path; }
    QString getImage() const { return m_strImage; }
    void setHighlightImage(QString path) { m_strHighlightImage = path; }
    QString getHighlightImage() const { return m_strHighlightImage; }
    void setSelectedImage(QString path) { m_strSelectedImage = path; }
    QString getSelectedImage() const { return m_strSelectedImage; }
    //! The thumbnail window, relative to the top-left corner of the frame rect.
    void setVideoRect(QRect rect) { m_rectVideo = rect; }
    QRect getVideoRect() const { return m_rectVideo; }
    void setThumbnail(QImage image) { m_thumbnail = image; }
    QImage getThumbnail() const { return m_thumbnail; }
    //! Size of the frame picture's own drawing space.
    void setOrgSize(QSize size) { m_orgSize = size; }
    //! The native frame size when set, else the frame rect's size.
    QSize getOrgSize() const;
    void setOrgVideoRect(QRect rect) { m_rectOrgVideo = rect; }
    //! The thumbnail window in the frame picture's drawing space when valid, else the video rect.
    QRect getOrgVideoRect() const;

    CDVDMenuTitleInfo *copy();

private:
    QRect m_rectVideo;
    QString m_strImage;
    QString m_strHighlightImage;
    QString m_strSelectedImage;
    QImage m_thumbnail;
    QSize m_orgSize{-1, -1};
    QRect m_rectOrgVideo;
};
