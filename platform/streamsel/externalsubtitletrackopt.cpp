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

// A cue's text as it may stand in an SRT file: it always reads back as this one cue. Blank
// lines would end the cue, and a line of its own that reads as a time line (or a number line
// before one) would start another; neither may come from a subtitle's text.
QByteArray srtCueText(const QString &text)
{
    QString normalized = text;
    normalized.replace(QLatin1String("\r\n"), QLatin1String("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines;
    for (QString line : normalized.split(QLatin1Char('\n'))) {
        if (line.trimmed().isEmpty())
            continue;
        line.replace(QLatin1String("-->"), QLatin1String("->"));
        bool digitsOnly = true;
        for (const QChar c : line.trimmed())
            digitsOnly = digitsOnly && c.isDigit();
        // A no-break space keeps a line such as "1999" from reading as a cue number.
        if (digitsOnly)
            line += QChar(0x00a0);
        lines.append(line);
    }
    return lines.join(QLatin1Char('\n')).toUtf8();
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
        const QByteArray text = srtCueText(cue.text);
        if (text.isEmpty())
            continue;
        ++written;
        srt += QByteArray::number(written) + '\n' + srtTime(start) + " --> " + srtTime(end) + '\n' +
               text + "\n\n";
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
