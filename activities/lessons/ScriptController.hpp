// The timed shape sequence: for 70 seconds the sequence model is shown and the spin runs; then the
// models swap by their scales and the choice panel with the answer field opens. A restart request
// (raised by the answer check's reset) plays a sound and starts the 70 seconds again.
#pragma once

#include "platform/core/statics.hpp"
#include "platform/core/math.hpp"
#include "platform/core/registry.hpp"
#include "platform/media/audio.hpp"

#include <memory>

namespace vantrel {

class ScriptController : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<ScriptController>& t);

    inline static bool checkre = false;

    engine::Ref<engine::GameObject> choi;
    engine::Ref<engine::GameObject> Model1;
    engine::Ref<engine::GameObject> Model2;
    engine::Ref<engine::GameObject> Model3;
    std::shared_ptr<engine::AudioClip> sound8;
    engine::Ref<engine::AudioSource> Sound;

    static constexpr float kSequenceSeconds = 70;
    static constexpr engine::Vec3 kModel1Playing{0.9288569f, 1, 1};
    static constexpr engine::Vec3 kModel2Ended{0.9110624f, 1.5563f, 1.5563f};

    // The end of the sequence, run by name by the 70-second timer.
    void showchoi();

    void Start() override;
    void Update() override;

private:
    void StartSequence();
};
VANTREL_STATIC(ScriptController, checkre)

// The slow spin of its object, on while the shared state `Rotate` is true; while it is off the
// object is held at the identity rotation.
class ScriptRotateModel : public engine::Component {
public:
    // One value for every instance; each reads it every frame and nobody consumes it.
    inline static bool Rotate = false;

    static constexpr float kDegreesPerSecond = 5;

    void Start() override;
    void Update() override;
};
VANTREL_STATIC(ScriptRotateModel, Rotate)

} // namespace vantrel
