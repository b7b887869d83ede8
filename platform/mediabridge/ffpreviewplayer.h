#pragma once

#include "ffconvertsettings.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

// What one preview plays, read out of its input record.
struct FfPreviewSetup
{
    QString videoPath; // empty: no picture
    int videoStreamId = -1;
    QString audioPath; // the title's file or an added audio file; empty: silence
    int audioStreamId = -1;
    bool addedAudio = false; // the sound comes from a file of its own, timed from the range start

    double start = 0;    // seconds of the source where playback starts
    double length = 0;   // seconds played from start; 0 or less: to the end
    double duration = 0; // the source's length as the record gives it; 0 unknown

    QSize renderSize;          // rendered pictures, even sizes
    QSize originalSize;        // source pictures; empty: none are made
    FfConvertSettings picture; // crop, zoom, colours and watermark at renderSize

    double audioDelay = 0; // seconds; a negative delay starts the sound early
    bool loopAudio = false;
    int volume = 256;
};

// The picture and sound settings that may change while playing.
struct FfPreviewLive
{
    FfConvertSettings picture;
    double audioDelay = 0;
    bool loopAudio = false;
};

// What the player tells its owner, on the player's thread.
struct FfPreviewReports
{
    std::function<void()> started;
    std::function<void()> paused;
    //! atEnd: the range was played to its end; answersStop: the report of a stop command;
    //! failure: why it could not play (empty: none).
    std::function<void(bool atEnd, bool answersStop, const QString &failure)> stopped;
    std::function<void(int seconds)> progress;
    std::function<void(const QImage &, double seconds)> render;
    std::function<void(const QImage &, double seconds)> original;
    std::function<void(const QImage &, double seconds)> snapshot;
};

class FfAudioRing;
class FfPreviewOutput;

// Plays one source on a thread of its own: demuxes and decodes the picture and the sound, maps
// pictures as the converter does, feeds the sound output and shows each picture when the
// output's clock reaches it. Commands are queued and return at once.
class FfPreviewPlayer
{
public:
    FfPreviewPlayer(const FfPreviewSetup &setup, FfPreviewReports reports);
    //! Ends the thread within a moment and waits for it.
    ~FfPreviewPlayer();

    void play();
    void pause();
    void stop();
    void seek(double seconds);
    void step();
    void snap();
    void setLive(const FfPreviewLive &live);
    void setVolume(int volume);

private:
    struct Command
    {
        enum Kind { Play, Pause, Stop, Seek, Step, Snap, Live } kind;
        double seconds = 0;
    };
    struct Media;

    void post(Command command);
    void run();

    FfPreviewSetup m_setup;
    FfPreviewReports m_reports;
    std::shared_ptr<FfAudioRing> m_ring;

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Command> m_commands;
    bool m_quit = false;
    std::atomic<bool> m_abort{false}; // read by FFmpeg's blocking calls
    FfPreviewLive m_live;             // guarded by m_mutex; taken by a Live command
    bool m_liveChanged = false;

    std::unique_ptr<Media> m_media; // the player thread's own
    std::thread m_thread;
};
