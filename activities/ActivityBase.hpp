// What the lesson activities share: their reset requests from the AR screen's hub, the top menu
// canvas they hide and show, and small helpers over the content's object lists.
//
// A reset request is a public static flag of the activity's class, declared by one line in its header
// (`VANTREL_RESET_REQUEST`, platform/core/statics.hpp) that also gives its place in the order the
// hub raises them. The hub raises every flag when it closes locked content; the activity polls its
// own flag once per frame while its object is active and lowers it when it has reset. A flag raised
// before the activity first starts is dropped by lowering it in the start-up, where the activity's
// rules say so.
#pragma once

#include "platform/core/object.hpp"

#include <stdexcept>
#include <string>
#include <vector>

namespace vantrel::activity {

// Runs `reset` when the request is raised; `reset` lowers the flag itself, at the point its owner
// lowers it.
template <typename Reset>
void PollResetRequest(const bool& request, Reset&& reset)
{
    if (request)
        reset();
}

inline void DropResetRequest(bool& request) { request = false; }

// The AR screen's top menu canvas, found by name among the active objects; a checked handle, so
// hiding or showing it when the screen lacks one is an error of the handler, not a crash.
inline engine::Ref<engine::GameObject> FindCanvasTop() { return engine::GameObject::Find("CanvasTop"); }

// Shows or hides an entry of a content list; a short list or an unset entry is the handler's error.
inline void SetShown(const std::vector<engine::Ref<engine::GameObject>>& list, size_t index, bool shown)
{
    if (index >= list.size())
        throw std::out_of_range("list entry " + std::to_string(index) + " of " + std::to_string(list.size()));
    list[index]->SetActive(shown);
}

// An entry of a fixed-length content array; a short array is the handler's error.
template <typename T>
decltype(auto) Slot(std::vector<T>& list, size_t index)
{
    if (index >= list.size())
        throw std::out_of_range("array slot " + std::to_string(index) + " of " + std::to_string(list.size()));
    return list[index];
}

} // namespace vantrel::activity
