#include "platform/render/screen.hpp"

#include "platform/engine/engine.hpp"
#include "platform/core/scene_data.hpp"
#include "platform/core/text.hpp"

#include <charconv>

namespace engine {

// The renderer holds the whole screen in memory, several bytes a pixel; a side past this (as a
// render texture's) would ask for gigabytes, or more than the drawing library can make.
constexpr int kLongestSide = 8192;

static std::optional<int> ParseDimension(std::string_view text)
{
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value <= 0 || value > kLongestSide)
        return std::nullopt;
    return value;
}

Result<ScreenSize> ParseScreenSize(std::string_view text)
{
    size_t x = text.find('x');
    if (x != std::string_view::npos) {
        auto width = ParseDimension(text.substr(0, x));
        auto height = ParseDimension(text.substr(x + 1));
        if (width && height)
            return ScreenSize{*width, *height};
    }
    return MakeError("screen size '" + std::string(text) + "' is not WIDTHxHEIGHT in whole pixels of 1 to " +
                     std::to_string(kLongestSide));
}

ScreenSize Screen::size()
{
    auto setting = RunSetting("screen");
    if (!setting)
        return {};
    auto parsed = ParseScreenSize(*setting);
    if (parsed)
        return *parsed;
    // Cameras ask for the size many times a frame; one line per bad setting is enough.
    static std::string reported;
    if (reported != *setting) {
        reported = *setting;
        Debug::LogWarning(parsed.error().message + "; using 1080x1920");
    }
    return {};
}

} // namespace engine
