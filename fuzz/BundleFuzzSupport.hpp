// Shared by the content-bundle fuzz targets: one engine for the whole run, a bundle file in a
// fresh folder, and the path every input takes, the one the AR screen takes with a downloaded
// bundle: open it, build each of its templates, put a copy in the world for a few frames, then
// drop everything. A request that is not done within a few frames is a hang and aborts.
#pragma once

#include "platform/bundle/bundle.hpp"
#include "platform/engine/engine.hpp"
#include "platform/core/object.hpp"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

namespace bundle_fuzz {

namespace fs = std::filesystem;

struct World {
    World()
    {
        folder = fs::temp_directory_path() / ("vantrel-bundle-fuzz-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        file = folder / "Fuzz_Android.bundle3d";
        engine::EngineOptions options;
        options.dataRoot = folder / "data";
        engine = std::make_unique<engine::Engine>(options);
        // A fuzz input may declare up to the real bounds; these keep one input's memory within
        // what libFuzzer allows a run while leaving every check in place.
        auto& limits = engine->bundles().limits;
        limits.maxEntryBytes = 16ull << 20;
        limits.maxTotalBytes = 64ull << 20;
        limits.maxImagePixels = 1024ull * 1024ull;
    }
    fs::path folder;
    fs::path file;
    std::unique_ptr<engine::Engine> engine;
};

inline World& TheWorld()
{
    static World world;
    return world;
}

template <typename Request>
void Await(World& world, const Request& request)
{
    for (int frame = 0; frame < 16 && !request->isDone(); ++frame)
        (void)world.engine->Step();
    if (!request->isDone())
        std::abort(); // a request that never ends
}

inline void OpenAndBuild(std::string_view bytes)
{
    World& world = TheWorld();
    {
        std::ofstream out(world.file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    auto open = engine::AssetBundle::LoadFromFileAsync(world.file.string());
    Await(world, open);
    auto bundle = open->assetBundle();
    if (!bundle)
        return;
    for (const auto& name : bundle->GetAllAssetNames()) {
        auto load = bundle->LoadAssetAsync(name);
        Await(world, load);
        if (engine::GameObject* made = load->asset()) {
            engine::GameObject* copy = world.engine->Instantiate(*made);
            (void)world.engine->RunFrames(3);
            if (copy)
                world.engine->Destroy(copy);
            (void)world.engine->Step();
        }
    }
    bundle->Unload(true);
}

} // namespace bundle_fuzz
