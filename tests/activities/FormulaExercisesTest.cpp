// The formula-entry exercises: the chosen field's highlight and the keypad, the exact comparison
// with the answer sets (a short set is a wrong answer, not a stopped handler), retry and end, and
// the nine-field exercise's linked fields 0, 5 and 7 and its second answer set.
#include "activities/lessons/FormulaExercises.hpp"

#include "../support/ActivityFixture.hpp"

#include "activities/lessons/ScriptCheckAnswe3D.hpp"
#include "activities/lessons/ScriptTheAnswers.hpp"
#include "ar/SystemLock.hpp"
#include "platform/render/renderer.hpp"

using testing_support::scene::Json;
using testing_support::scene::Obj;
using vantrel::Lesson10System;
using vantrel::Lesson5System;

namespace {

const engine::Color kYellow{1, 235 / 255.f, 4 / 255.f, 1};
const engine::Color kWhite{1, 1, 1, 1};

// Every field has the same object name, so a path tells fields apart by the box above them, never
// by the field itself.
Json Field() { return Obj("Field", {{{"type", "FormulaField"}}}); }

// Both exercises start their child list with these screens and append their own boxes afterwards.
// The names are part of the paths in each component, such as Lesson5/Result/Fail, so a rename here
// has to be made in both scenes too.
Json Screens()
{
    return Json::array({Obj("Keyboard", {}, {}, false), Obj("Confirm"),
                        Obj("Result", {}, {Obj("Success"), Obj("Fail"), Obj("Score", {{{"type", "Text"}}})})});
}

// Three fields: the first and last highlighted through an image on their parent, the middle one
// through its parent's renderer.
Json Lesson5Scene(Json answers)
{
    // The component finds its objects by path, so each path must match the tree built below. The
    // order of mathFields is the order in which the answers are given: Box0 goes with the first
    // entry of answerSet1.
    Json component = {{"type", "Lesson5System"},
                      {"_audio", "Lesson5"},
                      {"mathFields", {"Lesson5/Fields/Box0/Field", "Lesson5/Fields/Box1/Field", "Lesson5/Fields/Box2/Field"}},
                      {"keyboard", "Lesson5/Keyboard"},
                      {"answerSet1", std::move(answers)},
                      {"canvasMain", "CanvasMain"},
                      {"canvasConfirm", "Lesson5/Confirm"},
                      {"canvasTextfield", "Lesson5/Fields"},
                      {"canvasResult", "Lesson5/Result"},
                      {"panelSuccess", "Lesson5/Result/Success"},
                      {"panelFail", "Lesson5/Result/Fail"},
                      {"scoreText", "Lesson5/Result/Score"},
                      {"score", "3/3"}};
    // All three boxes sit under Fields, the object given as canvasTextfield, so hiding that one
    // object takes every field off the screen.
    Json children = Screens();
    children.push_back(Obj("Fields", {},
                           {Obj("Box0", {{{"type", "Image"}}}, {Field()}), Obj("Box1", {{{"type", "MeshRenderer"}}}, {Field()}),
                            Obj("Box2", {{{"type", "Image"}}}, {Field()})}));
    // The source has playOnAwake off, so when a test finds it playing after the load, the exercise
    // has started it.
    return Json::array({Obj("SystemLock", {{{"type", "SystemLock"}}}), Obj("CanvasMain"),
                        Obj("Lesson5",
                            {{{"type", "AudioSource"}, {"clip", "assets/sounds/chime.ogg"}, {"playOnAwake", false}}, component},
                            children)});
}

// Nine fields, each two levels below the object whose renderer shows its highlight.
Json Lesson10Scene(Json set1, Json set2)
{
    // Path and box are built from the same index, so entry i of mathFields is the field under Box
    // i. Field10, Highlight10 and the answer sets rely on that.
    Json fields = Json::array(), boxes = Json::array();
    for (int i = 0; i < 9; ++i) {
        const std::string box = "Box" + std::to_string(i);
        fields.push_back("Lesson10/" + box + "/Holder/Field");
        boxes.push_back(Obj(box, {{{"type", "MeshRenderer"}}}, {Obj("Holder", {}, {Field()})}));
    }
    // This scene names no audio source and no text field canvas, and its tests can use the
    // exercise straight after the load, without a call to EndAnimation.
    Json component = {{"type", "Lesson10System"},
                      {"mathFields", fields},
                      {"keyboard", "Lesson10/Keyboard"},
                      {"answerSet1", std::move(set1)},
                      {"answerSet2", std::move(set2)},
                      {"canvasMain", "CanvasMain"},
                      {"canvasConfirm", "Lesson10/Confirm"},
                      {"canvasResult", "Lesson10/Result"},
                      {"panelSuccess", "Lesson10/Result/Success"},
                      {"panelFail", "Lesson10/Result/Fail"},
                      {"scoreText", "Lesson10/Result/Score"},
                      {"score", "done"}};
    Json children = Screens();
    for (auto& b : boxes)
        children.push_back(b);
    return Json::array({Obj("SystemLock", {{{"type", "SystemLock"}}}), Obj("CanvasMain"),
                        Obj("Lesson10", {component}, children)});
}

// Entries 0, 5 and 7 are equal within each set, "a" here and "x" in the second, because those
// three fields are linked and hold one text. The sets agree only at entries 1 and 3.
const std::vector<std::string> kSet1 = {"a", "b", "c", "d", "e", "a", "f", "a", "g"};
const std::vector<std::string> kSet2 = {"x", "b", "y", "d", "z", "x", "w", "x", "v"};

class FormulaTest : public testing_support::ActivityTest {
protected:
    engine::FormulaField& Field5(int i) { return Get<engine::FormulaField>("Lesson5/Fields/Box" + std::to_string(i) + "/Field"); }
    engine::FormulaField& Field10(int i)
    {
        return Get<engine::FormulaField>("Lesson10/Box" + std::to_string(i) + "/Holder/Field");
    }
    // Boxes 0 and 2 carry an image and box 1 only a renderer, so the image is tried first and the
    // material's colour is read when there is none.
    engine::Color Highlight5(int i)
    {
        engine::GameObject* box = At("Lesson5/Fields/Box" + std::to_string(i));
        if (auto* image = box->GetComponent<engine::Image>())
            return image->color;
        return box->GetComponent<engine::Renderer>()->material()->color;
    }
    engine::Color Highlight10(int i)
    {
        return Get<engine::Renderer>("Lesson10/Box" + std::to_string(i)).material()->color;
    }
    // The handler is called by its name, and the field travels as a reference to the general
    // object type.
    void Choose(engine::Component& exercise, engine::FormulaField& field)
    {
        Call(exercise, "SetTextfield", {engine::Ref<engine::Object>(&field)});
    }
    // One call is made for each character, so "x^2" presses three keys in a row and the field must
    // append them.
    void Keys(engine::Component& exercise, const std::string& keys)
    {
        for (char key : keys)
            Call(exercise, "Key", {std::string(1, key)});
    }
    // The sound comes before the load because the scene's audio source names that clip.
    void Start5(Json answers = Json::array({"a", "b", "c"}))
    {
        Sound("chime.ogg");
        Load(Lesson5Scene(std::move(answers)));
    }
    Lesson5System& L5() { return Get<Lesson5System>("Lesson5"); }
    Lesson10System& L10() { return Get<Lesson10System>("Lesson10"); }
    // Writes straight into the fields without choosing any, so the keypad takes no part. The
    // caller must pass nine texts, since the index is not checked.
    void Type10(const std::vector<std::string>& texts)
    {
        for (int i = 0; i < 9; ++i)
            Field10(i).SetText(texts[i]);
    }
};

} // namespace

TEST_F(FormulaTest, the_five_field_exercise_waits_for_its_intro_then_shows_empty_fields)
{
    Start5();
    EXPECT_EQ(Lesson5System::instance.Get(), &L5());
    EXPECT_FALSE(Shown("CanvasMain"));
    EXPECT_FALSE(Shown("Lesson5/Fields"));
    EXPECT_FALSE(Shown("Lesson5/Result"));
    EXPECT_TRUE(Get<engine::AudioSource>("Lesson5").isPlaying());
    // The text is put in before the intro ends, so finding it gone shows that EndAnimation empties
    // the field and not merely that it started empty.
    Field5(0).SetText("left over");
    Call(L5(), "EndAnimation");
    EXPECT_EQ(Field5(0).text, "");
    EXPECT_TRUE(Shown("Lesson5/Fields"));
    EXPECT_TRUE(Shown("Lesson5/Confirm"));
    // Disabled, it gives the main canvas back and stops the narration.
    SetShown("Lesson5", false);
    EXPECT_TRUE(Shown("CanvasMain"));
    EXPECT_FALSE(Get<engine::AudioSource>("Lesson5").isPlaying());
}

TEST_F(FormulaTest, the_keypad_writes_into_the_chosen_field_whose_highlight_follows_the_choice)
{
    Start5();
    Call(L5(), "EndAnimation");
    Choose(L5(), Field5(1));
    EXPECT_TRUE(Shown("Lesson5/Keyboard"));
    EXPECT_EQ(Highlight5(1), kYellow);
    EXPECT_EQ(Highlight5(0), kWhite);
    Keys(L5(), "x^2");
    EXPECT_EQ(Field5(1).text, "x^2");
    Choose(L5(), Field5(2));
    EXPECT_EQ(Highlight5(2), kYellow);
    EXPECT_EQ(Highlight5(1), kWhite);
    Keys(L5(), "7");
    EXPECT_EQ(Field5(2).text, "7");
    // Box 1 keeps its text although keys were pressed after it lost the choice: only the chosen
    // field is written to.
    EXPECT_EQ(Field5(1).text, "x^2");
    Call(L5(), "ClearText");
    EXPECT_EQ(Field5(2).text, "");
    // Enter closes the keypad and removes the highlight; the field stays chosen.
    Call(L5(), "Enter");
    EXPECT_FALSE(Shown("Lesson5/Keyboard"));
    EXPECT_EQ(Highlight5(2), kWhite);
    // No field is chosen again before this key. The result is "9" and not "79" because ClearText
    // had removed the 7.
    Keys(L5(), "9");
    EXPECT_EQ(Field5(2).text, "9");
    // The field's text is what the screen shows of it.
    EXPECT_EQ(engine::ShownText(*At("Lesson5/Fields/Box2/Field")), "9");
}

TEST_F(FormulaTest, confirm_compares_every_field_exactly_and_a_short_answer_set_is_a_wrong_answer)
{
    // A fourth answer with no field to match is ignored, so that case succeeds. With two answers
    // the third field has nothing to match and the whole entry is wrong, even though the first two
    // agree.
    struct Case {
        std::vector<std::string> answers;
        std::vector<std::string> typed;
        bool success;
    } cases[] = {
        {{"a", "b", "c"}, {"a", "b", "c"}, true},
        {{"a", "b", "c"}, {"a", "b", "c "}, false},
        {{"a", "b", "c"}, {"a", "B", "c"}, false},
        {{"a", "b", "c"}, {"a", "b", ""}, false},
        {{"a", "b", "c", "extra"}, {"a", "b", "c"}, true},
        {{"a", "b"}, {"a", "b", "c"}, false},
    };
    for (const auto& c : cases) {
        Start5(Json(c.answers));
        Call(L5(), "EndAnimation");
        for (int i = 0; i < 3; ++i)
            Field5(i).SetText(c.typed[i]);
        // Clearing here leaves only what Confirm logs for the check at the end of the pass.
        app->log.Clear();
        Call(L5(), "Confirm");
        EXPECT_EQ(Shown("Lesson5/Result/Success"), c.success) << Json(c.answers).dump();
        EXPECT_EQ(Shown("Lesson5/Result/Fail"), !c.success) << Json(c.answers).dump();
        EXPECT_TRUE(Shown("Lesson5/Result")) << Json(c.answers).dump();
        EXPECT_FALSE(Shown("Lesson5/Confirm")) << Json(c.answers).dump();
        // The score text is the one set in the scene, and it is expected after a wrong answer as
        // well as a right one.
        EXPECT_EQ(Get<engine::Text>("Lesson5/Result/Score").text, "3/3");
        for (const auto& entry : app->log.entries)
            EXPECT_NE(entry.level, engine::LogLevel::Error) << entry.text;
        // Each case loads a scene of its own within one test, so the app is taken down first and
        // the static state reset after it, before the next load.
        app.reset();
        testing_support::ResetAppStatics();
    }
}

TEST_F(FormulaTest, retry_keeps_the_typed_texts_and_end_unlocks_without_the_reset_requests)
{
    Start5();
    Call(L5(), "EndAnimation");
    // "q" is not the first answer and the other two fields are empty, so both calls to Confirm
    // judge a wrong entry.
    Field5(0).SetText("q");
    Call(L5(), "Confirm");
    Call(L5(), "Retry");
    EXPECT_EQ(Field5(0).text, "q");
    EXPECT_FALSE(Shown("Lesson5/Result"));
    EXPECT_TRUE(Shown("Lesson5/Confirm"));
    Call(L5(), "Confirm");
    Call(L5(), "End");
    EXPECT_TRUE(Shown("CanvasMain"));
    // End hides the result here, while the nine-field exercise leaves its result up.
    EXPECT_FALSE(Shown("Lesson5/Result"));
    EXPECT_FALSE(vantrel::ScriptTheAnswers::ResetM126);
    EXPECT_FALSE(vantrel::ScriptCheckAnswe3D::ResetM128);
}

TEST_F(FormulaTest, the_nine_field_exercise_keeps_fields_zero_five_and_seven_together)
{
    Load(Lesson10Scene(kSet1, kSet2));
    EXPECT_FALSE(Shown("CanvasMain"));
    EXPECT_TRUE(Shown("Lesson10/Confirm"));
    // Choosing, typing and clearing each go through a different linked field, 7, then 5, then 0,
    // so the link has to work from any of them.
    Choose(L10(), Field10(7));
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(Highlight10(i), (i == 0 || i == 5 || i == 7) ? kYellow : kWhite) << i;
    Choose(L10(), Field10(5));
    Keys(L10(), "ab");
    for (int i : {0, 5, 7})
        EXPECT_EQ(Field10(i).text, "ab") << i;
    // Moving to an unlinked field must take the highlight off all three linked ones, not just off
    // field 5, which was chosen last.
    Choose(L10(), Field10(2));
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(Highlight10(i), i == 2 ? kYellow : kWhite) << i;
    Keys(L10(), "c");
    EXPECT_EQ(Field10(2).text, "c");
    EXPECT_EQ(Field10(0).text, "ab");
    Call(L10(), "Enter");
    EXPECT_EQ(Highlight10(2), kWhite);
    Choose(L10(), Field10(0));
    Call(L10(), "ClearText");
    for (int i : {0, 5, 7})
        EXPECT_EQ(Field10(i).text, "") << i;
    EXPECT_EQ(Field10(2).text, "c");
    Call(L10(), "Enter");
    for (int i : {0, 5, 7})
        EXPECT_EQ(Highlight10(i), kWhite) << i;
    EXPECT_FALSE(Shown("Lesson10/Keyboard"));
}

TEST_F(FormulaTest, the_nine_field_exercise_takes_either_answer_set_whole_but_not_a_mix)
{
    // Only entry 2 is swapped, "c" for "y". Every text is then right in one of the sets, yet
    // neither set matches as a whole, so checking field by field against both would wrongly pass.
    std::vector<std::string> mixed = kSet1;
    mixed[2] = kSet2[2];
    // The blank is added to the last entry, "v ", so the comparison must reach the ninth field to
    // refuse it.
    std::vector<std::string> trailing = kSet2;
    trailing[8] += " ";
    struct Case {
        std::string name;
        std::vector<std::string> typed;
        bool success;
    } cases[] = {{"set 1", kSet1, true}, {"set 2", kSet2, true}, {"a mix", mixed, false},
                 {"a trailing blank", trailing, false}};
    // One scene serves all the cases: Type10 overwrites all nine fields and Retry ends each pass,
    // so nothing typed earlier counts in the next.
    Load(Lesson10Scene(kSet1, kSet2));
    for (const auto& c : cases) {
        Type10(c.typed);
        Call(L10(), "Confirm");
        EXPECT_EQ(Shown("Lesson10/Result/Success"), c.success) << c.name;
        EXPECT_EQ(Shown("Lesson10/Result/Fail"), !c.success) << c.name;
        Call(L10(), "Retry");
        EXPECT_EQ(Field10(1).text, c.typed[1]) << c.name;
    }
    // End leaves the result canvas up; the next enabling hides it and empties the fields.
    Call(L10(), "Confirm");
    Call(L10(), "End");
    EXPECT_TRUE(Shown("CanvasMain"));
    EXPECT_TRUE(Shown("Lesson10/Result"));
    // Disabling and enabling the object starts the exercise afresh without a new load. Field 1
    // still held "b" from the last case, so its empty text afterwards comes from the enabling.
    SetShown("Lesson10", false);
    SetShown("Lesson10", true);
    EXPECT_FALSE(Shown("Lesson10/Result"));
    EXPECT_FALSE(Shown("CanvasMain"));
    EXPECT_EQ(Field10(1).text, "");
}
