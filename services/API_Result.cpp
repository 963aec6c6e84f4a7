#include "services/API_Result.hpp"

namespace vantrel {

void API_Result::Describe(engine::JsonSchema<API_Result>& schema)
{
    schema.Field("status", &API_Result::status).Field("message", &API_Result::message);
}

engine::Result<std::optional<API_Result>> API_Result::CreateFromJSON(std::string_view jsonString)
{
    return engine::MapFields<API_Result>(jsonString);
}

} // namespace vantrel
