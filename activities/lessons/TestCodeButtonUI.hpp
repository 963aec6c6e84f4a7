// The narrated stepper: twelve fixed steps of a lesson animation, each playing one named animator
// state and one narration clip, with next, previous and answer buttons. While the content's opening
// runs, a skip overlay stands in for the step buttons.
#pragma once

#include "platform/animation/animator.hpp"
#include "platform/core/registry.hpp"
#include "platform/media/audio.hpp"
#include "platform/ui/ui.hpp"

#include <memory>
#include <vector>

namespace vantrel {

class TestCodeButtonUI : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<TestCodeButtonUI>& t);

    std::vector<std::shared_ptr<engine::AudioClip>> audioClip;
    engine::Ref<engine::AudioSource> audioSource;
    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::Button> nextButton;
    engine::Ref<engine::Button> previousButton;
    engine::Ref<engine::Button> answerButton;
    engine::Ref<engine::GameObject> canvas;
    engine::Ref<engine::GameObject> skipCanvas;
    int index = 0;

    static constexpr int kLastStep = 11;

    // A button's change on a step.
    enum class Change { Keep, Show, Hide };
    struct Step {
        const char* state;
        int clip;
        Change next, previous, answer;
    };
    // The step table, steps 0 to 11.
    static const Step& StepAt(int step);

    void Next();
    void Previous();
    void Skip();
    void EndAnimationTest();
    void ResetIndex() { index = 0; }
    void CheckIndex();

    void OnEnable() override;
};

} // namespace vantrel
