#include "externalsubtitletrackopt.h"

#include "ffmediaprobe.h"
#include "trackinfo.h"

bool ExternalSubtitleTrackOpt::setTrackInfo(TrackInfo *info)
{
    Release();
    if (!info || info->subtitleFile.isEmpty())
        return false;
    const QByteArray format = FfMediaProbe::textSubtitleFormat(info->subtitleFile);
    if (format.isEmpty())
        return false;
    m_track = info;
    m_format = format;
    return true;
}

void ExternalSubtitleTrackOpt::Release()
{
    m_track = nullptr;
    m_format.clear();
}
