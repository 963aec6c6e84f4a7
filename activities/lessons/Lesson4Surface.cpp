/*
 * Handles a tap on one face of a solid by flipping its answer and repainting it in one of the two
 * colours that Lesson4System holds. Painting reads Lesson4System::instance, so that must be set
 * before a face is tapped or reset.
 */
#include "activities/lessons/Lesson4Surface.hpp"
#include "platform/bundle/policy.hpp"

#include "activities/lessons/Lesson4Item.hpp"
#include "activities/lessons/Lesson4System.hpp"
#include "platform/core/text.hpp"

namespace vantrel {

void Lesson4Surface::Awake() { _renderer = gameObject().GetComponent<engine::Renderer>(); }

void Lesson4Surface::OnMouseUpAsButton()
{
    // SelectPrism opens the solid to taps and ResetItem closes it again.
    if (!lesson4Item->isActive)
        return;
    const engine::GameObject* parent = gameObject().parent();
    engine::Debug::Log("Click => " + (parent ? parent->name : std::string()) + "_" + gameObject().name);
    SetColor();
}

void Lesson4Surface::SetColor()
{
    answer = !answer;
    Paint(answer);
}

void Lesson4Surface::Paint(bool selected)
{
    // A solid's reset can paint a face before its Awake has run, so a missing renderer is looked
    // up here.
    if (!_renderer)
        _renderer = gameObject().GetComponent<engine::Renderer>();
    // The face's own material: the solids' faces share one in the content, and each keeps its colour.
    _renderer->material()->color = selected ? Lesson4System::instance->selectColor : Lesson4System::instance->deselectColor;
}

void Lesson4Surface::Describe(engine::TypeBuilder<Lesson4Surface>& t)
{
    t.Field(VANTREL_MEMBER(Lesson4Surface, lesson4Item))
        .Field(VANTREL_MEMBER(Lesson4Surface, _renderer))
        .Field(VANTREL_MEMBER(Lesson4Surface, isCorrect))
        .Field(VANTREL_MEMBER(Lesson4Surface, answer))
        .Op(VANTREL_MEMBER(Lesson4Surface, SetColor));
}

VANTREL_CONTENT_COMPONENT(Lesson4Surface)

} // namespace vantrel
