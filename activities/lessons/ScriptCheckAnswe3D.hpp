// The typed answer after the timed shape sequence: right only when the field holds exactly "12".
// The result panel offers a new game or a reset; the reset replays the animations, turns the spin
// on and asks the sequence to restart. The AR screen's close raises its reset request.
#pragma once

#include "platform/core/statics.hpp"
#include "platform/animation/animator.hpp"
#include "platform/core/registry.hpp"
#include "platform/media/audio.hpp"
#include "platform/ui/ui.hpp"

#include <memory>

namespace vantrel {

class ScriptCheckAnswe3D : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<ScriptCheckAnswe3D>& t);

    VANTREL_RESET_REQUEST(ScriptCheckAnswe3D, ResetM128, 10);

    engine::Ref<engine::InputField> Choi1;
    std::shared_ptr<engine::AudioClip> Sound;
    engine::Ref<engine::AudioSource> sound;
    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::Animator> anim2;
    engine::Ref<engine::GameObject> ShowTrue;
    engine::Ref<engine::GameObject> Right;
    engine::Ref<engine::GameObject> Wrong;
    engine::Ref<engine::GameObject> btnnewgame;
    engine::Ref<engine::GameObject> btnresetgame;

    void CheckAnswers();
    void Reset();

    void Start() override;
    void Update() override;
};

} // namespace vantrel
