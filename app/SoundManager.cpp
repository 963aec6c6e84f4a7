/*
 * Awake runs in each scene that holds this component, and the lookup by name keeps later ones from
 * adding a second sound object.
 */
#include "app/SoundManager.hpp"

#include "platform/engine/engine.hpp"
#include "platform/core/text.hpp"

namespace vantrel {

void SoundManager::Describe(engine::TypeBuilder<SoundManager>& t) { t.Field(VANTREL_MEMBER(SoundManager, soundObject)); }

void SoundManager::Awake()
{
    if (engine::GameObject::Find("SoundObject"))
        return;
    if (!soundObject) {
        engine::Debug::LogWarning("SoundManager on '" + gameObject().Path() + "' has no sound object template");
        return;
    }
    engine::Engine& engine = engine::Engine::Current();
    engine::GameObject* made = engine.Instantiate(*soundObject);
    // The copy takes the template's exact name because both the test above and PlaySFX find it by
    // name.
    made->name = soundObject->name;
    made->SetActive(true);
    engine.DontDestroyOnLoad(made);
}

VANTREL_COMPONENT(SoundManager)

} // namespace vantrel
