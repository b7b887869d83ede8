#pragma once

#include "avfilemediainfo.h"

#include <QImage>
#include <QString>
#include <QStringList>

// Makes the small media files the tests need with the ffmpeg program, and probes them.
namespace ClipFactory {

//! Runs ffmpeg with arguments (after "-y -loglevel error"); false, with a warning, on failure.
bool ffmpeg(const QStringList &arguments);

//! A title clip: 160x120 video of seconds, two audio streams ("eng" stereo, "fre" 5.1) and two
//! subtitle streams ("eng", "ger").
bool makeTitleClip(const QString &path, int seconds = 2);
//! A video clip of the given size with one audio stream (none when withAudio is false).
bool makeVideoClip(const QString &path, int width, int height, double seconds, bool withAudio);
//! A sine of seconds as WAV.
bool makeAudioClip(const QString &path, double seconds);
//! An SRT file with two cues.
bool makeSubtitleFile(const QString &path);

//! The probe's record and 240x180 picture of a file; false when the probe fails.
bool probe(const QString &path, AVFileMediaInfo &info, QImage *thumbnail = nullptr);

} // namespace ClipFactory
