#pragma once

// The program's vocabulary of output choices and file types: audio encoders with their bit
// rates, sample rates and channel layouts, the TV standards with their DVD frame sizes, the
// video bit rates, and the file-dialog filters of audio-track and subtitle files. Constant
// tables, read in row order; every lookup takes the first matching row.

#include "discwright_global.h"

#include <QList>
#include <QString>

struct AudioEncoderProfileRow
{
    int id;                     //!< the group of the bit-rate and channel rows
    const char *codecName;      //!< what an output record's audio codec field holds
    const char *label;          //!< the encoder combo's text (not translated)
    const char *codecNameAgain; //!< read by no form
    const char *reserved;       //!< read by no form
    const char *extension;      //!< read by no form
};

struct AudioBitrateProfileRow
{
    int group;
    int id;
    int indexInGroup;
    int listIndex; //!< 0: the group's default row, not offered
    QString label;
    int bitRate; //!< bit/s
    int flag;    //!< read by no form
};

struct AudioSampleRateProfileRow
{
    int group;
    int id;
    int indexInGroup;
    int fourth; //!< read by no form
    QString label;
    int rate; //!< Hz
};

struct AudioChannelProfileRow
{
    int group;
    int id;
    int indexInGroup;
    int listIndex; //!< 0: the group's default row, not offered
    QString label; //!< shown translated in the context "AudioChannelProfile"
    int channels;
};

struct VideoResolutionProfileRow
{
    int first;    //!< read by no form
    int tvFormat; //!< 1 PAL, 2 NTSC
    int third;    //!< read by no form
    QString label;
    int width;
    int height;
};

struct VideoBitrateProfileRow
{
    int index; //!< 0 ("Auto") is never offered
    int indexAgain;
    QString label;
    int bitRate; //!< bit/s
};

//! A constant table and its rows, in table order.
template <typename Row>
struct OptionTable
{
    const Row *rows;
    int count;

    const Row *begin() const { return rows; }
    const Row *end() const { return rows + count; }
    const Row &operator[](int row) const { return rows[row]; }
};

namespace OptionTables {

inline constexpr int kTvFormatPal = 1;
inline constexpr int kTvFormatNtsc = 2;

DISCWRIGHT_EXPORT OptionTable<AudioEncoderProfileRow> audioEncoderProfile();
DISCWRIGHT_EXPORT OptionTable<AudioBitrateProfileRow> audioBitrateProfile();
DISCWRIGHT_EXPORT OptionTable<AudioSampleRateProfileRow> audioSampleRateProfile();
DISCWRIGHT_EXPORT OptionTable<AudioChannelProfileRow> audioChannelProfile();
DISCWRIGHT_EXPORT OptionTable<VideoResolutionProfileRow> videoResolutionProfile();
DISCWRIGHT_EXPORT OptionTable<VideoBitrateProfileRow> videoBitrateProfile();

//! The filter of audio-track files: audio files and the audio of any video file.
DISCWRIGHT_EXPORT QString audioTrackFileFilter();
//! The filter of subtitle files.
DISCWRIGHT_EXPORT QString subtitleFileFilter();

//! The label of a channel row as shown: translated in the context "AudioChannelProfile".
DISCWRIGHT_EXPORT QString translatedChannelLabel(const AudioChannelProfileRow &row);

// Lookups; each returns the first matching row, or null.
DISCWRIGHT_EXPORT const AudioEncoderProfileRow *encoderByCodecName(const QByteArray &codecName);
DISCWRIGHT_EXPORT QList<const AudioBitrateProfileRow *> bitratesOfGroup(int group);
DISCWRIGHT_EXPORT const AudioBitrateProfileRow *bitrateByLabel(const QString &label);
DISCWRIGHT_EXPORT const AudioBitrateProfileRow *bitrateByValue(int group, int bitRate);
DISCWRIGHT_EXPORT QList<const AudioChannelProfileRow *> channelsOfGroup(int group);
DISCWRIGHT_EXPORT const AudioChannelProfileRow *channelByTranslatedLabel(const QString &text);
DISCWRIGHT_EXPORT const AudioChannelProfileRow *channelByCount(int group, int channels);
DISCWRIGHT_EXPORT QList<const VideoResolutionProfileRow *> resolutionsOfTvFormat(int tvFormat);
DISCWRIGHT_EXPORT const VideoResolutionProfileRow *resolutionByLabel(const QString &label);
DISCWRIGHT_EXPORT const VideoResolutionProfileRow *resolutionBySize(int width, int height);
DISCWRIGHT_EXPORT const VideoBitrateProfileRow *videoBitrateByLabel(const QString &label);
//! The TV format of a frame size: that of its resolution row, PAL for a size in no row.
DISCWRIGHT_EXPORT int tvFormatOfFrameSize(int width, int height);

} // namespace OptionTables
