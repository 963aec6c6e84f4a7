// Feeds arbitrary template and asset bytes to the content-bundle reader through a well-formed
// archive, so that mutations reach the template builder and the asset decoders (PNG, audio,
// animation clips and controllers) rather than stopping at the archive's checksums.
//
// An input is the template's JSON text followed by any number of files, each introduced by a line
// "\n@@ <entry name>\n"; the archive holds a manifest naming the template "Fuzz" and every file.
// scripts/fuzz-bundle.sh makes the seeds of this form from the sample bundles.
#include "BundleFuzzSupport.hpp"

#include <zip.h>

#include <string>
#include <utility>
#include <vector>

namespace {

std::vector<std::pair<std::string, std::string>> Split(std::string_view input)
{
    static constexpr std::string_view mark = "\n@@ ";
    std::vector<std::pair<std::string, std::string>> entries;
    std::string name = "templates/Fuzz.json";
    for (;;) {
        size_t at = input.find(mark);
        entries.emplace_back(name, std::string(input.substr(0, at)));
        if (at == std::string_view::npos)
            break;
        input.remove_prefix(at + mark.size());
        size_t end = input.find('\n');
        name = std::string(input.substr(0, end));
        input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
    }
    return entries;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto entries = Split(std::string_view(reinterpret_cast<const char*>(data), size));
    std::string manifest = R"({"format": 1, "templates": {"Fuzz": "templates/Fuzz.json"}})";

    auto& world = bundle_fuzz::TheWorld();
    int error = 0;
    zip_t* zip = zip_open(world.file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!zip)
        std::abort();
    auto add = [&](const std::string& name, const std::string& bytes) {
        zip_source_t* source = zip_source_buffer(zip, bytes.data(), bytes.size(), 0);
        zip_int64_t index = zip_file_add(zip, name.c_str(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
        if (index < 0)
            zip_source_free(source);
        else
            zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    };
    add("bundle.json", manifest);
    for (const auto& [name, bytes] : entries)
        if (name != "bundle.json")
            add(name, bytes);
    if (zip_close(zip) != 0) {
        zip_discard(zip);
        return 0;
    }
    std::ifstream in(world.file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    bundle_fuzz::OpenAndBuild(bytes);
    return 0;
}
