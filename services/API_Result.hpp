// The API host's reply to a registration or a like: {"status": ..., "message": ...}.
#pragma once

#include "platform/net/json.hpp"
#include "platform/net/net.hpp"
#include "platform/core/result.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace vantrel {

struct API_Result {
    std::string status;
    std::string message;

    static void Describe(engine::JsonSchema<API_Result>& schema);

    // Reads a reply with the engine's field mapper: fields by exact name, a value that is not a
    // string leaves its field empty. An empty text gives none; a text that is not a JSON object (of
    // any size or nesting) is an error value, never a throw.
    static engine::Result<std::optional<API_Result>> CreateFromJSON(std::string_view jsonString);

    // The handling that registration and likes share: no reply gives none; otherwise the reply text
    // is logged and read, and a record is logged as "Status ==> " and "Message ==> ". A text that is
    // empty or not a JSON object gives none.
    static std::optional<API_Result> FromReply(const engine::WebRequest& request);
};

} // namespace vantrel
