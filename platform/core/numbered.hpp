// Numbered families of scene objects. Content names the members of a family after one stem and a
// number in brackets ("Image (1)" to "Image (16)", "plus1 (1)" to "plus1 (240)"), and components
// find them by name at their first start into arrays that the content gives at a fixed length.
//
// The lookup fills the slots of such an array in slot order and never resizes it: a family longer
// than the array is the content's error, raised at the first slot past the end (the slots before it
// are filled), so that the running handler stops there. A name that matches no active object
// leaves its slot empty. Each member is the object a find by name would give (the first active
// object of that name, roots in order, each tree parent first), but the whole family is found in
// one walk of the scene: a dial of 480 zones found one name at a time would walk the scene 480
// times.
#pragma once

#include "platform/core/object.hpp"

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// "Image (3)": member `number` of the family `stem`, the number in decimal without leading zeros,
// one space before the opening bracket.
std::string NumberedName(std::string_view stem, int number);

// Where each member of a family goes in the array.
enum class NumberedSlots {
    // Member `first` in slot 0, the next in slot 1, and so on.
    FromZero,
    // Member k in slot k, and slot 0 holds member `first` again (looked up first, before slot 1):
    // arrays indexed by a number that starts at 1 and whose slot 0 is no member of its own.
    ByNumber,
};

// The active scene object named member `number` of the family, or none.
GameObject* FindNumbered(std::string_view stem, int number);

// The active scene objects of these names, one entry per name (none where nothing matches), found
// in one walk of the scene; each is the object `GameObject::Find` gives for the name. A name with
// "/" is a path and is looked up on its own.
std::vector<GameObject*> FindEachByName(const std::vector<std::string>& names);

// Fills `slots` with members `first` to `last` of the family `stem` (the objects themselves, or the
// first component of type T on each); see above for the layout and a short array.
template <typename T>
void FindNumbered(std::vector<Ref<T>>& slots, std::string_view stem, int first, int last, NumberedSlots layout)
{
    // The slots in the order they are filled, with the member each one takes.
    std::vector<std::pair<size_t, int>> order;
    if (layout == NumberedSlots::ByNumber) {
        if (first <= last)
            order.emplace_back(0, first);
        for (int number = first; number <= last; ++number)
            order.emplace_back(static_cast<size_t>(number), number);
    } else {
        for (int number = first; number <= last; ++number)
            order.emplace_back(static_cast<size_t>(number - first), number);
    }
    // The slots up to the first one past the end are filled; that one is the content's error.
    size_t fitting = 0;
    while (fitting < order.size() && order[fitting].first < slots.size())
        ++fitting;
    std::vector<std::string> names;
    names.reserve(fitting);
    for (size_t i = 0; i < fitting; ++i)
        names.push_back(NumberedName(stem, order[i].second));
    const std::vector<GameObject*> found = FindEachByName(names);
    for (size_t i = 0; i < fitting; ++i) {
        if constexpr (std::is_same_v<T, GameObject>)
            slots[order[i].first] = found[i];
        else
            slots[order[i].first] = found[i] ? found[i]->template GetComponent<T>() : nullptr;
    }
    if (fitting < order.size())
        throw std::out_of_range("array slot " + std::to_string(order[fitting].first) + " of " +
                                std::to_string(slots.size()) + " for '" +
                                NumberedName(stem, order[fitting].second) + "'");
}

} // namespace engine
