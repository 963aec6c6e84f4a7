/*
 * Turns a finished web request into an optional status and message record, logging along the way.
 */
#include "services/API_Result.hpp"

#include "platform/core/text.hpp"

namespace vantrel {

void API_Result::Describe(engine::JsonSchema<API_Result>& schema)
{
    schema.Field(VANTREL_MEMBER(API_Result, status)).Field(VANTREL_MEMBER(API_Result, message));
}

engine::Result<std::optional<API_Result>> API_Result::CreateFromJSON(std::string_view jsonString)
{
    return engine::MapFields<API_Result>(jsonString);
}

std::optional<API_Result> API_Result::FromReply(const engine::WebRequest& request)
{
    if (request.isNetworkError())
        return std::nullopt;
    const std::string text = request.text();
    // Logged before parsing, so a reply that cannot be read still appears in the log.
    engine::Debug::Log(text);
    auto read = CreateFromJSON(text);
    // The outer test catches a parse error, the inner one an empty text; callers see the same
    // empty result for both.
    if (!read || !*read)
        return std::nullopt;
    engine::Debug::Log("Status ==> " + (*read)->status);
    engine::Debug::Log("Message ==> " + (*read)->message);
    return **read;
}

} // namespace vantrel
