// Content bundles: ".bundle3d" files holding named object templates and the asset files they use.
//
// A bundle is a zip archive (see FORMAT.md beside this file): a manifest "bundle.json", the
// templates as scene-style JSON and the assets (PNG textures, audio, animation data). Opening is
// asynchronous: `AssetBundle::LoadFromFileAsync` returns a request, and the engine's bundle pump,
// which runs once per frame just before routines resume, reads the next slice of the file (the run
// setting `bundle.slice`, in bytes) until it has read the whole file, then has libzip read the
// archive from the file itself (nothing of the file stays in memory but what is taken out of it). A routine polls the request or waits with `co_await WaitUntil{[&]{ return r->isDone(); }}`.
//
// Loading a template (`LoadAssetAsync`) builds it in the next pump into objects that are not in
// the world; the caller instantiates them. Their assets come from the bundle's own files and stay
// shared with every copy, also after `Unload(false)` dropped the file data.
//
// A field of a template may name another template of the same bundle ({"template": "Cell"}): an
// object that the content copies (a table cell, a target, a brush mark). That template is built
// with the same checks, once per bundle, and kept by the engine out of the world
// (`Lifecycle::KeepTemplate`): never shown, running no hook, not destroyed with the content that
// copies it, copied by `Instantiate` like any object. Every copy of the content names the same
// kept template. It is dropped when the scene changes or at `Unload(true)`; a field naming it then
// reads none.
//
// Bundles are downloaded files, so the archive is checked before anything is extracted: the file
// size, the number of entries, each entry's name and uncompressed size and the sum of the sizes,
// and the bytes actually extracted are counted against the same caps. A bundle that breaks a
// bound, a missing or unreadable file and a file that is not a bundle all end the opening without
// a bundle and with one log line naming the file and the reason.
#pragma once

#include "platform/core/asset.hpp"
#include "platform/core/object.hpp"
#include "platform/core/result.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AssetBundle;
class AssetBundles;
struct BundleArchive;

// What a load has built so far, against the bounds of one template.
struct TreeCounts {
    uint64_t objects = 0;
    uint64_t components = 0;
    uint64_t pathBytes = 0;
};

struct BundleLimits {
    uint64_t maxFileBytes = 512ull << 20;  // the bundle file itself
    uint64_t maxEntries = 4096;
    uint64_t maxEntryBytes = 128ull << 20; // one entry, uncompressed
    uint64_t maxTotalBytes = 1024ull << 20; // all entries, uncompressed
    uint64_t maxManifestBytes = 1ull << 20;
    uint64_t maxDataBytes = 8ull << 20;    // a template, clip or controller (JSON, which parses to many times its size)
    int maxTreeDepth = 64;                 // of a template's object tree
    uint64_t maxObjects = 20000;           // in one template, with the templates it names
    uint64_t maxComponents = 50000;        // in the same, on all their objects
    uint64_t maxPathBytes = 4ull << 20;    // the paths of their objects, summed
    uint64_t maxImagePixels = 8192ull * 8192ull;
    uint64_t maxDecodedBytes = 1024ull << 20; // the pixels of all textures decoded from one bundle
};

// An asset file taken from a bundle: its bytes as stored. Its `path` is "bundle3d:<id>/<entry>",
// which names this very asset for as long as something holds it.
class BundleAsset : public Asset {
public:
    std::string bundleFile;
    std::string entry;
    std::vector<unsigned char> bytes;
};

class AssetBundleCreateRequest {
public:
    bool isDone() const { return done_; }
    // Bytes read so far over the file's size.
    float progress() const { return progress_; }
    // The bundle once done; none when the opening failed.
    std::shared_ptr<AssetBundle> assetBundle() const { return bundle_; }
    const std::string& path() const { return path_; }

private:
    friend class AssetBundles;
    friend class AssetBundle;
    std::string path_;
    bool started_ = false;
    bool done_ = false;
    float progress_ = 0;
    uint64_t size_ = 0;
    uint64_t read_ = 0;
    struct CloseFile {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::unique_ptr<std::FILE, CloseFile> file_;
    std::shared_ptr<AssetBundle> bundle_;
};

class AssetBundleRequest {
public:
    bool isDone() const { return done_; }
    float progress() const { return done_ ? 1.0f : 0.0f; }
    // The template, built but not in the world; none when the load failed.
    GameObject* asset() const { return asset_.get(); }
    const std::string& name() const { return name_; }

private:
    friend class AssetBundles;
    friend class AssetBundle;
    std::string name_;
    std::shared_ptr<AssetBundle> bundle_;
    bool done_ = false;
    std::unique_ptr<GameObject> asset_;
};

class AssetBundle : public std::enable_shared_from_this<AssetBundle> {
public:
    ~AssetBundle();

    // Starts opening the bundle file; the running engine's bundle pump reads it.
    static std::shared_ptr<AssetBundleCreateRequest> LoadFromFileAsync(const std::string& path);

    // Starts building the template `name`; it is done at the next pump.
    std::shared_ptr<AssetBundleRequest> LoadAssetAsync(const std::string& name);
    // Drops the file data; templates and assets already made stay, unless `unloadAllLoadedObjects`,
    // which also drops the templates the load requests hold (objects made from them stay).
    void Unload(bool unloadAllLoadedObjects);

    const std::string& file() const { return file_; }
    bool loaded() const { return archive_ != nullptr; }
    // The template names of the manifest, in name order.
    std::vector<std::string> GetAllAssetNames() const;

private:
    friend class AssetBundles;
    AssetBundle() = default;

    // One load: the templates being built (a template naming one of them would never end) and
    // the objects counted so far over the template and the ones it names.
    struct Build {
        std::vector<std::string> building;
        TreeCounts counted;
    };

    // Takes the open file over, whatever the outcome.
    Result<void> Open(std::FILE* file, uint64_t size, const BundleLimits& limits);
    Result<std::unique_ptr<GameObject>> BuildTemplate(const std::string& name, Build& build);
    // The template `name` built once and kept out of the world for copies, for as long as the
    // engine keeps it (bundle.hpp's header tells how long).
    Result<GameObject*> NamedTemplate(const std::string& name, Build& build);
    Result<std::shared_ptr<Asset>> LoadFile(const std::string& entry);
    // The entry's bytes; refused when its size is past `maxBytes` or the bundle's bounds.
    Result<std::vector<unsigned char>> Extract(const std::string& entry, uint64_t maxBytes = UINT64_MAX);

    std::string file_;
    uint64_t id_ = 0;
    BundleLimits limits_;
    std::unique_ptr<BundleArchive> archive_;
    std::map<std::string, std::string> templates_; // name -> entry
    std::map<std::string, std::shared_ptr<Asset>> assets_;
    std::map<std::string, Ref<GameObject>> named_; // templates named by others, kept out of the world
    std::vector<std::weak_ptr<AssetBundleRequest>> loads_;
    uint64_t extracted_ = 0;
    uint64_t decoded_ = 0; // bytes of texture pixels decoded
};

// The bundle requests of one engine, advanced once per frame.
class AssetBundles {
public:
    // Reads the run setting `bundle.slice` (bytes read per frame and open request; default 4 MiB).
    explicit AssetBundles(const std::map<std::string, std::string>& settings);
    static AssetBundles& Current();

    void Pump();

    uint64_t sliceBytes() const { return slice_; }
    BundleLimits limits;

    // A request is first advanced by the pump of the frame after the one it was made in, so that
    // whoever made it sees its state before the first slice once, then once after each frame.
    void Add(std::shared_ptr<AssetBundleCreateRequest> request);
    void Add(std::shared_ptr<AssetBundleRequest> request);

private:
    template <typename Request>
    struct Pending {
        std::shared_ptr<Request> request;
        long long madeInFrame;
    };
    void Advance(AssetBundleCreateRequest& request);
    void Advance(AssetBundleRequest& request);

    uint64_t slice_ = 4ull << 20;
    std::vector<Pending<AssetBundleCreateRequest>> opens_;
    std::vector<Pending<AssetBundleRequest>> loads_;
};

} // namespace engine
