#include "services/conServ.hpp"

#include <memory>

namespace vantrel {

using namespace engine;

// In both routines the request is owned by the routine's frame: when the routine is stopped (its
// object destroyed or deactivated), the request is dropped and the pump cancels it.

Routine conServ::GET(std::string url, Callback callback)
{
    std::shared_ptr<WebRequest> request = WebRequest::Get(std::move(url));
    co_await request;
    if (callback)
        callback(*request);
}

Routine conServ::POST(std::string url, Fields post, Callback callback)
{
    WWWForm form;
    for (auto& [name, value] : post)
        form.AddField(std::move(name), std::move(value));
    std::shared_ptr<WebRequest> request = WebRequest::Post(std::move(url), form);
    co_await request;
    if (callback)
        callback(*request);
}

} // namespace vantrel
