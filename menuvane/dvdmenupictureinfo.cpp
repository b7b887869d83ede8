/*
 * Renders the pictures of a disc menu: the visible page, the highlight outlines, an empty button
 * plane, and a template preview without titles. Each constructor does the layout first, turning
 * template coordinates into menu pixels and shortening texts that are too wide; the get functions
 * then only paint at those stored places. An object made from a page serves the first three
 * pictures, one made from a menu and a template path serves the preview. Page, menu and size are
 * not copied, so they must outlive the object, and a change of resolution, position or text needs
 * a new one. Texts and thumbnails are corrected for pixels that are not square on the screen.
 */
#include "dvdmenupictureinfo.h"

#include "customtempaltexmlparse.h"
#include "dvdmenuinfo.h"
#include "dvdsinglemenuinfo.h"
#include "menuvaneconstants.h"
#include "templatexmlparse.h"

#include <QFontMetrics>
#include <QHash>
#include <QPainter>

#include <algorithm>
#include <cmath>

using namespace Menuvane;

namespace {

int truncated(double value)
{
    return int(std::trunc(value));
}

// Template coordinates to menu pixels, dropping fractions.
QRect scaled(const QRect &rect, double sx, double sy)
{
    // Width and height are truncated on their own, not derived from the scaled right and bottom
    // edges. At scale 0.5, left 3 and width 3 become left 1 and width 1.
    return QRect(truncated(rect.left() * sx), truncated(rect.top() * sy),
                 truncated(rect.width() * sx), truncated(rect.height() * sy));
}

// Dots per metre of the fixed rendering resolution.
int renderDotsPerMeter()
{
    // An inch is 0.0254 m, so 96 dots per inch, for example, would give 3780 dots per metre.
    return qRound(Limit::RenderDpi / 0.0254);
}

// Guards page and slot sizes alike before an image is allocated, as they come from settings and
// template data.
bool isDrawableSize(const QSize &size)
{
    return size.width() > 0 && size.height() > 0 && size.width() <= Limit::MaxPictureSide &&
           size.height() <= Limit::MaxPictureSide;
}

// Pictures named by a template are loaded once per rendering.
class PictureCache
{
public:
    // The returned reference is meant for immediate use, because a later insertion may move the
    // stored images.
    const QImage &picture(const QString &path)
    {
        auto it = m_pictures.find(path);
        // A file that cannot be loaded is stored as a null image too, so it is tried once per
        // rendering and drawPicture() skips it.
        if (it == m_pictures.end())
            it = m_pictures.insert(path, path.isEmpty() ? QImage() : QImage(path));
        return it.value();
    }

private:
    QHash<QString, QImage> m_pictures;
};

void drawPicture(QPainter &painter, const QRect &target, const QImage &picture)
{
    if (!picture.isNull() && target.width() > 0 && target.height() > 0)
        painter.drawImage(target, picture);
}

// A title's thumbnail in its frame's video window: the window is darkened and the picture put
// in the middle with the shape it has on the screen. displayScale is how much wider than high
// one unit of the slot's space is shown.
void drawThumbnail(QPainter &painter, const QRect &window, const QImage &thumbnail,
                   double displayScale)
{
    if (thumbnail.isNull() || window.width() <= 0 || window.height() <= 0 || displayScale <= 0)
        return;
    // Thumbnails are pictures of the title as shown (square pixels).
    const double pictureAspect = double(thumbnail.width()) / thumbnail.height();
    // Both aspects are compared as seen on the screen. A 100x100 window with displayScale 1.42
    // looks 1.42 wide, so a 4:3 thumbnail is limited by the height and becomes about 94 units
    // wide, with black bars left and right.
    const double windowAspect = window.width() * displayScale / window.height();
    QRectF fitted(window);
    if (pictureAspect > windowAspect)
        fitted.setHeight(window.width() * displayScale / pictureAspect);
    else
        fitted.setWidth(window.height() * pictureAspect / displayScale);
    // Changing the width or height keeps the top left corner in place, so the centring has to come
    // after it.
    fitted.moveCenter(QRectF(window).center());
    painter.fillRect(window, Qt::black);
    painter.drawImage(fitted, thumbnail);
}

} // namespace

QRect calcVideoRect(QPoint offset, QRect videoRect, double sx, double sy)
{
    // Position is rounded down even below zero, where truncation would round up: -1.5 becomes -2.
    // The offset is added before scaling, so its fraction is not lost separately: (10 + 5) * 0.5
    // gives 7.
    const int left = int(std::floor((offset.x() + videoRect.left()) * sx));
    const int top = int(std::floor((offset.y() + videoRect.top()) * sy));
    return QRect(left, top, truncated(videoRect.width() * sx), truncated(videoRect.height() * sy));
}

QFont CDVDMenuPictureInfo::renderFont(const QFont &font)
{
    QFont result = font;
    // A font sized in pixels reports a point size of -1 and keeps its size. For the others a point
    // is 1/72 inch, so 12 points at 96 dots per inch would be 16 pixels; the minimum of 1 keeps
    // tiny fonts valid for setPixelSize().
    if (font.pointSizeF() > 0)
        result.setPixelSize(qMax(1, qRound(font.pointSizeF() * Limit::RenderDpi / 72.0)));
    // Qt picks hinting and subpixel smoothing from the screen unless told; a disc picture
    // must come out the same on every screen.
    result.setHintingPreference(QFont::PreferNoHinting);
    result.setStyleStrategy(
        QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoSubpixelAntialias));
    return result;
}

CDVDMenuPictureInfo::CDVDMenuPictureInfo(CDVDSingleMenuInfo *page, int unused)
    : m_pPage(page), m_nUnused(unused)
{
    calcRectHint();
}

CDVDMenuPictureInfo::CDVDMenuPictureInfo(CDVDMenuInfo *menu,
                                         const QString &templatePath,
                                         const int &aspect)
    : m_pMenu(menu), m_pTemplateParse(new CTemplateXmlParse)
{
    // With an unreadable template no rectangles are computed, and getNoTitleImage() then paints
    // nothing onto its transparent picture.
    if (!m_pTemplateParse->setTemplatePath(templatePath, aspect))
        return;
    CustomTempalteXmlParse custom(1);
    m_strTemplateBackground = m_pTemplateParse->getBackgroundImage();
    // A background chosen by the user takes precedence over the template's own; an empty first
    // entry leaves the template's in place.
    if (custom.parseCustomXml(templatePath) && !custom.getBackGroundImage().value(0).isEmpty())
        m_strTemplateBackground = custom.getBackGroundImage().value(0);
    const QRect background = m_pTemplateParse->getBackgoundRect();
    if (menu && background.width() != 0 && background.height() != 0) {
        // Menu pixels per template unit: a 1440 wide background on a 720 wide menu gives 0.5. It
        // has to be set before calcRectHint(), which scales each rectangle with it.
        m_dScaleX = double(menu->getWidth()) / background.width();
        m_dScaleY = double(menu->getHeight()) / background.height();
    }
    calcRectHint(m_pTemplateParse);
}

CDVDMenuPictureInfo::~CDVDMenuPictureInfo()
{
    delete m_pTemplateParse;
}

// The get functions return heap images that belong to the caller, who can hand them back here.
// Null is accepted, as delete ignores it.
void CDVDMenuPictureInfo::releaseImage(QImage *image)
{
    delete image;
}

void CDVDMenuPictureInfo::setTextScale(int width, int height, int aspect)
{
    m_nPageWidth = width;
    if (width <= 0 || height <= 0)
        return;
    // Templates are drawn for 576 lines; a pixel of the page is displayed pixelAspect times as
    // wide as high. Text drawn with this scale has its own shape on the screen, whatever the
    // aspect and the line count.
    const double displayAspect = aspect == 1 ? 16.0 / 9.0 : 4.0 / 3.0;
    const double pixelAspect = displayAspect * height / width;
    const double vertical = height / double(Limit::TemplateLines);
    // For 720x576 at 16:9 a pixel is shown 1.42 times as wide as high, so text is scaled by 0.70
    // across and 1 down. For 720x480 at 4:3 the factors are 0.94 and 0.83.
    m_textScale = QSizeF(vertical / pixelAspect, vertical);
}

// Returns the page rectangle for a text centred on its box, and in shown the text that fits. The
// box supplies only the centre and the top edge; width and height come from the measured text. A
// maxWidth of 0 means no limit.
QRect CDVDMenuPictureInfo::textRect(const QRect &box,
                                    const QFont &font,
                                    const QString &text,
                                    int extraHeight,
                                    int maxWidth,
                                    QString *shown) const
{
    // Measured at the rendering resolution, not the screen's, so the box fits what is drawn.
    QImage device(1, 1, QImage::Format_ARGB32);
    device.setDotsPerMeterX(renderDotsPerMeter());
    device.setDotsPerMeterY(renderDotsPerMeter());
    const QFontMetrics metrics(renderFont(font), &device);
    const double sx = m_textScale.width(), sy = m_textScale.height();
    // A text longer than its box is shortened at its end, never drawn past it.
    *shown = text;
    // Font metrics know nothing of the text scale, so the limit is converted back before eliding:
    // 200 page pixels at a scale of 0.70 allow about 284 font pixels.
    if (maxWidth > 0 && metrics.horizontalAdvance(text) * sx > maxWidth)
        *shown = metrics.elidedText(text, Qt::ElideRight, int(maxWidth / sx));
    const QRect bounds = metrics.boundingRect(*shown);
    int textWidth = int(std::ceil(bounds.width() * sx));
    // The bounding box can differ from the advance width tested above, and rounding up can add a
    // pixel, so the limit is applied once more.
    if (maxWidth > 0)
        textWidth = std::min(textWidth, maxWidth);
    const int boxWidth = truncated(box.width() * m_dScaleX);
    // Half of the difference moves the text to the middle of the box: for a box at 100 that is 80
    // wide, a 120 wide text starts at 80 and a 60 wide one at 110.
    int left = truncated(box.left() * m_dScaleX) - (textWidth - boxWidth) / 2;
    // Keeps the text on the page. The inner max() stops the upper bound from falling below 0 for a
    // text wider than the page, which std::clamp does not allow.
    if (m_nPageWidth > 0)
        left = std::clamp(left, 0, std::max(0, m_nPageWidth - textWidth));
    const int top = truncated(box.top() * m_dScaleY);
    return QRect(left, top, textWidth, int(std::ceil(bounds.height() * sy)) + extraHeight);
}

// Tells how much wider than high one unit of a slot appears once the slot is stretched to its
// place and shown. A 200x150 slot drawn at 100x75 on a 720x576 16:9 page gives 0.5 * 1.42 / 0.5 =
// 1.42. Empty sizes give 0, for which drawThumbnail() draws nothing.
double CDVDMenuPictureInfo::displayScale(const QSize &slot, const QSize &onPage) const
{
    if (slot.isEmpty() || onPage.isEmpty())
        return 0;
    const double pixelAspect = m_textScale.height() / m_textScale.width();
    return double(onPage.width()) / slot.width() * pixelAspect /
           (double(onPage.height()) / slot.height());
}

void CDVDMenuPictureInfo::drawText(QPainter &painter, const QRect &rect, const QString &text) const
{
    const double sx = m_textScale.width(), sy = m_textScale.height();
    painter.save();
    // With the origin at the centre of the rectangle, the scaling leaves that centre where it is.
    painter.translate(QRectF(rect).center());
    painter.scale(sx, sy);
    // The size is divided by the scale that the painter applies again, so the text area covers
    // exactly the given rectangle while the glyphs are reshaped.
    const QSizeF size(rect.width() / sx, rect.height() / sy);
    painter.drawText(QRectF(QPointF(-size.width() / 2, -size.height() / 2), size),
                     Qt::AlignHCenter | Qt::AlignVCenter, text);
    painter.restore();
}

// Lays out a page. It appends to its lists, so it may run only once per object. The title
// rectangles have to be ready before the texts, which take their maximum width from them.
void CDVDMenuPictureInfo::calcRectHint()
{
    if (!m_pPage)
        return;
    const QRect background = m_pPage->getBackgroundRect();
    if (background.width() != 0 && background.height() != 0) {
        m_dScaleX = double(m_pPage->getWidth()) / background.width();
        m_dScaleY = double(m_pPage->getHeight()) / background.height();
    }
    setTextScale(m_pPage->getWidth(), m_pPage->getHeight(), m_pPage->getAspectRatio());
    for (CDVDMenuTitleInfo *title : std::as_const(*m_pPage->getListTitles()))
        m_listTitlesRect.append(scaled(title->getRect(), m_dScaleX, m_dScaleY));
    const QMap<int, CDVDMenuButtonInfo *> *buttons = m_pPage->getMapButtons();
    for (auto it = buttons->cbegin(); it != buttons->cend(); ++it)
        m_mapBtnsRect.insert(it.key(), scaled(it.value()->getRect(), m_dScaleX, m_dScaleY));

    const CDVDMenuTextInfo *caption = m_pPage->getCaption();
    if (caption && !caption->getCaptionString().isEmpty()) {
        // The caption stays inside the title-safe width a television shows for certain.
        const int safeWidth =
            m_pPage->getWidth() - 2 * int(m_pPage->getWidth() * Limit::TitleSafeMargin);
        m_rectCaption = textRect(caption->getCaptionRect(), caption->getCaptionFont(),
                                 caption->getCaptionString(), 0, safeWidth, &m_strCaptionShown);
    }
    const QList<CDVDMenuTextInfo *> &texts = *m_pPage->getListTexts();
    for (int i = 0; i < texts.size(); ++i) {
        const CDVDMenuTextInfo *text = texts.at(i);
        // A title's name is no wider than its frame, so neighbours never run into each other.
        const int frameWidth = i < m_listTitlesRect.size() ? m_listTitlesRect.at(i).width() : 0;
        QString shown;
        // Three extra pixels of height are added to the measured text.
        m_listTextsRect.append(textRect(text->getTitleTextRect(), text->getFont(),
                                        text->getString(), 3, frameWidth, &shown));
        m_listTextsShown.append(shown);
    }
}

// Lays out the bare template. Frame images and rectangles are appended in pairs, so one index
// serves both lists in getNoTitleImage().
void CDVDMenuPictureInfo::calcRectHint(CTemplateXmlParse *parse)
{
    m_nTemplateTitles = parse->getTitlesCount();
    for (int k = 0; k < m_nTemplateTitles; ++k) {
        m_listFrameImages.append(parse->getTitleFrameImage(k));
        m_listFrameRects.append(scaled(parse->getTitleFrameRect(k), m_dScaleX, m_dScaleY));
    }
    const auto take = [&](int type, QString *image, QRect *rect) {
        *image = parse->getNavigationButtonImage(type);
        *rect = scaled(parse->getNavigationButtonRect(type), m_dScaleX, m_dScaleY);
    };
    take(ControlType::Play, &m_strPlayImage, &m_rectPlay);
    take(ControlType::Prior, &m_strPriorImage, &m_rectPrior);
    take(ControlType::Next, &m_strNextImage, &m_rectNext);
    take(ControlType::First, &m_strFirstImage, &m_rectFirst);
    take(ControlType::Last, &m_strLastImage, &m_rectLast);
}

// Never returns nullptr: an unusable size gives a null image, which callers detect with isNull()
// before they open a painter on it.
QImage *CDVDMenuPictureInfo::newPicture(int width, int height) const
{
    if (!isDrawableSize(QSize(width, height)))
        return new QImage;
    auto *picture = new QImage(width, height, QImage::Format_ARGB32);
    picture->setDotsPerMeterX(renderDotsPerMeter());
    picture->setDotsPerMeterY(renderDotsPerMeter());
    // A new QImage has undefined contents, so it is made fully transparent here.
    picture->fill(0);
    return picture;
}

// Paints from back to front: background, title slots, buttons, title texts, caption. Places and
// shortened texts come from the constructor, while images, fonts and colours are read from the
// page now. Returns nullptr without a page.
QImage *CDVDMenuPictureInfo::getImage()
{
    if (!m_pPage)
        return nullptr;
    QImage *picture = newPicture(m_pPage->getWidth(), m_pPage->getHeight());
    if (picture->isNull())
        return picture;
    PictureCache pictures;
    QPainter painter(picture);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    drawPicture(painter, picture->rect(), pictures.picture(m_pPage->getBackgroundImage()));

    const QList<CDVDMenuTitleInfo *> &titles = *m_pPage->getListTitles();
    // The rectangles date from construction and the page's list may have changed since, so the
    // loop stops at the shorter of the two.
    for (int i = 0; i < m_listTitlesRect.size() && i < titles.size(); ++i) {
        const CDVDMenuTitleInfo *title = titles.at(i);
        const QSize frameSize = title->getOrgSize();
        if (!isDrawableSize(frameSize))
            continue;
        // The slot is composed in the frame picture's own space, then scaled onto the page.
        QImage slot(frameSize, QImage::Format_ARGB32);
        // Starts transparent, so see-through parts of the frame picture let the page background
        // show.
        slot.fill(0);
        {
            // The inner block ends this painter before the slot is itself drawn onto the page.
            QPainter slotPainter(&slot);
            slotPainter.setRenderHint(QPainter::SmoothPixmapTransform);
            drawPicture(slotPainter, slot.rect(), pictures.picture(title->getImage()));
            // The thumbnail comes after the frame picture, since it covers the video window within
            // it. Without a thumbnail the frame stays as it is.
            drawThumbnail(slotPainter, title->getOrgVideoRect(), title->getThumbnail(),
                          displayScale(frameSize, m_listTitlesRect.at(i).size()));
        }
        drawPicture(painter, m_listTitlesRect.at(i), slot);
    }

    const QMap<int, CDVDMenuButtonInfo *> &buttons = *m_pPage->getMapButtons();
    for (auto it = m_mapBtnsRect.cbegin(); it != m_mapBtnsRect.cend(); ++it) {
        // A button removed from the page since construction yields null here and is passed over.
        if (const CDVDMenuButtonInfo *button = buttons.value(it.key()))
            drawPicture(painter, it.value(), pictures.picture(button->getImage()));
    }

    const QList<CDVDMenuTextInfo *> &texts = *m_pPage->getListTexts();
    for (int i = 0; i < m_listTextsRect.size() && i < texts.size(); ++i) {
        const CDVDMenuTextInfo *text = texts.at(i);
        painter.setPen(text->getColor());
        painter.setFont(renderFont(text->getFont()));
        // The rectangle was measured with this same renderFont() result; another font here would
        // no longer fit it.
        drawText(painter, m_listTextsRect.at(i), m_listTextsShown.value(i));
    }

    const CDVDMenuTextInfo *caption = m_pPage->getCaption();
    if (caption && m_rectCaption.width() > 0 && !caption->getCaptionString().isEmpty()) {
        painter.setPen(caption->getCaptionColor());
        painter.setFont(renderFont(caption->getCaptionFont()));
        drawText(painter, m_rectCaption, m_strCaptionShown);
    }
    return picture;
}

// Paints only the outlines that mark titles and buttons, at the places getImage() uses, so the two
// pictures line up.
QImage *CDVDMenuPictureInfo::getHighlightImage()
{
    if (!m_pPage)
        return nullptr;
    QImage *picture = newPicture(m_pPage->getWidth(), m_pPage->getHeight());
    if (picture->isNull())
        return picture;
    QPainter painter(picture);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Subpictures allow four colours: no antialiasing, so the outline stays one colour.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(picture->rect(), transparentColor());
    painter.setPen(QPen(QBrush(highlightColor()), 2));
    // The outline goes around the outside of a title: for a frame over columns 100 to 299 its
    // rectangle spans 98 to 302, leaving the thumbnail uncovered.
    for (const QRect &rect : std::as_const(m_listTitlesRect))
        painter.drawRoundedRect(QRect(QPoint(rect.left() - 2, rect.top() - 2),
                                      QPoint(rect.right() + 3, rect.bottom() + 3)),
                                10, 10, Qt::AbsoluteSize);
    // A button's 2-pixel outline covers its rectangle plus one pixel on the right and at the
    // bottom, which is the area its subpicture button is given; drawn along that area's edge it
    // would lose its outer half.
    for (const QRect &rect : std::as_const(m_mapBtnsRect))
        painter.drawRoundedRect(QRect(QPoint(rect.left() + 1, rect.top() + 1), rect.bottomRight()),
                                10, 10, Qt::AbsoluteSize);
    return picture;
}

// Same size as the other page pictures, but filled with the transparent colour alone. An unusable
// page size returns the null image unfilled.
QImage *CDVDMenuPictureInfo::getVobBackImage()
{
    if (!m_pPage)
        return nullptr;
    QImage *picture = newPicture(m_pPage->getWidth(), m_pPage->getHeight());
    if (!picture->isNull())
        picture->fill(transparentColor());
    return picture;
}

// Previews the template with its empty frames and the navigation buttons, without thumbnails or
// texts. The size is read from the menu now, but the rectangles were scaled at construction, so
// the resolution must not change in between.
QImage *CDVDMenuPictureInfo::getNoTitleImage()
{
    if (!m_pMenu)
        return nullptr;
    QImage *picture = newPicture(m_pMenu->getWidth(), m_pMenu->getHeight());
    if (picture->isNull())
        return picture;
    PictureCache pictures;
    QPainter painter(picture);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    drawPicture(painter, picture->rect(), pictures.picture(m_strTemplateBackground));
    for (int k = 0; k < m_listFrameRects.size(); ++k)
        drawPicture(painter, m_listFrameRects.at(k), pictures.picture(m_listFrameImages.at(k)));
    // A button the template gives no picture or no area for is skipped by drawPicture().
    drawPicture(painter, m_rectFirst, pictures.picture(m_strFirstImage));
    drawPicture(painter, m_rectPrior, pictures.picture(m_strPriorImage));
    drawPicture(painter, m_rectPlay, pictures.picture(m_strPlayImage));
    drawPicture(painter, m_rectNext, pictures.picture(m_strNextImage));
    drawPicture(painter, m_rectLast, pictures.picture(m_strLastImage));
    return picture;
}
