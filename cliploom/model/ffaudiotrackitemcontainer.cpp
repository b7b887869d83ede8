/*
 * Groups the audio tracks of a title under one checkable row, whose caption tells whether there
 * are any. It answers for the name and file path columns itself and leaves flags and check state
 * changes to inherited helpers.
 */
#include "ffaudiotrackitemcontainer.h"

#include "ffaudiotrackitem.h"

FfAudioTrackItemContainer::FfAudioTrackItemContainer(FfVideoModel *model, QObject *parent)
    : FfVideoModelItemContainer(model, parent)
{
}

FfAudioTrackItemContainer::~FfAudioTrackItemContainer() = default;

int FfAudioTrackItemContainer::itemType() const
{
    return Type_AudioTrackItemContainer;
}

QVariant FfAudioTrackItemContainer::data(const QString &key, int role) const
{
    if (key == QLatin1String(ffvideo_column_name)) {
        if (role == Qt::DisplayRole)
            return itemCount() == 0 ? tr("No Audio Track") : tr("Audio Track");
        if (role == Qt::CheckStateRole)
            return int(checkState());
        return QVariant();
    }
    if (key == QLatin1String(ffvideo_column_filepath) && role == Qt::ToolTipRole)
        return tr("Add audio track");
    return QVariant();
}

bool FfAudioTrackItemContainer::setData(const QString &key, const QVariant &value, int role)
{
    return setCheckStateData(key, value, role);
}

Qt::ItemFlags FfAudioTrackItemContainer::flags(const QString &key) const
{
    return checkableNameFlags(key);
}

FfAudioTrackItem *FfAudioTrackItemContainer::createAudioTrackItem()
{
    // Two parent links are set: the track's QObject parent is this container's own QObject parent,
    // while setParentItem() makes the link that FfAudioTrackItem::initTrackInfo() climbs to find
    // the title.
    auto *track = new FfAudioTrackItem(model(), QObject::parent());
    track->setParentItem(this);
    return track;
}
