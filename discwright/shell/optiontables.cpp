/*
 * Keeps the choices for audio and video output as constant arrays and answers lookups over them.
 * Each accessor wraps its array in an OptionTable, a pointer and a count, and the lookups pass
 * that view with a test to firstRow or rowsWhere. Rows are handed out as pointers into the arrays,
 * so they stay valid while the program runs and must not be deleted. Row order is part of the
 * behaviour, since the first match wins and labels and values repeat. The labels are kept in
 * English; channel labels are translated when they are shown or compared.
 */
#include "optiontables.h"

#include <QCoreApplication>

#include <iterator>

namespace {

QString latin1(const char *text)
{
    return QString::fromLatin1(text);
}

const AudioEncoderProfileRow kAudioEncoders[] = {
    {0, "mp2", "MP2", "mp2", "", ".mp2"},
    {1, "ac3", "AC3", "ac3", "", ".ac3"},
};

// The id runs on through both groups while indexInGroup starts again at 0, so a row added in the
// middle means renumbering those after it. The QString labels are built during static
// initialisation, so no other file's static initialiser may rely on them.
const AudioBitrateProfileRow kAudioBitrates[] = {
    {0, 0, 0, 0, latin1("192 kbps"), 192000, 255},  {0, 1, 1, 1, latin1("96 kbps"), 96000, 255},
    {0, 2, 2, 2, latin1("128 kbps"), 128000, 255},  {0, 3, 3, 3, latin1("192 kbps"), 192000, 1},
    {0, 4, 4, 4, latin1("256 kbps"), 256000, 1},    {0, 5, 5, 5, latin1("320 kbps"), 320000, 1},
    {1, 6, 0, 0, latin1("192 kbps"), 192000, 255},  {1, 7, 1, 1, latin1("96 kbps"), 96000, 255},
    {1, 8, 2, 2, latin1("128 kbps"), 128000, 255},  {1, 9, 3, 3, latin1("192 kbps"), 192000, 255},
    {1, 10, 4, 4, latin1("256 kbps"), 256000, 255}, {1, 11, 5, 5, latin1("320 kbps"), 320000, 255},
    {1, 12, 6, 6, latin1("384 kbps"), 384000, 255}, {1, 13, 7, 7, latin1("448 kbps"), 448000, 255},
};

const AudioSampleRateProfileRow kAudioSampleRates[] = {
    {0, 0, 0, 0, latin1("44100 Hz"), 44100}, {0, 1, 1, 3, latin1("16000 Hz"), 16000},
    {0, 2, 2, 3, latin1("22050 Hz"), 22050}, {0, 3, 3, 3, latin1("32000 Hz"), 32000},
    {0, 4, 4, 4, latin1("44100 Hz"), 44100}, {0, 5, 5, 5, latin1("48000 Hz"), 48000},
    {1, 6, 0, 0, latin1("48000 Hz"), 48000}, {1, 7, 1, 3, latin1("32000 Hz"), 32000},
    {1, 8, 2, 4, latin1("44100 Hz"), 44100}, {1, 9, 3, 5, latin1("48000 Hz"), 48000},
};

// QT_TRANSLATE_NOOP only marks the text for the translation tools and leaves it in English, so the
// label stays a valid key after a language change.
const AudioChannelProfileRow kAudioChannels[] = {
    {0, 0, 0, 0, latin1(QT_TRANSLATE_NOOP("AudioChannelProfile", "2 Channels Stereo")), 2},
    {0, 1, 1, 1, latin1(QT_TRANSLATE_NOOP("AudioChannelProfile", "1 Channel Mono")), 1},
    {0, 2, 2, 2, latin1(QT_TRANSLATE_NOOP("AudioChannelProfile", "2 Channels Stereo")), 2},
    {1, 3, 0, 0, latin1(QT_TRANSLATE_NOOP("AudioChannelProfile", "2 Channels Stereo")), 2},
    {1, 4, 1, 1, latin1(QT_TRANSLATE_NOOP("AudioChannelProfile", "1 Channel Mono")), 1},
    {1, 5, 2, 2, latin1(QT_TRANSLATE_NOOP("AudioChannelProfile", "2 Channels Stereo")), 2},
    {1, 6, 3, 3, latin1(QT_TRANSLATE_NOOP("AudioChannelProfile", "5.1 Channels Stereo")), 6},
};

const VideoResolutionProfileRow kVideoResolutions[] = {
    {0, 1, 0, latin1("PAL 720*576"), 720, 576},
    {4, 2, 4, latin1("NTSC 720*480"), 720, 480},
};

// Auto carries 5000000, the same as the 5 MBit/s row, so a search by bit rate over the whole table
// meets Auto first.
const VideoBitrateProfileRow kVideoBitrates[] = {
    {0, 0, latin1("Auto"), 5000000},     {1, 1, latin1("8 MBit/s"), 8000000},
    {2, 2, latin1("7 MBit/s"), 7000000}, {3, 3, latin1("6 MBit/s"), 6000000},
    {4, 4, latin1("5 MBit/s"), 5000000}, {5, 5, latin1("4 MBit/s"), 4000000},
    {6, 6, latin1("3 MBit/s"), 3000000}, {7, 7, latin1("2 MBit/s"), 2000000},
};

// The AVI and 3GP entries share one section (one ";" between them): the track filter then
// reads "avi" and the name "3GP Files" from it, and 3gp and 3g2 come from "Supported Videos".
const char kAudioTrackFileFilter[] =
    "Supported Audios(*.mp3;*.mp2;*.aac;*.ac3;*.wav;*.wma;*.m4a;*.ra;*.ram;*.ogg;*.au;*.aif;"
    "*.aiff;*.ape;*.flac);;"
    "Supported Videos ( *.ts;*.mts;*.m2ts;*.trp;*.tp;*.mpg;*.mpeg;*.mpeg2;*.vob;*.dat;*.mp4;"
    "*.m4v;*.rm;*.rmvb;*.wmv;*.asf;*.mkv;*.avi;*.3gp;*.3g2;*.flv;*.swf;*.f4v;*.mpv;*.mod;*.tod;"
    "*.qt;*.mov;*.dv;*.dif;*.mjpg;*.mjpeg;*.webm);;"
    "MPEG Audio Files(*.mp3;*.mp2);;"
    "AAC Files(*.aac);;"
    "Raw AC3 Files(*.ac3);;"
    "WAV Files(*.wav);;"
    "WMA Files(*.wma);;"
    "M4A Files(*.m4a);;"
    "Real Audio Files(*.ra;*.ram);;"
    "Ogg Audio Files(*.ogg);;"
    "SUN AU Audio Files(*.au);;"
    "AIFF Audio Files(*.aif;*.aiff);;"
    "Monkey's Audio Files(*.ape);;"
    "FLAC Audio Files(*.flac);;"
    "High-Definition Video Files(*.ts;*.mts;*.m2ts;*.trp;*.tp);;"
    "MPEG Files(*.mpg;*.mpeg;*.mpeg2;*.vob;*.dat);;"
    "MPEG2 HD Files(*.mpg;*.mpeg);;"
    "MPEG4 Files(*.mp4;*.m4v);;"
    "MPEG4 HD Files(*.mp4);;"
    "Video Transport Stream Files(*.ts;*.trp;*.tp);;"
    "Real Media Files(*.rm;*.rmvb);;"
    "Windows Media Files(*.wmv;*.asf);;"
    "WMV HD Video Files(*.wmv);;"
    "MKV Files(*.mkv);;"
    "AVI Files(*.avi);3GP Files(*.3gp;*.3g2);;"
    "Flash Video Files(*.flv;*.swf;*.f4v);;"
    "MPV Files(*.mpv);;"
    "JVC Recorded MOD Files(*.mod);;"
    "TOD Files(*.tod);;"
    "QuickTime Files(*.qt;*.mov);;"
    "QuickTime HD Files(*.mov);;"
    "DV Files(*.dv;*.dif);;"
    "MJPEG Files(*.mjpg;*.mjpeg);;";

// A new type belongs both in its own section and in the first one, which gathers them all: srt,
// sub, ssa and ass.
const char kSubtitleFileFilter[] = "Supported Subtitle Files(*.srt; *.sub; *.ssa; *.ass);;"
                                   "SubRip Files (*.srt);;"
                                   "MicroDVD Subtitle Files (*.sub);;"
                                   "SubStation Alpha Files (*.ssa; *.ass);;";

// Takes the array by reference so that N is deduced and the count follows the rows;
// kVideoResolutions gives 2.
template <typename Row, std::size_t N>
OptionTable<Row> tableOf(const Row (&rows)[N])
{
    return {rows, int(N)};
}

// The address returned is that of the row in the static array, not of a copy, as the loop variable
// is a reference.
template <typename Row, typename Match>
const Row *firstRow(const OptionTable<Row> &table, Match match)
{
    for (const Row &row : table) {
        if (match(row))
            return &row;
    }
    return nullptr;
}

template <typename Row, typename Match>
QList<const Row *> rowsWhere(const OptionTable<Row> &table, Match match)
{
    QList<const Row *> rows;
    for (const Row &row : table) {
        if (match(row))
            rows << &row;
    }
    return rows;
}

} // namespace

namespace OptionTables {

OptionTable<AudioEncoderProfileRow> audioEncoderProfile()
{
    return tableOf(kAudioEncoders);
}

OptionTable<AudioBitrateProfileRow> audioBitrateProfile()
{
    return tableOf(kAudioBitrates);
}

OptionTable<AudioSampleRateProfileRow> audioSampleRateProfile()
{
    return tableOf(kAudioSampleRates);
}

OptionTable<AudioChannelProfileRow> audioChannelProfile()
{
    return tableOf(kAudioChannels);
}

OptionTable<VideoResolutionProfileRow> videoResolutionProfile()
{
    return tableOf(kVideoResolutions);
}

OptionTable<VideoBitrateProfileRow> videoBitrateProfile()
{
    return tableOf(kVideoBitrates);
}

QString audioTrackFileFilter()
{
    return QString::fromLatin1(kAudioTrackFileFilter);
}

QString subtitleFileFilter()
{
    return QString::fromLatin1(kSubtitleFileFilter);
}

// Looks the text up at each call, so the result follows the current language; toLatin1 loses
// nothing because the labels were made from Latin-1 text.
QString translatedChannelLabel(const AudioChannelProfileRow &row)
{
    return QCoreApplication::translate("AudioChannelProfile", row.label.toLatin1().constData());
}

// The comparison is by exact bytes: "ac3" finds the row with id 1, and "AC3" finds none. That id
// is the group to pass to bitratesOfGroup and channelsOfGroup.
const AudioEncoderProfileRow *encoderByCodecName(const QByteArray &codecName)
{
    return firstRow(audioEncoderProfile(),
                    [&](const AudioEncoderProfileRow &row) { return codecName == row.codecName; });
}

// Includes the default row with listIndex 0, so group 0 gives six rows, of which five are meant to
// be offered.
QList<const AudioBitrateProfileRow *> bitratesOfGroup(int group)
{
    return rowsWhere(audioBitrateProfile(),
                     [group](const AudioBitrateProfileRow &row) { return row.group == group; });
}

// Labels repeat across the groups: "192 kbps" gives the row with id 0 even when the AC3 group is
// meant. Rely on bitRate in the result, not on group or id.
const AudioBitrateProfileRow *bitrateByLabel(const QString &label)
{
    return firstRow(audioBitrateProfile(),
                    [&](const AudioBitrateProfileRow &row) { return row.label == label; });
}

// Returns the default row where its rate is listed twice: group 1 with 192000 gives id 6, not id
// 9. Group 0 with 384000 gives null.
const AudioBitrateProfileRow *bitrateByValue(int group, int bitRate)
{
    return firstRow(audioBitrateProfile(), [&](const AudioBitrateProfileRow &row) {
        return row.group == group && row.bitRate == bitRate;
    });
}

QList<const AudioChannelProfileRow *> channelsOfGroup(int group)
{
    return rowsWhere(audioChannelProfile(),
                     [group](const AudioChannelProfileRow &row) { return row.group == group; });
}

// The text has to be in the current language. Like bitrateByLabel this ignores the group, so an
// untranslated "1 Channel Mono" gives id 1 even for the AC3 group; the channel count is right for
// both.
const AudioChannelProfileRow *channelByTranslatedLabel(const QString &text)
{
    return firstRow(audioChannelProfile(), [&](const AudioChannelProfileRow &row) {
        return translatedChannelLabel(row) == text;
    });
}

// Six channels exist only in group 1, so asking group 0 for 6 gives null.
const AudioChannelProfileRow *channelByCount(int group, int channels)
{
    return firstRow(audioChannelProfile(), [&](const AudioChannelProfileRow &row) {
        return row.group == group && row.channels == channels;
    });
}

QList<const VideoResolutionProfileRow *> resolutionsOfTvFormat(int tvFormat)
{
    return rowsWhere(videoResolutionProfile(), [tvFormat](const VideoResolutionProfileRow &row) {
        return row.tvFormat == tvFormat;
    });
}

const VideoResolutionProfileRow *resolutionByLabel(const QString &label)
{
    return firstRow(videoResolutionProfile(),
                    [&](const VideoResolutionProfileRow &row) { return row.label == label; });
}

const VideoResolutionProfileRow *resolutionBySize(int width, int height)
{
    return firstRow(videoResolutionProfile(), [&](const VideoResolutionProfileRow &row) {
        return row.width == width && row.height == height;
    });
}

const VideoBitrateProfileRow *videoBitrateByLabel(const QString &label)
{
    return firstRow(videoBitrateProfile(),
                    [&](const VideoBitrateProfileRow &row) { return row.label == label; });
}

// The PAL fallback cannot be told from a real match; call resolutionBySize where the difference
// matters.
int tvFormatOfFrameSize(int width, int height)
{
    const VideoResolutionProfileRow *row = resolutionBySize(width, height);
    return row ? row->tvFormat : kTvFormatPal;
}

} // namespace OptionTables
