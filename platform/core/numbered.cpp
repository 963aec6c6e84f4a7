#include "platform/core/numbered.hpp"

namespace engine {

std::string NumberedName(std::string_view stem, int number)
{
    return std::string(stem) + " (" + std::to_string(number) + ")";
}

GameObject* FindNumbered(std::string_view stem, int number) { return GameObject::Find(NumberedName(stem, number)); }

} // namespace engine
