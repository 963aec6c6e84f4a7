/*
 * Checks how described component types are registered and how their fields and operations are
 * reached by name. The components below record what reaches them, and the tests call them through
 * CallOperation or through objects and scenes built from JSON. Registration happens once, outside
 * the tests, so the order of the registration lines matters to one case. Errors come back as
 * results with a message, which the tests compare.
 */
#include "platform/core/registry.hpp"

#include "platform/core/event.hpp"
#include "platform/core/scene_data.hpp"
#include "platform/ui/ui.hpp"

#include "../../support/AppFixture.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace engine;
using testing_support::AppHarness;
using testing_support::TempProject;

namespace {

// Counts its calls apart from the sum, so that even a call that adds nothing would show.
class Tally : public Component {
public:
    static void Describe(TypeBuilder<Tally>& t)
    {
        t.Op(VANTREL_MEMBER(Tally, Add)).Op(VANTREL_MEMBER(Tally, Pair)).Op(VANTREL_MEMBER(Tally, Aim));
    }
    int count = 0;
    int calls = 0;
    Transform* aimed = nullptr;
    void Add(int n)
    {
        count += n;
        ++calls;
    }
    void Pair(int n, bool twice)
    {
        count += twice ? 2 * n : n;
        ++calls;
    }
    // Takes a transform, so a caller may pass a game object, which is turned into its transform; a
    // component such as Tally itself is refused.
    void Aim(Transform* at)
    {
        aimed = at;
        ++calls;
    }
};
VANTREL_COMPONENT(Tally)

// A derived type registered before its base, as happens when the base lives in a file that the
// linker puts later.
class LateBase : public Component {
public:
    static void Describe(TypeBuilder<LateBase>& t) { t.Field(VANTREL_MEMBER(LateBase, shared)).Op(VANTREL_MEMBER(LateBase, Poke)); }
    int shared = 0;
    int pokes = 0;
    void Poke() { ++pokes; }
};
class EarlyDerived : public LateBase {
public:
    // Base names LateBase by its C++ type while that type is not registered yet, so its fields and
    // operations can only be joined to this type later.
    static void Describe(TypeBuilder<EarlyDerived>& t) { t.Base<LateBase>().Field(VANTREL_MEMBER(EarlyDerived, own)); }
    std::string own;
};
// The order of these two registrations is what the test relies on: with the base first, the late
// joining would no longer be exercised.
VANTREL_COMPONENT(EarlyDerived)
VANTREL_COMPONENT(LateBase)

// A field declared on a base class that is not registered itself.
class PlainBase : public Component {
public:
    int hits = 0;
};
class OnPlainBase : public PlainBase {
public:
    // In C++ a pointer to an inherited member belongs to the class that declares it, so
    // &OnPlainBase::hits has the type int PlainBase::*. The field must be accepted for the derived
    // type all the same.
    static void Describe(TypeBuilder<OnPlainBase>& t) { t.Field(VANTREL_MEMBER(OnPlainBase, hits)); }
};
VANTREL_COMPONENT(OnPlainBase)

// A family of operations registered from a loop, each with its own captured datum.
class Keypad : public Component {
public:
    static void Describe(TypeBuilder<Keypad>& t)
    {
        // The key is captured by value because the operations run long after the loop variable is
        // gone. A capture by reference would dangle.
        for (int key = 1; key <= 3; ++key)
            t.OpCall("Key" + std::to_string(key), [key](Keypad& self) { self.pressed.push_back(key); });
    }
    std::vector<int> pressed;
};
VANTREL_COMPONENT(Keypad)

// Numbered families: cells 9 to 11 by a member, and a page of days carrying a datum of its own.
class Grid : public Component {
public:
    static void Describe(TypeBuilder<Grid>& t)
    {
        // Both bounds are included: this registers cell9, cell10 and cell11, and each passes its
        // number to Tap.
        t.OpRange("cell", 9, 11, &Grid::Tap);
        // Adding 100 keeps the days apart from the cells in the shared list: May30 writes 130.
        t.OpRange("May", 30, 31, [](Grid& self, int day) { self.tapped.push_back(100 + day); });
        // An empty family registers nothing.
        t.OpRange("none", 2, 1, &Grid::Tap);
    }
    void Tap(int number) { tapped.push_back(number); }
    std::vector<int> tapped;
};
VANTREL_COMPONENT(Grid)

std::vector<std::unique_ptr<GameObject>> Build(const std::string& text)
{
    // Builds the objects without an engine or a scene; the caller owns the roots.
    auto built = BuildObjects(Json::parse(text), "test", nullptr);
    // A failed build is reported here and gives an empty list, so callers check the size before
    // they use a root. An ASSERT would not compile in a function that returns a value.
    EXPECT_TRUE(built.ok()) << built.error().message;
    return built.ok() ? std::move(*built) : std::vector<std::unique_ptr<GameObject>>{};
}

} // namespace

TEST(Registry, a_bad_argument_is_an_error_and_nothing_is_called)
{
    GameObject object("Counter");
    GameObject other("Other");
    auto* tally = object.AddComponent<Tally>();
    // A whole number, but far above the largest 32-bit int, 2147483647, so it has to be refused
    // and not cut down to fit.
    const float huge = 1e10f;
    struct Case {
        const char* operation;
        std::vector<Value> args;
        std::string message;
    } cases[] = {
        {"Add", {std::string("seven")}, "operation 'Add' on Tally: argument 1: expected a whole number, got 'seven'"},
        {"Add", {huge}, "operation 'Add' on Tally: argument 1: expected a whole number, got " + FloatText(huge)},
        {"Add", {std::numeric_limits<float>::quiet_NaN()}, "operation 'Add' on Tally: argument 1: expected a whole number"},
        {"Pair", {1, std::string("maybe")}, "operation 'Pair' on Tally: argument 2: expected true or false, got 'maybe'"},
        {"Pair", {1}, "operation 'Pair' on Tally takes 2 argument(s), got 1"},
        {"Aim", {Ref<Object>(tally)}, "operation 'Aim' on Tally: argument 1: expected a reference to a Transform"},
        {"Nope", {}, "unknown operation 'Nope' on Tally"},
    };
    // In the case of Pair with "maybe", the first argument is good and the second is not. The
    // counters must still stay at zero, so every argument is converted before the operation is
    // called.
    for (const auto& c : cases) {
        auto r = CallOperation(*tally, c.operation, c.args);
        ASSERT_FALSE(r.ok()) << c.message;
        // Only the beginning of the message is compared, which lets cases such as the one for NaN
        // leave the rest open.
        EXPECT_EQ(r.error().message.substr(0, c.message.size()), c.message);
    }
    EXPECT_EQ(tally->calls, 0);
    EXPECT_EQ(tally->count, 0);

    // Text is converted where it fits the parameter: "3" becomes 3 and "on" becomes true, so Pair
    // adds 2 * 3 = 6.
    ASSERT_TRUE(CallOperation(*tally, "Pair", {std::string("3"), std::string("on")}).ok());
    ASSERT_TRUE(CallOperation(*tally, "Aim", {Ref<Object>(&other)}).ok());
    EXPECT_EQ(tally->count, 6);
    EXPECT_EQ(tally->aimed, &other.transform()); // a game object stands for its transform
}

TEST(Registry, game_objects_and_transforms_offer_their_operations_by_name)
{
    TempProject project;
    // A call that names a component goes to that component, and one without goes to the game
    // object itself. Arguments come as a list in "args" or singly in "argument", and an "object"
    // entry refers to a scene object by name.
    project.Scene("Main", R"([{"name": "Root", "children": [{"name": "A"}, {"name": "B"}]},
        {"name": "Other"},
        {"name": "Go", "components": [{"type": "Button", "onClick": [
            {"target": "Root/B", "component": "Transform", "operation": "SetAsFirstSibling"},
            {"target": "Root/A", "component": "Transform", "operation": "SetParent",
             "args": [{"object": "Other"}, true]},
            {"target": "Other", "operation": "SetActive", "argument": false}]}]}])");
    AppHarness app(project);
    app.Load("Main");
    // Both pointers are taken before the press, because its last call switches "Other" off.
    GameObject* root = app.Find("Root");
    GameObject* other = app.Find("Other");
    // One press runs the three calls: "B" moves to the front, "A" goes over to "Other", and
    // "Other" is switched off. "Root" is left with "B" alone.
    EXPECT_TRUE(app.Find("Go")->GetComponent<Button>()->Press());
    ASSERT_EQ(root->children().size(), 1u);
    EXPECT_EQ(root->children()[0]->name, "B");
    Transform* moved = other->transform().Find("A");
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->parent(), &other->transform());
    EXPECT_FALSE(other->activeSelf());

    GameObject* b = app.Find("Root/B");
    EXPECT_TRUE(CallOperation(*b, "SetActive", {false}).ok());
    EXPECT_FALSE(b->activeSelf());
    auto bad = CallOperation(*b, "SetActive", {std::string("maybe")});
    ASSERT_FALSE(bad.ok());
    EXPECT_EQ(bad.error().message, "operation 'SetActive' on GameObject: argument 1: expected true or false, got 'maybe'");
    auto unknown = CallOperation(b->transform(), "Fly", {});
    ASSERT_FALSE(unknown.ok());
    EXPECT_EQ(unknown.error().message, "unknown operation 'Fly' on Transform");
    // The object types take operations but are not listed with the component types.
    auto names = Registry::Instance().Names();
    EXPECT_EQ(std::count(names.begin(), names.end(), "GameObject"), 0);
    EXPECT_EQ(std::count(names.begin(), names.end(), "Transform"), 0);
}

TEST(Registry, a_derived_type_takes_the_fields_and_operations_its_bases_declare)
{
    // "shared" is declared by LateBase and "own" by EarlyDerived, yet the data sets both side by
    // side on the derived type.
    auto roots = Build(R"([{"name": "A", "components": [{"type": "EarlyDerived", "shared": 4, "own": "x"},
                                                         {"type": "OnPlainBase", "hits": 9}]}])");
    ASSERT_EQ(roots.size(), 1u);
    auto* derived = roots[0]->GetComponent<EarlyDerived>();
    ASSERT_NE(derived, nullptr);
    EXPECT_EQ(derived->shared, 4);
    EXPECT_EQ(derived->own, "x");
    EXPECT_EQ(roots[0]->GetComponent<OnPlainBase>()->hits, 9);
    // Poke is declared only by the base but is called by name on the derived component.
    EXPECT_TRUE(CallOperation(*derived, "Poke", {}).ok());
    EXPECT_EQ(derived->pokes, 1);
    EXPECT_TRUE(derived->typeInfo()->IsA(*Registry::Instance().Find("LateBase")));
}

TEST(Registry, types_are_named_readably_in_messages)
{
    EXPECT_STREQ(TypeLabelOf(typeid(GameObject)), "GameObject");
    EXPECT_STREQ(TypeLabelOf(typeid(Tally)), "Tally");
    EXPECT_STREQ(TypeLabelOf(typeid(DropdownOption)), "DropdownOption");
    // PlainBase is never registered, so its label cannot depend on an entry in the registry.
    EXPECT_STREQ(TypeLabelOf(typeid(PlainBase)), "PlainBase");
}

TEST(Registry, operations_registered_from_a_loop_run_with_their_own_datum_and_ignore_arguments)
{
    GameObject object("Pad");
    auto* pad = object.AddComponent<Keypad>();
    // Key3 is called before Key1, so the list 3, 1 shows that each operation kept its own number
    // and not the loop's last one.
    ASSERT_TRUE(CallOperation(*pad, "Key3", {}).ok());
    ASSERT_TRUE(CallOperation(*pad, "Key1", {std::string("ignored")}).ok());
    EXPECT_FALSE(CallOperation(*pad, "Key4", {}).ok());
    EXPECT_EQ(pad->pressed, (std::vector<int>{3, 1}));
}

TEST(Registry, a_numbered_family_names_each_member_after_its_number_and_passes_that_number)
{
    GameObject object("Grid");
    auto* grid = object.AddComponent<Grid>();
    for (const char* name : {"cell11", "cell9", "cell10", "May31", "May30"})
        ASSERT_TRUE(CallOperation(*grid, name, {}).ok()) << name;
    // The values follow the order of the calls, and 131 and 130 are the days with 100 added.
    EXPECT_EQ(grid->tapped, (std::vector<int>{11, 9, 10, 131, 130}));
    // Only the members from first to last exist, each once, written in plain decimal.
    for (const char* missing : {"cell8", "cell12", "cell09", "cell", "May29", "none1", "none2"})
        EXPECT_FALSE(CallOperation(*grid, missing, {}).ok()) << missing;
    const TypeInfo* type = Registry::Instance().Find<Grid>();
    ASSERT_NE(type, nullptr);
    std::vector<std::string> names;
    for (const auto& op : type->ops)
        names.push_back(op.name);
    // The operations are listed in the order of registration, not of the calls above. Sorting by
    // text would put cell10 before cell9.
    EXPECT_EQ(names, (std::vector<std::string>{"cell9", "cell10", "cell11", "May30", "May31"}));
}
