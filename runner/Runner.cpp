#include "runner/Runner.hpp"

#include "runner/Commands.hpp"
#include "runner/Session.hpp"

#include "platform/app/app.hpp"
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
              [--set NAME=VALUE]... [--seed N] [--frame-time SECONDS]
  vantrel types      list the component types scene data may name, one a line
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

Each log entry is printed to standard output as it is written. Exit status: 0 when the script ran
to its end, 1 when an expectation failed, 2 for a usage or data error.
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
};

// A frame shorter than this is no frame a phone makes, and lets a span of seconds become more
// frames than a run can count.
constexpr double kShortestFrame = 0.0001;

class StreamSink : public LogSink {
public:
    explicit StreamSink(std::ostream& out) : out_(out) { Debug::AddSink(this); }
    ~StreamSink() override { Debug::RemoveSink(this); }
    void Write(const LogEntry& entry) override
    {
        if (entry.level == LogLevel::Warning)
            out_ << "[warning] ";
        else if (entry.level == LogLevel::Error)
            out_ << "[error] ";
        out_ << entry.text << '\n';
        out_.flush();
    }

private:
    std::ostream& out_;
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
                       a == "--seed" || a == "--frame-time"))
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
// run before the app has written a single file.
Result<void> CheckScenes(Project& project)
{
    for (const auto& name : project.scenes()) {
        auto data = project.ReadScene(name);
        if (!data)
            return data.error();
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

} // namespace

int RunnerMain(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err)
{
    if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        out << RunnerHelp();
        return args.empty() ? 2 : 0;
    }
    if (args[0] == "types") {
        // Every component type this executable carries, one a line: what scene and bundle data may
        // name in "type".
        for (const std::string& name : Registry::Instance().Names())
            out << name << "\n";
        return 0;
    }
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
    StreamSink printer(out);
    EngineOptions engineOptions;
    engineOptions.projectRoot = options->project;
    engineOptions.platform = options->platform;
    engineOptions.settings = options->settings;
    engineOptions.seed = options->seed;
    engineOptions.frameTime = options->frameTime;
    std::unique_ptr<Engine> engine;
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

    runner::Session session(*engine, log, out);
    std::string line;
    int lineNumber = 0;
    while (!session.quit() && std::getline(*script, line)) {
        ++lineNumber;
        // Only a whole line is a comment: a "#" within a line belongs to its words ("#1", a colour).
        const std::string trimmed = Trim(line);
        if (trimmed.empty() || trimmed[0] == '#')
            continue;
        try {
            session.Run(line);
        } catch (const runner::ScriptFailure& failure) {
            err << scriptLabel << ":" << lineNumber << ": " << failure.message << "\n";
            return failure.status;
        }
    }
    try {
        session.Finish();
    } catch (const runner::ScriptFailure& failure) {
        err << scriptLabel << ":" << lineNumber << ": " << failure.message << "\n";
        return failure.status;
    }
    return 0;
}

} // namespace vantrel
