#include "platform/media/audio.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/scene_data.hpp"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace engine {

// ---- Clips -------------------------------------------------------------------------------------

static Result<std::shared_ptr<AudioClip>> ClipFromInfo(SNDFILE* sound, const SF_INFO& info)
{
    if (!sound)
        return MakeError("not a readable sound file (" + std::string(sf_strerror(nullptr)) + ")");
    sf_close(sound);
    if (info.samplerate <= 0 || info.channels <= 0 || info.frames < 0)
        return MakeError("the sound file has no sample rate or channels");
    auto clip = std::make_shared<AudioClip>();
    clip->frequency = info.samplerate;
    clip->channels = info.channels;
    clip->samples = static_cast<long long>(info.frames);
    clip->length = static_cast<float>(static_cast<double>(info.frames) / info.samplerate);
    return clip;
}

Result<std::shared_ptr<AudioClip>> ReadAudioClip(const std::filesystem::path& file)
{
    SF_INFO info{};
    SNDFILE* sound = sf_open(file.c_str(), SFM_READ, &info);
    return ClipFromInfo(sound, info);
}

namespace {

// A read-only view of bytes for libsndfile's virtual input.
struct MemoryInput {
    std::string_view bytes;
    sf_count_t at = 0;
};

sf_count_t MemoryLength(void* user) { return static_cast<sf_count_t>(static_cast<MemoryInput*>(user)->bytes.size()); }

sf_count_t MemorySeek(sf_count_t offset, int whence, void* user)
{
    auto* in = static_cast<MemoryInput*>(user);
    sf_count_t base = whence == SEEK_CUR ? in->at : whence == SEEK_END ? MemoryLength(user) : 0;
    in->at = std::clamp<sf_count_t>(base + offset, 0, MemoryLength(user));
    return in->at;
}

sf_count_t MemoryRead(void* out, sf_count_t count, void* user)
{
    auto* in = static_cast<MemoryInput*>(user);
    sf_count_t n = std::clamp<sf_count_t>(count, 0, MemoryLength(user) - in->at);
    if (n > 0)
        std::memcpy(out, in->bytes.data() + in->at, static_cast<size_t>(n));
    in->at += n;
    return n;
}

sf_count_t MemoryWrite(const void*, sf_count_t, void*) { return 0; }

sf_count_t MemoryTell(void* user) { return static_cast<MemoryInput*>(user)->at; }

} // namespace

Result<std::shared_ptr<AudioClip>> ReadAudioClipFromBytes(std::string_view bytes)
{
    SF_VIRTUAL_IO io{MemoryLength, MemorySeek, MemoryRead, MemoryWrite, MemoryTell};
    MemoryInput input{bytes};
    SF_INFO info{};
    SNDFILE* sound = sf_open_virtual(&io, SFM_READ, &info, &input);
    return ClipFromInfo(sound, info);
}

static const bool clipFactoriesRegistered = [] {
    for (const char* extension : {".wav", ".ogg"})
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
    t.Field("clip", &AudioSource::clip)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("loop", &AudioSource::loop)
        .Field("volume", &AudioSource::volume)
        .Field("mute", &AudioSource::mute)
        .Property("isPlaying", &AudioSource::isPlaying)
        .Property("time", &AudioSource::time)
        .Op("Play", &AudioSource::Play)
        .Op("Stop", &AudioSource::Stop)
        .Op("Pause", &AudioSource::Pause)
        .Op("UnPause", &AudioSource::UnPause);
}

std::vector<AudioSource*>& Audio::Sources()
{
    static std::vector<AudioSource*> sources;
    return sources;
}

AudioSource::AudioSource() { Audio::Sources().push_back(this); }

AudioSource::~AudioSource()
{
    auto& sources = Audio::Sources();
    sources.erase(std::remove(sources.begin(), sources.end(), this), sources.end());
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
    playing_ = clip != nullptr;
}

void AudioSource::Stop()
{
    Record("Stop");
    position_ = 0;
    paused_ = false;
    playing_ = false;
}

void AudioSource::Pause()
{
    Record("Pause");
    if (!playing_)
        return;
    playing_ = false;
    paused_ = true;
}

void AudioSource::UnPause()
{
    Record("UnPause");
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
    position_ = 0;
    paused_ = false;
    playing_ = false;
}

void AudioSource::AdvanceBy(double seconds)
{
    double length = clip ? clip->length : 0;
    position_ += seconds;
    if (position_ < length)
        return;
    if (loop && length > 0) {
        position_ = std::fmod(position_, length);
    } else {
        position_ = 0;
        playing_ = false;
    }
}

void Audio::Advance(double seconds)
{
    for (AudioSource* source : Sources())
        if (source->playing_)
            source->AdvanceBy(seconds);
}

VANTREL_COMPONENT(AudioSource)

} // namespace engine
