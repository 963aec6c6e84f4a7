// The behaviour shared by the components that ask a version address: a POST of an empty form to `URL`,
// the reply's whole text kept in `JsonText` and shown in `ShowMsg` every frame, and the M key to ask
// again. A reply counts only when its text is empty or a JSON object; what a counted reply does is
// each fetcher's own `OnReply`.
#pragma once

#include "content/LoginMessageModel.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/routine.hpp"
#include "platform/ui/ui.hpp"

#include <optional>
#include <string>

namespace vantrel {

class ReplyFetcher : public engine::Component {
public:
    std::string URL;
    engine::Ref<engine::Text> ShowMsg;
    std::string JsonText;
    // The last counted reply as a record; none for an empty reply. Nothing reads it, so it is not
    // a scene field.
    std::optional<LoginMessageModel> data;

    void Update() override;

    // Sends the request and starts the routine that waits for its reply.
    void LastLogin();

protected:
    // Runs after `JsonText` and `data` hold a counted reply.
    virtual void OnReply() = 0;

    // The fields and the operation every fetcher offers to scenes, under the same names.
    template <typename T>
    static void DescribeReplyFields(engine::TypeBuilder<T>& t)
    {
        t.Field("URL", static_cast<std::string T::*>(&ReplyFetcher::URL))
            .Field("ShowMsg", static_cast<engine::Ref<engine::Text> T::*>(&ReplyFetcher::ShowMsg))
            .Field("JsonText", static_cast<std::string T::*>(&ReplyFetcher::JsonText))
            .Op(VANTREL_MEMBER(ReplyFetcher, LastLogin));
    }

private:
    engine::Routine AwaitReply();
};

} // namespace vantrel
