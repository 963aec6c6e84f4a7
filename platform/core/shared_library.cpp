#include "platform/core/shared_library.hpp"

#include "platform/core/text.hpp"

#include <dlfcn.h>

namespace engine {

SharedLibraries::SharedLibraries(std::span<const LibrarySoname> libraries)
{
    for (const auto& [library, soname] : libraries) {
        void* handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* why = dlerror();
            missing_ = why ? why : soname;
            return;
        }
        handles_.emplace_back(library, handle);
    }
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
