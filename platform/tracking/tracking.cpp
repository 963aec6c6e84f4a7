/*
 * Queues status reports for image targets and later delivers them to the callbacks registered on
 * each target. A report enters through a path or a target reference and waits in the queue until
 * Deliver, which decides at that moment whether the target still takes it. An accepted report
 * updates the target's status first and then runs its listeners from a snapshot, so callbacks may
 * register, unregister, destroy objects or inject further reports. The name tables at the top
 * serve both directions, from code to text and from text to code.
 */
#include "platform/tracking/tracking.hpp"

#include "platform/engine/engine.hpp"
#include "platform/core/text.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>

namespace engine {

namespace {

// The position in the table is the enum's value, so the order must follow TrackingStatus; a name
// out of place would be wrong in both printing and parsing.
constexpr std::array<const char*, 5> statusNames{"NO_POSE", "LIMITED", "DETECTED", "TRACKED", "EXTENDED_TRACKED"};
// Indexed by the StatusInfo codes in the same way, 0 for NORMAL up to 5 for RELOCALIZING.
constexpr std::array<const char*, 6> infoNames{"NORMAL",           "UNKNOWN",
                                               "INITIALIZING",     "EXCESSIVE_MOTION",
                                               "INSUFFICIENT_FEATURES", "RELOCALIZING"};

std::string Upper(std::string_view text)
{
    std::string out(text);
    // The cast to unsigned char matters because toupper is undefined for negative values, which a
    // plain char outside ASCII can hold.
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

std::optional<int> ParseNumber(std::string_view text)
{
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text has to be one integer that fits an int: "3" and "-1" parse, while "3x", " 3",
    // "+3" and an empty text do not.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

// Objects by a path of names from a root; unlike `GameObject::Find`, inactive objects count, so
// that a report for a hidden marker can be injected (and then dropped) like any other.
GameObject* FindByPath(std::string_view path)
{
    if (!path.empty() && path.front() == '/')
        path.remove_prefix(1);
    // For "/Room/Wall/Marker" the root name is "Room" and the transform search gets "Wall/Marker".
    // Without a slash the whole text is the root name.
    size_t slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    for (GameObject* root : Engine::Current().Roots()) {
        // Several roots may share a name: one that lacks the rest of the path does not end the
        // search, the next one is tried.
        if (root->name != rootName || root->destroyPending())
            continue;
        if (slash == std::string_view::npos)
            return root;
        if (Transform* t = root->transform().Find(path.substr(slash + 1)))
            return &t->gameObject();
    }
    return nullptr;
}

} // namespace

std::string TrackingStatusName(TrackingStatus status)
{
    auto index = static_cast<size_t>(status);
    return index < statusNames.size() ? statusNames[index] : std::to_string(index);
}

std::string StatusInfoName(int info)
{
    if (info >= 0 && static_cast<size_t>(info) < infoNames.size())
        return infoNames[static_cast<size_t>(info)];
    return std::to_string(info);
}

std::optional<TrackingStatus> ParseTrackingStatus(std::string_view text)
{
    std::string upper = Upper(text);
    for (size_t i = 0; i < statusNames.size(); ++i)
        if (upper == statusNames[i])
            return static_cast<TrackingStatus>(i);
    // Numbers are held to the table's range, so "3" gives TRACKED and "5" gives nothing.
    if (auto n = ParseNumber(text); n && *n >= 0 && static_cast<size_t>(*n) < statusNames.size())
        return static_cast<TrackingStatus>(*n);
    return std::nullopt;
}

std::optional<int> ParseStatusInfo(std::string_view text)
{
    std::string upper = Upper(text);
    for (size_t i = 0; i < infoNames.size(); ++i)
        if (upper == infoNames[i])
            return static_cast<int>(i);
    // Unlike a status, any integer is accepted here: "42" stays 42, and StatusInfoName prints it
    // as "42" again.
    return ParseNumber(text);
}

// ---- Image targets -----------------------------------------------------------------------------

void ImageTargetBehaviour::Describe(TypeBuilder<ImageTargetBehaviour>& t)
{
    t.Field(VANTREL_MEMBER(ImageTargetBehaviour, targetName))
        .Property("status", [](const ImageTargetBehaviour& self) { return TrackingStatusName(self.CurrentStatus()); })
        .Property("statusInfo", [](const ImageTargetBehaviour& self) { return StatusInfoName(self.CurrentStatusInfo()); });
}

void ImageTargetBehaviour::RegisterOnTrackableStatusChanged(Object& owner, StatusCallback callback)
{
    // Dropping the old entry first keeps one listener per owner. The new one goes to the end of
    // the list, so an owner that registers again is called after the others.
    UnregisterOnTrackableStatusChanged(owner);
    auto listener = std::make_shared<Listener>();
    listener->owner = Ref<Object>(&owner);
    // The address serves only for comparison in the unregister step and is never dereferenced;
    // whether the owner still lives is asked of the Ref.
    listener->key = &owner;
    listener->callback = std::move(callback);
    listeners_.push_back(std::move(listener));
}

void ImageTargetBehaviour::UnregisterOnTrackableStatusChanged(const Object& owner)
{
    // A delivery in progress holds its own snapshot; the flag tells it to skip this listener.
    for (auto& l : listeners_)
        if (l->key == &owner)
            l->removed = true;
    std::erase_if(listeners_, [](const auto& l) { return l->removed; });
}

size_t ImageTargetBehaviour::CallbackCount() const
{
    return static_cast<size_t>(
        std::count_if(listeners_.begin(), listeners_.end(), [](const auto& l) { return !l->removed && l->owner; }));
}

void ImageTargetBehaviour::ApplyReport(TrackingStatus status, int info)
{
    // The old status is saved for the callbacks, and the new one is stored before they run, so a
    // handler that asks CurrentStatus sees the value it was just told.
    TrackingStatus previous = status_;
    status_ = status;
    statusInfo_ = info;
    // An owner that died without unregistering leaves a listener behind; it is dropped here.
    std::erase_if(listeners_, [](const auto& l) { return !l->owner; });
    // Copies the shared pointers, so a callback can change the list without upsetting this loop,
    // and a listener erased meanwhile stays alive until the loop ends. One registered during
    // delivery first hears the next report.
    auto snapshot = listeners_;
    Ref<ImageTargetBehaviour> self(this);
    for (auto& l : snapshot) {
        // A callback may destroy this target; the next step would then read the name of a dead
        // object.
        if (!self)
            return;
        // Tested again for each listener, since an earlier callback in this loop may have
        // unregistered it or destroyed its owner.
        if (l->removed || !l->owner)
            continue;
        RunGuarded("status change of '" + gameObject().Path() + "'", [&] { l->callback(previous, status); });
    }
}

// ---- The tracker -------------------------------------------------------------------------------

Tracking::Tracking(const std::map<std::string, std::string>& settings)
{
    if (auto it = settings.find("focus"); it != settings.end())
        focusAccepted_ = it->second != "refuse";
}

Tracking& Tracking::Current() { return Engine::Current().tracking(); }

Result<void> Tracking::Inject(std::string_view targetPath, TrackingStatus status, int info)
{
    GameObject* object = FindByPath(targetPath);
    if (!object)
        return MakeError("no object '" + std::string(targetPath) + "' to report a marker status for");
    auto* target = object->GetComponent<ImageTargetBehaviour>();
    if (!target)
        return MakeError("'" + std::string(targetPath) + "' has no ImageTargetBehaviour");
    Inject(*target, status, info);
    return {};
}

void Tracking::Inject(ImageTargetBehaviour& target, TrackingStatus status, int info)
{
    // The weak hold lets a target be destroyed while its report waits; Deliver then gets null and
    // skips it.
    queue_.push_back({Ref<ImageTargetBehaviour>(&target), status, info});
}

void Tracking::Deliver()
{
    // Taking the queue out first means that a callback which injects a report appends to the
    // emptied member, not to the vector being walked. The clear is there because a moved-from
    // vector has no guaranteed content.
    auto reports = std::move(queue_);
    queue_.clear();
    for (auto& report : reports) {
        ImageTargetBehaviour* target = report.target.Get();
        // Checked report by report, not once up front: if the first of two reports for a target
        // makes a callback disable it, the second is dropped.
        if (!target || target->destroyPending() || !target->gameObject().inWorld() || !target->isActiveAndEnabled())
            continue;
        target->ApplyReport(report.status, report.info);
    }
}

bool Tracking::RequestFocusMode(FocusMode mode)
{
    // Recorded before the answer, so refused requests appear in the list too.
    focusRequests_.push_back(mode);
    return focusAccepted_;
}

bool CameraDevice::SetFocusMode(FocusMode mode) { return Tracking::Current().RequestFocusMode(mode); }

VANTREL_COMPONENT(ImageTargetBehaviour)

} // namespace engine
