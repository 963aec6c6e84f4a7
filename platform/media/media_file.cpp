#include "platform/media/media_file.hpp"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavcodec/version.h>
#include <libavformat/version.h>
#include <libavutil/version.h>
#include <libswscale/version.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include "platform/core/shared_library.hpp"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>

namespace engine {

const LibrarySoname kSndfileLibrary{"sndfile", "libsndfile.so.1"};

namespace {

// FFmpeg's libraries bring some hundred and thirty more shared libraries with them, which the
// dynamic loader would map at every start-up, also of a run that never reads a video. They are
// loaded by their sonames when a media file is first read, and every call goes through this table.
#define VANTREL_FFMPEG_CALLS(X) \
    X(avutil, av_dict_free) \
    X(avutil, av_dict_set) \
    X(avutil, av_frame_alloc) \
    X(avutil, av_frame_free) \
    X(avutil, av_frame_move_ref) \
    X(avutil, av_frame_unref) \
    X(avutil, av_free) \
    X(avutil, av_freep) \
    X(avutil, av_log_set_level) \
    X(avutil, av_malloc) \
    X(avutil, av_rescale) \
    X(avutil, av_rescale_q) \
    X(avutil, av_strdup) \
    X(avutil, av_strerror) \
    X(avformat, av_find_best_stream) \
    X(avformat, av_read_frame) \
    X(avformat, av_seek_frame) \
    X(avformat, avformat_alloc_context) \
    X(avformat, avformat_close_input) \
    X(avformat, avformat_find_stream_info) \
    X(avformat, avformat_open_input) \
    X(avformat, avio_alloc_context) \
    X(avformat, avio_closep) \
    X(avformat, avio_context_free) \
    X(avformat, avio_open2) \
    X(avcodec, av_packet_alloc) \
    X(avcodec, av_packet_free) \
    X(avcodec, av_packet_unref) \
    X(avcodec, avcodec_alloc_context3) \
    X(avcodec, avcodec_find_decoder) \
    X(avcodec, avcodec_flush_buffers) \
    X(avcodec, avcodec_free_context) \
    X(avcodec, avcodec_open2) \
    X(avcodec, avcodec_parameters_to_context) \
    X(avcodec, avcodec_receive_frame) \
    X(avcodec, avcodec_send_packet) \
    X(swscale, sws_getCachedContext) \
    X(swscale, sws_freeContext) \
    X(swscale, sws_scale)

VANTREL_LIBRARY_CALLS(Ffmpeg, VANTREL_FFMPEG_CALLS);

#define VANTREL_STRINGIFY_(x) #x
#define VANTREL_STRINGIFY(x) VANTREL_STRINGIFY_(x)

// The calls, once the libraries are loaded; none before (nothing of FFmpeg's has been made then).
const Ffmpeg* ff = nullptr;

// Loads the libraries if need be and points `ff` at them; an error when they are missing, and every
// read of a media file then fails.
Result<void> UseFfmpeg()
{
    const Ffmpeg* loaded = LoadLibraryCalls<Ffmpeg>(
        {
            {"avutil", "libavutil.so." VANTREL_STRINGIFY(LIBAVUTIL_VERSION_MAJOR)},
            {"avcodec", "libavcodec.so." VANTREL_STRINGIFY(LIBAVCODEC_VERSION_MAJOR)},
            {"avformat", "libavformat.so." VANTREL_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR)},
            {"swscale", "libswscale.so." VANTREL_STRINGIFY(LIBSWSCALE_VERSION_MAJOR)},
        },
        {"Media: FFmpeg's libraries", "videos and sounds other than WAV, FLAC and Ogg cannot be read"},
        // The engine reports failures through its own log.
        [](const Ffmpeg& calls) { calls.av_log_set_level(AV_LOG_QUIET); });
    if (!loaded)
        return MakeError("FFmpeg's libraries are missing, so media files cannot be read");
    ff = loaded;
    return {};
}

std::string AvErrorText(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    ff->av_strerror(code, text, sizeof text);
    return text;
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
        if (!ff)
            return;
        ff->avformat_close_input(&format);
        ff->avio_closep(&fileIo);
        if (io) {
            ff->av_freep(&io->buffer);
            ff->avio_context_free(&io);
        }
    }

    Result<void> Parse(const char* url)
    {
        if (int r = ff->avformat_open_input(&format, url, nullptr, nullptr); r < 0)
            return MakeError("not a readable media file (" + AvErrorText(r) + ")");
        if (int r = ff->avformat_find_stream_info(format, nullptr); r < 0)
            return MakeError("the media file's streams cannot be read (" + AvErrorText(r) + ")");
        return {};
    }

    // Media files come with downloaded content too, and a playlist or a concatenation script
    // would make the demuxer open files and addresses of its own choosing: the file is opened
    // here, by the file protocol alone, and the demuxer may open nothing more.
    Result<void> OpenFile(const std::filesystem::path& file)
    {
        if (auto loaded = UseFfmpeg(); !loaded)
            return loaded;
        AVDictionary* options = nullptr;
        ff->av_dict_set(&options, "protocol_whitelist", "file", 0);
        int r = ff->avio_open2(&fileIo, ("file:" + file.string()).c_str(), AVIO_FLAG_READ, nullptr, &options);
        ff->av_dict_free(&options);
        if (r < 0)
            return MakeError("not a readable media file (" + AvErrorText(r) + ")");
        format = ff->avformat_alloc_context();
        if (!format)
            return MakeError("out of memory for a media reader");
        format->pb = fileIo;
        format->protocol_whitelist = ff->av_strdup("none");
        if (!format->protocol_whitelist)
            return MakeError("out of memory for a media reader");
        return Parse(file.c_str());
    }

    Result<void> OpenBytes(std::string_view bytes)
    {
        if (auto loaded = UseFfmpeg(); !loaded)
            return loaded;
        memory.bytes = bytes;
        constexpr int bufferSize = 4096;
        auto* buffer = static_cast<unsigned char*>(ff->av_malloc(bufferSize));
        io = ff->avio_alloc_context(buffer, bufferSize, 0, &memory, ReadMemory, nullptr, SeekMemory);
        format = ff->avformat_alloc_context();
        if (!io || !format) {
            if (!io)
                ff->av_free(buffer);
            return MakeError("out of memory for a media reader");
        }
        format->pb = io;
        // Bytes in memory are a file of a content bundle, which may name no other file: a playlist
        // or a concatenation script would otherwise make the demuxer open files and URLs of its
        // own choosing, outside the bundle. No protocol is allowed, so every such open fails.
        format->protocol_whitelist = ff->av_strdup("none");
        if (!format->protocol_whitelist)
            return MakeError("out of memory for a media reader");
        return Parse(nullptr);
    }

    // Whether the stream has at least one packet: a file cut after its header has none.
    bool HasPacket(int stream)
    {
        AVPacket* packet = ff->av_packet_alloc();
        bool found = false;
        while (!found && ff->av_read_frame(format, packet) >= 0) {
            found = packet->stream_index == stream;
            ff->av_packet_unref(packet);
        }
        ff->av_packet_free(&packet);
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
    int video = ff->av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    int audio = ff->av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (video >= 0 && (format->streams[video]->disposition & AV_DISPOSITION_ATTACHED_PIC))
        video = -1;
    if (video >= 0) {
        const AVStream* s = format->streams[video];
        AVRational rate = s->avg_frame_rate.num > 0 ? s->avg_frame_rate : s->r_frame_rate;
        double length = SecondsOf(format, s);
        if (!ff->avcodec_find_decoder(s->codecpar->codec_id))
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
        if (ff->avcodec_find_decoder(s->codecpar->codec_id) && rate > 0 && channels > 0) {
            long long samples = -1;
            if (s->duration != AV_NOPTS_VALUE && s->duration > 0)
                samples = ff->av_rescale_q(s->duration, s->time_base, AVRational{1, rate});
            else if (format->duration != AV_NOPTS_VALUE && format->duration > 0)
                samples = ff->av_rescale(format->duration, rate, AV_TIME_BASE);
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

// ---- Sounds measured from their own header ----------------------------------------------------

// WAV, FLAC and Ogg files say in their headers how many frames they hold, and libsndfile reads
// those headers without FFmpeg: a scene that plays sounds and shows no video never loads it. Any
// other file, and one of these whose header says nothing useful, is left to FFmpeg, which then
// gives the reason a broken file is refused; so is every sound when libsndfile is missing.
//
// libsndfile brings the codec libraries of FLAC, Vorbis, Opus and MP3 with it, which a run that
// reads no sound's length does not need: it is loaded when the first length is read.
#define VANTREL_SNDFILE_CALLS(X) \
    X(sndfile, sf_close) \
    X(sndfile, sf_open) \
    X(sndfile, sf_open_virtual)

VANTREL_LIBRARY_CALLS(Sndfile, VANTREL_SNDFILE_CALLS);

const Sndfile* UseSndfile()
{
    return LoadLibraryCalls<Sndfile>({kSndfileLibrary},
                                     {"Media: libsndfile", "sound lengths are read with FFmpeg's libraries"}, nullptr);
}

std::optional<MediaInfo> SoundFromHeader(const Sndfile& sndfile, SNDFILE* file, const SF_INFO& sf)
{
    if (!file)
        return std::nullopt;
    sndfile.sf_close(file);
    const int type = sf.format & SF_FORMAT_TYPEMASK;
    if (type != SF_FORMAT_WAV && type != SF_FORMAT_FLAC && type != SF_FORMAT_OGG)
        return std::nullopt;
    if (sf.frames <= 0 || sf.samplerate <= 0 || sf.channels <= 0)
        return std::nullopt;
    MediaInfo info;
    info.hasAudio = true;
    info.sampleRate = sf.samplerate;
    info.channels = sf.channels;
    info.samples = sf.frames;
    info.length = static_cast<double>(sf.frames) / sf.samplerate;
    return info;
}

std::optional<MediaInfo> SoundFromHeader(const std::filesystem::path& path)
{
    const Sndfile* sndfile = UseSndfile();
    if (!sndfile)
        return std::nullopt;
    SF_INFO sf{};
    return SoundFromHeader(*sndfile, sndfile->sf_open(path.c_str(), SFM_READ, &sf), sf);
}

sf_count_t VirtualLength(void* user) { return static_cast<sf_count_t>(static_cast<MemoryInput*>(user)->bytes.size()); }

sf_count_t VirtualSeek(sf_count_t offset, int whence, void* user)
{
    auto* in = static_cast<MemoryInput*>(user);
    auto size = static_cast<int64_t>(in->bytes.size());
    int64_t base = whence == SEEK_CUR ? in->at : whence == SEEK_END ? size : 0;
    if (base + offset < 0 || base + offset > size)
        return -1;
    in->at = base + offset;
    return in->at;
}

sf_count_t VirtualRead(void* out, sf_count_t count, void* user)
{
    auto* in = static_cast<MemoryInput*>(user);
    int64_t n = std::clamp<int64_t>(count, 0, static_cast<int64_t>(in->bytes.size()) - in->at);
    std::memcpy(out, in->bytes.data() + in->at, static_cast<size_t>(n));
    in->at += n;
    return n;
}

sf_count_t VirtualWrite(const void*, sf_count_t, void*) { return 0; }

sf_count_t VirtualTell(void* user) { return static_cast<MemoryInput*>(user)->at; }

std::optional<MediaInfo> SoundFromHeader(std::string_view bytes)
{
    const Sndfile* sndfile = UseSndfile();
    if (!sndfile)
        return std::nullopt;
    SF_VIRTUAL_IO io{VirtualLength, VirtualSeek, VirtualRead, VirtualWrite, VirtualTell};
    MemoryInput in{bytes};
    SF_INFO sf{};
    return SoundFromHeader(*sndfile, sndfile->sf_open_virtual(&io, SFM_READ, &sf, &in), sf);
}

} // namespace

Result<MediaInfo> ReadMediaInfo(const std::filesystem::path& file)
{
    if (auto sound = SoundFromHeader(file))
        return *sound;
    Container container;
    if (auto r = container.OpenFile(file); !r)
        return r.error();
    return Describe(container);
}

Result<MediaInfo> ReadMediaInfoFromBytes(std::string_view bytes)
{
    if (auto sound = SoundFromHeader(bytes))
        return *sound;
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
        if (!ff)
            return;
        ff->sws_freeContext(scaler);
        ff->av_frame_free(&picture);
        ff->av_frame_free(&scratch);
        ff->av_packet_free(&packet);
        ff->avcodec_free_context(&codec);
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
            int r = ff->avcodec_receive_frame(codec, scratch);
            if (r == 0) {
                ff->av_frame_unref(picture);
                ff->av_frame_move_ref(picture, scratch);
                decoded = IndexOf(picture);
                return true;
            }
            if (r == AVERROR_EOF)
                return false;
            if (r != AVERROR(EAGAIN))
                return MakeError("the video cannot be decoded (" + AvErrorText(r) + ")");
            if (drained)
                return false;
            r = ff->av_read_frame(container.format, packet);
            if (r < 0) {
                drained = true;
                ff->avcodec_send_packet(codec, nullptr);
                continue;
            }
            if (packet->stream_index == stream)
                r = ff->avcodec_send_packet(codec, packet);
            ff->av_packet_unref(packet);
            if (r < 0 && r != AVERROR(EAGAIN))
                return MakeError("the video cannot be decoded (" + AvErrorText(r) + ")");
        }
    }

    Result<void> SeekBefore(long long index)
    {
        auto ts = startTime + static_cast<int64_t>(std::llround(index / frameRate / av_q2d(timeBase)));
        if (int r = ff->av_seek_frame(container.format, stream, ts, AVSEEK_FLAG_BACKWARD); r < 0)
            return MakeError("the video cannot seek (" + AvErrorText(r) + ")");
        ff->avcodec_flush_buffers(codec);
        ff->av_frame_unref(picture);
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
    state->stream = ff->av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    const AVStream* s = format->streams[state->stream];
    const AVCodec* decoder = ff->avcodec_find_decoder(s->codecpar->codec_id);
    state->codec = ff->avcodec_alloc_context3(decoder);
    state->picture = ff->av_frame_alloc();
    state->scratch = ff->av_frame_alloc();
    state->packet = ff->av_packet_alloc();
    if (!state->codec || !state->picture || !state->scratch || !state->packet)
        return MakeError("out of memory for a video decoder");
    if (ff->avcodec_parameters_to_context(state->codec, s->codecpar) < 0 ||
        ff->avcodec_open2(state->codec, decoder, nullptr) < 0)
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
    s.scaler = ff->sws_getCachedContext(s.scaler, w, h, static_cast<AVPixelFormat>(frame->format), w, h, AV_PIX_FMT_RGBA,
                                    SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!s.scaler)
        return MakeError("the video's pixel format cannot be converted");
    size_t row = static_cast<size_t>(w) * 4;
    s.topDown.resize(row * static_cast<size_t>(h));
    uint8_t* planes[4] = {s.topDown.data(), nullptr, nullptr, nullptr};
    int strides[4] = {static_cast<int>(row), 0, 0, 0};
    ff->sws_scale(s.scaler, frame->data, frame->linesize, 0, h, planes, strides);
    // Textures keep their rows from the bottom up, as the screen does.
    rgba.resize(s.topDown.size());
    for (int y = 0; y < h; ++y)
        std::memcpy(rgba.data() + row * static_cast<size_t>(h - 1 - y), s.topDown.data() + row * static_cast<size_t>(y), row);
    return {};
}

} // namespace engine
