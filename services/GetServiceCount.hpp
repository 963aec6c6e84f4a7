// The marker-view counter: shows how often a marker's content was viewed, as the counter host keeps
// it, and can add one view. The host answers "1|" followed by the count.
#pragma once

#include "platform/core/registry.hpp"
#include "platform/ui/ui.hpp"

#include <string>

namespace vantrel {

class GetServiceCount : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<GetServiceCount>& t);

    std::string makerID;
    engine::Ref<engine::Text> viewer;
    bool setOnAwake = false;

    void Awake() override;

    void GetViewer();
    void GetViewerNotIncrease();
    void ClearView(std::string wording);

    // With `setOnAwake`, takes `viewer` from the object "MarkerViewer" once that object can be
    // found. Awake asks first; whoever needs the viewer earlier or later (a `GetViewInDoScene`
    // created before this component, a reply arriving) asks again, so the order in which the
    // scene's objects are created does not matter.
    void EnsureViewer();

    // The counter host + "/drumelka/pages/con_base.php".
    static std::string CounterUrl();

private:
    enum class Action { Count, View };
    void Send(Action action);
    void HandleReply(Action action, const std::string& text);
    void Show(const std::string& text);

    bool viewerTaken_ = false;
};

} // namespace vantrel
