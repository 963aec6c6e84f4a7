#include "platform/media/media_file.hpp"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace engine {

namespace {

std::string AvErrorText(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// FFmpeg writes its complaints to standard error; the engine reports failures through its own log.
void SilenceFfmpeg()
{
    static const bool silenced = [] {
        av_log_set_level(AV_LOG_QUIET);
        return true;
    }();
    (void)silenced;
}

// A read-only view of bytes for libavformat's custom input.
struct MemoryInput {
    std::string_view bytes;
    int64_t at = 0;
};

int ReadMemory(void* user, uint8_t* out, int size)
{
    auto* in = static_cast<MemoryInput*>(user);
    int64_t left = static_cast<int64_t>(in->bytes.size()) - in->at;
    int n = static_cast<int>(std::clamp<int64_t>(size, 0, left));
    if (n == 0)
        return AVERROR_EOF;
    std::memcpy(out, in->bytes.data() + in->at, static_cast<size_t>(n));
    in->at += n;
    return n;
}

int64_t SeekMemory(void* user, int64_t offset, int whence)
{
    auto* in = static_cast<MemoryInput*>(user);
    auto size = static_cast<int64_t>(in->bytes.size());
    if (whence & AVSEEK_SIZE)
        return size;
    whence &= ~AVSEEK_FORCE;
    int64_t base = whence == SEEK_CUR ? in->at : whence == SEEK_END ? size : 0;
    if (base + offset < 0 || base + offset > size)
        return -1;
    in->at = base + offset;
    return in->at;
}

// An opened container, from a file or from memory, closed with everything it allocated.
struct Container {
    AVFormatContext* format = nullptr;
    AVIOContext* io = nullptr;     // reading memory
    AVIOContext* fileIo = nullptr; // reading a file
    MemoryInput memory;

    Container() = default;
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;
    ~Container()
    {
        avformat_close_input(&format);
        avio_closep(&fileIo);
        if (io) {
            av_freep(&io->buffer);
            avio_context_free(&io);
        }
    }

    Result<void> Parse(const char* url)
    {
        if (int r = avformat_open_input(&format, url, nullptr, nullptr); r < 0)
            return MakeError("not a readable media file (" + AvErrorText(r) + ")");
        if (int r = avformat_find_stream_info(format, nullptr); r < 0)
            return MakeError("the media file's streams cannot be read (" + AvErrorText(r) + ")");
        return {};
    }

    // Media files come with downloaded content too, and a playlist or a concatenation script
    // would make the demuxer open files and addresses of its own choosing: the file is opened
    // here, by the file protocol alone, and the demuxer may open nothing more.
    Result<void> OpenFile(const std::filesystem::path& file)
    {
        SilenceFfmpeg();
        AVDictionary* options = nullptr;
        av_dict_set(&options, "protocol_whitelist", "file", 0);
        int r = avio_open2(&fileIo, ("file:" + file.string()).c_str(), AVIO_FLAG_READ, nullptr, &options);
        av_dict_free(&options);
        if (r < 0)
            return MakeError("not a readable media file (" + AvErrorText(r) + ")");
        format = avformat_alloc_context();
        if (!format)
            return MakeError("out of memory for a media reader");
        format->pb = fileIo;
        format->protocol_whitelist = av_strdup("none");
        if (!format->protocol_whitelist)
            return MakeError("out of memory for a media reader");
        return Parse(file.c_str());
    }

    Result<void> OpenBytes(std::string_view bytes)
    {
        SilenceFfmpeg();
        memory.bytes = bytes;
        constexpr int bufferSize = 4096;
        auto* buffer = static_cast<unsigned char*>(av_malloc(bufferSize));
        io = avio_alloc_context(buffer, bufferSize, 0, &memory, ReadMemory, nullptr, SeekMemory);
        format = avformat_alloc_context();
        if (!io || !format) {
            if (!io)
                av_free(buffer);
            return MakeError("out of memory for a media reader");
        }
        format->pb = io;
        // Bytes in memory are a file of a content bundle, which may name no other file: a playlist
        // or a concatenation script would otherwise make the demuxer open files and URLs of its
        // own choosing, outside the bundle. No protocol is allowed, so every such open fails.
        format->protocol_whitelist = av_strdup("none");
        if (!format->protocol_whitelist)
            return MakeError("out of memory for a media reader");
        return Parse(nullptr);
    }

    // Whether the stream has at least one packet: a file cut after its header has none.
    bool HasPacket(int stream)
    {
        AVPacket* packet = av_packet_alloc();
        bool found = false;
        while (!found && av_read_frame(format, packet) >= 0) {
            found = packet->stream_index == stream;
            av_packet_unref(packet);
        }
        av_packet_free(&packet);
        return found;
    }
};

double SecondsOf(const AVFormatContext* format, const AVStream* stream)
{
    if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
        return static_cast<double>(stream->duration) * av_q2d(stream->time_base);
    if (format->duration != AV_NOPTS_VALUE && format->duration > 0)
        return static_cast<double>(format->duration) / AV_TIME_BASE;
    return -1;
}

Result<MediaInfo> Describe(Container& container)
{
    AVFormatContext* format = container.format;
    MediaInfo info;
    int video = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    int audio = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (video >= 0 && (format->streams[video]->disposition & AV_DISPOSITION_ATTACHED_PIC))
        video = -1;
    if (video >= 0) {
        const AVStream* s = format->streams[video];
        AVRational rate = s->avg_frame_rate.num > 0 ? s->avg_frame_rate : s->r_frame_rate;
        double length = SecondsOf(format, s);
        if (!avcodec_find_decoder(s->codecpar->codec_id))
            return MakeError("no decoder for the video stream");
        if (s->codecpar->width <= 0 || s->codecpar->height <= 0 || rate.num <= 0 || rate.den <= 0 || length < 0)
            return MakeError("the video stream has no picture size, frame rate or length");
        info.hasVideo = true;
        info.width = s->codecpar->width;
        info.height = s->codecpar->height;
        info.frameRate = av_q2d(rate);
        info.length = length;
        info.frameCount = s->nb_frames > 0 ? s->nb_frames : std::llround(length * info.frameRate);
    }
    if (audio >= 0) {
        const AVStream* s = format->streams[audio];
        int rate = s->codecpar->sample_rate;
        int channels = s->codecpar->ch_layout.nb_channels;
        if (avcodec_find_decoder(s->codecpar->codec_id) && rate > 0 && channels > 0) {
            long long samples = -1;
            if (s->duration != AV_NOPTS_VALUE && s->duration > 0)
                samples = av_rescale_q(s->duration, s->time_base, AVRational{1, rate});
            else if (format->duration != AV_NOPTS_VALUE && format->duration > 0)
                samples = av_rescale(format->duration, rate, AV_TIME_BASE);
            if (samples >= 0) {
                info.hasAudio = true;
                info.sampleRate = rate;
                info.channels = channels;
                info.samples = samples;
                if (!info.hasVideo)
                    info.length = static_cast<double>(samples) / rate;
            }
        }
    }
    if (!info.hasVideo && !info.hasAudio)
        return MakeError("no decodable audio or video stream of known length");
    if (!container.HasPacket(info.hasVideo ? video : audio))
        return MakeError("the media file holds no data");
    return info;
}

} // namespace

Result<MediaInfo> ReadMediaInfo(const std::filesystem::path& file)
{
    Container container;
    if (auto r = container.OpenFile(file); !r)
        return r.error();
    return Describe(container);
}

Result<MediaInfo> ReadMediaInfoFromBytes(std::string_view bytes)
{
    Container container;
    if (auto r = container.OpenBytes(bytes); !r)
        return r.error();
    return Describe(container);
}

// ---- Video pictures ----------------------------------------------------------------------------

struct VideoReader::State {
    Container container;
    int stream = -1;
    AVCodecContext* codec = nullptr;
    SwsContext* scaler = nullptr;
    AVFrame* picture = nullptr; // the last frame decoded
    AVFrame* scratch = nullptr;
    AVPacket* packet = nullptr;
    long long decoded = -1; // the index of `picture`, -1 for none
    bool drained = false;   // the end of the file was handed to the decoder
    double frameRate = 0;
    AVRational timeBase{};
    int64_t startTime = 0;
    std::vector<unsigned char> topDown;

    ~State()
    {
        sws_freeContext(scaler);
        av_frame_free(&picture);
        av_frame_free(&scratch);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
    }

    long long IndexOf(const AVFrame* frame) const
    {
        int64_t pts = frame->best_effort_timestamp;
        if (pts == AV_NOPTS_VALUE)
            return decoded + 1;
        double seconds = static_cast<double>(pts - startTime) * av_q2d(timeBase);
        return std::llround(seconds * frameRate);
    }

    // The next picture into `picture`; false at the end of the stream.
    Result<bool> DecodeNext()
    {
        for (;;) {
            int r = avcodec_receive_frame(codec, scratch);
            if (r == 0) {
                av_frame_unref(picture);
                av_frame_move_ref(picture, scratch);
                decoded = IndexOf(picture);
                return true;
            }
            if (r == AVERROR_EOF)
                return false;
            if (r != AVERROR(EAGAIN))
                return MakeError("the video cannot be decoded (" + AvErrorText(r) + ")");
            if (drained)
                return false;
            r = av_read_frame(container.format, packet);
            if (r < 0) {
                drained = true;
                avcodec_send_packet(codec, nullptr);
                continue;
            }
            if (packet->stream_index == stream)
                r = avcodec_send_packet(codec, packet);
            av_packet_unref(packet);
            if (r < 0 && r != AVERROR(EAGAIN))
                return MakeError("the video cannot be decoded (" + AvErrorText(r) + ")");
        }
    }

    Result<void> SeekBefore(long long index)
    {
        auto ts = startTime + static_cast<int64_t>(std::llround(index / frameRate / av_q2d(timeBase)));
        if (int r = av_seek_frame(container.format, stream, ts, AVSEEK_FLAG_BACKWARD); r < 0)
            return MakeError("the video cannot seek (" + AvErrorText(r) + ")");
        avcodec_flush_buffers(codec);
        av_frame_unref(picture);
        decoded = -1;
        drained = false;
        return {};
    }
};

VideoReader::VideoReader(std::unique_ptr<State> state) : state_(std::move(state)) {}

VideoReader::~VideoReader() = default;

Result<std::unique_ptr<VideoReader>> VideoReader::Open(const std::filesystem::path& file)
{
    auto state = std::make_unique<State>();
    if (auto r = state->container.OpenFile(file); !r)
        return r.error();
    auto info = Describe(state->container);
    if (!info)
        return info.error();
    if (!info->hasVideo)
        return MakeError("the file holds no video");
    AVFormatContext* format = state->container.format;
    state->stream = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    const AVStream* s = format->streams[state->stream];
    const AVCodec* decoder = avcodec_find_decoder(s->codecpar->codec_id);
    state->codec = avcodec_alloc_context3(decoder);
    state->picture = av_frame_alloc();
    state->scratch = av_frame_alloc();
    state->packet = av_packet_alloc();
    if (!state->codec || !state->picture || !state->scratch || !state->packet)
        return MakeError("out of memory for a video decoder");
    if (avcodec_parameters_to_context(state->codec, s->codecpar) < 0 ||
        avcodec_open2(state->codec, decoder, nullptr) < 0)
        return MakeError("the video decoder does not open");
    state->frameRate = info->frameRate;
    state->timeBase = s->time_base;
    state->startTime = s->start_time != AV_NOPTS_VALUE ? s->start_time : 0;
    // The probe read a packet; the decoder starts from the beginning.
    if (auto r = state->SeekBefore(0); !r)
        return r.error();
    std::unique_ptr<VideoReader> reader(new VideoReader(std::move(state)));
    reader->info_ = *info;
    return reader;
}

Result<void> VideoReader::DecodeFrame(long long index, std::vector<unsigned char>& rgba)
{
    State& s = *state_;
    index = std::clamp<long long>(index, 0, std::max<long long>(info_.frameCount - 1, 0));
    // Decoding on from the current picture is cheaper than a seek for up to about two seconds.
    long long ahead = std::max<long long>(static_cast<long long>(2 * s.frameRate), 1);
    if (s.decoded > index || index > s.decoded + ahead)
        if (auto r = s.SeekBefore(index); !r)
            return r;
    while (s.decoded < index) {
        auto more = s.DecodeNext();
        if (!more)
            return more.error();
        if (!*more)
            break;
    }
    if (s.decoded < 0)
        return MakeError("the video has no picture at frame " + std::to_string(index));

    const AVFrame* frame = s.picture;
    int w = frame->width, h = frame->height;
    s.scaler = sws_getCachedContext(s.scaler, w, h, static_cast<AVPixelFormat>(frame->format), w, h, AV_PIX_FMT_RGBA,
                                    SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!s.scaler)
        return MakeError("the video's pixel format cannot be converted");
    size_t row = static_cast<size_t>(w) * 4;
    s.topDown.resize(row * static_cast<size_t>(h));
    uint8_t* planes[4] = {s.topDown.data(), nullptr, nullptr, nullptr};
    int strides[4] = {static_cast<int>(row), 0, 0, 0};
    sws_scale(s.scaler, frame->data, frame->linesize, 0, h, planes, strides);
    // Textures keep their rows from the bottom up, as the screen does.
    rgba.resize(s.topDown.size());
    for (int y = 0; y < h; ++y)
        std::memcpy(rgba.data() + row * static_cast<size_t>(h - 1 - y), s.topDown.data() + row * static_cast<size_t>(y), row);
    return {};
}

} // namespace engine
