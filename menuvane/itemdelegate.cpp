/*
 * Paints and sizes the cells of a list widget, which has to be the delegate's parent because cell
 * size and background paths are read from it. Painting goes from the background picture to the
 * icon, so the icon ends up on top.
 */
#include "itemdelegate.h"

#include "listwidget.h"

#include <QFileInfo>
#include <QIcon>
#include <QPainter>
#include <QPixmap>

CItemDelegate::CItemDelegate(QObject *parent) : QItemDelegate(parent) {}

CItemDelegate::~CItemDelegate() = default;

void CItemDelegate::paint(QPainter *painter,
                          const QStyleOptionViewItem &option,
                          const QModelIndex &index) const
{
    const auto *list = qobject_cast<const CListWidget *>(parent());
    if (!list)
        return;

    const QSize size = list->itemBackgroundSize();
    // Centres the background in the item: 100 pixels in an item 120 wide start 10 from its left.
    const QRect cell(option.rect.left() + (option.rect.width() - size.width()) / 2,
                     option.rect.top() + (option.rect.height() - size.height()) / 2, size.width(),
                     size.height());

    QString background = (option.state & QStyle::State_Selected) ? list->itemBackgroundSelected()
                                                                 : list->itemBackground();
    // A missing file counts as no background, and the icon is still drawn.
    if (!background.isEmpty() && !QFileInfo::exists(background))
        background.clear();

    const QRect inner = cell.adjusted(2, 2, -2, -2);
    if (!background.isEmpty()) {
        const QPixmap picture(background);
        painter->drawPixmap(cell, picture);
        // The standard decoration drawing shades the picture of a selected cell.
        drawDecoration(painter, option, inner, picture.scaled(inner.size()));
    }

    const QVariant decoration = index.data(Qt::DecorationRole);
    if (decoration.canConvert<QIcon>()) {
        const QIcon icon = qvariant_cast<QIcon>(decoration);
        // Normal mode keeps the icon's colours even in a selected cell.
        if (!icon.isNull())
            icon.paint(painter, inner, Qt::AlignCenter, QIcon::Normal, QIcon::Off);
    }
}

QSize CItemDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (const auto *list = qobject_cast<const CListWidget *>(parent())) {
        const QSize size = list->itemSize();
        // A zero width or height means no fixed size, so Qt computes the hint.
        if (size.width() != 0 && size.height() != 0)
            return size;
    }
    return QItemDelegate::sizeHint(option, index);
}
