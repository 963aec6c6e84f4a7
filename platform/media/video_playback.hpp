// The playback of one video file on the engine clock, shared by the engine's video player
// (`VideoPlayer`) and the video package's player (`MediaPlayer`), which are two faces of it.
//
// Preparing is asynchronous as on a device: `Prepare` only records the file, and the video phase
// of the next frame opens it with libavformat. A file that opens and parses as a video is then
// prepared (its length, frame rate and frame count read from it) and the prepared event is raised
// in that phase; a missing or bad file is never prepared, and its failure is one log line. A play
// asked for before the file is prepared starts in the frame in which it becomes prepared, at time 0.
//
// The engine's video clock (`Engine::video()`, `Video::Step`) moves every playing video on by the
// frame time, right after the audio clocks:
// after routines and delayed calls, before the late per-frame hooks. A looping video raises the
// loop-point event once for every pass over its end; one that does not loop raises it at the end,
// keeps its last picture and stops.
//
// The output texture holds the picture at the player's time. It is decoded (libavcodec, then
// libswscale to RGBA) only when something reads the texture's pixels, so players that nobody looks
// at cost nothing but their clock.
#pragma once

#include "platform/media/media_file.hpp"
#include "platform/render/texture.hpp"

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Component;
class Video;

enum class VideoPhase { Closed, Pending, Prepared, Failed };

class VideoPlayback {
public:
    // `owner` names the player in the log line of a failure; `looping` is read at each pass.
    VideoPlayback(const Component& owner, const bool& looping);
    ~VideoPlayback();
    VideoPlayback(const VideoPlayback&) = delete;
    VideoPlayback& operator=(const VideoPlayback&) = delete;

    std::function<void()> onPrepared;
    std::function<void()> onLoopPoint;

    // Starts preparing `file` (closing what was open); it is opened in the next frame's video phase.
    void Prepare(std::filesystem::path file);
    // Closes the file: not prepared, not playing, time 0, and a pending play is dropped.
    void Close();

    void Play();
    void Pause();

    VideoPhase phase() const { return phase_; }
    bool isPrepared() const { return phase_ == VideoPhase::Prepared; }
    bool isPlaying() const { return playing_; }
    // Asked to play and waiting for the file to be prepared.
    bool playPending() const { return playWhenPrepared_; }
    // The end of a video that does not loop was reached.
    bool finished() const { return finished_; }
    const std::filesystem::path& file() const { return file_; }

    double time() const { return time_; }
    // Moves to a time within the video (clamped to its length); before the file is prepared the
    // time waits and applies once it is.
    void SetTime(double seconds);
    // The frame shown at the current time, from 0.
    long long frame() const;
    void SetFrame(long long frame);

    double length() const { return info_.length; }
    double frameRate() const { return info_.frameRate; }
    long long frameCount() const { return info_.frameCount; }
    int width() const { return info_.width; }
    int height() const { return info_.height; }

    // The output texture (made on the first call and kept); its pixels are decoded when read.
    const std::shared_ptr<Texture2D>& texture();
    // Pictures decoded so far: the lazy decoding is visible to tests.
    long long decodedPictures() const { return decoded_; }

private:
    friend class Video;

    void Resolve();
    void AdvanceBy(double seconds);
    void RefreshTexture(Texture2D& texture);
    void Raise(const std::function<void()>& handler, const char* event);

    const Component& owner_;
    const bool& looping_;
    Video* video_ = nullptr; // the clock that advances this playback; none without an engine
    VideoPhase phase_ = VideoPhase::Closed;
    std::filesystem::path file_;
    long long requestedInFrame_ = 0;
    std::unique_ptr<VideoReader> reader_;
    MediaInfo info_;
    bool playing_ = false;
    bool playWhenPrepared_ = false;
    bool finished_ = false;
    double time_ = 0;
    double waitingTime_ = 0;
    long long pendingFrame_ = 0;

    std::shared_ptr<Texture2D> texture_;
    long long textureFrame_ = -1;
    std::vector<unsigned char> picture_;
    long long decoded_ = 0;
    bool decodeFailed_ = false;
};

class Video {
public:
    Video() = default;
    ~Video();
    Video(const Video&) = delete;
    Video& operator=(const Video&) = delete;

    // One frame of the video clock for every player, in creation order: preparations due, then
    // playing videos move on.
    void Step(double seconds);

private:
    friend class VideoPlayback;
    std::vector<VideoPlayback*> playbacks_;
};

} // namespace engine
