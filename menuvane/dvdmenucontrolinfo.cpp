/*
 * Holds the elements of a menu page as plain values: buttons, texts and title slots on a common
 * base with type, rectangle and template-material flag. The copy() methods return new objects that
 * the caller owns. They are not virtual and the base has none, so a caller needs the concrete type
 * to copy an element.
 */
#include "dvdmenucontrolinfo.h"

CDVDMenuControlInfo::CDVDMenuControlInfo(int type) : m_nType(type) {}

CDVDMenuControlInfo::~CDVDMenuControlInfo() = default;

void CDVDMenuControlInfo::setIsTemplateMaterial(bool isTemplateMaterial)
{
    m_bTemplateMaterial = isTemplateMaterial;
}

bool CDVDMenuControlInfo::IsTemplateMaterail()
{
    return m_bTemplateMaterial;
}

void CDVDMenuControlInfo::setRect(QRect rect)
{
    m_rect = rect;
}

QRect CDVDMenuControlInfo::getRect()
{
    return m_rect;
}

int CDVDMenuControlInfo::getType()
{
    return m_nType;
}

CDVDMenuButtonInfo::CDVDMenuButtonInfo(int type) : CDVDMenuControlInfo(type) {}

CDVDMenuButtonInfo::~CDVDMenuButtonInfo() = default;

CDVDMenuControlInfo *CDVDMenuButtonInfo::copy()
{
    return new CDVDMenuButtonInfo(*this);
}

CDVDMenuTextInfo::CDVDMenuTextInfo(int type) : CDVDMenuControlInfo(type) {}

CDVDMenuTextInfo::~CDVDMenuTextInfo() = default;

CDVDMenuControlInfo *CDVDMenuTextInfo::copy()
{
    // Member by member: a text's copy does not carry the template-material flag.
    auto *text = new CDVDMenuTextInfo(m_nType);
    text->m_rect = m_rect;
    text->m_font = m_font;
    text->m_color = m_color;
    text->m_strText = m_strText;
    text->m_rectTitleText = m_rectTitleText;
    text->m_captionFont = m_captionFont;
    text->m_captionColor = m_captionColor;
    text->m_strCaption = m_strCaption;
    text->m_rectCaption = m_rectCaption;
    return text;
}

CDVDMenuTitleInfo::CDVDMenuTitleInfo(int type) : CDVDMenuControlInfo(type) {}

CDVDMenuTitleInfo::~CDVDMenuTitleInfo() = default;

QSize CDVDMenuTitleInfo::getOrgSize() const
{
    // Negative sizes mean "not set". Otherwise the size is computed inclusively, as QRect's right
    // and bottom lie inside the rectangle: left 10 and right 109 give a width of 100.
    if (m_orgSize.width() >= 0 && m_orgSize.height() >= 0)
        return m_orgSize;
    return QSize(m_rect.right() - m_rect.left() + 1, m_rect.bottom() - m_rect.top() + 1);
}

QRect CDVDMenuTitleInfo::getOrgVideoRect() const
{
    // A default QRect is invalid, so a slot without a native window falls back to the video rect.
    return m_rectOrgVideo.isValid() ? m_rectOrgVideo : m_rectVideo;
}

CDVDMenuTitleInfo *CDVDMenuTitleInfo::copy()
{
    // Every field, the native geometry too, so a copy draws exactly like its source.
    return new CDVDMenuTitleInfo(*this);
}
