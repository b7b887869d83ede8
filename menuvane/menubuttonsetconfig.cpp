/*
 * Reads the button groups of a material set into three parallel picture lists per navigation
 * button kind and serves them by kind and index. load() fills the lists; the getters reach them
 * through kind(), which maps a type number to its record. An unknown kind or an index out of range
 * gives 0 or an empty string.
 */
#include "menubuttonsetconfig.h"

#include "menuvaneconstants.h"

#include <QDomElement>
#include <QDomNodeList>

CMenuButtonSetConfig::CMenuButtonSetConfig() = default;

CMenuButtonSetConfig::~CMenuButtonSetConfig() = default;

bool CMenuButtonSetConfig::load(QString path)
{
    if (!m_set.open(path))
        return false;
    QDomDocument document;
    if (!m_set.readConfig(&document))
        return true;

    // The groups are read in this order; only the first element of each name counts.
    static const struct
    {
        const char *tag;
        int type;
    } groups[] = {{"Button_Play", Menuvane::ControlType::Play},
                  {"Button_Prior", Menuvane::ControlType::Prior},
                  {"Button_Next", Menuvane::ControlType::Next},
                  {"Button_First", Menuvane::ControlType::First},
                  {"Button_Last", Menuvane::ControlType::Last}};
    const QDomElement root = document.documentElement();
    for (const auto &group : groups) {
        const QDomElement groupElement = root.firstChildElement(QLatin1String(group.tag));
        if (groupElement.isNull())
            continue;
        // Not null here: each type in the table above has its own case in kind().
        Kind *buttons = kind(group.type);
        // This search covers all depths below the group, in document order.
        const QDomNodeList list = groupElement.elementsByTagName(QStringLiteral("Button"));
        for (int i = 0; i < list.size(); ++i) {
            const QDomElement button = list.at(i).toElement();
            // All three lists grow in step, also when an attribute is absent, so one index
            // addresses the same button in each of them and getCount() can rely on the images
            // alone.
            buttons->images << m_set.picture(button.attribute(QStringLiteral("name")));
            buttons->highlights << m_set.picture(button.attribute(QStringLiteral("highlight")));
            buttons->selected << m_set.picture(button.attribute(QStringLiteral("selected")));
        }
    }
    return true;
}

int CMenuButtonSetConfig::getCount(int type)
{
    const Kind *buttons = kind(type);
    return buttons ? int(buttons->images.size()) : 0;
}

QString CMenuButtonSetConfig::getImage(int type, int index)
{
    const Kind *buttons = kind(type);
    // value() gives an empty string for a negative or too large index, where at() would assert.
    return buttons ? buttons->images.value(index) : QString();
}

QString CMenuButtonSetConfig::getHighlight(int type, int index)
{
    const Kind *buttons = kind(type);
    return buttons ? buttons->highlights.value(index) : QString();
}

QString CMenuButtonSetConfig::getSelected(int type, int index)
{
    const Kind *buttons = kind(type);
    return buttons ? buttons->selected.value(index) : QString();
}

CMenuButtonSetConfig::Kind *CMenuButtonSetConfig::kind(int type)
{
    switch (type) {
    case Menuvane::ControlType::First:
        return &m_first;
    case Menuvane::ControlType::Prior:
        return &m_prior;
    case Menuvane::ControlType::Play:
        return &m_play;
    case Menuvane::ControlType::Next:
        return &m_next;
    case Menuvane::ControlType::Last:
        return &m_last;
    default:
        return nullptr;
    }
}
