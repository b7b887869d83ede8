#pragma once

#include "vobsmith_global.h"

#include <QByteArray>
#include <QString>

//! A menu page is a still picture shown for the whole loop: every GOP of its MPEG-2 stream codes
//! the same picture. Coding one GOP (and the shorter last one) and repeating it gives the same
//! stream a viewer sees, for a small part of the work of coding every frame of the loop.
namespace StillMenuLoop {

struct Plan
{
    //! Frames to code: one whole GOP and the last, shorter one. 0 when coding the whole loop
    //! is as cheap (a loop of at most two GOPs).
    int codedFrames = 0;
    int totalFrames = 0;
    int gopFrames = 0;
    //! The frame count of a second in the GOP time codes (25 or 30).
    int timeCodeRate = 0;
};

//! What to code for a loop of totalFrames frames in GOPs of gopFrames.
VOBSMITH_EXPORT Plan plan(int totalFrames, int gopFrames, int timeCodeRate);

//! The loop's stream made from the coded one of plan.codedFrames frames: its first GOP
//! (with the sequence header before it) repeated, then its last GOP, each with the time code of
//! its place in the loop. Empty, with the reason in *why, when the coded stream is not what the
//! plan expects (other GOP lengths, an open GOP, a time code the plan does not give); the loop
//! is then to be coded whole.
VOBSMITH_EXPORT QByteArray expand(const QByteArray &coded, const Plan &plan, QString *why);

//! The 32 bits after a GOP start code for a GOP whose first frame is firstFrame: its time code,
//! closed, no broken link.
VOBSMITH_EXPORT quint32 gopHeaderBits(qint64 firstFrame, int timeCodeRate);

} // namespace StillMenuLoop
