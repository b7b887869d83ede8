/*
 * Supplies the neutral base behaviour for a row of the title list: leaf answers for the child
 * operations, stored name, pictures, check and play state, and helpers for derived items. A row
 * change goes out through notifyDataChanged to the model, and a check-state change goes on to the
 * parent item, which may recompute its own state. Position is not stored here but asked of the
 * parent item. The begin/end helpers bracket child-list changes and must be used in pairs, with
 * the list changed in between. Model and parent item may both be null; the helpers then skip the
 * notification.
 */
#include "ffvideomodelitem.h"

#include "ffvideomodel.h"
#include "ovresourcemgr.h"

// Keys are compared by text, for example in setCheckStateData, so changing a literal changes the
// column's identifier as well as its title. The same text has to stay in
// ffvideo_columnname_translate for a translation to be found.
const char *const FfVideoModelItem::ffvideo_column_name = "File Name";
const char *const FfVideoModelItem::ffvideo_column_resolution = "Resolution";
const char *const FfVideoModelItem::ffvideo_column_duration = "Original Length";
const char *const FfVideoModelItem::ffvideo_column_trimmed_length = "Trimmed Length";
const char *const FfVideoModelItem::ffvideo_column_profile = "Profile";
const char *const FfVideoModelItem::ffvideo_column_status = "Status";
const char *const FfVideoModelItem::ffvideo_column_output = "Output Name";
// The key text is "File Size", although the tool tip list below says "Estimated Size"; a lookup by
// key must use the former.
const char *const FfVideoModelItem::ffvideo_column_estimated_size = "File Size";
const char *const FfVideoModelItem::ffvideo_column_filepath = "Location";
const char *const FfVideoModelItem::ffvideo_columnname_context = "FfVideo_ColumnName_String";
const char *const FfVideoModelItem::ffvideo_columntooltip_context = "FfVideo_ColumnToolTip_String";

// QT_TRANSLATE_NOOP only marks a literal for extraction and leaves it untranslated. The context is
// written out in each entry because the extraction tool reads literals; it must equal
// ffvideo_columnname_context, or lookups at run time miss.
const char *const FfVideoModelItem::ffvideo_columnname_translate[] = {
    QT_TRANSLATE_NOOP("FfVideo_ColumnName_String", "Index"),
    QT_TRANSLATE_NOOP("FfVideo_ColumnName_String", "File Name"),
    QT_TRANSLATE_NOOP("FfVideo_ColumnName_String", "Source"),
    QT_TRANSLATE_NOOP("FfVideo_ColumnName_String", "Resolution"),
    QT_TRANSLATE_NOOP("FfVideo_ColumnName_String", "Original Length"),
    QT_TRANSLATE_NOOP("FfVideo_ColumnName_String", "Trimmed Length"),
    QT_TRANSLATE_NOOP("FfVideo_ColumnName_String", "Profile"),
    QT_TRANSLATE_NOOP("FfVideo_ColumnName_String", "Status"),
    QT_TRANSLATE_NOOP("FfVideo_ColumnName_String", "Output Name"),
    QT_TRANSLATE_NOOP("FfVideo_ColumnName_String", "File Size"),
    QT_TRANSLATE_NOOP("FfVideo_ColumnName_String", "Location"),
    nullptr,
};

const char *const FfVideoModelItem::ffvideo_columntooltip_translate[] = {
    QT_TRANSLATE_NOOP("FfVideo_ColumnToolTip_String", "Source"),
    QT_TRANSLATE_NOOP("FfVideo_ColumnToolTip_String", "Resolution"),
    QT_TRANSLATE_NOOP("FfVideo_ColumnToolTip_String", "Original Length"),
    QT_TRANSLATE_NOOP("FfVideo_ColumnToolTip_String", "Trimmed Length"),
    QT_TRANSLATE_NOOP("FfVideo_ColumnToolTip_String", "Profile"),
    QT_TRANSLATE_NOOP("FfVideo_ColumnToolTip_String", "Status"),
    QT_TRANSLATE_NOOP("FfVideo_ColumnToolTip_String", "Output Name"),
    QT_TRANSLATE_NOOP("FfVideo_ColumnToolTip_String", "Estimated Size"),
    QT_TRANSLATE_NOOP("FfVideo_ColumnToolTip_String", "Location"),
    nullptr,
};

// Only a model passed here gets the thumbnail connection; setModel merely stores its pointer.
FfVideoModelItem::FfVideoModelItem(FfVideoModel *model, QObject *parent)
    : QObject(parent), m_model(model)
{
    CTrackInfo::InitTrackInfo(m_trackInfo);
    if (model) {
        // The image lives only during the emission: the relay must be direct.
        connect(this, &FfVideoModelItem::UpdateThumbnails, model, &FfVideoModel::onUpdateThumbnails,
                Qt::DirectConnection);
    }
}

FfVideoModelItem::~FfVideoModelItem() = default;

// The base item is a leaf, and its answers agree with each other: no children, a null item for
// each row, and index -1 for whatever is asked. FfVideoModelItemContainer replaces them with a
// real list.
int FfVideoModelItem::itemCount() const
{
    return 0;
}

FfVideoModelItem *FfVideoModelItem::item(int) const
{
    return nullptr;
}

int FfVideoModelItem::itemIndex(const FfVideoModelItem *) const
{
    return -1;
}

void FfVideoModelItem::setItemIndex(FfVideoModelItem *, int) {}

void FfVideoModelItem::onItemCheckStateChanged(FfVideoModelItem *, Qt::CheckState) {}

void FfVideoModelItem::appendItem(const QList<FfVideoModelItem *> &) {}

void FfVideoModelItem::appendItem(FfVideoModelItem *) {}

bool FfVideoModelItem::insertItem(int, const QList<FfVideoModelItem *> &)
{
    return false;
}

bool FfVideoModelItem::insertItem(int, FfVideoModelItem *)
{
    return false;
}

bool FfVideoModelItem::removeItem(FfVideoModelItem *, bool)
{
    return false;
}

bool FfVideoModelItem::removeItem(int)
{
    return false;
}

void FfVideoModelItem::removeAll(bool) {}

int FfVideoModelItem::itemType() const
{
    return Type_ModelItem;
}

// The parent's list is the one source of the row number, so the result follows each move without
// upkeep here. An item without a parent item gives -1.
int FfVideoModelItem::index() const
{
    return m_parentItem ? m_parentItem->itemIndex(this) : -1;
}

void FfVideoModelItem::setIndex(int row)
{
    if (m_parentItem)
        m_parentItem->setItemIndex(this, row);
}

Qt::CheckState FfVideoModelItem::checkState() const
{
    return m_checkState;
}

// The early return matters beyond speed: parents push states down and children report up, and an
// unchanged state ends that exchange.
void FfVideoModelItem::setCheckState(Qt::CheckState state)
{
    if (state == m_checkState)
        return;
    applyCheckState(state);
}

void FfVideoModelItem::applyCheckState(Qt::CheckState state)
{
    // Store first: the parent's handler reads checkState() of its children, this one included, and
    // would otherwise compare the old value.
    m_checkState = state;
    notifyDataChanged(ffvideo_column_name);
    if (m_parentItem)
        m_parentItem->onItemCheckStateChanged(this, state);
}

void FfVideoModelItem::notifyDataChanged(const char *key)
{
    if (m_model)
        m_model->itemDataChanged(this, key);
}

// For a checked or unchecked state the outputs change first, and their report may already set this
// item through its own handler. The second comparison then avoids a duplicate notification. A
// partial state is not pushed down, since it says nothing about which outputs are checked.
void FfVideoModelItem::setCheckStateWithOutputs(Qt::CheckState state, FfVideoModelItem *outputs)
{
    if (state == m_checkState)
        return;
    if (state != Qt::PartiallyChecked && outputs)
        outputs->setCheckState(state);
    // The outputs report back to this item, which may have taken the state already.
    if (state != m_checkState)
        applyCheckState(state);
}

// Enum values are returned as int so that the QVariant holds a plain number; setCheckStateData
// reads the check state back with toInt(), so 2 becomes Qt::Checked.
QVariant FfVideoModelItem::nameCellData(int role) const
{
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return name();
    case Qt::DecorationRole:
        return thumbnail();
    case Qt::TextAlignmentRole:
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::CheckStateRole:
        return int(checkState());
    default:
        return QVariant();
    }
}

// True means that the key and role were handled, even when the state was already set and nothing
// changed.
bool FfVideoModelItem::setCheckStateData(const QString &key, const QVariant &value, int role)
{
    if (key != QLatin1String(ffvideo_column_name) || role != Qt::CheckStateRole)
        return false;
    setCheckState(Qt::CheckState(value.toInt()));
    return true;
}

// Gives just the check box bits. Qt::ItemIsEnabled and Qt::ItemIsSelectable are not among them, so
// a caller that wants these has to add them.
Qt::ItemFlags FfVideoModelItem::checkableNameFlags(const QString &key)
{
    if (key == QLatin1String(ffvideo_column_name))
        return Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate;
    return Qt::NoItemFlags;
}

QString FfVideoModelItem::name() const
{
    return m_name;
}

// Stores the name without telling the model, unlike setPlayState.
void FfVideoModelItem::setName(const QString &name)
{
    if (name != m_name)
        m_name = name;
}

bool FfVideoModelItem::isDecorationThumbnailValid() const
{
    return !m_decorationThumbnail.isNull();
}

// Stretches to one fixed size so that all rows match, whatever the picture's proportions: 48 x 36
// at zoom 1, 72 x 54 at zoom 1.5. Fractions are cut off, so zoom 1.1 gives 52 x 39. A null image
// stays null, which isDecorationThumbnailValid relies on.
QImage FfVideoModelItem::scaledToDecoration(const QImage &image)
{
    if (image.isNull())
        return QImage();
    const double zoom = OvResourceMgr::getZoomDPI();
    return image.scaled(int(48 * zoom), int(36 * zoom), Qt::IgnoreAspectRatio,
                        Qt::FastTransformation);
}

// Falls back to the large thumbnail, scaled anew on each call and not stored;
// isDecorationThumbnailValid therefore still reports false after this has returned a picture.
QImage FfVideoModelItem::decorationThumbnail() const
{
    if (!m_decorationThumbnail.isNull())
        return m_decorationThumbnail;
    return scaledToDecoration(m_thumbnail);
}

// A null image clears the small picture, which brings back the fallback in decorationThumbnail. An
// unreadable file has the same effect through setDecorationThumbnailByFile, because QImage is null
// when loading fails.
void FfVideoModelItem::setDecorationThumbnail(const QImage &image)
{
    m_decorationThumbnail = scaledToDecoration(image);
}

void FfVideoModelItem::setDecorationThumbnailByFile(const QString &path)
{
    setDecorationThumbnail(QImage(path));
}

QImage FfVideoModelItem::thumbnail() const
{
    return m_thumbnail;
}

void FfVideoModelItem::setThumbnail(const QImage &image)
{
    m_thumbnail = image;
}

// The pointer sent to receivers is not null, but the image behind it is when the file cannot be
// read; receivers have to test isNull().
void FfVideoModelItem::setThumbnailByFile(const QString &path)
{
    setThumbnail(QImage(path));
    QImage forReceivers(path);
    emit UpdateThumbnails(&forReceivers);
}

QModelIndex FfVideoModelItem::profileIndex() const
{
    return QModelIndex();
}

// True lets the caller go on, and reason is left untouched; the other checks that return true here
// behave alike.
bool FfVideoModelItem::checkProfileUsablity(ProfilaryItem *, bool, bool, QString &)
{
    return true;
}

bool FfVideoModelItem::setProfileIndex(const QModelIndex &, bool, bool, QString &)
{
    return true;
}

CIInput *FfVideoModelItem::input()
{
    return nullptr;
}

FfWatermarkHelper *FfVideoModelItem::ffWatermarkHelper()
{
    return nullptr;
}

FfCropHelper *FfVideoModelItem::ffCropHelper()
{
    return nullptr;
}

int FfVideoModelItem::inputList(CIInput *, int)
{
    return 0;
}

int FfVideoModelItem::outputCount(bool) const
{
    return 0;
}

COOutput *FfVideoModelItem::output(int, bool)
{
    return nullptr;
}

// Kinds other than TrackTitleVideo are accepted without touching the stored record. For that kind
// the record is reset first, so no field of an earlier title survives, and then filled. input() is
// virtual, so a derived item supplies its own record here; the base gives null.
bool FfVideoModelItem::initTrackInfo(int kind, COOutput *first, COOutput *, const QString &)
{
    if (kind != TrackTitleVideo)
        return true;
    CTrackInfo::InitTrackInfo(m_trackInfo);
    m_trackInfo.kind = TrackTitleVideo;
    m_trackInfo.input = input();
    m_trackInfo.output = first;
    return true;
}

// Points into this item: it is valid only while the item lives, and writes through it change the
// item directly.
TrackInfo *FfVideoModelItem::trackInfo()
{
    return &m_trackInfo;
}

bool FfVideoModelItem::setTrackInfo(TrackInfo *info)
{
    if (!info)
        return false;
    return CTrackInfo::RebuildTrackInfo(m_trackInfo, *info);
}

bool FfVideoModelItem::onPrevOutputItemChanged(
    FfVideoModelItem *, ProfilaryItem *, bool, bool, QString &)
{
    return true;
}

void FfVideoModelItem::saveSnapshotPicture(const QImage &, bool) {}

FfVideoModelItem::ProcessState FfVideoModelItem::processState() const
{
    return State_Undef;
}

void FfVideoModelItem::setProcessState(ProcessState) {}

// -1 lies outside any percentage and so goes with State_Undef: there is no progress to show.
int FfVideoModelItem::processPercentage() const
{
    return -1;
}

void FfVideoModelItem::setProcessPercentage(int) {}

FfVideoModelItem::PlayState FfVideoModelItem::playState() const
{
    return m_playState;
}

// The play state is announced on the name cell, so that cell is what the model is told to refresh.
void FfVideoModelItem::setPlayState(PlayState state)
{
    if (state == m_playState)
        return;
    m_playState = state;
    notifyDataChanged(ffvideo_column_name);
}

bool FfVideoModelItem::setAudioTrack(int)
{
    return true;
}

bool FfVideoModelItem::setSubtitleTrack(int)
{
    return true;
}

// Writes null so that a caller's uninitialised pointer becomes testable; a null out is tolerated.
void FfVideoModelItem::getAudioInputsEx(QMap<int, CI_AudioInfo> **out)
{
    if (out)
        *out = nullptr;
}

void FfVideoModelItem::getSubtitleEx(QMap<int, CI_Subtitle> **out)
{
    if (out)
        *out = nullptr;
}

bool FfVideoModelItem::checkOutputFileNameUsablity(FfVideoModelItem *, const QString &)
{
    return true;
}

bool FfVideoModelItem::isConvertExecutable(QString &)
{
    return true;
}

bool FfVideoModelItem::prepareConvert(const QString &, QWidget *)
{
    return true;
}

double FfVideoModelItem::calcConvertTime(bool)
{
    return 0.0;
}

quint64 FfVideoModelItem::calcEstimateSize()
{
    return 0;
}

// The kind from the track record, which initTrackInfo and setTrackInfo can change; itemType()
// instead names the class of item.
int FfVideoModelItem::type() const
{
    return m_trackInfo.kind;
}

// Both rows are inclusive, as Qt expects: two items inserted at row 3 are first 3, last 4. False
// means no begin was sent, and the matching end must then be skipped. The bool is needed because
// an invalid QModelIndex is a legitimate parent in Qt, the root.
bool FfVideoModelItem::modelBeginInsertRows(FfVideoModelItem *parent, int first, int last)
{
    QModelIndex parentIndex;
    if (!m_model || !m_model->rowParentIndex(parent, parentIndex))
        return false;
    m_model->beginInsertRows(parentIndex, first, last);
    return true;
}

void FfVideoModelItem::modelEndInsertRows(bool begun)
{
    // A true begun implies that m_model was set at the begin, hence no null check; the model must
    // not be swapped between the two calls.
    if (begun)
        m_model->endInsertRows();
}

// Has to run while the rows are still in the list, because Qt lets views and persistent indexes
// look at them before they go.
bool FfVideoModelItem::modelBeginRemoveRows(FfVideoModelItem *parent, int first, int last)
{
    QModelIndex parentIndex;
    if (!m_model || !m_model->rowParentIndex(parent, parentIndex))
        return false;
    m_model->beginRemoveRows(parentIndex, first, last);
    return true;
}

void FfVideoModelItem::modelEndRemoveRows(bool begun)
{
    if (begun)
        m_model->endRemoveRows();
}
