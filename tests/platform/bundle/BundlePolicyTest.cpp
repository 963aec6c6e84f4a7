/*
 * Puts small templates into bundle files and loads them, to check which component types, bindings
 * and video addresses a content bundle may carry. The component types registered first stand for
 * the cases of the policy: a type nobody allowed, a family with one implementation, and a subclass
 * of a listed type. The loading tests wrap the components in a "Cube" template, write it as a
 * bundle, load it through the fixture and then look at the object or at the log. The last two
 * tests ask the policy functions directly, without a bundle. The types and the family permission
 * are set up as globals and are shared by all the tests here.
 */
#include "platform/bundle/policy.hpp"

#include "platform/media/video.hpp"
#include "platform/ui/ui.hpp"

#include "BundleFiles.hpp"

#include <gtest/gtest.h>

using namespace engine;
using namespace bundle_files;

namespace {

// A registered type that nobody listed as content; it counts its constructions, so a test sees
// that a refused template never made one.
class ShellProbe : public Component {
public:
    // Nothing lowers the count, so a test sets it back to 0 before the load it watches.
    static inline int made = 0;
    // The operation is registered so that a binding to it names something that exists; what gets
    // the binding refused is then the type alone.
    static void Describe(TypeBuilder<ShellProbe>& t) { t.Op(VANTREL_MEMBER(ShellProbe, Poke)); }
    ShellProbe() { ++made; }
    void Poke() {}
};
VANTREL_COMPONENT(ShellProbe)

// A content interface allowed with all its implementations.
class MediaBase : public Component {
public:
    static void Describe(TypeBuilder<MediaBase>& t) { t.Op(VANTREL_MEMBER(MediaBase, Rewind)); }
    void Rewind() { ++rewinds; }
    // Kept by each object, which lets a test tell whether a click reached the copy or the
    // template.
    int rewinds = 0;
};
VANTREL_COMPONENT(MediaBase)

class MediaKind : public MediaBase {
public:
    // Tells the registry about the base, since C++ inheritance cannot be listed at run time. Both
    // the family permission and a binding that names "MediaBase" reach this type through it.
    static void Describe(TypeBuilder<MediaKind>& t) { t.Base<MediaBase>(); }
};
VANTREL_COMPONENT(MediaKind)

// A subclass of a listed primitive; listing a type does not list what derives from it.
class LoudButton : public Button {
public:
    // Declares its base just as MediaKind does, so the two differ only in how the base was
    // allowed: as a family, or as a single type.
    static void Describe(TypeBuilder<LoudButton>& t) { t.Base<Button>(); }
};
VANTREL_COMPONENT(LoudButton)

const bool mediaAllowed = [] {
    // Runs while the globals are initialised, before the first test, and nothing here takes the
    // permission back.
    AllowFamilyInBundles("MediaBase");
    return true;
}();

using BundlePolicyTest = BundleFixture;

// A template "Cube" with the children "Panel", carrying the given components (one or a list), and
// "Lid".
std::string CubeWith(const Json& components)
{
    // A single component is wrapped into a list of one. "Panel" and "Lid" are siblings under the
    // root, so bindings reach them as "Cube/Panel" and "Cube/Lid".
    Json list = components.is_array() ? components : Json::array({components});
    Json panel{{"name", "Panel"}, {"components", list}};
    return Json{{"name", "Cube"}, {"children", Json::array({panel, Json{{"name", "Lid"}}})}}.dump();
}

TEST_F(BundlePolicyTest, EnginePrimitivesAndAllowedContentTypesLoad)
{
    // All the types sit on the one "Panel". MediaKind is nowhere allowed by its own name and gets
    // in through its family.
    Json components = Json::array();
    for (const char* type : {"Canvas", "CanvasGroup", "Text", "Image", "RawImage", "Button", "Toggle", "Slider",
                             "InputField", "Dropdown", "Camera", "AudioSource", "VideoPlayer", "MediaKind"})
        components.push_back(Json{{"type", type}});
    GameObject* loaded = Load(Bundle("Cube.bundle3d", TemplateBundle({{"Cube", CubeWith(components)}})), "Cube");
    ASSERT_NE(loaded, nullptr) << FirstLine();
    // A log without entries rules out warnings too, not only a failed load.
    EXPECT_TRUE(log.entries.empty()) << FirstLine();
}

TEST_F(BundlePolicyTest, BindingsInsideTheTemplateLoadAndReachTheCopysOwnObjects)
{
    // The three calls run in this order on one click: hide the lid, move it under the panel,
    // rewind the media. Paths start at the template's root, and an argument can name an object of
    // the template just as a target does. The last call asks for "MediaBase" while the panel
    // carries a MediaKind.
    Json button = Json::parse(R"({"type": "Button", "onClick": [
        {"target": "Cube/Lid", "operation": "SetActive", "argument": false},
        {"target": "Cube/Lid", "component": "Transform", "operation": "SetParent",
         "args": [{"object": "Cube/Panel"}, true]},
        {"target": "Cube/Panel", "component": "MediaBase", "operation": "Rewind"}]})");
    std::string cube = CubeWith(Json::array({button, Json{{"type", "MediaKind"}}}));
    GameObject* loaded = Load(Bundle("Cube.bundle3d", TemplateBundle({{"Cube", cube}})), "Cube");
    ASSERT_NE(loaded, nullptr) << FirstLine();
    EXPECT_TRUE(log.entries.empty()) << FirstLine();

    // Copying must turn the bindings towards the copy's own objects. If they still pointed at the
    // template, the click would move the template's lid and the copy would have no "Panel/Lid";
    // the last two checks look at the template for the same reason.
    GameObject* copy = engine->Instantiate(*loaded);
    copy->GetComponentInChildren<Button>(true)->onClick.Invoke();
    Transform* lid = copy->transform().Find("Panel/Lid");
    ASSERT_NE(lid, nullptr) << "the lid moved under the copy's panel";
    EXPECT_FALSE(lid->gameObject().activeSelf());
    EXPECT_EQ(copy->GetComponentInChildren<MediaKind>(true)->rewinds, 1);
    EXPECT_TRUE(loaded->transform().Find("Lid")->gameObject().activeSelf()) << "the template is untouched";
    EXPECT_EQ(loaded->GetComponentInChildren<MediaKind>(true)->rewinds, 0);
}

TEST_F(BundlePolicyTest, ARefusedTemplateIsAFailedLoadWithOneLineNamingFileObjectAndReason)
{
    struct Case {
        const char* what;
        Json component;
        const char* reason;
    };
    // Wraps one binding in a button's click list, so that a row shows only the call under test.
    auto button = [](const char* call) {
        return Json::parse(std::string(R"({"type": "Button", "onClick": [)") + call + "]}");
    };
    // "Other/Thing" does exist in the same bundle, so the border is the single template and not
    // the file. For videos it is the part after the last slash that counts: "file:secret.mp4"
    // holds a colon and ".." is no file name. A backslash does not separate folders, so
    // "..\VDO\net.mp4" is refused, while the same path with slashes loads in the next test.
    const Case cases[] = {
        {"a type not listed as content", {{"type", "ShellProbe"}},
         "Cube/Panel: type 'ShellProbe' is not allowed in content bundles"},
        {"an image target", {{"type", "ImageTargetBehaviour"}},
         "Cube/Panel: type 'ImageTargetBehaviour' is not allowed in content bundles"},
        {"an unknown type", {{"type", "NoSuchType"}}, "Cube/Panel: unknown component type 'NoSuchType'"},
        {"a binding to a scene object", button(R"({"target": "Hub", "operation": "SetActive", "argument": true})"),
         "Cube/Panel: Button.onClick: binding target 'Hub' is not inside the template"},
        {"a binding into another template", button(R"({"target": "Other/Thing", "operation": "SetActive"})"),
         "Cube/Panel: Button.onClick: binding target 'Other/Thing' is not inside the template"},
        {"a binding through a type not listed as content",
         button(R"({"target": "Cube", "component": "ShellProbe", "operation": "Poke"})"),
         "Cube/Panel: Button.onClick: binding to type 'ShellProbe' is not allowed in content bundles"},
        {"a binding argument outside the template",
         button(R"({"target": "Cube/Lid", "component": "Transform", "operation": "SetParent",
                    "args": [{"object": "Hub/Anchor"}, true]})"),
         "Cube/Panel: Button.onClick: binding argument 'Hub/Anchor' is not inside the template"},
        {"a binding by copy table entry", button(R"({"target": {"$ref": 0}, "operation": "SetActive"})"),
         "Cube/Panel: Button.onClick: a binding target must name an object of the template by its path"},
        {"a video by a media protocol", {{"type", "VideoPlayer"}, {"url", "concat:a.mp4|b.mp4"}},
         "Cube/Panel: VideoPlayer.url \"concat:a.mp4|b.mp4\" does not end in the plain name of a video file"},
        {"a video ending in a parent folder", {{"type", "VideoPlayer"}, {"url", "VDO/.."}},
         "VideoPlayer.url \"VDO/..\" does not end in the plain name"},
        {"a video ending in a protocol", {{"type", "VideoPlayer"}, {"url", "http://host/file:secret.mp4"}},
         "VideoPlayer.url \"http://host/file:secret.mp4\" does not end in the plain name"},
        {"a video by a backslash path", {{"type", "VideoPlayer"}, {"url", "..\\VDO\\net.mp4"}},
         "does not end in the plain name"},
    };
    // The scene holds the objects that the hostile bindings name.
    GameObject* hub = engine->CreateGameObject("Hub");
    // With "Hub" and "Hub/Anchor" really in the world, a refusal cannot come from the objects
    // being absent.
    engine->CreateGameObject("Anchor", &hub->transform());
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        log.Clear();
        ShellProbe::made = 0;
        // The counter gives each case a file of its own, "M1_1_Cube0_Android.bundle3d" first, and
        // the log is searched for that name.
        std::string name = "M1_1_Cube" + std::to_string(n++) + "_Android.bundle3d";
        const char* other = R"({"name": "Other", "children": [{"name": "Thing"}]})";
        fs::path file = Bundle(name, TemplateBundle({{"Cube", CubeWith(c.component)}, {"Other", other}}));
        EXPECT_EQ(Load(file, "Cube"), nullptr);
        // With exactly one entry, the two searches below must both hit that line, so the file and
        // the reason stand together in one error.
        ASSERT_EQ(log.entries.size(), 1u);
        EXPECT_EQ(Errors(name), 1u) << FirstLine();
        EXPECT_EQ(Errors(c.reason), 1u) << FirstLine();
        EXPECT_EQ(ShellProbe::made, 0) << "nothing of a refused template is made";
    }
}

TEST_F(BundlePolicyTest, AVideoUrlKeepsTheFileNameItEndsIn)
{
    // What is kept is the text after the last slash, with spaces and letters outside ASCII
    // untouched: "../VDO/net.mp4" becomes "net.mp4". Host, scheme and folders are dropped rather
    // than refused.
    const std::pair<const char*, const char*> cases[] = {
        {"http://host/x/ตอนที่ 1.mp4", "ตอนที่ 1.mp4"},
        {"/data/secret.mp4", "secret.mp4"},
        {"file:///data/secret.mp4", "secret.mp4"},
        {"../VDO/net.mp4", "net.mp4"},
        {"net.mp4", "net.mp4"},
    };
    int n = 0;
    for (auto [url, name] : cases) {
        SCOPED_TRACE(url);
        log.Clear();
        fs::path file = Bundle("video" + std::to_string(n++) + ".bundle3d",
                               TemplateBundle({{"Cube", CubeWith({{"type", "VideoPlayer"}, {"url", url}})}}));
        GameObject* cube = Load(file, "Cube");
        ASSERT_NE(cube, nullptr) << FirstLine();
        EXPECT_EQ(cube->GetComponentInChildren<VideoPlayer>(true)->url, name);
    }
}

// The data check keeps bindings from naming outside objects; the built tree is checked once more
// for any reference that leaves it, whatever field holds it.
TEST_F(BundlePolicyTest, ABuiltTreeHoldingAReferenceToAnOutsideObjectIsRefused)
{
    GameObject* outside = engine->CreateGameObject("Hub");
    // Built by hand outside the engine's world, so the check on the data never sees it and the
    // reference check has to find the problem alone. The cast below holds because the component
    // was created under the name "Button".
    GameObject tree("Cube");
    auto* button = static_cast<Button*>(tree.AddComponent(Registry::Instance().Create("Button")));
    button->onClick.calls.push_back(PersistentCall{.target = Ref<Object>(&tree), .operation = "SetActive"});
    EXPECT_TRUE(CheckTemplateReferences(tree).ok());

    // The first call stays in the list, so one reference to the outside among proper ones is
    // enough. The message names the object holding it, "Cube", and the one it points to, "Hub".
    button->onClick.calls.push_back(PersistentCall{.target = Ref<Object>(outside), .operation = "SetActive"});
    auto refused = CheckTemplateReferences(tree);
    ASSERT_FALSE(refused.ok());
    EXPECT_NE(refused.error().message.find("Cube: a reference to Hub leaves the template"), std::string::npos)
        << refused.error().message;
}

TEST_F(BundlePolicyTest, AFamilyAdmitsItsImplementationsAndAListedTypeOnlyItself)
{
    Registry& r = Registry::Instance();
    // The family's base is allowed along with its implementation. "LoudButton" derives from an
    // allowed type in the same way and is still refused.
    EXPECT_TRUE(AllowedInBundles(*r.Find("MediaBase")));
    EXPECT_TRUE(AllowedInBundles(*r.Find("MediaKind")));
    EXPECT_TRUE(AllowedInBundles(*r.Find("Button")));
    EXPECT_FALSE(AllowedInBundles(*r.Find("LoudButton")));
    EXPECT_FALSE(AllowedInBundles(*r.Find("ShellProbe")));
}

} // namespace
