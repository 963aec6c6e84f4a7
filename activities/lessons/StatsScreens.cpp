#include "activities/lessons/StatsScreens.hpp"

#include "platform/engine/engine.hpp"
#include "platform/core/text.hpp"
#include "platform/ui/ui.hpp"

#include <charconv>
#include <cmath>
#include <system_error>

namespace vantrel::stats {

namespace {

std::string_view Unpadded(std::string_view text)
{
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && space(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && space(text.back()))
        text.remove_suffix(1);
    return text;
}

// Drops a leading "+", which the number reader does not take; a "-" stays with the digits.
std::string_view Unsigned(std::string_view text)
{
    if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+')
        text.remove_prefix(1);
    return text;
}

} // namespace

std::optional<float> ParseDecimal(std::string_view text)
{
    text = Unsigned(Unpadded(text));
    if (text.empty())
        return std::nullopt;
    // Words ("inf", "nan") and hexadecimal are no typed decimal number.
    for (char c : text)
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
            return std::nullopt;
    float value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<int> ParseWhole(std::string_view text)
{
    text = Unsigned(Unpadded(text));
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

void Refuse(std::string_view what) { engine::Debug::LogWarning(what); }

void DestroyAll(std::vector<engine::Ref<engine::GameObject>>& made)
{
    auto& engine = engine::Engine::Current();
    for (auto& object : made)
        if (object)
            engine.Destroy(object.Get());
    made.clear();
}

engine::GameObject* MakeCopy(const engine::Ref<engine::GameObject>& objectTemplate, engine::Transform& parent)
{
    engine::GameObject* copy = engine::Engine::Current().Instantiate(*objectTemplate, &parent);
    // A template the content keeps among its own objects is hidden; what is made from it is shown.
    // (A bundle's template is out of the world, and its copies are shown already.)
    copy->SetActive(true);
    return copy;
}

engine::GameObject* MakeCell(const engine::Ref<engine::GameObject>& cellTemplate, engine::Transform& parent,
                             const std::string& text)
{
    engine::GameObject* cell = MakeCopy(cellTemplate, parent);
    auto* label = cell->GetComponentInChildren<engine::Text>(true);
    if (!label)
        throw std::runtime_error("the number cell '" + cellTemplate->name + "' has no text");
    label->text = text;
    return cell;
}

} // namespace vantrel::stats
