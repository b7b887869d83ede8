#pragma once

#include "ffconvertcommon.h"
#include "ffconvertsettings.h"

#include <functional>

// Converts the video stream of one source into a DVD MPEG-2 elementary stream.
//
// One thread decodes and turns the source timing into the constant output frame rate; a pool
// fits the pictures into the output frame; a fixed number of encoder lanes each take whole
// closed GOPs in turn (GOP g goes to lane g % lanes), and their GOPs are written back in order.
// Every GOP starts with a sequence header and references nothing before it, so the joined
// stream is the same kind of stream one encoder would write. How many lanes code at once, and
// every other thread count, follow the CPUs; the lanes do not, so the bytes written are the
// same on any machine.
class FfVideoStreamConverter
{
public:
    FfVideoStreamConverter(const FfConvertSettings &settings,
                     FfControl &control,
                     std::function<void(double)> progress);
    ~FfVideoStreamConverter();

    //! Runs to the end; false when it failed or was stopped (reason in the control).
    bool run();
    //! Seconds of video written.
    double duration() const;
    //! Set when the title was made shorter than asked because the source's data ends early
    //! (a cut-off copy): a sentence for the user naming the file and where it ends.
    QString notice() const { return m_notice; }

private:
    struct Pipeline;
    const FfConvertSettings &m_settings;
    FfControl &m_control;
    std::function<void(double)> m_progress;
    int64_t m_framesWritten = 0;
    QString m_notice;
};
