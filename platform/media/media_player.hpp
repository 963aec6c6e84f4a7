// The video package's player, as the media-group manager drives it: a file named by a location
// and a path within it, opened without playing (or with), then play, pause, stop, its state and
// its duration. It is the same playback as the engine's video player (video_playback.hpp): opened
// in the video phase of the next frame, never for a missing or bad file (one log line), advancing
// with the engine clock.
//
// Stop pauses and rewinds to the start and keeps the file open, so that a later Play starts at
// once; opening a file again (`OpenVideoFromFile`) closes the one before.
#pragma once

#include "platform/core/registry.hpp"
#include "platform/media/video_playback.hpp"

#include <string>

namespace engine {

enum class FileLocation {
    AbsolutePathOrURL = 0,
    RelativeToProjectFolder = 1,
    RelativeToStreamingAssetsFolder = 2,
    RelativeToDataFolder = 3,
    RelativeToPersistentDataFolder = 4,
};

enum class MediaPlayerState { Closed = 0, Opening = 1, Ready = 2, Playing = 3, Finished = 4, Failed = 5 };

class MediaPlayer : public Component {
public:
    static void Describe(TypeBuilder<MediaPlayer>& t);

    MediaPlayer();

    FileLocation videoLocation = FileLocation::RelativeToStreamingAssetsFolder;
    std::string videoPath;
    bool autoOpen = true;   // open `videoPath` at start
    bool autoStart = false; // and play it once open
    bool loop = false;

    // Closes what was open and starts opening the file; it is open (or has failed) in the next
    // frame. False, with nothing opened, when the path is empty.
    bool OpenVideoFromFile(FileLocation location, const std::string& path, bool autoPlay = false);
    void Play();
    void Pause();
    void Stop();
    void Rewind() { playback_.SetTime(0); }
    void CloseVideo() { playback_.Close(); }

    MediaPlayerState state() const;
    bool IsPlaying() const { return playback_.isPlaying(); }
    // Seconds; 0 until the file is open.
    double duration() const { return playback_.length(); }
    double time() const { return playback_.time(); }
    void Seek(double seconds) { playback_.SetTime(seconds); }

    const std::shared_ptr<Texture2D>& texture() { return playback_.texture(); }
    const VideoPlayback& playback() const { return playback_; }

    // The file that a location and a path name on this run.
    static std::filesystem::path ResolvePath(FileLocation location, const std::string& path);

    void Start() override;
    void OnDisable() override;

private:
    void OpenOp(FileLocation location, std::string path, bool autoPlay) { OpenVideoFromFile(location, path, autoPlay); }

    VideoPlayback playback_;
};

} // namespace engine
