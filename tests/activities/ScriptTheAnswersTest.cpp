// The three-level number fill-in: the level display, the text comparison of the answers, the first
// field's "0", what a wrong answer empties and the reset requested by the AR screen's close.
#include "activities/lessons/ScriptTheAnswers.hpp"

#include "../support/ActivityFixture.hpp"

using testing_support::scene::Json;
using testing_support::scene::Obj;
using testing_support::scene::Paths;
using testing_support::scene::Repeat;
using vantrel::ScriptTheAnswers;

namespace {

// Levels 1 and 2 take six answers and level 3 takes seven. Type fills the fields from the first
// on, so a six-entry list leaves the seventh field as it was. The texts are written just as the
// comparison expects them, with no plus sign, padding or trailing zero.
const std::vector<std::string> kLevel1 = {"9", "-3", "-39.5", "7", "15", "-6"};
const std::vector<std::string> kLevel2 = {"-12", "35", "-7", "6", "5", "-8"};
const std::vector<std::string> kLevel3 = {"17", "-10", "10.5", "9", "-1", "-4.5", "3"};

// The activity's content: level panels and pictures, seven answer fields each showing its text on
// a label, ten given-number labels, the menu buttons, the answer area and the result window.
Json FillInScene()
{
    Json fields = Json::array();
    // Object names count from 1 while the component's arrays count from 0: "Answer (1)" is
    // Answer[0] and "Answer (7)" is Answer[6].
    for (int k = 1; k <= 7; ++k) {
        const std::string name = "Answer (" + std::to_string(k) + ")";
        fields.push_back(Obj(name,
                             {{{"type", "InputField"}, {"textComponent", "Fill/UIall/" + name + "/Label"}}},
                             {Obj("Label", {{{"type", "Text"}}})}));
    }
    Json given = Json::array();
    for (int k = 0; k < 10; ++k)
        given.push_back(Obj("Given" + std::to_string(k), {{{"type", "Text"}}}));
    // The null entries of Paneladdcandy, ImgQuset and AnswerText are left for the component to
    // fill in itself. The first test checks this through AnswerText[6], which must end up as the
    // input field of "Answer (7)".
    Json component = {
        {"type", "ScriptTheAnswers"},
        {"TheAnswer", {0, 0, 0, 0, 0, 0, 0}},
        {"Answer", Paths("Fill/UIall/Answer (", 1, 7, ")/Label")},
        {"TAndF", "Fill/TAndF"},
        {"Right", "Fill/TAndF/Right"},
        {"Wrong", "Fill/TAndF/Wrong"},
        {"Answer7", "Fill/UIall/Answer (7)"},
        {"Cost", Paths("Fill/Given/Given", 0, 9)},
        {"Paneladdcandy", Repeat(nullptr, 3)},
        {"ImgQuset", Repeat(nullptr, 3)},
        {"AnswerText", Repeat(nullptr, 7)},
        {"b1", "Fill/Menu/b1"},
        {"b2", "Fill/Menu/b2"},
        {"b3", "Fill/Menu/b3"},
        {"UIall", "Fill/UIall"},
    };
    // The panel and picture objects appear in no path of the component above, so their names are
    // the link to it and must not change on one side alone.
    return Json::array({Obj("Fill", {component},
                            {Obj("Paneladdcandy1"), Obj("Paneladdcandy2"), Obj("Paneladdcandy3"),
                             Obj("ImageQuests1"), Obj("ImageQuests2"), Obj("ImageQuests3"),
                             Obj("Menu", {}, {Obj("b1"), Obj("b2"), Obj("b3")}), Obj("UIall", {}, fields),
                             Obj("Given", {}, given), Obj("TAndF", {}, {Obj("Right"), Obj("Wrong")})})});
}

class FillInTest : public testing_support::ActivityTest {
protected:
    // Kept out of SetUp so that a test can set static state before the component starts, as the
    // last test does with ResetM126.
    void Start() { Load(FillInScene()); }
    ScriptTheAnswers& FillIn() { return Get<ScriptTheAnswers>("Fill"); }
    // Calls the menu operation B1, B2 or B3, then runs a frame so that the panels, pictures and
    // numbers have caught up before a test looks at them.
    void Open(int level)
    {
        Call(FillIn(), "B" + std::to_string(level));
        app->Frames(1);
    }
    // Types each text into the fields from the first on, as the pupil would.
    void Type(const std::vector<std::string>& texts)
    {
        for (size_t i = 0; i < texts.size(); ++i)
            FillIn().AnswerText[i]->Type(texts[i]);
    }
    // Shown_ reads the label the pupil sees and Typed reads the input field itself. The two differ
    // for an empty first field, where the label says "0" and the field holds "". A member named
    // plainly Shown would hide the Shown(path) that the tests also call.
    std::string Shown_(int field) { return FillIn().Answer[field]->text; }
    std::string Typed(int field) { return FillIn().AnswerText[field]->text; }
};

} // namespace

TEST_F(FillInTest, each_level_shows_its_panel_picture_given_numbers_and_seventh_field)
{
    Start();
    EXPECT_TRUE(Shown("Fill/Menu/b1"));
    EXPECT_FALSE(Shown("Fill/UIall"));
    EXPECT_FALSE(Shown("Fill/Paneladdcandy1"));
    EXPECT_FALSE(Shown("Fill/TAndF"));
    EXPECT_EQ(FillIn().AnswerText[6].Get(), &Get<engine::InputField>("Fill/UIall/Answer (7)"));

    struct Case {
        int level;
        std::vector<std::string> given;
        // The seventh field is put out of sight by a width scale of 0, not by being deactivated,
        // so its width tells whether the level uses it.
        float seventhWidth;
    } cases[] = {
        {1, {"-26.5", "38", "7", "27", "19", "7", "-8.5", "28", "36", "30"}, 0},
        {2, {"40", "21", "22", "4", "-13", "33", "81", "-4", "-8", "-10"}, 0},
        {3, {"24", "34", "32", "20.5", "41", "15", "28", "26.5", "52", "-25.5"}, 8.251453f},
    };
    // The levels follow one another in one scene, so each round also proves that the panel and
    // picture of the level before have been hidden again.
    for (const auto& c : cases) {
        Open(c.level);
        for (int level = 1; level <= 3; ++level) {
            EXPECT_EQ(Shown("Fill/Paneladdcandy" + std::to_string(level)), level == c.level) << c.level;
            EXPECT_EQ(Shown("Fill/ImageQuests" + std::to_string(level)), level == c.level) << c.level;
        }
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(Get<engine::Text>("Fill/Given/Given" + std::to_string(i)).text, c.given[i]) << c.level;
        EXPECT_EQ(At("Fill/UIall/Answer (7)")->transform().localScale(),
                  (engine::Vec3{c.seventhWidth, 8.251453f, 8.251453f}));
        EXPECT_FALSE(Shown("Fill/Menu/b2"));
        EXPECT_TRUE(Shown("Fill/UIall"));
    }
    // Level 2 after level 3 leaves the seventh expected answer at level 3's 3; it is not compared.
    Open(2);
    EXPECT_FLOAT_EQ(FillIn().TheAnswer[6], 3);
    // Six texts are typed and the seventh field stays empty while its expected answer is still 3.
    // The right panel below therefore shows that level 2 looks at six fields.
    Type(kLevel2);
    FillIn().SendAnswers();
    EXPECT_TRUE(Shown("Fill/TAndF/Right"));

    // Back in the menu the pictures stay as they were.
    Call(FillIn(), "B0");
    // The display follows a change of level on a frame, as in Open.
    app->Frames(1);
    EXPECT_TRUE(Shown("Fill/Menu/b1"));
    EXPECT_FALSE(Shown("Fill/Paneladdcandy2"));
    EXPECT_TRUE(Shown("Fill/ImageQuests2"));
}

TEST_F(FillInTest, every_level_answered_right_returns_to_the_menu_with_the_right_panel_and_empty_fields)
{
    Start();
    const std::vector<std::string>* answers[] = {&kLevel1, &kLevel2, &kLevel3};
    for (int level = 1; level <= 3; ++level) {
        Open(level);
        Type(*answers[level - 1]);
        // Emptied before each send, so that the "True" found below comes from this level and not
        // from the one before.
        app->log.Clear();
        FillIn().SendAnswers();
        // Game holds the open level, and 0 stands for the menu. A right answer leaves the level at
        // once, with no frame in between.
        EXPECT_EQ(FillIn().Game, 0) << level;
        EXPECT_TRUE(Shown("Fill/TAndF"));
        EXPECT_TRUE(Shown("Fill/TAndF/Right"));
        EXPECT_FALSE(Shown("Fill/TAndF/Wrong"));
        EXPECT_TRUE(app->log.Contains("True"));
        for (int field = 0; field < 7; ++field)
            EXPECT_EQ(Typed(field), "") << level << " field " << field;
        Call(FillIn(), "CloseWindow");
        EXPECT_FALSE(Shown("Fill/TAndF"));
    }
}

TEST_F(FillInTest, answers_are_compared_as_the_shortest_text_of_the_expected_float)
{
    // Each case spoils one field of an otherwise right level 1. Most of these texts equal the
    // expected number, such as "09" for 9, and would pass a numeric comparison. The last one
    // begins with the typographic minus sign instead of the ASCII hyphen.
    struct Case {
        int field;
        std::string typed;
    } wrong[] = {
        {0, "9.0"}, {0, " 9"}, {0, "9 "}, {0, "+9"}, {0, "09"}, {2, "-39.50"}, {2, "-39,5"}, {1, "−3"},
    };
    Start();
    for (const auto& c : wrong) {
        Open(1);
        std::vector<std::string> typed = kLevel1;
        typed[c.field] = c.typed;
        Type(typed);
        app->log.Clear();
        FillIn().SendAnswers();
        // A wrong answer keeps the level open, unlike a right one, which sets Game to 0.
        EXPECT_EQ(FillIn().Game, 1) << c.typed;
        EXPECT_TRUE(Shown("Fill/TAndF/Wrong")) << c.typed;
        EXPECT_FALSE(Shown("Fill/TAndF/Right")) << c.typed;
        EXPECT_TRUE(app->log.Contains("false"));
        // A wrong answer empties every field of the level.
        for (int field = 0; field < 6; ++field)
            EXPECT_EQ(Typed(field), "") << c.typed;
    }
    EXPECT_EQ(ScriptTheAnswers::ExpectedText(-39.5f), "-39.5");
    EXPECT_EQ(ScriptTheAnswers::ExpectedText(10.5f), "10.5");
    EXPECT_EQ(ScriptTheAnswers::ExpectedText(9), "9");
}

TEST_F(FillInTest, an_empty_first_field_shows_zero_every_frame_and_is_compared_as_zero)
{
    Start();
    EXPECT_EQ(Shown_(0), "0");
    Open(1);
    std::vector<std::string> typed = kLevel1;
    typed[0] = "";
    Type(typed);
    // No frame has run since the typing, so the label still shows the empty text. The "0" is
    // written by the frame that follows.
    EXPECT_EQ(Shown_(0), "");
    app->Frames(1);
    EXPECT_EQ(Shown_(0), "0");
    EXPECT_EQ(Shown_(1), "-3");
    // Level 1 expects 9 in the first field, so the other five right answers do not save the send.
    FillIn().SendAnswers();
    EXPECT_TRUE(Shown("Fill/TAndF/Wrong"));
    // The emptied fields show 0 again from the next frame on, on the first field only.
    app->Frames(1);
    EXPECT_EQ(Shown_(0), "0");
    EXPECT_EQ(Shown_(1), "");
}

TEST_F(FillInTest, level_three_with_an_empty_seventh_field_is_wrong_and_empties_all_seven)
{
    Start();
    Open(3);
    std::vector<std::string> typed = kLevel3;
    // Six fields hold right answers, so the seventh alone decides the result. The same
    // six-of-seven entry is enough on level 2.
    typed[6] = "";
    Type(typed);
    FillIn().SendAnswers();
    EXPECT_EQ(FillIn().Game, 3);
    EXPECT_TRUE(Shown("Fill/TAndF/Wrong"));
    for (int field = 0; field < 7; ++field)
        EXPECT_EQ(Typed(field), "") << field;
    app->Frames(1);
    EXPECT_TRUE(Shown("Fill/Paneladdcandy3"));
}

TEST_F(FillInTest, a_send_in_the_menu_does_nothing)
{
    Start();
    Type(kLevel1);
    FillIn().SendAnswers();
    EXPECT_FALSE(Shown("Fill/TAndF"));
    // The second field is checked because it has no "0" shown in place of an empty text. Its kept
    // "-3" means that the send neither judged nor emptied anything.
    EXPECT_EQ(Typed(1), "-3");
}

TEST_F(FillInTest, the_hubs_close_resets_on_the_next_active_frame_and_a_request_before_the_start_is_dropped)
{
    // The flag is static and can be raised before any component exists. Starting the component has
    // to clear it, or the first level opened would be thrown back to the menu.
    ScriptTheAnswers::ResetM126 = true;
    Start();
    EXPECT_FALSE(ScriptTheAnswers::ResetM126);
    Open(3);
    Type({"1", "2", "3", "4", "5", "6", "7"});
    FillIn().SendAnswers();
    // The wrong send has just emptied the fields, so they are filled again to give the reset
    // something to clear.
    Type({"1", "2", "3", "4", "5", "6", "7"});
    ASSERT_TRUE(Shown("Fill/TAndF/Wrong"));

    SetShown("Fill", false);
    ScriptTheAnswers::ResetM126 = true;
    app->Frames(2);
    // A hidden activity gets no frames of its own, so the request stays raised and the level stays
    // open until the activity is shown again.
    EXPECT_TRUE(ScriptTheAnswers::ResetM126);
    EXPECT_EQ(FillIn().Game, 3);
    SetShown("Fill", true);
    app->Frames(1);
    EXPECT_FALSE(ScriptTheAnswers::ResetM126);
    EXPECT_EQ(FillIn().Game, 0);
    EXPECT_FALSE(Shown("Fill/TAndF"));
    EXPECT_FALSE(Shown("Fill/TAndF/Wrong"));
    for (int field = 0; field < 7; ++field)
        EXPECT_EQ(Typed(field), "") << field;
    // The labels are empty in the reset frame, the first one included; its "0" is not back yet.
    for (int field = 0; field < 6; ++field)
        EXPECT_EQ(Shown_(field), "") << field;
    // Game is already 0, but the menu and the hidden answer area are checked one frame later, when
    // the display has followed.
    app->Frames(1);
    EXPECT_TRUE(Shown("Fill/Menu/b1"));
    EXPECT_FALSE(Shown("Fill/UIall"));
}
