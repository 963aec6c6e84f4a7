/*
 * Turns menu actions into writes to static state followed, for most scene changes, by opening
 * "Loading", whose own component reads `sceneName` when it starts. The state is static because
 * this component goes with its scene while the next one still needs the values. Any write must
 * therefore come before the scene load.
 */
#include "app/SceneManager.hpp"

#include "app/SystemLanguage.hpp"
#include "ar/SystemLock.hpp"
#include "platform/app/app.hpp"
#include "platform/engine/engine.hpp"
#include "platform/core/text.hpp"
#include "services/PollSystem.hpp"

namespace vantrel {

void SceneManager::Describe(engine::TypeBuilder<SceneManager>& t)
{
    t.Field(VANTREL_MEMBER(SceneManager, nextScene))
        .Field(VANTREL_MEMBER(SceneManager, isResetVar))
        .Op(VANTREL_MEMBER(SceneManager, GotoScene))
        .Op(VANTREL_MEMBER(SceneManager, SetSceneToGO))
        .Op(VANTREL_MEMBER(SceneManager, SetLanguage))
        .Op(VANTREL_MEMBER(SceneManager, SetLanguage_GotoScene))
        .Op(VANTREL_MEMBER(SceneManager, GotoURL))
        .Op(VANTREL_MEMBER(SceneManager, GotoSetModel))
        .Op(VANTREL_MEMBER(SceneManager, SetAppName));
}

void SceneManager::Awake() { instance = this; }

void SceneManager::Start()
{
    // The lock fields are static and outlive a scene, so a scene that must begin unlocked sets
    // `isResetVar`.
    if (isResetVar) {
        SystemLock::isLock = false;
        SystemLock::tempLock = nullptr;
        SystemLock::lockNow = false;
    }
}

void SceneManager::OpenThroughLoading(const std::string& name)
{
    sceneName = name;
    engine::Engine::Current().LoadScene("Loading");
}

void SceneManager::GotoScene(std::string name) { OpenThroughLoading(name); }

// Stores the target without opening anything; a later load of "Loading", such as the one in
// SetLanguage, goes there.
void SceneManager::SetSceneToGO(std::string name) { sceneName = std::move(name); }

void SceneManager::SetLanguage(int language)
{
    // The id is cast without a range test: 0 to 3 name a language, and any other value is stored
    // and logged as its number.
    SystemLanguage::SetLang(static_cast<Language>(language));
    engine::Debug::Log(LanguageName(SystemLanguage::language));
    // `sceneName` is left alone here, so "Loading" opens whichever target was stored last.
    engine::Engine::Current().LoadScene("Loading");
}

void SceneManager::SetLanguage_GotoScene(int language)
{
    SystemLanguage::SetLang(static_cast<Language>(language));
    engine::Debug::Log(LanguageName(SystemLanguage::language));
    // Unlike SetLanguage, this replaces the stored target with this component's own `nextScene`.
    OpenThroughLoading(nextScene);
}

// The address goes to the platform's open-URL service as one value; nothing passes it to a shell.
void SceneManager::GotoURL(std::string url) { engine::Application::OpenURL(url); }

void SceneManager::GotoSetModel(int id) { SystemModel::modelID = id; }

void SceneManager::SetAppName(std::string appName) { PollSystem::ar_applicationname = std::move(appName); }

VANTREL_COMPONENT(SceneManager)

} // namespace vantrel
