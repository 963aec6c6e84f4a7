// What core code needs of the running engine, and nothing more: its life cycle and scheduler, its
// project, the run's settings, and creating and finding objects. The engine (platform/engine)
// implements it and installs itself as the current world for as long as it runs, so that `core`
// depends on none of the subsystems above it while objects, routines, tree copies and settings
// still reach the engine that runs them.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class Lifecycle;
class Project;
class Scheduler;
class Transform;

class World {
public:
    // The running world; none between engines (objects built or destroyed then reach no world).
    static World* CurrentOrNull();
    // The same, or a logic error when none runs.
    static World& Current();

    virtual Lifecycle& lifecycle() = 0;
    virtual Scheduler& scheduler() = 0;
    // The opened project, or none for an engine without one (tests).
    virtual Project* project() const = 0;
    // The run's own settings (the overrides a project's settings already hold).
    virtual const std::map<std::string, std::string>& runSettings() const = 0;

    virtual GameObject* CreateGameObject(std::string name, Transform* parent = nullptr) = 0;
    // Active objects by name, or by a path from a root when the name holds "/".
    virtual GameObject* Find(std::string_view name) const = 0;
    virtual std::vector<GameObject*> Roots() const = 0;

protected:
    World() = default;
    ~World() = default;
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The engine installs itself when it starts and removes itself when it ends.
    static void Install(World* world);
};

} // namespace engine
