/*
 * Subscribes to the marker's image target and reduces its status reports to changes of visibility.
 * Each report is stored as a previous and a new status, both are put through ShouldBeRendered, and
 * only a difference between the two results, or a first report that is not visible, reaches the
 * content manager.
 */
#include "ar/VDOTrackableEventHandler.hpp"

#include "ar/ObjectManagerVDO.hpp"
#include "platform/core/text.hpp"

namespace vantrel {

using namespace engine;

void VDOTrackableEventHandler::Describe(TypeBuilder<VDOTrackableEventHandler>& t)
{
    t.Field(VANTREL_MEMBER(VDOTrackableEventHandler, StatusFilter))
        .Field(VANTREL_MEMBER(VDOTrackableEventHandler, OnTargetFound))
        .Field(VANTREL_MEMBER(VDOTrackableEventHandler, OnTargetLost))
        .Field(VANTREL_MEMBER(VDOTrackableEventHandler, mTrackableBehaviour))
        .Field(VANTREL_MEMBER(VDOTrackableEventHandler, m_PreviousStatus))
        .Field(VANTREL_MEMBER(VDOTrackableEventHandler, m_NewStatus))
        .Field(VANTREL_MEMBER(VDOTrackableEventHandler, m_CallbackReceivedOnce))
        .Field(VANTREL_MEMBER(VDOTrackableEventHandler, obj))
        .Op(VANTREL_MEMBER(VDOTrackableEventHandler, HandleTrackableStatusChanged))
        .Op(VANTREL_MEMBER(VDOTrackableEventHandler, OnTrackingFound))
        .Op(VANTREL_MEMBER(VDOTrackableEventHandler, OnTrackingLost));
}

VANTREL_COMPONENT(VDOTrackableEventHandler)
VANTREL_COMPONENT(auto_focus)

void VDOTrackableEventHandler::Awake() { obj = GetComponent<ObjectManagerVDO>(); }

void VDOTrackableEventHandler::Start()
{
    mTrackableBehaviour = GetComponent<ImageTargetBehaviour>();
    if (ImageTargetBehaviour* target = mTrackableBehaviour.Get())
        target->RegisterOnTrackableStatusChanged(
            *this, [this](TrackingStatus previous, TrackingStatus current) { OnTrackableStatusChanged(previous, current); });
}

// The registered callback captures this object, so it has to be removed before the object goes. A
// target that is already gone reads as none and needs no removal.
void VDOTrackableEventHandler::OnDestroy()
{
    if (ImageTargetBehaviour* target = mTrackableBehaviour.Get())
        target->UnregisterOnTrackableStatusChanged(*this);
}

void VDOTrackableEventHandler::OnTrackableStatusChanged(TrackingStatus previous, TrackingStatus current)
{
    m_PreviousStatus = previous;
    m_NewStatus = current;
    ImageTargetBehaviour& target = *mTrackableBehaviour;
    Debug::Log("Trackable " + target.gameObject().name + " " + TrackingStatusName(target.CurrentStatus()) + " -- " +
               StatusInfoName(target.CurrentStatusInfo()));
    HandleTrackableStatusChanged();
}

bool VDOTrackableEventHandler::ShouldBeRendered(TrackingStatus status) const
{
    switch (status) {
    case TrackingStatus::DETECTED:
    case TrackingStatus::TRACKED:
        return true;
    // Extended tracking counts as visible under both wider filters, limited tracking only under
    // the widest.
    case TrackingStatus::EXTENDED_TRACKED:
        return StatusFilter != TrackingStatusFilter::Tracked;
    case TrackingStatus::LIMITED:
        return StatusFilter == TrackingStatusFilter::Tracked_ExtendedTracked_Limited;
    default:
        return false;
    }
}

void VDOTrackableEventHandler::HandleTrackableStatusChanged()
{
    bool wasVisible = ShouldBeRendered(m_PreviousStatus);
    bool visible = ShouldBeRendered(m_NewStatus);
    // With the default filter, TRACKED to EXTENDED_TRACKED is visible on both sides and sends
    // nothing; with the Tracked filter the same change is a loss. The last branch covers a first
    // report that was not visible before or after: it sends one loss, so the manager starts from a
    // known state, and later reports of that kind are silent.
    if (wasVisible && !visible)
        OnTrackingLost();
    else if (!wasVisible && visible)
        OnTrackingFound();
    else if (!m_CallbackReceivedOnce && !visible)
        OnTrackingLost();
    m_CallbackReceivedOnce = true;
}

void VDOTrackableEventHandler::OnTrackingFound()
{
    obj->FoundObj();
    Debug::Log("Trackable " + gameObject().name + " found");
}

void VDOTrackableEventHandler::OnTrackingLost()
{
    obj->LostObj();
    Debug::Log("Trackable " + gameObject().name + " lost");
}

void auto_focus::Update()
{
    // A refused request is logged and tried again on the next frame, so an unsupported mode writes
    // this line every frame.
    if (!CameraDevice::SetFocusMode(FocusMode::ContinuousAuto))
        Debug::Log("Failed to set focus mode (unsupported mode).");
}

} // namespace vantrel
