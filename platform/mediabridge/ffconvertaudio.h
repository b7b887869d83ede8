#pragma once

#include "ffconvertcommon.h"
#include "ffconvertsettings.h"

#include <functional>

// Converts the audio stream of one source (or silence, when the input names none) into a raw
// MP2 or AC-3 stream at 48 kHz: the delay as leading silence, the trimmed part of the source
// (silence where the source has none), then the padding as trailing silence.
class FfAudioConverter
{
public:
    FfAudioConverter(const FfConvertSettings &settings,
                     FfControl &control,
                     std::function<void(double)> progress);

    //! Runs to the end; false when it failed or was stopped (reason in the control).
    bool run();
    //! Seconds of audio written.
    double duration() const;

private:
    const FfConvertSettings &m_settings;
    FfControl &m_control;
    std::function<void(double)> m_progress;
    int64_t m_samplesWritten = 0;
};
