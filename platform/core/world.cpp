/*
 * Keeps a non-owning pointer to the installed world; the throwing accessor suits callers that
 * cannot work without one.
 */
#include "platform/core/world.hpp"

#include <stdexcept>

namespace engine {

static World* installed = nullptr;

World* World::CurrentOrNull() { return installed; }

World& World::Current()
{
    if (!installed)
        throw std::logic_error("no engine is running");
    return *installed;
}

void World::Install(World* world) { installed = world; }

} // namespace engine
