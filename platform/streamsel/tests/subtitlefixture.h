#pragma once

#include <QString>

// Media with subtitle streams, made by the tests with ffmpeg and spumux.
namespace SubtitleFixture {

// In subtitled.vob, a PAL MPEG-2 program stream, the picture subtitle stream.
inline constexpr int kPictureStreamId = 3;
// In text.mkv, the SubRip stream.
inline constexpr int kTextStreamId = 1;

//! Writes subtitled.vob into folder: 6 s of video whose subtitle stream shows a 200 x 40 white
//! box with a black border at (100, 400) from 1.0 to 2.5 s and at (300, 100) from 3.0 to 4.0 s.
bool makeSubtitledVob(const QString &folder);
//! Writes text.mkv into folder: 5 s of video with the cues "Hi" (1.0-2.0 s) and "Two\nlines"
//! (3.0-4.5 s).
bool makeTextSubtitleMkv(const QString &folder);

} // namespace SubtitleFixture
