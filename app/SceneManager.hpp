// The scene manager of the menus: the operations that their controls are bound to (change scene,
// change language, open a web page, choose a model, set the app name).
//
// Most changes go through the scene "Loading": the target's name is stored in `sceneName` and
// "Loading" opens it as soon as it starts.
#pragma once

#include "platform/core/registry.hpp"
#include "platform/core/statics.hpp"

#include <optional>
#include <string>

namespace vantrel {

class SceneManager : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<SceneManager>& t);

    // The one created last; it reads none once its object is gone.
    inline static engine::Ref<SceneManager> instance;
    // The scene that "Loading" opens next; none at launch, kept across scene changes.
    inline static std::optional<std::string> sceneName;
    // The content root of the volume whose AR scene is opened; none at launch.
    inline static std::optional<std::string> AR_LocalPath;

    std::string nextScene;
    bool isResetVar = false;

    void Awake() override;
    void Start() override;

    void GotoScene(std::string name);
    void SetSceneToGO(std::string name);
    void SetLanguage(int language);
    void SetLanguage_GotoScene(int language);
    void GotoURL(std::string url);
    void GotoSetModel(int id);
    void SetAppName(std::string appName);

    // Stores the target and opens "Loading".
    static void OpenThroughLoading(const std::string& name);
};
VANTREL_STATIC(SceneManager, instance)
VANTREL_STATIC(SceneManager, sceneName)
VANTREL_STATIC(SceneManager, AR_LocalPath)

} // namespace vantrel
