#include "runner/Runner.hpp"

#include "runner/Commands.hpp"
#include "runner/Session.hpp"

#include "platform/app/app.hpp"
#include "platform/bundle/bundle.hpp"
#include "platform/bundle/policy.hpp"
#include "platform/media/media_file.hpp"
#include "platform/media/video.hpp"
#include "platform/net/net.hpp"
#include "platform/engine/engine.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/scene_data.hpp"
#include "platform/core/text.hpp"
#include "platform/packages/clock.hpp"
#include "platform/render/screen.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>
#include <iostream>
#include <optional>

namespace vantrel {

namespace fs = std::filesystem;
using namespace engine;

std::string RunnerHelp()
{
    std::string text = R"(vantrel - the AR textbook companion app on its headless engine

usage:
  vantrel run --project DIR --data DIR [--platform android|iphone|other] [--script FILE|-]
              [--set NAME=VALUE]... [--seed N] [--frame-time SECONDS] [--keep-going]
              [--log-level info|warning|error] [--quiet]
  vantrel types [--bundle]   list the component types scene data may name, one a line
                             (--bundle: those a content bundle may hold)
  vantrel check-bundle FILE  every check a content load makes, on each template of the bundle
                             FILE, and each video player's file looked for in the VDO/ folder
                             beside it; prints each problem (exit 1 when there is one)
  vantrel types TYPE         the type's fields with their value types, its read-only
                             properties, its operations and whether bundles may hold it
  vantrel --help

  --project DIR    the project: project.json, scenes/, assets/, StreamingAssets/, demo.vtl
  --data DIR       the data root: persistent data, temporary cache, preferences, the gallery
                   (gallery/ALBUM/NAME) and kept shares (shared/) live under it; a second run on
                   the same data root is the app's next launch
  --platform P     android, iphone or other (default other)
  --script FILE    commands to run, one a line; "-" reads standard input; default: the project's
                   demo script (demo.vtl)
  --set NAME=VALUE a setting: replaces ${NAME} in scene data, and these run settings:
                     obb=none            on android, the app does not run from its expansion file
                     device_id=ID        the device's id (default: one made once per data root)
                     reachability=none|carrier|wifi   internet reachability (default wifi)
                     location=on|off|fail             the user's location setting (default on)
                     location.fix=LAT,LON[,ALT]       the location service's fix (default none)
                     focus=ok|refuse     the camera's answer to a focus-mode request (default ok)
                     bundle.slice=BYTES  bytes of a content bundle read per frame while it opens
                                         (default 4194304)
                     screen=WIDTHxHEIGHT the screen's size in pixels, 1 to 8192 a side
                                         (default 1080x1920)
                     layer.N=NAME        names layer N (0..31), or renames a built-in one
                     gallery=granted|denied  the user's answer to the gallery's permission
                                         request (default granted; denied copies nothing)
                     clock=YYYY-MM-DDTHH:MM:SS[.F][Z|+HH:MM|-HH:MM]
                                         the wall clock at the start of the run, in the years
                                         )" + std::to_string(kWallClockFirstYear) + " to " +
                       std::to_string(kWallClockLastYear) + R"(, moving on with the frames (default
                                         the real clock); without a zone it is local time (TZ).
                                         Gallery pictures and kept shares
                                         are named by its file time (100-ns ticks since
                                         1601-01-01 UTC)
  --keep-going     go on after a failed or mistaken line, reporting each; the exit status is
                   the first one's. Standard input from a terminal always goes on; a script
                   otherwise stops at its first failure
  --log-level L    print log entries of level L and above: info (default), warning or error
  --quiet          print no log entries (the commands' own output and errors still show)
  --seed N         seed of the random numbers (default 0)
  --frame-time S   length of one frame in seconds (default 1/60)

commands (one a line; a line whose first non-blank character is "#" is a comment, and a "#"
anywhere else is part of a word; a text with blanks may be "quoted", and inside quotes \n is a
newline, \" a quote and \\ a backslash):
)";
    text += runner::CommandsHelp();
    text += R"(
Each line's arguments are checked against its usage before it runs; a line that does not fit is a
usage error. [A B] is optional (all of it or none), a|b one of these words, [A]... repeats. N,
COUNT, HOLD, INDEX and FINGER are whole numbers from 0; FRAMES, WIDTH and HEIGHT whole numbers from
1; R, G, B and TOLERANCE whole numbers from 0 to 255; X, Y, X1, Y1, X2, Y2, DX and DY finite
numbers; D1, D2 and TOL finite numbers from 0. The last argument of these takes the rest of the
line, blanks kept:)";
    size_t column = 100;
    for (const runner::Command& command : runner::Commands())
        if (command.tail == runner::Tail::Text) {
            std::string name = " " + std::string(command.name) + ",";
            if (column + name.size() > 100) {
                text += "\n ";
                column = 1;
            }
            text += name;
            column += name.size();
        }
    text.back() = '.';
    text += R"(

Each log entry is printed to standard output as it is written; a line written several times in a
row is printed once with its count, as in: Standby (x2193). Exit status: 0 when the script ran to
its end, 1 when an expectation failed, 2 for a usage or data error (with --keep-going, the first).
)";
    return text;
}

namespace {

struct Options {
    fs::path project;
    fs::path data;
    std::string platform = "other";
    std::optional<std::string> script;
    Settings settings;
    uint64_t seed = 0;
    double frameTime = 1.0 / 60.0;
    bool keepGoing = false;
    LogLevel logLevel = LogLevel::Info;
    bool quiet = false;
};

// A frame shorter than this is no frame a phone makes, and lets a span of seconds become more
// frames than a run can count.
constexpr double kShortestFrame = 0.0001;

// Prints the log for a person: entries below `least` left out (all of them when `quiet`), and a
// line written again and again in a row (a panel's state each frame) printed once with its count,
// "Standby (x2193)". A line is held until the next different one, or until the run prints
// something of its own (`Flush`), so that the log and the commands' output stay in order.
class StreamSink : public LogSink {
public:
    StreamSink(std::ostream& out, LogLevel least, bool quiet) : out_(out), least_(least), quiet_(quiet)
    {
        Debug::AddSink(this);
    }
    ~StreamSink() override
    {
        Flush();
        Debug::RemoveSink(this);
    }
    void Write(const LogEntry& entry) override
    {
        if (quiet_ || entry.level < least_)
            return;
        if (held_ && held_->level == entry.level && held_->text == entry.text) {
            ++repeats_;
            return;
        }
        Flush();
        held_ = entry;
        repeats_ = 1;
    }
    void Flush()
    {
        if (!held_)
            return;
        if (held_->level == LogLevel::Warning)
            out_ << "[warning] ";
        else if (held_->level == LogLevel::Error)
            out_ << "[error] ";
        out_ << held_->text;
        if (repeats_ > 1)
            out_ << " (x" << repeats_ << ")";
        out_ << '\n';
        out_.flush();
        held_.reset();
    }

private:
    std::ostream& out_;
    LogLevel least_;
    bool quiet_;
    std::optional<LogEntry> held_;
    uint64_t repeats_ = 0;
};

// The run settings the app's services read, with the values each takes. Settings not named here
// are free text (scene data substitutions, hosts, the device id).
struct RunSettingRule {
    const char* name;
    std::string takes;
    bool (*accepts)(const std::string& value);
};

const std::string kClockTakes = "YYYY-MM-DDTHH:MM:SS[.FRACTION][Z|+HH:MM|-HH:MM] in the years " +
                                std::to_string(kWallClockFirstYear) + " to " + std::to_string(kWallClockLastYear);

const RunSettingRule kRunSettingRules[] = {
    {"reachability", "none, carrier or wifi",
     [](const std::string& v) { return v == "none" || v == "carrier" || v == "wifi"; }},
    {"location", "on, off or fail", [](const std::string& v) { return v == "on" || v == "off" || v == "fail"; }},
    {"location.fix", "LAT,LON[,ALT]", [](const std::string& v) { return ParseLocationFix(v).has_value(); }},
    {"focus", "ok or refuse", [](const std::string& v) { return v == "ok" || v == "refuse"; }},
    {"bundle.slice", "a number of bytes above 0",
     [](const std::string& v) {
         uint64_t bytes = 0;
         auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), bytes);
         return ec == std::errc() && end == v.data() + v.size() && bytes > 0;
     }},
    {"screen", "WIDTHxHEIGHT in whole pixels of 1 to 8192", [](const std::string& v) { return ParseScreenSize(v).ok(); }},
    {"gallery", "granted or denied", [](const std::string& v) { return v == "granted" || v == "denied"; }},
    {"clock", kClockTakes, [](const std::string& v) { return ParseWallClock(v).ok(); }},
};

template <typename T>
bool ParseWhole(const std::string& text, T& value)
{
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::ostream& err)
{
    Options o;
    bool haveProject = false, haveData = false;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= args.size()) {
                err << "vantrel: " << a << " needs a value\n";
                return std::nullopt;
            }
            return args[++i];
        };
        std::optional<std::string> v;
        if (a == "--project" && (v = value())) {
            o.project = *v;
            haveProject = true;
        } else if (a == "--data" && (v = value())) {
            if (v->empty()) {
                err << "vantrel: --data takes a folder, not an empty path\n";
                return std::nullopt;
            }
            // The app's paths are absolute, in its logs and in what it stores.
            std::error_code ec;
            o.data = fs::absolute(*v, ec);
            if (ec) {
                err << "vantrel: cannot make the data root " << *v << " absolute: " << ec.message() << "\n";
                return std::nullopt;
            }
            haveData = true;
        } else if (a == "--platform" && (v = value())) {
            if (*v != "android" && *v != "iphone" && *v != "other") {
                err << "vantrel: --platform takes android, iphone or other\n";
                return std::nullopt;
            }
            o.platform = *v;
        } else if (a == "--script" && (v = value())) {
            o.script = *v;
        } else if (a == "--set" && (v = value())) {
            size_t eq = v->find('=');
            if (eq == std::string::npos || eq == 0) {
                err << "vantrel: --set takes NAME=VALUE\n";
                return std::nullopt;
            }
            std::string name = v->substr(0, eq), setting = v->substr(eq + 1);
            for (const RunSettingRule& rule : kRunSettingRules)
                if (name == rule.name && !rule.accepts(setting)) {
                    err << "vantrel: --set " << name << " takes " << rule.takes << ", got '" << setting << "'\n";
                    return std::nullopt;
                }
            o.settings[name] = setting;
        } else if (a == "--keep-going") {
            o.keepGoing = true;
        } else if (a == "--quiet") {
            o.quiet = true;
        } else if (a == "--log-level" && (v = value())) {
            if (*v == "info")
                o.logLevel = LogLevel::Info;
            else if (*v == "warning")
                o.logLevel = LogLevel::Warning;
            else if (*v == "error")
                o.logLevel = LogLevel::Error;
            else {
                err << "vantrel: --log-level takes info, warning or error, got '" << *v << "'\n";
                return std::nullopt;
            }
        } else if (a == "--seed" && (v = value())) {
            if (!ParseWhole(*v, o.seed)) {
                err << "vantrel: --seed takes a whole number\n";
                return std::nullopt;
            }
        } else if (a == "--frame-time" && (v = value())) {
            if (!ParseWhole(*v, o.frameTime) || !(o.frameTime >= kShortestFrame && o.frameTime <= 1)) {
                err << "vantrel: --frame-time takes seconds from " << kShortestFrame << " to 1, got '" << *v << "'\n";
                return std::nullopt;
            }
        } else {
            if (!v && (a == "--project" || a == "--data" || a == "--platform" || a == "--script" || a == "--set" ||
                       a == "--seed" || a == "--frame-time" || a == "--log-level"))
                return std::nullopt;
            err << "vantrel: unknown argument '" << a << "'\n";
            return std::nullopt;
        }
    }
    if (!haveProject || !haveData) {
        err << "vantrel: run needs --project DIR and --data DIR\n";
        return std::nullopt;
    }
    return o;
}

// Builds every scene of the project once, without running anything, so that bad data stops the
// run before the app has written a single file. Reading and parsing a scene file touches nothing
// shared, so the files are read side by side, each on a thread of its own; the building, which
// makes engine objects, is done one scene at a time in the project's order, and the first scene
// in that order with an error is the one reported.
Result<void> CheckScenes(Project& project)
{
    const Project& files = project;
    std::vector<std::future<Result<Json>>> read;
    for (const auto& name : project.scenes())
        read.push_back(std::async(std::launch::async, [&files, name] { return files.ReadScene(name); }));
    for (size_t i = 0; i < read.size(); ++i) {
        const std::string& name = project.scenes()[i];
        auto data = read[i].get();
        if (!data)
            return data.error(); // the other readers are waited for as their futures go
        auto built = BuildObjects(*data, project.SceneLabel(name), &project.assets());
        if (!built)
            return built.error();
    }
    return {};
}

// Makes the data root a folder the run can write in (made when missing), before the app starts:
// every file the app keeps lives under it, and a write that fails later would lose the user's data.
Result<void> PrepareDataRoot(const fs::path& root)
{
    std::error_code ec;
    // The nearest part of the path that exists must be a folder.
    for (fs::path at = root;; at = at.parent_path()) {
        fs::file_status status = fs::status(at, ec);
        if (status.type() == fs::file_type::not_found && at.has_relative_path())
            continue;
        if (status.type() == fs::file_type::directory)
            break;
        if (status.type() == fs::file_type::none || status.type() == fs::file_type::not_found)
            return MakeError("cannot reach the data root " + root.string() + ": " + ec.message());
        if (at == root)
            return MakeError("the data root " + root.string() + " is a file, not a folder");
        return MakeError("the data root " + root.string() + " lies below the file " + at.string());
    }
    fs::create_directories(root, ec);
    if (ec)
        return MakeError("cannot make the data root " + root.string() + ": " + ec.message());
    if (faccessat(AT_FDCWD, root.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
        return MakeError("cannot write in the data root " + root.string() + ": " + std::strerror(errno));
    return {};
}

size_t CountObjects(const GameObject& object)
{
    size_t count = 1;
    for (const auto& child : object.children())
        count += CountObjects(*child);
    return count;
}

// `vantrel types`: every component type this executable carries, one a line (what scene and bundle
// data may name in "type"); `--bundle` only those a content bundle may hold; a type's name prints
// what data may set on it and what bindings may call.
int RunTypes(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    Registry& registry = Registry::Instance();
    if (args.size() == 1 || (args.size() == 2 && args[1] == "--bundle")) {
        for (const std::string& name : registry.Names())
            if (args.size() == 1 || engine::AllowedInBundles(*registry.Find(name)))
                out << name << "\n";
        return 0;
    }
    if (args.size() != 2 || args[1].starts_with("-")) {
        err << "vantrel: types takes no argument, --bundle or one type's name\n";
        return 2;
    }
    const TypeInfo* type = registry.FindType(args[1]);
    if (!type) {
        err << "vantrel: no type '" << args[1] << "' (vantrel types lists them)\n";
        return 2;
    }
    out << type->name;
    if (!type->component)
        out << ": an engine object type, reached by bindings; scene data does not add it\n";
    else
        out << (engine::AllowedInBundles(*type) ? ": a component; content bundles may hold it\n"
                                                : ": a component; content bundles may not hold it\n");
    std::vector<const TypeInfo*> chain;
    for (const TypeInfo* at = type; at; at = at->base)
        chain.push_back(at);
    for (const TypeInfo* at : chain)
        if (at != type)
            out << "based on " << at->name << "\n";
    // Each list names its members from the type's own down to its furthest base's.
    auto from = [&](const TypeInfo* owner) { return owner == type ? std::string() : "  (" + owner->name + ")"; };
    bool any = false;
    for (const TypeInfo* at : chain)
        for (const FieldInfo& field : at->fields) {
            out << (any ? "" : "fields (set in data, read by expect field):\n") << "  " << field.name << ": "
                << (field.valueType ? field.valueType() : "value") << from(at) << "\n";
            any = true;
        }
    if (!any)
        out << "fields: none\n";
    any = false;
    for (const TypeInfo* at : chain)
        for (const PropertyInfo& property : at->properties) {
            out << (any ? "" : "read-only properties (read by expect field and print):\n") << "  " << property.name
                << from(at) << "\n";
            any = true;
        }
    any = false;
    for (const TypeInfo* at : chain)
        for (const OpInfo& op : at->ops) {
            out << (any ? "" : "operations (called by bindings, delayed calls and call):\n") << "  " << op.name << "(";
            for (size_t i = 0; i < op.params.size(); ++i)
                out << (i ? ", " : "") << op.params[i];
            out << ")" << from(at) << "\n";
            any = true;
        }
    if (!any)
        out << "operations: none\n";
    return 0;
}

// `vantrel check-bundle FILE`: opens the bundle and loads every template it holds as a marker's
// content manager would, with every check of a load (the archive's bounds, the manifest, the
// allow-list of types, bindings and references), then looks for each video player's file in the
// VDO/ folder beside the bundle, where the AR screen looks. Each problem is printed on a line of
// its own; the status is 0 when there is none, 1 otherwise.
int RunCheckBundle(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    if (args.size() != 2) {
        err << "vantrel: check-bundle takes one bundle file\n";
        return 2;
    }
    std::error_code ec;
    const fs::path file = fs::absolute(args[1], ec);
    const fs::path scratch = fs::temp_directory_path() / ("vantrel-check-" + std::to_string(getpid()));
    int problems = 0;
    {
        MemoryLogSink log;
        EngineOptions options;
        options.dataRoot = scratch;
        Engine engine(options);
        auto report = [&](size_t from) {
            for (size_t i = from; i < log.entries.size(); ++i)
                if (log.entries[i].level != LogLevel::Info) {
                    out << "problem: " << log.entries[i].text << "\n";
                    ++problems;
                }
        };
        auto opening = AssetBundle::LoadFromFileAsync(file.string());
        while (!opening->isDone())
            (void)engine.Step();
        report(0);
        if (auto bundle = opening->assetBundle()) {
            const fs::path videos = file.parent_path() / "VDO";
            for (const std::string& name : bundle->GetAllAssetNames()) {
                const size_t from = log.entries.size();
                auto load = bundle->LoadAssetAsync(name);
                while (!load->isDone())
                    (void)engine.Step();
                report(from);
                GameObject* built = load->asset();
                if (!built)
                    continue;
                size_t players = 0;
                for (VideoPlayer* player : built->GetComponentsInChildren<VideoPlayer>(true)) {
                    ++players;
                    if (!fs::is_regular_file(videos / player->url, ec)) {
                        out << "problem: template '" << name << "': " << player->gameObject().Path() << ": the video '"
                            << player->url << "' is not in " << videos.string() << "\n";
                        ++problems;
                    }
                }
                out << "template '" << name << "': " << CountObjects(*built) << " objects, " << players
                    << " video player(s)\n";
            }
        }
    }
    fs::remove_all(scratch, ec);
    out << file.string() << ": " << (problems == 0 ? "no problems" : std::to_string(problems) + " problem(s)") << "\n";
    return problems == 0 ? 0 : 1;
}

} // namespace

int RunnerMain(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err)
{
    if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        out << RunnerHelp();
        return args.empty() ? 2 : 0;
    }
    if (args[0] == "types")
        return RunTypes(args, out, err);
    if (args[0] == "check-bundle")
        return RunCheckBundle(args, out, err);
    if (args[0] != "run") {
        err << "vantrel: unknown command '" << args[0] << "' (see vantrel --help)\n";
        return 2;
    }
    auto options = ParseOptions(args, err);
    if (!options)
        return 2;

    std::error_code ec;
    if (!fs::is_regular_file(options->project / "project.json", ec)) {
        err << "vantrel: " << options->project.string() << " holds no project.json\n";
        return 2;
    }
    std::unique_ptr<std::istream> scriptFile;
    std::istream* script = &in;
    std::string scriptLabel = "-";
    if (!options->script || *options->script != "-") {
        fs::path file = options->script ? fs::path(*options->script) : options->project / "demo.vtl";
        scriptFile = std::make_unique<std::ifstream>(file);
        if (!*scriptFile) {
            err << "vantrel: cannot read the script " << file.string() << "\n";
            return 2;
        }
        script = scriptFile.get();
        scriptLabel = file.string();
    }

    MemoryLogSink log;
    StreamSink printer(out, options->logLevel, options->quiet);
    EngineOptions engineOptions;
    engineOptions.projectRoot = options->project;
    engineOptions.platform = options->platform;
    engineOptions.settings = options->settings;
    engineOptions.seed = options->seed;
    engineOptions.frameTime = options->frameTime;
    std::unique_ptr<Engine> engine;
    // A run's first frames usually make a web request and read a sound's length (an android first
    // launch copies its marker files through a request); their libraries are opened on a thread of
    // their own while the scenes are checked, so that the first frame does not wait for them.
    std::jthread ahead([] {
        const LibrarySoname libraries[] = {kCurlLibrary, kSndfileLibrary};
        OpenAhead(libraries);
    });
    {
        // The project and its scenes are checked before the data root is touched.
        auto project = Project::Open(options->project, options->settings);
        if (!project) {
            err << "vantrel: " << project.error().message << "\n";
            return 2;
        }
        if (auto checked = CheckScenes(**project); !checked) {
            err << "vantrel: " << checked.error().message << "\n";
            return 2;
        }
    }
    if (auto ready = PrepareDataRoot(options->data); !ready) {
        err << "vantrel: " << ready.error().message << "\n";
        return 2;
    }
    engineOptions.dataRoot = options->data;
    try {
        engine = std::make_unique<Engine>(engineOptions);
    } catch (const std::exception& e) {
        err << "vantrel: " << e.what() << "\n";
        return 2;
    }
    if (auto r = engine->LoadSceneNow(engine->project()->firstScene()); !r) {
        err << "vantrel: " << r.error().message << "\n";
        return 2;
    }

    // A person typing at a terminal, or a run asked to, goes on after a mistake; a script stops at
    // its first, so that nothing after it runs on a state the script did not mean.
    const bool keepGoing = options->keepGoing || (script == &std::cin && isatty(STDIN_FILENO));
    runner::Session session(*engine, log, out);
    session.flushLog = [&printer] { printer.Flush(); };
    int status = 0;
    std::string line;
    int lineNumber = 0;
    auto report = [&](const runner::ScriptFailure& failure) {
        printer.Flush();
        out.flush();
        err << scriptLabel << ":" << lineNumber << ": " << failure.message << "\n";
        err.flush();
        if (status == 0)
            status = failure.status;
    };
    while (!session.quit() && std::getline(*script, line)) {
        ++lineNumber;
        // Only a whole line is a comment: a "#" within a line belongs to its words ("#1", a colour).
        const std::string trimmed = Trim(line);
        if (trimmed.empty() || trimmed[0] == '#')
            continue;
        try {
            session.Run(line);
        } catch (const runner::ScriptFailure& failure) {
            report(failure);
            if (!keepGoing)
                return status;
        }
        printer.Flush();
    }
    try {
        session.Finish();
    } catch (const runner::ScriptFailure& failure) {
        report(failure);
    }
    printer.Flush();
    return status;
}

} // namespace vantrel
