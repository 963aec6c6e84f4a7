// Reading application/x-www-form-urlencoded bodies. The fields are kept in the order they were sent,
// with their bytes exactly as decoded, because the app's client is checked against what arrived here.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace devserver {

using FormFields = std::vector<std::pair<std::string, std::string>>;

// Decodes %XX escapes and, in form data, "+" as a blank. A "%" that does not start a valid escape is
// kept as it is, so a sloppy client's text stays visible instead of being lost.
std::string PercentDecode(std::string_view text, bool plusIsBlank);

FormFields ParseForm(std::string_view body);

// True for "application/x-www-form-urlencoded", also with parameters ("; charset=utf-8") and in any case.
bool IsFormContentType(std::string_view contentType);

// The value of the first field with this name, or the empty text when there is none.
std::string FieldValue(const FormFields& fields, std::string_view name);

} // namespace devserver
