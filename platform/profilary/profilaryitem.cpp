/*
 * Judges a profile on its stored fields alone, with exact matches for the format and upper limits
 * for the bit rates; an audio-only profile passes on its sound alone.
 */
#include "profilaryitem.h"

bool ProfilaryItem::isDVDCompliant() const
{
    const bool audioOk = m_sampleRate == 48000 && m_channels >= 1 &&
                         ((m_audioCodec == "mp2" && m_channels <= 2 && m_audioBitRate > 0 &&
                           m_audioBitRate <= 384000) ||
                          (m_audioCodec == "ac3" && m_channels <= 6 && m_audioBitRate > 0 &&
                           m_audioBitRate <= 448000));
    if (m_audioOnly)
        return audioOk;
    // Size and rate must fit as a pair: 720x576 at 29970 is neither PAL nor NTSC here.
    const bool pal = m_outputSize == QSize(720, 576) && m_frameRate == 25000;
    const bool ntsc = m_outputSize == QSize(720, 480) && m_frameRate == 29970;
    const bool aspectOk = m_aspectRatio == QSize(4, 3) || m_aspectRatio == QSize(16, 9);
    // 9.8 Mbit/s is the most a DVD's video may take.
    return audioOk && (pal || ntsc) && aspectOk && m_videoCodec == "mpeg2video" &&
           m_videoBitRate > 0 && m_videoBitRate <= 9800000;
}
