/*
 * Supplies the text and check box of a title's subtitles row and makes the items below it. A
 * caller creates an item, fills it, and then either appends it or gives it back for release.
 */
#include "ffsubtitleitemcontainer.h"

#include "ffsubtitleitem.h"

FfSubtitleItemContainer::FfSubtitleItemContainer(FfVideoModel *model, QObject *parent)
    : FfVideoModelItemContainer(model, parent)
{
}

FfSubtitleItemContainer::~FfSubtitleItemContainer() = default;

int FfSubtitleItemContainer::itemType() const
{
    return Type_SubtitleItemContainer;
}

QVariant FfSubtitleItemContainer::data(const QString &key, int role) const
{
    if (key == QLatin1String(ffvideo_column_name)) {
        if (role == Qt::DisplayRole)
            return itemCount() == 0 ? tr("No Subtitle") : tr("Subtitle");
        if (role == Qt::CheckStateRole)
            return int(checkState());
        return QVariant();
    }
    if (key == QLatin1String(ffvideo_column_filepath) && role == Qt::ToolTipRole)
        return tr("Add subtitle");
    return QVariant();
}

bool FfSubtitleItemContainer::setData(const QString &key, const QVariant &value, int role)
{
    return setCheckStateData(key, value, role);
}

Qt::ItemFlags FfSubtitleItemContainer::flags(const QString &key) const
{
    return checkableNameFlags(key);
}

FfSubtitleItem *FfSubtitleItemContainer::createSubtitleItem()
{
    // The QObject parent is the container's own QObject parent, not the container, so the link in
    // the item tree is set separately. FfSubtitleItem::initTrackInfo finds the title through that
    // link and needs it before the item is appended.
    auto *subtitle = new FfSubtitleItem(model(), QObject::parent());
    subtitle->setParentItem(this);
    return subtitle;
}

void FfSubtitleItemContainer::releaseSubtitleItem(FfSubtitleItem *item)
{
    delete item;
}
