// The only component of the scene "Loading": it opens the scene stored in `SceneManager::sceneName`.
#pragma once

#include "platform/core/registry.hpp"

namespace vantrel {

class LoadingSceneManager : public engine::Component {
public:
    void Start() override;
};

} // namespace vantrel
