#include "platform/render/layers.hpp"

#include "platform/core/object.hpp"
#include "platform/render/screen.hpp"

#include <array>
#include <cstdint>
#include <vector>

namespace engine {

Result<void> SetLayerRecursively(GameObject& root, int layer)
{
    if (layer < 0 || layer >= kLayerCount)
        return MakeError(root.Path() + ": layer " + std::to_string(layer) + " is outside 0.." +
                         std::to_string(kLayerCount - 1));
    // An explicit stack: a deep content tree must not exhaust the call stack.
    std::vector<GameObject*> pending{&root};
    while (!pending.empty()) {
        GameObject* object = pending.back();
        pending.pop_back();
        object->layer = layer;
        for (const auto& child : object->children())
            pending.push_back(child.get());
    }
    return {};
}

int LayerMask::Bit(int layer)
{
    if (layer < 0 || layer >= kLayerCount)
        return 0;
    return static_cast<int>(uint32_t{1} << layer);
}

static std::string BuiltInName(int layer)
{
    switch (layer) {
    case 0: return "Default";
    case 1: return "TransparentFX";
    case 2: return "Ignore Raycast";
    case 4: return "Water";
    case 5: return "UI";
    case 8: return "Lock";
    default: return "";
    }
}

std::string LayerMask::LayerToName(int layer)
{
    if (layer < 0 || layer >= kLayerCount)
        return "";
    if (auto named = RunSetting("layer." + std::to_string(layer)))
        return *named;
    return BuiltInName(layer);
}

int LayerMask::NameToLayer(std::string_view name)
{
    if (name.empty())
        return -1;
    for (int layer = 0; layer < kLayerCount; ++layer)
        if (LayerToName(layer) == name)
            return layer;
    return -1;
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names)
{
    int mask = 0;
    for (auto name : names)
        mask |= Bit(NameToLayer(name));
    return mask;
}

} // namespace engine
