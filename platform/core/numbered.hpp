// Numbered families of scene objects. Content names the members of a family after one stem and a
// number in brackets ("Image (1)" to "Image (16)", "plus1 (1)" to "plus1 (240)"), and components
// find them by name at their first start into arrays that the content gives at a fixed length.
//
// The lookup fills the slots of such an array in slot order and never resizes it: a family longer
// than the array is the content's error, raised at the first slot past the end (the slots before it
// are filled), so that the running handler stops there. A name that matches no active object
// leaves its slot empty. Members are looked up one at a time, like any find by name, among the
// active objects of the scene.
#pragma once

#include "platform/core/object.hpp"

#include <string>
#include <string_view>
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

// Fills `slots` with members `first` to `last` of the family `stem` (the objects themselves, or the
// first component of type T on each); see above for the layout and a short array.
template <typename T>
void FindNumbered(std::vector<Ref<T>>& slots, std::string_view stem, int first, int last, NumberedSlots layout)
{
    auto fill = [&](size_t slot, int number) {
        if (slot >= slots.size())
            throw std::out_of_range("array slot " + std::to_string(slot) + " of " + std::to_string(slots.size()) +
                                    " for '" + NumberedName(stem, number) + "'");
        GameObject* found = FindNumbered(stem, number);
        if constexpr (std::is_same_v<T, GameObject>)
            slots[slot] = found;
        else
            slots[slot] = found ? found->template GetComponent<T>() : nullptr;
    };
    if (layout == NumberedSlots::ByNumber) {
        if (first <= last)
            fill(0, first);
        for (int number = first; number <= last; ++number)
            fill(static_cast<size_t>(number), number);
        return;
    }
    for (int number = first; number <= last; ++number)
        fill(static_cast<size_t>(number - first), number);
}

} // namespace engine
