#include "menubuttonsetconfig.h"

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
    } groups[] = {{"Button_Play", 7},
                  {"Button_Prior", 6},
                  {"Button_Next", 8},
                  {"Button_First", 5},
                  {"Button_Last", 9}};
    const QDomElement root = document.documentElement();
    for (const auto &group : groups) {
        const QDomElement groupElement = root.firstChildElement(QLatin1String(group.tag));
        if (groupElement.isNull())
            continue;
        Kind *buttons = kind(group.type);
        const QDomNodeList list = groupElement.elementsByTagName(QStringLiteral("Button"));
        for (int i = 0; i < list.size(); ++i) {
            const QDomElement button = list.at(i).toElement();
            buttons->images << m_set.picture(button.attribute(QStringLiteral("name")));
            buttons->highlights << m_set.picture(button.attribute(QStringLiteral("highlight")));
            buttons->selected << m_set.picture(button.attribute(QStringLiteral("selected")));
            ++*count(group.type);
        }
    }
    return true;
}

int CMenuButtonSetConfig::getCount(int type)
{
    const int *n = count(type);
    return n ? *n : 0;
}

QString CMenuButtonSetConfig::getImage(int type, int index)
{
    const Kind *buttons = kind(type);
    return buttons && index >= 0 && index < getCount(type) ? buttons->images.value(index)
                                                           : QString();
}

QString CMenuButtonSetConfig::getHighlight(int type, int index)
{
    const Kind *buttons = kind(type);
    return buttons && index >= 0 && index < getCount(type) ? buttons->highlights.value(index)
                                                           : QString();
}

QString CMenuButtonSetConfig::getSelected(int type, int index)
{
    const Kind *buttons = kind(type);
    return buttons && index >= 0 && index < getCount(type) ? buttons->selected.value(index)
                                                           : QString();
}

CMenuButtonSetConfig::Kind *CMenuButtonSetConfig::kind(int type)
{
    switch (type) {
    case 5:
        return &m_first;
    case 6:
        return &m_prior;
    case 7:
        return &m_play;
    case 8:
        return &m_next;
    case 9:
        return &m_last;
    default:
        return nullptr;
    }
}

int *CMenuButtonSetConfig::count(int type)
{
    switch (type) {
    case 5:
        return &m_firstCount;
    case 6:
        return &m_priorCount;
    case 7:
        return &m_playCount;
    case 8:
        return &m_nextCount;
    case 9:
        return &m_lastCount;
    default:
        return nullptr;
    }
}
