// Audio clips and audio sources. Nothing is heard on a headless run: a source keeps its playback
// position against the engine clock and records what it was told, so that tests and the runner can
// check that a content plays, pauses and stops its sound at the right moments.
//
// The engine's audio clock (`Engine::audio()`, `Audio::Step`) moves every playing source on by the
// frame time once per frame, after routines, delayed calls and tweens and before the late per-frame
// hooks. A source belongs to the clock of the engine running when it was made. The frame in which a source starts
// counts: played in a per-frame hook, it reads one frame time in its late hook and in the next frame.
#pragma once

#include "platform/core/asset.hpp"
#include "platform/core/object.hpp"
#include "platform/core/registry.hpp"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Audio;

// A sound file (".wav", ".ogg", ".mp3") of the project or of a content bundle; its length is read
// from the file when the asset is made (from a WAV, FLAC or Ogg file's header with libsndfile, from
// any other with libavformat), so a clip that cannot be read is never made.
class AudioClip : public Asset {
public:
    float length = 0; // seconds
    int frequency = 0;
    int channels = 0;
    long long samples = 0; // per channel
};

Result<std::shared_ptr<AudioClip>> ReadAudioClip(const std::filesystem::path& file);
// The same from the bytes of a sound file held in memory (an entry of a content bundle).
Result<std::shared_ptr<AudioClip>> ReadAudioClipFromBytes(std::string_view bytes);

struct AudioCall {
    std::string operation; // "Play", "PlayOneShot", "Stop", "Pause" or "UnPause"
    double time = 0;       // the engine time of the call
    bool operator==(const AudioCall&) const = default;
};

class AudioSource : public Component {
public:
    static void Describe(TypeBuilder<AudioSource>& t);

    AudioSource();
    ~AudioSource() override;

    std::shared_ptr<AudioClip> clip;
    bool playOnAwake = true;
    bool loop = false;
    float volume = 1;
    bool mute = false;

    // Play starts the clip from its beginning, also while it plays; with no clip it plays nothing.
    void Play();
    // A one-shot sounds a clip to its end beside whatever the source plays, overlapping other
    // one-shots; it never changes the clip or the position.
    void PlayOneShot(const AudioClip* shot);
    void PlayOneShot(const std::shared_ptr<AudioClip>& shot) { PlayOneShot(shot.get()); }
    // Stop ends the clip and every one-shot and goes back to the start.
    void Stop();
    // Pause holds the clip and the one-shots where they are; UnPause goes on from there. UnPause
    // after Stop (or before any Play) starts nothing.
    void Pause();
    void UnPause();

    // The clip plays, or a one-shot sounds and the source is not paused: "not playing" means that
    // nothing is heard from the source, so a content that waits for silence waits for its one-shots.
    bool isPlaying() const { return playing_ || (!oneShots_.empty() && !held_); }
    // Paused while it played: UnPause (or a resuming owner) goes on from where it was.
    bool isPaused() const { return paused_; }
    // The playback position in seconds.
    float time() const { return static_cast<float>(position_); }
    // Moves the position within the clip (clamped to its length).
    void SetTime(float seconds);

    // How many times the source started its clip: each Play with a clip (playing on being enabled
    // included). A copy of the source starts at 0.
    int playCount() const { return playCount_; }

    // The one-shots still sounding.
    int oneShotsPlaying() const { return static_cast<int>(oneShots_.size()); }

    // What the source was told, in order; a copy of the source starts with an empty record.
    const std::vector<AudioCall>& calls() const { return calls_; }

    // A source plays on being enabled when `playOnAwake` is set; disabling it stops it.
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Audio;

    void Record(const char* operation);
    void AdvanceBy(double seconds);

    Audio* audio_ = nullptr; // the clock that advances this source; none without an engine

    struct OneShot {
        std::string clip;
        double length = 0;
        double position = 0;
    };

    double position_ = 0;
    bool playing_ = false;
    bool paused_ = false; // the clip was paused while playing
    bool held_ = false;   // the source is paused: neither the clip nor the one-shots advance
    int playCount_ = 0;
    std::vector<OneShot> oneShots_;
    std::vector<AudioCall> calls_;
};

class Audio {
public:
    Audio() = default;
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // One frame of the audio clock for every playing source, in creation order.
    void Step(double seconds);

private:
    friend class AudioSource;
    std::vector<AudioSource*> sources_;
};

} // namespace engine
