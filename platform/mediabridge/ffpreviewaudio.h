#pragma once

#include "mediabridge_global.h"

#include <QtGlobal>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// The preview's sound: 16-bit stereo at 48 kHz, whatever the source.
namespace FfPreviewAudio {
inline constexpr int kSampleRate = 48000;
inline constexpr int kChannels = 2;
inline constexpr int kBytesPerFrame = kChannels * 2;

//! Every frame of sound a silent output (no device) consumes, after the volume, is handed to
//! tap on the consuming thread; an empty function removes it. Lets a check hear what a device
//! would have played.
MEDIABRIDGE_EXPORT void setSilentTap(std::function<void(const int16_t *samples, int frames)> tap);
} // namespace FfPreviewAudio

// Sound on its way from the decoder to the output. Each run of playback (from a start or a seek)
// is a generation: an output still reading the old run gets nothing of the new one, so no old
// sound plays after a seek and no new sound is lost before the output has caught up.
class FfAudioRing
{
public:
    explicit FfAudioRing(int capacityFrames);

    //! Empties the ring and makes generation the current one.
    void reset(quint64 generation);
    quint64 generation() const;
    int queuedFrames() const;
    int freeFrames() const;
    //! Appends up to frames of samples (null: silence); the frames taken.
    int write(const int16_t *samples, int frames);
    //! Takes up to frames into out with the volume applied (out null: they are dropped); 0 when
    //! generation is not the current one.
    int read(quint64 generation, int16_t *out, int frames);
    //! 256 is 100 %; up to 512.
    void setVolume(int volume);

private:
    mutable std::mutex m_mutex;
    std::vector<int16_t> m_samples;
    int m_capacity;
    int m_head = 0; // first queued frame
    int m_count = 0;
    quint64 m_generation = 0;
    std::atomic<int> m_volume{256};
};

// Where the ring's sound goes. It also keeps the playback clock: the frames of the current
// generation that have been heard (consumed minus still buffered in the device).
class FfPreviewOutput
{
public:
    virtual ~FfPreviewOutput() = default;
    //! Starts reading generation from its first frame (kept paused when paused).
    virtual void start(quint64 generation) = 0;
    virtual void setPaused(bool paused) = 0;
    //! Frames of generation heard so far; 0 until the output has reached that generation.
    virtual qint64 playedFrames(quint64 generation) = 0;
    //! True once a device output gave up (no device, refused format, device lost).
    virtual bool failed() const = 0;
    //! False while a device output is still being opened.
    virtual bool ready() const = 0;
    virtual bool isSilent() const = 0;

    //! A device output, or a silent one when no device may be used (DISCWRIGHT_AUDIO_OUTPUT is
    //! "none"); a device output that fails reports failed() and the player moves to a silent one.
    static std::unique_ptr<FfPreviewOutput> create(std::shared_ptr<FfAudioRing> ring);
    static std::unique_ptr<FfPreviewOutput> createSilent(std::shared_ptr<FfAudioRing> ring);
};

// Consumes the ring at the nominal rate on a steady clock, as a device would, without sound.
// Like a device it waits when the ring runs dry, so the clock never runs ahead of the sound.
class FfSilentOutput : public FfPreviewOutput
{
public:
    explicit FfSilentOutput(std::shared_ptr<FfAudioRing> ring);
    void start(quint64 generation) override;
    void setPaused(bool paused) override;
    qint64 playedFrames(quint64 generation) override;
    bool failed() const override { return false; }
    bool ready() const override { return true; }
    bool isSilent() const override { return true; }

private:
    using Clock = std::chrono::steady_clock;

    std::shared_ptr<FfAudioRing> m_ring;
    std::mutex m_mutex;
    quint64 m_generation = 0;
    bool m_started = false;
    bool m_paused = false;
    Clock::time_point m_origin; // when frame 0 of the generation was due
    Clock::time_point m_pausedAt;
    qint64 m_played = 0;
    std::vector<int16_t> m_scratch;
};
