#include "runner/Runner.hpp"

#include "platform/app/app.hpp"
#include "platform/core/scene_data.hpp"
#include "platform/input/input.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/text.hpp"
#include "platform/ui/ui.hpp"

#include <charconv>
#include <chrono>
#include <thread>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>

namespace vantrel {

namespace fs = std::filesystem;
using namespace engine;

std::string RunnerHelp()
{
    return R"(vantrel - the AR textbook companion app on its headless engine

usage:
  vantrel run --project DIR --data DIR [--platform android|iphone|other] [--script FILE|-]
              [--set NAME=VALUE]... [--seed N] [--frame-time SECONDS]
  vantrel types      list the component types scene data may name, one a line
  vantrel --help

  --project DIR    the project: project.json, scenes/, assets/, StreamingAssets/, demo.vtl
  --data DIR       the data root: persistent data, temporary cache and preferences live under it;
                   a second run on the same data root is the app's next launch
  --platform P     android, iphone or other (default other)
  --script FILE    commands to run, one a line; "-" reads standard input; default: the project's
                   demo script (demo.vtl)
  --set NAME=VALUE a setting: replaces ${NAME} in scene data, and these run settings:
                     obb=none            on android, the app does not run from its expansion file
                     device_id=ID        the device's id (default: one made once per data root)
                     reachability=none|carrier|wifi   internet reachability (default wifi)
                     location=on|off|fail             the user's location setting (default on)
                     location.fix=LAT,LON[,ALT]       the location service's fix (default none)
  --seed N         seed of the random numbers (default 0)
  --frame-time S   length of one frame in seconds (default 1/60)

commands (one a line; "#" starts a comment; a text with blanks may be "quoted"):
  frames N                    run N frames
  seconds S                   run frames for S seconds
  press PATH                  click the button at object path PATH (e.g. Canvas/Panel/Send); runs a frame
  type PATH TEXT              type TEXT into the input field at PATH; runs a frame
  toggle PATH on|off          set the toggle at PATH; runs a frame
  slide PATH VALUE            set the slider at PATH; runs a frame
  choose PATH INDEX           choose entry INDEX of the drop-down at PATH; runs a frame
  key NAME                    the key NAME (A..Z, 0..9, Escape, Return, Space, ...) goes down in the
                              next frame; runs that frame
  call PATH COMPONENT OPERATION [ARG]
                              run a public operation as a binding would
  wait log TEXT               run frames until a log line containing TEXT is written (since the
                              previous wait; at most 20 s of wall time, for replies of real servers)
  wait scene NAME             run frames until the current scene is NAME (at most 20 s of wall time)
  wait text PATH TEXT         run frames until the object at PATH shows TEXT, printing each text it
                              shows meanwhile (at most 20 s of wall time)
  dump [PATH]                 print the tree (or the subtree at PATH) with active flags and texts
  scene                       print the current scene's name
  prefs                       print the preferences
  pref KEY VALUE              set a preference as a previous run would have left it (a whole
                              number is stored as an integer)
  expect scene NAME           the current scene is NAME
  expect log TEXT             a log line containing TEXT was written since the previous expect log
  expect active PATH          the object at PATH is active in the scene
  expect inactive PATH        the object at PATH exists and is not active in the scene
  expect text PATH TEXT       the object at PATH shows TEXT (a text, input field or drop-down)
  expect pref KEY VALUE       the preference KEY holds VALUE
  expect file PATH            the file PATH (relative to the data root) exists
  quit                        end the run

Each log entry is printed to standard output as it is written. Exit status: 0 when the script ran
to its end, 1 when an expectation failed, 2 for a usage or data error.
)";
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

// A usage or data error (exit 2) or a failed expectation (exit 1).
struct ScriptFailure {
    int status;
    std::string message;
};

// Splits a command line into words; "double quotes" keep blanks, \" and \\ escape.
std::vector<std::string> Words(std::string_view line, std::vector<size_t>* starts = nullptr)
{
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        if (i >= line.size())
            break;
        if (starts)
            starts->push_back(i);
        std::string word;
        if (line[i] == '"') {
            ++i;
            while (i < line.size() && line[i] != '"') {
                if (line[i] == '\\' && i + 1 < line.size())
                    ++i;
                word.push_back(line[i++]);
            }
            ++i;
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t')
                word.push_back(line[i++]);
        }
        words.push_back(word);
    }
    return words;
}

class Session {
public:
    Session(Engine& engine, MemoryLogSink& log, std::ostream& out) : engine_(engine), log_(log), out_(out) {}

    // Runs one command; throws ScriptFailure.
    void Run(const std::string& line)
    {
        std::vector<size_t> starts;
        auto words = Words(line, &starts);
        if (words.empty())
            return;
        // The rest of the line from word `index` on, unquoted when it is one quoted word.
        auto rest = [&](size_t index) -> std::string {
            if (index >= words.size())
                Usage("missing text");
            std::string raw = Trim(std::string_view(line).substr(starts[index]));
            if (words.size() == index + 1)
                return words[index];
            return raw;
        };
        const std::string& command = words[0];
        auto need = [&](size_t count) {
            if (words.size() < count + 1)
                Usage(command + ": expected " + std::to_string(count) + " argument(s)");
        };
        if (command == "frames") {
            need(1);
            Frames(ParseInt(words[1]));
        } else if (command == "seconds") {
            need(1);
            double seconds = ParseNumber(words[1]);
            Frames(static_cast<int>(std::ceil(seconds / engine_.frameTime() - 1e-9)));
        } else if (command == "press") {
            need(1);
            auto* button = Widget<Button>(words[1], "a button");
            if (!button->IsInteractable())
                Fail("press: the button at '" + words[1] + "' is not interactable");
            Act(button, [](Button& b) { b.Press(); });
        } else if (command == "type") {
            need(2);
            std::string text = rest(2);
            Act(Widget<InputField>(words[1], "an input field"), [text](InputField& f) { f.Type(text); });
        } else if (command == "toggle") {
            need(2);
            if (words[2] != "on" && words[2] != "off")
                Usage("toggle: expected on or off");
            bool on = words[2] == "on";
            Act(Widget<Toggle>(words[1], "a toggle"), [on](Toggle& t) { t.SetIsOn(on); });
        } else if (command == "slide") {
            need(2);
            float value = static_cast<float>(ParseNumber(words[2]));
            Act(Widget<Slider>(words[1], "a slider"), [value](Slider& s) { s.SetValue(value); });
        } else if (command == "choose") {
            need(2);
            int index = ParseInt(words[2]);
            Act(Widget<Dropdown>(words[1], "a drop-down"), [index](Dropdown& d) { d.SetValue(index); });
        } else if (command == "key") {
            need(1);
            auto key = NormalizeKeyName(words[1]);
            if (!key)
                Usage("key: unknown key '" + words[1] + "'");
            engine_.input().QueueKeyDown(*key);
            engine_.input().QueueKeyUp(*key);
            Frames(1);
        } else if (command == "call") {
            need(3);
            GameObject* object = Resolve(words[1]);
            const TypeInfo* type = Registry::Instance().Find(words[2]);
            if (!type)
                Usage("call: unknown component type '" + words[2] + "'");
            Component* component = object->GetComponent(*type);
            if (!component)
                Fail("call: no " + words[2] + " on '" + words[1] + "'");
            std::vector<Value> args;
            if (words.size() > 4)
                args.emplace_back(rest(4));
            Result<void> result;
            RunGuarded(words[2] + "." + words[3], [&] { result = CallOperation(*component, words[3], args); });
            if (!result)
                Usage("call: " + result.error().message);
        } else if (command == "dump") {
            if (words.size() > 1)
                Dump(*Resolve(words[1]), 0);
            else
                for (GameObject* root : engine_.Roots())
                    Dump(*root, 0);
        } else if (command == "scene") {
            out_ << "scene: " << engine_.activeSceneName() << '\n';
        } else if (command == "prefs") {
            for (const auto& [key, value] : engine_.app().prefs.Entries())
                out_ << "pref " << key << " = " << value << '\n';
        } else if (command == "pref") {
            need(2);
            std::string value = rest(2);
            int number = 0;
            auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
            if (ec == std::errc() && end == value.data() + value.size())
                engine_.app().prefs.SetInt(words[1], number);
            else
                engine_.app().prefs.SetString(words[1], value);
        } else if (command == "expect") {
            need(1);
            Expect(words, rest);
        } else if (command == "wait" && words.size() > 1 && words[1] == "text") {
            need(3);
            WaitText(words[2], rest(3));
        } else if (command == "wait") {
            need(2);
            Wait(words[1], rest(2));
        } else if (command == "quit") {
            quit_ = true;
        } else {
            Usage("unknown command '" + command + "'");
        }
        out_.flush();
    }

    bool quit() const { return quit_ || engine_.quitRequested(); }

private:
    [[noreturn]] void Usage(const std::string& message) { throw ScriptFailure{2, message}; }
    [[noreturn]] void Fail(const std::string& message) { throw ScriptFailure{1, message}; }

    int ParseInt(const std::string& text)
    {
        int value = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (ec != std::errc() || end != text.data() + text.size())
            Usage("expected a whole number, got '" + text + "'");
        return value;
    }

    double ParseNumber(const std::string& text)
    {
        double value = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (ec != std::errc() || end != text.data() + text.size())
            Usage("expected a number, got '" + text + "'");
        return value;
    }

    void Frames(int count)
    {
        for (int i = 0; i < count && !engine_.quitRequested(); ++i)
            if (auto r = engine_.Step(); !r)
                throw ScriptFailure{2, r.error().message};
    }

    // An object by its path from a root, active or not.
    GameObject* FindPath(const std::string& path)
    {
        size_t slash = path.find('/');
        std::string rootName = path.substr(0, slash);
        for (GameObject* root : engine_.Roots()) {
            if (root->name != rootName)
                continue;
            if (slash == std::string::npos)
                return root;
            if (Transform* t = root->transform().Find(std::string_view(path).substr(slash + 1)))
                return &t->gameObject();
        }
        return nullptr;
    }

    GameObject* Resolve(const std::string& path)
    {
        GameObject* object = FindPath(path);
        if (!object)
            Fail("no object at '" + path + "' in scene '" + engine_.activeSceneName() + "'");
        return object;
    }

    template <typename W>
    W* Widget(const std::string& path, const char* what)
    {
        GameObject* object = Resolve(path);
        if (!object->activeInHierarchy())
            Fail("the object at '" + path + "' is not active");
        W* widget = object->GetComponent<W>();
        if (!widget)
            Fail("the object at '" + path + "' is not " + std::string(what));
        return widget;
    }

    // Steps frames until a log line or a scene appears, giving real servers time between frames;
    // a bound of wall time ends the wait as a failed expectation.
    void Wait(const std::string& what, const std::string& text)
    {
        if (what != "log" && what != "scene")
            Usage("wait: expected log or scene");
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kWaitSeconds);
        size_t from = waitCursor_;
        for (;;) {
            if (what == "scene" ? engine_.activeSceneName() == text : LogSince(from, text)) {
                waitCursor_ = log_.entries.size();
                return;
            }
            if (std::chrono::steady_clock::now() > deadline || engine_.quitRequested())
                Fail("waited " + std::to_string(kWaitSeconds) + " s for " + what + " '" + text + "'");
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // Steps frames until the object at PATH shows TEXT, printing every text it shows on the way
    // (a download's progress texts, say).
    void WaitText(const std::string& path, const std::string& text)
    {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kWaitSeconds);
        std::optional<std::string> last;
        for (;;) {
            GameObject* object = FindPath(path);
            std::optional<std::string> shown = object ? ShownText(*object) : std::nullopt;
            if (shown && shown != last)
                out_ << path << ": " << *shown << '\n';
            last = shown;
            if (shown == text)
                return;
            if (std::chrono::steady_clock::now() > deadline || engine_.quitRequested())
                Fail("waited " + std::to_string(kWaitSeconds) + " s for '" + path + "' to show \"" + text + "\"");
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    bool LogSince(size_t from, const std::string& text) const
    {
        for (size_t i = from; i < log_.entries.size(); ++i)
            if (log_.entries[i].text.find(text) != std::string::npos)
                return true;
        return false;
    }

    static constexpr int kWaitSeconds = 20;

    // The action happens in the pointer phase of the next frame, as a finger would make it.
    template <typename W, typename F>
    void Act(W* widget, F action)
    {
        Ref<W> ref(widget);
        engine_.ui().Queue([ref, action] {
            if (W* w = ref.Get())
                action(*w);
        });
        Frames(1);
    }

    void Dump(GameObject& object, int depth)
    {
        out_ << std::string(depth * 2, ' ') << object.name;
        if (!object.activeSelf())
            out_ << " [inactive]";
        if (auto text = ShownText(object))
            out_ << " \"" << *text << "\"";
        if (auto* toggle = object.GetComponent<Toggle>())
            out_ << (toggle->isOn ? " (on)" : " (off)");
        if (auto* slider = object.GetComponent<Slider>())
            out_ << " (value " << FloatText(slider->value) << ")";
        out_ << '\n';
        for (const auto& child : object.children())
            Dump(*child, depth + 1);
    }

    template <typename Rest>
    void Expect(const std::vector<std::string>& words, Rest rest)
    {
        const std::string& what = words[1];
        auto need = [&](size_t count) {
            if (words.size() < count + 2)
                Usage("expect " + what + ": expected " + std::to_string(count) + " argument(s)");
        };
        if (what == "scene") {
            need(1);
            if (engine_.activeSceneName() != words[2])
                Fail("expected scene '" + words[2] + "', found '" + engine_.activeSceneName() + "'");
        } else if (what == "log") {
            need(1);
            std::string text = rest(2);
            bool found = LogSince(logCursor_, text);
            logCursor_ = log_.entries.size();
            if (!found)
                Fail("expected a log line containing '" + text + "' since the previous expect log");
        } else if (what == "active" || what == "inactive") {
            need(1);
            GameObject* object = Resolve(words[2]);
            bool wantActive = what == "active";
            if (object->activeInHierarchy() != wantActive)
                Fail("expected '" + words[2] + "' to be " + what + ", found it " +
                     (object->activeInHierarchy() ? "active" : "inactive"));
        } else if (what == "text") {
            need(2);
            GameObject* object = Resolve(words[2]);
            std::string want = rest(3);
            auto shown = ShownText(*object);
            if (!shown)
                Fail("the object at '" + words[2] + "' shows no text");
            if (*shown != want)
                Fail("expected '" + words[2] + "' to show \"" + want + "\", found \"" + *shown + "\"");
        } else if (what == "pref") {
            need(2);
            std::string want = rest(3);
            auto value = engine_.app().prefs.TextOf(words[2]);
            if (!value)
                Fail("expected preference '" + words[2] + "' = '" + want + "', found no such key");
            if (*value != want)
                Fail("expected preference '" + words[2] + "' = '" + want + "', found '" + *value + "'");
        } else if (what == "file") {
            need(1);
            std::string relative = rest(2);
            std::error_code ec;
            if (!fs::exists(engine_.options().dataRoot / relative, ec))
                Fail("expected the file '" + relative + "' under the data root, found none");
        } else {
            Usage("unknown expectation '" + what + "'");
        }
    }

    Engine& engine_;
    MemoryLogSink& log_;
    std::ostream& out_;
    size_t logCursor_ = 0;
    size_t waitCursor_ = 0;
    bool quit_ = false;
};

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
            o.data = *v;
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
            o.settings[v->substr(0, eq)] = v->substr(eq + 1);
        } else if (a == "--seed" && (v = value())) {
            try {
                o.seed = std::stoull(*v);
            } catch (const std::exception&) {
                err << "vantrel: --seed takes a whole number\n";
                return std::nullopt;
            }
        } else if (a == "--frame-time" && (v = value())) {
            try {
                o.frameTime = std::stod(*v);
            } catch (const std::exception&) {
                o.frameTime = 0;
            }
            if (!(o.frameTime > 0 && o.frameTime <= 1)) {
                err << "vantrel: --frame-time takes seconds between 0 and 1\n";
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

    Session session(*engine, log, out);
    std::string line;
    int lineNumber = 0;
    while (!session.quit() && std::getline(*script, line)) {
        ++lineNumber;
        if (auto hash = line.find('#'); hash != std::string::npos && line.find('"') == std::string::npos)
            line.erase(hash);
        else if (!line.empty() && Trim(line).rfind('#', 0) == 0)
            line.clear();
        if (Trim(line).empty())
            continue;
        try {
            session.Run(line);
        } catch (const ScriptFailure& failure) {
            err << scriptLabel << ":" << lineNumber << ": " << failure.message << "\n";
            return failure.status;
        }
    }
    return 0;
}

} // namespace vantrel
