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

bool SubtitleTrackOpt::setTrackInfo(TrackInfo *info)
{
    Release();
    if (!info)
        return false;
    if (!info->subtitleFile.isEmpty() ||
        FfSubtitleReader::streamType(info->subtitleSourceFile, info->subtitleSourceStreamId) ==
            FfSubtitleReader::StreamType::Text) {
        const TextSubtitleSource source(*info);
        QVector<FfSubtitleReader::TextCue> cues;
        if (!FfSubtitleReader::textCues(source.path, source.streamId, cues))
            return false;
        for (const FfSubtitleReader::TextCue &cue : cues)
            m_cues << Cue{cue.startMs, cue.endMs, QImage(), QSize(), cue.text.toUtf8()};
    } else {
        const bool read = FfSubtitleReader::readPictures(
            info->subtitleSourceFile, info->subtitleSourceStreamId,
            [this](const FfSubtitleReader::PictureCue &cue) {
                m_cues << Cue{cue.startMs, cue.endMs, cue.image, cue.canvas, QByteArray()};
                return true;
            });
        if (!read)
            return false;
    }
    std::stable_sort(m_cues.begin(), m_cues.end(),
                     [](const Cue &a, const Cue &b) { return a.startMs < b.startMs; });
    for (const Cue &cue : m_cues)
        m_endMs = std::max(m_endMs, cue.endMs);
    m_track = info;
    return true;
}

bool SubtitleTrackOpt::getOutputSubtitle(double seconds,
                                         const QSize &size,
                                         SubtitleOutput &result) const
{
    if (!m_track || !std::isfinite(seconds))
        return false;
    const qint64 atMs = SubtitleTiming(*m_track).sourceTime(SubtitleTiming::toMs(seconds));
    // The latest cue starting at or before the time that still shows; cues rarely overlap, so a
    // few steps back are enough.
    const Cue *shown = nullptr;
    auto later = std::upper_bound(m_cues.begin(), m_cues.end(), atMs,
                                  [](qint64 time, const Cue &cue) { return time < cue.startMs; });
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
