/*
 * Puts the component's operations and events on top of a VideoPlayback. Play on a closed player
 * first prepares the file that `url` names, and the playback's two callbacks are passed on as
 * events that scene data and code can listen to. Stop and disabling both close the file, so the
 * position is lost and the next play begins with a new preparation.
 */
#include "platform/media/video.hpp"

namespace engine {

void VideoPlayer::Describe(TypeBuilder<VideoPlayer>& t)
{
    t.Field(VANTREL_MEMBER(VideoPlayer, url))
        .Field(VANTREL_MEMBER(VideoPlayer, playOnAwake))
        .Field(VANTREL_MEMBER(VideoPlayer, isLooping))
        .Field(VANTREL_MEMBER(VideoPlayer, prepareCompleted))
        .Field(VANTREL_MEMBER(VideoPlayer, loopPointReached))
        .Property(VANTREL_MEMBER(VideoPlayer, isPrepared))
        .Property(VANTREL_MEMBER(VideoPlayer, isPlaying))
        .Property(VANTREL_MEMBER(VideoPlayer, isPaused))
        .Property(VANTREL_MEMBER(VideoPlayer, frame))
        .Property(VANTREL_MEMBER(VideoPlayer, time))
        .Property(VANTREL_MEMBER(VideoPlayer, frameRate))
        .Property(VANTREL_MEMBER(VideoPlayer, frameCount))
        .Property(VANTREL_MEMBER(VideoPlayer, length))
        .Op(VANTREL_MEMBER(VideoPlayer, Prepare))
        .Op(VANTREL_MEMBER(VideoPlayer, Play))
        .Op(VANTREL_MEMBER(VideoPlayer, Pause))
        .Op(VANTREL_MEMBER(VideoPlayer, Stop))
        .Op("SetFrame", &VideoPlayer::SetFrameOp)
        .Op("SetTime", &VideoPlayer::SetTimeOp);
}

std::filesystem::path VideoFileOfUrl(const std::string& url)
{
    constexpr std::string_view scheme = "file://";
    if (url.starts_with(scheme))
        return std::filesystem::path(url.substr(scheme.size()));
    return std::filesystem::path(url);
}

// The playback reads `isLooping` through a reference, so it may change during play.
VideoPlayer::VideoPlayer() : playback_(*this, isLooping)
{
    playback_.onPrepared = [this] { prepareCompleted.Invoke(Ref<Object>(this)); };
    playback_.onLoopPoint = [this] { loopPointReached.Invoke(Ref<Object>(this)); };
}

void VideoPlayer::AddPrepareCompletedListener(std::function<void(VideoPlayer&)> listener)
{
    // The event's value is the player itself, so the wrapper ignores it and passes `*this`.
    prepareCompleted.AddListener([this, listener = std::move(listener)](const Value&) { listener(*this); });
}

void VideoPlayer::AddLoopPointReachedListener(std::function<void(VideoPlayer&)> listener)
{
    loopPointReached.AddListener([this, listener = std::move(listener)](const Value&) { listener(*this); });
}

void VideoPlayer::Prepare()
{
    auto file = VideoFileOfUrl(url);
    // A failed file does not count as under way, so calling Prepare again retries it. With a
    // changed `url` the old file is closed, and a video that was playing goes on to play the new
    // one.
    bool underWay = playback_.phase() == VideoPhase::Pending || playback_.phase() == VideoPhase::Prepared;
    if (underWay && playback_.file() == file)
        return;
    playback_.Prepare(std::move(file));
}

void VideoPlayer::Play()
{
    // A file that failed stays failed until it is prepared again, so that each play does not log.
    if (playback_.phase() == VideoPhase::Closed)
        Prepare();
    // Straight after Prepare the file is still pending, so this only records the wish to play.
    playback_.Play();
}

void VideoPlayer::Pause() { playback_.Pause(); }

void VideoPlayer::Stop() { playback_.Close(); }

void VideoPlayer::OnEnable()
{
    if (playOnAwake)
        Play();
}

void VideoPlayer::OnDisable() { playback_.Close(); }

VANTREL_COMPONENT(VideoPlayer)

} // namespace engine
