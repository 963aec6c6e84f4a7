// Layers sort objects for cameras: an object is seen by a camera whose culling mask holds the bit
// of the object's layer. There are 32 layers (0 to 31). The built-in names are "Default" (0),
// "TransparentFX" (1), "Ignore Raycast" (2), "Water" (4), "UI" (5) and "Lock" (8), the layer of
// content that the AR screen keeps locked in front of the lock camera. A project names or renames a
// layer with the setting `layer.N` ("layer.9": "Labels").
#pragma once

#include "platform/core/result.hpp"

#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class GameObject;

constexpr int kLayerCount = 32;

// Sets `layer` on the object and every descendant, inactive ones included. A layer outside 0..31
// changes nothing and is an error.
Result<void> SetLayerRecursively(GameObject& root, int layer);

class LayerMask {
public:
    static constexpr int Everything = -1;
    static constexpr int Nothing = 0;

    // The mask with only this layer's bit; none for a layer outside 0..31.
    static int Bit(int layer);
    // Every layer except this one.
    static int AllBut(int layer) { return ~Bit(layer); }
    static bool Contains(int mask, int layer) { return (mask & Bit(layer)) != 0; }

    // The layer with this name, or -1 for a name no layer has.
    static int NameToLayer(std::string_view name);
    // The name of the layer, or "" for an unnamed layer.
    static std::string LayerToName(int layer);
    // The mask of the named layers; unknown names add nothing.
    static int GetMask(std::initializer_list<std::string_view> names);
};

} // namespace engine
