#include "platform/bundle/bundle.hpp"

#include "platform/animation/clip.hpp"
#include "platform/animation/controller.hpp"
#include "platform/bundle/policy.hpp"

#include "platform/engine/engine.hpp"
#include "platform/core/scene_data.hpp"
#include "platform/core/shared_library.hpp"
#include "platform/core/text.hpp"
#include "platform/media/audio.hpp"
#include "platform/render/texture.hpp"

#include <zip.h>

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <set>
#include <span>

namespace engine {

namespace fs = std::filesystem;

namespace {

// libzip, and OpenSSL's libcrypto that it brings for encrypted archives, would be mapped at every
// start-up, also of a run that opens no bundle. It is loaded by its soname at the first opening,
// and every call goes through this table. The soname's number is the library's interface version,
// not the release number in the headers.
#define VANTREL_LIBZIP_CALLS(X) \
    X(zip, zip_discard) \
    X(zip, zip_error_code_zip) \
    X(zip, zip_error_fini) \
    X(zip, zip_error_init) \
    X(zip, zip_error_strerror) \
    X(zip, zip_fclose) \
    X(zip, zip_file_strerror) \
    X(zip, zip_fopen_index) \
    X(zip, zip_fread) \
    X(zip, zip_get_num_entries) \
    X(zip, zip_open_from_source) \
    X(zip, zip_source_filep_create) \
    X(zip, zip_source_free) \
    X(zip, zip_stat_index) \
    X(zip, zip_stat_init) \
    X(zip, zip_strerror)

VANTREL_LIBRARY_CALLS(Libzip, VANTREL_LIBZIP_CALLS);

// The calls, once libzip is loaded; none before (no archive exists then).
const Libzip* libzip = nullptr;

// Loads libzip if need be and points `libzip` at it; false when it is missing, and every bundle then
// fails to open.
bool UseLibzip()
{
    libzip = LoadLibraryCalls<Libzip>({{"zip", "libzip.so.4"}},
                                      {"AssetBundle: libzip", "content bundles cannot be opened"}, nullptr);
    return libzip != nullptr;
}

} // namespace

// The archive, read by libzip from the bundle file itself: nothing of the file is copied into
// memory but the entries taken out of it. libzip owns the open file and closes it with the archive.
// A file cut short or rewritten after the opening fails the reads of its entries, which are checked
// against their checksums, and such a failure ends that load with its log line.
struct BundleArchive {
    zip_t* zip = nullptr;
    std::map<std::string, zip_uint64_t> entries; // name -> index, files only

    ~BundleArchive()
    {
        if (zip)
            libzip->zip_discard(zip);
    }
};

namespace {

constexpr const char* scheme = "bundle3d";
constexpr const char* manifestName = "bundle.json";

std::atomic<uint64_t> nextBundleId{1};

// Assets of every bundle by their scheme path, kept for as long as something else holds them.
std::map<std::string, std::weak_ptr<Asset>>& LiveAssets()
{
    static std::map<std::string, std::weak_ptr<Asset>> live;
    return live;
}

const bool schemeRegistered = [] {
    RegisterAssetScheme(scheme, [](const std::string& path) -> Result<std::shared_ptr<Asset>> {
        auto& live = LiveAssets();
        if (auto it = live.find(path); it != live.end())
            if (auto asset = it->second.lock())
                return asset;
        return MakeError("bundle asset '" + path + "' is gone");
    });
    return true;
}();

void Remember(const std::shared_ptr<Asset>& asset)
{
    auto& live = LiveAssets();
    std::erase_if(live, [](const auto& entry) { return entry.second.expired(); });
    live[asset->path] = asset;
}

// A name inside the archive: relative, "/"-separated, no "." or ".." parts, no backslash (a
// separator elsewhere), no drive letter, no control characters.
bool IsSafeEntryName(const std::string& name)
{
    if (name.empty() || name.size() > 1024 || name.front() == '/' || name.find('\\') != std::string::npos)
        return false;
    for (char c : name)
        if (static_cast<unsigned char>(c) < 0x20)
            return false;
    if (name.size() >= 2 && name[1] == ':')
        return false;
    std::string_view body(name);
    if (body.back() == '/')
        body.remove_suffix(1); // a folder entry
    for (const auto& part : Split(body, '/'))
        if (part.empty() || part == "." || part == "..")
            return false;
    return true;
}

bool IsPlainName(const std::string& name)
{
    return IsSafeEntryName(name) && name.find('/') == std::string::npos;
}

std::optional<uint64_t> ParseSize(const std::string& text)
{
    uint64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

uint32_t BigEndian32(const unsigned char* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// The number of pixels of a PNG from its header, so that a texture too large to decode is refused
// before anything decodes it.
Result<uint64_t> PngPixels(std::string_view b, const std::string& entry, uint64_t maxPixels)
{
    static const char signature[8] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};
    if (b.size() < 24 || b.substr(0, 8) != std::string_view(signature, 8) || b.substr(12, 4) != "IHDR")
        return MakeError("'" + entry + "' is not a PNG image");
    const auto* p = reinterpret_cast<const unsigned char*>(b.data());
    uint32_t w = BigEndian32(p + 16), h = BigEndian32(p + 20);
    if (w == 0 || h == 0 || uint64_t(w) * h > maxPixels)
        return MakeError("image '" + entry + "' of " + std::to_string(w) + "x" + std::to_string(h) +
                         " pixels is too large");
    return uint64_t(w) * h;
}

uint32_t LittleEndian(const unsigned char* p, int bytes)
{
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

uint64_t LittleEndian64(const unsigned char* p)
{
    return uint64_t(LittleEndian(p, 4)) | (uint64_t(LittleEndian(p + 4, 4)) << 32);
}

// `length` bytes of the file from `offset`; none when the file holds fewer.
std::optional<std::vector<unsigned char>> ReadAt(int fd, uint64_t offset, uint64_t length)
{
    std::vector<unsigned char> bytes(static_cast<size_t>(length));
    size_t got = 0;
    while (got < bytes.size()) {
        ssize_t n = pread(fd, bytes.data() + got, bytes.size() - got, static_cast<off_t>(offset + got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return std::nullopt;
        got += static_cast<size_t>(n);
    }
    return bytes;
}

// The raw names of the central directory of the file's `n` bytes, in directory order, or none when
// the directory cannot be walked. The directory is read from the file's end; libzip reads the same
// directory first, and any damage it let pass is left to it.
std::optional<std::vector<std::string>> RawEntryNames(int fd, uint64_t n)
{
    if (n < 22)
        return std::nullopt;
    // The end record lies within its own size and the longest comment of the end, the zip64
    // locator just before it.
    const uint64_t tailStart = n - std::min<uint64_t>(n, 22 + 65535 + 20);
    auto tail = ReadAt(fd, tailStart, n - tailStart);
    if (!tail)
        return std::nullopt;
    const size_t t = tail->size();
    size_t eocd = std::string::npos;
    for (size_t at = t - 22 + 1; at-- > 0 && t - at <= 22 + 65535;)
        if (LittleEndian(&(*tail)[at], 4) == 0x06054b50) {
            eocd = at;
            break;
        }
    if (eocd == std::string::npos)
        return std::nullopt;
    uint64_t count = LittleEndian(&(*tail)[eocd + 10], 2);
    uint64_t size = LittleEndian(&(*tail)[eocd + 12], 4);
    uint64_t offset = LittleEndian(&(*tail)[eocd + 16], 4);
    if ((count == 0xffff || size == 0xffffffff || offset == 0xffffffff) && eocd >= 20 &&
        LittleEndian(&(*tail)[eocd - 20], 4) == 0x07064b50) {
        uint64_t zip64 = LittleEndian64(&(*tail)[eocd - 20 + 8]);
        if (zip64 > n || n - zip64 < 56)
            return std::nullopt;
        auto record = ReadAt(fd, zip64, 56);
        if (!record || LittleEndian(record->data(), 4) != 0x06064b50)
            return std::nullopt;
        count = LittleEndian64(&(*record)[32]);
        size = LittleEndian64(&(*record)[40]);
        offset = LittleEndian64(&(*record)[48]);
    }
    if (offset > n)
        return std::nullopt;
    auto directory = ReadAt(fd, offset, std::min(size, n - offset));
    if (!directory)
        return std::nullopt;
    const std::vector<unsigned char>& data = *directory;
    const uint64_t d = data.size();
    std::vector<std::string> names;
    uint64_t at = 0;
    for (uint64_t i = 0; i < count; ++i) {
        if (at > d || d - at < 46 || LittleEndian(&data[at], 4) != 0x02014b50)
            return std::nullopt;
        uint64_t nameLength = LittleEndian(&data[at + 28], 2);
        uint64_t extra = LittleEndian(&data[at + 30], 2);
        uint64_t comment = LittleEndian(&data[at + 32], 2);
        if (d - at - 46 < nameLength)
            return std::nullopt;
        names.emplace_back(reinterpret_cast<const char*>(&data[at + 46]), static_cast<size_t>(nameLength));
        at += 46 + nameLength + extra + comment;
    }
    return names;
}

// libzip hands out entry names as C strings, so a name with a NUL byte would reach us cut short
// ("evil\0.png" as "evil"): the raw names are looked at once.
bool RawNamesHoldNul(int fd, uint64_t n)
{
    auto names = RawEntryNames(fd, n);
    return names && std::any_of(names->begin(), names->end(),
                                [](const std::string& name) { return name.find('\0') != std::string::npos; });
}

// libzip refuses a directory holding a name twice with its own "File already exists", which
// names no file; the bundle's refusal says which entry it is.
Error NamedTwice(int fd, uint64_t n)
{
    if (auto names = RawEntryNames(fd, n)) {
        std::set<std::string_view> seen;
        for (const std::string& name : *names)
            if (!seen.insert(name).second)
                return MakeError("refused: entry '" + name + "' appears twice");
    }
    return MakeError("refused: two entries have the same name");
}

// Depth, object and component counts and the length of the object paths of a template before it
// is built, added to `counted`: a template and the templates it names are bounded together. The
// checks and the builder name every object by its path from the root, so a long name near the
// root is repeated in the path of every object below it: the paths are bounded in all, not only
// the text they come from.
Result<void> CheckTree(const Json& object, const BundleLimits& limits, TreeCounts& counted)
{
    struct Node {
        const Json* data;
        int depth;
        uint64_t parentPath; // the length of the parent's path, 0 at the root
    };
    std::vector<Node> stack{{&object, 1, 0}};
    uint64_t& count = counted.objects;
    uint64_t& components = counted.components;
    uint64_t& pathBytes = counted.pathBytes;
    while (!stack.empty()) {
        auto [node, depth, parentPath] = stack.back();
        stack.pop_back();
        if (++count > limits.maxObjects)
            return MakeError("more than " + std::to_string(limits.maxObjects) + " objects");
        if (depth > limits.maxTreeDepth)
            return MakeError("objects nested deeper than " + std::to_string(limits.maxTreeDepth));
        uint64_t name = std::string_view("GameObject").size();
        if (node->is_object())
            if (auto it = node->find("name"); it != node->end() && it->is_string())
                name = it->get_ref<const std::string&>().size();
        uint64_t path = parentPath == 0 ? name : parentPath + 1 + name;
        pathBytes += path;
        if (pathBytes > limits.maxPathBytes)
            return MakeError("object paths of more than " + std::to_string(limits.maxPathBytes) + " bytes in all");
        if (!node->is_object())
            continue; // the builder refuses it
        if (auto it = node->find("components"); it != node->end() && it->is_array())
            if ((components += it->size()) > limits.maxComponents)
                return MakeError("more than " + std::to_string(limits.maxComponents) + " components");
        if (auto it = node->find("children"); it != node->end() && it->is_array())
            for (const auto& child : *it)
                stack.push_back({&child, depth + 1, std::max<uint64_t>(path, 1)});
    }
    return {};
}

} // namespace

// ---- The bundle --------------------------------------------------------------------------------

AssetBundle::~AssetBundle() = default;

std::shared_ptr<AssetBundleCreateRequest> AssetBundle::LoadFromFileAsync(const std::string& path)
{
    auto request = std::make_shared<AssetBundleCreateRequest>();
    request->path_ = path;
    AssetBundles::Current().Add(request);
    return request;
}

Result<void> AssetBundle::Open(std::FILE* file, uint64_t size, const BundleLimits& limits)
{
    limits_ = limits;
    if (!UseLibzip()) {
        std::fclose(file);
        return MakeError("cannot be read (libzip is missing)");
    }
    auto archive = std::make_unique<BundleArchive>();
    const int fd = fileno(file);
    zip_error_t error;
    libzip->zip_error_init(&error);
    // The source takes the file over (and closes it) once it is made; until then it is ours.
    zip_source_t* source = libzip->zip_source_filep_create(file, 0, static_cast<zip_int64_t>(size), &error);
    if (!source) {
        std::fclose(file);
        std::string why = libzip->zip_error_strerror(&error);
        libzip->zip_error_fini(&error);
        return MakeError("cannot be read (" + why + ")");
    }
    archive->zip = libzip->zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!archive->zip) {
        std::string why = libzip->zip_error_strerror(&error);
        const bool twice = libzip->zip_error_code_zip(&error) == ZIP_ER_EXISTS;
        // The source still holds the file here: its directory is read before the source goes.
        Error refusal = !twice                    ? MakeError("not a bundle archive (" + why + ")")
                        : RawNamesHoldNul(fd, size) ? MakeError("refused: an entry name holds a NUL byte")
                                                    : NamedTwice(fd, size);
        libzip->zip_source_free(source);
        libzip->zip_error_fini(&error);
        return refusal;
    }
    libzip->zip_error_fini(&error);
    if (RawNamesHoldNul(fd, size))
        return MakeError("refused: an entry name holds a NUL byte");

    zip_int64_t count = libzip->zip_get_num_entries(archive->zip, 0);
    if (count < 0 || static_cast<uint64_t>(count) > limits.maxEntries)
        return MakeError("refused: " + std::to_string(count) + " entries, more than " +
                         std::to_string(limits.maxEntries));
    uint64_t total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        libzip->zip_stat_init(&st);
        if (libzip->zip_stat_index(archive->zip, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW, &st) != 0 || !st.name ||
            !(st.valid & ZIP_STAT_SIZE))
            return MakeError("not a bundle archive (entry " + std::to_string(i) + " cannot be read)");
        std::string name = st.name;
        if (!IsSafeEntryName(name))
            return MakeError("refused: entry name '" + name + "' leaves the bundle or is not a plain path");
        if (st.size > limits.maxEntryBytes)
            return MakeError("refused: entry '" + name + "' of " + std::to_string(st.size) + " bytes, more than " +
                             std::to_string(limits.maxEntryBytes));
        total += st.size;
        if (total > limits.maxTotalBytes)
            return MakeError("refused: entries of more than " + std::to_string(limits.maxTotalBytes) +
                             " bytes in all");
        if (name.back() == '/')
            continue;
        if (!archive->entries.emplace(name, static_cast<zip_uint64_t>(i)).second)
            return MakeError("refused: entry '" + name + "' appears twice");
    }
    archive_ = std::move(archive);

    auto manifestEntry = archive_->entries.find(manifestName);
    if (manifestEntry == archive_->entries.end())
        return MakeError("not a bundle: no bundle.json");
    auto manifestBytes = Extract(manifestName);
    if (!manifestBytes)
        return manifestBytes.error();
    if (manifestBytes->size() > limits.maxManifestBytes)
        return MakeError("refused: bundle.json of more than " + std::to_string(limits.maxManifestBytes) + " bytes");
    auto parsedManifest = ParseDataText(
        std::string_view(reinterpret_cast<const char*>(manifestBytes->data()), manifestBytes->size()), "bundle.json");
    if (!parsedManifest)
        return parsedManifest.error();
    Json manifest = std::move(*parsedManifest);
    if (!manifest.is_object())
        return MakeError("bundle.json: not a JSON object");
    if (!manifest.contains("format") || manifest["format"] != 1)
        return MakeError("bundle.json: expected \"format\": 1");
    if (!manifest.contains("templates") || !manifest["templates"].is_object())
        return MakeError("bundle.json: expected \"templates\": {name: file}");
    for (auto it = manifest["templates"].begin(); it != manifest["templates"].end(); ++it) {
        if (!IsPlainName(it.key()))
            return MakeError("refused: template name '" + it.key() + "' is not a plain name");
        if (!it.value().is_string() || !archive_->entries.contains(it.value().get<std::string>()))
            return MakeError("bundle.json: template '" + it.key() + "' names no file of the bundle");
        templates_[it.key()] = it.value().get<std::string>();
    }
    if (manifest.contains("assets")) {
        if (!manifest["assets"].is_array())
            return MakeError("bundle.json: \"assets\" must be a list of files");
        for (const auto& a : manifest["assets"])
            if (!a.is_string() || !archive_->entries.contains(a.get<std::string>()))
                return MakeError("bundle.json: listed asset " + a.dump() + " is not in the bundle");
    }
    return {};
}

Result<std::vector<unsigned char>> AssetBundle::Extract(const std::string& entry, uint64_t maxBytes)
{
    if (!archive_)
        return MakeError("the bundle's file data was unloaded");
    auto it = archive_->entries.find(entry);
    if (it == archive_->entries.end())
        return MakeError("no file '" + entry + "' in the bundle");
    zip_stat_t st;
    libzip->zip_stat_init(&st);
    if (libzip->zip_stat_index(archive_->zip, it->second, 0, &st) != 0)
        return MakeError("'" + entry + "' cannot be read");
    if (st.size > maxBytes)
        return MakeError("refused: '" + entry + "' of " + std::to_string(st.size) + " bytes, more than " +
                         std::to_string(maxBytes));
    // The sizes were checked at the opening; the bytes that come out are counted again, since a
    // damaged or hostile archive may inflate to more than its directory says.
    uint64_t budget = limits_.maxTotalBytes - std::min(extracted_, limits_.maxTotalBytes);
    uint64_t cap = std::min({st.size, limits_.maxEntryBytes, budget});
    if (st.size > cap)
        return MakeError("refused: extracting '" + entry + "' exceeds " + std::to_string(limits_.maxTotalBytes) +
                         " bytes in all");
    zip_file_t* file = libzip->zip_fopen_index(archive_->zip, it->second, 0);
    if (!file)
        return MakeError("'" + entry + "' cannot be read (" + std::string(libzip->zip_strerror(archive_->zip)) + ")");
    std::vector<unsigned char> bytes(static_cast<size_t>(cap) + 1);
    uint64_t got = 0;
    for (;;) {
        zip_int64_t n = libzip->zip_fread(file, bytes.data() + got, bytes.size() - got);
        if (n < 0) {
            std::string why = libzip->zip_file_strerror(file);
            libzip->zip_fclose(file);
            return MakeError("'" + entry + "' cannot be read (" + why + ")");
        }
        if (n == 0)
            break;
        got += static_cast<uint64_t>(n);
        if (got > cap) {
            libzip->zip_fclose(file);
            return MakeError("refused: '" + entry + "' inflates past its stated size");
        }
    }
    libzip->zip_fclose(file);
    bytes.resize(static_cast<size_t>(got));
    extracted_ += got;
    return bytes;
}

namespace {

template <typename T>
Result<std::shared_ptr<Asset>> Widen(Result<std::shared_ptr<T>> made)
{
    if (!made)
        return made.error();
    return std::shared_ptr<Asset>(std::move(*made));
}

template <typename T>
Result<std::shared_ptr<T>> Narrow(Result<std::shared_ptr<Asset>> asset, const std::string& path)
{
    if (!asset)
        return asset.error();
    auto typed = std::dynamic_pointer_cast<T>(*asset);
    if (!typed)
        return MakeError("'" + path + "' is not a " + TypeLabelOf(typeid(T)));
    return typed;
}

} // namespace

Result<std::shared_ptr<Asset>> AssetBundle::LoadFile(const std::string& entry)
{
    if (auto it = assets_.find(entry); it != assets_.end())
        return it->second;
    // Images, sounds, clips and controllers are decoded when they are taken, so that a field of a template
    // holds the same kind of asset it would from the project's store.
    const std::string extension = fs::path(entry).extension().string();
    const bool json = extension == ".anim" || extension == ".controller";
    auto bytes = Extract(entry, json ? limits_.maxDataBytes : UINT64_MAX);
    if (!bytes)
        return bytes.error();
    const std::string assetPath = std::string(scheme) + ":" + std::to_string(id_) + "/" + entry;
    const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    Result<std::shared_ptr<Asset>> decoded = std::shared_ptr<Asset>();
    if (extension == ".png") {
        // The header is checked first, so an image too large to decode is refused undecoded.
        auto pixels = PngPixels(text, entry, limits_.maxImagePixels);
        if (!pixels)
            return pixels.error();
        // A PNG of one colour packs a thousand times over, so the pixels are bounded as well as the
        // files: a small bundle of many large images would otherwise decode to gigabytes.
        const uint64_t pixelBytes = *pixels * 4;
        if (pixelBytes > limits_.maxDecodedBytes - std::min(decoded_, limits_.maxDecodedBytes))
            return MakeError("refused: decoding '" + entry + "' takes textures past " +
                             std::to_string(limits_.maxDecodedBytes) + " bytes of pixels in all");
        decoded = Widen(ReadPngFromBytes(text));
        if (decoded)
            decoded_ += pixelBytes;
    } else if (extension == ".wav" || extension == ".ogg") {
        decoded = Widen(ReadAudioClipFromBytes(text));
    } else if (extension == ".anim") {
        decoded = Widen(ParseAnimationClip(text, entry));
    } else if (extension == ".controller") {
        decoded = Widen(ParseAnimatorController(text, entry, [this](const std::string& path) {
            return Narrow<AnimationClip>(LoadFile(path), path);
        }));
    }
    // The clip readers name the entry themselves; the bundle's file is named by whoever logs this.
    if (!decoded)
        return MakeError(decoded.error().message.starts_with(entry) ? decoded.error().message
                                                                     : "'" + entry + "': " + decoded.error().message);
    if (std::shared_ptr<Asset> made = *decoded) {
        made->path = assetPath;
        if (made->name.empty() || extension != ".anim")
            made->name = fs::path(entry).stem().string();
        Remember(made);
        assets_[entry] = made;
        return made;
    }
    auto asset = std::make_shared<BundleAsset>();
    asset->bundleFile = file_;
    asset->entry = entry;
    asset->bytes = std::move(*bytes);
    asset->path = assetPath;
    asset->name = fs::path(entry).stem().string();
    Remember(asset);
    assets_[entry] = asset;
    return std::shared_ptr<Asset>(asset);
}

Result<std::unique_ptr<GameObject>> AssetBundle::BuildTemplate(const std::string& name, Build& build)
{
    auto it = templates_.find(name);
    if (it == templates_.end()) {
        std::string names;
        for (const auto& [held, entry] : templates_)
            names += (names.empty() ? "" : ", ") + held;
        return MakeError("no template '" + name + "'; the bundle holds " + (names.empty() ? "none" : names));
    }
    // Every message of a load is logged after the bundle's file, so the entry alone names the file.
    const std::string& label = it->second;
    auto bytes = Extract(it->second, limits_.maxDataBytes);
    if (!bytes)
        return bytes.error();
    // Each object level of a template takes two levels of brackets (the object and its "children"),
    // and its fields a few more; the tree's own depth bound is checked once the text is parsed.
    const size_t maxDepth = 2 * static_cast<size_t>(limits_.maxTreeDepth) + 16;
    auto parsed = ParseDataText(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), label,
                                maxDepth);
    if (!parsed)
        return parsed.error();
    Json data = std::move(*parsed);
    if (!data.is_object())
        return MakeError(label + ": expected one object");
    if (auto r = CheckTree(data, limits_, build.counted); !r)
        return MakeError(label + ": refused: " + r.error().message);
    // Before anything of the template is made: a refused type is never even constructed.
    if (auto r = CheckTemplateData(data); !r)
        return MakeError(label + ": " + r.error().message);
    AssetResolver resolver = [this](const std::string& path) { return LoadFile(path); };
    std::vector<const GameObject*> named;
    TemplateResolver templates = [&](const std::string& other) -> Result<GameObject*> {
        auto found = NamedTemplate(other, build);
        if (found)
            named.push_back(*found);
        return found;
    };
    build.building.push_back(name);
    auto built = BuildObjects(Json::array({data}), label, resolver, templates);
    build.building.pop_back();
    if (!built)
        return built.error();
    KeepVideoFileNames(*built->front());
    if (auto r = CheckTemplateReferences(*built->front(), named); !r)
        return MakeError(it->second + ": " + r.error().message);
    return std::move(built->front());
}

Result<GameObject*> AssetBundle::NamedTemplate(const std::string& name, Build& build)
{
    if (auto kept = named_.find(name); kept != named_.end())
        if (GameObject* tree = kept->second.Get())
            return tree;
    if (std::find(build.building.begin(), build.building.end(), name) != build.building.end())
        return MakeError("template '" + name + "' is named by a template it names itself");
    if (!templates_.contains(name))
        return MakeError("no template '" + name + "' in the bundle");
    auto built = BuildTemplate(name, build);
    if (!built)
        return built.error();
    GameObject* kept = Engine::Current().lifecycle().KeepTemplate(std::move(*built));
    named_[name] = kept;
    return kept;
}

std::shared_ptr<AssetBundleRequest> AssetBundle::LoadAssetAsync(const std::string& name)
{
    auto request = std::make_shared<AssetBundleRequest>();
    request->name_ = name;
    // The bundle is shared by whoever opened it; a request keeps it until the request is done.
    request->bundle_ = shared_from_this();
    std::erase_if(loads_, [](const auto& weak) { return weak.expired(); });
    loads_.push_back(request);
    AssetBundles::Current().Add(request);
    return request;
}

void AssetBundle::Unload(bool unloadAllLoadedObjects)
{
    archive_.reset();
    if (unloadAllLoadedObjects) {
        for (auto& weak : loads_)
            if (auto request = weak.lock())
                request->asset_.reset();
        if (Engine* engine = Engine::CurrentOrNull())
            for (auto& [name, tree] : named_)
                if (GameObject* kept = tree.Get())
                    engine->lifecycle().ReleaseTemplate(*kept);
        named_.clear();
        assets_.clear();
        loads_.clear();
    }
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const
{
    std::vector<std::string> names;
    for (const auto& [name, entry] : templates_)
        names.push_back(name);
    return names;
}

// ---- The pump ----------------------------------------------------------------------------------

AssetBundles::AssetBundles(const std::map<std::string, std::string>& settings)
{
    if (auto it = settings.find("bundle.slice"); it != settings.end()) {
        auto size = ParseSize(it->second);
        if (size && *size > 0)
            slice_ = *size;
        else
            Debug::LogWarning("bundle.slice: expected a number of bytes above 0, not '" + it->second + "'");
    }
}

AssetBundles& AssetBundles::Current() { return Engine::Current().bundles(); }

void AssetBundles::Advance(AssetBundleCreateRequest& r)
{
    auto fail = [&](const std::string& why) {
        Debug::LogError("AssetBundle '" + r.path_ + "': " + why);
        r.file_.reset();
        r.done_ = true;
    };
    if (!r.started_) {
        r.started_ = true;
        std::error_code ec;
        if (!fs::is_regular_file(r.path_, ec))
            return fail("no such file");
        r.size_ = fs::file_size(r.path_, ec);
        if (ec)
            return fail("cannot be read");
        if (r.size_ > limits.maxFileBytes)
            return fail("refused: a file of " + std::to_string(r.size_) + " bytes, more than " +
                        std::to_string(limits.maxFileBytes));
        r.file_.reset(std::fopen(r.path_.c_str(), "rb"));
        if (!r.file_)
            return fail("cannot be read");
    }
    // Each frame brings its slice of the file into the page cache, where libzip then finds it,
    // without copying it anywhere: the opening touches no fresh memory and copies nothing.
    uint64_t want = std::min<uint64_t>(slice_, r.size_ - r.read_);
    if (readahead(fileno(r.file_.get()), static_cast<off64_t>(r.read_), static_cast<size_t>(want)) != 0)
        return fail("cannot be read (" + std::string(std::strerror(errno)) + ")");
    r.read_ += want;
    r.progress_ = r.size_ ? static_cast<float>(static_cast<double>(r.read_) / static_cast<double>(r.size_)) : 1;
    if (r.read_ < r.size_)
        return;
    // A file that grew or was cut while it was read is not the file that was measured; one that
    // changes later fails the reads of its entries.
    struct stat now;
    if (fstat(fileno(r.file_.get()), &now) != 0 || static_cast<uint64_t>(now.st_size) != r.size_)
        return fail("cannot be read (the file changed while it was read)");
    // libzip gets the same open file (not the path, which may name another file by now) through a
    // stream without a buffer of its own: a buffer would serve its stale bytes after the file changed.
    int fd = dup(fileno(r.file_.get()));
    std::FILE* unbuffered = fd < 0 ? nullptr : fdopen(fd, "rb");
    if (!unbuffered) {
        if (fd >= 0)
            close(fd);
        return fail("cannot be read");
    }
    setvbuf(unbuffered, nullptr, _IONBF, 0);
    r.file_.reset();
    std::shared_ptr<AssetBundle> bundle(new AssetBundle());
    bundle->file_ = r.path_;
    bundle->id_ = nextBundleId++;
    if (auto opened = bundle->Open(unbuffered, r.size_, limits); !opened)
        return fail(opened.error().message);
    r.bundle_ = std::move(bundle);
    r.done_ = true;
}

void AssetBundles::Advance(AssetBundleRequest& r)
{
    r.done_ = true;
    auto bundle = std::move(r.bundle_);
    AssetBundle::Build build;
    auto built = bundle->BuildTemplate(r.name_, build);
    if (!built) {
        Debug::LogError("AssetBundle '" + bundle->file_ + "': " + built.error().message);
        return;
    }
    r.asset_ = std::move(*built);
}

void AssetBundles::Add(std::shared_ptr<AssetBundleCreateRequest> request)
{
    opens_.push_back({std::move(request), Engine::Current().frameCount()});
}

void AssetBundles::Add(std::shared_ptr<AssetBundleRequest> request)
{
    loads_.push_back({std::move(request), Engine::Current().frameCount()});
}

void AssetBundles::Pump()
{
    // A request made earlier in this frame (by a tracking report or a per-frame hook) waits for the
    // next frame: its maker looked at it once already, and reading a slice now would take a step of
    // its progress away before the maker's next look.
    const long long frame = Engine::Current().frameCount();
    auto opens = opens_;
    for (auto& [r, made] : opens)
        if (made != frame)
            Advance(*r);
    std::erase_if(opens_, [](const auto& p) { return p.request->isDone(); });
    std::vector<Pending<AssetBundleRequest>> waiting;
    auto loads = std::move(loads_);
    loads_.clear();
    for (auto& p : loads)
        if (p.madeInFrame != frame)
            Advance(*p.request);
        else
            waiting.push_back(std::move(p));
    // Requests made while these were built run after them, in the order they were made.
    waiting.insert(waiting.end(), std::make_move_iterator(loads_.begin()), std::make_move_iterator(loads_.end()));
    loads_ = std::move(waiting);
}

} // namespace engine
