// One reset of every public static of the app's classes, for the fixtures of app tests.
//
// The app keeps state in statics that outlive scenes (the scene to open next, the lock record, the
// like service, the grades' save and load requests...). A process starts with them at their
// declared values; tests share one process, so every fixture calls `ResetAppStatics()` in its
// set-up. Each static registers its reset where it is declared, so this is one call to the engine
// (tests/app/AppStaticsTest.cpp checks that every static the app declares is registered).
#pragma once

#include "platform/core/statics.hpp"

namespace testing_support {

inline void ResetAppStatics() { engine::ResetStatics(); }

} // namespace testing_support
