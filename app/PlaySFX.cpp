/*
 * Looks up the sound object by name at each click, so it holds no reference across scene changes;
 * without the object or its audio source it logs a warning and plays nothing.
 */
#include "app/PlaySFX.hpp"

#include "platform/core/text.hpp"

namespace vantrel {

void PlaySFX::Describe(engine::TypeBuilder<PlaySFX>& t) { t.Op(VANTREL_MEMBER(PlaySFX, Play)); }

void PlaySFX::Play(engine::AudioClip* sfx)
{
    engine::GameObject* sound = engine::GameObject::Find("SoundObject");
    engine::AudioSource* source = sound ? sound->GetComponent<engine::AudioSource>() : nullptr;
    if (!source) {
        engine::Debug::LogWarning("PlaySFX: no audio source on an object named SoundObject");
        return;
    }
    source->PlayOneShot(sfx);
}

VANTREL_COMPONENT(PlaySFX)

} // namespace vantrel
