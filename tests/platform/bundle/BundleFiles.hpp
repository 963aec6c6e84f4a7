// Test support for content bundles: archives written with libzip, PNG images and a fixture with an
// engine, a fresh folder and the log.
#pragma once

#include "platform/bundle/bundle.hpp"
#include "platform/engine/engine.hpp"
#include "platform/core/text.hpp"

#include "../../support/AppFixture.hpp"

#include <gtest/gtest.h>
#include <png.h>
#include <zip.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace bundle_files {

namespace fs = std::filesystem;

using Bytes = std::vector<unsigned char>;
using Entries = std::vector<std::pair<std::string, Bytes>>;

// Takes the characters as they are, without a terminating zero, so the size equals the text's
// length.
inline Bytes Of(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Makes a PNG of a single gray shade with libpng's simplified interface, which needs the image
// struct zeroed and its version set before use.
inline Bytes Png(int width, int height, uint8_t shade)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_GRAY;
    // Gray takes one byte a pixel, so a 2 by 2 image is 4 bytes. The row stride of 0 passed below
    // tells libpng that the rows follow each other without padding.
    Bytes pixels(static_cast<size_t>(width * height), shade);
    png_alloc_size_t size = 0;
    // With no buffer given, this call only reports the size needed; the second one writes. The
    // second call also sets the size to the bytes really written, and the buffer is cut to that.
    EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr));
    Bytes out(size);
    EXPECT_TRUE(png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr));
    out.resize(size);
    return out;
}

// Returns nothing because the ASSERT macros need a void function. A failed one leaves this
// function only, and the caller goes on.
inline void WriteZip(const fs::path& file, const Entries& entries, bool compress = true)
{
    int error = 0;
    zip_t* zip = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(zip, nullptr);
    for (const auto& [name, bytes] : entries) {
        // libzip keeps a pointer to these bytes and reads them when the archive is closed, so the
        // entries must stay alive and unchanged until then. The final 0 leaves freeing them to
        // their owner.
        zip_source_t* source = zip_source_buffer(zip, bytes.data(), bytes.size(), 0);
        zip_int64_t index = zip_file_add(zip, name.c_str(), source, ZIP_FL_OVERWRITE);
        ASSERT_GE(index, 0) << name;
        if (!compress)
            zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    }
    // Closing is what writes the archive to disk, so a failure to write shows up here and not in
    // the loop.
    ASSERT_EQ(zip_close(zip), 0);
}

// A bundle of templates given as JSON texts, each in "templates/<name>.json".
inline Entries TemplateBundle(const std::vector<std::pair<std::string, std::string>>& templates)
{
    // The manifest entry is placed first and still empty, then filled once the loop has gathered
    // the names. A template "Cube" is listed as "templates/Cube.json", the same path its entry is
    // stored under.
    engine::Json names = engine::Json::object();
    Entries entries{{"bundle.json", {}}};
    for (const auto& [name, json] : templates) {
        names[name] = "templates/" + name + ".json";
        entries.push_back({"templates/" + name + ".json", Of(json)});
    }
    entries[0].second = Of(engine::Json{{"format", 1}, {"templates", names}}.dump());
    return entries;
}

class BundleFixture : public testing::Test {
protected:
    void SetUp() override { Start({}); }
    void TearDown() override
    {
        // The engine goes before the folder its bundles were read from. The error code keeps a
        // failed removal from throwing out of the teardown.
        engine.reset();
        std::error_code ec;
        fs::remove_all(folder, ec);
    }

    void Start(std::map<std::string, std::string> settings, const fs::path& project = {})
    {
        // The running engine is destroyed before the next is made; a plain assignment would build
        // the new one while the old still lived. A test can thus call this again to restart with
        // other settings or a project.
        engine.reset();
        engine::EngineOptions options;
        options.settings = std::move(settings);
        options.projectRoot = project;
        engine = std::make_unique<engine::Engine>(options);
    }
    fs::path Bundle(const std::string& name, const Entries& entries, bool compress = true)
    {
        fs::path file = folder / name;
        WriteZip(file, entries, compress);
        return file;
    }
    // Runs frames until the request is done; the number of frames it took.
    template <typename Request>
    int Await(const Request& request, int limit = 1000)
    {
        // A request that is already done takes 0 frames. The limit turns one that never ends into
        // a failed check instead of a hang.
        int frames = 0;
        while (!request->isDone() && frames < limit) {
            EXPECT_TRUE(engine->Step().ok());
            ++frames;
        }
        EXPECT_TRUE(request->isDone()) << "never done";
        return frames;
    }
    // Gives null when the bundle was refused, which the caller has to check.
    std::shared_ptr<engine::AssetBundle> Open(const fs::path& file)
    {
        auto request = engine::AssetBundle::LoadFromFileAsync(file.string());
        Await(request);
        return request->assetBundle();
    }
    // Opens a bundle and loads one template from it: the template, or none.
    engine::GameObject* Load(const fs::path& file, const std::string& name)
    {
        auto bundle = Open(file);
        if (!bundle)
            return nullptr;
        auto load = bundle->LoadAssetAsync(name);
        Await(load);
        // Keeps the request alive for the rest of the test, while the caller gets only a plain
        // pointer from it.
        loads.push_back(load);
        return load->asset();
    }
    size_t Errors(const std::string& text) const
    {
        size_t n = 0;
        // Each comparison counts as 0 or 1, so the sum is the number of error entries containing
        // the text; entries of other levels are left out.
        for (const auto& e : log.entries)
            n += e.level == engine::LogLevel::Error && e.text.find(text) != std::string::npos;
        return n;
    }
    std::string FirstLine() const { return log.entries.empty() ? "" : log.entries[0].text; }

    fs::path folder = testing_support::FreshFolder("vantrel-bundles");
    std::unique_ptr<engine::Engine> engine;
    // Exists before SetUp makes the first engine and outlives the last, which TearDown resets
    // before the members are destroyed.
    engine::MemoryLogSink log;
    std::vector<std::shared_ptr<engine::AssetBundleRequest>> loads;
};

} // namespace bundle_files
