// One tappable face of a solid in the prism quiz: a tap toggles it between selected and not, shown
// in its own material's colour.
#pragma once

#include "platform/core/registry.hpp"
#include "platform/render/renderer.hpp"

namespace vantrel {

class Lesson4Item;

class Lesson4Surface : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<Lesson4Surface>& t);

    engine::Ref<Lesson4Item> lesson4Item;
    engine::Ref<engine::Renderer> _renderer;
    bool isCorrect = false;
    bool answer = false;

    void Awake() override;
    // A tap reaches the face whatever its enabled flag; only its solid's `isActive` lets it through.
    void OnMouseUpAsButton() override;

    void SetColor();
    // Paints the face as selected or not; its `answer` is left alone.
    void Paint(bool selected);
    bool CheckAnswer() const { return answer == isCorrect; }
};

} // namespace vantrel
