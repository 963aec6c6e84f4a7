/*
 * Turns the measurements of a media file into a clip and keeps the playback state of the sources
 * that use clips, without decoding any sound. A source and the clock point at each other: the
 * source enters the clock's list when it is constructed, and whichever of the two is destroyed
 * first breaks the link. The operations only set flags and positions, which Step then carries
 * forward. playing_ and paused_ are never both true, while held_ freezes the one-shots along with
 * the clip.
 */
#include "platform/media/audio.hpp"

#include "platform/engine/engine.hpp"
#include "platform/core/scene_data.hpp"
#include "platform/media/media_file.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

// ---- Clips -------------------------------------------------------------------------------------

static Result<std::shared_ptr<AudioClip>> ClipFromInfo(Result<MediaInfo> info)
{
    if (!info)
        return info.error();
    if (!info->hasAudio)
        return MakeError("the file holds no sound");
    auto clip = std::make_shared<AudioClip>();
    clip->frequency = info->sampleRate;
    clip->channels = info->channels;
    clip->samples = info->samples;
    // The media reader sets hasAudio only with a sample rate above zero, so the division is
    // defined: 66150 samples at 44100 give 1.5 seconds.
    clip->length = static_cast<float>(static_cast<double>(info->samples) / info->sampleRate);
    return clip;
}

Result<std::shared_ptr<AudioClip>> ReadAudioClip(const std::filesystem::path& file)
{
    return ClipFromInfo(ReadMediaInfo(file));
}

Result<std::shared_ptr<AudioClip>> ReadAudioClipFromBytes(std::string_view bytes)
{
    return ClipFromInfo(ReadMediaInfoFromBytes(bytes));
}

// The constant exists for its initializer, which registers the clip reader for each extension
// during static initialization.
static const bool clipFactoriesRegistered = [] {
    for (const char* extension : {".wav", ".ogg", ".mp3"})
        RegisterAssetFactory(extension, [](const std::filesystem::path& file) -> Result<std::shared_ptr<Asset>> {
            auto clip = ReadAudioClip(file);
            if (!clip)
                return clip.error();
            return std::shared_ptr<Asset>(*clip);
        });
    return true;
}();

// ---- Sources -----------------------------------------------------------------------------------

void AudioSource::Describe(TypeBuilder<AudioSource>& t)
{
    t.Field(VANTREL_MEMBER(AudioSource, clip))
        .Field(VANTREL_MEMBER(AudioSource, playOnAwake))
        .Field(VANTREL_MEMBER(AudioSource, loop))
        .Field(VANTREL_MEMBER(AudioSource, volume))
        .Field(VANTREL_MEMBER(AudioSource, mute))
        .Property(VANTREL_MEMBER(AudioSource, isPlaying))
        .Property(VANTREL_MEMBER(AudioSource, isPaused))
        .Property(VANTREL_MEMBER(AudioSource, time))
        .Property(VANTREL_MEMBER(AudioSource, oneShotsPlaying))
        .Property(VANTREL_MEMBER(AudioSource, playCount))
        .Op(VANTREL_MEMBER(AudioSource, Play))
        .Op("PlayOneShot", static_cast<void (AudioSource::*)(const AudioClip*)>(&AudioSource::PlayOneShot))
        .Op(VANTREL_MEMBER(AudioSource, Stop))
        .Op(VANTREL_MEMBER(AudioSource, Pause))
        .Op(VANTREL_MEMBER(AudioSource, UnPause));
}

AudioSource::AudioSource()
{
    if (Engine* engine = Engine::CurrentOrNull()) {
        audio_ = &engine->audio();
        audio_->sources_.push_back(this);
    }
}

AudioSource::~AudioSource()
{
    // The pointer is null when no engine was running at construction or when the clock went first,
    // and then there is no list to leave.
    if (audio_)
        std::erase(audio_->sources_, this);
}

// A source that outlives its engine (a tree held outside the scene) is no longer advanced.
Audio::~Audio()
{
    for (AudioSource* source : sources_)
        source->audio_ = nullptr;
}

void AudioSource::Record(const char* operation)
{
    Engine* engine = Engine::CurrentOrNull();
    calls_.push_back({operation, engine ? engine->time() : 0.0});
}

void AudioSource::Play()
{
    Record("Play");
    position_ = 0;
    paused_ = false;
    held_ = false;
    // Without a clip the call is still recorded, but it leaves the source stopped and uncounted.
    playing_ = clip != nullptr;
    if (playing_)
        ++playCount_;
}

void AudioSource::PlayOneShot(const AudioClip* shot)
{
    Record("PlayOneShot");
    if (!shot || shot->length <= 0)
        return;
    // This lifts the hold from older one-shots too, while a paused clip stays paused because
    // playing_ remains false.
    held_ = false;
    oneShots_.push_back({shot->name, shot->length, 0});
}

void AudioSource::Stop()
{
    Record("Stop");
    position_ = 0;
    paused_ = false;
    held_ = false;
    playing_ = false;
    oneShots_.clear();
}

void AudioSource::Pause()
{
    Record("Pause");
    // With only one-shots sounding, the source is held but isPaused stays false.
    if (!oneShots_.empty())
        held_ = true;
    if (!playing_)
        return;
    playing_ = false;
    paused_ = true;
    held_ = true;
}

void AudioSource::UnPause()
{
    Record("UnPause");
    held_ = false;
    if (!paused_)
        return;
    paused_ = false;
    playing_ = clip != nullptr;
}

void AudioSource::SetTime(float seconds)
{
    double length = clip ? clip->length : 0;
    position_ = std::clamp(static_cast<double>(seconds), 0.0, length);
}

void AudioSource::OnEnable()
{
    if (playOnAwake && clip)
        Play();
}

void AudioSource::OnDisable()
{
    // The same reset as Stop, but without an entry in the call record.
    position_ = 0;
    paused_ = false;
    held_ = false;
    playing_ = false;
    oneShots_.clear();
}

void AudioSource::AdvanceBy(double seconds)
{
    if (held_)
        return;
    // One-shots move before the playing_ check, so they sound on after the clip has ended. One of
    // 0.5 seconds goes in the third step of 0.2.
    std::erase_if(oneShots_, [seconds](OneShot& shot) { return (shot.position += seconds) >= shot.length; });
    if (!playing_)
        return;
    double length = clip ? clip->length : 0;
    position_ += seconds;
    if (position_ < length)
        return;
    // The overshoot carries into the next round: in a 2 second clip, 1.9 plus 0.3 continues at
    // 0.2. A clip removed while playing has length 0 and ends here, which also keeps fmod from a
    // zero divisor.
    if (loop && length > 0) {
        position_ = std::fmod(position_, length);
    } else {
        position_ = 0;
        playing_ = false;
    }
}

void Audio::Step(double seconds)
{
    for (AudioSource* source : sources_)
        if (source->playing_ || !source->oneShots_.empty())
            source->AdvanceBy(seconds);
}

VANTREL_COMPONENT(AudioSource)

} // namespace engine
