/*
 * Runs one video through its phases: Closed, Pending after Prepare, then Prepared or Failed once
 * the clock's Step has tried to open it. Each playback registers itself with the engine's Video,
 * which holds plain pointers and advances the playing ones; whichever of the two is destroyed
 * first cuts the link. Time moves without decoding, and a picture is decoded only when the texture
 * asks for one.
 */
#include "platform/media/video_playback.hpp"

#include "platform/core/dispatch.hpp"
#include "platform/engine/engine.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/text.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

// Sums of frame times miss the exact end by rounding; a time this close to it is at it.
static constexpr double kEndSlack = 1e-9;

// Both references are kept, so the owner and its loop flag must outlive the playback. Without an
// engine nothing calls Step for it, and a prepared file would stay pending.
VideoPlayback::VideoPlayback(const Component& owner, const bool& looping) : owner_(owner), looping_(looping)
{
    if (Engine* engine = Engine::CurrentOrNull()) {
        video_ = &engine->video();
        video_->playbacks_.push_back(this);
    }
}

// A playback that outlives its engine (a tree held outside the scene) is no longer advanced.
Video::~Video()
{
    for (VideoPlayback* playback : playbacks_)
        playback->video_ = nullptr;
}

VideoPlayback::~VideoPlayback()
{
    if (video_)
        std::erase(video_->playbacks_, this);
    // Others may still hold the texture, and its source captures `this`.
    if (texture_)
        texture_->SetSource(nullptr);
}

static long long FrameNow()
{
    Engine* engine = Engine::CurrentOrNull();
    return engine ? engine->frameCount() : 0;
}

void VideoPlayback::Prepare(std::filesystem::path file)
{
    // Read before Close, which clears both flags. Close also drops a waiting time or frame, so a
    // seek meant for the new file must come after Prepare.
    bool play = playWhenPrepared_ || playing_;
    Close();
    playWhenPrepared_ = play;
    file_ = std::move(file);
    phase_ = VideoPhase::Pending;
    requestedInFrame_ = FrameNow();
}

void VideoPlayback::Close()
{
    reader_.reset();
    info_ = {};
    phase_ = VideoPhase::Closed;
    playing_ = false;
    playWhenPrepared_ = false;
    finished_ = false;
    time_ = 0;
    waitingTime_ = 0;
    pendingFrame_ = 0;
    // No frame has this number, so the next file's first picture is decoded even if it has the
    // same index. The texture itself is kept for those who hold it.
    textureFrame_ = -1;
    decodeFailed_ = false;
}

void VideoPlayback::Play()
{
    if (phase_ != VideoPhase::Prepared) {
        playWhenPrepared_ = true;
        return;
    }
    if (finished_) {
        finished_ = false;
        time_ = 0;
    }
    playing_ = true;
}

void VideoPlayback::Pause()
{
    playing_ = false;
    playWhenPrepared_ = false;
}

void VideoPlayback::SetTime(double seconds)
{
    if (phase_ != VideoPhase::Prepared) {
        // The length is not known yet, so only the lower bound applies here; Resolve clamps to the
        // end.
        waitingTime_ = std::max(seconds, 0.0);
        return;
    }
    time_ = std::clamp(seconds, 0.0, info_.length);
    finished_ = false;
}

long long VideoPlayback::frame() const
{
    if (phase_ != VideoPhase::Prepared)
        return static_cast<long long>(std::floor(waitingTime_ * std::max(info_.frameRate, 0.0) + 1e-6));
    // The small addition makes up for rounding: a product of 6.9999999 counts as frame 7, not 6.
    auto f = static_cast<long long>(std::floor(time_ * info_.frameRate + 1e-6));
    // At the very end of 10 seconds at 25 frames a second the product is 250, while the last of
    // 250 frames is 249. The inner max keeps the bounds in order when the count is 0.
    return std::clamp<long long>(f, 0, std::max<long long>(info_.frameCount - 1, 0));
}

void VideoPlayback::SetFrame(long long frame)
{
    if (phase_ != VideoPhase::Prepared) {
        // The frame rate is not known yet; frame 0 is the only frame that needs none.
        waitingTime_ = 0;
        if (frame > 0)
            pendingFrame_ = frame;
        return;
    }
    SetTime(static_cast<double>(std::max<long long>(frame, 0)) / info_.frameRate);
}

void VideoPlayback::Raise(const std::function<void()>& handler, const char* event)
{
    if (handler)
        Guarded({.component = &owner_, .hook = event}, handler);
}

void VideoPlayback::Resolve()
{
    auto reader = VideoReader::Open(file_);
    if (!reader) {
        phase_ = VideoPhase::Failed;
        playWhenPrepared_ = false;
        Debug::LogError(std::string(TypeLabelOf(typeid(owner_))) + " on '" + owner_.gameObject().Path() + "' cannot prepare '" +
                        file_.string() + "': " + reader.error().message);
        return;
    }
    reader_ = std::move(*reader);
    info_ = reader_->info();
    phase_ = VideoPhase::Prepared;
    // Now that the rate is known, a waiting frame becomes a time: frame 50 at 25 a second is 2
    // seconds.
    if (pendingFrame_ > 0)
        waitingTime_ = static_cast<double>(pendingFrame_) / info_.frameRate;
    pendingFrame_ = 0;
    time_ = std::clamp(waitingTime_, 0.0, info_.length);
    waitingTime_ = 0;
    if (playWhenPrepared_) {
        playWhenPrepared_ = false;
        playing_ = true;
    }
    // Raised last, so the handler sees the final state and nothing here overwrites what it
    // changes.
    Raise(onPrepared, "prepareCompleted");
}

void VideoPlayback::AdvanceBy(double seconds)
{
    // Copied because a handler that closes the video empties `info_`; `playing_` then ends the
    // loop.
    double length = info_.length;
    time_ += seconds;
    while (playing_ && time_ + kEndSlack >= length) {
        // A length of 0 must end here even when looping, since subtracting it would never finish
        // the loop.
        if (length <= 0 || !looping_) {
            time_ = length;
            playing_ = false;
            // Set before the event, so that a handler calling Play restarts the video from 0.
            finished_ = true;
            Raise(onLoopPoint, "loopPointReached");
            return;
        }
        // A long step can pass the end more than once: at 1.9 of 2 seconds, a step of 4.5 gives
        // 6.4, then 4.4, 2.4 and 0.4, with three events. The max catches a time that was within
        // the slack but just short of the end.
        time_ = std::max(time_ - length, 0.0);
        Raise(onLoopPoint, "loopPointReached");
    }
}

void Video::Step(double seconds)
{
    long long now = FrameNow();
    // A handler may make or destroy players; those made now start in the next frame.
    std::vector<VideoPlayback*> snapshot = playbacks_;
    auto alive = [this](VideoPlayback* p) { return std::find(playbacks_.begin(), playbacks_.end(), p) != playbacks_.end(); };
    for (VideoPlayback* playback : snapshot) {
        // A destroyed playback has removed itself from the list, so its pointer is looked up
        // before it is used.
        if (!alive(playback))
            continue;
        if (playback->phase_ == VideoPhase::Pending && now > playback->requestedInFrame_) {
            // A video becomes prepared in this phase and plays from the next frame on.
            playback->Resolve();
            continue;
        }
        if (playback->playing_)
            playback->AdvanceBy(seconds);
    }
}

const std::shared_ptr<Texture2D>& VideoPlayback::texture()
{
    if (!texture_) {
        texture_ = std::make_shared<Texture2D>();
        texture_->name = owner_.gameObject().name + " (Video)";
        texture_->SetSource([this](Texture2D& texture) { RefreshTexture(texture); });
    }
    return texture_;
}

void VideoPlayback::RefreshTexture(Texture2D& texture)
{
    if (phase_ != VideoPhase::Prepared || decodeFailed_)
        return;
    long long wanted = frame();
    if (wanted == textureFrame_)
        return;
    if (auto r = reader_->DecodeFrame(wanted, picture_); !r) {
        // Stops further attempts, and a log line at each read, until the file is closed or
        // prepared again.
        decodeFailed_ = true;
        Debug::LogError(std::string(TypeLabelOf(typeid(owner_))) + " on '" + owner_.gameObject().Path() + "' cannot decode '" +
                        file_.string() + "': " + r.error().message);
        return;
    }
    ++decoded_;
    textureFrame_ = wanted;
    texture.SetPixels(info_.width, info_.height, picture_);
}

} // namespace engine
