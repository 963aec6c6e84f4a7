/*
 * Builds small bundle archives in a temporary folder, opens them through the engine and checks
 * what comes out of them or how they are refused. The path is mostly the same: a request from
 * LoadFromFileAsync advances as the engine steps, the bundle it yields hands out a template
 * through LoadAssetAsync, and Instantiate puts a copy of that template into the world. The tests
 * share the fixture's engine, log and folder, so tests that loop over cases clear the log before
 * each case and then count its lines. A limit or a setting such as the slice size has to be in
 * place before the request it should govern. Refusals are pinned to a null bundle or asset plus a
 * fragment of the logged reason, mostly with a check that nothing else was logged.
 */
#include "platform/bundle/bundle.hpp"
#include "platform/render/texture.hpp"

#include "platform/animation/animator.hpp"

#include "platform/engine/engine.hpp"
#include "platform/core/routine.hpp"
#include "platform/core/scene_data.hpp"
#include "platform/core/text.hpp"
#include "platform/ui/ui.hpp"

#include "BundleFiles.hpp"

#include <gtest/gtest.h>

#include <random>

using namespace engine;
using testing_support::FreshFolder;
using testing_support::ReadText;
using testing_support::TempProject;
using testing_support::WriteText;
using namespace bundle_files;

namespace fs = std::filesystem;

namespace {

// The values are picked up again by the tests: y = 2 from the position, the inactive child and its
// layer 8. The texture path has to match the third entry of CubeBundle, or loading the template
// fails.
const char* cubeTemplate = R"({
  "name": "Cube", "transform": {"position": [1, 2, 3]},
  "children": [
    {"name": "Label", "active": false, "layer": 8,
     "components": [{"type": "RawImage", "texture": "textures/logo.png"}]}
  ]})";

// The order of the entries matters: tests replace the manifest through entries[0] and the picture
// through entries[2], so new entries belong at the end.
Entries CubeBundle()
{
    return {{"bundle.json", Of(R"({"format": 1, "templates": {"Cube": "templates/Cube.json"},
                                  "assets": ["textures/logo.png"]})")},
            {"templates/Cube.json", Of(cubeTemplate)},
            {"textures/logo.png", Png(4, 2, 200)}};
}

// The cube's bundle with 64 KiB of noise beside it, which does not compress, so that the file
// spans several read slices.
Entries CubeBundleWithNoise(unsigned seed)
{
    // 65536 bytes make four slices of 16384 by themselves, and the other entries and the zip
    // headers come on top. The fixed seed gives the same noise on every run.
    Bytes noise(64 * 1024);
    std::mt19937 random(seed);
    for (auto& b : noise)
        b = static_cast<unsigned char>(random());
    Entries entries = CubeBundle();
    entries.push_back({"audio/noise.wav", noise});
    return entries;
}

using BundleTest = bundle_files::BundleFixture;

// Counts one slice per engine step. With 16384-byte slices, a file of 66000 bytes would need 66000
// / 16384 = 4.03, rounded up to 5 steps, with a first progress of about 0.248.
TEST_F(BundleTest, OpeningReadsTheFileInSlicesWithRisingProgress)
{
    Entries entries = CubeBundleWithNoise(7);
    fs::path file = Bundle("Cube_Android.bundle3d", entries, false);
    double size = static_cast<double>(fs::file_size(file));
    Start({{"bundle.slice", "16384"}});

    auto request = AssetBundle::LoadFromFileAsync(file.string());
    // Making the request must not read anything yet; the first slice belongs to the first step.
    EXPECT_FALSE(request->isDone());
    EXPECT_EQ(request->progress(), 0.0f);
    std::vector<float> seen;
    // The bound of 100 steps turns a request that never finishes into a failed assertion instead
    // of a hanging test.
    while (!request->isDone() && seen.size() < 100) {
        ASSERT_TRUE(engine->Step().ok());
        seen.push_back(request->progress());
    }
    ASSERT_TRUE(request->isDone());
    EXPECT_EQ(seen.size(), static_cast<size_t>(std::ceil(size / 16384)));
    EXPECT_FLOAT_EQ(seen.front(), static_cast<float>(16384 / size));
    // Strictly greater, so a step that reads nothing fails the test as well as one that goes
    // backwards.
    for (size_t i = 1; i < seen.size(); ++i)
        EXPECT_GT(seen[i], seen[i - 1]);
    EXPECT_EQ(seen.back(), 1.0f);
    ASSERT_TRUE(request->assetBundle());
    EXPECT_EQ(request->assetBundle()->GetAllAssetNames(), std::vector<std::string>{"Cube"});
}

// The load takes exactly one awaited frame, and its result is a template rather than a live
// object: it can be inspected, but the world still has no roots.
TEST_F(BundleTest, ATemplateLoadsInTheNextFrameAsObjectsOutsideTheWorld)
{
    auto bundle = Open(Bundle("Cube.bundle3d", CubeBundle()));
    ASSERT_TRUE(bundle);
    auto load = bundle->LoadAssetAsync("Cube");
    EXPECT_FALSE(load->isDone());
    EXPECT_EQ(load->progress(), 0.0f);
    EXPECT_EQ(Await(load), 1);
    EXPECT_EQ(load->progress(), 1.0f);
    GameObject* cube = load->asset();
    ASSERT_NE(cube, nullptr);
    EXPECT_FALSE(cube->inWorld());
    EXPECT_EQ(engine->Roots().size(), 0u);
    EXPECT_EQ(cube->transform().localPosition().y, 2.0f);
    ASSERT_EQ(cube->children().size(), 1u);
    EXPECT_FALSE(cube->children()[0]->activeSelf());
    EXPECT_EQ(cube->children()[0]->layer, 8);
}

// What a content manager's load does: open, load the template, make a copy of it in the world.
class BundleLoader : public Component {
public:
    // Has to be set before the Start hook runs, because the routine reads it as soon as it starts.
    std::string file;
    // Stays null until the copy exists, and for good if the open or the load fails; the test waits
    // on it as its signal of success.
    GameObject* made = nullptr;
    std::vector<float> progress;

    void Start() override { StartCoroutine(Load()); }
    // Shows both ways to wait on a request: a condition polled by WaitUntil for the open, and a
    // loop over NextFrame for the load, which can record progress in between.
    Routine Load()
    {
        auto open = AssetBundle::LoadFromFileAsync(file);
        // The lambda captures by reference, which works because `open` lives in the coroutine's
        // frame and so outlasts the suspension.
        co_await WaitUntil{[&] { return open->isDone(); }};
        auto bundle = open->assetBundle();
        if (!bundle)
            co_return;
        auto load = bundle->LoadAssetAsync("Cube");
        // Progress is noted before each wait. A load that finishes in the next frame therefore
        // leaves a single 0.0, which is what the test expects.
        while (!load->isDone()) {
            progress.push_back(load->progress());
            co_await NextFrame{};
        }
        if (GameObject* original = load->asset())
            made = Engine::Current().Instantiate(*original, &transform());
        // Comes after Instantiate and passes false, so that the file's data goes while the
        // template and its copy stay.
        bundle->Unload(false);
    }
};
VANTREL_COMPONENT(BundleLoader)

TEST_F(BundleTest, ARoutineOpensABundleLoadsATemplateAndInstantiatesIt)
{
    fs::path file = Bundle("Cube.bundle3d", CubeBundle());
    // The file is assigned after AddComponent, which relies on Start not running until the engine
    // takes its next frame.
    auto* loader = engine->CreateGameObject("Marker")->AddComponent<BundleLoader>();
    loader->file = file.string();
    ASSERT_TRUE(engine->RunUntil([&] { return loader->made != nullptr; }, 10));
    EXPECT_EQ(loader->made->name, "Cube (Clone)");
    // The routine passes its own transform to Instantiate, so the copy hangs below the marker
    // object and not at the top of the world.
    EXPECT_EQ(loader->made->transform().parent(), &loader->transform());
    EXPECT_EQ(loader->progress, std::vector<float>{0.0f});
}

// Goes through the ways an open can fail, from a path with no file to a manifest that names
// entries the archive lacks. Each must finish the request normally, with a null bundle.
TEST_F(BundleTest, AFailedOpenEndsWithoutABundleAndOneLogLine)
{
    Entries valid = CubeBundle();
    fs::path good = Bundle("good.bundle3d", valid);
    // Raw bytes of a sound bundle, from which the truncated case takes the first half. A zip keeps
    // its central directory at the end, so the cut loses it.
    std::string bytes = ReadText(good);
    struct Case {
        const char* what;
        // A function rather than a path, so that the file is only written when its case runs.
        std::function<fs::path()> make;
        // A fragment that the one logged error must contain, so that a case cannot pass by failing
        // for a different reason.
        const char* reason;
    };
    const Case cases[] = {
        {"missing file", [&] { return folder / "absent.bundle3d"; }, "no such file"},
        {"not a zip", [&] { WriteText(folder / "text.bundle3d", "just some text, no archive"); return folder / "text.bundle3d"; },
         "not a bundle archive"},
        {"empty file", [&] { WriteText(folder / "empty.bundle3d", ""); return folder / "empty.bundle3d"; },
         "not a bundle"},
        {"truncated zip", [&] { WriteText(folder / "cut.bundle3d", bytes.substr(0, bytes.size() / 2)); return folder / "cut.bundle3d"; },
         "not a bundle archive"},
        {"no manifest", [&] { return Bundle("nomanifest.bundle3d", {{"templates/Cube.json", Of(cubeTemplate)}}); },
         "no bundle.json"},
        {"manifest not JSON", [&] { return Bundle("badjson.bundle3d", {{"bundle.json", Of("{format: 1")}}); },
         "bundle.json"},
        {"unknown format", [&] { return Bundle("v2.bundle3d", {{"bundle.json", Of(R"({"format": 2, "templates": {}})")}}); },
         "\"format\": 1"},
        {"template file missing",
         [&] { return Bundle("notemplate.bundle3d", {{"bundle.json", Of(R"({"format": 1, "templates": {"Cube": "Cube.json"}})")}}); },
         "names no file"},
        {"listed asset missing",
         [&] {
             // The file is absent from the archive although the manifest lists it under "assets";
             // no template uses it, so the list itself has to be checked when the bundle opens.
             return Bundle("noasset.bundle3d", {{"bundle.json", Of(R"({"format": 1, "templates": {}, "assets": ["a.png"]})")}});
         },
         "\"a.png\" is not in the bundle"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        log.Clear();
        fs::path file = c.make();
        auto request = AssetBundle::LoadFromFileAsync(file.string());
        Await(request);
        EXPECT_FALSE(request->assetBundle());
        // The three counts belong together: one line in all, and that same line holds both the
        // path and the reason.
        EXPECT_EQ(log.entries.size(), 1u);
        EXPECT_EQ(Errors(file.string()), 1u);
        EXPECT_EQ(Errors(c.reason), 1u) << (log.entries.empty() ? "" : log.entries[0].text);
    }
}

// The archive is read from the file itself, so a file cut short or rewritten under an open bundle,
// or while it is being read, must end the load with one log line and not with a crash or garbage.
TEST_F(BundleTest, AFileCutOrRewrittenUnderTheBundleFailsTheLoadWithOneLogLine)
{
    // The noise is needed here so that the file is longer than one slice; otherwise a single step
    // would finish the open and leave no moment to change the file in between.
    Entries entries = CubeBundleWithNoise(11);
    struct Case {
        const char* what;
        bool whileReading; // changed after the first slice, or once the bundle is open
        std::function<void(const fs::path&, const std::string&)> change;
        const char* reason;
    };
    // A third of a file of some 66000 bytes is about 22000, which lies past the first slice of
    // 16384, so it is the second slice that runs short. The last case keeps the length the same,
    // so comparing sizes could not reveal it; the entry's data itself has to be found unreadable.
    const Case cases[] = {
        {"cut while read", true, [](const fs::path& f, const std::string& bytes) { fs::resize_file(f, bytes.size() / 3); },
         "cannot be read"},
        {"grown while read", true, [](const fs::path& f, const std::string& bytes) { WriteText(f, bytes + bytes); },
         "changed while it was read"},
        {"cut once open", false, [](const fs::path& f, const std::string&) { fs::resize_file(f, 100); },
         "cannot be read"},
        {"rewritten once open", false,
         [](const fs::path& f, const std::string& bytes) { WriteText(f, std::string(bytes.size(), 'x')); },
         "cannot be read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new start for each case brings in the small slice size and keeps the bundle of the
        // previous case out of this one.
        Start({{"bundle.slice", "16384"}});
        fs::path file = Bundle("Changing.bundle3d", entries, false);
        // Taken before the change, since the cases derive the new contents or length from the
        // original bytes.
        const std::string bytes = ReadText(file);
        log.Clear();
        auto open = AssetBundle::LoadFromFileAsync(file.string());
        if (c.whileReading) {
            // Exactly one step, so one slice has been read and the request is still open when the
            // file changes. The assertion below guards that premise.
            ASSERT_TRUE(engine->Step().ok());
            ASSERT_FALSE(open->isDone());
            c.change(file, bytes);
            Await(open);
            EXPECT_FALSE(open->assetBundle());
        } else {
            Await(open);
            ASSERT_TRUE(open->assetBundle());
            // The bundle opened properly from the intact file; only the later read of the
            // template's entry meets the changed one.
            c.change(file, bytes);
            auto load = open->assetBundle()->LoadAssetAsync("Cube");
            Await(load);
            EXPECT_EQ(load->asset(), nullptr);
        }
        EXPECT_EQ(log.entries.size(), 1u);
        EXPECT_EQ(Errors("Changing.bundle3d"), 1u);
        EXPECT_EQ(Errors(c.reason), 1u) << FirstLine();
    }
}

// All cases use one open bundle in turn, which also shows that a failed load does not stop the
// next one from giving its own reason.
TEST_F(BundleTest, AFailedTemplateLoadEndsWithoutAnAssetAndOneLogLine)
{
    Entries entries = CubeBundle();
    // Replaces the manifest but keeps Cube, so that good and bad templates sit side by side. The
    // bundle must still open, because a template's contents only matter once it is loaded.
    entries[0].second = Of(R"({"format": 1, "templates": {"Cube": "templates/Cube.json", "Broken": "templates/Broken.json",
                                "Elsewhere": "templates/Elsewhere.json", "List": "templates/List.json",
                                "Bad": "templates/Bad.json"}})");
    // The reported place can be counted out: on the second line two spaces, the eight characters
    // of "active" in quotes, a colon and a space fill columns 1 to 12, so the stray brace is at
    // column 13.
    entries.push_back({"templates/Bad.json", Of("{\"name\": \"B\",\n  \"active\": }")});
    entries.push_back({"templates/Broken.json", Of(R"({"name": "B", "components": [{"type": "NoSuchType"}]})")});
    // The texture path is not in the archive. The expected reason is the object's path, E/Pic, so
    // that the culprit can be found in a nested template.
    entries.push_back({"templates/Elsewhere.json",
                       Of(R"({"name": "E", "children": [{"name": "Pic", "components": [{"type": "RawImage", "texture": "textures/other.png"}]}]})")});
    // Valid JSON holding a single object, but wrapped in a list, which a template may not be.
    entries.push_back({"templates/List.json", Of(R"([{"name": "L"}])")});
    auto bundle = Open(Bundle("Mixed.bundle3d", entries));
    ASSERT_TRUE(bundle);
    // The first case asks for a name the manifest lacks. The message lists the known names sorted,
    // not in the manifest's order, which starts with Cube.
    const std::pair<const char*, const char*> cases[] = {
        {"Nope", "no template 'Nope'; the bundle holds Bad, Broken, Cube, Elsewhere, List"},
        {"Bad", "templates/Bad.json: not valid JSON at line 2, column 13"},
        {"Broken", "unknown component type 'NoSuchType'"},
        {"Elsewhere", "E/Pic"},
        {"List", "expected one object"},
    };
    for (auto [name, reason] : cases) {
        SCOPED_TRACE(name);
        log.Clear();
        auto load = bundle->LoadAssetAsync(name);
        Await(load);
        EXPECT_EQ(load->asset(), nullptr);
        EXPECT_EQ(log.entries.size(), 1u);
        EXPECT_EQ(Errors("Mixed.bundle3d"), 1u);
        EXPECT_EQ(Errors(reason), 1u) << (log.entries.empty() ? "" : log.entries[0].text);
        // The bundle's path once: a line that names it twice is twice as long to read.
        ASSERT_FALSE(log.entries.empty());
        const std::string& line = log.entries[0].text;
        // The first and the last occurrence are at the same position only if there is just one.
        EXPECT_EQ(line.find("Mixed.bundle3d"), line.rfind("Mixed.bundle3d")) << line;
    }
}

// Project and bundle each hold a picture at the same path, 1 x 1 against 4 x 2 with a different
// fill, so size and pixels tell which one was used.
TEST_F(BundleTest, ATemplatesTextureComesFromTheBundleNotFromTheProject)
{
    TempProject project;
    project.Scene("Main", "[]");
    Bytes projectPng = Png(1, 1, 10);
    project.File("textures/logo.png", std::string(projectPng.begin(), projectPng.end()));
    // Restarts the engine on the project, and so has to come before the bundle is opened.
    Start({}, project.root);
    Entries entries = CubeBundle();
    Bytes bundlePng = entries[2].second;
    auto bundle = Open(Bundle("Cube.bundle3d", entries));
    ASSERT_TRUE(bundle);
    auto load = bundle->LoadAssetAsync("Cube");
    Await(load);
    ASSERT_NE(load->asset(), nullptr);
    // Unloaded before the copy is made, so the texture must already be held by the template and
    // cannot be read from the archive on demand.
    bundle->Unload(false);

    GameObject* copy = engine->Instantiate(*load->asset());
    // The picture sits on the Label child, which is inactive in the template, hence the true
    // argument.
    auto* image = copy->GetComponentInChildren<RawImage>(true);
    ASSERT_NE(image, nullptr);
    auto texture = std::dynamic_pointer_cast<Texture2D>(image->texture);
    ASSERT_TRUE(texture) << "the copy's texture is " << (image->texture ? image->texture->path : "none");
    // Decodes the very bytes that went into the archive, so the comparison does not depend on how
    // Png fills its pixels.
    auto expected = ReadPngFromBytes(std::string_view(reinterpret_cast<const char*>(bundlePng.data()), bundlePng.size()));
    ASSERT_TRUE(expected.ok());
    EXPECT_EQ(texture->width(), 4);
    EXPECT_EQ(texture->height(), 2);
    EXPECT_EQ(texture->pixels(), (*expected)->pixels()) << "the bundle's picture, decoded";
    EXPECT_EQ(texture->name, "logo");
    EXPECT_EQ(texture.get(), load->asset()->GetComponentInChildren<RawImage>(true)->texture.get())
        << "copies share the template's asset";
    // A copy of a copy must still point at the same texture object, not at a duplicate of its
    // pixels.
    GameObject* second = engine->Instantiate(*copy);
    EXPECT_EQ(second->GetComponentInChildren<RawImage>(true)->texture.get(), texture.get());
}

// Tells the two kinds of unload apart: false gives up the file's data only, true takes the
// templates as well. Neither touches objects already in the world.
TEST_F(BundleTest, UnloadingDropsTheFileDataAndKeepsWhatWasMade)
{
    auto bundle = Open(Bundle("Cube.bundle3d", CubeBundle()));
    ASSERT_TRUE(bundle);
    auto load = bundle->LoadAssetAsync("Cube");
    Await(load);
    GameObject* made = engine->Instantiate(*load->asset());
    // The reference tells whether the object still exists, where a plain pointer to a destroyed
    // object could not be tested.
    Ref<GameObject> kept(made);
    bundle->Unload(false);
    EXPECT_FALSE(bundle->loaded());
    // A few frames pass so that a destruction put off to a later frame would show up too.
    ASSERT_TRUE(engine->RunFrames(2).ok());
    EXPECT_TRUE(kept);
    EXPECT_NE(load->asset(), nullptr) << "the template stays";
    EXPECT_NE(made->GetComponentInChildren<RawImage>(true)->texture, nullptr);

    log.Clear();
    // A load from an unloaded bundle still gives a request that finishes, with a null asset and a
    // logged reason.
    auto again = bundle->LoadAssetAsync("Cube");
    Await(again);
    EXPECT_EQ(again->asset(), nullptr);
    EXPECT_EQ(Errors("unloaded"), 1u);

    // The bundle is already unloaded at this point, and the call must nevertheless drop the
    // templates it left behind.
    bundle->Unload(true);
    EXPECT_EQ(load->asset(), nullptr) << "unloading everything drops the templates";
    EXPECT_TRUE(kept) << "objects in the world stay";
}

// Two groups of cases: the first four lower one limit each and exceed it, the others keep the
// default limits and use an entry name that could lead out of the bundle's folder.
TEST_F(BundleTest, BundlesBreakingABoundAreRefused)
{
    auto withEntry = [](std::string name, Bytes bytes) {
        Entries e = CubeBundle();
        e.push_back({std::move(name), std::move(bytes)});
        return e;
    };
    // Three entries from the cube and twenty more make 23, over the lowered limit of 16.
    Entries many = CubeBundle();
    for (int i = 0; i < 20; ++i)
        many.push_back({"audio/" + std::to_string(i) + ".wav", Of("x")});
    struct Case {
        const char* what;
        Entries entries;
        // Empty for the cases about names, which run at the default limits.
        std::function<void(BundleLimits&)> limit;
        const char* reason;
    };
    // The sizes follow from the shifts: 2 << 20 is 2097152 bytes against a bound of 1048576 for
    // one entry, and 600 << 10 is 614400 against 524288 for the total.
    const Case cases[] = {
        {"a huge entry", withEntry("audio/zeros.wav", Bytes(2 << 20, 0)), [](BundleLimits& l) { l.maxEntryBytes = 1 << 20; },
         "entry 'audio/zeros.wav' of 2097152 bytes"},
        {"too many entries", many, [](BundleLimits& l) { l.maxEntries = 16; }, "entries, more than 16"},
        {"too much in all", withEntry("audio/zeros.wav", Bytes(600 << 10, 0)), [](BundleLimits& l) { l.maxTotalBytes = 512 << 10; },
         "in all"},
        {"an oversize file", CubeBundle(), [](BundleLimits& l) { l.maxFileBytes = 100; }, "a file of"},
        {"a parent folder", withEntry("../evil.wav", Of("x")), nullptr, "'../evil.wav'"},
        {"a parent deeper in", withEntry("audio/../../evil.wav", Of("x")), nullptr, "'audio/../../evil.wav'"},
        {"an absolute path", withEntry("/etc/evil.wav", Of("x")), nullptr, "'/etc/evil.wav'"},
        {"a backslash", withEntry("audio\\evil.wav", Of("x")), nullptr, "evil.wav"},
        {"a drive letter", withEntry("C:/evil.wav", Of("x")), nullptr, "'C:/evil.wav'"},
    };
    // Gives each case a file name of its own, so that a path found in the log can only belong to
    // this case.
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Puts the defaults back first; otherwise the limit lowered by one case would still apply
        // to the next and could refuse it for the wrong reason.
        engine->bundles().limits = BundleLimits{};
        if (c.limit)
            c.limit(engine->bundles().limits);
        log.Clear();
        fs::path file = Bundle("bound" + std::to_string(n++) + ".bundle3d", c.entries);
        auto request = AssetBundle::LoadFromFileAsync(file.string());
        Await(request);
        EXPECT_FALSE(request->assetBundle());
        EXPECT_EQ(log.entries.size(), 1u);
        EXPECT_EQ(Errors(file.string() + "': refused"), 1u) << (log.entries.empty() ? "" : log.entries[0].text);
        EXPECT_EQ(Errors(c.reason), 1u) << (log.entries.empty() ? "" : log.entries[0].text);
    }
}

// Rewrites every occurrence of a byte string in a file (names and sizes in both zip headers).
void Patch(const fs::path& file, const std::string& from, const std::string& to)
{
    std::string bytes = ReadText(file);
    // Only replacements of equal length are allowed, because a zip stores offsets and name lengths
    // that any shift would put out of step.
    ASSERT_EQ(from.size(), to.size());
    size_t found = 0;
    for (size_t at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at + 1), ++found)
        bytes.replace(at, from.size(), to);
    // A third match would mean that the pattern also occurs in some entry's data. The check comes
    // before the write, so on a mismatch the file stays as it was.
    ASSERT_EQ(found, 2u) << "expected the local and the central header";
    WriteText(file, bytes);
}

TEST_F(BundleTest, ANameWithANulByteIsRefused)
{
    fs::path file = Bundle("nul.bundle3d", [] {
        Entries e = CubeBundle();
        // The X only holds the place of the NUL byte, which Patch writes into the finished
        // archive.
        e.push_back({"audio/evilXname.wav", Of("x")});
        return e;
    }());
    // The explicit length of 9 is needed: built from the literal alone, the string would end at
    // the NUL with 4 characters, and Patch would stop at its length check.
    Patch(file, "evilXname", std::string("evil\0name", 9));
    auto request = AssetBundle::LoadFromFileAsync(file.string());
    Await(request);
    EXPECT_FALSE(request->assetBundle());
    EXPECT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(Errors(file.string() + "': refused: an entry name holds a NUL byte"), 1u)
        << (log.entries.empty() ? "" : log.entries[0].text);
}

TEST_F(BundleTest, AnEntryNameTwiceIsRefusedNamingTheEntry)
{
    // The second name is written unlike the first, then made equal in both headers.
    const std::pair<const char*, const char*> cases[] = {
        {"audio/aaaa.wav", "audio/bbbb.wav"},
        {"bundle.json", "bundleXjson"},
    };
    int n = 0;
    // In the second case the added entry is itself a valid manifest, so the refusal can only come
    // from the repeated name. The name is written with an X in place of the dot, which keeps both
    // at 11 characters as Patch requires.
    for (auto [name, other] : cases) {
        SCOPED_TRACE(name);
        log.Clear();
        Entries entries = CubeBundle();
        entries.push_back({"audio/aaaa.wav", Of("first")});
        entries.push_back({other, Of(R"({"format": 1, "templates": {}})")});
        fs::path file = Bundle("twice" + std::to_string(n++) + ".bundle3d", entries);
        Patch(file, other, name);
        auto request = AssetBundle::LoadFromFileAsync(file.string());
        Await(request);
        EXPECT_FALSE(request->assetBundle());
        EXPECT_EQ(log.entries.size(), 1u);
        EXPECT_EQ(Errors(file.string() + "': refused: entry '" + name + "' appears twice"), 1u) << FirstLine();
    }
}

// Opens a bundle from its start hook and looks at the request once, then after each frame's wait.
class LookingOpener : public Component {
public:
    std::string file;
    // The progress at each look, beginning in the very frame that made the request.
    std::vector<float> seen;
    // Set however the open ended, so that the test's wait also finishes after a failure.
    bool done = false;

    void Start() override { StartCoroutine(Open()); }
    Routine Open()
    {
        auto open = AssetBundle::LoadFromFileAsync(file);
        // Looks first and waits second: the first value is taken before any frame has passed and
        // must be 0.
        while (!open->isDone()) {
            seen.push_back(open->progress());
            co_await NextFrame{};
        }
        done = true;
    }
};
VANTREL_COMPONENT(LookingOpener)

TEST_F(BundleTest, ARequestMadeDuringAFrameReadsItsFirstSliceInTheNextFrame)
{
    fs::path file = Bundle("Cube.bundle3d", CubeBundle(), false);
    const auto size = fs::file_size(file);
    // One more than a third, so that three slices cover the file and two do not. For 900 bytes the
    // slice is 301: the looks see 0, 301 / 900 and 602 / 900, and the third read completes the
    // request before a fourth look.
    const uint64_t slice = size / 3 + 1;
    Start({{"bundle.slice", std::to_string(slice)}});
    auto* opener = engine->CreateGameObject("Opener")->AddComponent<LookingOpener>();
    opener->file = file.string();
    ASSERT_TRUE(engine->RunUntil([&] { return opener->done; }, 10));
    // Divides as double and narrows once at the end, because the vectors are compared for exact
    // equality and another order of rounding could differ in the last bit.
    const std::vector<float> expected{0.0f, static_cast<float>(static_cast<double>(slice) / static_cast<double>(size)),
                                      static_cast<float>(static_cast<double>(2 * slice) / static_cast<double>(size))};
    EXPECT_EQ(opener->seen, expected);
}

TEST_F(BundleTest, AnEntryInflatingPastItsStatedSizeIsRefused)
{
    // The directory says 1000 bytes; the data inflates to 1 MiB of zeros.
    fs::path file = Bundle("bomb.bundle3d", {
        {"bundle.json", Of(R"({"format": 1, "templates": {"Bomb": "Bomb.json"}})")},
        {"Bomb.json", Of(R"({"name": "Bomb", "components": [{"type": "RawImage", "texture": "audio/z.wav"}]})")},
        {"audio/z.wav", Bytes(1 << 20, 0)},
    });
    // Zip headers store their numbers with the lowest byte first: 1000 is 0x3E8 and becomes E8 03
    // 00 00, while 1 << 20 becomes 00 00 10 00.
    auto le32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    Patch(file, le32(1 << 20), le32(1000));
    auto request = AssetBundle::LoadFromFileAsync(file.string());
    Await(request);
    auto bundle = request->assetBundle();
    ASSERT_TRUE(bundle) << "the directory alone looks sound";
    // Only this load inflates the entry, as the template's texture, and so finds more data than
    // the directory promised. The .wav name plays no part in that.
    auto load = bundle->LoadAssetAsync("Bomb");
    Await(load);
    EXPECT_EQ(load->asset(), nullptr);
    EXPECT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(Errors("'audio/z.wav'"), 1u) << (log.entries.empty() ? "" : log.entries[0].text);
}

TEST_F(BundleTest, ATextureTooLargeToDecodeIsRefused)
{
    Bytes huge = Png(1, 1, 0);
    // Width and height in the image header: 100000 x 100000.
    for (int at : {16, 20}) {
        // PNG stores numbers with the highest byte first: 0x000186A0 is 65536 + 134 * 256 + 160 =
        // 100000. The width starts at byte 16, after the 8-byte signature and the chunk's 4-byte
        // length and 4-byte type, and the height follows at byte 20.
        huge[at] = 0x00, huge[at + 1] = 0x01, huge[at + 2] = 0x86, huge[at + 3] = 0xa0;
    }
    Entries entries = CubeBundle();
    entries[2].second = huge;
    auto bundle = Open(Bundle("huge.bundle3d", entries));
    ASSERT_TRUE(bundle) << "the header is only read when a template uses the texture";
    auto load = bundle->LoadAssetAsync("Cube");
    Await(load);
    EXPECT_EQ(load->asset(), nullptr);
    EXPECT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(Errors("100000x100000 pixels is too large"), 1u);
}

TEST_F(BundleTest, TexturesDecodingPastTheBundlesPixelBoundAreRefused)
{
    // Each image packs to a few dozen bytes and decodes to 64 x 64 x 4 = 16384 bytes; the bound
    // holds two. A texture named twice is decoded once.
    engine->bundles().limits.maxDecodedBytes = 40000;
    Entries entries{{"bundle.json", Of(R"({"format": 1, "templates": {"Two": "Two.json", "Three": "Three.json"}})")}};
    Json images = Json::array();
    for (int i = 0; i < 3; ++i) {
        entries.push_back({"textures/" + std::to_string(i) + ".png", Png(64, 64, 9)});
        images.push_back(Json{{"name", std::to_string(i)},
                              {"components", Json::array({{{"type", "RawImage"},
                                                           {"texture", "textures/" + std::to_string(i) + ".png"}}})}});
    }
    // Three objects but two distinct textures, 32768 bytes. Counting each use would give 49152 and
    // wrongly refuse this template.
    Json two{{"name", "Two"}, {"children", Json::array({images[0], images[1], images[0]})}};
    // Adds a third distinct texture, so the total reaches 49152 and passes 40000 at
    // textures/2.png, the name the message must give.
    Json three{{"name", "Three"}, {"children", images}};
    entries.push_back({"Two.json", Of(two.dump())});
    entries.push_back({"Three.json", Of(three.dump())});
    auto bundle = Open(Bundle("pixels.bundle3d", entries));
    ASSERT_TRUE(bundle);
    auto first = bundle->LoadAssetAsync("Two");
    Await(first);
    EXPECT_NE(first->asset(), nullptr) << FirstLine();
    auto second = bundle->LoadAssetAsync("Three");
    Await(second);
    EXPECT_EQ(second->asset(), nullptr);
    // The log is not cleared between the two loads, so this also shows that the first one logged
    // nothing.
    EXPECT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(Errors("refused: decoding 'textures/2.png' takes textures past 40000 bytes of pixels in all"), 1u)
        << FirstLine();
}

TEST_F(BundleTest, ATemplateNestedTooDeepIsRefused)
{
    // Built from the inside out: object 0 is the innermost, and 69 wrappings around it make 70
    // levels, more than the 64 allowed.
    Json deep = Json::object({{"name", "0"}});
    for (int i = 1; i < 70; ++i)
        deep = Json::object({{"name", std::to_string(i)}, {"children", Json::array({deep})}});
    auto bundle = Open(Bundle("deep.bundle3d", {{"bundle.json", Of(R"({"format": 1, "templates": {"Deep": "Deep.json"}})")},
                                                {"Deep.json", Of(deep.dump())}}));
    ASSERT_TRUE(bundle);
    auto load = bundle->LoadAssetAsync("Deep");
    Await(load);
    EXPECT_EQ(load->asset(), nullptr);
    EXPECT_EQ(Errors("nested deeper than 64"), 1u);
}

TEST_F(BundleTest, BracketsNestedTenThousandsDeepAreRefusedBeforeTheyAreParsed)
{
    // The brackets balance and are valid JSON, so the text can only be turned down for its depth
    // and not for a syntax error.
    const std::string brackets = std::string(20000, '[') + std::string(20000, ']');
    const std::string deepField = R"({"name": "A", "components": [{"type": "Text", "text": )" + brackets + "}]}";
    auto bundle = Open(Bundle("brackets.bundle3d", {{"bundle.json", Of(R"({"format": 1, "templates": {"A": "A.json"}})")},
                                                     {"A.json", Of(deepField)}}));
    ASSERT_TRUE(bundle);
    auto load = bundle->LoadAssetAsync("A");
    Await(load);
    EXPECT_EQ(load->asset(), nullptr);
    EXPECT_EQ(Errors("nested deeper than"), 1u);

    // The same brackets in the manifest must already stop the open, since the manifest is read
    // there and not by a later load.
    auto manifest = Open(Bundle("manifest.bundle3d", {{"bundle.json", Of(R"({"format": 1, "templates": )" + brackets + "}")}}));
    EXPECT_FALSE(manifest);
}

TEST_F(BundleTest, ATemplateWithTooManyObjectsIsRefused)
{
    Json children = Json::array();
    // Ten leaves and the root make 11 objects, one more than the limit set below, so the root has
    // to be counted too.
    for (int i = 0; i < 10; ++i)
        children.push_back(Json{{"name", "Leaf" + std::to_string(i)}});
    Json wide{{"name", "Wide"}, {"children", children}};
    engine->bundles().limits.maxObjects = 10;
    auto bundle = Open(Bundle("wide.bundle3d", TemplateBundle({{"Wide", wide.dump()}})));
    ASSERT_TRUE(bundle);
    auto load = bundle->LoadAssetAsync("Wide");
    Await(load);
    EXPECT_EQ(load->asset(), nullptr);
    EXPECT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(Errors("wide.bundle3d"), 1u);
    EXPECT_EQ(Errors("more than 10 objects"), 1u) << FirstLine();
}

TEST_F(BundleTest, ASmallTemplateThatWouldBuildIntoAHugeTreeIsRefused)
{
    // Each case is a text of a few hundred KiB at most, within the object bounds, at the real limits.
    struct Case {
        const char* what;
        Json root;
        const char* reason;
    };
    // Makes a root with the given number of identical children, which keeps the text short for the
    // size of tree it describes.
    auto wide = [](const std::string& name, int children, const Json& child) {
        return Json{{"name", name}, {"children", Json::array_t(static_cast<size_t>(children), child)}};
    };
    // In the first case 2000 paths of at least 4096 bytes come to 8192000, past 4194304. In the
    // second, two children with 25001 components each make 50002, just past 50000, while the tree
    // has only three objects.
    const Case cases[] = {
        // 12 KiB of text whose object paths come to 8 MiB: each child's path starts with the root's name.
        {"a long name repeated in the path of every object below it", wide(std::string(4096, 'n'), 2000, Json::object()),
         "refused: object paths of more than 4194304 bytes in all"},
        {"many components on few objects",
         wide("Many", 2, Json{{"components", Json::array_t(25001, Json{{"type", "Text"}})}}),
         "refused: more than 50000 components"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        log.Clear();
        auto bundle = Open(Bundle("tree" + std::to_string(n++) + ".bundle3d", TemplateBundle({{"Tree", c.root.dump()}})));
        ASSERT_TRUE(bundle);
        auto load = bundle->LoadAssetAsync("Tree");
        Await(load);
        EXPECT_EQ(load->asset(), nullptr);
        EXPECT_EQ(log.entries.size(), 1u);
        EXPECT_EQ(Errors(c.reason), 1u) << FirstLine();
    }
}

TEST_F(BundleTest, JsonEntriesPastTheirBoundAreRefusedBeforeTheyAreParsed)
{
    // 9 MiB of empty lists packs to a few KiB and would parse to well over a hundred MiB.
    std::string lists = "[";
    // Each item after the first adds three bytes with its comma, so 3145728 items and the outer
    // brackets give 9437185 bytes, above the bound of 8388608.
    for (size_t i = 0; i < (9u << 20) / 3; ++i)
        lists += i ? ",[]" : "[]";
    lists += "]";
    struct Case {
        const char* what;
        // The oversized entry, which the message has to name even when the template only reaches
        // it through other files.
        std::string entry;
        std::string templateText;
    };
    // Leads from the template to a.controller and from there to a.anim, so the bound is tested at
    // each of the three files on the way.
    const std::string animator = R"({"name": "A", "components": [{"type": "Animator", "controller": "a.controller"}]})";
    const Case cases[] = {
        {"a template", "A.json", R"({"name": "A", "junk": )" + lists + "}"},
        {"a controller", "a.controller", animator},
        {"a clip", "a.anim", animator},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        log.Clear();
        Entries entries{{"bundle.json", Of(R"({"format": 1, "templates": {"A": "A.json"}})")},
                        {"A.json", Of(c.templateText)},
                        {"a.controller", Of(R"({"states": [{"name": "S", "clip": "a.anim"}]})")},
                        {"a.anim", Of(R"({"length": 1})")}};
        // Swaps the oversized text in for the controller or the clip. A.json is left out because
        // its case already carries the lists in templateText.
        for (auto& [name, bytes] : entries)
            if (name == c.entry && name != "A.json")
                bytes = Of(R"({"length": 1, "junk": )" + lists + "}");
        auto bundle = Open(Bundle("json" + std::to_string(n++) + ".bundle3d", entries));
        ASSERT_TRUE(bundle);
        auto load = bundle->LoadAssetAsync("A");
        Await(load);
        EXPECT_EQ(load->asset(), nullptr);
        EXPECT_EQ(log.entries.size(), 1u);
        EXPECT_EQ(Errors("refused: '" + c.entry + "' of "), 1u) << FirstLine();
        EXPECT_EQ(Errors("bytes, more than 8388608"), 1u) << FirstLine();
    }
}

// Checks the shell script against the engine's own reader: a folder packed by it must open and
// load without a single log line. Needs bash on the machine that runs the tests.
TEST_F(BundleTest, TheBundleScriptMakesABundleTheEngineOpens)
{
    fs::path source = folder / "source";
    WriteText(source / "bundle.json", R"({"format": 1, "templates": {"Cube": "templates/Cube.json"}})");
    WriteText(source / "templates" / "Cube.json", cubeTemplate);
    Bytes png = Png(4, 2, 200);
    WriteText(source / "textures" / "logo.png", std::string(png.begin(), png.end()));
    fs::path out = folder / "Cube_Android.bundle3d";
    // The single quotes keep a source or output path with spaces in one piece.
    std::string command = "bash " + std::string(VANTREL_SOURCE_DIR) + "/scripts/make-bundle.sh '" + source.string() +
                          "' '" + out.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    auto bundle = Open(out);
    ASSERT_TRUE(bundle);
    auto load = bundle->LoadAssetAsync("Cube");
    Await(load);
    ASSERT_NE(load->asset(), nullptr);
    EXPECT_TRUE(log.entries.empty());
}

} // namespace

// Follows a chain of references inside the archive: the template names the controller, the
// controller names its clips, and all of these paths start at the bundle's root.
TEST_F(BundleTest, AnAnimatorInABundleRunsItsControllerAndClipsFromTheBundle)
{
    auto bundle = Open(Bundle("Spin.bundle3d", {
        {"bundle.json", Of(R"({"format": 1, "templates": {"Spin": "Spin.json"}})")},
        {"Spin.json", Of(R"({"name": "Spin", "components": [{"type": "Animator", "controller": "anim/spin.controller"}]})")},
        {"anim/spin.controller", Of(R"({"parameters": [{"name": "Go", "type": "trigger"}],
            "states": [{"name": "Idle", "clip": "anim/idle.anim"}, {"name": "Turn", "clip": "anim/turn.anim"}],
            "transitions": [{"from": "Idle", "to": "Turn", "conditions": [{"parameter": "Go", "mode": "if"}]}]})")},
        {"anim/idle.anim", Of(R"({"length": 1, "wrapMode": "loop"})")},
        {"anim/turn.anim", Of(R"({"length": 2})")}}));
    ASSERT_TRUE(bundle);
    auto load = bundle->LoadAssetAsync("Spin");
    Await(load);
    ASSERT_NE(load->asset(), nullptr);
    // The bundle is gone before the copy runs, so controller and clips must have been loaded
    // together with the template.
    bundle->Unload(false);
    GameObject* copy = engine->Instantiate(*load->asset());
    auto* animator = copy->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    ASSERT_TRUE(animator->controller);
    // Finding the prefix at position 0 means that the path begins with it, which marks the
    // controller as coming from a bundle.
    EXPECT_EQ(animator->controller->path.rfind("bundle3d:", 0), 0u);
    ASSERT_TRUE(engine->RunFrames(2).ok());
    EXPECT_EQ(animator->currentStateName(), "Idle");
    // Idle loops and its transition asks for nothing but the trigger, so the state changes within
    // the next frames without waiting for the clip to end.
    animator->SetTrigger("Go");
    ASSERT_TRUE(engine->RunFrames(2).ok());
    EXPECT_EQ(animator->currentStateName(), "Turn");
}

TEST_F(BundleTest, AnAudioFileNamingOtherFilesIsRefused)
{
    // A real sound beside the working folder: a bundle's audio entry must not reach it.
    fs::create_directories(folder / "outside");
    // A genuine sound, so that following the reference would succeed; with a missing or broken
    // file the load would fail anyway and prove nothing.
    fs::copy_file(fs::path(VANTREL_SOURCE_DIR) / "sample/bundles/Math_M1/AR_M1_1/M1_1_Cube/audio/cube_sound.wav",
                  folder / "outside/secret.wav");
    struct Case {
        const char* what;
        const char* bytes;
    };
    // The entry is called a.wav each time, but the first two texts are list formats that media
    // readers may recognise by content and that point at the sound outside. The third is no sound
    // in any format.
    const Case cases[] = {
        {"a concatenation script", "ffconcat version 1.0\nfile outside/secret.wav\nduration 1\n"},
        {"a playlist", "#EXTM3U\n#EXT-X-TARGETDURATION:10\n#EXTINF:1,\noutside/secret.wav\n#EXT-X-ENDLIST\n"},
        {"plain text", "not a sound at all"},
    };
    const fs::path working = fs::current_path();
    // The paths in the lists are relative, and from this folder they do lead to the copied sound.
    fs::current_path(folder);
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        log.Clear();
        fs::path file = Bundle("sound" + std::to_string(n++) + ".bundle3d", {
            {"bundle.json", Of(R"({"format": 1, "templates": {"A": "A.json"}})")},
            {"A.json", Of(R"({"name": "A", "components": [{"type": "AudioSource", "clip": "audio/a.wav"}]})")},
            {"audio/a.wav", Of(c.bytes)}});
        EXPECT_EQ(Load(file, "A"), nullptr);
        EXPECT_EQ(log.entries.size(), 1u);
        EXPECT_EQ(Errors("'audio/a.wav'"), 1u) << FirstLine();
    }
    // The working folder belongs to the whole process, so it has to be put back for later tests.
    // The loop uses EXPECT, which carries on after a failure, so this line is still reached.
    fs::current_path(working);
}
