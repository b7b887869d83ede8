/*
 * Plays 16-bit stereo sound out of a shared ring and tells how many frames have been heard, which
 * a caller can use as its clock. One side writes into the ring while an output drains it: the
 * sound device through Qt Multimedia, or a silent output paced by the steady clock. A generation
 * number ties ring and output together: a reader with another number gets nothing, and a position
 * asked for another number is 0. A new stretch of sound therefore needs both the ring reset and
 * the output started with the same number. The device output only posts calls to a host object on
 * the device thread, which publishes its position in a clock record that both share.
 */
#include "ffpreviewaudio.h"

#include <scribbit.h>

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QCoreApplication>
#include <QIODevice>
#include <QMediaDevices>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstring>

namespace {

constexpr char kLogCategory[] = "Mediabridge";
// The device buffer: short, so that a seek or a pause is heard at once, long enough for a
// desktop sound server.
constexpr int kDeviceBufferMs = 100;
// How often the device thread reads the device's position for the clock.
constexpr int kClockTickMs = 5;
// The clock may run on this far past the last reading of the device's position.
constexpr int kMaxInterpolationMs = 20;

// Held while the tap runs as well, so the tap cannot be replaced in the middle of a call, and must
// not call setSilentTap itself.
std::mutex g_tapMutex;
std::function<void(const int16_t *, int)> g_tap;

// Every device output of the process lives on this one thread, whose event loop nothing else
// uses; it ends when the application does.
QThread *deviceThread()
{
    // A static initialised by a lambda is created once, even if two threads get here together.
    static QThread *thread = [] {
        auto *created = new QThread;
        created->setObjectName(QStringLiteral("preview sound"));
        created->start();
        // Runs while the application object is being destroyed. The thread has to be finished
        // before the delete, since destroying a running QThread aborts the program.
        qAddPostRoutine([] {
            QThread *ending = deviceThread();
            ending->quit();
            ending->wait();
            delete ending;
        });
        return created;
    }();
    return thread;
}

// The position of a device output as its thread last read it.
struct DeviceClock
{
    // Guards the plain fields below, so that a position is computed from one reading and not from
    // halves of two. The two atomics are read without it.
    std::mutex mutex;
    quint64 generation = 0;
    qint64 readFrames = 0;     // taken from the ring in this generation
    qint64 bufferedFrames = 0; // of those, still in the device's buffer
    bool active = false;       // the device is playing, so the position moves on
    std::chrono::steady_clock::time_point stamp;
    std::atomic<bool> ready{false};
    std::atomic<bool> failed{false};
};

// What the device pulls from: the ring, for the generation it was started on.
class RingDevice : public QIODevice
{
public:
    explicit RingDevice(std::shared_ptr<FfAudioRing> ring) : m_ring(std::move(ring)) {}

    void startGeneration(quint64 generation)
    {
        m_generation = generation;
        m_readFrames = 0;
    }
    qint64 readFrames() const { return m_readFrames; }

    // A sequential device that is never at its end: an empty ring means that sound may still come,
    // not that the stream is over.
    bool isSequential() const override { return true; }
    bool atEnd() const override { return false; }
    qint64 bytesAvailable() const override
    {
        return qint64(m_ring->queuedFrames()) * FfPreviewAudio::kBytesPerFrame +
               QIODevice::bytesAvailable();
    }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        // Hands out whole frames only: a request for 1026 bytes with 4-byte frames yields at most
        // 256 frames. The cap of one second also keeps the count within an int.
        const int frames = int(std::min<qint64>(maxSize / FfPreviewAudio::kBytesPerFrame,
                                                FfPreviewAudio::kSampleRate));
        const int got = m_ring->read(m_generation, reinterpret_cast<int16_t *>(data), frames);
        m_readFrames += got;
        // An empty ring or an outdated generation gives 0, meaning no data for now, rather than
        // -1, which would be an error.
        return qint64(got) * FfPreviewAudio::kBytesPerFrame;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    std::shared_ptr<FfAudioRing> m_ring;
    quint64 m_generation = 0;
    qint64 m_readFrames = 0;
};

// Owns the QAudioSink on the device thread and reads its position for the clock.
class DeviceHost : public QObject
{
public:
    // Built on the caller's thread and then moved; everything else in the class runs on the device
    // thread through queued calls, its own timer or deleteLater.
    DeviceHost(std::shared_ptr<FfAudioRing> ring, std::shared_ptr<DeviceClock> clock)
        : m_ring(std::move(ring)), m_clock(std::move(clock))
    {
    }
    ~DeviceHost() override
    {
        // The sink is stopped before QObject deletes its children, so it no longer pulls from the
        // ring device when that goes. The flag marks the stop as wanted.
        if (m_sink) {
            m_stopping = true;
            m_sink->stop();
        }
    }

    // Ends with ready set whether or not a device could be opened; a failure sets failed as well.
    void open()
    {
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        QAudioFormat format;
        format.setSampleRate(FfPreviewAudio::kSampleRate);
        format.setChannelCount(FfPreviewAudio::kChannels);
        format.setSampleFormat(QAudioFormat::Int16);
        if (device.isNull()) {
            Log(kLogCategory, Scribbit::Information, "no sound device: the preview plays silently");
            fail();
            return;
        }
        if (!device.isFormatSupported(format)) {
            Log(kLogCategory, Scribbit::Error,
                "the sound device %s refuses 48 kHz stereo: the preview plays silently",
                qPrintable(device.description()));
            fail();
            return;
        }
        m_device = new RingDevice(m_ring);
        m_device->setParent(this);
        m_device->open(QIODevice::ReadOnly);
        m_sink = new QAudioSink(device, format, this);
        // At 48 kHz with 4-byte frames, 100 ms is 19200 bytes. The size has to be set before the
        // sink starts.
        m_sink->setBufferSize(FfPreviewAudio::kSampleRate * FfPreviewAudio::kBytesPerFrame *
                              kDeviceBufferMs / 1000);
        // Going idle because the ring ran empty is no failure; only a stop nobody asked for, with
        // an error, gives the device up.
        connect(m_sink, &QAudioSink::stateChanged, this, [this](QAudio::State state) {
            if (state == QAudio::StoppedState && !m_stopping &&
                m_sink->error() != QAudio::NoError) {
                Log(kLogCategory, Scribbit::Error,
                    "the sound device stopped (error %d): the preview goes on silently",
                    int(m_sink->error()));
                fail();
            }
        });
        m_timer = new QTimer(this);
        m_timer->setTimerType(Qt::PreciseTimer);
        m_timer->setInterval(kClockTickMs);
        connect(m_timer, &QTimer::timeout, this, &DeviceHost::readPosition);
        m_clock->ready = true;
    }

    void startGeneration(quint64 generation, bool paused)
    {
        // Nothing clears failed again, so an output whose device failed stays silent for good.
        if (!m_sink || m_clock->failed)
            return;
        // The sink is stopped before the generation changes, so that frames of the old one are not
        // counted for the new. The flag keeps the state handler from taking this stop for a
        // failure.
        m_stopping = true;
        m_sink->stop();
        m_stopping = false;
        m_device->startGeneration(generation);
        {
            // Reset before the sink starts: from here on the old generation reads as 0 and the new
            // one counts from 0.
            std::lock_guard<std::mutex> lock(m_clock->mutex);
            m_clock->generation = generation;
            m_clock->readFrames = 0;
            m_clock->bufferedFrames = 0;
            m_clock->active = false;
            m_clock->stamp = std::chrono::steady_clock::now();
        }
        m_sink->start(m_device);
        // A start can fail at once. The state handler may have reported it already, and calling
        // fail() twice does no harm.
        if (m_sink->state() == QAudio::StoppedState && m_sink->error() != QAudio::NoError) {
            fail();
            return;
        }
        // A pause is applied only after the start, because a stopped sink has nothing to suspend.
        if (paused)
            m_sink->suspend();
        m_timer->start();
    }

    void setPaused(bool paused)
    {
        // A pause that arrives before the first start is dropped here; DeviceOutput remembers it
        // and passes it along with the start.
        if (!m_sink || m_clock->failed || m_sink->state() == QAudio::StoppedState)
            return;
        if (paused)
            m_sink->suspend();
        else
            m_sink->resume();
        // Updates the clock at once, so that it does not run on until the next tick after a pause.
        readPosition();
    }

private:
    void fail()
    {
        // Set before ready, so that whoever sees ready also sees the failure.
        m_clock->failed = true;
        m_clock->ready = true;
        if (m_timer)
            m_timer->stop();
    }

    void readPosition()
    {
        if (!m_sink)
            return;
        // What is not free in the sink's buffer has been read from the ring but not yet heard.
        const qint64 buffered = std::max<qint64>(0, m_sink->bufferSize() - m_sink->bytesFree()) /
                                FfPreviewAudio::kBytesPerFrame;
        const QAudio::State state = m_sink->state();
        std::lock_guard<std::mutex> lock(m_clock->mutex);
        m_clock->readFrames = m_device->readFrames();
        // Kept at or below the frames read, so that the played position cannot become negative.
        m_clock->bufferedFrames = std::min(buffered, m_clock->readFrames);
        m_clock->active = state == QAudio::ActiveState;
        m_clock->stamp = std::chrono::steady_clock::now();
    }

    std::shared_ptr<FfAudioRing> m_ring;
    std::shared_ptr<DeviceClock> m_clock;
    QAudioSink *m_sink = nullptr;
    RingDevice *m_device = nullptr;
    QTimer *m_timer = nullptr;
    bool m_stopping = false;
};

// Plays the ring on the default sound device through Qt Multimedia.
class DeviceOutput : public FfPreviewOutput
{
public:
    explicit DeviceOutput(std::shared_ptr<FfAudioRing> ring)
        : m_clock(std::make_shared<DeviceClock>())
    {
        // The host has no parent, as an object with one cannot be moved to another thread. The
        // device is opened by a queued call, so ready() may still be false when the constructor
        // returns.
        m_host = new DeviceHost(std::move(ring), m_clock);
        m_host->moveToThread(deviceThread());
        QMetaObject::invokeMethod(
            m_host, [host = m_host] { host->open(); }, Qt::QueuedConnection);
    }
    // The host must be destroyed on the device thread, where its sink and timer live. It may
    // outlive this object, which is why the clock is shared.
    ~DeviceOutput() override { m_host->deleteLater(); }

    void start(quint64 generation) override
    {
        // The pause state is copied into the call here, so the device thread never reads m_paused.
        QMetaObject::invokeMethod(
            m_host,
            [host = m_host, generation, paused = m_paused] {
                host->startGeneration(generation, paused);
            },
            Qt::QueuedConnection);
    }
    void setPaused(bool paused) override
    {
        m_paused = paused;
        QMetaObject::invokeMethod(
            m_host, [host = m_host, paused] { host->setPaused(paused); }, Qt::QueuedConnection);
    }
    qint64 playedFrames(quint64 generation) override
    {
        std::lock_guard<std::mutex> lock(m_clock->mutex);
        // The start is only queued, so a new generation reads as 0 until the device thread has got
        // to it.
        if (m_clock->generation != generation)
            return 0;
        qint64 played = m_clock->readFrames - m_clock->bufferedFrames;
        // Moves the last reading on by the time since: 9600 frames read with 4800 still buffered,
        // 5 ms ago, gives 4800 + 240 = 5040. The result never passes the frames read, as the
        // device cannot have played more.
        if (m_clock->active) {
            const auto since = std::chrono::duration_cast<std::chrono::microseconds>(
                                   std::chrono::steady_clock::now() - m_clock->stamp)
                                   .count();
            const qint64 extra = std::min<qint64>(since, kMaxInterpolationMs * 1000) *
                                 FfPreviewAudio::kSampleRate / 1000000;
            played = std::min(played + extra, m_clock->readFrames);
        }
        return std::max<qint64>(0, played);
    }
    bool failed() const override { return m_clock->failed; }
    bool ready() const override { return m_clock->ready; }
    bool isSilent() const override { return false; }

private:
    std::shared_ptr<DeviceClock> m_clock;
    DeviceHost *m_host;
    bool m_paused = false;
};

} // namespace

// Waits for a running tap to return; an empty function removes the tap.
void FfPreviewAudio::setSilentTap(std::function<void(const int16_t *, int)> tap)
{
    std::lock_guard<std::mutex> lock(g_tapMutex);
    g_tap = std::move(tap);
}

// --- FfAudioRing

FfAudioRing::FfAudioRing(int capacityFrames)
    : m_samples(size_t(capacityFrames) * FfPreviewAudio::kChannels), m_capacity(capacityFrames)
{
}

// Drops everything queued and shuts out readers that still hold the old generation. The volume is
// kept.
void FfAudioRing::reset(quint64 generation)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_head = 0;
    m_count = 0;
    m_generation = generation;
}

quint64 FfAudioRing::generation() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_generation;
}

int FfAudioRing::queuedFrames() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_count;
}

int FfAudioRing::freeFrames() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_capacity - m_count;
}

// Takes as many frames as fit and returns that number without waiting, so the caller has to keep
// the rest. Null samples write silence.
int FfAudioRing::write(const int16_t *samples, int frames)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const int taken = std::min(frames, m_capacity - m_count);
    int done = 0;
    while (done < taken) {
        // With a capacity of 1000, the head at 900 and 50 frames queued, writing 100 puts 50 at
        // 950 and then 50 at 0; the loop runs once for each part.
        const int tail = (m_head + m_count) % m_capacity;
        const int run = std::min(taken - done, m_capacity - tail);
        int16_t *target = m_samples.data() + size_t(tail) * FfPreviewAudio::kChannels;
        const size_t bytes = size_t(run) * FfPreviewAudio::kBytesPerFrame;
        if (samples)
            std::memcpy(target, samples + size_t(done) * FfPreviewAudio::kChannels, bytes);
        else
            std::memset(target, 0, bytes);
        m_count += run;
        done += run;
    }
    return taken;
}

// Returns fewer frames than asked when the ring runs out and 0 for an outdated generation. A null
// buffer discards the frames but still counts them as read.
int FfAudioRing::read(quint64 generation, int16_t *out, int frames)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (generation != m_generation)
        return 0;
    const int taken = std::min(frames, m_count);
    const int volume = m_volume.load(std::memory_order_relaxed);
    int done = 0;
    while (done < taken) {
        const int run = std::min(taken - done, m_capacity - m_head);
        if (out) {
            const int16_t *from = m_samples.data() + size_t(m_head) * FfPreviewAudio::kChannels;
            int16_t *to = out + size_t(done) * FfPreviewAudio::kChannels;
            const int count = run * FfPreviewAudio::kChannels;
            // 256 is the unchanged level. At 128 a sample of 20000 becomes 10000; at 512 it would
            // be 40000 and is clamped to 32767 instead of wrapping round.
            if (volume == 256) {
                std::memcpy(to, from, size_t(count) * sizeof(int16_t));
            } else {
                for (int i = 0; i < count; ++i)
                    to[i] = int16_t(std::clamp(from[i] * volume / 256, -32768, 32767));
            }
        }
        m_head = (m_head + run) % m_capacity;
        m_count -= run;
        done += run;
    }
    return taken;
}

// Runs from 0 for silence to 512 for double level. It applies from the next read, so sound already
// in the device's buffer keeps its old level.
void FfAudioRing::setVolume(int volume)
{
    m_volume = std::clamp(volume, 0, 512);
}

// --- outputs

std::unique_ptr<FfPreviewOutput> FfPreviewOutput::create(std::shared_ptr<FfAudioRing> ring)
{
    // Without an application object nothing would run the routine that ends the device thread, so
    // the silent output is used then too.
    if (qgetenv("DISCWRIGHT_AUDIO_OUTPUT") == "none" || !QCoreApplication::instance())
        return createSilent(std::move(ring));
    return std::make_unique<DeviceOutput>(std::move(ring));
}

std::unique_ptr<FfPreviewOutput> FfPreviewOutput::createSilent(std::shared_ptr<FfAudioRing> ring)
{
    return std::make_unique<FfSilentOutput>(std::move(ring));
}

FfSilentOutput::FfSilentOutput(std::shared_ptr<FfAudioRing> ring) : m_ring(std::move(ring)) {}

void FfSilentOutput::start(quint64 generation)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_generation = generation;
    m_started = true;
    m_played = 0;
    // Setting both times lets a start while paused work: the later resume moves the origin by the
    // whole pause, so none of it counts as played.
    m_origin = m_pausedAt = Clock::now();
}

void FfSilentOutput::setPaused(bool paused)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A repeated pause must not move m_pausedAt, or the time before it would count as played.
    if (paused == m_paused)
        return;
    // A pause at 3 s and a resume at 8 s moves the origin on by 5 s, so the time due carries on
    // from 3 s.
    const Clock::time_point now = Clock::now();
    if (paused)
        m_pausedAt = now;
    else
        m_origin += now - m_pausedAt;
    m_paused = paused;
}

// This output has no thread of its own: the ring is drained here, by the frames due since the last
// call. It has to be called regularly, or the ring fills up and stays full.
qint64 FfSilentOutput::playedFrames(quint64 generation)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_started || generation != m_generation)
        return 0;
    if (m_paused)
        return m_played;
    const Clock::time_point now = Clock::now();
    const qint64 due =
        std::chrono::duration_cast<std::chrono::microseconds>(now - m_origin).count() *
        FfPreviewAudio::kSampleRate / 1000000;
    const qint64 wanted = due - m_played;
    if (wanted <= 0)
        return m_played;
    // The lock is kept through the loop only if there is a tap. This output's own mutex is held as
    // well, so a tap must not call back into the output.
    std::unique_lock<std::mutex> tapLock(g_tapMutex);
    const bool tapped = bool(g_tap);
    if (!tapped)
        tapLock.unlock();
    int16_t *out = nullptr;
    if (tapped) {
        // One second is the largest chunk read below, so the buffer is big enough however far
        // behind the caller is: 120000 frames due at 48 kHz go out as 48000, 48000 and 24000.
        m_scratch.resize(size_t(std::min<qint64>(wanted, FfPreviewAudio::kSampleRate)) *
                         FfPreviewAudio::kChannels);
        out = m_scratch.data();
    }
    qint64 got = 0;
    while (got < wanted) {
        const int chunk = int(std::min<qint64>(wanted - got, FfPreviewAudio::kSampleRate));
        const int read = m_ring->read(generation, out, chunk);
        if (tapped && read > 0)
            g_tap(out, read);
        got += read;
        // A short read means that the ring is empty or has moved on to another generation.
        if (read < chunk)
            break;
    }
    m_played += got;
    // With 48000 frames played and 72000 due at 1.5 s, the origin moves to one second ago, so the
    // next call counts on from 48000 instead of rushing through the missing half second.
    if (got < wanted) {
        // Ran dry: like a device, wait for sound instead of counting time nobody heard.
        m_origin =
            now - std::chrono::microseconds(m_played * 1000000 / FfPreviewAudio::kSampleRate);
    }
    return m_played;
}
