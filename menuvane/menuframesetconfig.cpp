/*
 * Reads the frames of a material set into five parallel lists, where one index addresses the
 * pictures and rectangles of the same frame. load() opens the set, parses its config and fills the
 * lists. The getters only look up what it left there, so before load(), or after a failed one,
 * there are no frames.
 */
#include "menuframesetconfig.h"

#include <QDomElement>
#include <QDomNodeList>

namespace {
int number(const QDomElement &element, const char *name)
{
    return element.attribute(QLatin1String(name)).toInt(); // 0 when missing or not a number
}
} // namespace

CMenuFrameSetConfig::CMenuFrameSetConfig() = default;

CMenuFrameSetConfig::~CMenuFrameSetConfig() = default;

int CMenuFrameSetConfig::load(const QString &path)
{
    if (!m_set.open(path))
        return 0;
    QDomDocument document;
    // The lists are still empty here, so a set without a readable config reports 0 frames.
    if (!m_set.readConfig(&document))
        return getCount();

    const QDomNodeList frames =
        document.documentElement().elementsByTagName(QStringLiteral("Frame"));
    // Each pass adds one entry to all five lists, even when attributes are missing; skipping one
    // append would shift the later indexes against each other.
    for (int i = 0; i < frames.size(); ++i) {
        const QDomElement frame = frames.at(i).toElement();
        m_images << m_set.picture(frame.attribute(QStringLiteral("name")));
        m_highlights << m_set.picture(frame.attribute(QStringLiteral("highlight")));
        m_selected << m_set.picture(frame.attribute(QStringLiteral("selected")));
        m_frameRects << QRect(0, 0, number(frame, "w"), number(frame, "h"));
        m_videoRects << QRect(number(frame, "v_x"), number(frame, "v_y"), number(frame, "v_w"),
                              number(frame, "v_h"));
    }
    return getCount();
}

int CMenuFrameSetConfig::getCount()
{
    return int(m_images.size());
}

QString CMenuFrameSetConfig::getImage(int index)
{
    // value() gives an empty string for an index out of range, where at() would not allow one.
    return m_images.value(index);
}

QString CMenuFrameSetConfig::getHighlight(int index)
{
    return m_highlights.value(index);
}

QString CMenuFrameSetConfig::getSelected(int index)
{
    return m_selected.value(index);
}

QRect CMenuFrameSetConfig::getFrameRect(int index)
{
    return m_frameRects.value(index);
}

QRect CMenuFrameSetConfig::getVideoRect(int index)
{
    return m_videoRects.value(index);
}
