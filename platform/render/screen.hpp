// The phone's screen as the running engine sees it: its size in pixels comes from the run setting
// `screen=WIDTHxHEIGHT` (default 1080x1920, a portrait phone). Screen pixels have their origin at the
// bottom-left corner, x to the right and y up.
#pragma once

#include "platform/core/result.hpp"
#include "platform/core/settings.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct ScreenSize {
    int width = 1080;
    int height = 1920;
    bool operator==(const ScreenSize&) const = default;
    // Whether a point in screen pixels lies on the screen; a NaN point does not.
    bool Contains(float x, float y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

// "WIDTHxHEIGHT" with two whole numbers of 1 to 8192.
Result<ScreenSize> ParseScreenSize(std::string_view text);

class Screen {
public:
    // The running engine's screen; a malformed setting is logged and the default size used.
    static ScreenSize size();
    static int width() { return size().width; }
    static int height() { return size().height; }
};

} // namespace engine
