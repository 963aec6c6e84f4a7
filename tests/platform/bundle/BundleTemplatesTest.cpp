// Object templates in bundles: a field of a template naming another template of the same bundle,
// which the engine keeps out of the world for the content to copy.
#include "platform/bundle/bundle.hpp"
#include "platform/bundle/policy.hpp"

#include "platform/engine/engine.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/scene_data.hpp"
#include "platform/ui/ui.hpp"

#include "BundleFiles.hpp"

#include <gtest/gtest.h>

using namespace engine;
using namespace bundle_files;
using testing_support::TempProject;

namespace {

// What an activity holds: a template to copy, a list of them and a text on one.
class Spawner : public Component {
public:
    // A field has to be described here to be filled from the template's JSON under its own name.
    static void Describe(TypeBuilder<Spawner>& t)
    {
        t.Field(VANTREL_MEMBER(Spawner, cell)).Field(VANTREL_MEMBER(Spawner, targets)).Field(VANTREL_MEMBER(Spawner, label));
    }
    Ref<GameObject> cell;
    std::vector<Ref<GameObject>> targets;
    // Refers to a component and not an object: the reference names a template, and the field gets
    // the Text found on it.
    Ref<Text> label;
};
VANTREL_COMPONENT(Spawner)

// Counts its creation hooks: a kept template runs none.
class Awakened : public Component {
public:
    static void Describe(TypeBuilder<Awakened>&) {}
    // Shared by all objects of the type and kept from one test to the next, which is why SetUp
    // clears it.
    static inline int count = 0;
    void Awake() override { ++count; }
};
VANTREL_COMPONENT(Awakened)

const bool allowed = [] {
    // Both names are allowed while the globals are initialised, before a test runs. Without this
    // the bundles below would be refused for their component types.
    AllowInBundles({"Spawner", "Awakened"});
    return true;
}();

// Names "Cell" three times itself, as cell, first target and label, and a fourth time by way of
// "Row". All four have to lead to the same object. "Posts" is an empty child under which the test
// puts its copies.
const char* tableTemplate = R"({"name": "Table", "components": [{"type": "Spawner", "cell": {"template": "Cell"},
    "targets": [{"template": "Cell"}, {"template": "Row"}], "label": {"template": "Cell"}}],
  "children": [{"name": "Posts"}]})";
// Carries one component for each thing to prove: a Text for the label to find, a counter of
// creation hooks, and an image whose texture comes from the bundle.
const char* cellTemplate = R"({"name": "Cell", "components": [{"type": "Text", "text": "7"}, {"type": "Awakened"},
    {"type": "RawImage", "texture": "textures/logo.png"}]})";
const char* rowTemplate = R"({"name": "Row", "components": [{"type": "Spawner", "cell": {"template": "Cell"}}]})";

Entries TableBundle()
{
    Entries entries = TemplateBundle({{"Table", tableTemplate}, {"Cell", cellTemplate}, {"Row", rowTemplate}});
    // The texture that "Cell" names by this path has to be in the same archive.
    entries.push_back({"textures/logo.png", Png(2, 2, 90)});
    return entries;
}

class BundleTemplatesTest : public BundleFixture {
protected:
    void SetUp() override
    {
        BundleFixture::SetUp();
        Awakened::count = 0;
    }
};

// Follows one kept template from loading to the end: it is reached through a copy of "Table",
// copied itself, and has to outlast both its copies and the content that named it.
TEST_F(BundleTemplatesTest, ANamedTemplateIsBuiltOnceKeptOutOfTheWorldAndCopiedByInstantiate)
{
    GameObject* table = Load(Bundle("Table.bundle3d", TableBundle()), "Table");
    ASSERT_NE(table, nullptr) << FirstLine();
    GameObject* content = engine->Instantiate(*table);
    // Runs a frame so that creation hooks have had their chance before the count is read. "Cell"
    // is the only template here with a counting component, so 0 means that it was never woken.
    ASSERT_TRUE(engine->RunFrames(1).ok());
    auto& spawner = *content->GetComponent<Spawner>();
    // Copying "Table" does not copy what it names: the content's field still leads to the kept
    // "Cell" itself, as the comparison with the loaded template confirms further down.
    GameObject* cell = spawner.cell.Get();
    ASSERT_NE(cell, nullptr);
    EXPECT_FALSE(cell->inWorld());
    EXPECT_EQ(engine->Find("Cell"), nullptr);
    EXPECT_EQ(Awakened::count, 0) << "a kept template runs no hook";
    ASSERT_EQ(spawner.targets.size(), 2u);
    EXPECT_EQ(spawner.targets[0].Get(), cell) << "one template, built once";
    EXPECT_EQ(spawner.label.Get(), cell->GetComponent<Text>());
    GameObject* row = spawner.targets[1].Get();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->GetComponent<Spawner>()->cell.Get(), cell) << "a named template names others too";
    EXPECT_EQ(table->GetComponent<Spawner>()->cell.Get(), cell) << "the loaded template and its copy name the same";

    // Copies of the kept template live in the world like any object and share its assets.
    Transform& posts = *content->transform().Find("Posts");
    GameObject* first = engine->Instantiate(*cell, &posts);
    GameObject* second = engine->Instantiate(*cell, &posts);
    ASSERT_TRUE(engine->RunFrames(1).ok());
    EXPECT_TRUE(first->inWorld());
    // One hook for each of the two copies, and still none for the template they came from.
    EXPECT_EQ(Awakened::count, 2);
    EXPECT_EQ(second->GetComponent<Text>()->text, "7");
    // Compares the addresses of the two textures, so an equal image loaded a second time would
    // fail.
    EXPECT_EQ(first->GetComponent<RawImage>()->texture.get(), cell->GetComponent<RawImage>()->texture.get());

    // Clearing the copies, or the content, leaves the template; destroying the template is refused.
    engine->Destroy(first);
    engine->Destroy(second);
    ASSERT_TRUE(engine->RunFrames(1).ok());
    engine->Destroy(content);
    ASSERT_TRUE(engine->RunFrames(1).ok());
    // The reference turns false once its object is destroyed, which a plain pointer could not
    // tell.
    Ref<GameObject> kept(cell);
    log.Clear();
    // Both the object and a component on it are refused, each with a log line of its own; that
    // makes the two entries counted below, since the log was just cleared.
    engine->Destroy(cell);
    engine->Destroy(cell->GetComponent<Text>());
    ASSERT_TRUE(engine->RunFrames(1).ok());
    EXPECT_TRUE(kept);
    EXPECT_NE(cell->GetComponent<Text>(), nullptr);
    EXPECT_EQ(log.entries.size(), 2u);
    EXPECT_TRUE(log.Contains("Destroy: Cell belongs to a template kept for copies; it stays"));
    // A copy made after all this still names the same object, so the loaded template's own
    // reference is intact.
    GameObject* again = engine->Instantiate(*table);
    EXPECT_EQ(again->GetComponent<Spawner>()->cell.Get(), cell);
}

TEST_F(BundleTemplatesTest, NamedTemplatesGoWithTheSceneOrWithUnloadingEverything)
{
    TempProject project;
    project.Scene("Main", "[]");
    project.Scene("Other", "[]");
    // Replaces the engine that SetUp made with one that knows the project, since changing scenes
    // needs real ones.
    Start({}, project.root);
    ASSERT_TRUE(engine->LoadSceneNow("Main").ok());
    fs::path file = Bundle("Table.bundle3d", TableBundle());

    GameObject* table = Load(file, "Table");
    ASSERT_NE(table, nullptr) << FirstLine();
    // Held as a reference because the scene change takes the object away; the plain pointer to the
    // table is not used after it.
    Ref<GameObject> cell = table->GetComponent<Spawner>()->cell;
    ASSERT_TRUE(cell);
    engine->LoadScene("Other");
    ASSERT_TRUE(engine->Step().ok());
    EXPECT_FALSE(cell) << "dropped with the scene";

    // Opened by hand this time, as Unload has to be called on the bundle and Load does not hand it
    // out.
    auto bundle = Open(file);
    ASSERT_TRUE(bundle);
    auto load = bundle->LoadAssetAsync("Table");
    Await(load);
    ASSERT_NE(load->asset(), nullptr);
    Ref<GameObject> second = load->asset()->GetComponent<Spawner>()->cell;
    ASSERT_TRUE(second);
    // The same bundle is unloaded twice: the first call must leave it able to take the second,
    // which also drops the objects made from it.
    bundle->Unload(false);
    EXPECT_TRUE(second) << "the file data goes, what was made stays";
    bundle->Unload(true);
    EXPECT_FALSE(second);
}

TEST_F(BundleTemplatesTest, ANamedTemplateIsHeldToTheBundlePolicyAndTheBoundsWithTheTemplateNamingIt)
{
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> templates;
        uint64_t maxObjects;
        const char* reason;
    };
    // A template "A" that names "B". Rows pair it with a faulty "B" or with none, so the fault
    // always lies beyond the template being loaded.
    const std::string names = R"({"name": "A", "components": [{"type": "Spawner", "cell": {"template": "B"}}]})";
    // For the bound on objects, "A" and "B" have a root and two children each. Either fits into 5
    // alone, but together they make 6, so the count must run on through named templates, and the
    // error names B's file, where the bound is passed. The two circles, one template naming itself
    // and two naming each other, have to end in an error instead of endless building.
    const Case cases[] = {
        {"a refused type in the named template",
         {{"A", names}, {"B", R"({"name": "B", "components": [{"type": "ImageTargetBehaviour"}]})"}}, 20000,
         "templates/B.json: B: type 'ImageTargetBehaviour' is not allowed in content bundles"},
        {"a binding of the named template leaving it",
         {{"A", names},
          {"B", R"({"name": "B", "components": [{"type": "Button", "onClick": [{"target": "A", "operation": "SetActive"}]}]})"}},
         20000, "binding target 'A' is not inside the template"},
        {"a name the manifest lacks", {{"A", names}}, 20000, "A: Spawner.cell: no template 'B' in the bundle"},
        {"a template naming itself",
         {{"A", R"({"name": "A", "components": [{"type": "Spawner", "cell": {"template": "A"}}]})"}}, 20000,
         "template 'A' is named by a template it names itself"},
        {"two templates naming each other",
         {{"A", names}, {"B", R"({"name": "B", "components": [{"type": "Spawner", "cell": {"template": "A"}}]})"}},
         20000, "template 'A' is named by a template it names itself"},
        {"objects past the bound together",
         {{"A", R"({"name": "A", "components": [{"type": "Spawner", "cell": {"template": "B"}}],
                    "children": [{"name": "1"}, {"name": "2"}]})"},
          {"B", R"({"name": "B", "children": [{"name": "1"}, {"name": "2"}]})"}},
         5, "templates/B.json: refused: more than 5 objects"},
        {"a malformed reference", {{"A", R"({"name": "A", "components": [{"type": "Spawner", "cell": {"template": 3}}]})"}},
         20000, "A: Spawner.cell: expected {\"template\": NAME}"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Set anew for each case, since the engine is shared and the bound of 5 would otherwise
        // carry over to the next row.
        engine->bundles().limits.maxObjects = c.maxObjects;
        log.Clear();
        std::string name = "refused" + std::to_string(n++) + ".bundle3d";
        EXPECT_EQ(Load(Bundle(name, TemplateBundle(c.templates)), "A"), nullptr);
        // A fault in the named template must still give a single line, not one for each template
        // on the way to it.
        ASSERT_EQ(log.entries.size(), 1u);
        EXPECT_EQ(Errors(name), 1u) << FirstLine();
        EXPECT_EQ(Errors(c.reason), 1u) << FirstLine();
    }
}

TEST(TemplateReferences, AreReadInContentBundlesOnly)
{
    Json scene = Json::parse(R"([{"name": "A", "components": [{"type": "Spawner", "cell": {"template": "B"}}]}])");
    // Builds scene objects straight from JSON with no asset store; the cast gives the null pointer
    // its type. The template syntax itself has to be refused here, with the scene's file, object
    // and field named in the message.
    auto built = BuildObjects(scene, "scenes/Main.json", static_cast<AssetStore*>(nullptr));
    ASSERT_FALSE(built.ok());
    EXPECT_NE(built.error().message.find("scenes/Main.json: A: Spawner.cell: a template reference names a template "
                                         "of a content bundle, and this is no bundle"),
              std::string::npos)
        << built.error().message;
}

} // namespace
