// The formula-entry exercises: the pupil chooses a formula field, writes into it from an on-screen
// keypad, and confirms; every field is compared as exact text with an expected answer set and a
// result screen shows a success or a fail panel. The end button unlocks the content through the AR
// screen's hub without raising the activities' reset requests.
//
// `Lesson5System` has a narrated intro whose animation's end shows the fields. `Lesson10System` has
// nine fields of which 0, 5 and 7 always carry the same text, and accepts either of two answer sets.
#pragma once

#include "platform/core/statics.hpp"
#include "platform/core/registry.hpp"
#include "platform/media/audio.hpp"
#include "platform/ui/ui.hpp"

#include <optional>
#include <string>
#include <vector>

namespace vantrel {

// What both exercises hold: the formula fields and their keypad, the first answer set, the screens
// of a try and of its verdict, and the field being written into; and what they do alike, a retry
// and the result screen after a verdict.
class FormulaExercise : public engine::Component {
public:
    std::vector<engine::Ref<engine::FormulaField>> mathFields;
    engine::Ref<engine::GameObject> keyboard;
    std::vector<std::string> answerSet1;
    engine::Ref<engine::GameObject> canvasMain;
    engine::Ref<engine::GameObject> canvasConfirm;
    engine::Ref<engine::GameObject> canvasResult;
    engine::Ref<engine::GameObject> panelSuccess;
    engine::Ref<engine::GameObject> panelFail;
    engine::Ref<engine::Text> scoreText;
    std::string score;
    engine::Ref<engine::FormulaField> textfieldFocus;

    void Retry() { Prepare(true); }
    virtual void Prepare(bool isRetry) = 0;
    void Result();

protected:
    // Shows the success or the fail panel, then the result screen.
    void ShowVerdict(bool success);
};

class Lesson5System : public FormulaExercise {
public:
    static void Describe(engine::TypeBuilder<Lesson5System>& t);

    inline static engine::Ref<Lesson5System> instance;

    engine::Ref<engine::AudioSource> _audio;
    engine::Ref<engine::GameObject> canvasTextfield;

    void SetTextfield(engine::FormulaField* field);
    void Key(const std::string& t);
    void ClearText();
    void Enter();
    void Confirm();
    void End();
    void EndAnimation() { Prepare(false); }
    void Prepare(bool isRetry) override;

    void Awake() override { instance = this; }
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
};
VANTREL_STATIC(Lesson5System, instance)

class Lesson10System : public FormulaExercise {
public:
    static void Describe(engine::TypeBuilder<Lesson10System>& t);

    inline static engine::Ref<Lesson10System> instance;

    std::vector<std::string> answerSet2;

    // The fields that always carry the same text.
    static constexpr size_t kLinked[] = {0, 5, 7};
    static bool IsLinked(size_t field);

    void SetTextfield(engine::FormulaField* field);
    void Key(const std::string& t);
    void ClearText();
    void Enter();
    void Confirm();
    void End();
    void Prepare(bool isRetry) override;

    void Awake() override { instance = this; }
    void OnEnable() override { Prepare(false); }

private:
    // The position of the chosen field among the fields; none when it is not one of them.
    std::optional<size_t> FocusIndex() const;
};
VANTREL_STATIC(Lesson10System, instance)

namespace formula {

// The chosen field's highlight and the others'.
inline const engine::Color kChosen{1, 235 / 255.f, 4 / 255.f, 1};
inline const engine::Color kPlain{1, 1, 1, 1};

// Whether every field's text equals the answer at its position, exactly. A set shorter than the
// fields is a content error; it counts as not matching rather than stopping the check.
bool Matches(const std::vector<engine::Ref<engine::FormulaField>>& fields, const std::vector<std::string>& answers);

} // namespace formula

} // namespace vantrel
