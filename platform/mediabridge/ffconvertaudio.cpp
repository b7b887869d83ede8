/*
 * Decodes one audio stream and re-encodes it at a fixed sample rate, lining it up with the wanted
 * start, length, delay and padding. Everything happens in one call of run(), as a chain of
 * lambdas: a decoded frame is placed in time, resampled to the encoder's format, trimmed and
 * scaled, then queued in a FIFO that hands the encoder frames of the size it wants. Silence enters
 * the same FIFO, so sound and silence join at exact sample positions. Pausing, stopping and
 * failure reasons go through the shared FfControl, and duration() has a result once run() has
 * succeeded.
 */
#include "ffconvertaudio.h"

#include "ffmediaprobe.h"

#include <QFileInfo>

#include <scribbit.h>

extern "C" {
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libavutil/samplefmt.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cmath>

namespace {

// At 48 kHz this is 4800 samples; smaller differences between a timestamp and the expected time
// are taken as rounding and add no silence.
constexpr double kGapTolerance = 0.1; // seconds of missing source audio filled with silence

struct SwrDeleter
{
    void operator()(SwrContext *context) const { swr_free(&context); }
};
struct FifoDeleter
{
    void operator()(AVAudioFifo *fifo) const { av_audio_fifo_free(fifo); }
};

// Scales in place. Planar data has one buffer per channel, packed data a single interleaved one:
// 1152 stereo samples are two planes of 1152 values or one plane of 2304.
void scaleSamples(uint8_t **data, int count, int channels, AVSampleFormat format, double gain)
{
    const bool planar = av_sample_fmt_is_planar(format);
    const int planes = planar ? channels : 1;
    const int perPlane = planar ? count : count * channels;
    for (int plane = 0; plane < planes; ++plane) {
        // Folding planar formats onto their packed twins lets each case serve both layouts.
        // Results are clamped because a gain above 1 would otherwise wrap the integers: 20000 at
        // gain 2.0 gives 40000, stored as 32767.
        switch (av_get_packed_sample_fmt(format)) {
        case AV_SAMPLE_FMT_S16: {
            auto *samples = reinterpret_cast<int16_t *>(data[plane]);
            for (int i = 0; i < perPlane; ++i)
                samples[i] = int16_t(std::clamp(std::lround(samples[i] * gain), -32768L, 32767L));
            break;
        }
        case AV_SAMPLE_FMT_S32: {
            auto *samples = reinterpret_cast<int32_t *>(data[plane]);
            for (int i = 0; i < perPlane; ++i)
                samples[i] = int32_t(std::clamp<double>(samples[i] * gain, INT32_MIN, INT32_MAX));
            break;
        }
        case AV_SAMPLE_FMT_FLT: {
            auto *samples = reinterpret_cast<float *>(data[plane]);
            for (int i = 0; i < perPlane; ++i)
                samples[i] = float(std::clamp(samples[i] * gain, -1.0, 1.0));
            break;
        }
        case AV_SAMPLE_FMT_DBL: {
            auto *samples = reinterpret_cast<double *>(data[plane]);
            for (int i = 0; i < perPlane; ++i)
                samples[i] = std::clamp(samples[i] * gain, -1.0, 1.0);
            break;
        }
        default:
            break;
        }
    }
}

} // namespace

// Settings and control are kept as references, so both must outlive the converter.
FfAudioConverter::FfAudioConverter(const FfConvertSettings &settings,
                                   FfControl &control,
                                   std::function<void(double)> progress)
    : m_settings(settings), m_control(control), m_progress(std::move(progress))
{
}

// Stays 0 until run() succeeds. The count is in whole encoder frames, so it can exceed the length
// asked for: 48000 samples in frames of 1152 take 42 frames, 48384 samples or 1.008 s.
double FfAudioConverter::duration() const
{
    return m_samplesWritten / double(DvdLimits::kAudioSampleRate);
}

bool FfAudioConverter::run()
{
    const FfConvertSettings &s = m_settings;
    const int rate = DvdLimits::kAudioSampleRate;
    QString reason;
    // Returns false so that a caller can report and leave in one statement. The control keeps the
    // first reason and ignores those that come after a failure or a stop.
    auto failWith = [this](const QString &why) {
        m_control.fail(why);
        return false;
    };

    FfSource source;
    AVStream *stream = nullptr;
    FfCodecPtr decoder;
    // A negative stream id means there is no source to open: stream stays null and the output is
    // made of silence alone.
    if (s.audioStreamId >= 0) {
        if (!source.open(s.inputPath, &reason, &m_control))
            return failWith(reason);
        stream = source.stream(s.audioStreamId, AVMEDIA_TYPE_AUDIO, &reason);
        if (!stream)
            return failWith(reason);
        // The demuxer can then drop packets of the other streams itself, which spares the read
        // loop from handling video data.
        for (unsigned i = 0; i < source.format()->nb_streams; ++i) {
            if (int(i) != stream->index)
                source.format()->streams[i]->discard = AVDISCARD_ALL;
        }
        decoder = openDecoder(stream, 1, &reason);
        if (!decoder)
            return failWith(reason);
    } else if (s.length <= 0 && s.audioDelay <= 0 && s.audioPadding <= 0) {
        return failWith(
            QStringLiteral("no audio stream is chosen and no length of silence is asked for"));
    }

    const AVCodec *codec = avcodec_find_encoder_by_name(s.audioCodec.constData());
    if (!codec)
        return failWith(
            QStringLiteral("this FFmpeg has no %1 encoder").arg(QString::fromUtf8(s.audioCodec)));
    FfCodecPtr encoder(avcodec_alloc_context3(codec));
    AVCodecContext *e = encoder.get();
    AVChannelLayout layout;
    av_channel_layout_default(&layout, s.audioChannels);
    // An encoder without a layout list states no restriction, so the layout is accepted. A list
    // ends with an entry of zero channels.
    bool layoutSupported = !codec->ch_layouts;
    for (const AVChannelLayout *known = codec->ch_layouts; known && known->nb_channels; ++known)
        layoutSupported = layoutSupported || av_channel_layout_compare(known, &layout) == 0;
    if (!layoutSupported) {
        Log("Discwright", Scribbit::Information,
            "%d audio channels not possible with %s, using stereo", s.audioChannels, codec->name);
        av_channel_layout_uninit(&layout);
        av_channel_layout_default(&layout, 2);
    }
    // From here on the channel count must be taken from the encoder context, not from the
    // settings, because the stereo fallback may have changed it.
    av_channel_layout_copy(&e->ch_layout, &layout);
    av_channel_layout_uninit(&layout);
    e->sample_rate = rate;
    e->sample_fmt = codec->sample_fmts ? codec->sample_fmts[0] : AV_SAMPLE_FMT_S16;
    e->bit_rate = dvdAudioBitRate(s.audioCodec, s.audioBitRate, e->ch_layout.nb_channels);
    // One tick is one sample, so the running sample count serves directly as the frame timestamp.
    e->time_base = AVRational{1, rate};
    int result = avcodec_open2(e, codec, nullptr);
    if (result < 0)
        return failWith(QStringLiteral("cannot open the %1 encoder: %2")
                            .arg(QString::fromUtf8(codec->name), ffErrorText(result)));
    const int channels = e->ch_layout.nb_channels;
    // The frame size is known only after the encoder is opened; 0 means it sets no fixed size, and
    // then 1152 is used.
    const int frameSize = e->frame_size > 0 ? e->frame_size : 1152;
    // A volume of 256 leaves the sound unchanged and 128 halves it. 256 / 256.0 is exactly 1.0, so
    // the later comparison with 1.0 reliably skips the scaling.
    const double gain = s.volume / 256.0;

    // Each return before commit() lets the destructor remove the partial file, so the error and
    // stop paths below need no cleanup of it.
    FfOutputFile output;
    if (!output.open(s.outputPath, &reason))
        return failWith(reason);
    {
        const double sourceLength =
            stream && source.format()->duration > 0
                ? source.format()->duration / double(AV_TIME_BASE) - s.start
                : 0.0;
        const double expected =
            (s.length > 0 ? s.length : sourceLength) + s.audioDelay + s.audioPadding;
        // For 600 s at 192000 bit/s the estimate is 14.4 million bytes, and the limit 21.6 million
        // plus 4 MiB. When neither a length nor a source duration is known and no delay or padding
        // is set, the result is 0 and no limit applies.
        output.setLimit(ffOutputLimit(expected, e->bit_rate),
                        QStringLiteral("\"%1\" grows far past its estimated size: its timing "
                                       "is damaged")
                            .arg(QFileInfo(s.inputPath).fileName()));
    }
    // Four frames is just the starting capacity; the FIFO grows by itself when a write needs more.
    std::unique_ptr<AVAudioFifo, FifoDeleter> fifo(
        av_audio_fifo_alloc(e->sample_fmt, channels, frameSize * 4));
    FfFramePtr encodeFrame(av_frame_alloc());
    // Used both for packets read from the source and for those from the encoder. That works
    // because the source packet has already been sent to the decoder, and its stream index
    // checked, before encoding can overwrite it.
    FfPacketPtr packet(av_packet_alloc());
    int64_t samplesEncoded = 0;
    int lastSecond = -1;

    // Takes packets until the encoder wants more input (EAGAIN) or is fully flushed (EOF).
    // Emptying it after each frame is what lets the next avcodec_send_frame() be accepted.
    auto drainPackets = [&]() {
        for (;;) {
            const int got = avcodec_receive_packet(e, packet.get());
            if (got == AVERROR(EAGAIN) || got == AVERROR_EOF)
                return true;
            if (got < 0)
                return failWith(QStringLiteral("audio encoding failed: %1").arg(ffErrorText(got)));
            const bool written = output.write(packet->data, size_t(packet->size), &reason);
            av_packet_unref(packet.get());
            if (!written)
                return failWith(reason);
        }
    };
    // Encodes every whole frame in the queue (and, at the end, the rest padded with silence).
    auto encodeQueued = [&](bool final) {
        while (av_audio_fifo_size(fifo.get()) >= frameSize ||
               (final && av_audio_fifo_size(fifo.get()) > 0)) {
            // The encoder may still hold a reference to the previous buffer, so each frame gets a
            // fresh one instead of being overwritten.
            av_frame_unref(encodeFrame.get());
            encodeFrame->nb_samples = frameSize;
            encodeFrame->format = e->sample_fmt;
            encodeFrame->sample_rate = rate;
            av_channel_layout_copy(&encodeFrame->ch_layout, &e->ch_layout);
            if (av_frame_get_buffer(encodeFrame.get(), 0) < 0)
                return failWith(QStringLiteral("out of memory for audio"));
            const int queued = av_audio_fifo_read(
                fifo.get(), reinterpret_cast<void **>(encodeFrame->data), frameSize);
            // A short read happens only in the final call: with 500 samples left and frames of
            // 1152, the other 652 become silence.
            if (queued < frameSize)
                av_samples_set_silence(encodeFrame->data, queued, frameSize - queued, channels,
                                       e->sample_fmt);
            encodeFrame->pts = samplesEncoded;
            samplesEncoded += frameSize;
            const int sent = avcodec_send_frame(e, encodeFrame.get());
            if (sent < 0)
                return failWith(QStringLiteral("audio encoding failed: %1").arg(ffErrorText(sent)));
            if (!drainPackets())
                return false;
            // Reports progress at most once per encoded second, however small the frames are.
            const int second = int(samplesEncoded / rate);
            if (second != lastSecond && m_progress) {
                lastSecond = second;
                m_progress(double(samplesEncoded) / rate);
            }
        }
        return true;
    };
    // Encoding straight after each write leaves less than one frame in the queue between calls, so
    // memory use does not grow with the length.
    auto queueSamples = [&](uint8_t **data, int count) {
        if (av_audio_fifo_write(fifo.get(), reinterpret_cast<void **>(data), count) < count)
            return failWith(QStringLiteral("out of memory for audio"));
        return encodeQueued(false);
    };
    // Writes one silent buffer repeatedly: 48000 samples with frames of 1152 go out as five chunks
    // of 9216 and one of 1920. A count of zero or less writes nothing. Checking the control per
    // chunk lets a long silence be paused or stopped; a stop returns false without a failure
    // reason.
    auto queueSilence = [&](int64_t count) {
        uint8_t **silence = nullptr;
        const int chunk = frameSize * 8;
        if (av_samples_alloc_array_and_samples(&silence, nullptr, channels, chunk, e->sample_fmt,
                                               0) < 0)
            return failWith(QStringLiteral("out of memory for audio"));
        av_samples_set_silence(silence, 0, chunk, channels, e->sample_fmt);
        bool ok = true;
        while (ok && count > 0 && m_control.wait()) {
            const int now = int(std::min<int64_t>(count, chunk));
            ok = queueSamples(silence, now);
            count -= now;
        }
        av_freep(&silence[0]);
        av_freep(&silence);
        return ok && !m_control.ending();
    };

    const int64_t lead = std::llround(s.audioDelay * rate);
    // -1 means no fixed length: the source is then taken to its end and no silence is added to
    // fill it up.
    const int64_t content = s.length > 0 ? std::llround(s.length * rate) : -1;
    const int64_t trail = std::llround(s.audioPadding * rate);
    int64_t contentDone = 0;
    bool ok = queueSilence(lead);

    if (ok && stream) {
        // The seek may land before the start, so the surplus is cut later, sample by sample,
        // through skip.
        source.seek(s.start);
        std::unique_ptr<SwrContext, SwrDeleter> resampler;
        AVChannelLayout inputLayout{};
        int inputRate = 0;
        int inputFormat = -1;
        int64_t skip = 0;     // output samples before the trimmed part
        double nextTime = -1; // source time where the next frame should start
        uint8_t **converted = nullptr;
        int convertedCapacity = 0;
        bool sawAudio = false;
        double jumpShift = 0; // seconds of timestamp jumps left out so far

        // Drops samples before the trim point first, then caps the rest to the wanted length; the
        // other order would count dropped samples as content. With skip at 500, a block of 1152
        // yields 652 samples from offset 500.
        auto takeSamples = [&](uint8_t **data, int count) {
            int offset = 0;
            if (skip > 0) {
                const int skipped = int(std::min<int64_t>(skip, count));
                skip -= skipped;
                offset = skipped;
                count -= skipped;
            }
            if (content >= 0)
                count = int(std::min<int64_t>(count, content - contentDone));
            if (count <= 0)
                return true;
            uint8_t *shifted[AV_NUM_DATA_POINTERS] = {};
            const int bytes = av_get_bytes_per_sample(e->sample_fmt);
            const bool planar = av_sample_fmt_is_planar(e->sample_fmt);
            // In packed data one sample spans all channels, so the byte offset is multiplied by
            // the channel count; in planar data each plane moves by the plain sample offset.
            for (int plane = 0; plane < (planar ? channels : 1); ++plane)
                shifted[plane] = data[plane] + size_t(offset) * bytes * (planar ? 1 : channels);
            if (gain != 1.0)
                scaleSamples(shifted, count, channels, e->sample_fmt, gain);
            contentDone += count;
            return queueSamples(shifted, count);
        };
        // A null frame flushes the samples the resampler still holds back. The output buffer is
        // kept between calls and replaced only when a larger one is needed.
        auto convert = [&](const AVFrame *frame) {
            const int incoming = frame ? frame->nb_samples : 0;
            const int capacity = swr_get_out_samples(resampler.get(), incoming) + 32;
            if (capacity > convertedCapacity) {
                if (converted) {
                    av_freep(&converted[0]);
                    av_freep(&converted);
                }
                if (av_samples_alloc_array_and_samples(&converted, nullptr, channels, capacity,
                                                       e->sample_fmt, 0) < 0)
                    return failWith(QStringLiteral("out of memory for audio"));
                convertedCapacity = capacity;
            }
            const int produced = swr_convert(
                resampler.get(), converted, capacity,
                frame ? const_cast<const uint8_t **>(frame->extended_data) : nullptr, incoming);
            if (produced < 0)
                return failWith(
                    QStringLiteral("resampling the audio failed: %1").arg(ffErrorText(produced)));
            return takeSamples(converted, produced);
        };
        auto takeFrame = [&](AVFrame *frame) {
            // The sample rate, format or layout may change in mid-stream. The old resampler is
            // flushed before it is replaced, or its last samples would be lost.
            if (!resampler || frame->sample_rate != inputRate || frame->format != inputFormat ||
                av_channel_layout_compare(&frame->ch_layout, &inputLayout) != 0) {
                if (resampler && !convert(nullptr))
                    return false;
                SwrContext *context = nullptr;
                if (swr_alloc_set_opts2(&context, &e->ch_layout, e->sample_fmt, rate,
                                        &frame->ch_layout, AVSampleFormat(frame->format),
                                        frame->sample_rate, 0, nullptr) < 0 ||
                    swr_init(context) < 0) {
                    swr_free(&context);
                    return failWith(QStringLiteral("cannot resample the audio"));
                }
                resampler.reset(context);
                av_channel_layout_uninit(&inputLayout);
                av_channel_layout_copy(&inputLayout, &frame->ch_layout);
                inputRate = frame->sample_rate;
                inputFormat = frame->format;
            }
            const int64_t stamp = frame->best_effort_timestamp;
            double time = stamp != AV_NOPTS_VALUE
                              ? source.seconds(stamp, stream->time_base) - jumpShift
                              : nextTime;
            // A jump of the timestamps is joined over, as the video is, not filled with silence.
            if (sawAudio && stamp != AV_NOPTS_VALUE &&
                time - nextTime > FfMediaProbe::kTimestampJumpSeconds) {
                // The shift stays in force for later timestamps. If 10.0 s is expected and 5000.0
                // s arrives, 4990 s is taken off, and a following stamp of 5000.024 s becomes
                // 10.024 s.
                jumpShift += time - nextTime;
                time = nextTime;
            }
            if (!sawAudio) {
                sawAudio = true;
                // Silence where the source has no sound yet, or drop what lies before the trim.
                const double offset = (stamp != AV_NOPTS_VALUE ? time : s.start) - s.start;
                // With a start of 10 s, a first frame at 10.2 s is preceded by 9600 samples of
                // silence, while one at 9.5 s sets skip to 24000. The silence counts as content,
                // so it uses up part of the wanted length.
                if (offset > 0) {
                    const int64_t silence = std::llround(offset * rate);
                    const int64_t allowed = content >= 0 ? std::min(silence, content) : silence;
                    if (!queueSilence(allowed))
                        return false;
                    contentDone += allowed;
                } else {
                    skip = std::llround(-offset * rate);
                }
            } else if (stamp != AV_NOPTS_VALUE && time - nextTime > kGapTolerance) {
                int64_t silence = std::llround((time - nextTime) * rate);
                if (content >= 0)
                    silence = std::min(silence, content - contentDone);
                if (silence > 0 && skip < silence) {
                    // The part of the gap that lies before the trim point is not written: with
                    // 24000 samples still to skip, a gap of 30000 gives 6000 samples of silence.
                    silence -= skip;
                    skip = 0;
                    if (!queueSilence(silence))
                        return false;
                    contentDone += silence;
                }
            }
            // Measured at the frame's own rate in source time, independent of how many samples the
            // resampler has released so far.
            nextTime = (stamp != AV_NOPTS_VALUE ? time : nextTime) +
                       double(frame->nb_samples) / frame->sample_rate;
            return convert(frame);
        };
        // Shared by errors from sending packets and receiving frames. The 101st error ends the
        // conversion only if no frame has been decoded yet.
        int decodeErrors = 0;
        auto receiveAll = [&]() {
            FfFramePtr frame(av_frame_alloc());
            for (;;) {
                const int got = avcodec_receive_frame(decoder.get(), frame.get());
                if (got == AVERROR(EAGAIN) || got == AVERROR_EOF)
                    return true;
                // Damaged frames are left out (the gap becomes silence); a stream that never
                // decodes is not.
                if (got < 0 && ++decodeErrors > 100 && !sawAudio)
                    return failWith(
                        QStringLiteral("decoding the audio failed: %1").arg(ffErrorText(got)));
                if (got < 0)
                    return true;
                const bool taken = takeFrame(frame.get());
                av_frame_unref(frame.get());
                if (!taken)
                    return false;
            }
        };

        while (ok && m_control.wait() && (content < 0 || contentDone < content)) {
            const int read = av_read_frame(source.format(), packet.get());
            // Ending is tested before the error branch because a stop interrupts the read, and
            // that must not be reported as a damaged source.
            if (read == AVERROR_EOF || m_control.ending())
                break;
            if (read < 0) {
                // Damaged data at the end of a file: what came before still makes the sound.
                if (!sawAudio)
                    ok = failWith(
                        QStringLiteral("reading the source failed: %1").arg(ffErrorText(read)));
                break;
            }
            if (packet->stream_index == stream->index) {
                const int sent = avcodec_send_packet(decoder.get(), packet.get());
                if (sent < 0 && sent != AVERROR(EAGAIN) && ++decodeErrors > 100 && !sawAudio)
                    ok = failWith(QStringLiteral("the audio stream cannot be decoded: %1")
                                      .arg(ffErrorText(sent)));
                if (ok)
                    ok = receiveAll();
            }
            av_packet_unref(packet.get());
        }
        if (ok && !m_control.ending() && (content < 0 || contentDone < content)) {
            // A null packet makes the decoder release its delayed frames; only after those have
            // passed through can the resampler be flushed. Both are skipped once the wanted length
            // is reached.
            avcodec_send_packet(decoder.get(), nullptr);
            ok = receiveAll();
            if (ok && resampler)
                ok = convert(nullptr);
        }
        if (ok && !sawAudio && !m_control.ending())
            ok = failWith(QStringLiteral("no sound could be decoded from the source"));
        // Raw buffers are freed here, which is why failures in this block set ok instead of
        // returning from run().
        if (converted) {
            av_freep(&converted[0]);
            av_freep(&converted);
        }
        av_channel_layout_uninit(&inputLayout);
    }
    // Without a source contentDone is still 0, so this writes the whole requested length as
    // silence.
    if (ok && content > contentDone)
        ok = queueSilence(content - contentDone); // the source ended early
    if (ok)
        ok = queueSilence(trail);
    // Must follow the last queued samples, since it pads an incomplete frame; sound queued later
    // would come after that padding.
    if (ok && !m_control.ending())
        ok = encodeQueued(true);
    if (ok && !m_control.ending()) {
        // A null frame starts the encoder's flush, and the drain then collects the packets it was
        // holding back.
        avcodec_send_frame(e, nullptr);
        ok = drainPackets();
    }
    if (!ok || m_control.ending())
        return false;
    if (!output.commit(&reason))
        return failWith(reason);
    // Set only after the file has been closed without error, so a failed or stopped run leaves
    // duration() unchanged.
    m_samplesWritten = samplesEncoded;
    return true;
}
