/*
 * Turns an audio choice held as row numbers into an audio-only COOutput by looking each number up
 * in a fixed list. Each field falls back on its own, so one bad row leaves the other three as
 * chosen.
 */
#include "audioprofile.h"

#include "fixedtext.h"

#include <iterator>

namespace {

// The row ids of each vocabulary are the positions in these lists.
const char *const kEncoderCodecs[] = {"mp2", "ac3"};
const int kBitRates[] = {192000, 96000,  128000, 192000, 256000, 320000, 192000,
                         96000,  128000, 192000, 256000, 320000, 384000, 448000};
const int kSampleRates[] = {44100, 16000, 22050, 32000, 44100, 48000, 48000, 32000, 44100, 48000};
const int kChannels[] = {2, 1, 2, 2, 1, 2, 6};

// fallbackRow is used unchecked, so it must lie inside the list. With the ten sample rates, row 10
// fails the test and default row 5 gives 48000.
template <typename T, std::size_t N>
T rowOr(const T (&rows)[N], int row, int fallbackRow)
{
    return row >= 0 && std::size_t(row) < N ? rows[row] : rows[fallbackRow];
}

} // namespace

COOutput AudioProfileToCOOutput(const AudioProfile &profile)
{
    COOutput output{};
    output.streamSelection = OutputStreams::AudioOnly;
    FixedText::write(output.audioCodec,
                     rowOr(kEncoderCodecs, profile.encoder, kDefaultAudioProfile.encoder));
    output.audioBitRate = rowOr(kBitRates, profile.bitRate, kDefaultAudioProfile.bitRate);
    output.audioSampleRate =
        rowOr(kSampleRates, profile.sampleRate, kDefaultAudioProfile.sampleRate);
    output.audioChannels = rowOr(kChannels, profile.channels, kDefaultAudioProfile.channels);
    return output;
}
