#include "externalsubtitletrackopt.h"

#include "ffsubtitlereader.h"
#include "fixedtext.h"
#include "subtitletiming.h"
#include "trackinfo.h"

#include <QSaveFile>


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
    const TextSubtitleSource source(*m_track);
    QVector<FfSubtitleReader::TextCue> cues;
    if (!FfSubtitleReader::textCues(source.path, source.streamId, cues))
        return false;

    const SubtitleTiming timing(*m_track);
    QByteArray srt;
    int written = 0;
    for (const FfSubtitleReader::TextCue &cue : cues) {
        qint64 start = 0;
        qint64 end = 0;
        if (!timing.place(cue.startMs, cue.endMs, start, end))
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
    if (!FixedText::write(info->sourceFile, source.path.toUtf8()))
        info->sourceFile[0] = '\0';
    info->cueCount = written;
    return true;
}

void ExternalSubtitleTrackOpt::Release()
{
    m_track = nullptr;
    m_format.clear();
}
