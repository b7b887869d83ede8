#pragma once

#include "cooutput.h"
#include "streamsel_global.h"

// An audio output choice as row ids of the audio vocabularies: encoder (0 MP2, 1 AC-3), bit rate
// row, sample rate row and channel row.
struct AudioProfile
{
    int encoder = 0;
    int bitRate = 0;
    int sampleRate = 0;
    int channels = 0;
};

// The profile of the default audio output: MP2, 192 kbit/s, 48 kHz, stereo.
inline constexpr AudioProfile kDefaultAudioProfile{0, 0, 5, 2};

//! The audio-only output record for a profile (zero-filled apart from the audio fields); rows
//! outside the vocabularies take the default profile's values.
STREAMSEL_EXPORT COOutput AudioProfileToCOOutput(const AudioProfile &profile);
