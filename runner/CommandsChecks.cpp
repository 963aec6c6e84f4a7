// Expectations and waits. An expectation that does not hold fails the run (exit 1); a wait steps
// frames, giving real servers time between them, until what it waits for holds, and fails the run
// after a bound of wall time.
#include "runner/Commands.hpp"

#include "platform/app/app.hpp"

#include <chrono>
#include <filesystem>
#include <optional>
#include <ostream>
#include <thread>

namespace vantrel::runner {

using namespace engine;

namespace {

constexpr int kWaitSeconds = 20;

// Steps frames until `done` holds; `what` names it in the failure.
template <typename Done>
void WaitUntil(Session& session, const std::string& what, Done done)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kWaitSeconds);
    for (;;) {
        if (done())
            return;
        if (std::chrono::steady_clock::now() > deadline || session.engine.quitRequested())
            Fail("waited " + std::to_string(kWaitSeconds) + " s for " + what);
        session.Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void ExpectActive(Session& session, const Arguments& args, bool wantActive)
{
    GameObject* object = session.Resolve(args[0]);
    if (object->activeInHierarchy() != wantActive)
        Fail("expected '" + args[0] + "' to be " + (wantActive ? "active" : "inactive") + ", found it " +
             (object->activeInHierarchy() ? "active" : "inactive"));
}

} // namespace

void RunWaitLog(Session& session, const Arguments& args)
{
    std::string text = args.Rest(0);
    size_t from = session.waitCursor;
    WaitUntil(session, "log '" + text + "'", [&] { return session.LogSince(from, text); });
    session.waitCursor = session.log.entries.size();
}

void RunWaitScene(Session& session, const Arguments& args)
{
    std::string name = args.Rest(0);
    WaitUntil(session, "scene '" + name + "'", [&] { return session.engine.activeSceneName() == name; });
    session.waitCursor = session.log.entries.size();
}

// Prints every text the object shows on the way (a download's progress texts, say).
void RunWaitText(Session& session, const Arguments& args)
{
    const std::string& path = args[0];
    std::string text = args.Rest(1);
    std::optional<std::string> last;
    WaitUntil(session, "'" + path + "' to show \"" + text + "\"", [&] {
        GameObject* object = session.FindPath(path);
        std::optional<std::string> shown = object ? ShownText(*object) : std::nullopt;
        if (shown && shown != last)
            session.out << path << ": " << *shown << '\n';
        last = shown;
        return shown == text;
    });
}

void RunExpectScene(Session& session, const Arguments& args)
{
    if (session.engine.activeSceneName() != args[0])
        Fail("expected scene '" + args[0] + "', found '" + session.engine.activeSceneName() + "'");
}

void RunExpectLog(Session& session, const Arguments& args)
{
    std::string text = args.Rest(0);
    bool found = session.LogSince(session.logCursor, text);
    session.logCursor = session.log.entries.size();
    if (!found)
        Fail("expected a log line containing '" + text + "' since the previous expect log");
}

void RunExpectActive(Session& session, const Arguments& args) { ExpectActive(session, args, true); }
void RunExpectInactive(Session& session, const Arguments& args) { ExpectActive(session, args, false); }

void RunExpectText(Session& session, const Arguments& args)
{
    GameObject* object = session.Resolve(args[0]);
    std::string want = args.Rest(1);
    auto shown = ShownText(*object);
    if (!shown)
        Fail("the object at '" + args[0] + "' shows no text");
    if (*shown != want)
        Fail("expected '" + args[0] + "' to show \"" + want + "\", found \"" + *shown + "\"");
}

void RunExpectPref(Session& session, const Arguments& args)
{
    std::string want = args.Rest(1);
    auto value = session.engine.app().prefs.TextOf(args[0]);
    if (!value)
        Fail("expected preference '" + args[0] + "' = '" + want + "', found no such key");
    if (*value != want)
        Fail("expected preference '" + args[0] + "' = '" + want + "', found '" + *value + "'");
}

void RunExpectFile(Session& session, const Arguments& args)
{
    std::string relative = args.Rest(0);
    std::error_code ec;
    if (!std::filesystem::exists(session.engine.options().dataRoot / relative, ec))
        Fail("expected the file '" + relative + "' under the data root, found none");
}

} // namespace vantrel::runner
