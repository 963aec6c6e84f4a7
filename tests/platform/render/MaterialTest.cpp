/*
 * Checks PNG decoding, how renderers share materials or get an instance of their own, and how
 * scene data names materials. A renderer draws in its shared material until material() is first
 * called; from then on it draws in a private copy until a shared material is set again. TinyPng
 * supplies the image both for the decoder test and for the texture file that a scene loads.
 */
#include "platform/render/material.hpp"
#include "platform/render/renderer.hpp"
#include "platform/render/texture.hpp"

#include "platform/engine/engine.hpp"
#include "platform/core/scene_data.hpp"

#include "../../support/AppFixture.hpp"

#include <png.h>

#include <gtest/gtest.h>

using namespace engine;
using testing_support::AppHarness;
using testing_support::TempProject;

namespace {

// A 2x2 PNG: red and green on the top row, blue and clear white on the bottom one.
std::string TinyPng()
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = 2;
    image.height = 2;
    image.format = PNG_FORMAT_RGBA;
    // Four bytes a pixel, red, green, blue, alpha, with the top row first, as PNG stores it.
    const unsigned char rows[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 0};
    png_alloc_size_t size = 0;
    // With no buffer given, libpng only works out how many bytes are needed and puts that in size;
    // the second call does the writing.
    png_image_write_to_memory(&image, nullptr, &size, 0, rows, 0, nullptr);
    std::string bytes(size, '\0');
    EXPECT_TRUE(png_image_write_to_memory(&image, bytes.data(), &size, 0, rows, 0, nullptr));
    // The second call sets size to the bytes really written, so the string is cut to match.
    bytes.resize(size);
    return bytes;
}

TEST(Texture2D, PngFilesDecodeWithTheirRowsFromTheBottomUp)
{
    auto texture = ReadPngFromBytes(TinyPng());
    ASSERT_TRUE(texture.ok()) << texture.error().message;
    EXPECT_EQ((*texture)->width(), 2);
    EXPECT_EQ((*texture)->height(), 2);
    // Row 0 of a texture is the bottom one, so (0, 0) is the blue pixel, third in the file, and
    // the red one is at (0, 1).
    Color bottomLeft = (*texture)->GetPixel(0, 0);
    EXPECT_EQ(bottomLeft.b, 1);
    EXPECT_EQ(bottomLeft.r, 0);
    Color topLeft = (*texture)->GetPixel(0, 1);
    EXPECT_EQ(topLeft.r, 1);
    EXPECT_EQ((*texture)->GetPixel(1, 0).a, 0);
    // Reading outside the 2x2 picture gives a clear colour instead of failing.
    EXPECT_EQ((*texture)->GetPixel(5, 5).a, 0);
    // The last text is cut at 30 bytes, after the 8-byte signature but inside the 25-byte header
    // chunk, so a good signature alone must not be enough.
    for (std::string bad : {std::string(), std::string("not a png"), TinyPng().substr(0, 30)})
        EXPECT_FALSE(ReadPngFromBytes(bad).ok());
}

class RendererTest : public testing::Test {
protected:
    Engine engine_;
};

TEST_F(RendererTest, TheMaterialInstanceIsMadeOnceAndLeavesTheSharedOneAlone)
{
    auto shared = std::make_shared<Material>();
    shared->name = "Paper";
    shared->color = {0.5f, 0.5f, 0.5f, 1};
    auto* a = engine_.CreateGameObject("A")->AddComponent<MeshRenderer>();
    auto* b = engine_.CreateGameObject("B")->AddComponent<MeshRenderer>();
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);
    EXPECT_FALSE(a->hasMaterialInstance());
    EXPECT_EQ(a->drawnMaterial(), shared);

    // The first call copies the shared material, and later calls return that same copy. Because it
    // creates the copy, code that only wants to look should use drawnMaterial().
    std::shared_ptr<Material> instance = a->material();
    EXPECT_NE(instance, shared);
    EXPECT_EQ(a->material(), instance);
    EXPECT_EQ(instance->name, "Paper (Instance)");
    EXPECT_FLOAT_EQ(instance->color.r, 0.5f);
    instance->color = {1, 0, 0, 1};
    instance->mainTexture = std::make_shared<Texture2D>(4, 4);
    // Colour and texture are changed on the copy alone; otherwise b, which uses the same shared
    // material, would change with it.
    EXPECT_FLOAT_EQ(shared->color.r, 0.5f);
    EXPECT_EQ(shared->mainTexture, nullptr);
    EXPECT_EQ(a->sharedMaterial(), shared);
    EXPECT_EQ(a->drawnMaterial(), instance);
    EXPECT_EQ(b->drawnMaterial(), shared);
    // A new shared material drops the instance.
    a->SetSharedMaterial(shared);
    // The instance goes even though the material set is the one already shared, so changes made
    // through material() are lost here.
    EXPECT_FALSE(a->hasMaterialInstance());
}

TEST(Renderer, ScenesNameMaterialsByFileOrInline)
{
    TempProject project;
    project.File("assets/textures/tiny.png", TinyPng());
    project.File("assets/materials/paper.mat", R"({"color": [0.25, 0.5, 1, 1], "shader": "Unlit/Texture"})");
    project.Scene("AR", R"([
        {"name": "Page", "components": [{"type": "MeshRenderer", "sharedMaterial": "assets/materials/paper.mat"}]},
        {"name": "Screen", "components": [{"type": "MeshRenderer",
            "sharedMaterial": {"name": "Screen", "color": [1, 1, 1, 1], "mainTexture": "assets/textures/tiny.png"}}]}])");
    // The files have to be in the project before the scene is loaded, as the scene refers to them
    // by path.
    AppHarness app(project);
    app.Load("AR");
    // Asking for the base type Renderer finds the MeshRenderer.
    auto* page = app.Find("Page")->GetComponent<Renderer>();
    ASSERT_NE(page->sharedMaterial(), nullptr);
    EXPECT_EQ(page->sharedMaterial()->shader, "Unlit/Texture");
    EXPECT_FLOAT_EQ(page->sharedMaterial()->color.g, 0.5f);
    auto* screen = app.Find("Screen")->GetComponent<MeshRenderer>();
    ASSERT_NE(screen->sharedMaterial()->mainTexture, nullptr);
    EXPECT_EQ(screen->sharedMaterial()->mainTexture->width(), 2);
    // A copy shares the shared material of the original.
    GameObject* copy = app.engine->Instantiate(*app.Find("Page"));
    // The pointers are compared, so the copy holds the very same material and a change to it shows
    // on both objects.
    EXPECT_EQ(copy->GetComponent<Renderer>()->sharedMaterial(), page->sharedMaterial());
    GameObject* screenCopy = app.engine->Instantiate(*app.Find("Screen"));
    EXPECT_EQ(screenCopy->GetComponent<Renderer>()->sharedMaterial()->mainTexture, screen->sharedMaterial()->mainTexture);
}

} // namespace

TEST_F(RendererTest, a_renderer_reads_as_the_colour_and_texture_it_draws_in)
{
    auto* renderer = engine_.CreateGameObject("Face")->AddComponent<MeshRenderer>();
    auto read = [&](const char* name) {
        auto value = ReadMemberValue(*renderer, name);
        EXPECT_TRUE(value.ok()) << name;
        return value.ok() ? *value : Json();
    };
    // Without a material: white, and no texture.
    EXPECT_EQ(read("color"), Json::parse("[1, 1, 1, 1]"));
    // No texture reads as null and not as an error, so a caller can tell the two apart.
    EXPECT_TRUE(read("mainTexture").is_null());

    auto shared = std::make_shared<Material>();
    shared->color = {0.25f, 0.5f, 0.75f, 1};
    shared->mainTexture = std::make_shared<Texture2D>(2, 2);
    shared->mainTexture->path = "textures/paper.png";
    renderer->SetSharedMaterial(shared);
    EXPECT_EQ(read("color"), Json::parse("[0.25, 0.5, 0.75, 1]"));
    // A texture reads as its path, not as its pixels.
    EXPECT_EQ(read("mainTexture"), "textures/paper.png");
    // Reading has to go through the drawn material; going through material() would create an
    // instance as a side effect.
    EXPECT_FALSE(renderer->hasMaterialInstance()) << "reading makes no instance";

    // A change through the renderer's own material is what reads.
    renderer->material()->color = {1, 0, 0, 1};
    EXPECT_EQ(read("color"), Json::parse("[1, 0, 0, 1]"));
    // The red went to the instance, so the shared material keeps its 0.25.
    EXPECT_FLOAT_EQ(shared->color.r, 0.25f);
}
