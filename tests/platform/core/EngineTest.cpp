// The frame: its phases in order, components in creation order, errors caught at each dispatch.

#include "platform/engine/engine.hpp"

#include "CoreDoubles.hpp"
#include "../../support/AppFixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

using namespace engine;
using namespace core_doubles;
using testing_support::AppHarness;
using testing_support::TempProject;

namespace {

using EngineTest = CoreTest;

} // namespace

// The expected journals pin the whole frame: Start, FixedUpdate, Update, waiting routines,
// LateUpdate, OnGUI, then the end-of-frame routines. Within each phase "a" precedes "b" because
// its component was made first.
TEST_F(EngineTest, a_frame_runs_its_phases_in_order_and_components_in_creation_order)
{
    // A frame time of 0.02 brings one fixed step into each of the two frames, so FixedUpdate
    // appears once per component in both journals. A shorter frame could pass without one.
    Engine engine(WithFrameTime(0.02));
    auto* a = engine.CreateGameObject("A")->AddComponent<Recorder>();
    a->label = "a";
    auto* b = engine.CreateGameObject("B")->AddComponent<Recorder>();
    b->label = "b";
    // Creation hooks ran at once, with labels still empty.
    EXPECT_EQ(journal, (std::vector<std::string>{".Awake", ".OnEnable", ".Awake", ".OnEnable"}));
    journal.clear();
    // The recorder is a parameter and not a capture because the routine outlives this statement.
    // Parameters are copied into the coroutine's own frame, while the temporary lambda and its
    // captures are gone before the first wait ends.
    a->StartCoroutine([](Recorder* r) -> Routine {
        co_await NextFrame{};
        r->Note("routine");
        co_await EndOfFrame{};
        r->Note("endOfFrame");
    }(a));
    ASSERT_TRUE(engine.Step().ok());
    // A wait that began before the frame resumes in the routine phase of that frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Start", "b.Start", "a.FixedUpdate", "b.FixedUpdate", "a.Update",
                                                 "b.Update", "a.routine", "a.LateUpdate", "b.LateUpdate", "a.OnGUI",
                                                 "b.OnGUI", "a.endOfFrame"}));
    journal.clear();
    // Start is absent from the second frame because it runs once per component, and the routine is
    // absent because it ran to its end in the first.
    ASSERT_TRUE(engine.Step().ok());
    EXPECT_EQ(journal, (std::vector<std::string>{"a.FixedUpdate", "b.FixedUpdate", "a.Update", "b.Update",
                                                 "a.LateUpdate", "b.LateUpdate", "a.OnGUI", "b.OnGUI"}));
}

TEST_F(EngineTest, a_disabled_component_gets_no_frame_hooks)
{
    Engine engine;
    auto* r = engine.CreateGameObject("A")->AddComponent<Recorder>();
    r->label = "a";
    // The component is switched off before its first frame, so its Start is still owed. Clearing
    // the journal afterwards leaves only what the two frames themselves write, which must be
    // nothing.
    r->SetEnabled(false);
    journal.clear();
    ASSERT_TRUE(engine.RunFrames(2).ok());
    EXPECT_TRUE(journal.empty());
    r->SetEnabled(true);
    ASSERT_TRUE(engine.RunFrames(1).ok());
    // The disabled frames did not use up Start: it comes in the first enabled frame, after
    // OnEnable and before the other frame hooks.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.OnEnable", "a.Start", "a.FixedUpdate", "a.Update",
                                                 "a.LateUpdate", "a.OnGUI"}));
}

TEST_F(EngineTest, an_unset_reference_stops_the_handler_and_the_frame_goes_on)
{
    class Careless : public Component {
    public:
        // This reference is never set, so following it in Update raises the error that the log
        // must name.
        Ref<Text> text;
        void Update() override { text->text = "never"; }
    };
    Engine engine;
    engine.CreateGameObject("Careless")->AddComponent<Careless>();
    // This recorder is created after the careless component, so its Update comes later in the same
    // phase. Finding its entry shows that the error ended one handler and not the phase.
    auto* r = engine.CreateGameObject("After")->AddComponent<Recorder>();
    r->label = "after";
    journal.clear();
    ASSERT_TRUE(engine.Step().ok());
    EXPECT_TRUE(log.Contains("NullReferenceException"));
    EXPECT_NE(std::find(journal.begin(), journal.end(), "after.Update"), journal.end());
}

TEST_F(EngineTest, a_scene_change_destroys_the_old_objects_but_not_the_survivors)
{
    TempProject project;
    project.Scene("One", R"([{"name": "Stays", "components": [{"type": "Recorder", "label": "stays"}]},
                             {"name": "Goes", "components": [{"type": "Recorder", "label": "goes"}]}])")
        .Scene("Two", R"([{"name": "New", "components": [{"type": "Recorder", "label": "new"}]}])");
    AppHarness app(project);
    app.Load("One");
    // The mark must be set before the change of scene, which otherwise takes "Stays" down together
    // with "Goes".
    app.engine->DontDestroyOnLoad(app.Find("Stays"));
    app.Frames(1);
    // LoadScene only requests the change here. The old object's OnDisable and OnDestroy are
    // written during the next frame, which is why the journal can be cleared after the call and
    // still catch them.
    app.engine->LoadScene("Two");
    journal.clear();
    app.Frames(1);
    EXPECT_EQ(app.engine->activeSceneName(), "Two");
    EXPECT_NE(app.Find("Stays"), nullptr);
    EXPECT_EQ(app.Find("Goes"), nullptr);
    EXPECT_NE(app.Find("New"), nullptr);
    // The new object's Awake already carries its label, because scene data fills the fields before
    // the creation hooks run. With AddComponent in code the label comes too late for them.
    std::vector<std::string> expected{"goes.OnDisable", "goes.OnDestroy", "new.Awake", "new.OnEnable", "new.Start"};
    // Only the change itself and the new object's start are compared. The frame hooks of "stays"
    // and "new" follow these five entries.
    std::vector<std::string> firstFive(journal.begin(), journal.begin() + 5);
    EXPECT_EQ(firstFive, expected);
    // An unknown scene name is reported at the call, with no frame in between.
    app.engine->LoadScene("Three");
    EXPECT_TRUE(log.Contains("Scene 'Three' couldn't be loaded because it has not been added to the build settings"));
}

// ---- Phase lists -------------------------------------------------------------------------------

namespace {

// Overrides only the late hook; the other frame phases learn to pass it by.
class LateOnly : public Component {
public:
    std::string label;
    void LateUpdate() override { journal.push_back(label + ".LateUpdate"); }
};

// Adds a recorder to a new object from its per-frame hook, once.
class Spawner : public Component {
public:
    bool spawned = false;
    void Update() override
    {
        journal.push_back("spawner.Update");
        // exchange stores true and returns the old value: the first Update gets false and goes on
        // to create the object, and later ones get true and leave.
        if (std::exchange(spawned, true))
            return;
        GameObject::Create("Spawned")->AddComponent<Recorder>()->label = "spawned";
    }
};

// Throws either a standard exception, whose text can be logged, or a plain int, which only a
// catch-all handler receives and which carries no message.
class Thrower : public Component {
public:
    bool throwNumber = false;
    void Update() override
    {
        if (throwNumber)
            throw 42;
        throw std::runtime_error("broken");
    }
};

} // namespace

TEST_F(EngineTest, components_that_leave_a_hook_alone_keep_creation_order_in_the_phases_they_take_part_in)
{
    Engine engine;
    auto* a = engine.CreateGameObject("A")->AddComponent<Recorder>();
    a->label = "a";
    // This object sits between the two recorders, so its LateUpdate must appear between theirs
    // although it is missing from every other phase.
    engine.CreateGameObject("B")->AddComponent<LateOnly>()->label = "b";
    auto* c = engine.CreateGameObject("C")->AddComponent<Recorder>();
    c->label = "c";
    ASSERT_TRUE(engine.Step().ok());
    // Created after its type was found to leave the other hooks alone, still late in creation order.
    engine.CreateGameObject("D")->AddComponent<LateOnly>()->label = "d";
    journal.clear();
    ASSERT_TRUE(engine.Step().ok());
    EXPECT_EQ(journal, (std::vector<std::string>{"a.FixedUpdate", "c.FixedUpdate", "a.Update", "c.Update",
                                                 "a.LateUpdate", "b.LateUpdate", "c.LateUpdate", "d.LateUpdate",
                                                 "a.OnGUI", "c.OnGUI"}));
}

TEST_F(EngineTest, a_component_added_during_a_phase_starts_at_the_next_frame)
{
    Engine engine(WithFrameTime(0.01)); // the first fixed step comes in the second frame
    engine.CreateGameObject("Spawner")->AddComponent<Spawner>();
    ASSERT_TRUE(engine.Step().ok());
    // Created at once, but no frame hook before its start.
    EXPECT_EQ(journal, (std::vector<std::string>{"spawner.Update", ".Awake", ".OnEnable"}));
    journal.clear();
    ASSERT_TRUE(engine.Step().ok());
    // The new component gets Start before its first fixed step. Its Update follows the spawner's
    // because it was created later, and the spawner adds nothing more.
    EXPECT_EQ(journal, (std::vector<std::string>{"spawned.Start", "spawned.FixedUpdate", "spawner.Update",
                                                 "spawned.Update", "spawned.LateUpdate", "spawned.OnGUI"}));
}

TEST_F(EngineTest, an_error_of_any_type_in_a_hook_is_logged_once_and_the_frame_goes_on)
{
    struct Case {
        bool throwNumber;
        const char* line;
    } cases[] = {{false, "broken (in Component.Update on 'Broken')"},
                 {true, "unknown error (in Component.Update on 'Broken')"}};
    for (const auto& c : cases) {
        // A sink of its own for each case starts the count at zero, so lines logged by the first
        // case cannot be counted for the second.
        MemoryLogSink caseLog;
        Engine engine;
        engine.CreateGameObject("Broken")->AddComponent<Thrower>()->throwNumber = c.throwNumber;
        auto* after = engine.CreateGameObject("After")->AddComponent<Recorder>();
        after->label = "after";
        journal.clear();
        ASSERT_TRUE(engine.RunFrames(2).ok());
        // Two frames give two lines, one per throw: the component stays in the Update phase after
        // an error and is called again in the next frame.
        EXPECT_EQ(caseLog.Count(c.line), 2u) << c.line;
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "after.Update"), 2);
    }
}
