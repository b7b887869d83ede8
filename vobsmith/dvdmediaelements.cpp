/*
 * Turns what the elements of a DVD title hold into the short texts that name a TV format, an
 * aspect ratio, chapter marks or an audio format, and fills the program chain's child lists. A
 * value that has no text gives an empty string, so callers test for emptiness and get no error.
 * Setters that receive an empty text keep what was stored before.
 */
#include "dvdmediaelements.h"

#include <ciinput.h>
#include <cooutput.h>
#include <trackinfo.h>

#include <cstring>

namespace {
//! Audio codecs of an output profile that a DVD carries, with the format dvdauthor names.
struct AudioFormat
{
    const char *codec;
    const char *format;
};
constexpr AudioFormat kAudioFormats[] = {{"mp2", "mp2"}, {"ac3", "ac3"}};
} // namespace

QString CDVDVideo::getTVFormatText() const
{
    switch (m_nTVFormat) {
    case DVDFormat::Pal:
        return QStringLiteral("pal");
    case DVDFormat::Ntsc:
        return QStringLiteral("ntsc");
    default:
        return QString();
    }
}

QString CDVDVideo::getAspectRatioText() const
{
    switch (m_nAspectRatio) {
    case DVDFormat::Aspect4x3:
        return QStringLiteral("4:3");
    case DVDFormat::Aspect16x9:
        return QStringLiteral("16:9");
    default:
        return QString();
    }
}

QString CDVDVideo::getChaptersText() const
{
    if (!m_pTrackInfo || !m_pTrackInfo->input || !hasChapters())
        return QString();
    return chaptersText(m_pTrackInfo->input->trimLength, getChapterMinutes());
}

QString CDVDVideo::chaptersText(double durationSeconds, int intervalMinutes)
{
    // A mark is placed at every multiple of the interval before the end, the last one only
    // when more than three minutes of the title follow it; no mark at 0.
    const int interval = intervalMinutes * 60;
    if (durationSeconds <= 0 || interval <= 0)
        return QString();
    const qint64 seconds = static_cast<qint64>(durationSeconds);
    // With marks every 15 minutes (interval 900), 3700 s gives 4 with 100 s left over, so the
    // marks are 15, 30 and 45; 3800 s leaves 200 s, the count becomes 5 and 60 is added.
    qint64 chapterCount = seconds / interval;
    if (seconds % interval > 180)
        ++chapterCount;
    // The count includes the chapter that opens the title, which gets no mark, so a count of 1
    // means there is nothing to write.
    if (chapterCount <= 1)
        return QString();
    QString text;
    for (qint64 k = 1; k < chapterCount; ++k)
        text += QStringLiteral("%1:00,").arg(k * interval / 60);
    return text;
}

QString CDVDAudio::getFormatText() const
{
    if (!m_pTrackInfo)
        return QString();
    const COOutput *output = nullptr;
    if (m_pTrackInfo->kind == TrackOwnAudio)
        output = m_pTrackInfo->ownAudioOutput;
    else if (m_pTrackInfo->kind == TrackAddedAudio)
        output = m_pTrackInfo->addedAudioOutput;
    if (!output)
        return QString();
    for (const AudioFormat &format : kAudioFormats) {
        // The comparison is bounded by the size of the field, so a codec name that fills it
        // without a terminating zero is not read past its end.
        if (std::strncmp(output->audioCodec, format.codec, sizeof(output->audioCodec)) == 0)
            return QLatin1String(format.format);
    }
    return QString();
}

void CDVDSubpicture::setSubtitleFile(const QString &file, bool ready)
{
    if (file == m_strSubtitleFile)
        return;
    m_strSubtitleFile = file;
    m_bSubtitleReady = ready;
}

QString CDVDSubpicture::getSubtitleFile() const
{
    // Turns the null string of an element that has no file yet into an empty, non-null one.
    return m_strSubtitleFile.isNull() ? QStringLiteral("") : m_strSubtitleFile;
}

CDVDBaseElement *CDVDPgc::createChild(int type)
{
    switch (type) {
    case DVDElementType::Vob: {
        CDVDVob *vob = makeChild<CDVDVob>();
        m_listVobs.append(vob);
        return vob;
    }
    case DVDElementType::Button: {
        CDVDButton *button = makeChild<CDVDButton>();
        m_listButtons.append(button);
        return button;
    }
    // Callers get null for a type that a program chain does not hold, and must check for it.
    default:
        return nullptr;
    }
}

void CDVDPgc::setCommand(const QString &command)
{
    if (!command.isEmpty())
        m_strCommand = command;
}

bool CDVDButton::setName(const QString &name)
{
    if (name.isEmpty())
        return false;
    m_strName = name;
    return true;
}

bool CDVDButton::setCommand(const QString &command)
{
    if (command.isEmpty())
        return false;
    m_strCommand = command;
    return true;
}
