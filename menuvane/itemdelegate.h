#pragma once

#include "menuvane_global.h"

#include <QItemDelegate>

//! Draws a material cell of a CListWidget: the list's cell background, then the item's icon
//! centred on it; no text.
class MENUVANE_EXPORT CItemDelegate : public QItemDelegate
{
    Q_OBJECT

public:
    explicit CItemDelegate(QObject *parent = nullptr);
    ~CItemDelegate() override;

    void paint(QPainter *painter,
               const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
