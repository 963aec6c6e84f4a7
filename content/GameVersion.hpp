// The app-version reply, {"VUQO_Tamberly": 12}: the newest build number of the app.
#pragma once

#include "platform/net/json.hpp"

namespace vantrel {

struct GameVersion {
    // A reply without the key reads as build 0.
    int VUQO_Tamberly = 0;

    static void Describe(engine::JsonSchema<GameVersion>& schema)
    {
        schema.Field(VANTREL_MEMBER(GameVersion, VUQO_Tamberly));
    }
};

} // namespace vantrel
