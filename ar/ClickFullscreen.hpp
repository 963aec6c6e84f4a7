// The full-screen tap relay: a tap on its object's collider asks the AR screen's hub to play the
// content's video full screen.
#pragma once

#include "ar/SystemLock.hpp"

#include <memory>
#include <string>

namespace vantrel {

class ClickFullscreen : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<ClickFullscreen>& t);

    std::string vdoPath;
    std::shared_ptr<engine::AudioClip> sound;
    engine::Ref<SystemLock> system;

    // Takes the hub of the scene object named "SystemLock".
    void Awake() override;
    void OnMouseDown() override;
};

} // namespace vantrel
