#include "fflocalinput.h"

#include <QFileInfo>

#include <cstring>

namespace {

// Demuxers that read other files or network addresses named inside the file, or that turn plain
// text into pictures: a user's file must be media in itself.
const char *const kRefusedFormats[] = {
    "concat", "hls",  "dash", "imf",        "webm_dash_manifest",
    "sdp",    "rtp",  "rtsp", "ffmetadata", "tty",
    "bin",    "xbin", "adf",  "idf",
};

} // namespace

FfLocalInput::~FfLocalInput()
{
    close();
}

void FfLocalInput::close()
{
    if (m_format)
        avformat_close_input(&m_format);
    m_format = nullptr;
}

// Every file a demuxer opens goes through here: only the opened file itself, read-only.
int FfLocalInput::openNested(
    AVFormatContext *context, AVIOContext **pb, const char *url, int flags, AVDictionary **options)
{
    const auto *input = static_cast<const FfLocalInput *>(context->opaque);
    if (!input || !url || (flags & AVIO_FLAG_WRITE) || input->m_url != url)
        return AVERROR(EPERM);
    return input->m_defaultOpen(context, pb, url, flags, options);
}

int FfLocalInput::interrupted(void *opaque)
{
    auto *input = static_cast<FfLocalInput *>(opaque);
    if (input->m_shouldStop && input->m_shouldStop())
        return 1;
    if (input->m_timeLimit.count() >= 0 && std::chrono::steady_clock::now() >= input->m_deadline) {
        input->m_timedOut = true;
        return 1;
    }
    return 0;
}

bool FfLocalInput::open(const QString &path, const AVInputFormat *forced)
{
    close();
    m_timedOut = false;
    m_deadline = std::chrono::steady_clock::now() + m_timeLimit;
    QString localPath = path;
    if (localPath.startsWith(QLatin1String("ufile:")))
        localPath.remove(0, 6);
    const QFileInfo file(localPath);
    // Disc sources ("udvd:", "ubd:", "ubf:") and anything else that is not a plain local file
    // fail here.
    if (localPath.isEmpty() || !file.isFile() || !file.isReadable() || file.size() == 0)
        return false;
    m_url = "file:" + file.absoluteFilePath().toUtf8();

    AVFormatContext *context = avformat_alloc_context();
    if (!context)
        return false;
    m_defaultOpen = context->io_open;
    context->opaque = this;
    context->interrupt_callback.callback = interrupted;
    context->interrupt_callback.opaque = this;
    context->io_open = openNested;
    AVDictionary *options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    const int status = avformat_open_input(&context, m_url.constData(), forced, &options);
    av_dict_free(&options);
    if (status < 0)
        return false; // the context was freed by the failed open
    m_format = context;
    for (const char *refused : kRefusedFormats) {
        if (std::strcmp(m_format->iformat->name, refused) == 0) {
            close();
            return false;
        }
    }
    if (avformat_find_stream_info(m_format, nullptr) < 0) {
        close();
        return false;
    }
    return true;
}

FfCodecPtr ffOpenDecoder(const AVStream *stream, AVDictionary **options)
{
    const AVCodec *codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec)
        return nullptr;
    FfCodecPtr decoder(avcodec_alloc_context3(codec));
    if (!decoder || avcodec_parameters_to_context(decoder.get(), stream->codecpar) < 0)
        return nullptr;
    decoder->pkt_timebase = stream->time_base;
    // One stream at a time and a few frames: a single thread starts faster than a pool.
    decoder->thread_count = 1;
    if (avcodec_open2(decoder.get(), codec, options) < 0)
        return nullptr;
    return decoder;
}
