// The verdict of a lesson activity: its panels in each activity's order, the result screen, and the
// end button that unlocks the content through the AR screen's hub.
#include "activities/Verdict.hpp"

#include "../ar/ArScene.hpp"

#include "activities/lessons/ScriptAnswerBtn.hpp"
#include "platform/core/text.hpp"

#include <gtest/gtest.h>

using namespace ar_testing;
using namespace vantrel::activity;

namespace {

// The probes are made by the engine and have no link to the fixture, so they share this one list.
// Being static, it also outlives the fixture's engine and any hook that runs while that is torn
// down.
std::vector<std::string> heard;

// Writes its object's enables and disables, which is how the order of the two panels shows.
class PanelProbe : public engine::Component {
public:
    void OnEnable() override { heard.push_back("show " + gameObject().name); }
    void OnDisable() override { heard.push_back("hide " + gameObject().name); }
};

class VerdictTest : public testing::Test {
protected:
    void SetUp() override { heard.clear(); }

    // The probe is added before the state is set, so building a panel can itself write to the
    // list. Tests clear it once their panels exist.
    engine::GameObject* Panel(const std::string& name, bool shown)
    {
        engine::GameObject* panel = engine.CreateGameObject(name);
        panel->AddComponent<PanelProbe>();
        panel->SetActive(shown);
        return panel;
    }

    engine::Engine engine;
    engine::MemoryLogSink log;
};

} // namespace

TEST_F(VerdictTest, the_panels_are_set_in_the_order_each_activity_sets_them)
{
    struct Case {
        PanelOrder order;
        bool success;
        std::vector<std::string> heard;
    };
    // Both results are needed to tell the orders apart: on success ShownFirst gives the same steps
    // as SuccessFirst, and on failure the same as FailFirst.
    const Case cases[] = {
        {PanelOrder::ShownFirst, true, {"show Success", "hide Fail"}},
        {PanelOrder::ShownFirst, false, {"show Fail", "hide Success"}},
        {PanelOrder::SuccessFirst, true, {"show Success", "hide Fail"}},
        {PanelOrder::SuccessFirst, false, {"hide Success", "show Fail"}},
        {PanelOrder::FailFirst, true, {"hide Fail", "show Success"}},
        {PanelOrder::FailFirst, false, {"show Fail", "hide Success"}},
    };
    for (const Case& c : cases) {
        // Each panel starts in the state opposite to the one it should end in, so both settings
        // are real changes and each leaves an entry.
        engine::GameObject* success = Panel("Success", !c.success);
        engine::GameObject* fail = Panel("Fail", c.success);
        heard.clear();
        ShowVerdict({success, fail, c.order}, c.success);
        EXPECT_EQ(heard, c.heard) << static_cast<int>(c.order) << " " << c.success;
        EXPECT_EQ(success->activeSelf(), c.success);
        EXPECT_EQ(fail->activeSelf(), !c.success);
    }
}

TEST_F(VerdictTest, the_result_screen_logs_first_then_sets_the_panels_hides_what_it_covers_and_shows_itself)
{
    // All that a failure hides starts shown, and all that it shows starts hidden, so each of the
    // five steps appears in the list.
    ResultScreen screen{{Panel("Success", true), Panel("Fail", false), PanelOrder::FailFirst},
                        {Panel("Input", true), Panel("Confirm", true)},
                        Panel("Result", false),
                        "Win",
                        "Failed"};
    log.Clear();
    heard.clear();
    ShowResult(screen, false);
    EXPECT_EQ(heard, (std::vector<std::string>{"show Fail", "hide Success", "hide Input", "hide Confirm", "show Result"}));
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"Failed"});
    log.Clear();
    ShowResult(screen, true);
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"Win"});
    EXPECT_TRUE(screen.panels.success->activeSelf());
    EXPECT_FALSE(screen.panels.fail->activeSelf());

    // Without log texts nothing is written.
    screen.successLog.clear();
    log.Clear();
    ShowResult(screen, true);
    EXPECT_TRUE(log.Texts().empty());

    // An unset panel stops the call where it is reached, before the result canvas is shown.
    screen.canvas->SetActive(false);
    // With FailFirst the unset panel is the first one reached. The canvas was hidden again just
    // above because the earlier calls had shown it; it comes last in the order, so it must still
    // be hidden after the throw.
    screen.panels.fail = nullptr;
    EXPECT_THROW(ShowResult(screen, true), engine::NullReferenceError);
    EXPECT_FALSE(screen.canvas->activeSelf());
}

TEST(Verdict, the_end_button_shows_the_main_canvas_and_unlocks_the_content_without_reset_requests)
{
    for (ResultCanvas result : {ResultCanvas::Hide, ResultCanvas::Keep}) {
        ArScene ar;
        ar.Bundle("Lesson", ContentTemplate("Lesson"));
        ar.Marker({"L", "Lesson", ""});
        ar.Start();
        ar.Found("L");
        ASSERT_TRUE(ar.Loaded("L"));
        // The reference is taken while the content is loaded, so that its state can be read after
        // the end button has unlocked it.
        engine::GameObject& lesson = *ar.Manager("L").content;
        ar.Lost("L");
        // Losing the marker leaves the loaded lesson locked. Without that lock the unlock checked
        // below would prove nothing.
        ASSERT_TRUE(vantrel::SystemLock::isLock);

        engine::GameObject* main = ar.harness->engine->CreateGameObject("CanvasMain");
        engine::GameObject* shownResult = ar.harness->engine->CreateGameObject("CanvasResult");
        // Main starts hidden and the result canvas shown, so a change to either can be seen: Hide
        // switches the result canvas off, Keep leaves it on.
        main->SetActive(false);
        EndActivity(main, shownResult, result);
        EXPECT_TRUE(main->activeSelf());
        EXPECT_EQ(shownResult->activeSelf(), result == ResultCanvas::Keep);
        EXPECT_FALSE(vantrel::SystemLock::isLock);
        EXPECT_FALSE(lesson.activeSelf());
        EXPECT_FALSE(vantrel::ScriptAnswerBtn::resetAnswer_4);
    }
}
