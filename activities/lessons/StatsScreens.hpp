// What the three statistics games share: reading the numbers a pupil types, refusing bad input with
// one log line, and the number cells their tables are built from.
//
// A typed number is read as the phone reads it: spaces around it, an optional sign, digits with an
// optional decimal point and exponent. A text that is no number, or one that reads as an infinity or
// NaN, gives none, so that a game refuses it instead of putting it into its table.
#pragma once

#include "platform/core/object.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::stats {

std::optional<float> ParseDecimal(std::string_view text);
// A whole number in 32 bits; a fraction, an exponent or a value out of range gives none.
std::optional<int> ParseWhole(std::string_view text);

// Writes the one log line of a refused input.
void Refuse(std::string_view what);

// Destroys every object a table made and empties the list.
void DestroyAll(std::vector<engine::Ref<engine::GameObject>>& made);

// A shown copy of a template under `parent`, its first text (the template's own or a child's) set to
// `text`.
engine::GameObject* MakeCell(const engine::Ref<engine::GameObject>& cellTemplate, engine::Transform& parent,
                             const std::string& text);
// A shown copy of a template under `parent`.
engine::GameObject* MakeCopy(const engine::Ref<engine::GameObject>& objectTemplate, engine::Transform& parent);

} // namespace vantrel::stats
