// Feeds arbitrary bytes to the content-bundle reader as a downloaded ".bundle3d" file: the archive
// checks, the manifest, and every template it names built with its assets.
#include "BundleFuzzSupport.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    bundle_fuzz::OpenAndBuild(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
