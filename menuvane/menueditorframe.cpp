/*
 * Lays out and paints one menu page and turns mouse clicks on it into selections and signals.
 * setPageData() schedules onSetMaterialInfo(), which writes rectangles, pictures and text styles
 * into the lists lent by the caller; paintEvent() and the mouse handlers then work from those
 * lists. One item index runs through it all: titles, then buttons, then the caption if shown, then
 * the title texts. With 2 titles, 3 buttons and a caption, item 5 is the caption and item 6 the
 * first title text.
 */
#include "menueditorframe.h"

#include "dvdmenucontrolinfo.h"
#include "dvdmenupictureinfo.h"
#include "dvdsinglemenuinfo.h"
#include "menueditorsettings.h"
#include "menuvaneconstants.h"
#include "ovresourcemgr.h"
#include "scribbit.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QTimer>

#include <cmath>

namespace {
// Takes the picture from the global pixmap cache, or loads and caches it. An empty path or a
// failed load gives a null pixmap, which the callers test before drawing; a failure is not cached,
// so the next paint tries again.
QPixmap cachedPixmap(const QString &path)
{
    QPixmap pixmap;
    if (path.isEmpty())
        return pixmap;
    if (!QPixmapCache::find(path, &pixmap) && pixmap.load(path))
        QPixmapCache::insert(path, pixmap);
    return pixmap;
}

// Rounds toward zero, not down: 2.7 becomes 2 and -2.7 becomes -2.
int truncated(double value)
{
    return int(std::trunc(value));
}
} // namespace

MenuEditorFrame::MenuEditorFrame(QWidget *parent) : QFrame(parent)
{
    // Without tracking, move events would come only while a mouse button is held, and hovering
    // could not mark an item.
    setMouseTracking(true);
    const MenuEditorProfile profile = storedVideoProfile();
    m_profileIs43 = profile.aspectNumerator == 4;
}

MenuEditorFrame::~MenuEditorFrame()
{
    Log("Discwright", 1, "MenuEditorFrame discontructor");
    // Only this picture is owned; the page and the lists are lent and must not be deleted here.
    delete m_noTitleImage;
    m_noTitleImage = nullptr;
    Log("Discwright", 1, "MenuEditorFrame discontructor 001");
}

void MenuEditorFrame::setTitleImages(QList<QImage> *thumbnails)
{
    m_thumbnails = thumbnails;
}

void MenuEditorFrame::setTextStyles(QList<QFont> *fonts, QList<QColor> *colors, QStringList *texts)
{
    m_fonts = fonts;
    m_colors = colors;
    m_texts = texts;
}

void MenuEditorFrame::setPageData(CDVDSingleMenuInfo *page,
                                  QList<QRect> *rects,
                                  QStringList *pictures)
{
    m_page = page;
    m_rects = rects;
    m_pictures = pictures;
    // Whether the page has a caption item is fixed while the page is shown, so that clearing
    // the caption's text does not shift the items behind it under the selection.
    m_captionShown =
        page && page->getCaption() && !page->getCaption()->getCaptionString().isEmpty();
    // Only the newest request may lay out. Two calls in a row raise the number from 4 to 6: the
    // first timer holds 5 and does nothing, the second holds 6 and runs. Passing this as the
    // context also drops the timer if the widget is destroyed first.
    const quint64 generation = ++m_pageGeneration;
    QTimer::singleShot(1, this, [this, generation] {
        if (generation == m_pageGeneration)
            onSetMaterialInfo();
    });
}

void MenuEditorFrame::clearPage()
{
    // Cancels a layout still queued by setPageData(). The material kind, the index within the kind
    // and the button type are left alone, so restoreSelection() can use them on the next page.
    ++m_pageGeneration;
    m_page = nullptr;
    m_rects = nullptr;
    m_pictures = nullptr;
    m_thumbnails = nullptr;
    m_fonts = nullptr;
    m_colors = nullptr;
    m_texts = nullptr;
    m_titleCount = m_buttonCount = m_textCount = 0;
    m_captionShown = false;
    m_hovered = m_selected = -1;
    m_pointerMode = 0;
    update();
}

void MenuEditorFrame::prepareNoTitlePreview(CDVDMenuInfo *menu,
                                            const QString &templatePath,
                                            bool profileIs43)
{
    m_profileIs43 = profileIs43;
    CDVDMenuPictureInfo preview(menu, templatePath, profileIs43 ? 0 : 1);
    // The frame owns the picture it gets from the preview: the former one is deleted here, the
    // last one in the destructor.
    delete m_noTitleImage;
    m_noTitleImage = preview.getNoTitleImage();
}

void MenuEditorFrame::scheduleBgRect()
{
    // The widget size is read when the timer fires, not now.
    QTimer::singleShot(1, this, &MenuEditorFrame::onSetBgRect);
}

// The height follows from the width alone. A 640 x 480 widget gives 640 x 480 for 4:3; for 16:9
// the height is 360 and the top (480 - 360) / 2 = 60, so the view covers rows 60 to 419. The
// corners are inclusive, hence each - 1. In a widget too low for 16:9 the top turns negative and
// the view is cut at both ends.
QRect MenuEditorFrame::viewRectFor(const QSize &size, bool is43)
{
    const int width = size.width();
    if (is43)
        return QRect(QPoint(0, 0), QPoint(width - 1, 3 * width / 4 - 1));
    const int height = 9 * width / 16;
    const int top = (size.height() - height) / 2;
    return QRect(QPoint(0, top), QPoint(width - 1, top + height - 1));
}

// The size is scaled on its own and added to the truncated corner, so equal template sizes stay
// equal wherever they lie. A 100 x 50 rectangle at (10, 20), with both scales 0.5 and view top 60,
// gets the corners (5, 70) and (54, 94), which is 50 x 25.
QRect MenuEditorFrame::mapToView(const QRect &rect, double scaleX, double scaleY, int viewTop)
{
    const int x1 = truncated(rect.left() * scaleX);
    const int y1 = truncated(rect.top() * scaleY + viewTop);
    const int x2 = truncated((rect.right() - rect.left() + 1) * scaleX) + x1 - 1;
    const int y2 = truncated((rect.bottom() - rect.top() + 1) * scaleY) + y1 - 1;
    return QRect(QPoint(x1, y1), QPoint(x2, y2));
}

// Serves the view without a page, so the aspect comes from the profile flag; onSetMaterialInfo()
// takes it from the page instead.
void MenuEditorFrame::onSetBgRect()
{
    m_viewRect = viewRectFor(size(), m_profileIs43);
}

// Needs a page and an up-to-date view rectangle. The axes scale separately: a 720 x 576 page in a
// 640 x 480 view gives about 0.889 across and 0.833 down.
void MenuEditorFrame::computeScale()
{
    const QRect pageRect = m_page->getBackgroundRect();
    // A template without a background size would give infinite scales: keep 1.0 then.
    if (pageRect.width() > 0 && pageRect.height() > 0) {
        m_scaleX = double(m_viewRect.width()) / pageRect.width();
        m_scaleY = double(m_viewRect.height()) / pageRect.height();
    } else {
        m_scaleX = m_scaleY = 1.0;
    }
}

QRect MenuEditorFrame::map(const QRect &rect) const
{
    return mapToView(rect, m_scaleX, m_scaleY, m_viewRect.top());
}

// Appending ignores the index, so callers must go through the items in ascending order without
// gaps.
void MenuEditorFrame::putRect(int index, const QRect &rect)
{
    if (index < m_rects->size())
        (*m_rects)[index] = rect;
    else
        m_rects->append(rect);
}

void MenuEditorFrame::putText(int index,
                              const QString &text,
                              const QFont &font,
                              const QColor &color)
{
    if (!m_fonts || !m_colors || !m_texts)
        return;
    // The three text lists are kept equally long, so the size of one decides for all.
    if (index < m_texts->size()) {
        (*m_texts)[index] = text;
        (*m_fonts)[index] = font;
        (*m_colors)[index] = color;
    } else {
        m_texts->append(text);
        m_fonts->append(font);
        m_colors->append(color);
    }
}

QFont MenuEditorFrame::scaledFont(const QFont &font) const
{
    // A font sized in pixels reports a point size of -1 and stays unscaled. Others follow the
    // horizontal scale, but never below 1, since Qt rejects a point size of 0: at 0.5, 24 points
    // become 12 and 1 point stays 1.
    QFont scaled = font;
    if (font.pointSize() > 0)
        scaled.setPointSize(qMax(1, truncated(font.pointSize() * m_scaleX)));
    return scaled;
}

// The box takes its size from the text, not from the template: it is centred on the mapped
// rectangle and grows down from its top. With zoom 1, left 100 and width 200, a text 80 wide
// starts at 100 - (80 - 200) * 0.5 = 160 and ends at 239. A text wider than the rectangle sticks
// out on both sides.
QRect MenuEditorFrame::textBox(const QRect &mapped, const QString &text, const QFont &font) const
{
    const QRect bounds = QFontMetrics(scaledFont(font)).boundingRect(text);
    const double zoom = OvResourceMgr::getZoomDPI();
    const int x1 = truncated(mapped.left() - (zoom * bounds.width() - mapped.width()) * 0.5);
    const int x2 = truncated(zoom * bounds.width()) + x1 - 1;
    const int y2 = mapped.top() + truncated(zoom * bounds.height()) - 1;
    return QRect(QPoint(x1, mapped.top()), QPoint(x2, y2));
}

// Map keys come in ascending order, the order in which layoutButtons() walks the map, so a
// position in this list plus the title count is the button's item index.
QList<int> MenuEditorFrame::buttonTypes() const
{
    return m_page ? m_page->getMapButtons()->keys() : QList<int>();
}

void MenuEditorFrame::layoutTitles()
{
    const QList<CDVDMenuTitleInfo *> &titles = *m_page->getListTitles();
    m_titleCount = int(titles.size());
    // The first title's frame size and video rectangle serve for composing all titles in
    // paintTitles().
    if (m_titleCount > 0) {
        m_frameSize = titles.first()->getOrgSize();
        m_frameVideoRect = titles.first()->getOrgVideoRect();
    }
    for (int i = 0; i < m_titleCount; ++i) {
        CDVDMenuTitleInfo *title = titles.at(i);
        if (i < m_pictures->size())
            (*m_pictures)[i] = title->getImage();
        else
            m_pictures->append(title->getImage());
        if (m_thumbnails) {
            if (i < m_thumbnails->size())
                (*m_thumbnails)[i] = title->getThumbnail();
            else
                m_thumbnails->append(title->getThumbnail());
        }
        putRect(i, map(title->getRect()));
    }
}

void MenuEditorFrame::layoutButtons()
{
    const QMap<int, CDVDMenuButtonInfo *> &buttons = *m_page->getMapButtons();
    // Counts places in the map, not button types, so that the item indexes have no gaps.
    int position = 0;
    for (auto it = buttons.cbegin(); it != buttons.cend(); ++it, ++position) {
        const int index = m_titleCount + position;
        putRect(index, map(it.value()->getRect()));
        if (index < m_pictures->size())
            (*m_pictures)[index] = it.value()->getImage();
        else
            m_pictures->append(it.value()->getImage());
    }
    m_buttonCount = int(buttons.size());
    // Picture paths are only kept for titles and buttons.
    while (m_pictures->size() > m_titleCount + m_buttonCount)
        m_pictures->removeLast();
}

// Takes text slot 0 and the item right behind the buttons. It has to run before
// layoutTitleTexts(), which starts one slot later when a caption is shown and would otherwise
// append into the wrong place.
void MenuEditorFrame::layoutCaption()
{
    CDVDMenuTextInfo *caption = m_page->getCaption();
    if (!m_captionShown || !caption)
        return;
    const QString text = caption->getCaptionString();
    const QRect box = textBox(map(caption->getCaptionRect()), text, caption->getCaptionFont());
    putText(0, text, caption->getCaptionFont(), caption->getCaptionColor());
    putRect(m_titleCount + m_buttonCount, box);
}

void MenuEditorFrame::layoutTitleTexts()
{
    const QList<CDVDMenuTextInfo *> &texts = *m_page->getListTexts();
    const int first = m_captionShown ? 1 : 0;
    for (int k = 0; k < texts.size(); ++k) {
        CDVDMenuTextInfo *text = texts.at(k);
        const QRect box =
            textBox(map(text->getTitleTextRect()), text->getString(), text->getFont());
        putText(k + first, text->getString(), text->getFont(), text->getColor());
        putRect(m_titleCount + m_buttonCount + first + k, box);
    }
    m_textCount = int(texts.size());
    // Drops what a page with more items left behind, or itemAt() would still hit rectangles of
    // vanished items. With 2 titles, 3 buttons, a caption and 2 title texts, 8 rectangles and 3
    // text entries remain.
    const int textItems = m_textCount + first;
    while (m_rects->size() > m_titleCount + m_buttonCount + textItems)
        m_rects->removeLast();
    if (m_texts) {
        while (m_texts->size() > textItems) {
            m_texts->removeLast();
            m_fonts->removeLast();
            m_colors->removeLast();
        }
    }
}

void MenuEditorFrame::onSetMaterialInfo()
{
    if (!m_page || !m_rects || !m_pictures)
        return;
    // The order matters: the scale needs the view rectangle, buttons are placed behind the title
    // count, texts behind both counts, and the selection needs all of them final.
    m_viewRect = viewRectFor(size(), m_page->getAspectRatio() == 0);
    computeScale();
    layoutTitles();
    layoutButtons();
    layoutCaption();
    layoutTitleTexts();
    restoreSelection();
    update();
}

// Settles the selection after a layout, when the counts, and with them the item indexes, may have
// changed. A button is found again by its type, a text by its position among the texts.
void MenuEditorFrame::restoreSelection()
{
    const int textItems = m_textCount + (m_captionShown ? 1 : 0);
    switch (m_materialKind) {
    case MenuKind:
        m_selected = -1;
        break;
    case FrameKind:
        if (m_kindIndex > m_titleCount - 1)
            m_selected = m_titleCount > 0 ? 0 : -1;
        break;
    case ButtonKind: {
        // With 2 titles and the button types 5, 7 and 9, a remembered type 7 is at position 1 and
        // becomes item 3. If the page lacks that type, its first button is selected instead, or
        // nothing when it has no buttons.
        const int position = int(buttonTypes().indexOf(m_buttonType));
        if (position >= 0) {
            m_selected = m_titleCount + position;
            m_kindIndex = position;
        } else {
            m_selected = m_buttonCount > 0 ? m_titleCount : -1;
            m_kindIndex = 0;
            m_announcePending = true;
        }
        m_buttonType = m_page->getBtnType(m_kindIndex);
        break;
    }
    case TextKind:
        // Index 0 among the texts is the caption if one is shown; the title texts follow it.
        if (m_kindIndex > textItems - 1) {
            m_selected = textItems > 0 ? m_titleCount + m_buttonCount : -1;
            m_kindIndex = 0;
        } else {
            m_selected = m_titleCount + m_buttonCount + m_kindIndex;
        }
        m_announcePending = true;
        break;
    default:
        break;
    }
    m_hovered = m_selected;
    // Signals go out last, when the selected and the hovered item are both settled.
    if (m_announcePending) {
        updateSelected();
        m_announcePending = false;
    }
}

// Without text lists, or with an index out of range, this sends an empty text, size 0 and an empty
// family. The signal takes non-const references, so it needs these named variables.
void MenuEditorFrame::emitTextAttribute(int textIndex)
{
    QString text;
    int pointSize = 0;
    QString family;
    if (m_texts && m_fonts && textIndex >= 0 && textIndex < m_texts->size()) {
        text = m_texts->at(textIndex);
        pointSize = m_fonts->at(textIndex).pointSize();
        family = m_fonts->at(textIndex).family();
    }
    emit TextAttribute(text, pointSize, family);
}

// Buttons are announced only if the selection really lies among them; for texts, the item index
// less titles and buttons gives the text slot to send.
void MenuEditorFrame::updateSelected()
{
    switch (m_materialKind) {
    case FrameKind:
        emit CListWidgetPage(FrameKind);
        break;
    case ButtonKind:
        if (m_selected >= m_titleCount && m_selected < m_titleCount + m_buttonCount)
            emit CListWidgetPage(ButtonKind);
        break;
    case TextKind:
        emit CListWidgetPage(TextKind);
        emitTextAttribute(m_selected - m_titleCount - m_buttonCount);
        break;
    default:
        break;
    }
}

// A selection that already belongs to the requested kind is kept, and then no signal goes out.
// Otherwise frames and buttons fall back to their first item, or to -1 if there is none: with 2
// titles and 3 buttons, going from title 1 to buttons selects item 2. An unknown kind changes
// nothing.
void MenuEditorFrame::setMaterialType(int &kind)
{
    switch (kind) {
    case MenuKind:
        m_materialKind = MenuKind;
        m_selected = -1;
        break;
    case FrameKind:
        m_materialKind = FrameKind;
        if (m_selected >= m_titleCount || m_selected < 0)
            m_selected = m_titleCount > 0 ? 0 : -1;
        break;
    case ButtonKind:
        m_materialKind = ButtonKind;
        if (m_selected < m_titleCount || m_selected >= m_titleCount + m_buttonCount) {
            m_selected = m_buttonCount > 0 ? m_titleCount : -1;
            if (m_page) {
                emit ButtonType(PreviewButtonType);
                emit CListWidgetPage(ButtonKind);
            }
        }
        break;
    case TextKind:
        m_materialKind = TextKind;
        if (m_selected < m_titleCount + m_buttonCount) {
            m_selected = m_titleCount + m_buttonCount;
            emit CListWidgetPage(TextKind);
            emitTextAttribute(0);
        }
        break;
    default:
        break;
    }
    update();
}

void MenuEditorFrame::reloadTitles()
{
    // layoutTitles() overwrites and appends thumbnails but does not trim them, so the list has to
    // start out empty.
    if (m_thumbnails)
        m_thumbnails->clear();
    if (m_page && m_rects && m_pictures) {
        computeScale();
        layoutTitles();
    }
    update();
}

// Meant for changed pictures or positions with the same number of titles and buttons. The text
// rectangles behind the buttons are not moved here, so another count needs onSetMaterialInfo().
void MenuEditorFrame::reloadButtons()
{
    if (m_page && m_rects && m_pictures) {
        computeScale();
        layoutButtons();
    }
    update();
}

void MenuEditorFrame::refreshTexts()
{
    if (m_textCount != 0 && m_page && m_rects) {
        computeScale();
        layoutCaption();
        layoutTitleTexts();
    }
    update();
}

bool MenuEditorFrame::isCaptionSelected() const
{
    return m_captionShown && m_selected == m_titleCount + m_buttonCount;
}

// Converts the item index into an index of the page's title texts, which do not include the
// caption. With 2 titles, 3 buttons and a caption, item 5 gives -1 and item 7 gives 7 - 5 - 1 = 1.
int MenuEditorFrame::selectedTitleTextIndex() const
{
    const int first = m_captionShown ? 1 : 0;
    const int offset = m_selected - m_titleCount - m_buttonCount;
    if (m_selected < 0 || offset < 0 || (first == 1 && offset == 0) ||
        offset - first >= m_textCount)
        return -1;
    return offset - first;
}

int MenuEditorFrame::itemAt(const QPoint &point) const
{
    if (!m_page || !m_rects)
        return -1;
    // Searches upwards like mousePressEvent(), so both pick the same item where rectangles
    // overlap.
    for (int i = 0; i < m_rects->size(); ++i) {
        if (m_rects->at(i).contains(point))
            return i;
    }
    return -1;
}

void MenuEditorFrame::mouseMoveEvent(QMouseEvent *event)
{
    if (m_page) {
        const int item = itemAt(event->position().toPoint());
        if (item >= 0) {
            // Mode 1 means the pointer is over an item, mode 2 that one was pressed, mode 0
            // neither. In mode 0 painting goes by m_selected and does not read m_hovered, which
            // may keep its old item.
            m_pointerMode = 1;
            m_hovered = item;
        } else {
            m_pointerMode = 0;
        }
        update();
    }
    QFrame::mouseMoveEvent(event);
}

void MenuEditorFrame::mousePressEvent(QMouseEvent *event)
{
    // A press sets only the selection and the pointer mode; the material kind and the signals wait
    // for the release.
    m_selected = -1;
    if (m_page && m_rects) {
        const QPoint point = event->position().toPoint();
        for (int i = 0; i < m_rects->size(); ++i) {
            if (m_rects->at(i).contains(point)) {
                m_selected = i;
                m_pointerMode = 2;
                break;
            }
            m_pointerMode = 0;
        }
    }
    update();
    QFrame::mousePressEvent(event);
}

void MenuEditorFrame::mouseReleaseEvent(QMouseEvent *event)
{
    update();
    QFrame::mouseReleaseEvent(event);
    if (!m_page)
        return;
    // The item under the pointer at release decides the kind, and its position within that kind is
    // kept. With 2 titles and 3 buttons, item 4 is the button at position 2; a release beside all
    // items means the menu itself.
    const int item = itemAt(event->position().toPoint());
    if (item >= 0)
        m_hovered = item;
    if (item >= 0 && item < m_titleCount) {
        m_kindIndex = item;
        m_materialKind = FrameKind;
        emit CListWidgetPage(FrameKind);
    } else if (item >= m_titleCount && item < m_titleCount + m_buttonCount) {
        m_kindIndex = item - m_titleCount;
        // Remembered so that restoreSelection() can look for the same button type after the next
        // layout.
        m_buttonType = m_page->getBtnType(m_kindIndex);
        emit ButtonType(PreviewButtonType);
        m_materialKind = ButtonKind;
        emit CListWidgetPage(ButtonKind);
    } else if (item >= 0) {
        m_kindIndex = item - m_titleCount - m_buttonCount;
        emit CListWidgetPage(TextKind);
        m_materialKind = TextKind;
        emitTextAttribute(m_kindIndex);
    } else {
        m_materialKind = MenuKind;
        emit CListWidgetPage(MenuKind);
    }
}

void MenuEditorFrame::drawMarker(QPainter &painter, const QRect &rect, const char *color) const
{
    const QColor markerColor(QLatin1String{color});
    // Keeps the marker's pen and brush from carrying over into the caller's drawing.
    painter.save();
    painter.setPen(QPen(markerColor, 1, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect);
    const int midX = rect.left() + rect.width() / 2;
    const int midY = rect.top() + rect.height() / 2;
    const QPoint handles[] = {rect.topLeft(),     QPoint(midX, rect.top()),
                              rect.topRight(),    QPoint(rect.right(), midY),
                              rect.bottomRight(), QPoint(midX, rect.bottom()),
                              rect.bottomLeft(),  QPoint(rect.left(), midY)};
    // Each handle is 5 x 5 pixels, two to either side of a corner or edge middle.
    for (const QPoint &centre : handles)
        painter.fillRect(QRect(centre.x() - 2, centre.y() - 2, 5, 5), markerColor);
    painter.restore();
}

// With the pointer on an item only that item is marked, blue for hovering and red for pressed; in
// mode 0 the selected item is marked red.
void MenuEditorFrame::markItem(QPainter &painter, const QRect &rect, int index, int kind)
{
    const char *color = nullptr;
    if (m_pointerMode != 0)
        color = index == m_hovered ? (m_pointerMode == 1 ? "blue" : "red") : nullptr;
    else if (index == m_selected)
        color = "red";
    if (color)
        drawMarker(painter, rect, color);
    // This changes state while painting: materialKind() can return another value after a repaint.
    if (m_pointerMode == 0 && index == m_selected) {
        m_materialKind = kind;
        m_announcePending = false;
    }
}

void MenuEditorFrame::paintTitles(QPainter &painter)
{
    // Before any title is laid out the size is -1 x -1, and an image that large or small cannot be
    // composed. The limit bounds the memory taken per title at each paint. Markers are still drawn
    // when the picture is skipped.
    const bool composable = m_frameSize.width() > 0 && m_frameSize.height() > 0 &&
                            m_frameSize.width() <= Menuvane::Limit::MaxPictureSide &&
                            m_frameSize.height() <= Menuvane::Limit::MaxPictureSide;
    for (int i = 0; i < m_titleCount && i < m_rects->size(); ++i) {
        const QRect rect = m_rects->at(i);
        // The marker is drawn before the picture, so it has to lie slightly outside it to stay
        // visible.
        const QRect markerRect = rect.adjusted(-1, -1, 2, 2);
        if (m_pointerMode == 1 && i == m_hovered) {
            drawMarker(painter, markerRect, "blue");
        } else if (m_pointerMode != 1 && i == m_selected) {
            drawMarker(painter, markerRect, "red");
            if (m_pointerMode == 0 && m_announcePending) {
                m_materialKind = FrameKind;
                m_announcePending = false;
            }
        }
        if (!composable)
            continue;
        // Composing happens at the template's own frame size, where the video rectangle applies
        // unscaled. The thumbnail goes on top of the frame picture, and the result is then scaled
        // into the view as a whole.
        QImage composition(m_frameSize, QImage::Format_ARGB32);
        composition.fill(Qt::transparent);
        {
            // The inner block destroys this painter, and so ends its work on the image, before the
            // image itself is drawn.
            QPainter composer(&composition);
            composer.setRenderHint(QPainter::SmoothPixmapTransform);
            const QPixmap frame = cachedPixmap(m_pictures->value(i));
            if (!frame.isNull())
                composer.drawPixmap(composition.rect(), frame);
            const QImage thumbnail = m_thumbnails ? m_thumbnails->value(i) : QImage();
            if (!thumbnail.isNull())
                composer.drawImage(m_frameVideoRect, thumbnail);
        }
        painter.drawImage(rect, composition);
    }
}

void MenuEditorFrame::paintButtons(QPainter &painter)
{
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (int j = 0; j < m_buttonCount; ++j) {
        const int index = m_titleCount + j;
        if (index >= m_rects->size())
            break;
        const QRect rect = m_rects->at(index);
        markItem(painter, rect, index, ButtonKind);
        const QPixmap picture = cachedPixmap(m_pictures->value(index));
        if (!picture.isNull())
            painter.drawPixmap(rect, picture);
    }
}

// The two indexes count differently: itemIndex runs over all items, textIndex over the text lists
// only. For the first title text behind 2 titles, 3 buttons and a caption they are 6 and 1.
void MenuEditorFrame::paintText(QPainter &painter, int itemIndex, int textIndex)
{
    if (!m_texts || !m_fonts || !m_colors || itemIndex >= m_rects->size()
        || textIndex >= m_texts->size())
        return;
    const QRect rect = m_rects->at(itemIndex);
    markItem(painter, rect, itemIndex, TextKind);
    painter.setPen(m_colors->at(textIndex));
    painter.setFont(scaledFont(m_fonts->at(textIndex)));
    painter.drawText(rect, Qt::AlignHCenter | Qt::AlignVCenter, m_texts->at(textIndex));
}

void MenuEditorFrame::paintNoTitle(QPainter &painter)
{
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // A chosen background takes precedence over the prepared picture; if it cannot be loaded,
    // nothing is drawn in its place.
    if (m_background.isEmpty()) {
        if (m_noTitleImage && !m_noTitleImage->isNull())
            painter.drawImage(m_viewRect, *m_noTitleImage);
    } else {
        const QPixmap picture = cachedPixmap(m_background);
        if (!picture.isNull())
            painter.drawPixmap(m_viewRect, picture);
    }
}

void MenuEditorFrame::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    if (!m_page || !m_rects || !m_pictures) {
        paintNoTitle(painter);
        return;
    }
    const QPixmap background = cachedPixmap(m_background);
    if (!background.isNull())
        painter.drawPixmap(m_viewRect, background);

    // Later items are painted over earlier ones, in item order. Each group is wrapped in save()
    // and restore() so that its render hints, pen and font do not reach the next.
    painter.save();
    paintTitles(painter);
    painter.restore();
    painter.save();
    paintButtons(painter);
    painter.restore();
    const int first = m_captionShown ? 1 : 0;
    if (m_captionShown) {
        painter.save();
        paintText(painter, m_titleCount + m_buttonCount, 0);
        painter.restore();
    }
    painter.save();
    // A shown caption shifts both the item and the text slot of the title texts by one.
    for (int k = 0; k < m_textCount; ++k)
        paintText(painter, m_titleCount + m_buttonCount + first + k, first + k);
    painter.restore();
}
