#include "devserver/Form.hpp"

#include <cctype>

namespace devserver {

namespace {

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

std::string PercentDecode(std::string_view text, bool plusIsBlank)
{
    std::string decoded;
    decoded.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            decoded += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else if (c == '+' && plusIsBlank) {
            decoded += ' ';
        } else {
            decoded += c;
        }
    }
    return decoded;
}

FormFields ParseForm(std::string_view body)
{
    FormFields fields;
    while (!body.empty()) {
        auto amp = body.find('&');
        std::string_view piece = body.substr(0, amp);
        body = amp == std::string_view::npos ? std::string_view{} : body.substr(amp + 1);
        if (piece.empty())
            continue;
        auto equals = piece.find('=');
        std::string_view name = piece.substr(0, equals);
        std::string_view value = equals == std::string_view::npos ? std::string_view{} : piece.substr(equals + 1);
        fields.emplace_back(PercentDecode(name, true), PercentDecode(value, true));
    }
    return fields;
}

bool IsFormContentType(std::string_view contentType)
{
    constexpr std::string_view form = "application/x-www-form-urlencoded";
    auto semicolon = contentType.find(';');
    std::string_view media = contentType.substr(0, semicolon);
    while (!media.empty() && std::isspace(static_cast<unsigned char>(media.back())))
        media.remove_suffix(1);
    while (!media.empty() && std::isspace(static_cast<unsigned char>(media.front())))
        media.remove_prefix(1);
    if (media.size() != form.size())
        return false;
    for (size_t i = 0; i < form.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(media[i])) != form[i])
            return false;
    }
    return true;
}

std::string FieldValue(const FormFields& fields, std::string_view name)
{
    for (const auto& [fieldName, value] : fields) {
        if (fieldName == name)
            return value;
    }
    return {};
}

} // namespace devserver
