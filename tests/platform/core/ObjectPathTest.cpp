/*
 * Runs a table of paths through FindByPath over a small scene, checking which root answers when
 * names repeat and how inactive objects limit the result.
 */
#include "platform/core/object_path.hpp"

#include "platform/engine/engine.hpp"

#include <gtest/gtest.h>

using namespace engine;

// Two roots share the name "Canvas": the first lacks "Panel/Send", the second holds it inactive.
TEST(ObjectPath, a_path_finds_the_first_root_that_holds_it_as_far_as_the_reach_allows)
{
    Engine engine;
    GameObject* first = engine.CreateGameObject("Canvas");
    engine.CreateGameObject("Title", &first->transform());
    GameObject* second = engine.CreateGameObject("Canvas");
    GameObject* panel = engine.CreateGameObject("Panel", &second->transform());
    GameObject* send = engine.CreateGameObject("Send", &panel->transform());
    // Only the panel is switched off; "Send" keeps its own flag. The ActiveOnly case must still
    // refuse the path, so an inactive object on the way blocks what lies below it.
    panel->SetActive(false);
    GameObject* title = &first->transform().Find("Title")->gameObject();

    struct Case {
        const char* path;
        PathReach reach;
        GameObject* found;
    } cases[] = {
        {"Canvas", PathReach::Any, first},
        {"Canvas/Title", PathReach::Any, title},
        {"Canvas/Panel/Send", PathReach::Any, send},
        {"Canvas/Panel/Send", PathReach::ActiveOnly, nullptr},
        {"Canvas/Panel/Gone", PathReach::Any, nullptr},
        {"Nowhere/Title", PathReach::Any, nullptr},
        {"", PathReach::Any, nullptr},
    };
    // For "Canvas/Panel/Send" the first "Canvas" has no "Panel", so the search must go on to the
    // second root and not give up at the first matching name.
    for (const auto& c : cases)
        EXPECT_EQ(FindByPath(engine.Roots(), c.path, c.reach), c.found) << c.path;

    // With the first root inactive, the same one-part path that gave the first root above now
    // passes it over and gives the second.
    first->SetActive(false);
    EXPECT_EQ(FindByPath(engine.Roots(), "Canvas", PathReach::ActiveOnly), second);
}
