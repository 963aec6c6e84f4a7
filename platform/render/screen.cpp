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

// The size the run's settings give; a malformed one is logged and the default used.
static ScreenSize ReadScreenSize()
{
    auto setting = RunSetting("screen");
    if (!setting)
        return {};
    auto parsed = ParseScreenSize(*setting);
    if (parsed)
        return *parsed;
    Debug::LogWarning(parsed.error().message + "; using 1080x1920");
    return {};
}

ScreenSize Screen::size()
{
    Engine* engine = Engine::CurrentOrNull();
    if (!engine)
        return ReadScreenSize();
    // Read once a run: one line for a malformed setting is enough.
    auto& kept = engine->screenSize();
    if (!kept)
        kept = ReadScreenSize();
    return *kept;
}

} // namespace engine
