// The first scene: on Android it waits until the app runs from its expansion file, copies the
// marker datasets that the persistent data folder lacks, waits 5 seconds and chooses the next scene;
// elsewhere it chooses at once. Registered users go to "Scene_Logo", others to `nextScene`.
#pragma once

#include "platform/core/registry.hpp"
#include "platform/core/routine.hpp"

#include <array>
#include <string>

namespace vantrel {

class AndroidSplitLoadFirstScene : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<AndroidSplitLoadFirstScene>& t);

    std::string nextScene;

    void Awake() override;
    void Update() override;

    void StartApp();
    engine::Routine CheckSetUp();
    engine::Routine PullStreamingAssetFromObb(std::string sapath);

    static const std::array<std::string, 16>& MarkerDatasets();

private:
    bool obbisok = false;
    bool loading = false;
    bool replacefiles = false;
    std::array<std::string, 16> paths = MarkerDatasets();
};

} // namespace vantrel
