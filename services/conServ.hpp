// The request routines of the server services: each sends one request, waits for it frame by frame
// and hands the finished request to a callback, whatever its outcome (after no answer its text is
// empty and `isNetworkError()` holds). The caller starts the routine with its own `StartCoroutine`,
// so the request ends with the caller's object: a callback never outlives the component that asked.
#pragma once

#include "platform/net/net.hpp"
#include "platform/core/routine.hpp"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace vantrel {

class conServ {
public:
    // Form fields in the order they were added; a name may repeat.
    using Fields = std::vector<std::pair<std::string, std::string>>;
    using Callback = std::function<void(const engine::WebRequest& request)>;

    // GET `url`, then `callback` with the finished request.
    static engine::Routine GET(std::string url, Callback callback);
    // POST a form of `post`'s fields, in order, URL-encoded by `WWWForm` (so no value can add or
    // split a field), then `callback` with the finished request.
    static engine::Routine POST(std::string url, Fields post, Callback callback);
};

} // namespace vantrel
