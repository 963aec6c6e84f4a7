// The engine's video player as marker content carries it: the file it plays (`url`, which the
// content manager re-points at the content's own video folder after a load), its play settings, and
// the transport of a player: prepare, play, pause, stop, frame and time, and the read-only facts
// of the file (frame rate, frame count, length). The clock, the preparation and the output texture
// are the shared playback's (video_playback.hpp): prepared in the video phase of the frame after
// `Prepare`, never for a missing or bad file.
//
// Stop closes the file as on a device: time 0, not prepared; a later Play prepares it again.
#pragma once

#include "platform/core/event.hpp"
#include "platform/core/registry.hpp"
#include "platform/media/video_playback.hpp"

#include <functional>
#include <string>

namespace engine {

class VideoPlayer : public Component {
public:
    static void Describe(TypeBuilder<VideoPlayer>& t);

    VideoPlayer();

    std::string url; // a file path, or "file://" and a path
    bool playOnAwake = false;
    bool isLooping = false;
    // Raised with the player as the value; scene data binds operations to them.
    Event prepareCompleted;
    Event loopPointReached;

    void AddPrepareCompletedListener(std::function<void(VideoPlayer&)> listener);
    void AddLoopPointReachedListener(std::function<void(VideoPlayer&)> listener);

    // Starts preparing `url`; prepared (or not) in the next frame. A player already prepared, or
    // preparing, with the same file goes on as it is.
    void Prepare();
    // Plays at once when prepared; otherwise plays once prepared, preparing a closed player first.
    void Play();
    void Pause();
    void Stop();

    bool isPrepared() const { return playback_.isPrepared(); }
    bool isPlaying() const { return playback_.isPlaying(); }
    bool isPaused() const { return playback_.isPrepared() && !playback_.isPlaying(); }

    long long frame() const { return playback_.frame(); }
    void SetFrame(long long frame) { playback_.SetFrame(frame); }
    double time() const { return playback_.time(); }
    void SetTime(double seconds) { playback_.SetTime(seconds); }
    double frameRate() const { return playback_.frameRate(); }
    long long frameCount() const { return playback_.frameCount(); }
    double length() const { return playback_.length(); }
    int width() const { return playback_.width(); }
    int height() const { return playback_.height(); }

    // The picture at the player's time, decoded when its pixels are read.
    const std::shared_ptr<Texture2D>& texture() { return playback_.texture(); }
    const VideoPlayback& playback() const { return playback_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    void SetFrameOp(int frame) { SetFrame(frame); }
    void SetTimeOp(float seconds) { SetTime(seconds); }

    VideoPlayback playback_;
};

// The file a player's url names: "file://" is dropped.
std::filesystem::path VideoFileOfUrl(const std::string& url);

} // namespace engine
