#include "content/ReplyFetcher.hpp"

#include "platform/input/input.hpp"
#include "platform/net/json.hpp"
#include "platform/net/net.hpp"
#include "platform/core/text.hpp"

#include <utility>

namespace vantrel {

using namespace engine;

void ReplyFetcher::Update()
{
    if (Input::GetKeyDown("M")) {
        LastLogin();
        Debug::Log("M");
    }
    ShowMsg->text = JsonText;
}

void ReplyFetcher::LastLogin() { StartCoroutine(AwaitReply()); }

Routine ReplyFetcher::AwaitReply()
{
    auto request = WebRequest::Post(URL, WWWForm());
    co_await request;
    // A request that got no reply at all reads as the empty text.
    JsonText = request->text();
    auto read = ReadRecord<LoginMessageModel>(JsonText);
    // An error page or plain text is no version: such a reply decides nothing and is not logged.
    if (!read)
        co_return;
    data = std::move(read).value();
    OnReply();
}

} // namespace vantrel
