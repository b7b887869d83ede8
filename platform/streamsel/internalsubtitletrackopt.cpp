/*
 * Feeds the picture subtitles of one stream in a title's own file to a callback, each moved to the
 * title's kept time range and fitted to the output frame. setTrackInfo has to accept a track
 * first; it keeps the pointer and not a copy, so the track must stay alive until Release or the
 * next setTrackInfo.
 */
#include "internalsubtitletrackopt.h"

#include "cooutput.h"
#include "ffsubtitlereader.h"
#include "subtitlepicture.h"
#include "subtitletiming.h"
#include "trackinfo.h"

bool InternalSubtitleTrackOpt::setTrackInfo(TrackInfo *info)
{
    // Releasing first means that a refused track leaves the object empty, not still on the former
    // one.
    Release();
    if (!info || info->subtitleSourceFile.isEmpty() || info->subtitleSourceStreamId < 0)
        return false;
    const FfSubtitleReader::StreamType type =
        FfSubtitleReader::streamType(info->subtitleSourceFile, info->subtitleSourceStreamId);
    if (type == FfSubtitleReader::StreamType::None)
        return false;
    m_track = info;
    m_type = type == FfSubtitleReader::StreamType::Pictures ? PictureSubtitles : TextSubtitles;
    return true;
}

void InternalSubtitleTrackOpt::Release()
{
    m_track = nullptr;
    m_type = NoSubtitles;
}

int InternalSubtitleTrackOpt::startSubtitleConvert(InternalSubtitleCallback callback, void *context)
{
    // A text stream is accepted by setTrackInfo but gives 0 here without being read.
    if (!callback || !m_track || m_type != PictureSubtitles)
        return 0;
    const SubtitleTiming timing(*m_track);
    const COOutput *output = m_track->output;
    // Without an output record of positive size, pictures are fitted to the cue's own canvas.
    const bool scale = output && output->width > 0 && output->height > 0;

    const auto take = [&](const FfSubtitleReader::PictureCue &cue) {
        qint64 start = 0;
        qint64 end = 0;
        if (!timing.place(cue.startMs, cue.endMs, start, end))
            return true; // outside the kept part
        QImage picture = cue.image;
        QPoint position = cue.position;
        const QSize frame = scale ? QSize(output->width, output->height) : cue.canvas;
        if (!SubtitlePicture::fitToFrame(picture, position, cue.canvas, frame))
            return true;
        INTERNALSUBINFO info{new QImage(SubtitlePicture::quantize(picture)), position.x(),
                             position.y(), start, end};
        return callback(&info, 0, context) != 0;
    };
    return FfSubtitleReader::readPictures(m_track->subtitleSourceFile,
                                          m_track->subtitleSourceStreamId, take)
               ? 1
               : 0;
}
