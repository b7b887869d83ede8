#include "ffconvertvideo.h"

#include "ffconvertpicture.h"
#include "ffcpucount.h"

#include "ffmediaprobe.h"

#include <scribbit.h>

#include <QFileInfo>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavfilter/avfilter.h>
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavutil/opt.h>
}

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kMainProfile = 4;
constexpr int kMainLevel = 8;
// No B pictures unless the options ask for them (up to two): the quality at DVD rates is the
// same, and each encoder then hands over its GOP as soon as the last picture is in.
constexpr int kDefaultBFrames = 0;
constexpr int kMaxBFrames = 2;
constexpr int kNoSceneCut = 1000000000; // closed GOPs need fixed GOP boundaries
constexpr int kEncoderGopSpan = 600;    // longer than any GOP: the I pictures are forced
// A title's GOPs are dealt to a fixed number of encoder lanes (GOP g to lane g % lanes), each
// with its own encoder and rate control; how many lanes are coded at once follows the CPUs.
// The lane count never does, so the stream is the same bytes whatever the machine.
constexpr int kEncoderLanes = 8;
// Each encoder codes every n-th GOP of the title and knows nothing of the GOPs between, so each
// has to stay near the asked rate from its first picture on: with FFmpeg's default tolerance
// (4 Mbit, a GOP's worth of bits and more) each one spends far above the rate at its start, and
// the joined stream empties the decoder buffer it declares. A tolerance of four pictures' bits,
// a third of the buffer as the assumed start, and an average kept under the peak leave room for
// the other encoders' GOPs. A tighter tolerance starves the pictures after every I picture (the
// I picture alone puts the encoder over it) and costs about 0.3 dB at DVD rates.
constexpr double kRateToleranceFrames = 4;
// An encoder's rate control starts cold: it knows nothing of the pictures yet, spends too little
// on its first pictures and then catches up. With eight lanes every lane's start would pay that,
// and the catching-up of all of them at once shows in the joined stream. Before its first GOP
// each lane codes the GOP before it (lane 0 its own) and drops what comes out: the first round
// learns the pictures, the second evens out what the first spent too little, so the lane's own
// GOPs start at the asked rate (SD 4:3: 51.14 to 51.43 dB at the same bits).
constexpr int kWarmupRounds = 2;
constexpr int kInitialBufferDivisor = 3;
constexpr double kAverageOfPeak = 0.95;
// Data ending this much before the file's own length is a cut-off file, not a rounding.
constexpr double kShortDataTolerance = 1.0;

// Decoder threads, one per CPU. A decoder that splits each picture into slices among its threads
// (MPEG-2) waits for the slowest of them at every picture: past twelve they cost more than they
// give while the encoders keep the other CPUs busy (an SD title on 15 CPUs, medians of 6: alone
// 0.92 s with 8 threads, 0.86 s with 12, 0.88 s with 15; two titles at once 1.23, 1.22 and
// 1.28 s).
int decoderThreadCount(const AVStream *stream, int cores)
{
    constexpr int kMostFrameThreads = 16;
    constexpr int kMostSliceThreads = 12;
    const AVCodec *codec = avcodec_find_decoder(stream->codecpar->codec_id);
    const bool frameThreads = codec && (codec->capabilities & AV_CODEC_CAP_FRAME_THREADS);
    return std::min(cores, frameThreads ? kMostFrameThreads : kMostSliceThreads);
}

// Writes the GOP's own time code (from its first frame's number in the whole stream) into its
// GOP header: each encoder counts only the frames it was given.
void writeGopTimeCode(std::string &gop, int64_t firstFrame, int framesPerSecond)
{
    const size_t header = gop.find(std::string("\0\0\1\xB8", 4));
    if (header == std::string::npos || header + 8 > gop.size())
        return;
    const int64_t seconds = firstFrame / framesPerSecond;
    const uint32_t pictures = uint32_t(firstFrame % framesPerSecond);
    const uint32_t code = (uint32_t((seconds / 3600) % 24) << 26) |
                          (uint32_t((seconds / 60) % 60) << 20) | (1u << 19) |
                          (uint32_t(seconds % 60) << 13) | (pictures << 7) |
                          (1u << 6); // closed GOP, no broken link
    for (int i = 0; i < 4; ++i)
        gop[header + 4 + i] = char(code >> (24 - 8 * i));
}

// Where a conversion's time goes: seconds of each stage summed over the threads doing it, and
// the waits between the stages, logged at the end so that a slow conversion shows what bounds
// it. A clock read costs tens of nanoseconds, a few per picture.
class StageTimes
{
public:
    enum Stage {
        Demux,
        DecoderStarved, // the decoding thread waits for packets
        Decode,
        HandOver,       // the decoding thread's own work per picture (timing, repeats, queueing)
        DecoderBlocked, // the decoding thread waits for room in the picture queue
        Picture,
        PictureStarved, // picture threads wait for decoded pictures
        PictureBlocked, // picture threads wait for room at an encoder
        Encode,
        EncoderStarved, // encoders wait for pictures
        Write,
        StageCount
    };
    using Clock = std::chrono::steady_clock;

    void add(Stage stage, Clock::time_point since)
    {
        m_nanoseconds[stage].fetch_add(
            std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - since).count(),
            std::memory_order_relaxed);
    }
    void add(Stage stage, int64_t nanoseconds)
    {
        m_nanoseconds[stage].fetch_add(nanoseconds, std::memory_order_relaxed);
    }
    double seconds(Stage stage) const
    {
        return m_nanoseconds[stage].load(std::memory_order_relaxed) / 1e9;
    }

private:
    std::atomic<int64_t> m_nanoseconds[StageCount] = {};
};

int64_t nanosecondsSince(StageTimes::Clock::time_point since)
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(StageTimes::Clock::now() - since)
        .count();
}

} // namespace

struct FfVideoStreamConverter::Pipeline
{
    // One encoder and the GOP it is putting together. Only the worker holding the lane (busy)
    // touches it; lanes pass between workers under the pipeline's lock.
    struct Lane
    {
        FfCodecPtr context;
        int index = 0;
        bool busy = false;
        int64_t nextGop = 0;   // the GOP this lane codes next: its GOPs go in their order
        int64_t framesIn = 0;  // frames given to this encoder so far (its own timestamps)
        int64_t gopsDone = 0;  // GOPs of this lane finished so far
        int gopPackets = 0;    // packets of the GOP being put together
        int warmupPackets = 0; // packets still to be dropped: the warm-up GOP's
        std::string gopBytes;
        //! Its worker waits here for its pictures, the next worker for the lane to be free.
        std::condition_variable ready;
    };

    Pipeline(const FfConvertSettings &convertSettings, FfControl &jobControl)
        : settings(convertSettings), control(jobControl)
    {
    }
    ~Pipeline()
    {
        av_buffer_pool_uninit(&picturePool);
        for (AVPacket *packet : packets)
            av_packet_free(&packet);
        for (auto &job : pictureQueue)
            av_frame_free(&job.second);
        for (auto &frame : pictures)
            av_frame_free(&frame.second);
        for (auto &frame : warmupPictures)
            av_frame_free(&frame.second);
    }

    const FfConvertSettings &settings;
    FfControl &control;
    std::function<void(double)> progress;
    StageTimes times;
    int gop = 15;
    bool interlaced = false;
    bool topFieldFirst = true;
    std::shared_ptr<const FfPictureLook> look;
    // Output pictures come from a pool: a fresh 600 kB buffer per frame costs page faults.
    AVBufferPool *picturePool = nullptr;
    int pictureLine = 0;
    // Buffers the pool has made: it makes one only when none is free, so this is the most
    // output pictures alive at once (logged: with the decoder's pictures, most of the memory).
    std::atomic<int> picturesMade{0};
    FfOutputFile output;

    // Packets of the video stream, read ahead on a thread of their own so that reading the file
    // never holds up the decoding. The reader ends it with the read's result (end of file or an
    // error); the decoding side closes it when it wants no more.
    std::mutex packetMutex;
    std::condition_variable packetsReady; // the decoding side waits for packets
    std::condition_variable packetRoom;   // the reader waits for room
    // A full queue is refilled once it is half empty: waking the reader for every packet taken
    // would cost the decoding thread a system call each time.
    std::deque<AVPacket *> packets;
    size_t packetLimit = 16; // a 40 Mbit/s source's packets run to 200 kB and more
    bool packetsEnded = false;
    int packetsEndCode = AVERROR_EOF;
    bool packetsClosed = false;

    //! Reads the source's packets of the stream into the queue until the end or until closed.
    void readPackets(AVFormatContext *format, int streamIndex);
    //! The next packet (owned by the caller), or null with the read's end code.
    AVPacket *takePacket(int *endCode);
    void closePackets();

    // The decoded pictures' queue has a lock of its own, so that handing a picture over never
    // waits behind the encoders' side.
    std::mutex queueMutex;
    std::condition_variable pictureInput; // picture threads wait for work
    std::condition_variable decoderRoom;  // the decoder waits for room in the picture queue
    std::deque<std::pair<int64_t, AVFrame *>> pictureQueue;
    size_t pictureQueueLimit = 8;
    bool decodingDone = false;

    std::mutex mutex;                    // everything below
    std::condition_variable encoderRoom; // picture threads wait for room at the encoders
    // Output pictures by frame number, waiting for their encoder. A picture may come in once
    // its GOP is among those being coded or the next after them, so the pictures held follow
    // the number of encoders running, not the lanes.
    std::map<int64_t, AVFrame *> pictures;
    // Copies of the pictures each lane warms its rate control up on, by lane and frame number.
    std::map<std::pair<int, int64_t>, AVFrame *> warmupPictures;
    int64_t nextGopToCode = 0;
    std::vector<std::unique_ptr<Lane>> lanes;
    int64_t totalFrames = -1;                                        // known once decoding is done
    std::map<int64_t, std::pair<std::string, int64_t>> finishedGops; // gop -> bytes, frames
    int64_t nextGop = 0;
    int64_t framesWritten = 0;

    void wakeAll()
    {
        {
            std::lock_guard<std::mutex> lock(packetMutex);
            packetsReady.notify_all();
            packetRoom.notify_all();
        }
        {
            std::lock_guard<std::mutex> lock(queueMutex);
            pictureInput.notify_all();
            decoderRoom.notify_all();
        }
        std::lock_guard<std::mutex> lock(mutex);
        encoderRoom.notify_all();
        for (auto &lane : lanes)
            lane->ready.notify_all();
    }

    //! Opens the lane's encoder; the first one opened also sets the GOP length from the options.
    bool openEncoder(Lane &lane, bool setsGop, QString *reason);
    //! Sets up the output pictures' pool; before the picture threads start.
    void openPicturePool();
    FfFramePtr newPicture();
    //! Hands a picture to the picture threads; false when the work is ending.
    bool pushPicture(int64_t number, AVFrame *frame);
    void pictureThread();
    void encoderThread();
    //! Codes one GOP (gop frames from its first, fewer at the end) on its lane.
    bool encodeGop(Lane &lane, int64_t gopNumber, AVPacket *packet);
    //! The GOP whose pictures lane warms up on before its first GOP.
    int64_t warmupGop(int laneIndex) const { return std::max(laneIndex - 1, 0); }
    //! Codes the lane's warm-up GOP and drops what comes out.
    bool warmUp(Lane &lane, AVPacket *packet);
    //! Hands frame (owned) to the lane's encoder; false when coding fails or the work ends.
    bool encodeFrame(Lane &lane, AVFrame *frame, bool startsGop, AVPacket *packet);
    //! Gives the lane's encoder its last frames; called once the workers are done.
    bool flushLane(Lane &lane, AVPacket *packet);
    bool deliver(Lane &lane, AVPacket *packet);
    void finishGop(int64_t gopNumber, std::string &&bytes, int64_t frames);
};

bool FfVideoStreamConverter::Pipeline::openEncoder(Lane &lane, bool setsGop, QString *reason)
{
    const AVCodec *codec = avcodec_find_encoder(AV_CODEC_ID_MPEG2VIDEO);
    if (!codec) {
        *reason = QStringLiteral("this FFmpeg has no MPEG-2 video encoder");
        return false;
    }
    FfCodecPtr context(avcodec_alloc_context3(codec));
    AVCodecContext *c = context.get();
    c->width = settings.width;
    c->height = settings.height;
    c->pix_fmt = AV_PIX_FMT_YUV420P;
    c->framerate = settings.frameRate;
    c->time_base = av_inv_q(settings.frameRate);
    c->sample_aspect_ratio = settings.sampleAspect;
    c->bit_rate = settings.videoBitRate;
    c->rc_max_rate = DvdLimits::kDefaultMaxVideoRate;
    c->rc_min_rate = 0;
    c->rc_buffer_size = DvdLimits::kMaxVbvBits;
    c->gop_size = settings.gopSize;
    c->max_b_frames = kDefaultBFrames;
    c->profile = kMainProfile;
    c->level = kMainLevel;
    c->thread_count = 1;
    c->color_primaries = settings.height == 576 ? AVCOL_PRI_BT470BG : AVCOL_PRI_SMPTE170M;
    c->color_trc = settings.height == 576 ? AVCOL_TRC_GAMMA28 : AVCOL_TRC_SMPTE170M;
    c->colorspace = settings.height == 576 ? AVCOL_SPC_BT470BG : AVCOL_SPC_SMPTE170M;
    if (interlaced)
        c->flags |= AV_CODEC_FLAG_INTERLACED_DCT | AV_CODEC_FLAG_INTERLACED_ME;

    AVDictionaryPtr options;
    if (!parseEncoderOptions(settings.videoOptions, &options, reason))
        return false;
    AVDictionary *left = options.release();
    const int applied = av_opt_set_dict2(c, &left, AV_OPT_SEARCH_CHILDREN);
    options.reset(left);
    if (applied < 0) {
        *reason = QStringLiteral("the encoder options \"%1\" are not valid: %2")
                      .arg(QString::fromUtf8(settings.videoOptions), ffErrorText(applied));
        return false;
    }
    if (av_dict_count(options.get()) > 0) {
        *reason = QStringLiteral("the MPEG-2 encoder does not know the option \"%1\"")
                      .arg(QString::fromUtf8(
                          av_dict_get(options.get(), "", nullptr, AV_DICT_IGNORE_SUFFIX)->key));
        return false;
    }

    // What a DVD player needs overrides whatever the options asked for.
    if (c->rc_buffer_size <= 0 || c->rc_buffer_size > DvdLimits::kMaxVbvBits)
        c->rc_buffer_size = DvdLimits::kMaxVbvBits;
    if (c->rc_max_rate <= 0 || c->rc_max_rate > DvdLimits::kMaxVideoRate)
        c->rc_max_rate =
            c->rc_max_rate <= 0 ? DvdLimits::kDefaultMaxVideoRate : DvdLimits::kMaxVideoRate;
    c->bit_rate = std::min<int64_t>(c->bit_rate, int64_t(c->rc_max_rate * kAverageOfPeak));
    if (c->rc_initial_buffer_occupancy <= 0 || c->rc_initial_buffer_occupancy > c->rc_buffer_size)
        c->rc_initial_buffer_occupancy = c->rc_buffer_size / kInitialBufferDivisor;
    c->bit_rate_tolerance =
        int(std::min<double>(INT_MAX, c->bit_rate * kRateToleranceFrames / av_q2d(c->framerate)));
    c->rc_min_rate = std::min<int64_t>(c->rc_min_rate, c->bit_rate);
    // GOP boundaries are set by forcing the first picture of each GOP to be an I picture: left
    // to itself the encoder ends a closed GOP early when its B pictures would cross the boundary,
    // and every GOP must hold exactly the frames the encoder was given for it.
    if (setsGop)
        gop = std::clamp(c->gop_size, 1, settings.gopSize);
    c->gop_size = kEncoderGopSpan;
    c->max_b_frames = std::clamp(c->max_b_frames, 0, kMaxBFrames);
    c->flags |= AV_CODEC_FLAG_CLOSED_GOP;
    c->width = settings.width;
    c->height = settings.height;
    c->pix_fmt = AV_PIX_FMT_YUV420P;
    c->profile = kMainProfile;
    c->level = kMainLevel;
    av_opt_set_int(c, "sc_threshold", kNoSceneCut, AV_OPT_SEARCH_CHILDREN);

    const int result = avcodec_open2(c, codec, nullptr);
    if (result < 0) {
        *reason = QStringLiteral("cannot open the MPEG-2 encoder: %1").arg(ffErrorText(result));
        return false;
    }
    lane.context = std::move(context);
    return true;
}

void FfVideoStreamConverter::Pipeline::readPackets(AVFormatContext *format, int streamIndex)
{
    auto end = [this](int code) {
        std::lock_guard<std::mutex> lock(packetMutex);
        packetsEnded = true;
        packetsEndCode = code;
        packetsReady.notify_all();
    };
    for (;;) {
        if (!control.wait())
            return end(AVERROR_EXIT);
        FfPacketPtr packet(av_packet_alloc());
        if (!packet)
            return end(AVERROR(ENOMEM));
        const auto reading = StageTimes::Clock::now();
        const int result = av_read_frame(format, packet.get());
        times.add(StageTimes::Demux, reading);
        if (result < 0)
            return end(result);
        if (packet->stream_index != streamIndex)
            continue;
        std::unique_lock<std::mutex> lock(packetMutex);
        if (packets.size() >= packetLimit) {
            packetRoom.wait(lock, [this] {
                return packets.size() <= packetLimit / 2 || packetsClosed || control.ending();
            });
        }
        if (packetsClosed || control.ending())
            return;
        packets.push_back(packet.release());
        packetsReady.notify_one();
    }
}

AVPacket *FfVideoStreamConverter::Pipeline::takePacket(int *endCode)
{
    std::unique_lock<std::mutex> lock(packetMutex);
    if (packets.empty() && !packetsEnded) {
        const auto idle = StageTimes::Clock::now();
        packetsReady.wait(lock,
                          [this] { return !packets.empty() || packetsEnded || control.ending(); });
        times.add(StageTimes::DecoderStarved, idle);
    }
    if (packets.empty() || control.ending()) {
        *endCode = control.ending() ? AVERROR_EXIT : packetsEndCode;
        return nullptr;
    }
    AVPacket *packet = packets.front();
    packets.pop_front();
    if (packets.size() == packetLimit / 2)
        packetRoom.notify_one();
    return packet;
}

void FfVideoStreamConverter::Pipeline::closePackets()
{
    std::lock_guard<std::mutex> lock(packetMutex);
    packetsClosed = true;
    packetRoom.notify_all();
}

void FfVideoStreamConverter::Pipeline::openPicturePool()
{
    constexpr int kLineAlignment = 64;
    pictureLine = FFALIGN(settings.width, kLineAlignment);
    // Luma, then both chroma planes at half width and height, each line-aligned.
    picturePool = av_buffer_pool_init2(
        size_t(pictureLine) * settings.height * 3 / 2, this,
        [](void *opaque, size_t size) {
            static_cast<Pipeline *>(opaque)->picturesMade.fetch_add(1, std::memory_order_relaxed);
            return av_buffer_alloc(size);
        },
        nullptr);
}

FfFramePtr FfVideoStreamConverter::Pipeline::newPicture()
{
    FfFramePtr picture(av_frame_alloc());
    AVBufferRef *buffer = av_buffer_pool_get(picturePool);
    if (!picture || !buffer) {
        av_buffer_unref(&buffer);
        return nullptr;
    }
    picture->buf[0] = buffer;
    picture->format = AV_PIX_FMT_YUV420P;
    picture->width = settings.width;
    picture->height = settings.height;
    picture->linesize[0] = pictureLine;
    picture->linesize[1] = picture->linesize[2] = pictureLine / 2;
    picture->data[0] = buffer->data;
    picture->data[1] = buffer->data + size_t(pictureLine) * settings.height;
    picture->data[2] = picture->data[1] + size_t(pictureLine / 2) * (settings.height / 2);
    return picture;
}

bool FfVideoStreamConverter::Pipeline::pushPicture(int64_t number, AVFrame *frame)
{
    std::unique_lock<std::mutex> lock(queueMutex);
    if (pictureQueue.size() >= pictureQueueLimit) {
        const auto since = StageTimes::Clock::now();
        decoderRoom.wait(
            lock, [this] { return pictureQueue.size() < pictureQueueLimit || control.ending(); });
        times.add(StageTimes::DecoderBlocked, since);
    }
    if (control.ending()) {
        av_frame_free(&frame);
        return false;
    }
    pictureQueue.emplace_back(number, frame);
    lock.unlock();
    // Outside the lock, so that the woken thread does not block on it at once and need waking
    // a second time (each wake-up costs the decoding thread tens of microseconds).
    pictureInput.notify_one();
    return true;
}

void FfVideoStreamConverter::Pipeline::pictureThread()
{
    FfPictureMapper mapper(settings, look);
    for (;;) {
        std::pair<int64_t, AVFrame *> job;
        {
            std::unique_lock<std::mutex> lock(queueMutex);
            const auto idle = StageTimes::Clock::now();
            pictureInput.wait(
                lock, [this] { return !pictureQueue.empty() || decodingDone || control.ending(); });
            times.add(StageTimes::PictureStarved, idle);
            if (control.ending() || pictureQueue.empty())
                return;
            job = pictureQueue.front();
            pictureQueue.pop_front();
            decoderRoom.notify_one();
        }
        FfFramePtr source(job.second);
        if (!control.wait())
            return;
        const auto working = StageTimes::Clock::now();
        FfFramePtr picture = newPicture();
        QString reason;
        if (!picture) {
            control.fail(QStringLiteral("out of memory for pictures"));
            return;
        }
        if (!mapper.render(source.get(), picture.get(), interlaced, &reason)) {
            control.fail(reason);
            return;
        }
        source.reset();
        if (settings.previewTap)
            settings.previewTap(picture.get());
        picture->sample_aspect_ratio = settings.sampleAspect;
        picture->interlaced_frame = interlaced;
        picture->top_field_first = interlaced && topFieldFirst;
        times.add(StageTimes::Picture, working);

        const int64_t gopNumber = job.first / gop;
        std::unique_lock<std::mutex> lock(mutex);
        const auto blocked = StageTimes::Clock::now();
        encoderRoom.wait(lock, [&] { return gopNumber <= nextGopToCode || control.ending(); });
        times.add(StageTimes::PictureBlocked, blocked);
        if (control.ending())
            return;
        const int laneCount = int(lanes.size());
        for (int laneIndex = 0; laneIndex < laneCount && gopNumber < laneCount; ++laneIndex) {
            if (warmupGop(laneIndex) == gopNumber) {
                warmupPictures.emplace(std::make_pair(laneIndex, job.first),
                                       av_frame_clone(picture.get()));
                lanes[size_t(laneIndex)]->ready.notify_all();
            }
        }
        pictures.emplace(job.first, picture.release());
        lanes[size_t(gopNumber % int64_t(lanes.size()))]->ready.notify_all();
    }
}

void FfVideoStreamConverter::Pipeline::finishGop(int64_t gopNumber,
                                                 std::string &&bytes,
                                                 int64_t frames)
{
    double seconds = -1;
    QString reason;
    {
        std::lock_guard<std::mutex> lock(mutex);
        finishedGops.emplace(gopNumber, std::make_pair(std::move(bytes), frames));
        for (auto it = finishedGops.find(nextGop); it != finishedGops.end();
             it = finishedGops.find(nextGop)) {
            const auto writing = StageTimes::Clock::now();
            const bool written =
                output.write(it->second.first.data(), it->second.first.size(), &reason);
            times.add(StageTimes::Write, writing);
            if (!written)
                break;
            framesWritten += it->second.second;
            finishedGops.erase(it);
            ++nextGop;
            seconds = framesWritten / av_q2d(settings.frameRate);
        }
    }
    if (!reason.isEmpty()) {
        control.fail(reason); // never under the pipeline's lock: failing wakes every queue
        return;
    }
    if (seconds >= 0 && progress)
        progress(seconds);
}

bool FfVideoStreamConverter::Pipeline::deliver(Lane &lane, AVPacket *packet)
{
    for (;;) {
        const int result = avcodec_receive_packet(lane.context.get(), packet);
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
            return true;
        if (result < 0) {
            control.fail(QStringLiteral("MPEG-2 encoding failed: %1").arg(ffErrorText(result)));
            return false;
        }
        if (lane.warmupPackets > 0) {
            --lane.warmupPackets;
            av_packet_unref(packet);
            continue;
        }
        lane.gopBytes.append(reinterpret_cast<const char *>(packet->data), size_t(packet->size));
        av_packet_unref(packet);
        if (++lane.gopPackets == gop) {
            const int64_t number = lane.gopsDone * int64_t(lanes.size()) + lane.index;
            writeGopTimeCode(lane.gopBytes, number * gop,
                             int(std::lround(av_q2d(settings.frameRate))));
            finishGop(number, std::move(lane.gopBytes), lane.gopPackets);
            lane.gopBytes.clear();
            lane.gopPackets = 0;
            ++lane.gopsDone;
        }
    }
}

bool FfVideoStreamConverter::Pipeline::encodeGop(Lane &lane, int64_t gopNumber, AVPacket *packet)
{
    for (int64_t number = gopNumber * gop; number < (gopNumber + 1) * gop; ++number) {
        AVFrame *frame = nullptr;
        {
            std::unique_lock<std::mutex> lock(mutex);
            const auto idle = StageTimes::Clock::now();
            lane.ready.wait(lock, [&] {
                return control.ending() || pictures.count(number) ||
                       (totalFrames >= 0 && number >= totalFrames);
            });
            times.add(StageTimes::EncoderStarved, idle);
            if (control.ending())
                return false;
            auto it = pictures.find(number);
            if (it == pictures.end())
                return true; // the title ends inside this GOP
            frame = it->second;
            pictures.erase(it);
        }
        if (!encodeFrame(lane, frame, number == gopNumber * gop, packet))
            return false;
    }
    return true;
}

bool FfVideoStreamConverter::Pipeline::encodeFrame(Lane &lane,
                                                   AVFrame *frame,
                                                   bool startsGop,
                                                   AVPacket *packet)
{
    FfFramePtr owned(frame);
    if (!control.wait())
        return false;
    frame->pts = lane.framesIn++;
    frame->pict_type = startsGop ? AV_PICTURE_TYPE_I : AV_PICTURE_TYPE_NONE;
    const auto encoding = StageTimes::Clock::now();
    const int result = avcodec_send_frame(lane.context.get(), frame);
    if (result < 0) {
        control.fail(QStringLiteral("MPEG-2 encoding failed: %1").arg(ffErrorText(result)));
        return false;
    }
    if (!deliver(lane, packet))
        return false;
    times.add(StageTimes::Encode, encoding);
    return true;
}

bool FfVideoStreamConverter::Pipeline::warmUp(Lane &lane, AVPacket *packet)
{
    const int64_t first = warmupGop(lane.index) * gop;
    for (int round = 0; round < kWarmupRounds; ++round) {
        const bool last = round == kWarmupRounds - 1;
        for (int64_t number = first; number < first + gop; ++number) {
            AVFrame *frame = nullptr;
            {
                std::unique_lock<std::mutex> lock(mutex);
                const auto key = std::make_pair(lane.index, number);
                const auto idle = StageTimes::Clock::now();
                lane.ready.wait(lock, [&] {
                    return control.ending() || warmupPictures.count(key) ||
                           (totalFrames >= 0 && number >= totalFrames);
                });
                times.add(StageTimes::EncoderStarved, idle);
                if (control.ending())
                    return false;
                auto it = warmupPictures.find(key);
                if (it == warmupPictures.end())
                    break; // the title ends inside this GOP
                frame = last ? it->second : av_frame_clone(it->second);
                if (last)
                    warmupPictures.erase(it);
            }
            if (!frame) {
                control.fail(QStringLiteral("out of memory for pictures"));
                return false;
            }
            ++lane.warmupPackets;
            if (!encodeFrame(lane, frame, number == first, packet))
                return false;
        }
    }
    return true;
}

void FfVideoStreamConverter::Pipeline::encoderThread()
{
    FfPacketPtr packet(av_packet_alloc());
    for (;;) {
        Lane *lane = nullptr;
        int64_t gopNumber = 0;
        {
            // GOPs are taken in order; a GOP whose lane is still coding the GOP before it waits.
            // While a lane is slow (its first GOP is coded three times over, with its warm-up),
            // the other lanes' workers run ahead, and a second worker may come to wait for it
            // with the GOP after: each lane takes its GOPs in their order, never the first
            // worker to wake, or the title's GOPs would be written out of order.
            std::unique_lock<std::mutex> lock(mutex);
            if (control.ending() || (totalFrames >= 0 && nextGopToCode * gop >= totalFrames))
                return;
            gopNumber = nextGopToCode++;
            encoderRoom.notify_all();
            const int64_t laneCount = int64_t(lanes.size());
            lane = lanes[size_t(gopNumber % laneCount)].get();
            const auto idle = StageTimes::Clock::now();
            lane->ready.wait(lock, [&] {
                return (!lane->busy && lane->nextGop == gopNumber) || control.ending();
            });
            times.add(StageTimes::EncoderStarved, idle);
            if (control.ending())
                return;
            lane->busy = true;
            lane->nextGop = gopNumber + laneCount;
        }
        QString reason;
        if (!lane->context && !openEncoder(*lane, false, &reason)) {
            control.fail(reason); // never under the pipeline's lock: failing wakes every lane
            return;
        }
        const bool warm = lane->framesIn > 0 || warmUp(*lane, packet.get());
        const bool ok = warm && encodeGop(*lane, gopNumber, packet.get());
        {
            std::lock_guard<std::mutex> lock(mutex);
            lane->busy = false;
            lane->ready.notify_all();
        }
        if (!ok)
            return;
    }
}

bool FfVideoStreamConverter::Pipeline::flushLane(Lane &lane, AVPacket *packet)
{
    if (!lane.context)
        return true; // the title ended before this lane had a GOP
    avcodec_send_frame(lane.context.get(), nullptr);
    if (!deliver(lane, packet))
        return false;
    if (lane.gopPackets > 0) {
        // The last GOP of the title may be short.
        const int64_t number = lane.gopsDone * int64_t(lanes.size()) + lane.index;
        writeGopTimeCode(lane.gopBytes, number * gop, int(std::lround(av_q2d(settings.frameRate))));
        finishGop(number, std::move(lane.gopBytes), lane.gopPackets);
        lane.gopBytes.clear();
        lane.gopPackets = 0;
    }
    return true;
}

FfVideoStreamConverter::FfVideoStreamConverter(const FfConvertSettings &settings,
                                               FfControl &control,
                                               std::function<void(double)> progress)
    : m_settings(settings), m_control(control), m_progress(std::move(progress))
{
}

FfVideoStreamConverter::~FfVideoStreamConverter() = default;

double FfVideoStreamConverter::duration() const
{
    return m_framesWritten / av_q2d(m_settings.frameRate);
}

namespace {

// Deinterlacing needs the neighbouring pictures, so it runs in order on the decoding thread.
class Deinterlacer
{
public:
    ~Deinterlacer() { avfilter_graph_free(&m_graph); }

    bool open(const AVFrame *frame, AVRational timeBase, int threads, QString *reason)
    {
        m_graph = avfilter_graph_alloc();
        m_graph->nb_threads = threads;
        const AVRational sar =
            frame->sample_aspect_ratio.num > 0 ? frame->sample_aspect_ratio : AVRational{1, 1};
        const QByteArray source =
            QStringLiteral("video_size=%1x%2:pix_fmt=%3:time_base=%4/%5:pixel_aspect=%6/%7")
                .arg(frame->width)
                .arg(frame->height)
                .arg(frame->format)
                .arg(timeBase.num)
                .arg(timeBase.den)
                .arg(sar.num)
                .arg(sar.den)
                .toUtf8();
        int result = avfilter_graph_create_filter(&m_source, avfilter_get_by_name("buffer"), "in",
                                                  source.constData(), nullptr, m_graph);
        if (result >= 0)
            result = avfilter_graph_create_filter(&m_sink, avfilter_get_by_name("buffersink"),
                                                  "out", nullptr, nullptr, m_graph);
        AVFilterContext *yadif = nullptr;
        if (result >= 0)
            result = avfilter_graph_create_filter(
                &yadif, avfilter_get_by_name("yadif"), "deinterlace",
                "mode=send_frame:parity=auto:deint=all", nullptr, m_graph);
        if (result >= 0)
            result = avfilter_link(m_source, 0, yadif, 0);
        if (result >= 0)
            result = avfilter_link(yadif, 0, m_sink, 0);
        if (result >= 0)
            result = avfilter_graph_config(m_graph, nullptr);
        if (result < 0) {
            *reason = QStringLiteral("cannot set up deinterlacing: %1").arg(ffErrorText(result));
            return false;
        }
        return true;
    }

    //! Feeds a frame (null at the end) and hands every frame that comes out to take.
    template <typename Take>
    bool process(AVFrame *frame, Take take, QString *reason)
    {
        int result = av_buffersrc_add_frame_flags(m_source, frame, AV_BUFFERSRC_FLAG_KEEP_REF);
        if (result < 0) {
            *reason = QStringLiteral("deinterlacing failed: %1").arg(ffErrorText(result));
            return false;
        }
        for (;;) {
            FfFramePtr out(av_frame_alloc());
            result = av_buffersink_get_frame(m_sink, out.get());
            if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
                return true;
            if (result < 0) {
                *reason = QStringLiteral("deinterlacing failed: %1").arg(ffErrorText(result));
                return false;
            }
            if (!take(out.get()))
                return false;
        }
    }

private:
    AVFilterGraph *m_graph = nullptr;
    AVFilterContext *m_source = nullptr;
    AVFilterContext *m_sink = nullptr;
};

} // namespace

bool FfVideoStreamConverter::run()
{
    const FfConvertSettings &s = m_settings;
    QString reason;
    auto failWith = [this](const QString &why) {
        m_control.fail(why);
        return false;
    };

    // Packets, pictures and GOPs pass between threads: freed blocks must not stay in arenas.
    ffReturnLargeBlocks();
    FfSource source;
    if (!source.open(s.inputPath, &reason, &m_control))
        return failWith(reason);
    AVStream *stream = source.stream(s.videoStreamId, AVMEDIA_TYPE_VIDEO, &reason);
    if (!stream)
        return failWith(reason);
    for (unsigned i = 0; i < source.format()->nb_streams; ++i) {
        if (int(i) != stream->index)
            source.format()->streams[i]->discard = AVDISCARD_ALL;
    }
    // Every decoder thread holds a few source pictures and every encoder about a GOP of output
    // pictures: the counts are capped to keep a 1080p conversion under 300 MB.
    const int cores =
        s.cpuLimit > 0 ? std::min(s.cpuLimit, ffUsableCpuCount()) : ffUsableCpuCount();
    const int decoderThreads = decoderThreadCount(stream, cores);
    // Coding an SD picture costs about twice decoding it: with few CPUs the encoders take most
    // of them. At most seven at once keep a 1080p conversion's pictures under 300 MB.
    const int encoderCount = std::clamp(cores - cores / 4, 1, kEncoderLanes - 1);
    // Fitting a 1080p picture costs about half of decoding it: a third of the CPUs.
    const int pictureCount = std::clamp((cores + 2) / 3, 1, 5);
    FfCodecPtr decoder = openDecoder(stream, decoderThreads, &reason);
    if (!decoder)
        return failWith(reason);

    auto look = std::make_shared<FfPictureLook>();
    if (!look->build(s, &reason))
        return failWith(reason);

    Pipeline pipeline(s, m_control);
    pipeline.look = look;
    pipeline.progress = m_progress;
    m_control.setWakeUp([&pipeline] { pipeline.wakeAll(); });
    struct WakeUpReset
    {
        FfControl &control;
        ~WakeUpReset() { control.setWakeUp({}); }
    } wakeUpReset{m_control};

    source.seek(s.start);
    const QString sourceName = QFileInfo(s.inputPath).fileName();
    // What the file says it holds, to tell a cut-off copy from a stream that simply ends.
    const double sourceLength =
        stream->duration != AV_NOPTS_VALUE && ffValidRational(stream->time_base)
            ? stream->duration * av_q2d(stream->time_base)
            : (source.format()->duration > 0 ? source.format()->duration / double(AV_TIME_BASE)
                                             : 0.0);
    const double frameRate = av_q2d(s.frameRate);
    const int64_t wanted = s.length > 0 ? int64_t(std::llround(s.length * frameRate)) : -1;
    const AVRational sourceRate =
        stream->avg_frame_rate.num > 0 ? stream->avg_frame_rate : stream->r_frame_rate;
    const double sourceFrameTime =
        sourceRate.num > 0 && sourceRate.den > 0 ? 1 / av_q2d(sourceRate) : 1 / frameRate;

    std::vector<std::thread> threads;
    auto joinAll = [&threads] {
        for (auto &thread : threads)
            thread.join();
        threads.clear();
    };
    std::unique_ptr<Deinterlacer> deinterlacer;
    bool started = false;
    FfFramePtr current;     // the latest source picture
    double currentTime = 0; // its time, seconds from the source start
    int64_t emitted = 0;    // output frames handed on
    int64_t decodedFrames = 0;
    bool reachedRange = false;
    double jumpShift = 0; // seconds of timestamp jumps left out so far

    auto outputTime = [&](int64_t frame) { return s.start + frame / frameRate; };
    auto emitUntil = [&](double limit) {
        // Repeats the current picture for every output frame before limit: the output rate is
        // constant whatever the source does.
        while ((wanted < 0 || emitted < wanted) && outputTime(emitted) < limit) {
            if (!pipeline.pushPicture(emitted, av_frame_clone(current.get())))
                return false;
            ++emitted;
        }
        return true;
    };
    auto startWorkers = [&](const AVFrame *first) {
        const bool sourceInterlaced =
            first->interlaced_frame || (stream->codecpar->field_order != AV_FIELD_UNKNOWN &&
                                        stream->codecpar->field_order != AV_FIELD_PROGRESSIVE);
        pipeline.interlaced = sourceInterlaced && !s.deinterlace;
        pipeline.topFieldFirst = first->top_field_first ||
                                 stream->codecpar->field_order == AV_FIELD_TT ||
                                 stream->codecpar->field_order == AV_FIELD_TB;
        // The first lane's encoder is opened here, so that bad options fail the conversion at
        // once; the others are opened by the encoder threads when they first take them, side by
        // side and off this thread, which decoding waits on.
        std::vector<std::unique_ptr<Pipeline::Lane>> lanes;
        for (int i = 0; i < kEncoderLanes; ++i) {
            auto lane = std::make_unique<Pipeline::Lane>();
            lane->index = i;
            lane->nextGop = i;
            if (i == 0 && !pipeline.openEncoder(*lane, true, &reason))
                return failWith(reason);
            lanes.push_back(std::move(lane));
        }
        {
            // A stop may come at any time and wakes every lane.
            std::lock_guard<std::mutex> lock(pipeline.mutex);
            pipeline.lanes = std::move(lanes);
        }
        pipeline.pictureQueueLimit = size_t(pictureCount) + 1;
        pipeline.openPicturePool();
        if (!pipeline.output.open(s.outputPath, &reason))
            return failWith(reason);
        // A source whose timing runs away must not fill the disk.
        const double expected = wanted > 0 ? wanted / frameRate : sourceLength - s.start;
        // Against the peak rate: a noisy source may stay well above the average asked for.
        const AVCodecContext *encoder = pipeline.lanes.front()->context.get();
        pipeline.output.setLimit(
            ffOutputLimit(expected, std::max<int64_t>(encoder->bit_rate, encoder->rc_max_rate)),
            QStringLiteral("\"%1\" grows far past its estimated size: its timing is damaged")
                .arg(sourceName));
        for (int i = 0; i < pictureCount; ++i)
            threads.emplace_back([&pipeline] { pipeline.pictureThread(); });
        for (int i = 0; i < encoderCount; ++i)
            threads.emplace_back([&pipeline] { pipeline.encoderThread(); });
        started = true;
        return true;
    };
    auto takePicture = [&](AVFrame *frame) {
        ++decodedFrames;
        const int64_t stamp = frame->best_effort_timestamp;
        double time = stamp != AV_NOPTS_VALUE ? source.seconds(stamp, stream->time_base) - jumpShift
                                              : (current ? currentTime + sourceFrameTime : 0);
        // A jump of the timestamps is joined over, not filled with a held picture.
        if (current && time > currentTime + FfMediaProbe::kTimestampJumpSeconds) {
            jumpShift += time - currentTime - sourceFrameTime;
            time = currentTime + sourceFrameTime;
        }
        if (!started && !startWorkers(frame))
            return false;
        if (time + sourceFrameTime > s.start)
            reachedRange = true;
        if (current) {
            // A picture stands for the output frames nearer to it than to the next one.
            if (time > currentTime && !emitUntil((currentTime + time) / 2))
                return false;
            av_frame_unref(current.get());
        } else {
            current.reset(av_frame_alloc());
        }
        av_frame_ref(current.get(), frame);
        currentTime = time;
        return true;
    };
    auto takeDecoded = [&](AVFrame *frame) {
        if (!s.deinterlace)
            return takePicture(frame);
        if (!deinterlacer) {
            deinterlacer = std::make_unique<Deinterlacer>();
            if (!deinterlacer->open(frame, stream->time_base, cores, &reason))
                return failWith(reason);
        }
        if (!deinterlacer->process(frame, takePicture, &reason))
            return failWith(reason);
        return true;
    };
    int decodeErrors = 0;
    auto receiveAll = [&]() {
        FfFramePtr frame(av_frame_alloc());
        for (;;) {
            const auto decoding = StageTimes::Clock::now();
            const int result = avcodec_receive_frame(decoder.get(), frame.get());
            pipeline.times.add(StageTimes::Decode, decoding);
            if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
                return true;
            // Damaged pictures are skipped (the one before is held); a stream that never
            // decodes is not.
            if (result < 0 && ++decodeErrors > 100 && decodedFrames == 0)
                return failWith(
                    QStringLiteral("decoding the video failed: %1").arg(ffErrorText(result)));
            if (result < 0)
                return true;
            const auto handing = StageTimes::Clock::now();
            const bool taken = takeDecoded(frame.get());
            pipeline.times.add(StageTimes::HandOver, handing);
            av_frame_unref(frame.get());
            if (!taken)
                return false;
        }
    };

    bool ok = true;
    const auto began = StageTimes::Clock::now();
    std::thread reader(
        [&pipeline, &source, stream] { pipeline.readPackets(source.format(), stream->index); });
    struct ReaderJoin
    {
        Pipeline &pipeline;
        std::thread &thread;
        void finish()
        {
            if (!thread.joinable())
                return;
            pipeline.closePackets();
            thread.join();
        }
        ~ReaderJoin() { finish(); }
    } readerJoin{pipeline, reader};
    while (ok && m_control.wait() && (wanted < 0 || emitted < wanted)) {
        int result = 0;
        FfPacketPtr packet(pipeline.takePacket(&result));
        if (result == AVERROR_EOF || m_control.ending())
            break;
        if (result < 0) {
            // Damaged data at the end of a file: what came before still makes the title.
            if (decodedFrames == 0)
                ok = failWith(
                    QStringLiteral("reading the source failed: %1").arg(ffErrorText(result)));
            else
                Log("Discwright", Scribbit::Information, "Reading \"%s\" stopped: %s",
                    qUtf8Printable(sourceName), qUtf8Printable(ffErrorText(result)));
            break;
        }
        const auto decoding = StageTimes::Clock::now();
        const int sent = avcodec_send_packet(decoder.get(), packet.get());
        pipeline.times.add(StageTimes::Decode, decoding);
        // A damaged packet here and there is concealed; a stream that never decodes is not.
        if (sent < 0 && sent != AVERROR(EAGAIN) && ++decodeErrors > 100 && decodedFrames == 0)
            ok = failWith(
                QStringLiteral("the video stream cannot be decoded: %1").arg(ffErrorText(sent)));
        if (ok)
            ok = receiveAll();
    }
    readerJoin.finish();
    if (ok && !m_control.ending() && (wanted < 0 || emitted < wanted)) {
        avcodec_send_packet(decoder.get(), nullptr);
        ok = receiveAll();
        if (ok && deinterlacer)
            ok = deinterlacer->process(nullptr, takePicture, &reason) || failWith(reason);
    }
    if (ok && !m_control.ending()) {
        if (!current || (!reachedRange && decodedFrames > 1)) {
            ok =
                failWith(current ? QStringLiteral("the source ends before the trimmed range starts")
                                 : QStringLiteral("no picture could be decoded from the source"));
        } else {
            const double dataEnd = currentTime + sourceFrameTime;
            const double askedEnd = wanted < 0 ? dataEnd : outputTime(wanted);
            if (wanted > 0 && sourceLength > 0 &&
                dataEnd < std::min(askedEnd, sourceLength) - kShortDataTolerance) {
                // The data ends well before the file says it should (a cut-off copy): the title
                // is what is there, and the audio is cut to it.
                m_notice = QStringLiteral("\"%1\" ends at %2 of the expected %3")
                               .arg(sourceName, ffClockText(dataEnd - s.start),
                                    ffClockText(askedEnd - s.start, true));
                Log("Discwright", Scribbit::Error, "%s", qUtf8Printable(m_notice));
                ok = emitUntil(dataEnd);
            } else {
                // The last picture lasts one source frame, or up to the asked length.
                ok = emitUntil(wanted < 0 ? dataEnd : 1e300);
            }
        }
    }
    {
        std::lock_guard<std::mutex> lock(pipeline.queueMutex);
        pipeline.decodingDone = true;
    }
    {
        std::lock_guard<std::mutex> lock(pipeline.mutex);
        pipeline.totalFrames = emitted;
    }
    pipeline.wakeAll();
    joinAll();
    if (ok && !m_control.ending()) {
        FfPacketPtr last(av_packet_alloc());
        for (auto &lane : pipeline.lanes) {
            if (!pipeline.flushLane(*lane, last.get()))
                break;
        }
    }

    if (!ok || m_control.ending())
        return false;
    if (pipeline.framesWritten != emitted)
        return failWith(QStringLiteral("only %1 of %2 frames were written")
                            .arg(pipeline.framesWritten)
                            .arg(emitted));
    if (!pipeline.output.commit(&reason))
        return failWith(reason);
    m_framesWritten = pipeline.framesWritten;
    const StageTimes &t = pipeline.times;
    // The decoding thread's hand-over includes its waits for room; they are shown apart.
    Log("Discwright", Scribbit::Information,
        "Video stream written: %lld frames in %.2f s, %d decoder threads, %d picture threads, "
        "%d of %d encoders at once, %d output pictures; stages (seconds summed over threads): "
        "demux %.2f, "
        "decoder starved %.2f, decode %.2f, "
        "hand-over %.2f, decoder blocked %.2f, picture %.2f, picture starved %.2f, "
        "picture blocked %.2f, encode %.2f, encoder starved %.2f, write %.2f",
        static_cast<long long>(m_framesWritten), nanosecondsSince(began) / 1e9, decoderThreads,
        pictureCount, encoderCount, kEncoderLanes, pipeline.picturesMade.load(),
        t.seconds(StageTimes::Demux), t.seconds(StageTimes::DecoderStarved),
        t.seconds(StageTimes::Decode),
        t.seconds(StageTimes::HandOver) - t.seconds(StageTimes::DecoderBlocked),
        t.seconds(StageTimes::DecoderBlocked), t.seconds(StageTimes::Picture),
        t.seconds(StageTimes::PictureStarved), t.seconds(StageTimes::PictureBlocked),
        t.seconds(StageTimes::Encode) - t.seconds(StageTimes::Write),
        t.seconds(StageTimes::EncoderStarved), t.seconds(StageTimes::Write));
    return true;
}
