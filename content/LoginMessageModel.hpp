// The record a version reply is read into. Nothing uses its values: reading it only proves that the
// reply is a JSON object, which is what makes a reply count as a version at all.
#pragma once

#include "platform/net/json.hpp"

#include <string>

namespace vantrel {

// A JSON record without fields: any object reads into it, anything else does not.
struct LoginDataModel {
    static void Describe(engine::JsonSchema<LoginDataModel>&) {}
};

struct LoginMessageModel {
    LoginDataModel data;
    std::string msg_text;

    static void Describe(engine::JsonSchema<LoginMessageModel>& schema)
    {
        schema.Field(VANTREL_MEMBER(LoginMessageModel, data)).Field(VANTREL_MEMBER(LoginMessageModel, msg_text));
    }
};

} // namespace vantrel
