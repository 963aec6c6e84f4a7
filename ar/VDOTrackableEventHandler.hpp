// The status handler of one marker: turns the tracking engine's status reports into "found" and
// "lost" for the marker's content manager, under a filter of which statuses count as visible.
#pragma once

#include "platform/core/registry.hpp"
#include "platform/core/event.hpp"
#include "platform/tracking/tracking.hpp"

namespace vantrel {

class ObjectManagerVDO;

enum class TrackingStatusFilter { Tracked = 0, Tracked_ExtendedTracked = 1, Tracked_ExtendedTracked_Limited = 2 };

class VDOTrackableEventHandler : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<VDOTrackableEventHandler>& t);

    TrackingStatusFilter StatusFilter = TrackingStatusFilter::Tracked_ExtendedTracked_Limited;
    engine::Event OnTargetFound;
    engine::Event OnTargetLost;
    engine::Ref<engine::ImageTargetBehaviour> mTrackableBehaviour;
    engine::TrackingStatus m_PreviousStatus = engine::TrackingStatus::NO_POSE;
    engine::TrackingStatus m_NewStatus = engine::TrackingStatus::NO_POSE;
    bool m_CallbackReceivedOnce = false;
    engine::Ref<ObjectManagerVDO> obj;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void OnTrackableStatusChanged(engine::TrackingStatus previous, engine::TrackingStatus current);
    bool ShouldBeRendered(engine::TrackingStatus status) const;
    virtual void HandleTrackableStatusChanged();
    virtual void OnTrackingFound();
    virtual void OnTrackingLost();
};

// Asks the tracking camera for continuous auto-focus once per frame.
class auto_focus : public engine::Component {
public:
    void Update() override;
};

} // namespace vantrel
