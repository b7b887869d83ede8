#include "externalsubtitletrackopt.h"

#include "ciinput.h"
#include "ffsubtitlereader.h"
#include "fixedtext.h"
#include "trackinfo.h"

#include <QSaveFile>

#include <cmath>
#include <limits>

namespace {

QByteArray srtTime(qint64 ms)
{
    return QStringLiteral("%1:%2:%3,%4")
        .arg(ms / 3600000, 2, 10, QLatin1Char('0'))
        .arg(ms / 60000 % 60, 2, 10, QLatin1Char('0'))
        .arg(ms / 1000 % 60, 2, 10, QLatin1Char('0'))
        .arg(ms % 1000, 3, 10, QLatin1Char('0'))
        .toLatin1();
}

qint64 toMs(double seconds)
{
    return qint64(std::llround(seconds * 1000.0));
}

} // namespace

bool ExternalSubtitleTrackOpt::setTrackInfo(TrackInfo *info)
{
    Release();
    if (!info)
        return false;
    if (!info->subtitleFile.isEmpty()) {
        m_format = FfSubtitleReader::textSubtitleFormat(info->subtitleFile);
    } else if (info->subtitleSourceStreamId >= 0 &&
               FfSubtitleReader::streamType(info->subtitleSourceFile,
                                            info->subtitleSourceStreamId) ==
                   FfSubtitleReader::StreamType::Text) {
        // A text stream of the title's own file is read like a file.
        m_format = "stream";
    }
    if (m_format.isEmpty())
        return false;
    m_track = info;
    return true;
}

bool ExternalSubtitleTrackOpt::getSingleSubtitleInfo(ExteralSubtitleInfo *info, int index)
{
    if (!info || !m_track || index != 0)
        return false;
    const QString outputPath = QString::fromUtf8(FixedText::read(info->outputFile));
    if (outputPath.isEmpty())
        return false;
    QVector<FfSubtitleReader::TextCue> cues;
    const bool ownStream = m_track->subtitleFile.isEmpty();
    if (!FfSubtitleReader::textCues(ownStream ? m_track->subtitleSourceFile : m_track->subtitleFile,
                                    ownStream ? m_track->subtitleSourceStreamId : -1, cues))
        return false;

    // The disc's title starts at the trim start; the subtitles move by the delay.
    qint64 trimStart = 0;
    qint64 trimEnd = std::numeric_limits<qint64>::max();
    if (const CIInput *input = m_track->input) {
        trimStart = toMs(input->trimStart);
        if (input->trimLength > 0.0)
            trimEnd = trimStart + toMs(input->trimLength);
    }
    const qint64 shift = toMs(m_track->subtitleDelay) - trimStart;
    const qint64 length =
        trimEnd == std::numeric_limits<qint64>::max() ? trimEnd : trimEnd - trimStart;
    QByteArray srt;
    int written = 0;
    for (const FfSubtitleReader::TextCue &cue : cues) {
        const qint64 start = std::max<qint64>(cue.startMs + shift, 0);
        const qint64 end = std::min(cue.endMs + shift, length);
        if (end <= start)
            continue;
        ++written;
        srt += QByteArray::number(written) + '\n' + srtTime(start) + " --> " + srtTime(end) + '\n' +
               cue.text.toUtf8() + "\n\n";
    }
    if (written == 0)
        return false;
    QSaveFile file(outputPath);
    if (!file.open(QIODevice::WriteOnly) || file.write(srt) != srt.size() || !file.commit())
        return false;
    const QString source = ownStream ? m_track->subtitleSourceFile : m_track->subtitleFile;
    if (!FixedText::write(info->sourceFile, source.toUtf8()))
        info->sourceFile[0] = '\0';
    info->cueCount = written;
    return true;
}

void ExternalSubtitleTrackOpt::Release()
{
    m_track = nullptr;
    m_format.clear();
}
