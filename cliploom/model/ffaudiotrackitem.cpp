/*
 * Models one audio track of a title and keeps the record that describes it. initTrackInfo() fills
 * the record from two input records, the item's own and that of the title two levels up, and
 * copies the audio profile into m_audioOutput. The caption and the size estimate then read from
 * that record. It holds raw pointers to the item's own input and to m_audioOutput, so copyFrom()
 * has to set them again after taking over another track's record.
 */
#include "ffaudiotrackitem.h"

#include "fixedtext.h"
#include "languagetable.h"

#include <QFileInfo>

#include <cstring>

namespace {

int languageOf(const AVAudioStreamInfo &stream)
{
    return LanguageTable::languageForCode(FixedText::read(stream.language), true,
                                          LanguageTable::kDefaultLanguage);
}

} // namespace

FfAudioTrackItem::FfAudioTrackItem(FfVideoModel *model, QObject *parent)
    : FfMediaInputItem(model, parent)
{
    CTrackInfo::InitTrackInfo(m_trackInfo);
    // COOutput is cleared here and copied elsewhere as raw bytes, so it must stay a plain data
    // type; a member such as QString would be corrupted.
    std::memset(static_cast<void *>(&m_audioOutput), 0, sizeof(m_audioOutput));
}

FfAudioTrackItem::~FfAudioTrackItem() = default;

int FfAudioTrackItem::itemType() const
{
    return Type_AudioTrackItem;
}

bool FfAudioTrackItem::initTrackInfo(int kind,
                                     COOutput *videoOutput,
                                     COOutput *audioProfile,
                                     const QString &)
{
    // The title is taken to be the parent of the parent item, so the track needs its parent item
    // set before this call. Otherwise titleInput is null and the call returns false.
    FfVideoModelItem *title = parentItem() ? parentItem()->parentItem() : nullptr;
    CIInput *titleInput = title ? title->input() : nullptr;
    if ((kind != TrackOwnAudio && kind != TrackAddedAudio) || !audioProfile || !titleInput)
        return false;

    CIInput *own = input();
    TrackInfo &info = m_trackInfo;
    info.kind = kind;
    info.audioKind = kind;
    info.input = titleInput;
    info.output = videoOutput;
    info.language = LanguageTable::kDefaultLanguage;
    // The profile is copied, so later changes to the caller's object do not reach this track.
    // videoOutput, in contrast, is stored as a pointer.
    std::memcpy(static_cast<void *>(&m_audioOutput), audioProfile, sizeof(COOutput));

    const AVAudioStreamInfo *stream = nullptr;
    // The cap keeps the loop inside the array even if audioCount is larger. Without a match stream
    // stays null and the language remains kDefaultLanguage.
    for (int i = 0; i < std::min(own->mediaInfo.audioCount, AVFileMediaInfo::kMaxAudioStreams);
         ++i) {
        if (own->mediaInfo.audio[i].streamId == own->audioStreamId) {
            stream = &own->mediaInfo.audio[i];
            break;
        }
    }

    if (kind == TrackOwnAudio) {
        info.file = localPath(*own);
        info.ownVideoStreamId = own->videoStreamId;
        info.ownAudioStreamId = own->audioStreamId;
        if (stream) {
            info.ownStreamNumber = stream->streamNumber;
            info.language = languageOf(*stream);
        }
        info.ownAudioDelay = 0.0;
        info.ownAudioInput = own;
        info.ownAudioOutput = &m_audioOutput;
    } else {
        // The record now describes two files: the "own" fields refer to the title's file, with
        // kStreamNotFromFile for its audio, and the "added" fields to this item's file.
        info.file = localPath(*titleInput);
        info.ownVideoStreamId = titleInput->videoStreamId;
        info.ownAudioStreamId = kStreamNotFromFile;
        info.ownAudioDelay = 0.0;
        info.addedAudioFile = localPath(*own);
        if (stream) {
            info.addedStreamNumber = stream->streamNumber;
            info.language = languageOf(*stream);
        }
        info.addedVideoStreamId = kStreamNotFromFile;
        info.addedAudioStreamId = own->audioStreamId;
        info.addedAudioDelay = 0.0;
        info.addedAudioOption = true;
        info.addedAudioOutput = &m_audioOutput;
        info.addedAudioInput = own;
    }
    info.selectedLanguage = info.language;
    return true;
}

QString FfAudioTrackItem::caption() const
{
    const LanguageCodeInfo *row = LanguageTable::row(m_trackInfo.language);
    // A language without a table row gives an empty name, so the caption is then just
    // "(song.mp3)".
    const QString language = row ? QString::fromLatin1(FixedText::read(row->name)) : QString();
    CIInput *own = const_cast<FfAudioTrackItem *>(this)->input();
    return language + QLatin1Char('(') + QFileInfo(localPath(*own)).fileName() + QLatin1Char(')');
}

QVariant FfAudioTrackItem::data(const QString &key, int role) const
{
    if (key == QLatin1String(ffvideo_column_name)) {
        if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
            return caption();
        if (role == Qt::CheckStateRole)
            return int(checkState());
        return QVariant();
    }
    if (key == QLatin1String(ffvideo_column_filepath) && role == Qt::ToolTipRole)
        return tr("Edit audio track");
    return QVariant();
}

Qt::ItemFlags FfAudioTrackItem::flags(const QString &key) const
{
    return checkableNameFlags(key);
}

quint64 FfAudioTrackItem::calcEstimateSize()
{
    const CIInput *titleInput = m_trackInfo.input;
    if (!titleInput)
        return 0;
    // A fraction of a second is cut off and a negative length counts as 0. For 60 seconds at a bit
    // rate of 128000 the result is 960000 bytes, and 1008000 with the 5 percent added below.
    const qint64 seconds = std::max<qint64>(0, qint64(titleInput->trimLength * 1000 / 1000));
    const quint64 bytes = quint64(seconds * qint64(m_audioOutput.audioBitRate)) / 8;
    return quint64(double(bytes) * 1.05);
}

bool FfAudioTrackItem::copyFrom(FfVideoModelItem *other)
{
    auto *track = qobject_cast<FfAudioTrackItem *>(other);
    // Copying a track onto itself is refused too, because memcpy() must not be given overlapping
    // buffers.
    if (!track || track == this)
        return false;
    // Without the giver's input, crop and watermark records the copy would be incomplete.
    if (!FfMediaInputItem::copyFrom(other))
        return false;
    std::memcpy(static_cast<void *>(&m_audioOutput), track->audioOutput(), sizeof(COOutput));
    CTrackInfo::TrackInfoCopy(m_trackInfo, *track->trackInfo());
    // The pointers for the track's kind are set to this item's own input and profile. The record
    // would otherwise depend on memory of the other track, which may be deleted first.
    if (m_trackInfo.kind == TrackOwnAudio) {
        m_trackInfo.ownAudioInput = input();
        m_trackInfo.ownAudioOutput = &m_audioOutput;
    } else if (m_trackInfo.kind == TrackAddedAudio) {
        m_trackInfo.addedAudioInput = input();
        m_trackInfo.addedAudioOutput = &m_audioOutput;
    }
    return true;
}
