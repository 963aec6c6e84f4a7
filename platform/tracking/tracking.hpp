// The tracking engine: image targets, their status reports, and the camera's focus-mode request.
//
// Each printed marker is a scene object with an `ImageTargetBehaviour`. The camera side of the
// tracker is not real here: the runner and the tests inject status reports (`Tracking::Inject`),
// and the engine hands them to the targets right after the start hooks of a frame
// (`Tracking::Deliver`), so a handler that registers its callback at start receives a report
// injected before the first frame. Reports go out in injection order, each one, also a report
// whose status equals the current one (handlers count the first report of a marker).
//
// A target's `enabled` flag is "tracking of this marker is on". A report for a target that is
// not tracked at delivery time (its component disabled or its object inactive) is dropped without
// a callback and without a status change, as a real tracker reports nothing for such a target.
//
// Status-change callbacks belong to an owner object. A callback whose owner is destroyed is never
// called; an owner may unregister at any time, also while a report is being delivered.
#pragma once

#include "platform/core/object.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/result.hpp"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class TrackingStatus { NO_POSE = 0, LIMITED = 1, DETECTED = 2, TRACKED = 3, EXTENDED_TRACKED = 4 };

// The reason code carried with a status; it is only logged. Codes outside this set are kept and
// logged as their number.
struct StatusInfo {
    static constexpr int NORMAL = 0;
    static constexpr int UNKNOWN = 1;
    static constexpr int INITIALIZING = 2;
    static constexpr int EXCESSIVE_MOTION = 3;
    static constexpr int INSUFFICIENT_FEATURES = 4;
    static constexpr int RELOCALIZING = 5;
};

// "NO_POSE", "LIMITED", "DETECTED", "TRACKED", "EXTENDED_TRACKED".
std::string TrackingStatusName(TrackingStatus status);
// "NORMAL", "UNKNOWN", ...; an unnamed code as its number.
std::string StatusInfoName(int info);
// A status by name in either case ("tracked", "EXTENDED_TRACKED") or by its number.
std::optional<TrackingStatus> ParseTrackingStatus(std::string_view text);
// A status info by name in either case or by its number.
std::optional<int> ParseStatusInfo(std::string_view text);

class ImageTargetBehaviour : public Component {
public:
    static void Describe(TypeBuilder<ImageTargetBehaviour>& t);

    std::string targetName;

    using StatusCallback = std::function<void(TrackingStatus previous, TrackingStatus current)>;

    TrackingStatus CurrentStatus() const { return status_; }
    int CurrentStatusInfo() const { return statusInfo_; }
    const std::string& TargetName() const { return targetName; }

    // One callback per owner: registering again replaces the owner's callback.
    void RegisterOnTrackableStatusChanged(Object& owner, StatusCallback callback);
    void UnregisterOnTrackableStatusChanged(const Object& owner);
    // Callbacks whose owner is still alive and registered.
    size_t CallbackCount() const;

    // Engine side: takes a report and tells every registered owner (previous, new).
    void ApplyReport(TrackingStatus status, int info);

private:
    struct Listener {
        Ref<Object> owner;
        const Object* key = nullptr;
        StatusCallback callback;
        bool removed = false;
    };

    std::vector<std::shared_ptr<Listener>> listeners_;
    TrackingStatus status_ = TrackingStatus::NO_POSE;
    int statusInfo_ = StatusInfo::NORMAL;
};

enum class FocusMode { Normal = 0, TriggerAuto = 1, ContinuousAuto = 2, Infinity = 3, Macro = 4 };

// The tracking engine of one run; the running engine owns it.
class Tracking {
public:
    // Reads the run setting `focus`: "refuse" makes the camera refuse every focus-mode request;
    // anything else (and no setting) accepts.
    explicit Tracking(const std::map<std::string, std::string>& settings);

    // The running engine's tracking.
    static Tracking& Current();

    // Queues a report for the target on the object at `targetPath` (names from a root, joined
    // with "/"; inactive objects count). Errors when there is no such object or it carries no
    // image target.
    Result<void> Inject(std::string_view targetPath, TrackingStatus status, int info = StatusInfo::NORMAL);
    void Inject(ImageTargetBehaviour& target, TrackingStatus status, int info = StatusInfo::NORMAL);
    size_t pendingCount() const { return queue_.size(); }

    // Hands every queued report to its target in injection order. Reports injected by a callback
    // during delivery wait for the next delivery.
    void Deliver();

    // The camera's answer to a focus-mode request; every request is recorded.
    bool RequestFocusMode(FocusMode mode);
    bool focusAccepted() const { return focusAccepted_; }
    const std::vector<FocusMode>& focusRequests() const { return focusRequests_; }

private:
    struct Report {
        Ref<ImageTargetBehaviour> target;
        TrackingStatus status;
        int info;
    };

    std::vector<Report> queue_;
    std::vector<FocusMode> focusRequests_;
    bool focusAccepted_ = true;
};

// The device camera as app code sees it.
class CameraDevice {
public:
    // True when the camera took the mode; the run setting `focus=refuse` makes it refuse.
    static bool SetFocusMode(FocusMode mode);
};

} // namespace engine
