/*
 * Plays a range of a source as a preview on one thread, which takes commands from a queue, decodes
 * sound into a ring and pictures into a single pending frame, and hands images to the report
 * callbacks. The output is the clock: playback time is the start of the current sound run plus the
 * frames heard since, and a picture is shown once that time reaches it. Where sound is missing,
 * silence is queued so the clock still moves. A start, a seek or a moved sound delay begins a new
 * generation, which the ring must know before the output starts on it.
 */
#include "ffpreviewplayer.h"

#include "ffconvertcommon.h"
#include "ffconvertpicture.h"
#include "ffpreviewaudio.h"

#include <scribbit.h>

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr char kLogCategory[] = "Mediabridge";
constexpr int kRate = FfPreviewAudio::kSampleRate;
constexpr int kChannels = FfPreviewAudio::kChannels;
// Enough decoder threads for HD pictures in real time; more only add start-up delay.
constexpr int kDecoderThreads = 4;
constexpr int kRingFrames = kRate;            // one second of sound
constexpr int kQueuedFrames = kRate * 3 / 10; // decoded this far ahead of the output
constexpr double kAudioGapTolerance = 0.1;    // seconds of missing sound filled with silence
// The tighter limit for the first sound after a positioning: a start up to 0.02 s (960 frames)
// late is not padded with silence.
constexpr double kAudioAlignTolerance = 0.02;
constexpr int kMaxWaitMs = 10; // the longest sleep while playing, so commands stay quick
constexpr int kIdleWaitMs = 50;
constexpr double kMaxFrameGap = 0.25;  // a late picture is still shown after this long without one
constexpr double kStalledDevice = 2.0; // seconds a device may hold still with sound queued
// Slack for rounding in time comparisons: a picture stamped 9.9995 counts as lying at an end of
// 10.
constexpr double kEndTolerance = 0.001;

struct SwrFree
{
    void operator()(SwrContext *context) const { swr_free(&context); }
};

// A mono source is heard at its own level on both sides, as players do, not 3 dB down.
const double kMonoToStereo[2] = {1.0, 1.0};

// Taken from the steady clock, so a change of the system time cannot look like a stalled device or
// a long gap between pictures.
double nowSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Scales a decoded picture to size and returns it as an image of its own, or a null image when the
// size is empty or no scaler can be made. The context in *scaler is reused while formats and sizes
// stay the same and rebuilt when they change, so each use keeps its own pointer instead of
// rebuilding a shared one by turns.
QImage toImage(const AVFrame *frame, const QSize &size, SwsContext **scaler)
{
    if (size.isEmpty())
        return QImage();
    *scaler = sws_getCachedContext(*scaler, frame->width, frame->height,
                                   AVPixelFormat(frame->format), size.width(), size.height(),
                                   AV_PIX_FMT_BGRA, SWS_BICUBIC, nullptr, nullptr, nullptr);
    if (!*scaler)
        return QImage();
    // The scaler's vector code writes whole blocks past the end of a line: the lines get room
    // to the next 32 pixels, and one line more, before the picture is cut to its size.
    QImage padded((size.width() + 31) & ~31, size.height() + 1, QImage::Format_RGB32);
    // The destination is one packed plane, so the other pointers and strides stay zero. On a
    // little-endian machine BGRA bytes are what Format_RGB32 holds in memory. A width of 1000 gets
    // lines of 1024 pixels here, and the copy below cuts them back to 1000.
    uint8_t *data[4] = {padded.bits(), nullptr, nullptr, nullptr};
    int lines[4] = {int(padded.bytesPerLine()), 0, 0, 0};
    sws_scale(*scaler, frame->data, frame->linesize, 0, frame->height, data, lines);
    return padded.copy(0, 0, size.width(), size.height());
}

} // namespace

// The working state of the player thread. The constructor creates it before the thread starts, and
// from then on run() alone touches and finally frees it, so its fields need no lock.
struct FfPreviewPlayer::Media
{
    // Idle covers both the time before the first play and the time after a stop or the end;
    // restart tells whether the next play has to go back to the range start.
    enum class Mode { Idle, Playing, Paused };

    // The scalers are raw pointers that toImage may replace, so they are freed by hand; those
    // never used are null, which sws_freeContext accepts.
    ~Media()
    {
        sws_freeContext(renderScaler);
        sws_freeContext(originalScaler);
        sws_freeContext(snapshotScaler);
    }

    const std::atomic<bool> *abort = nullptr;
    QString failure;
    Mode mode = Mode::Idle;
    bool restart = false;     // the next play starts from the range start
    bool resyncSound = false; // the picture moved on alone (a step): sound follows it on play
    // Playback time at which the range ends; infinity when no length is known, and then the end of
    // the streams decides.
    double end = std::numeric_limits<double>::infinity();

    // Picture.
    FfSource video;
    AVStream *videoStream = nullptr;
    FfCodecPtr videoDecoder;
    bool videoDemuxed = false; // the demuxer reached the end; the decoder is being drained
    bool videoDone = false;    // no more pictures in the range
    double frameDuration = 0.04;
    FfFramePtr pending; // decoded, not yet shown
    // Playback time of pending; it has no meaning while pending is empty.
    double pendingTime = 0;
    FfFramePtr last; // the source picture shown last
    double lastTime = 0;
    double lastShownAt = 0; // steady seconds
    std::shared_ptr<const FfPictureLook> look;
    std::unique_ptr<FfPictureMapper> mapper;
    FfFramePtr rendered; // yuv420p at the render size
    SwsContext *renderScaler = nullptr;
    SwsContext *originalScaler = nullptr;
    SwsContext *snapshotScaler = nullptr;

    // Sound.
    FfSource audio;
    AVStream *audioStream = nullptr;
    FfCodecPtr audioDecoder;
    std::unique_ptr<SwrContext, SwrFree> resampler;
    double audioLength = 0; // seconds of the sound's file (an added file is looped by it)
    bool audioDemuxed = false;
    bool audioDone = false; // no more decoded sound until the next positioning
    bool audioAligned = false;
    qint64 audioSinceSeek = 0; // frames decoded since the last positioning
    double audioNext = 0;      // time in the sound's file of the next frame written
    qint64 leadingSilence = 0;
    std::vector<int16_t> decoded;
    size_t decodedUsed = 0; // frames of decoded already written
    bool soundDone = false; // an open end: the sound is over and nothing follows

    // Output and clock: playback time = base + heard frames of the generation / rate.
    std::unique_ptr<FfPreviewOutput> output;
    // Number of the current sound run. The ring and the output compare it, so frames of an earlier
    // run neither play nor count towards the clock.
    quint64 generation = 0;
    double base = 0;
    // Frames of this generation put into the ring so far, silence included.
    qint64 written = 0;
    // Frames from base to the end of the range; fillSound never writes beyond it.
    qint64 limit = 0;
    // The last clock value seen by playStep; playback goes on from here when a device is given up.
    double lastClock = 0;
    // Steady time at which the clock last changed or was restarted, for telling a stalled device.
    double clockMovedAt = 0;
    // The whole second reported last; -1 until there has been a report.
    int lastProgress = -1;
};

// The thread starts last because run() reads the live settings, the ring and m_media straight
// away. The reports are called on that thread, not on the caller's.
FfPreviewPlayer::FfPreviewPlayer(const FfPreviewSetup &setup, FfPreviewReports reports)
    : m_setup(setup), m_reports(std::move(reports)),
      m_ring(std::make_shared<FfAudioRing>(kRingFrames))
{
    m_ring->setVolume(setup.volume);
    m_live.picture = setup.picture;
    m_live.audioDelay = setup.audioDelay;
    m_live.loopAudio = setup.loopAudio;
    m_media = std::make_unique<Media>();
    m_media->abort = &m_abort;
    m_thread = std::thread([this] { run(); });
}

// Ends the thread and waits for it. m_quit is set under the lock so that a waiting thread cannot
// miss it, and m_abort breaks off a read or a decoding loop in progress. Commands still queued are
// dropped. A report must not destroy the player, since the thread would then be joining itself.
FfPreviewPlayer::~FfPreviewPlayer()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_quit = true;
    }
    m_abort = true;
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

// Queues a command and returns without waiting for it; run() handles commands in the order they
// were posted, and the outcome comes through the reports.
void FfPreviewPlayer::post(Command command)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_commands.push_back(command);
    }
    m_wake.notify_all();
}

void FfPreviewPlayer::play()
{
    post({Command::Play});
}
void FfPreviewPlayer::pause()
{
    post({Command::Pause});
}
void FfPreviewPlayer::stop()
{
    post({Command::Stop});
}
void FfPreviewPlayer::seek(double seconds)
{
    post({Command::Seek, seconds});
}
void FfPreviewPlayer::step()
{
    post({Command::Step});
}
// Asks for the picture shown last at the source's own size, without the look that the rendered
// preview has.
void FfPreviewPlayer::snap()
{
    post({Command::Snap});
}

// Stores the whole set of settings and queues one Live command per call. The first of these to be
// handled takes the newest settings and clears the flag, so three quick calls cause one rebuild
// and the other two commands return at once.
void FfPreviewPlayer::setLive(const FfPreviewLive &live)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_live = live;
        m_liveChanged = true;
        m_commands.push_back({Command::Live});
    }
    m_wake.notify_all();
}

void FfPreviewPlayer::setVolume(int volume)
{
    // Applied where the output takes the sound, so it is heard at once.
    m_ring->setVolume(volume);
}

// The body of the player thread: opens the sources, prepares the range start while paused, then
// handles commands and plays until told to quit. The lambdas share m, s and live. live is this
// thread's own copy of the settings and changes only in the Live command.
void FfPreviewPlayer::run()
{
    Media &m = *m_media;
    const FfPreviewSetup &s = m_setup;
    FfPreviewLive live = m_live;
    QString reason;

    // Fails the whole preview when it returns false, with the cause in reason; a missing sound, by
    // contrast, merely leaves the preview silent.
    auto openVideo = [&]() {
        // A stop cuts opens and reads short, so the owner never waits on a slow file.
        m.video.input.setInterrupt([abort = m.abort] { return abort->load(); });
        if (!m.video.open(s.videoPath, &reason))
            return false;
        m.videoStream = m.video.stream(s.videoStreamId, AVMEDIA_TYPE_VIDEO, &reason);
        if (!m.videoStream)
            return false;
        // The demuxer is told to drop the other streams, so their packets need not be read through
        // and thrown away here.
        for (unsigned i = 0; i < m.video.format()->nb_streams; ++i) {
            if (int(i) != m.videoStream->index)
                m.video.format()->streams[i]->discard = AVDISCARD_ALL;
        }
        m.videoDecoder = openDecoder(m.videoStream, kDecoderThreads, &reason);
        if (!m.videoDecoder)
            return false;
        AVRational rate = m.videoStream->avg_frame_rate;
        if (!ffValidRational(rate))
            rate = m.videoStream->r_frame_rate;
        // Rates outside 1 to 200 are not believed and the default of 0.04 s stays. A rate of 25
        // gives 0.04 s, one of 50 gives 0.02 s. The duration decides which picture covers a time
        // and when one is late.
        if (ffValidRational(rate) && av_q2d(rate) > 1 && av_q2d(rate) < 200)
            m.frameDuration = 1 / av_q2d(rate);
        m.rendered.reset(av_frame_alloc());
        m.rendered->format = AV_PIX_FMT_YUV420P;
        m.rendered->width = s.renderSize.width();
        m.rendered->height = s.renderSize.height();
        if (av_frame_get_buffer(m.rendered.get(), 0) < 0) {
            reason = QStringLiteral("out of memory for pictures");
            return false;
        }
        return true;
    };
    // The sound has its own source, opened apart from the picture's even when both paths are the
    // same, so each can be read and positioned independently. The later code tests audioDecoder:
    // when it is null, silence is played.
    auto openAudio = [&]() {
        QString why;
        m.audio.input.setInterrupt([abort = m.abort] { return abort->load(); });
        if (!m.audio.open(s.audioPath, &why)) {
            Log(kLogCategory, Scribbit::Error, "preview without sound: %s", qPrintable(why));
            return;
        }
        m.audioStream = m.audio.stream(s.audioStreamId, AVMEDIA_TYPE_AUDIO, &why);
        if (m.audioStream)
            m.audioDecoder = openDecoder(m.audioStream, 1, &why);
        if (!m.audioDecoder) {
            Log(kLogCategory, Scribbit::Error, "preview without sound: %s", qPrintable(why));
            m.audioStream = nullptr;
            return;
        }
        for (unsigned i = 0; i < m.audio.format()->nb_streams; ++i) {
            if (int(i) != m.audioStream->index)
                m.audio.format()->streams[i]->discard = AVDISCARD_ALL;
        }
        // When the length is unknown audioLength stays 0: positionSound then cannot wrap a start
        // time, though fillSound still loops the file once its end is reached.
        if (m.audio.format()->duration > 0)
            m.audioLength = m.audio.format()->duration / double(AV_TIME_BASE);
    };
    // Builds the look and a new mapper from the settings. If the look fails it is built again
    // without the watermark, so a bad watermark file does not cost the picture.
    auto buildPicture = [&](const FfConvertSettings &picture) {
        auto look = std::make_shared<FfPictureLook>();
        QString why;
        if (!look->build(picture, &why)) {
            Log(kLogCategory, Scribbit::Error, "preview without watermark: %s", qPrintable(why));
            FfConvertSettings plain = picture;
            plain.watermarkFile.clear();
            look = std::make_shared<FfPictureLook>();
            look->build(plain, &why);
        }
        m.look = look;
        m.mapper = std::make_unique<FfPictureMapper>(picture, m.look);
    };

    // --- pictures

    auto frameTime = [&](const AVFrame *frame) {
        const int64_t stamp = frame->best_effort_timestamp != AV_NOPTS_VALUE
                                  ? frame->best_effort_timestamp
                                  : frame->pts;
        if (stamp == AV_NOPTS_VALUE)
            return m.lastTime + m.frameDuration;
        return m.video.seconds(stamp, m.videoStream->time_base);
    };
    // The next decoded picture, or null at the end of the stream (or when told to end).
    auto decodeVideo = [&]() -> FfFramePtr {
        FfFramePtr frame(av_frame_alloc());
        FfPacketPtr packet(av_packet_alloc());
        for (;;) {
            if (*m.abort)
                return nullptr;
            const int got = avcodec_receive_frame(m.videoDecoder.get(), frame.get());
            if (got == 0)
                return frame;
            // After the end of the file a decoder that wants more input has nothing left to give,
            // so this counts as the end too.
            if (got == AVERROR_EOF || (got == AVERROR(EAGAIN) && m.videoDemuxed))
                return nullptr;
            if (got != AVERROR(EAGAIN)) {
                Log(kLogCategory, Scribbit::Error, "preview picture decoding: %s",
                    qPrintable(ffErrorText(got)));
                continue;
            }
            const int read = av_read_frame(m.video.format(), packet.get());
            if (read < 0) {
                m.videoDemuxed = true;
                // A null packet starts draining: the decoder still holds pictures back, and the
                // next calls hand them out until it reports the end.
                avcodec_send_packet(m.videoDecoder.get(), nullptr);
                continue;
            }
            if (packet->stream_index == m.videoStream->index)
                avcodec_send_packet(m.videoDecoder.get(), packet.get());
            av_packet_unref(packet.get());
        }
    };
    // Decodes up to the picture that shows at seconds; it becomes the pending one.
    auto decodeTo = [&](double seconds) {
        m.pending.reset();
        while (!m.videoDone) {
            FfFramePtr frame = decodeVideo();
            if (!frame) {
                m.videoDone = true;
                break;
            }
            const double time = frameTime(frame.get());
            if (time >= m.end - kEndTolerance) {
                m.videoDone = true;
                break;
            }
            if (time + m.frameDuration > seconds + kEndTolerance) {
                m.pending = std::move(frame);
                m.pendingTime = time;
                break;
            }
        }
    };
    auto seekVideo = [&](double seconds) {
        if (!m.videoDecoder)
            return;
        // The container's start time is added because its stamps need not begin at zero. With
        // target as the upper limit the seek lands at or before it, on a place decoding can start
        // from, and decodeTo then discards the pictures in between.
        const int64_t target = int64_t((seconds + m.video.startTime) * AV_TIME_BASE);
        avformat_seek_file(m.video.format(), -1, INT64_MIN, target, target, 0);
        // Drops pictures of the old position and also takes a drained decoder out of its end
        // state; without it, a seek after the end would yield nothing.
        avcodec_flush_buffers(m.videoDecoder.get());
        m.videoDemuxed = m.videoDone = false;
        decodeTo(seconds);
    };
    auto reportFrame = [&](double time) {
        // The small addition keeps a time such as 4.9999999 from counting as second 4. The
        // pictures from 3.00 to 3.96 cause a single report.
        const int second = int(std::floor(time + 1e-6));
        if (second != m.lastProgress) {
            m.lastProgress = second;
            if (m_reports.progress)
                m_reports.progress(second);
        }
    };
    // Renders the picture kept in last again, so changed settings can be shown while nothing is
    // decoded. A failure is logged and the picture skipped.
    auto renderLast = [&]() {
        if (!m.last || !m.mapper)
            return;
        QString why;
        if (!m.mapper->render(m.last.get(), m.rendered.get(), false, &why)) {
            Log(kLogCategory, Scribbit::Error, "preview picture: %s", qPrintable(why));
            return;
        }
        const QImage image = toImage(m.rendered.get(), s.renderSize, &m.renderScaler);
        if (!image.isNull() && m_reports.render)
            m_reports.render(image, m.lastTime);
    };
    // Shows the pending picture; the caller makes sure there is one. The move empties pending,
    // which makes playStep decode the next, and last and lastTime must be set before renderLast
    // reads them.
    auto present = [&]() {
        m.last = std::move(m.pending);
        m.lastTime = m.pendingTime;
        m.lastShownAt = nowSeconds();
        renderLast();
        if (!s.originalSize.isEmpty() && m_reports.original) {
            const QImage image = toImage(m.last.get(), s.originalSize, &m.originalScaler);
            if (!image.isNull())
                m_reports.original(image, m.lastTime);
        }
        reportFrame(m.lastTime);
    };

    // --- sound

    auto seekSound = [&](double time) {
        m.audioNext = time;
        const int64_t target = int64_t((time + m.audio.startTime) * AV_TIME_BASE);
        avformat_seek_file(m.audio.format(), -1, INT64_MIN, target, target, 0);
        avcodec_flush_buffers(m.audioDecoder.get());
        m.resampler.reset();
        m.decoded.clear();
        m.decodedUsed = 0;
        m.audioDemuxed = m.audioDone = false;
        m.audioAligned = false;
        m.audioSinceSeek = 0;
    };
    auto positionSound = [&](double playback) {
        m.decoded.clear();
        m.decodedUsed = 0;
        m.leadingSilence = 0;
        m.soundDone = false;
        if (!m.audioDecoder)
            return;
        // An added file starts with the range, the source's own sound runs on the source's time; a
        // positive delay makes either later. With a range start of 10 and a delay of 0.5, playing
        // from 10 gives -0.5 for an added file and 9.5 for own sound. Both lie 0.5 s before their
        // beginning, so 24000 frames of silence come first.
        double time =
            s.addedAudio ? playback - s.start - live.audioDelay : playback - live.audioDelay;
        const double begin = s.addedAudio ? 0.0 : s.start;
        if (time < begin) {
            m.leadingSilence = qint64(std::llround((begin - time) * kRate));
            time = begin;
        }
        // A looped file of 30 s wanted at 70 s is entered at 10 s, as if it had been repeating
        // since the range start.
        if (s.addedAudio && live.loopAudio && m.audioLength > 0 && time >= m.audioLength)
            time = std::fmod(time, m.audioLength);
        seekSound(time);
    };
    // A new run of sound from playback time seconds: the output starts over with it.
    auto startSound = [&](double playback) {
        ++m.generation;
        m_ring->reset(m.generation);
        m.output->start(m.generation);
        m.base = playback;
        m.written = 0;
        // With an end of 10 and a start at 4 the limit is 288000 frames. An open end takes half
        // the largest number, so arithmetic with it cannot overflow.
        m.limit = std::isfinite(m.end)
                      ? std::max<qint64>(0, qint64(std::llround((m.end - playback) * kRate)))
                      : std::numeric_limits<qint64>::max() / 2;
        m.lastClock = playback;
        m.clockMovedAt = nowSeconds();
        positionSound(playback);
    };
    // With a base of 4 and 24000 frames heard this gives 4.5. It stands at base until the output
    // has reached the generation.
    auto clock = [&]() { return m.base + double(m.output->playedFrames(m.generation)) / kRate; };

    // Decodes one more piece of sound into m.decoded, or marks the sound done.
    auto decodeSound = [&]() {
        FfFramePtr frame(av_frame_alloc());
        FfPacketPtr packet(av_packet_alloc());
        for (;;) {
            if (*m.abort)
                return;
            const int got = avcodec_receive_frame(m.audioDecoder.get(), frame.get());
            if (got == AVERROR_EOF || (got == AVERROR(EAGAIN) && m.audioDemuxed)) {
                m.audioDone = true;
                return;
            }
            if (got == AVERROR(EAGAIN)) {
                const int read = av_read_frame(m.audio.format(), packet.get());
                if (read < 0) {
                    m.audioDemuxed = true;
                    avcodec_send_packet(m.audioDecoder.get(), nullptr);
                } else {
                    if (packet->stream_index == m.audioStream->index)
                        avcodec_send_packet(m.audioDecoder.get(), packet.get());
                    av_packet_unref(packet.get());
                }
                continue;
            }
            if (got < 0)
                continue;
            break;
        }
        if (!m.resampler) {
            AVChannelLayout inLayout;
            if (frame->ch_layout.order != AV_CHANNEL_ORDER_UNSPEC)
                av_channel_layout_copy(&inLayout, &frame->ch_layout);
            else
                av_channel_layout_default(&inLayout, std::max(1, frame->ch_layout.nb_channels));
            AVChannelLayout outLayout = AV_CHANNEL_LAYOUT_STEREO;
            SwrContext *created = nullptr;
            if (swr_alloc_set_opts2(&created, &outLayout, AV_SAMPLE_FMT_S16, kRate, &inLayout,
                                    AVSampleFormat(frame->format), frame->sample_rate, 0,
                                    nullptr) < 0 ||
                (inLayout.nb_channels == 1 && swr_set_matrix(created, kMonoToStereo, 1) < 0) ||
                swr_init(created) < 0) {
                swr_free(&created);
                av_channel_layout_uninit(&inLayout);
                Log(kLogCategory, Scribbit::Error, "preview sound cannot be resampled");
                m.audioDone = true;
                return;
            }
            av_channel_layout_uninit(&inLayout);
            m.resampler.reset(created);
        }
        // An upper bound that counts samples the resampler still holds; swr_convert returns how
        // many were really produced.
        const int capacity = swr_get_out_samples(m.resampler.get(), frame->nb_samples);
        std::vector<int16_t> converted(size_t(std::max(0, capacity)) * kChannels);
        uint8_t *out[1] = {reinterpret_cast<uint8_t *>(converted.data())};
        const int produced =
            swr_convert(m.resampler.get(), out, capacity,
                        const_cast<const uint8_t **>(frame->extended_data), frame->nb_samples);
        if (produced <= 0)
            return;
        m.audioSinceSeek += produced;
        int64_t stamp = frame->best_effort_timestamp != AV_NOPTS_VALUE
                            ? frame->best_effort_timestamp
                            : frame->pts;
        qint64 skip = 0;
        qint64 gap = 0;
        if (stamp != AV_NOPTS_VALUE) {
            // The first sound after a positioning starts exactly at the wanted time; later on
            // only a real hole in the source is filled.
            const double time = m.audio.seconds(stamp, m.audioStream->time_base);
            const double tolerance = m.audioAligned ? kAudioGapTolerance : kAudioAlignTolerance;
            // If 5.0 is wanted and 1024 converted frames start at 4.99, 480 are skipped and 544
            // kept. Later on, sound due at 7.0 but stamped 7.25 gets 12000 frames of silence
            // before it, while one stamped 7.05 is simply appended.
            if (!m.audioAligned && time < m.audioNext)
                skip = qint64(std::llround((m.audioNext - time) * kRate));
            else if (time > m.audioNext + tolerance)
                gap = qint64(std::llround((time - m.audioNext) * kRate));
        }
        if (skip >= produced)
            return; // wholly before the wanted time
        m.audioAligned = true;
        m.decoded.assign(size_t(gap) * kChannels, 0);
        m.decoded.insert(m.decoded.end(), converted.begin() + size_t(skip) * kChannels,
                         converted.begin() + size_t(produced) * kChannels);
        m.decodedUsed = 0;
        // Counts what was put into decoded, filling included, so the next frame is compared with
        // the time at which its sound will really follow.
        m.audioNext += double(gap + produced - skip) / kRate;
    };
    // Tops the ring up from the first source that applies: leading silence, sound already decoded,
    // a newly decoded piece, the looped file from its start, and last plain silence. The room is
    // worked out anew on each pass, since the output may be reading meanwhile.
    auto fillSound = [&]() {
        while (m.written < m.limit && !*m.abort) {
            int room = std::min(m_ring->freeFrames(), kQueuedFrames - m_ring->queuedFrames());
            room = int(std::min<qint64>(room, m.limit - m.written));
            if (room <= 0)
                return;
            int put = 0;
            const size_t decodedFrames = m.decoded.size() / kChannels;
            if (m.leadingSilence > 0) {
                put = m_ring->write(nullptr, int(std::min<qint64>(room, m.leadingSilence)));
                m.leadingSilence -= put;
            } else if (m.decodedUsed < decodedFrames) {
                const int frames = int(std::min<size_t>(room, decodedFrames - m.decodedUsed));
                put = m_ring->write(m.decoded.data() + m.decodedUsed * kChannels, frames);
                m.decodedUsed += size_t(put);
            } else if (m.audioDecoder && !m.audioDone) {
                decodeSound();
                // The call may have added nothing, for instance when a piece lay wholly before the
                // wanted time; the next pass then decodes again or sees audioDone.
                continue;
            } else if (m.audioDecoder && s.addedAudio && live.loopAudio && m.audioSinceSeek > 0) {
                seekSound(0); // the added file is over: it starts again from its beginning
                continue;
            } else if (!std::isfinite(m.end) && !m.videoDecoder) {
                m.soundDone = true; // an open end without a picture: the sound ends it
                return;
            } else {
                put = m_ring->write(nullptr, room); // silence keeps the clock going to the end
            }
            m.written += put;
            if (put == 0)
                return;
        }
    };

    // --- set-up

    auto prepare = [&](double seconds) {
        if (m.videoDecoder)
            seekVideo(seconds);
        startSound(seconds);
        m.resyncSound = false;
        m.restart = false;
    };

    const bool opened = [&]() {
        if (!s.videoPath.isEmpty() && !openVideo())
            return false;
        if (!s.audioPath.isEmpty() && s.audioStreamId >= 0)
            openAudio();
        if (!m.videoDecoder && !m.audioDecoder) {
            if (reason.isEmpty())
                reason = QStringLiteral("the source has neither a picture nor a sound to play");
            return false;
        }
        // The range end is the smaller of start plus length and the source's length: a start of 10
        // with a length of 5 ends at 12 in a source of 12 s. If that leaves nothing after the
        // start, the end is treated as open.
        double length = s.duration;
        if (length <= 0) {
            const AVFormatContext *format = m.videoDecoder ? m.video.format() : m.audio.format();
            if (format->duration > 0)
                length = format->duration / double(AV_TIME_BASE);
        }
        if (s.length > 0)
            m.end = s.start + s.length;
        if (length > 0)
            m.end = std::min(m.end, length);
        if (m.end <= s.start)
            m.end = std::numeric_limits<double>::infinity();
        return true;
    }();
    if (!opened) {
        m.failure = reason.isEmpty() ? QStringLiteral("the source cannot be played") : reason;
        Log(kLogCategory, Scribbit::Error, "preview cannot play: %s", qPrintable(m.failure));
    } else {
        if (m.videoDecoder)
            buildPicture(live.picture);
        m.output = FfPreviewOutput::create(m_ring);
        // Paused before prepare starts the first generation, so sound can be queued ahead without
        // being heard before the first play.
        m.output->setPaused(true);
        prepare(s.start);
    }

    auto report = [](const std::function<void()> &what) {
        if (what)
            what();
    };
    auto reportStopped = [&](bool atEnd, bool answersStop) {
        if (m_reports.stopped)
            m_reports.stopped(atEnd, answersStop, m.failure);
    };
    auto pauseOutput = [&]() {
        if (m.output)
            m.output->setPaused(true);
    };
    // Keeps a target inside the range and short of its end, so there is still a picture to show.
    // With an end of 10 and 0.04 s per picture the latest target is 9.98, which the picture at
    // 9.96 covers.
    auto clampPosition = [&](double seconds) {
        double latest = m.end;
        if (std::isfinite(latest))
            latest -= m.videoDecoder ? m.frameDuration / 2 : 0.01;
        return std::max(s.start, std::min(seconds, latest));
    };

    auto handleCommand = [&](const Command &command) {
        if (!m.failure.isEmpty()) {
            // Nothing plays; a start or a stop is answered with the stop report.
            if (command.kind == Command::Play || command.kind == Command::Stop)
                reportStopped(false, command.kind == Command::Stop);
            return;
        }
        switch (command.kind) {
        case Command::Play:
            if (m.mode == Media::Mode::Playing)
                return;
            // After a stop or the end the range is prepared again. A first play finds it prepared
            // already, and a seek while idle clears restart, so play goes on from the seek target.
            if (m.mode == Media::Mode::Idle && m.restart)
                prepare(s.start);
            if (m.resyncSound) {
                // After a step the sound resumes where the picture after the shown one is due. The
                // argument is worked out before startSound raises the generation, so clock() still
                // reads the old run.
                startSound(m.last ? m.lastTime + m.frameDuration : clock());
                m.resyncSound = false;
            }
            m.output->setPaused(false);
            // Time spent paused must not count as a stall of the device.
            m.clockMovedAt = nowSeconds();
            m.mode = Media::Mode::Playing;
            report(m_reports.started);
            if (m.lastProgress < 0)
                reportFrame(m.base);
            return;
        case Command::Pause:
            if (m.mode != Media::Mode::Playing)
                return;
            pauseOutput();
            m.mode = Media::Mode::Paused;
            report(m_reports.paused);
            return;
        case Command::Stop:
            pauseOutput();
            m.mode = Media::Mode::Idle;
            m.restart = true;
            reportStopped(false, true);
            return;
        case Command::Seek: {
            const double target = clampPosition(command.seconds);
            if (m.videoDecoder)
                seekVideo(target);
            startSound(target);
            m.resyncSound = false;
            m.restart = false;
            // While playing, the pending picture is left to playStep, which shows it when the
            // clock reaches it; otherwise it has to be shown here.
            if (m.mode != Media::Mode::Playing && m.pending)
                present();
            reportFrame(target);
            return;
        }
        case Command::Step:
            if (!m.videoDecoder)
                return;
            // A step while playing first becomes a pause, with its report; a step while idle does
            // nothing.
            if (m.mode == Media::Mode::Playing) {
                pauseOutput();
                m.mode = Media::Mode::Paused;
                report(m_reports.paused);
            } else if (m.mode != Media::Mode::Paused) {
                return;
            }
            if (!m.pending)
                decodeTo(m.last ? m.lastTime + m.frameDuration : s.start);
            if (m.pending) {
                present();
                m.resyncSound = true;
            }
            return;
        case Command::Snap:
            if (m.last && m_reports.snapshot) {
                const QImage image =
                    toImage(m.last.get(), QSize(m.last->width, m.last->height), &m.snapshotScaler);
                if (!image.isNull())
                    m_reports.snapshot(image, m.lastTime);
            }
            return;
        case Command::Live: {
            FfPreviewLive changed;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                if (!m_liveChanged)
                    return;
                changed = m_live;
                m_liveChanged = false;
            }
            // The old delay has to be compared before live is replaced. A moved delay restarts the
            // sound at the present clock while playing; otherwise the restart waits for the next
            // play.
            const bool soundMoved = changed.audioDelay != live.audioDelay;
            live = changed;
            if (m.videoDecoder) {
                buildPicture(live.picture);
                if (m.mode != Media::Mode::Playing)
                    renderLast(); // a still picture shows the change at once
            }
            if (soundMoved && m.audioDecoder) {
                if (m.mode == Media::Mode::Playing)
                    startSound(clock());
                else
                    m.resyncSound = true;
            }
            return;
        }
        }
    };

    // The condition is tested under the lock, so a command posted just after run() found the queue
    // empty ends the wait at once instead of being slept through.
    auto waitFor = [&](int milliseconds) {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_wake.wait_for(lock, std::chrono::milliseconds(std::max(0, milliseconds)),
                        [this] { return m_quit || !m_commands.empty(); });
    };

    // One round of playback: queue sound, show or drop at most one picture, check for the end,
    // then sleep briefly. After dealing with a picture it returns without sleeping, so commands
    // get their turn and the next picture can catch up.
    auto playStep = [&]() {
        fillSound();
        // Standing still counts against a device only when it is ready and the ring holds sound;
        // with an empty ring it has nothing to play. The silent output begins unpaused and takes a
        // new generation from the last known clock, so playback goes on from about the same place.
        if (m.output->failed() ||
            (!m.output->isSilent() && m.output->ready() && m_ring->queuedFrames() > 0 &&
             nowSeconds() - m.clockMovedAt > kStalledDevice)) {
            Log(kLogCategory, Scribbit::Error, "the sound device does not play: going on silently");
            const double at = m.lastClock;
            m.output = FfPreviewOutput::createSilent(m_ring);
            startSound(at);
            fillSound();
        }
        const double now = clock();
        if (now != m.lastClock) {
            m.lastClock = now;
            m.clockMovedAt = nowSeconds();
        }
        double wait = kMaxWaitMs / 1000.0;
        if (m.videoDecoder) {
            // With minus infinity as the target any picture within the range fits, so this takes
            // the next one.
            if (!m.pending && !m.videoDone)
                decodeTo(-std::numeric_limits<double>::infinity());
            if (m.pending) {
                if (m.pendingTime <= now + 0.002) {
                    // At a clock of 2.00 a picture of 1.92 lasting 0.04 s is late and is dropped,
                    // unless nothing has been shown for 0.25 s. A machine that is too slow thus
                    // still shows some movement.
                    const bool late = now - m.pendingTime > m.frameDuration;
                    if (late && nowSeconds() - m.lastShownAt < kMaxFrameGap)
                        m.pending.reset(); // its successor is due already
                    else
                        present();
                    return;
                }
                wait = std::min(wait, m.pendingTime - now);
            }
        }
        if (!m.videoDecoder)
            reportFrame(now);
        // Three ways to end: the clock reaches a known end; with an open end, the last picture has
        // had its full time; or the sound is over. For the last an empty ring is not enough, as
        // the device may still hold frames, so the clock must also reach all that was written.
        const bool ended = now >= m.end - kEndTolerance ||
                           (!std::isfinite(m.end) && m.videoDecoder && m.videoDone && !m.pending &&
                            now >= m.lastTime + m.frameDuration) ||
                           (m.soundDone && m_ring->queuedFrames() == 0 &&
                            now >= m.base + double(m.written) / kRate - kEndTolerance);
        if (ended) {
            pauseOutput();
            m.mode = Media::Mode::Idle;
            m.restart = true;
            reportStopped(true, false);
            return;
        }
        // Rounded up so that the sleep does not end before the picture is due: 3.4 ms become 4.
        waitFor(int(std::ceil(wait * 1000)));
    };

    // Commands go before playback, one on each pass, and are handled without the lock held, so
    // that reports and decoding do not block callers who post.
    for (;;) {
        Command command{Command::Play};
        bool have = false;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_quit)
                break;
            if (!m_commands.empty()) {
                command = m_commands.front();
                m_commands.pop_front();
                have = true;
            }
        }
        if (have) {
            handleCommand(command);
            continue;
        }
        if (m.failure.isEmpty() && m.mode == Media::Mode::Playing) {
            playStep();
            continue;
        }
        // After a stop or the end the next play prepares the range again, so sound queued now
        // would be thrown away.
        if (m.failure.isEmpty() && !m.restart)
            fillSound(); // ready to start at once
        waitFor(kIdleWaitMs);
    }
    // FFmpeg's objects and the output go on this thread, before the owner's wait ends.
    m_media.reset();
}
