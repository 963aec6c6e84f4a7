// A run's session: the engine the script drives, the log it watches, and what the commands share
// (resolving object paths, stepping frames, acting on widgets as a finger would).
//
// A command's handler receives the session and the line's arguments. It reports a usage or data
// error (exit 2) with `Usage` and a failed expectation (exit 1) with `Fail`; both end the run at
// that line.
#pragma once

#include "platform/engine/engine.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/text.hpp"
#include "platform/ui/ui.hpp"

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::runner {

// A usage or data error (status 2) or a failed expectation (status 1).
struct ScriptFailure {
    int status;
    std::string message;
};

[[noreturn]] void Usage(const std::string& message);
[[noreturn]] void Fail(const std::string& message);

// Splits a command line into words; "double quotes" keep blanks, and inside them \n is a newline,
// \" a quote and \\ a backslash (a backslash before anything else stays as it is). `starts` gets
// where each word begins in the line.
std::vector<std::string> Words(std::string_view line, std::vector<size_t>* starts = nullptr);

// The words of one command line after the command's name.
class Arguments {
public:
    Arguments(std::string_view line, std::vector<std::string> words, std::vector<size_t> starts, size_t first)
        : line_(line), words_(std::move(words)), starts_(std::move(starts)), first_(first)
    {
    }

    size_t size() const { return words_.size() - first_; }
    const std::string& operator[](size_t index) const { return words_[first_ + index]; }

    // The rest of the line from argument `index` on, blanks kept; one quoted word comes unquoted.
    std::string Rest(size_t index) const;

    // Arguments `first` up to (not including) `last` as the line gives them, blanks kept; one
    // quoted word comes unquoted.
    std::string Between(size_t first, size_t last) const;
    // Whether the argument was written in quotes.
    bool Quoted(size_t index) const;

    // The argument as a whole number or a number; anything else is a usage error.
    int Int(size_t index) const;
    double Number(size_t index) const;

private:
    std::string_view line_;
    std::vector<std::string> words_;
    std::vector<size_t> starts_;
    size_t first_;
};

class Session {
public:
    Session(engine::Engine& engine, engine::MemoryLogSink& log, std::ostream& out)
        : engine(engine), log(log), out(out)
    {
    }

    // Runs one command line (comments already removed); throws ScriptFailure.
    void Run(std::string_view line);

    bool quit() const { return quitAsked || engine.quitRequested(); }

    // A path as the script names an object: below the innermost `within` block, or from the roots
    // when it starts with "/".
    std::string ObjectPath(const std::string& path) const;
    // At the end of the script: a usage error for a `within` block left open.
    void Finish() const;

    // Steps `count` frames, fewer when the app quits; a data error ends the run.
    void Frames(int count);

    // An object by its path from a root, active or not; none when there is none.
    engine::GameObject* FindPath(const std::string& path) const;
    // The same, failing the run when there is none.
    engine::GameObject* Resolve(const std::string& path);

    // The widget of type W on the active object at `path`; `what` names it in the failure.
    template <typename W>
    W* Widget(const std::string& path, const char* what)
    {
        engine::GameObject* object = Resolve(path);
        if (!object->activeInHierarchy())
            Fail("the object at '" + path + "' is not active");
        W* widget = object->template GetComponent<W>();
        if (!widget)
            Fail("the object at '" + path + "' is not " + std::string(what));
        return widget;
    }

    // The action happens in the pointer phase of the next frame, as a finger would make it.
    template <typename W, typename F>
    void Act(W* widget, F action)
    {
        engine::Ref<W> ref(widget);
        engine.ui().Queue([ref, action] {
            if (W* w = ref.Get())
                action(*w);
        });
        Frames(1);
    }

    // The registered component type `typeName` (a usage error when there is none) and the
    // component of that type on the object at `path` (a failure when the object has none); `command`
    // names the command in the messages.
    const engine::TypeInfo& ComponentType(const std::string& typeName, std::string_view command);
    engine::Component* ComponentAt(const std::string& path, const std::string& typeName, std::string_view command);

    // Whether a log line from entry `from` on contains `text`.
    bool LogSince(size_t from, const std::string& text) const;

    engine::Engine& engine;
    engine::MemoryLogSink& log;
    std::ostream& out;
    size_t logCursor = 0;  // where the next `expect log` starts looking
    size_t waitCursor = 0; // where the next `wait log` starts looking
    bool quitAsked = false;
    std::vector<std::string> within; // the prefixes of the open `within` blocks, innermost last
};

// How expectations compare a value with the text a script gives for it: numbers as floats within
// 1e-4 (relative above 1), "true"/"false", texts exactly, a reference as an object path or "none",
// a list or record as JSON text, its elements compared by the same rules.
bool ValueMatches(const engine::Json& actual, const std::string& want);
// A value known only as text (a static): two numbers within 1e-4, anything else exactly.
bool TextMatches(const std::string& actual, const std::string& want);

} // namespace vantrel::runner
