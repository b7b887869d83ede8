#pragma once

#include "menuvane_global.h"

#include <QListWidgetItem>
#include <QRect>
#include <QString>

//! A material list item: the material behind an icon of the editor's lists.
class MENUVANE_EXPORT CMateriaWidgetItem : public QListWidgetItem
{
public:
    //! Where a material comes from.
    enum Source { FromFolder = 0, FromTemplate = 1 };

    using QListWidgetItem::QListWidgetItem;

    int kind = -1; // 1 a title frame, 5 to 10 a navigation button kind
    int source = FromFolder;
    QString templatePath;
    QString picture;
    QString highlightPicture;
    QString selectedPicture;
    QRect videoRect;
    QRect frameRect;
};
