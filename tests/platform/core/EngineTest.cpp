#include "platform/app/app.hpp"
#include "platform/formats/files.hpp"
#include "platform/input/input.hpp"
#include "platform/core/math.hpp"
#include "platform/core/routine.hpp"
#include "platform/core/scene_data.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/text.hpp"
#include "platform/ui/ui.hpp"

#include "../../support/AppFixture.hpp"

#include <gtest/gtest.h>

using namespace engine;
using testing_support::AppHarness;
using testing_support::TempProject;

namespace {

std::vector<std::string> journal;

// Writes every hook it gets into the journal, labelled with its `label` field.
class Recorder : public Component {
public:
    static void Describe(TypeBuilder<Recorder>& t)
    {
        t.Field("label", &Recorder::label)
            .Field("count", &Recorder::count)
            .Field("other", &Recorder::other)
            .Field("buddy", &Recorder::buddy)
            .Op("Bump", &Recorder::Bump)
            .Op("Add", &Recorder::Add)
            .Op("Say", &Recorder::Say);
    }
    std::string label;
    int count = 0;
    Ref<GameObject> other;
    Ref<Recorder> buddy;

    void Note(const std::string& what) { journal.push_back(label + "." + what); }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnGUI() override { Note("OnGUI"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void Bump() { ++count; }
    void Add(int n) { count += n; }
    void Say(std::string text) { Note("Say " + text); }
};
VANTREL_COMPONENT(Recorder)

class Quiet : public Component {
public:
    static void Describe(TypeBuilder<Quiet>& t) { t.Field("target", &Quiet::target).Op("Bump", &Quiet::Bump); }
    Ref<Text> target;
    int bumps = 0;
    void Bump() { ++bumps; }
};
VANTREL_COMPONENT(Quiet)

EngineOptions WithFrameTime(double seconds)
{
    EngineOptions options;
    options.frameTime = seconds;
    return options;
}

// Looks up an object by name at creation.
class Seeker : public Component {
public:
    static void Describe(TypeBuilder<Seeker>& t) { t.Field("wanted", &Seeker::wanted); }
    std::string wanted;
    bool found = false;
    void Awake() override { found = GameObject::Find(wanted) != nullptr; }
};
VANTREL_COMPONENT(Seeker)

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { journal.clear(); }
    MemoryLogSink log;
};

} // namespace

TEST_F(EngineTest, a_frame_runs_its_phases_in_order_and_components_in_creation_order)
{
    Engine engine(WithFrameTime(0.02));
    auto* a = engine.CreateGameObject("A")->AddComponent<Recorder>();
    a->label = "a";
    auto* b = engine.CreateGameObject("B")->AddComponent<Recorder>();
    b->label = "b";
    // Creation hooks ran at once, with labels still empty.
    EXPECT_EQ(journal, (std::vector<std::string>{".Awake", ".OnEnable", ".Awake", ".OnEnable"}));
    journal.clear();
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
    ASSERT_TRUE(engine.Step().ok());
    EXPECT_EQ(journal, (std::vector<std::string>{"a.FixedUpdate", "b.FixedUpdate", "a.Update", "b.Update",
                                                 "a.LateUpdate", "b.LateUpdate", "a.OnGUI", "b.OnGUI"}));
}

TEST_F(EngineTest, an_object_created_inactive_is_created_at_its_first_activation)
{
    Engine engine;
    auto* object = engine.CreateGameObject("Late");
    object->SetActive(false);
    auto* r = object->AddComponent<Recorder>();
    r->label = "late";
    ASSERT_TRUE(engine.RunFrames(2).ok());
    EXPECT_TRUE(journal.empty());
    object->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
    object->SetActive(false);
    EXPECT_EQ(journal.back(), "late.OnDisable");
}

TEST_F(EngineTest, a_disabled_component_gets_no_frame_hooks)
{
    Engine engine;
    auto* r = engine.CreateGameObject("A")->AddComponent<Recorder>();
    r->label = "a";
    r->SetEnabled(false);
    journal.clear();
    ASSERT_TRUE(engine.RunFrames(2).ok());
    EXPECT_TRUE(journal.empty());
    r->SetEnabled(true);
    ASSERT_TRUE(engine.RunFrames(1).ok());
    EXPECT_EQ(journal, (std::vector<std::string>{"a.OnEnable", "a.Start", "a.FixedUpdate", "a.Update",
                                                 "a.LateUpdate", "a.OnGUI"}));
}

namespace {
Routine Counting(int* counter, int* seen)
{
    ++*counter;
    co_await NextFrame{};
    ++*counter;
    co_await WaitSeconds{1};
    ++*counter;
    co_await WaitUntil{[seen] { return *seen > 0; }};
    ++*counter;
}

Routine Child(std::vector<std::string>* out)
{
    out->push_back("child begins");
    co_await NextFrame{};
    out->push_back("child ends");
}

Routine Parent(std::vector<std::string>* out)
{
    out->push_back("parent begins");
    co_await Child(out);
    out->push_back("parent goes on");
}

Routine Immediate(std::vector<std::string>* out)
{
    out->push_back("immediate");
    co_return;
}

Routine ParentOfImmediate(std::vector<std::string>* out)
{
    co_await Immediate(out);
    out->push_back("after immediate");
}

Routine Throws(int* reached)
{
    co_await NextFrame{};
    *reached = 1;
    throw std::runtime_error("boom");
}
} // namespace

TEST_F(EngineTest, a_routine_runs_to_its_first_wait_at_once_and_then_once_per_frame)
{
    Engine engine(WithFrameTime(0.25));
    auto* owner = engine.CreateGameObject("A")->AddComponent<Quiet>();
    int counter = 0, seen = 0;
    owner->StartCoroutine(Counting(&counter, &seen));
    EXPECT_EQ(counter, 1);
    ASSERT_TRUE(engine.Step().ok()); // frame 1: a wait that began before the frame resumes in it
    EXPECT_EQ(counter, 2);
    ASSERT_TRUE(engine.RunFrames(3).ok()); // 0.75 s later
    EXPECT_EQ(counter, 2);
    ASSERT_TRUE(engine.Step().ok()); // 1 s after the wait began
    EXPECT_EQ(counter, 3);
    ASSERT_TRUE(engine.RunFrames(3).ok());
    EXPECT_EQ(counter, 3);
    seen = 1;
    ASSERT_TRUE(engine.Step().ok());
    EXPECT_EQ(counter, 4);
}

TEST_F(EngineTest, a_parent_routine_waits_for_its_child)
{
    Engine engine;
    auto* owner = engine.CreateGameObject("A")->AddComponent<Quiet>();
    std::vector<std::string> out;
    owner->StartCoroutine(Parent(&out));
    EXPECT_EQ(out, (std::vector<std::string>{"parent begins", "child begins"}));
    ASSERT_TRUE(engine.Step().ok());
    EXPECT_EQ(out, (std::vector<std::string>{"parent begins", "child begins", "child ends", "parent goes on"}));
    out.clear();
    owner->StartCoroutine(ParentOfImmediate(&out));
    EXPECT_EQ(out, (std::vector<std::string>{"immediate", "after immediate"}));
}

TEST_F(EngineTest, routines_stop_by_handle_from_outside_and_from_inside)
{
    Engine engine;
    auto* owner = engine.CreateGameObject("A")->AddComponent<Quiet>();
    int counter = 0, seen = 0;
    RoutineHandle handle = owner->StartCoroutine(Counting(&counter, &seen));
    EXPECT_TRUE(handle.running());
    owner->StopCoroutine(handle);
    EXPECT_FALSE(handle.running());
    ASSERT_TRUE(engine.RunFrames(5).ok());
    EXPECT_EQ(counter, 1);

    struct Self {
        RoutineHandle handle;
        int steps = 0;
    } self;
    auto selfStopping = [](Quiet* q, Self* s) -> Routine {
        for (;;) {
            ++s->steps;
            if (s->steps == 3)
                q->StopCoroutine(s->handle);
            co_await NextFrame{};
        }
    };
    self.handle = owner->StartCoroutine(selfStopping(owner, &self));
    ASSERT_TRUE(engine.RunFrames(10).ok());
    EXPECT_EQ(self.steps, 3);
}

TEST_F(EngineTest, an_error_in_a_routine_is_logged_and_ends_only_that_routine)
{
    Engine engine;
    auto* owner = engine.CreateGameObject("A")->AddComponent<Quiet>();
    int reached = 0, counter = 0, seen = 1;
    owner->StartCoroutine(Throws(&reached));
    owner->StartCoroutine(Counting(&counter, &seen));
    ASSERT_TRUE(engine.RunFrames(120).ok());
    EXPECT_EQ(reached, 1);
    EXPECT_EQ(counter, 4);
    EXPECT_EQ(log.Count("boom"), 1u);
}

TEST_F(EngineTest, deactivating_the_object_ends_its_routines_and_an_inactive_object_starts_none)
{
    Engine engine;
    auto* object = engine.CreateGameObject("A");
    auto* owner = object->AddComponent<Quiet>();
    int counter = 0, seen = 1;
    owner->StartCoroutine(Counting(&counter, &seen));
    object->SetActive(false);
    object->SetActive(true);
    ASSERT_TRUE(engine.RunFrames(120).ok());
    EXPECT_EQ(counter, 1);
    object->SetActive(false);
    RoutineHandle none = owner->StartCoroutine(Counting(&counter, &seen));
    EXPECT_FALSE(none);
    EXPECT_EQ(counter, 1);
    EXPECT_TRUE(log.Contains("Coroutine couldn't be started because the game object 'A' is inactive!"));
}

TEST_F(EngineTest, delayed_calls_run_operations_by_name)
{
    Engine engine(WithFrameTime(0.1));
    auto* r = engine.CreateGameObject("A")->AddComponent<Recorder>();
    r->Invoke("Bump", 1.0f);
    r->InvokeRepeating("Bump", 2.0f, 0.5f);
    r->Invoke("Missing", 0.0f);
    ASSERT_TRUE(engine.RunFrames(10).ok()); // t = 0.9
    EXPECT_EQ(r->count, 0);
    ASSERT_TRUE(engine.Step().ok()); // t = 1.0
    EXPECT_EQ(r->count, 1);
    ASSERT_TRUE(engine.RunFrames(10).ok()); // t = 2.0
    EXPECT_EQ(r->count, 2);
    ASSERT_TRUE(engine.RunFrames(10).ok()); // t = 3.0: repeats at 2.5 and 3.0
    EXPECT_EQ(r->count, 4);
    EXPECT_TRUE(r->IsInvoking("Bump"));
    r->CancelInvoke("Bump");
    ASSERT_TRUE(engine.RunFrames(10).ok());
    EXPECT_EQ(r->count, 4);
    EXPECT_TRUE(log.Contains("Trying to Invoke method: Recorder.Missing couldn't be called."));
}

TEST_F(EngineTest, an_unset_reference_stops_the_handler_and_the_frame_goes_on)
{
    class Careless : public Component {
    public:
        Ref<Text> text;
        void Update() override { text->text = "never"; }
    };
    Engine engine;
    engine.CreateGameObject("Careless")->AddComponent<Careless>();
    auto* r = engine.CreateGameObject("After")->AddComponent<Recorder>();
    r->label = "after";
    journal.clear();
    ASSERT_TRUE(engine.Step().ok());
    EXPECT_TRUE(log.Contains("NullReferenceException"));
    EXPECT_NE(std::find(journal.begin(), journal.end(), "after.Update"), journal.end());
}

TEST_F(EngineTest, destroy_waits_for_the_end_of_the_frame_and_handles_then_read_none)
{
    Engine engine;
    auto* object = engine.CreateGameObject("Doomed");
    auto* r = object->AddComponent<Recorder>();
    r->label = "doomed";
    Ref<GameObject> handle(object);
    Ref<Recorder> component(r);
    engine.Destroy(object);
    EXPECT_TRUE(handle);
    EXPECT_EQ(engine.Find("Doomed"), object);
    journal.clear();
    ASSERT_TRUE(engine.Step().ok());
    EXPECT_FALSE(handle);
    EXPECT_FALSE(component);
    EXPECT_EQ(engine.Find("Doomed"), nullptr);
    EXPECT_EQ(journal.back(), "doomed.OnDestroy");

    auto* later = engine.CreateGameObject("Later");
    engine.Destroy(later, 0.5f);
    ASSERT_TRUE(engine.RunFrames(20).ok());
    EXPECT_NE(engine.Find("Later"), nullptr);
    ASSERT_TRUE(engine.RunFrames(20).ok());
    EXPECT_EQ(engine.Find("Later"), nullptr);
}

TEST_F(EngineTest, instantiate_copies_a_tree_and_points_inner_references_at_the_copies)
{
    Engine engine;
    auto* outside = engine.CreateGameObject("Outside");
    auto* root = engine.CreateGameObject("Template");
    auto* child = engine.CreateGameObject("Child", &root->transform());
    child->transform().localPosition = {1, 2, 3};
    auto* inner = child->AddComponent<Recorder>();
    inner->label = "inner";
    auto* top = root->AddComponent<Recorder>();
    top->label = "top";
    top->count = 7;
    top->other = outside;
    top->buddy = inner;
    inner->other = root;

    GameObject* copy = engine.Instantiate(*root);
    EXPECT_EQ(copy->name, "Template (Clone)");
    auto* copyTop = copy->GetComponent<Recorder>();
    auto* copyInner = copy->transform().Find("Child")->gameObject().GetComponent<Recorder>();
    ASSERT_NE(copyTop, nullptr);
    ASSERT_NE(copyInner, nullptr);
    EXPECT_EQ(copyTop->count, 7);
    EXPECT_EQ(copyTop->other.Get(), outside);  // outside the tree: kept
    EXPECT_EQ(copyTop->buddy.Get(), copyInner); // inside the tree: the copy
    EXPECT_EQ(copyInner->other.Get(), copy);
    EXPECT_EQ(copyInner->transform().localPosition, (Vec3{1, 2, 3}));
}

TEST_F(EngineTest, find_searches_active_objects_by_name_with_any_characters)
{
    Engine engine;
    auto* a = engine.CreateGameObject("ม1เล่ม1");
    auto* b = engine.CreateGameObject("Image (1) & more", &a->transform());
    EXPECT_EQ(engine.Find("ม1เล่ม1"), a);
    EXPECT_EQ(engine.Find("Image (1) & more"), b);
    EXPECT_EQ(engine.Find("ม1เล่ม1/Image (1) & more"), b);
    b->SetActive(false);
    EXPECT_EQ(engine.Find("Image (1) & more"), nullptr);
    EXPECT_EQ(a->transform().Find("Image (1) & more"), &b->transform());
}

TEST_F(EngineTest, euler_angles_compose_z_then_x_then_y_and_read_back_in_range)
{
    struct Case {
        Vec3 euler;
    } cases[] = {{{30, 0, 0}}, {{0, 45, 0}}, {{0, 0, 60}}, {{10, 20, 30}}, {{-10, 370, 0}}, {{80, 200, 300}}};
    for (const auto& c : cases) {
        Quat q = Quat::Euler(c.euler);
        Quat expected = Quat::AngleAxis(c.euler.y, {0, 1, 0}) * Quat::AngleAxis(c.euler.x, {1, 0, 0}) *
                        Quat::AngleAxis(c.euler.z, {0, 0, 1});
        EXPECT_NEAR(q.x, expected.x, 1e-6);
        EXPECT_NEAR(q.w, expected.w, 1e-6);
        Vec3 back = q.EulerAngles();
        for (float angle : {back.x, back.y, back.z}) {
            EXPECT_GE(angle, 0.0f);
            EXPECT_LT(angle, 360.0f);
        }
        Quat again = Quat::Euler(back);
        Vec3 p{0.3f, -0.7f, 1.1f};
        Vec3 d = (q * p) - (again * p);
        EXPECT_LT(d.SqrMagnitude(), 1e-8f) << c.euler.x << " " << c.euler.y << " " << c.euler.z;
    }
    // Rotate in world space applies the turn after, about own axes before.
    Engine engine;
    auto* o = engine.CreateGameObject("O");
    o->transform().localRotation = Quat::Euler({0, 90, 0});
    o->transform().Rotate(Vec3{90, 0, 0}, Space::Self);
    Vec3 selfForward = o->transform().forward();
    o->transform().localRotation = Quat::Euler({0, 90, 0});
    o->transform().Rotate(Vec3{90, 0, 0}, Space::World);
    Vec3 worldForward = o->transform().forward();
    EXPECT_LT((selfForward - Vec3{0, -1, 0}).SqrMagnitude(), 1e-8f);
    EXPECT_LT((worldForward - Vec3{1, 0, 0}).SqrMagnitude(), 1e-8f);
}

TEST(NumberTexts, formats_as_the_app_writes_them)
{
    EXPECT_EQ(FloatText(0.0f), "0");
    EXPECT_EQ(FloatText(13.7563f), "13.7563");
    EXPECT_EQ(FloatText(-0.0f), "0");
    EXPECT_EQ(FormatFixed(16.666, 0), "17");
    EXPECT_EQ(FormatFixed(2.45, 1), "2.5");
    EXPECT_EQ(FormatGrouped(1234567), "1,234,567");
    EXPECT_EQ(FormatMinDigits(3, 2), "03");
    EXPECT_EQ(FormatMinDigits(12, 2), "12");
    EXPECT_EQ(RoundHalfAway(2.5), 3);
    EXPECT_EQ(RoundHalfAway(-2.5), -3);
    EXPECT_EQ(Split("1|57|x", '|'), (std::vector<std::string>{"1", "57", "x"}));
    EXPECT_EQ(Trim(" 1 "), "1");
}

// ---- Scenes, bindings and data errors ----------------------------------------------------------

TEST_F(EngineTest, scene_data_binds_controls_to_operations_and_resolves_references)
{
    TempProject project;
    project.Setting("WHO", "world");
    project.Scene("Main", R"({"objects": [
        {"name": "Logic", "components": [{"type": "Recorder", "label": "logic", "other": "Canvas/Label"}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Label", "components": [{"type": "Text", "text": "hello ${WHO}"}]},
            {"name": "Add", "components": [{"type": "Button", "onClick": [
                {"target": "Logic", "component": "Recorder", "operation": "Add", "argument": 5},
                {"target": "Logic", "component": "Recorder", "operation": "Say", "argument": "สวัสดี & = +"},
                {"target": "Canvas/Label", "operation": "SetActive", "argument": false}]}]}]}]})");
    AppHarness app(project);
    app.Load("Main");
    auto* logic = app.Find("Logic")->GetComponent<Recorder>();
    auto* label = app.Find("Canvas/Label");
    EXPECT_EQ(logic->other.Get(), label);
    EXPECT_EQ(label->GetComponent<Text>()->text, "hello world");
    EXPECT_TRUE(app.Find("Canvas/Add")->GetComponent<Button>()->Press());
    EXPECT_EQ(logic->count, 5);
    EXPECT_NE(std::find(journal.begin(), journal.end(), "logic.Say สวัสดี & = +"), journal.end());
    EXPECT_FALSE(label->activeSelf());
}

TEST_F(EngineTest, bad_scene_data_is_reported_with_the_file_and_the_object_path)
{
    struct Case {
        const char* data;
        const char* message;
    } cases[] = {
        {R"({"objects": [{"name": "A", )", "scenes/Bad.json: not valid JSON"},
        {R"([{"name": "A", "children": [{"name": "B", "components": [{"type": "Nope"}]}]}])",
         "scenes/Bad.json: A/B: unknown component type 'Nope'"},
        {R"([{"name": "A", "components": [{"type": "Recorder", "lable": "x"}]}])",
         "scenes/Bad.json: A: Recorder: unknown field 'lable' on Recorder"},
        {R"([{"name": "A", "components": [{"type": "Recorder", "count": "seven"}]}])",
         "scenes/Bad.json: A: Recorder.count: expected a whole number"},
        {R"([{"name": "A", "components": [{"type": "Recorder", "other": "Nowhere/X"}]}])",
         "scenes/Bad.json: A: Recorder.other: no object 'Nowhere/X'"},
        {R"([{"name": "A", "components": [{"type": "Quiet", "target": "A"}]}])",
         "scenes/Bad.json: A: Quiet.target: the referenced object has no Text"},
        {R"([{"name": "Canvas", "children": [{"name": "Panel", "children": [{"name": "Send", "components": [
             {"type": "Button", "onClick": [{"target": "Canvas", "component": "Recorder", "operation": "Bump"}]}]}]}]},
             {"name": "Logic"}])",
         "scenes/Bad.json: Canvas/Panel/Send: Button.onClick: no Recorder on 'Canvas'"},
        {R"([{"name": "Canvas", "components": [{"type": "Recorder"}], "children": [{"name": "Panel", "children": [
             {"name": "Send", "components": [
             {"type": "Button", "onClick": [{"target": "Canvas", "component": "Recorder", "operation": "Sumbit"}]}]}]}]}])",
         "scenes/Bad.json: Canvas/Panel/Send: Button.onClick: unknown operation 'Sumbit' on Recorder"},
        {R"([{"name": "A", "components": [{"type": "Text", "text": "${MISSING}"}]}])",
         "scenes/Bad.json: unknown setting 'MISSING'"},
    };
    for (const auto& c : cases) {
        TempProject project;
        project.Scene("Good", "[]").Scene("Bad", c.data);
        AppHarness app(project);
        app.Load("Good");
        auto r = app.engine->LoadSceneNow("Bad");
        ASSERT_FALSE(r.ok()) << c.data;
        EXPECT_EQ(r.error().message, c.message);
        EXPECT_EQ(app.engine->activeSceneName(), "Good"); // nothing of the old scene was touched
    }
}

TEST_F(EngineTest, a_creation_hook_finds_objects_that_come_later_in_the_scene)
{
    TempProject project;
    project.Scene("Main", R"([{"name": "Early", "components": [{"type": "Seeker", "wanted": "Late"}]},
                              {"name": "Late"}])");
    AppHarness app(project);
    app.Load("Main");
    EXPECT_TRUE(app.Find("Early")->GetComponent<Seeker>()->found);
}

TEST_F(EngineTest, a_scene_change_destroys_the_old_objects_but_not_the_survivors)
{
    TempProject project;
    project.Scene("One", R"([{"name": "Stays", "components": [{"type": "Recorder", "label": "stays"}]},
                             {"name": "Goes", "components": [{"type": "Recorder", "label": "goes"}]}])")
        .Scene("Two", R"([{"name": "New", "components": [{"type": "Recorder", "label": "new"}]}])");
    AppHarness app(project);
    app.Load("One");
    app.engine->DontDestroyOnLoad(app.Find("Stays"));
    app.Frames(1);
    app.engine->LoadScene("Two");
    journal.clear();
    app.Frames(1);
    EXPECT_EQ(app.engine->activeSceneName(), "Two");
    EXPECT_NE(app.Find("Stays"), nullptr);
    EXPECT_EQ(app.Find("Goes"), nullptr);
    EXPECT_NE(app.Find("New"), nullptr);
    std::vector<std::string> expected{"goes.OnDisable", "goes.OnDestroy", "new.Awake", "new.OnEnable", "new.Start"};
    std::vector<std::string> firstFive(journal.begin(), journal.begin() + 5);
    EXPECT_EQ(firstFive, expected);
    app.engine->LoadScene("Three");
    EXPECT_TRUE(log.Contains("Scene 'Three' couldn't be loaded because it has not been added to the build settings"));
}

TEST_F(EngineTest, preferences_persist_across_launches_and_an_unreadable_file_starts_empty)
{
    TempProject project;
    project.Scene("Main", "[]");
    auto root = testing_support::FreshFolder("vantrel-data");
    {
        AppHarness first(project, {.dataRoot = root});
        PlayerPrefs::SetString("Poll", "true");
        PlayerPrefs::SetInt("Language", 2);
    }
    {
        AppHarness second(project, {.dataRoot = root});
        EXPECT_TRUE(PlayerPrefs::HasKey("Poll"));
        EXPECT_EQ(PlayerPrefs::GetString("Poll"), "true");
        EXPECT_EQ(PlayerPrefs::GetInt("Language"), 2);
        EXPECT_EQ(PlayerPrefs::GetString("Language", "none"), "none");
    }
    testing_support::WriteText(root / "prefs.json", "{\"Poll\": \"tr");
    {
        AppHarness third(project, {.dataRoot = root});
        EXPECT_FALSE(PlayerPrefs::HasKey("Poll"));
        EXPECT_TRUE(third.log.Contains("could not be read; starting with no preferences"));
        PlayerPrefs::SetString("15", "true");
    }
    auto text = testing_support::ReadText(root / "prefs.json");
    EXPECT_EQ(Json::parse(text), Json::parse(R"({"15": "true"})"));
    for (auto& entry : std::filesystem::directory_iterator(root))
        EXPECT_EQ(entry.path().string().find(".part"), std::string::npos) << "a temporary file was left behind";
}

TEST_F(EngineTest, ui_controls_raise_their_events_only_on_a_change)
{
    Engine engine;
    auto* object = engine.CreateGameObject("Controls");
    auto* toggle = object->AddComponent<Toggle>();
    auto* slider = object->AddComponent<Slider>();
    auto* field = object->AddComponent<InputField>();
    std::vector<std::string> seen;
    toggle->onValueChanged.AddListener([&](const Value& v) { seen.push_back("toggle " + ValueText(v)); });
    slider->onValueChanged.AddListener([&](const Value& v) { seen.push_back("slider " + ValueText(v)); });
    field->onEndEdit.AddListener([&](const Value& v) { seen.push_back("field " + ValueText(v)); });
    toggle->SetIsOn(true); // already on
    toggle->SetIsOn(false);
    slider->wholeNumbers = true;
    slider->maxValue = 10;
    slider->SetValue(12.4f);
    field->characterLimit = 3;
    field->Type("ก ข ค");
    EXPECT_EQ(seen, (std::vector<std::string>{"toggle false", "slider 10", "field ก ข"}));
    auto* button = object->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&](const Value&) { ++clicks; });
    button->interactable = false;
    EXPECT_FALSE(button->Press());
    button->interactable = true;
    object->SetActive(false);
    EXPECT_FALSE(button->Press());
    EXPECT_EQ(clicks, 0);
}

TEST_F(EngineTest, an_injected_key_goes_down_in_exactly_the_next_frame)
{
    Engine engine;
    std::vector<bool> seen;
    class KeyWatcher : public Component {
    public:
        std::vector<bool>* seen = nullptr;
        void Update() override { seen->push_back(Input::GetKeyDown("M")); }
    };
    engine.CreateGameObject("W")->AddComponent<KeyWatcher>()->seen = &seen;
    ASSERT_TRUE(engine.Step().ok());
    engine.input().QueueKeyDown(*NormalizeKeyName("m"));
    ASSERT_TRUE(engine.RunFrames(2).ok());
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false}));
    EXPECT_FALSE(NormalizeKeyName("NoSuchKey"));
}

TEST_F(EngineTest, an_atomic_write_replaces_a_file_whole_or_leaves_it)
{
    auto folder = testing_support::FreshFolder("vantrel-files");
    auto target = folder / "M1.fun";
    ASSERT_TRUE(WriteFileAtomic(target, std::string_view("first")).ok());
    ASSERT_TRUE(WriteFileAtomic(target, std::string_view("second")).ok());
    EXPECT_EQ(testing_support::ReadText(target), "second");
    // A target whose folder is missing fails as a value and leaves nothing behind.
    auto failed = WriteFileAtomic(folder / "missing" / "x", std::string_view("y"));
    EXPECT_FALSE(failed.ok());
    size_t files = 0;
    for ([[maybe_unused]] auto& entry : std::filesystem::directory_iterator(folder))
        ++files;
    EXPECT_EQ(files, 1u);
}
