// The calendar's companion on the same object: the day handlers of the pages "June", "August",
// "September" and "October", working on the state of ScriptYear63JtoMay.
#pragma once

#include "activities/calendar/ScriptYear63JtoMay.hpp"

namespace vantrel {

class ScriptYear63JuneTo : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<ScriptYear63JuneTo>& t);

    engine::Ref<ScriptYear63JtoMay> JTM;

    void Start() override;
};

} // namespace vantrel
