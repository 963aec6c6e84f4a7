// Libraries that few runs need, opened by their sonames on first use instead of being linked.
//
// A library linked into the executable is mapped by the dynamic loader at every start-up, together
// with every library it needs in turn: libcurl alone brings some thirty, FFmpeg's over a hundred,
// and a run of the app that makes no web request or shows no video pays for all of them before its
// first frame. Such a library is instead named by its soname and a table of the calls taken from
// it, written once as an X-macro list of `X(library, call)` entries:
//
//     #define VANTREL_CURL_CALLS(X) X(curl, curl_easy_init) X(curl, curl_easy_cleanup)
//     VANTREL_LIBRARY_CALLS(Curl, VANTREL_CURL_CALLS);
//
// declares `struct Curl` with a pointer of each call's own type, so that a new call is one line of
// the list. `LoadLibraryCalls<Curl>` opens the libraries and fills the table at its first use, once
// for the process; a missing library or call is written to the log once, and every later use is
// told that the table is missing, so that what needed it fails as its own failure and never calls
// through an empty pointer.
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// A library of a call table: the name its calls are listed under ("curl") and the soname it is
// opened by ("libcurl.so.4").
struct LibrarySoname {
    const char* library;
    const char* soname;
};

// Opened libraries and the calls found in them. The first thing missing, a library or a call, is
// kept as the reason the table cannot be used; nothing is looked up after it. The libraries stay
// open for the rest of the process: the calls found in them are kept in a table that lives as long.
class SharedLibraries {
public:
    // Opens each library by its soname, keeping its symbols out of the global namespace. Calls are
    // bound lazily, as a linked library's are; the table's own calls are all looked up here.
    explicit SharedLibraries(std::span<const LibrarySoname> libraries);

    // The address of `call` in `library`; null when that library or call is missing (or something
    // was missing before).
    void* Find(std::string_view library, const char* call);

    // Why the table cannot be used; empty while everything was found.
    const std::string& missing() const { return missing_; }

private:
    std::vector<std::pair<std::string_view, void*>> handles_;
    std::string missing_;
};

// What to say in the log when a table's libraries are missing: "`what` cannot be loaded (reason);
// `without`", as in "Net: libcurl cannot be loaded (...); web requests fail".
struct MissingLibraryText {
    std::string_view what;
    std::string_view without;
};

void LogMissingLibrary(const MissingLibraryText& text, const std::string& reason);

// Opens the libraries ahead of their first use, from a thread of the caller's while the process
// does other work, so that the first use finds them mapped: opening libcurl with its dependencies
// takes some milliseconds. Nothing is logged and nothing but the mapping is kept; a library that
// cannot be opened is left for its first use to report.
void OpenAhead(std::span<const LibrarySoname> libraries);

// The call table `Calls` (declared with `VANTREL_LIBRARY_CALLS`), loaded from `libraries` at the
// first call in the process; later calls return the same table. Null when a library or call is
// missing, which is logged once with `text`. `ready` runs once on a complete table before anything
// else may use it (a library's own start-up call goes there). The table is kept per `Calls` type, so
// that however many places ask for it, its libraries are opened once.
template <class Calls>
const Calls* LoadLibraryCalls(std::initializer_list<LibrarySoname> libraries, const MissingLibraryText& text,
                              void (*ready)(const Calls&))
{
    struct Loaded {
        Calls calls;
        bool complete = false;
    };
    static const Loaded loaded = [&] {
        Loaded out;
        SharedLibraries found(std::span(libraries.begin(), libraries.size()));
        out.calls.FindIn(found);
        out.complete = found.missing().empty();
        if (!out.complete)
            LogMissingLibrary(text, found.missing());
        else if (ready)
            ready(out.calls);
        return out;
    }();
    return loaded.complete ? &loaded.calls : nullptr;
}

} // namespace engine

// One pointer of the table, typed as the call's own declaration (variadic calls such as
// curl_easy_setopt keep their variadic type).
#define VANTREL_LIBRARY_CALL_POINTER(library, call) decltype(&::call) call = nullptr;
#define VANTREL_LIBRARY_CALL_FIND(library, call)                                                      \
    call = reinterpret_cast<decltype(&::call)>(found.Find(#library, #call));

// Declares `struct Type`, the call table of the X-macro list `LIST`.
#define VANTREL_LIBRARY_CALLS(Type, LIST)                                                             \
    struct Type {                                                                                     \
        LIST(VANTREL_LIBRARY_CALL_POINTER)                                                            \
        void FindIn(::engine::SharedLibraries& found) { LIST(VANTREL_LIBRARY_CALL_FIND) }             \
    }
