/*
 * Keeps one rendered picture and paints it scaled into a centred box of the chosen aspect.
 * setPage() and showNoTitleTemplate() each render through a short-lived CDVDMenuPictureInfo and
 * hand the result to takePicture(), which replaces the picture before it; paintEvent() draws
 * whatever is held.
 */
#include "menupreviewframe.h"

#include "menusconstants.h"

#include <cooutput.h>
#include <dvdmenupictureinfo.h>
#include <outputprofiles.h>

#include <QImage>
#include <QPainter>

namespace {

// The aspect of the stored video output. Only a whole record is read: a value of another
// size (an older or damaged setting) counts as missing.
int storedAspect()
{
    COOutput output;
    if (!OutputProfiles::readWholeVideoProfile(&output))
        return MenusValue::Aspect4By3;
    return output.aspectNumerator == MenusValue::WideAspectNumerator ? MenusValue::Aspect16By9
                                                                     : MenusValue::Aspect4By3;
}

} // namespace

MenuPreviewFrame::MenuPreviewFrame(QWidget *parent) : QFrame(parent), m_aspect(storedAspect()) {}

MenuPreviewFrame::~MenuPreviewFrame()
{
    delete m_picture;
}

// Takes ownership and deletes the former picture, so the argument must not be the one already
// held; null empties the frame.
void MenuPreviewFrame::takePicture(QImage *picture)
{
    delete m_picture;
    m_picture = picture;
}

void MenuPreviewFrame::setPage(CDVDSingleMenuInfo *page)
{
    CDVDMenuPictureInfo renderer(page, -1);
    takePicture(renderer.getImage());
}

void MenuPreviewFrame::showNoTitleTemplate(CDVDMenuInfo *menu, const QString &templatePath)
{
    // The aspect is used while drawing: a later setAspect() reshapes the box but not this picture,
    // so set it first.
    CDVDMenuPictureInfo renderer(menu, templatePath, m_aspect);
    takePicture(renderer.getNoTitleImage());
}

void MenuPreviewFrame::setAspect(const int &aspect)
{
    m_aspect = aspect;
}

QRect MenuPreviewFrame::pictureRect(const QRect &frame, int aspect)
{
    const int width = frame.right() - frame.left() + 1;
    const int height = frame.bottom() - frame.top() + 1;
    // A frame 400 wide and 200 high gives a 4:3 box 300 high with top -50, cut off above and
    // below; at 16:9 the box is 225 high with top -12.
    const int boxHeight = aspect == MenusValue::Aspect4By3 ? (3 * width) / 4 : (9 * width) / 16;
    const int top = (height - boxHeight) / 2;
    return QRect(0, top, width, boxHeight);
}

QRect MenuPreviewFrame::pictureRect() const
{
    return pictureRect(rect(), m_aspect);
}

void MenuPreviewFrame::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    if (!m_picture || m_picture->isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(pictureRect(), *m_picture);
}
