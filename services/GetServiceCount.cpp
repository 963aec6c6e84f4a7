#include "services/GetServiceCount.hpp"

#include "platform/net/net.hpp"
#include "platform/core/text.hpp"
#include "services/AppHosts.hpp"
#include "services/conServ.hpp"

namespace vantrel {

using namespace engine;

void GetServiceCount::Describe(TypeBuilder<GetServiceCount>& t)
{
    t.Field(VANTREL_MEMBER(GetServiceCount, makerID))
        .Field(VANTREL_MEMBER(GetServiceCount, viewer))
        .Field(VANTREL_MEMBER(GetServiceCount, setOnAwake))
        .Op(VANTREL_MEMBER(GetServiceCount, GetViewer))
        .Op(VANTREL_MEMBER(GetServiceCount, GetViewerNotIncrease))
        .Op(VANTREL_MEMBER(GetServiceCount, ClearView));
}

std::string GetServiceCount::CounterUrl() { return AppHosts::CounterHost() + "/drumelka/pages/con_base.php"; }

void GetServiceCount::Awake() { EnsureViewer(); }

void GetServiceCount::EnsureViewer()
{
    if (!setOnAwake || viewerTaken_)
        return;
    // Objects of the scene that are created after this one cannot be found yet; a later call
    // tries again.
    GameObject* found = GameObject::Find("MarkerViewer");
    if (!found)
        return;
    viewerTaken_ = true;
    viewer = found->GetComponent<Text>();
}

void GetServiceCount::GetViewer() { Send(Action::Count); }

void GetServiceCount::GetViewerNotIncrease() { Send(Action::View); }

void GetServiceCount::ClearView(std::string wording) { Show(wording); }

void GetServiceCount::Show(const std::string& text)
{
    EnsureViewer();
    if (viewer)
        viewer->text = text;
}

void GetServiceCount::Send(Action action)
{
    conServ::Fields fields{
        {"action", action == Action::Count ? "count_marker" : "view_marker"},
        {"marker_name", makerID},
    };
    Ref<GetServiceCount> self(this);
    StartCoroutine(conServ::POST(CounterUrl(), std::move(fields), [self, action](const WebRequest& request) {
        if (self)
            self->HandleReply(action, request.text());
    }));
}

void GetServiceCount::HandleReply(Action action, const std::string& text)
{
    // After no answer the text is empty and takes the error branch like any other status.
    const std::vector<std::string> parts = Split(text, '|');
    Debug::Log(text);
    // A success needs a count after the bar: a lone "1" is an error too.
    if (Trim(parts[0]) == "1" && parts.size() >= 2) {
        Debug::Log("return value = " + parts[1]);
        Show(parts[1] + " View");
        return;
    }
    Debug::Log("Error = " + parts[0]);
    if (action == Action::Count)
        Show("Error");
}

VANTREL_COMPONENT(GetServiceCount)

} // namespace vantrel
