/*
 * Ties one source to its outputs and answers for both in the title list. Questions about the
 * media, its pictures, tracks and helpers go to the input item, while profile, naming and
 * conversion setup go to the outputs. A profile change comes back on itself: the title hands it to
 * its output, which asks its owner, this title, through onPrevOutputItemChanged, and that passes
 * the question on to the input item. Calls that report or set one profile for the title work just
 * while there is exactly one output.
 */
#include "ffmediaitem.h"

#include "ffaudiotrackitemcontainer.h"
#include "ffmediainputitem.h"
#include "ffmediaoutputitem.h"
#include "ffmediaoutputitemcontainer.h"
#include "ffsubtitleitemcontainer.h"
#include "ffvideomodel.h"

FfMediaItem::FfMediaItem(FfVideoModel *model, QObject *parent) : FfVideoModelItem(model, parent)
{
    m_input = new FfMediaInputItem(model, parent);
    m_input->setParentItem(this);
    m_outputs = new FfMediaOutputItemContainer(model, parent);
    m_outputs->setParentItem(this);
    // The first output is added here because firstOutput() and isConvertExecutable() read row 0 of
    // the container. It sits in the container, but its owner is the title, which is the one asked
    // before a profile is taken.
    auto *firstOutput = new FfMediaOutputItem(model, parent);
    firstOutput->setOwner(this);
    m_outputs->appendItem(firstOutput);
    // Both rows exist from the start, so a title always has the two rows it reports.
    m_audioTracks = new FfAudioTrackItemContainer(model, parent);
    m_audioTracks->setParentItem(this);
    m_subtitles = new FfSubtitleItemContainer(model, parent);
    m_subtitles->setParentItem(this);
}

FfMediaItem::~FfMediaItem()
{
    delete m_input;
    delete m_outputs;
    delete m_audioTracks;
    delete m_subtitles;
}

bool FfMediaItem::addOutput()
{
    auto *output = new FfMediaOutputItem(model(), QObject::parent());
    output->setOwner(this);
    m_outputs->appendItem(output);
    return true;
}

int FfMediaItem::itemCount() const
{
    return 2;
}

FfVideoModelItem *FfMediaItem::item(int row) const
{
    if (row == 0)
        return m_audioTracks;
    if (row == 1)
        return m_subtitles;
    return nullptr;
}

// The input item and the outputs container give -1, as they are not rows.
// FfMediaOutputItemContainer::removeItemNotify depends on that: with -1 it removes one of two
// outputs without announcing a lost row.
int FfMediaItem::itemIndex(const FfVideoModelItem *item) const
{
    if (!item)
        return -1;
    if (item == m_audioTracks)
        return 0;
    if (item == m_subtitles)
        return 1;
    return -1;
}

void FfMediaItem::onItemCheckStateChanged(FfVideoModelItem *, Qt::CheckState state)
{
    setCheckState(state);
}

int FfMediaItem::itemType() const
{
    return Type_MediaItem;
}

void FfMediaItem::setCheckState(Qt::CheckState state)
{
    setCheckStateWithOutputs(state, m_outputs);
}

QImage FfMediaItem::decorationThumbnail() const
{
    return m_input->decorationThumbnail();
}

QImage FfMediaItem::thumbnail() const
{
    return m_input->thumbnail();
}

FfMediaOutputItem *FfMediaItem::firstOutput() const
{
    return static_cast<FfMediaOutputItem *>(m_outputs->item(0));
}

// Several outputs have no single profile to report, so the index is then invalid.
QModelIndex FfMediaItem::profileIndex() const
{
    return m_outputs->itemCount() == 1 ? firstOutput()->profileIndex() : QModelIndex();
}

bool FfMediaItem::checkProfileUsablity(ProfilaryItem *profile,
                                       bool adjust,
                                       bool showMessage,
                                       QString &reason)
{
    return m_input->checkProfileUsablity(profile, adjust, showMessage, reason);
}

bool FfMediaItem::setProfileIndex(const QModelIndex &index,
                                  bool skipCheck,
                                  bool quiet,
                                  QString &reason)
{
    // Tested first, so no output is touched when the title has several; reason is left as it was.
    if (m_outputs->itemCount() != 1)
        return false;
    if (!firstOutput()->setProfileIndex(index, skipCheck, quiet, reason))
        return false;
    // The output has reported its own change by now; this reports the title as well.
    notifyDataChanged(ffvideo_column_profile);
    return true;
}

CIInput *FfMediaItem::input()
{
    return m_input->input();
}

FfWatermarkHelper *FfMediaItem::ffWatermarkHelper()
{
    return m_input->ffWatermarkHelper();
}

FfCropHelper *FfMediaItem::ffCropHelper()
{
    return m_input->ffCropHelper();
}

int FfMediaItem::inputList(CIInput *out, int max)
{
    return m_input->inputList(out, max);
}

int FfMediaItem::outputCount(bool checkedOnly) const
{
    return m_outputs->outputItemCount(checkedOnly);
}

COOutput *FfMediaItem::output(int n, bool checkedOnly)
{
    // With checkedOnly set, n counts just the checked outputs. An output holds one record, so the
    // inner index is 0.
    FfMediaOutputItem *chosen = m_outputs->outputItem(n, checkedOnly);
    return chosen ? chosen->output(0, checkedOnly) : nullptr;
}

// An output calls this before it stores a new profile, so false here keeps its old one.
bool FfMediaItem::onPrevOutputItemChanged(
    FfVideoModelItem *output, ProfilaryItem *profile, bool adjust, bool quiet, QString &reason)
{
    return m_input->onPrevOutputItemChanged(output, profile, adjust, quiet, reason);
}

void FfMediaItem::saveSnapshotPicture(const QImage &image, bool setAsThumbnail)
{
    m_input->saveSnapshotPicture(image, setAsThumbnail);
}

bool FfMediaItem::setAudioTrack(int streamId)
{
    return m_input->setAudioTrack(streamId);
}

bool FfMediaItem::setSubtitleTrack(int streamId)
{
    return m_input->setSubtitleTrack(streamId);
}

QVariant FfMediaItem::data(const QString &key, int role) const
{
    // These columns describe the source; any other key, such as the profile, comes back empty from
    // a title.
    if (key == QLatin1String(ffvideo_column_name) ||
        key == QLatin1String(ffvideo_column_duration) ||
        key == QLatin1String(ffvideo_column_trimmed_length) ||
        key == QLatin1String(ffvideo_column_estimated_size) ||
        key == QLatin1String(ffvideo_column_filepath))
        return m_input->data(key, role);
    return QVariant();
}

bool FfMediaItem::setData(const QString &, const QVariant &, int)
{
    return false;
}

Qt::ItemFlags FfMediaItem::flags(const QString &) const
{
    return Qt::NoItemFlags;
}

void FfMediaItem::getAudioInputsEx(QMap<int, CI_AudioInfo> **out)
{
    m_input->getAudioInputsEx(out);
}

void FfMediaItem::getSubtitleEx(QMap<int, CI_Subtitle> **out)
{
    m_input->getSubtitleEx(out);
}

bool FfMediaItem::checkOutputFileNameUsablity(FfVideoModelItem *asker, const QString &name)
{
    // With one output the title stands for that output, so the name is its own and cannot clash
    // with itself. With more, the container has to judge even when this title asks.
    if (asker == this && m_outputs->itemCount() == 1)
        return true;
    return m_outputs->checkOutputFileNameUsablity(asker, name);
}

bool FfMediaItem::isConvertExecutable(QString &reason)
{
    FfMediaOutputItem *output = firstOutput();
    // The profile is tested before the input, which is then asked about this same output. A title
    // with several outputs is judged by its first.
    const QModelIndex profile = output ? output->profileIndex() : QModelIndex();
    if (profile.row() < 0 || profile.column() < 0 || !profile.model()) {
        reason = tr("Output profile is empty.");
        return false;
    }
    return m_input->isConvertExecutable(output, reason);
}

bool FfMediaItem::prepareConvert(const QString &folder, QWidget *parent)
{
    if (m_outputs->itemCount() != 1)
        return true;
    return firstOutput()->prepareConvert(folder, parent);
}

double FfMediaItem::calcConvertTime(bool flag)
{
    // Qt::UserRole gives the raw number instead of display text; a value that cannot be converted
    // counts as 0.
    const double seconds =
        m_input->data(QString::fromLatin1(ffvideo_column_trimmed_length), Qt::UserRole).toDouble();
    if (!flag)
        return seconds;
    // A trimmed length of 200 gives 100, and one of 400 gives 300.
    return seconds > 300 ? 300 : seconds * 0.5;
}

void FfMediaItem::setDecorationThumbnailByFile(const QString &path)
{
    m_input->setDecorationThumbnailByFile(path);
}

void FfMediaItem::setThumbnailByFile(const QString &path)
{
    m_input->setThumbnailByFile(path);
}

// Does the same as setDecorationThumbnailByFile here, but as a virtual of its own it lets a
// subclass treat the input's picture apart from the title's.
void FfMediaItem::setInputDecorationThumbnailByFile(const QString &file)
{
    m_input->setDecorationThumbnailByFile(file);
}

void FfMediaItem::setInputThumbnailByFile(const QString &file)
{
    m_input->setThumbnailByFile(file);
}
