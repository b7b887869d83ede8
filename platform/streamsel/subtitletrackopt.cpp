/*
 * Reads a track's cues into a list sorted by start and finds the one that shows at a time of the
 * title. Cues come from readCues, called by setTrackInfo or by the user of the class, and go to
 * setCues, which keeps them with the track pointer for getOutputSubtitle. The list holds the
 * file's own times; delay and trim are applied at each lookup. The track is not owned, so it must
 * stay alive until Release or until another one is set.
 */
#include "subtitletrackopt.h"

#include "ffsubtitlereader.h"
#include "subtitletiming.h"
#include "trackinfo.h"

#include <algorithm>
#include <cmath>

namespace {

// Cues looked at backwards from the time asked for, for one that still shows.
constexpr int kOverlapSearch = 8;

} // namespace

SubtitleTrackOpt::Source SubtitleTrackOpt::sourceOf(const TrackInfo &info)
{
    return Source{info.subtitleFile, info.subtitleSourceFile, info.subtitleSourceStreamId};
}

bool SubtitleTrackOpt::readCues(const Source &source,
                                SubtitleCues &cues,
                                const std::function<bool()> &shouldStop)
{
    cues.clear();
    const TextSubtitleSource text(source.subtitleFile, source.mediaFile, source.streamId);
    // A subtitle file is read as text without a look at its type; a stream whose type is not Text
    // is read as pictures.
    if (!text.ownStream || FfSubtitleReader::streamType(text.path, text.streamId, shouldStop) ==
                               FfSubtitleReader::StreamType::Text) {
        QVector<FfSubtitleReader::TextCue> textCues;
        if (!FfSubtitleReader::textCues(text.path, text.streamId, textCues, shouldStop))
            return false;
        cues.reserve(textCues.size());
        for (const FfSubtitleReader::TextCue &cue : textCues)
            cues << SubtitleCue{cue.startMs, cue.endMs, QImage(), QSize(), cue.text.toUtf8()};
    } else {
        const bool read = FfSubtitleReader::readPictures(
            source.mediaFile, source.streamId,
            [&cues](const FfSubtitleReader::PictureCue &cue) {
                cues << SubtitleCue{cue.startMs, cue.endMs, cue.image, cue.canvas, QByteArray()};
                return true;
            },
            shouldStop);
        if (!read)
            return false;
    }
    // Asked once more because the stop may come after the last poll inside the reader.
    if (shouldStop && shouldStop()) {
        cues.clear(); // a read cut short holds only some of the subtitles
        return false;
    }
    // Lookup by binary search needs this order. Being stable, the sort keeps cues with equal
    // starts in file order.
    std::stable_sort(cues.begin(), cues.end(), [](const SubtitleCue &a, const SubtitleCue &b) {
        return a.startMs < b.startMs;
    });
    return true;
}

bool SubtitleTrackOpt::setTrackInfo(TrackInfo *info)
{
    // Done before reading, so a failed read leaves no cues of the previous track behind.
    Release();
    if (!info)
        return false;
    SubtitleCues cues;
    if (!readCues(sourceOf(*info), cues))
        return false;
    setCues(info, std::move(cues));
    return true;
}

void SubtitleTrackOpt::setCues(TrackInfo *info, SubtitleCues cues)
{
    // Sets m_endMs back to 0 for the maximum below. cues is a copy, so even this object's own list
    // can be passed in and survives the clearing.
    Release();
    if (!info)
        return;
    m_cues = std::move(cues);
    // With overlaps the cue that ends last need not be the last in the list.
    for (const SubtitleCue &cue : m_cues)
        m_endMs = std::max(m_endMs, cue.endMs);
    m_track = info;
}

bool SubtitleTrackOpt::getOutputSubtitle(double seconds,
                                         const QSize &size,
                                         SubtitleOutput &result) const
{
    // Rounding NaN or infinity to a whole number of milliseconds has no defined result.
    if (!m_track || !std::isfinite(seconds))
        return false;
    const qint64 atMs = SubtitleTiming(*m_track).sourceTime(SubtitleTiming::toMs(seconds));
    // The latest cue starting at or before the time that still shows; cues rarely overlap, so a
    // few steps back are enough.
    const SubtitleCue *shown = nullptr;
    // Finds the first cue starting after the time. Example: with starts 1000, 3000 and 5000 and
    // time 3500 it is the third, and one step back gives the second. A cue shows from its start up
    // to, but not including, its end.
    auto later =
        std::upper_bound(m_cues.begin(), m_cues.end(), atMs,
                         [](qint64 time, const SubtitleCue &cue) { return time < cue.startMs; });
    for (int step = 0; step < kOverlapSearch && later != m_cues.begin() && !shown; ++step) {
        --later;
        if (later->endMs > atMs)
            shown = &*later;
    }
    if (!shown)
        return false;
    result = SubtitleOutput();
    if (shown->picture.isNull()) {
        result.type = TextOutput;
        result.text = shown->text;
        return true;
    }
    result.type = PictureOutput;
    result.picture = shown->picture.convertToFormat(QImage::Format_ARGB32);
    // Example: a 200 x 40 picture from a 720 x 576 canvas, asked for at 360 x 288, becomes 100 x
    // 20. Without a valid size or canvas it keeps its own size.
    if (size.isValid() && shown->canvas.isValid() && size != shown->canvas) {
        const QSize scaled(std::max(1, int(std::lround(double(result.picture.width()) *
                                                       size.width() / shown->canvas.width()))),
                           std::max(1, int(std::lround(double(result.picture.height()) *
                                                       size.height() / shown->canvas.height()))));
        result.picture =
            result.picture.scaled(scaled, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    return true;
}

void SubtitleTrackOpt::Release()
{
    m_track = nullptr;
    m_cues.clear();
    m_endMs = 0;
}
