#pragma once

#include "menumaterialset.h"
#include "menuvane_global.h"

#include <QString>
#include <QStringList>

//! A button set of the material library (a folder or an .rcc package under menus/buttons):
//! for each navigation button kind, the alternative buttons it offers.
class MENUVANE_EXPORT CMenuButtonSetConfig
{
public:
    CMenuButtonSetConfig();
    ~CMenuButtonSetConfig();
    CMenuButtonSetConfig(const CMenuButtonSetConfig &) = delete;
    CMenuButtonSetConfig &operator=(const CMenuButtonSetConfig &) = delete;

    //! Reads the set at an absolute path; true when it is a folder or an .rcc package, also
    //! when its config.xml is missing or broken (every count then stays 0). Call once.
    bool load(QString path);

    //! Number of buttons of a kind (5 First, 6 Prior, 7 Play, 8 Next, 9 Last); 0 for others.
    int getCount(int type);
    QString getImage(int type, int index);
    QString getHighlight(int type, int index);
    QString getSelected(int type, int index);

private:
    struct Kind
    {
        QStringList images;
        QStringList highlights;
        QStringList selected;
    };
    Kind *kind(int type);

    Kind m_play;
    Kind m_prior;
    Kind m_next;
    Kind m_first;
    Kind m_last;
    MenuMaterialSet m_set; // holds a package open while the record lives
};
