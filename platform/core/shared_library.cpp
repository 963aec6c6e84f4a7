#include "platform/core/shared_library.hpp"

#include "platform/core/text.hpp"

#include <dlfcn.h>

namespace engine {

namespace {

// Bound lazily, as a linked library is: binding every call of libcurl's thirty dependencies at once
// cost the first frame more than linking them did. A table's own calls are looked up by `Find`, so
// a missing one is still found before anything is called. Opening ahead and opening for the table
// go through here, so that the second finds the very library the first mapped.
void* Open(const char* soname) { return dlopen(soname, RTLD_LAZY | RTLD_LOCAL); }

} // namespace

SharedLibraries::SharedLibraries(std::span<const LibrarySoname> libraries)
{
    for (const auto& [library, soname] : libraries) {
        void* handle = Open(soname);
        if (!handle) {
            const char* why = dlerror();
            missing_ = why ? why : soname;
            return;
        }
        handles_.emplace_back(library, handle);
    }
}

void OpenAhead(std::span<const LibrarySoname> libraries)
{
    // The handles are never closed: the first use opens the same libraries and keeps them open.
    for (const auto& [library, soname] : libraries)
        (void)Open(soname);
}

void* SharedLibraries::Find(std::string_view library, const char* call)
{
    if (!missing_.empty())
        return nullptr;
    for (const auto& [name, handle] : handles_) {
        if (name != library)
            continue;
        if (void* address = dlsym(handle, call))
            return address;
        break;
    }
    missing_ = "lib" + std::string(library) + " has no " + call;
    return nullptr;
}

void LogMissingLibrary(const MissingLibraryText& text, const std::string& reason)
{
    Debug::LogError(std::string(text.what) + " cannot be loaded (" + reason + "); " + std::string(text.without));
}

} // namespace engine
