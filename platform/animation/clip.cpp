/*
 * Turns clip JSON into checked `AnimationClip` assets and plays their events onto the components
 * of a game object. Text and files both end in `ClipFromDocument`, which returns either a complete
 * clip or the first error, and leaves the events sorted by time. `FireClipEvents` relies on that
 * order: it walks the passes a clock sweep touches and hands the crossed events to
 * `SendAnimationEvent`, which looks up the operation on the target's components. Receivers can
 * change the target or the clock in the middle of a sweep, so both functions check between calls
 * what is still alive or current.
 */
#include "platform/animation/clip.hpp"

#include "platform/core/dispatch.hpp"
#include "platform/core/scene_data.hpp"
#include "platform/core/text.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

// Clips come in content bundles, which are downloaded: the event list is bounded like every other
// list of bundle data.
static constexpr size_t kMaxClipEvents = 4096;

// The range is tested on the double, before narrowing: 1e39 is a finite double but does not fit a
// float, so it is refused here instead of reaching the cast.
static Result<float> ReadSeconds(const Json& v, const std::string& where)
{
    if (!v.is_number())
        return MakeError(where + ": expected a number of seconds");
    double d = v.get<double>();
    if (!std::isfinite(d) || d < 0 || d > std::numeric_limits<float>::max())
        return MakeError(where + ": expected a finite time of 0 or more");
    return static_cast<float>(d);
}

// The match is exact and case-sensitive. "Loop" is an error, not a silent fall back to `Once`;
// only a missing key keeps the default, and the caller handles that.
static Result<WrapMode> ReadWrapMode(const Json& v, const std::string& where)
{
    if (v.is_string()) {
        const auto& text = v.get_ref<const std::string&>();
        if (text == "once")
            return WrapMode::Once;
        if (text == "loop")
            return WrapMode::Loop;
        if (text == "clampForever")
            return WrapMode::ClampForever;
    }
    return MakeError(where + ": expected \"once\", \"loop\" or \"clampForever\"");
}

// The way the number is written decides its type: 1 becomes an int and 1.0 a float. An integer
// outside the int range, such as 3000000000, is an error and is not turned into a float.
static Result<Value> ReadEventArgument(const Json& v, const std::string& where)
{
    if (v.is_null())
        return Value{};
    if (v.is_number_integer()) {
        // An unsigned value is compared as unsigned. Read as a signed number, 18446744073709551615
        // would come out as -1 and pass the range test.
        if (v.is_number_unsigned() ? v.get<unsigned long long>() > INT32_MAX
                                   : (v.get<long long>() < INT32_MIN || v.get<long long>() > INT32_MAX))
            return MakeError(where + ": integer out of range");
        return Value{static_cast<int>(v.get<long long>())};
    }
    if (v.is_number_float())
        return Value{v.get<float>()};
    if (v.is_string())
        return Value{v.get<std::string>()};
    return MakeError(where + ": expected an integer, a number, a text or nothing");
}

// Takes the read or parse result as it is, so that both callers pass on its error unchanged. The
// length has to be read before the events, because each event time is checked against it. On an
// error the half-filled clip is dropped with its last pointer.
static Result<std::shared_ptr<AnimationClip>> ClipFromDocument(const Result<Json>& doc, const std::string& label)
{
    if (!doc)
        return doc.error();
    if (!doc->is_object())
        return MakeError(label + ": expected an object");
    auto clip = std::make_shared<AnimationClip>();
    if (auto it = doc->find("name"); it != doc->end()) {
        if (!it->is_string())
            return MakeError(label + ": name: expected a text");
        clip->declaredName = it->get<std::string>();
    }
    // The length is required, but 0 is accepted; `FireClipEvents` has to cope with a clip of no
    // length.
    auto length = doc->contains("length") ? ReadSeconds((*doc)["length"], label + ": length")
                                          : Result<float>(MakeError(label + ": length is missing"));
    if (!length)
        return length.error();
    clip->length = *length;
    if (auto it = doc->find("wrapMode"); it != doc->end()) {
        auto mode = ReadWrapMode(*it, label + ": wrapMode");
        if (!mode)
            return mode.error();
        clip->wrapMode = *mode;
    }
    if (auto it = doc->find("events"); it != doc->end()) {
        if (!it->is_array())
            return MakeError(label + ": events: expected a list");
        if (it->size() > kMaxClipEvents)
            return MakeError(label + ": more than " + std::to_string(kMaxClipEvents) + " events");
        for (size_t i = 0; i < it->size(); ++i) {
            const Json& e = (*it)[i];
            std::string where = label + ": events[" + std::to_string(i) + "]";
            if (!e.is_object())
                return MakeError(where + ": expected an object");
            AnimationEvent event;
            auto time = e.contains("time") ? ReadSeconds(e["time"], where + ".time")
                                           : Result<float>(MakeError(where + ": time is missing"));
            if (!time)
                return time.error();
            // An event exactly at the end is allowed: with length 2.0, time 2.0 passes and 2.1
            // fails. This also keeps the events of one pass of a loop from running past the start
            // of the next.
            if (*time > clip->length)
                return MakeError(where + ": time " + FloatText(*time) + " is past the clip's length");
            event.time = *time;
            if (!e.contains("operation") || !e["operation"].is_string() || e["operation"].get<std::string>().empty())
                return MakeError(where + ": expected an operation name");
            event.operation = e["operation"].get<std::string>();
            // A missing argument and an explicit null both end as an empty value, which later
            // means a call without arguments.
            if (e.contains("argument")) {
                auto argument = ReadEventArgument(e["argument"], where + ".argument");
                if (!argument)
                    return argument.error();
                event.argument = *argument;
            }
            clip->events.push_back(std::move(event));
        }
        // The file may list events in any order, but firing walks the list once per pass and needs
        // it ascending. The sort must be stable: times 1, 0.5, 1 become 0.5 and then the two
        // events at 1 in their file order.
        std::stable_sort(clip->events.begin(), clip->events.end(),
                         [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    }
    return clip;
}

Result<std::shared_ptr<AnimationClip>> ParseAnimationClip(std::string_view text, const std::string& label)
{
    return ClipFromDocument(ParseDataText(text, label), label);
}

Result<std::shared_ptr<AnimationClip>> ReadAnimationClip(const std::filesystem::path& file)
{
    std::string label = file.filename().string();
    return ClipFromDocument(ReadJsonFile(file, label), label);
}

// The constant exists only so that its initialiser runs during static initialisation and registers
// the loader for ".anim".
static const bool clipFactoryRegistered = [] {
    RegisterAssetFactory(".anim", [](const std::filesystem::path& file) -> Result<std::shared_ptr<Asset>> {
        auto clip = ReadAnimationClip(file);
        if (!clip)
            return clip.error();
        return std::shared_ptr<Asset>(*clip);
    });
    return true;
}();

// ---- Events ------------------------------------------------------------------------------------

void SendAnimationEvent(const AnimationEvent& event, GameObject& target)
{
    // A receiver may add or remove components: the call list is fixed first, and a component
    // destroyed by an earlier call is skipped.
    std::vector<std::pair<Ref<Component>, const OpInfo*>> receivers;
    for (const auto& component : target.components()) {
        // A component without type information cannot be asked for operations, so it is passed
        // over like one that is about to go.
        if (component->destroyPending() || !component->typeInfo())
            continue;
        if (const OpInfo* op = component->typeInfo()->FindOp(event.operation))
            receivers.emplace_back(component.get(), op);
    }
    if (receivers.empty()) {
        Debug::LogError("AnimationEvent '" + event.operation + "' on '" + target.Path() + "' has no receiver");
        return;
    }
    // The list holds one value or none, never an empty placeholder, so an operation sees an
    // argument only when the event carries one.
    std::vector<Value> args;
    if (!std::holds_alternative<std::monostate>(event.argument))
        args.push_back(event.argument);
    for (const auto& receiver : receivers) {
        Component* component = receiver.first.Get();
        const OpInfo* op = receiver.second;
        if (!component || component->destroyPending())
            continue;
        // A failed call reports through its result. Throwing that error inside the guard sends it
        // down the same path as an exception from the receiver itself, with the component and
        // operation named.
        Guarded({.component = component, .hook = event.operation.c_str()}, [&] {
            if (auto r = op->call(*component, args); !r)
                throw std::runtime_error(r.error().message);
        });
    }
}

void FireClipEvents(const AnimationClip& clip, const ClipSweep& sweep, GameObject& target,
                    const std::function<bool()>& stillCurrent)
{
    // A clock that moved backwards fires nothing. Equal ends go on, since a first sweep of no
    // duration still fires the events at its start.
    if (clip.events.empty() || sweep.to < sweep.from)
        return;
    // The start is excluded and the end included, both shifted by the same tolerance, so sweeps
    // that join fire a shared boundary once. For an event at 1.0, the sweep 0.9 to 1.0 fires it
    // and 1.0 to 1.1 does not.
    auto crossed = [&](double at) {
        bool afterStart = sweep.includeStart ? at >= sweep.from - kClipTimeEpsilon : at > sweep.from + kClipTimeEpsilon;
        return afterStart && at <= sweep.to + kClipTimeEpsilon;
    };
    // One pass for a clip that does not loop; for a looping one, every pass the sweep touches, so
    // that a frame crossing the loop point fires the end of one pass and the start of the next.
    // A very short clip played fast would make passes without end; one frame fires at most
    // kMaxPasses of them, and at most as many events as one clip may hold, however they are
    // spread over the passes (a full clip of a microsecond made four million calls a frame).
    constexpr double kMaxPasses = 1000;
    size_t budget = kMaxClipEvents;
    long long firstPass = 0, lastPass = 0;
    double length = clip.length;
    // With length 2 and a sweep from 1.9 to 2.1, the passes are 0 and 1: an event at 2.0 fires
    // from pass 0, then one at 0.0 fires from pass 1, whose base is 2.0. A length of 0 stays out
    // of the division and gets the single pass.
    if (sweep.looping && length > 0) {
        double first = std::floor(sweep.from / length);
        double last = std::floor((sweep.to + kClipTimeEpsilon) / length);
        // The casts below need finite values that fit a long long. An infinite end is brought down
        // by the minimum with `first + kMaxPasses`.
        if (!std::isfinite(first) || first > 1e15)
            return;
        firstPass = static_cast<long long>(first);
        lastPass = static_cast<long long>(std::min(last, first + kMaxPasses));
    }
    for (long long pass = firstPass; pass <= lastPass; ++pass) {
        double base = static_cast<double>(pass) * length;
        for (const AnimationEvent& event : clip.events) {
            if (!crossed(base + event.time))
                continue;
            // The test comes before the decrement takes effect, so exactly `kMaxClipEvents` events
            // are sent and the next crossed one ends the sweep.
            if (budget-- == 0)
                return;
            SendAnimationEvent(event, target);
            if (!stillCurrent())
                return;
        }
    }
}

} // namespace engine
