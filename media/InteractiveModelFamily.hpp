// The one implementation behind the nine interactive model managers: a marker content made of an
// animated model, often a video beside it and a sound track of its own (the "split sound").
//
// Each manager the data names (`InteractiveModel`, `InteractiveModelC1`, ...) is a class of its own
// built on `InteractiveModelFamily<Traits>`, whose traits say where it differs from the template:
// whether it holds one video or a list, whether its play waits for the video (the `DelayPlay`
// routine) or starts everything at once, how the routine starts the split sound, and whether a
// second audio source plays beside the first. Operations a variant changes beyond that are
// overridden in its own class.
//
// `DelayPlay` waits for the end of the frame, then for the video (one look per frame, no limit),
// plays it, enables the animator and starts the split sound. Every `Play` starts another run; a run
// still waiting outlives `Stop` and `Reset` and plays once the video is prepared. The engine ends
// the runs when the content is hidden.
#pragma once

#include "ar/SystemLock.hpp"
#include "media/MultimediaManager.hpp"
#include "platform/animation/animator.hpp"
#include "platform/core/routine.hpp"
#include "platform/media/audio.hpp"
#include "platform/media/video.hpp"

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace vantrel {

// How the end of `DelayPlay` starts the split sound.
enum class SplitSoundStart {
    // The first source from its start, also while it plays.
    Always,
    // The first source only when it is not playing.
    WhenIdle,
    // Each of the two sources when that one is not playing.
    EachWhenIdle,
    // Both sources from their start when the first one is not playing.
    BothWhenFirstIdle,
};

enum class PlayStart {
    // `Play` starts a run of `DelayPlay`.
    AfterVideoPrepared,
    // `Play` starts the animator, the video and the sound at once.
    Immediate,
};

// The template's traits; a variant's traits derive from these and change what differs.
struct InteractiveTraits {
    using Media = engine::Ref<engine::VideoPlayer>;
    static constexpr PlayStart play = PlayStart::AfterVideoPrepared;
    static constexpr SplitSoundStart sound = SplitSoundStart::Always;
    static constexpr bool secondSource = false;
    // `SetMovie` gives the source `mediaSound` only when it is set (otherwise the source keeps its clip).
    static constexpr bool clipOnlyWhenSet = false;
};

template <typename Traits>
class InteractiveModelFamily : public MultimediaManager {
public:
    using Media = typename Traits::Media;
    static constexpr bool kManyVideos = std::is_same_v<Media, std::vector<engine::Ref<engine::VideoPlayer>>>;

    bool isControlWithUI = false;
    engine::Ref<engine::Animator> _anim;
    int _animState = 0;
    Media media{};
    bool isSplitSound = false;
    std::shared_ptr<engine::AudioClip> mediaSound;
    engine::Ref<engine::AudioSource> audioSource;
    // Registered only by the variants that play a second source.
    engine::Ref<engine::AudioSource> audioSource2;

    void EndAnimationAndResetLoop() override
    {
        Reset(false);
        Play();
    }

    void Play() override
    {
        if constexpr (Traits::play == PlayStart::Immediate) {
            if (_anim)
                _anim->SetEnabled(true);
            if constexpr (!kManyVideos)
                if (media)
                    media->Play();
            if (isSplitSound)
                audioSource->Play();
        } else {
            (void)StartCoroutine(DelayPlay());
        }
    }

    void Stop() override
    {
        if (_anim)
            _anim->SetEnabled(false);
        ForEachVideo([](engine::VideoPlayer& player) { player.Pause(); });
        if (isSplitSound) {
            audioSource->Pause();
            if constexpr (Traits::secondSource)
                audioSource2->Pause();
        }
    }

    void Reset(bool notClearAnim) override
    {
        (void)notClearAnim;
        if (_anim) {
            _anim->Rebind();
            _anim->SetEnabled(false);
        }
        ForEachVideo([](engine::VideoPlayer& player) {
            player.Pause();
            player.SetFrame(0);
        });
        if (isSplitSound) {
            audioSource->Stop();
            if constexpr (Traits::secondSource)
                audioSource2->Stop();
        }
    }

    void SetMovie() override
    {
        ForEachVideo([](engine::VideoPlayer& player) { player.Prepare(); });
        if (isSplitSound)
            if (!Traits::clipOnlyWhenSet || mediaSound)
                audioSource->clip = mediaSound;
        SystemLock::systemLock->SetPresentVDO(this, isControlWithUI);
    }

    MediaList GetMediaControl() override
    {
        std::vector<engine::Ref<engine::VideoPlayer>> players;
        if constexpr (kManyVideos)
            players = media;
        else if (media)
            players.push_back(media);
        return players;
    }

protected:
    // Registers the template's fields, in their order, after the interface's operations.
    template <typename T>
    static void DescribeFamily(engine::TypeBuilder<T>& t)
    {
        t.template Base<MultimediaManager>()
            .Field(VANTREL_MEMBER(T, isControlWithUI))
            .Field(VANTREL_MEMBER(T, _anim))
            .Field(VANTREL_MEMBER(T, _animState))
            .Field(VANTREL_MEMBER(T, media))
            .Field(VANTREL_MEMBER(T, isSplitSound))
            .Field(VANTREL_MEMBER(T, mediaSound))
            .Field(VANTREL_MEMBER(T, audioSource));
        if constexpr (Traits::secondSource)
            t.Field(VANTREL_MEMBER(T, audioSource2));
    }

    void SetAnim(int anim)
    {
        _animState = anim;
        _anim->SetInteger("State", anim);
        _anim->SetTrigger("ChangeState");
    }

    // Plays a replacement animator, video and clip (the swap variants' `SetActiveMedia`): the ones
    // replaced are left as they are.
    void SwapMedia(engine::Animator* anim, engine::VideoPlayer* video, bool splitSound, engine::AudioClip* sound)
    {
        _anim = anim;
        if constexpr (!kManyVideos)
            media = video;
        mediaSound = SharedClip(sound);
        isSplitSound = splitSound;
        SetMovie();
    }

    // The clip a binding names, shared with the bundle or project that holds it.
    static std::shared_ptr<engine::AudioClip> SharedClip(engine::AudioClip* clip)
    {
        if (!clip)
            return nullptr;
        return std::dynamic_pointer_cast<engine::AudioClip>(clip->weak_from_this().lock());
    }

private:
    engine::Routine DelayPlay()
    {
        co_await engine::EndOfFrame{};
        if constexpr (kManyVideos) {
            while (!FirstVideo().isPrepared())
                co_await engine::NextFrame{};
            for (const auto& player : media)
                player->Play();
        } else if (media) {
            while (!media->isPrepared())
                co_await engine::NextFrame{};
            media->Play();
        }
        if (_anim)
            _anim->SetEnabled(true);
        if (isSplitSound)
            StartSplitSound();
    }

    void StartSplitSound()
    {
        switch (Traits::sound) {
        case SplitSoundStart::Always:
            audioSource->Play();
            break;
        case SplitSoundStart::WhenIdle:
            if (!audioSource->isPlaying())
                audioSource->Play();
            break;
        case SplitSoundStart::EachWhenIdle:
            if (!audioSource->isPlaying())
                audioSource->Play();
            if (!audioSource2->isPlaying())
                audioSource2->Play();
            break;
        case SplitSoundStart::BothWhenFirstIdle:
            if (!audioSource->isPlaying()) {
                audioSource->Play();
                audioSource2->Play();
            }
            break;
        }
    }

    // The single video when it is set; every slot of a list, an unset one raising the handle's
    // error at the dispatch boundary as any unset reference does.
    template <typename F>
    void ForEachVideo(F&& f)
    {
        if constexpr (kManyVideos) {
            for (const auto& player : media)
                f(*player);
        } else if (media) {
            f(*media);
        }
    }

    engine::VideoPlayer& FirstVideo() const
    {
        // NOTE: a list without any player is a content fault; it ends the routine with one log line
        // instead of reading past the end of the list.
        if (media.empty())
            throw std::runtime_error("'" + gameObject().Path() + "' has no video player in its media list");
        return *media.front();
    }
};

} // namespace vantrel
