/*
 * Maps a location and a path to one file on disk and hands it to a single VideoPlayback, which
 * does all opening, timing and decoding. Play, pause and stop only pass orders on, and the player
 * keeps no state of its own: `state` works it out afresh from the playback's phase and flags.
 * Opening is only requested here, so a bad file shows up later as the Failed state.
 */
#include "platform/media/media_player.hpp"

#include "platform/app/app.hpp"
#include "platform/engine/engine.hpp"
#include "platform/core/scene_data.hpp"

namespace engine {

void MediaPlayer::Describe(TypeBuilder<MediaPlayer>& t)
{
    t.Field(VANTREL_MEMBER(MediaPlayer, videoLocation))
        .Field(VANTREL_MEMBER(MediaPlayer, videoPath))
        .Field(VANTREL_MEMBER(MediaPlayer, autoOpen))
        .Field(VANTREL_MEMBER(MediaPlayer, autoStart))
        .Field(VANTREL_MEMBER(MediaPlayer, loop))
        .Property(VANTREL_MEMBER(MediaPlayer, state))
        .Property("isPlaying", &MediaPlayer::IsPlaying)
        .Property(VANTREL_MEMBER(MediaPlayer, time))
        .Property(VANTREL_MEMBER(MediaPlayer, duration))
        .Op("OpenVideoFromFile", &MediaPlayer::OpenOp)
        .Op(VANTREL_MEMBER(MediaPlayer, Play))
        .Op(VANTREL_MEMBER(MediaPlayer, Pause))
        .Op(VANTREL_MEMBER(MediaPlayer, Stop))
        .Op(VANTREL_MEMBER(MediaPlayer, Rewind))
        .Op(VANTREL_MEMBER(MediaPlayer, CloseVideo));
}

// The playback keeps a reference to `loop`, not a copy, so a change made during play counts at the
// next pass over the end.
MediaPlayer::MediaPlayer() : playback_(*this, loop) {}

std::filesystem::path MediaPlayer::ResolvePath(FileLocation location, const std::string& path)
{
    namespace fs = std::filesystem;
    Engine* engine = Engine::CurrentOrNull();
    switch (location) {
    case FileLocation::AbsolutePathOrURL:
        break;
    case FileLocation::RelativeToProjectFolder:
        if (engine && engine->project())
            return engine->project()->root() / path;
        break;
    case FileLocation::RelativeToStreamingAssetsFolder:
        if (engine)
            return fs::path(Application::streamingAssetsPath()) / path;
        break;
    case FileLocation::RelativeToDataFolder:
        if (engine)
            return fs::path(Application::dataPath()) / path;
        break;
    case FileLocation::RelativeToPersistentDataFolder:
        if (engine)
            return fs::path(Application::persistentDataPath()) / path;
        break;
    }
    constexpr std::string_view scheme = "file://";
    return path.starts_with(scheme) ? fs::path(path.substr(scheme.size())) : fs::path(path);
}

bool MediaPlayer::OpenVideoFromFile(FileLocation location, const std::string& path, bool autoPlay)
{
    videoLocation = location;
    videoPath = path;
    // Closing first also drops a running or pending play, which Prepare would otherwise carry over
    // to the new file even with `autoPlay` false.
    playback_.Close();
    if (path.empty())
        return false;
    playback_.Prepare(ResolvePath(location, path));
    if (autoPlay)
        playback_.Play();
    return true;
}

void MediaPlayer::Play() { playback_.Play(); }

void MediaPlayer::Pause() { playback_.Pause(); }

void MediaPlayer::Stop()
{
    // Setting the time also clears the finished flag, so a stopped video reads as Ready, not
    // Finished.
    playback_.Pause();
    playback_.SetTime(0);
}

MediaPlayerState MediaPlayer::state() const
{
    switch (playback_.phase()) {
    case VideoPhase::Closed:
        return MediaPlayerState::Closed;
    case VideoPhase::Pending:
        return MediaPlayerState::Opening;
    case VideoPhase::Failed:
        return MediaPlayerState::Failed;
    case VideoPhase::Prepared:
        break;
    }
    if (playback_.isPlaying())
        return MediaPlayerState::Playing;
    return playback_.finished() ? MediaPlayerState::Finished : MediaPlayerState::Ready;
}

void MediaPlayer::Start()
{
    // A file that other code opened before Start is left alone.
    if (autoOpen && !videoPath.empty() && playback_.phase() == VideoPhase::Closed)
        OpenVideoFromFile(videoLocation, videoPath, autoStart);
}

void MediaPlayer::OnDisable() { playback_.Pause(); }

VANTREL_COMPONENT(MediaPlayer)

} // namespace engine
