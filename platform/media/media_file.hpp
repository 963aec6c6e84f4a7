// Media files read with FFmpeg: libavformat tells what a file holds (its streams, length, frame
// rate, frame count, sample rate), libavcodec and libswscale decode a video's pictures into RGBA.
// Files are read from disk or from bytes in memory (an entry of a content bundle). Nothing here
// keeps a file open longer than its reader lives, and FFmpeg's own log is silenced: a file that
// cannot be read is an error value, which the caller reports once.
//
// FFmpeg's libraries are loaded (dlopen, by soname) when a file first needs them; without them one
// log line says so and every such read fails. A WAV, FLAC or Ogg sound's length is read from its
// header with libsndfile instead, so a run that plays only such sounds never loads FFmpeg.
#pragma once

#include "platform/core/result.hpp"
#include "platform/core/shared_library.hpp"

#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {

// libsndfile's soname, for opening it ahead of the first sound length (shared_library.hpp).
extern const LibrarySoname kSndfileLibrary;

struct MediaInfo {
    double length = 0; // seconds, of the video stream when there is one, else of the audio stream

    bool hasVideo = false;
    int width = 0;
    int height = 0;
    double frameRate = 0;
    long long frameCount = 0;

    bool hasAudio = false;
    int sampleRate = 0;
    int channels = 0;
    long long samples = 0; // per channel
};

// What a media file holds. A file without a decodable audio or video stream of known length is an
// error.
Result<MediaInfo> ReadMediaInfo(const std::filesystem::path& file);
Result<MediaInfo> ReadMediaInfoFromBytes(std::string_view bytes);

// The pictures of one video file, decoded on request. A reader opens the file once; asking for the
// next frame decodes on, asking for an earlier or a far later one seeks to the key frame before it.
class VideoReader {
public:
    // Opens a file that parses as a video: a video stream with a decoder, a size, a frame rate and
    // a first packet.
    static Result<std::unique_ptr<VideoReader>> Open(const std::filesystem::path& file);
    ~VideoReader();
    VideoReader(const VideoReader&) = delete;
    VideoReader& operator=(const VideoReader&) = delete;

    const MediaInfo& info() const { return info_; }

    // The picture of frame `index` (clamped to the file's frames) as RGBA, 4 bytes a pixel, rows
    // from the bottom of the picture up, into `rgba` (resized to width * height * 4).
    Result<void> DecodeFrame(long long index, std::vector<unsigned char>& rgba);

private:
    struct State;
    explicit VideoReader(std::unique_ptr<State> state);

    std::unique_ptr<State> state_;
    MediaInfo info_;
};

} // namespace engine
