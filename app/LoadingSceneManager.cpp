/*
 * Start hands the stored name to the engine, so `sceneName` must be set before "Loading" opens;
 * without one it logs an error and the scene stays.
 */
#include "app/LoadingSceneManager.hpp"

#include "app/SceneManager.hpp"
#include "platform/engine/engine.hpp"
#include "platform/core/text.hpp"

namespace vantrel {

void LoadingSceneManager::Start()
{
    if (!SceneManager::sceneName) {
        engine::Debug::LogError("Loading: no scene to open");
        return;
    }
    engine::Engine::Current().LoadScene(*SceneManager::sceneName);
}

VANTREL_COMPONENT(LoadingSceneManager)

} // namespace vantrel
