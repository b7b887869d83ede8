#include "trackinfo.h"

#include "ciinput.h"
#include "cooutput.h"

#include <QHash>

#include <cstring>

namespace {

// Every record pointer member of a track, for copying and freeing the records of a temporary
// copy.
template <typename Visitor>
void forEachRecordMember(Visitor visit)
{
    visit(&TrackInfo::input);
    visit(&TrackInfo::output);
    visit(&TrackInfo::ownAudioInput);
    visit(&TrackInfo::ownAudioOutput);
    visit(&TrackInfo::addedAudioInput);
    visit(&TrackInfo::addedAudioOutput);
    visit(&TrackInfo::subtitleInput);
}

template <typename Record>
void copyRecordBack(Record *to, const Record *from)
{
    if (to && from && to != from)
        std::memcpy(to, from, sizeof(Record));
}

char *copyText(const char *text)
{
    if (!text)
        return nullptr;
    const std::size_t size = std::strlen(text) + 1;
    char *copy = new char[size];
    std::memcpy(copy, text, size);
    return copy;
}

} // namespace

void CTrackInfo::InitTrackInfo(TrackInfo &info)
{
    if (info.ownsRecords)
        ReleaseTempTrackInfo(&info);
    info = TrackInfo();
}

bool CTrackInfo::TrackInfoCopy(TrackInfo &to, TrackInfo &from)
{
    if (&to == &from)
        return true;
    if (to.ownsRecords)
        ReleaseTempTrackInfo(&to);
    to = from;
    // The giver keeps its records; the copy only points at them.
    to.ownsRecords = false;
    return true;
}

bool CTrackInfo::RebuildTrackInfo(TrackInfo &to, TrackInfo &from)
{
    if (&to == &from)
        return true;
    if (!from.ownsRecords)
        return TrackInfoCopy(to, from);

    const TrackInfo own = to;
    to = from;
    to.ownsRecords = own.ownsRecords;
    forEachRecordMember([&](auto member) {
        // The item keeps its records; the edits made in the copy's records go into them.
        to.*member = own.*member;
        copyRecordBack(to.*member, from.*member);
    });
    return true;
}

bool CTrackInfo::GenerateTempTrackInfo(TrackInfo *to, TrackInfo *from)
{
    if (!to || !from || to == from)
        return false;
    if (to->ownsRecords)
        ReleaseTempTrackInfo(to);
    *to = *from;
    // Two members naming one record keep naming one copy.
    QHash<const void *, void *> copies;
    forEachRecordMember([&copies, to](auto member) {
        auto *&record = to->*member;
        using Record = std::remove_pointer_t<std::remove_reference_t<decltype(record)>>;
        if (!record)
            return;
        void *&copy = copies[record];
        if (!copy)
            copy = new Record(*record);
        record = static_cast<Record *>(copy);
    });
    to->ownsRecords = true;
    return true;
}

bool CTrackInfo::ReleaseTempTrackInfo(TrackInfo *info)
{
    if (!info)
        return false;
    if (!info->ownsRecords)
        return true;
    QHash<const void *, bool> freed;
    forEachRecordMember([&freed, info](auto member) {
        auto *&record = info->*member;
        if (record && !freed.value(record)) {
            freed.insert(record, true);
            delete record;
        }
        record = nullptr;
    });
    info->ownsRecords = false;
    return true;
}

bool CTrackInfo::BuildTempCIInput(CIInput *to, CIInput *from, const QString &workDir)
{
    // No source needs a work folder of its own here; the argument is kept for callers.
    Q_UNUSED(workDir);
    if (!to || !from || to == from)
        return false;
    std::memcpy(to, from, sizeof(CIInput));
    // The conversion may outlive the item's watermark settings: it gets its own path text.
    to->markFile = copyText(from->markFile);
    return true;
}

bool CTrackInfo::BuildDispCIInput(CIInput *to, CIInput *from, AudioTrackInfo *audio)
{
    if (!BuildTempCIInput(to, from, QString()))
        return false;
    if (!audio)
        return true;

    const CIInput *trackInput = nullptr;
    if (audio->audioKind == TrackOwnAudio) {
        to->audioStreamId = audio->ownAudioStreamId;
        to->effect.audio_delay = audio->ownAudioDelay;
        trackInput = audio->ownAudioInput;
    } else if (audio->audioKind == TrackAddedAudio) {
        // The sound comes from the added file, named after the title's own path.
        const QByteArray path = "ufile:" + audio->addedAudioFile.toUtf8();
        if (!writeExternalAudioPath(*to, path)) {
            ReleaseTempCIInput(to);
            return false;
        }
        // The record's flag means "loop the added audio": the track's own choice.
        to->effect.externalAudio = audio->addedAudioOption ? 1 : 0;
        to->audioStreamId = audio->addedAudioStreamId;
        to->effect.audio_delay = audio->addedAudioDelay;
        trackInput = audio->addedAudioInput;
    }
    if (trackInput) {
        to->effect.volume = trackInput->effect.volume;
        to->effect.audio_padding = trackInput->effect.audio_padding;
    }
    return true;
}

void CTrackInfo::ReleaseTempCIInput(CIInput *record)
{
    if (!record)
        return;
    delete[] record->markFile;
    record->markFile = nullptr;
}
