#include "app/SystemLanguage.hpp"

#include "platform/app/app.hpp"

namespace vantrel {

const char* LanguageName(Language language)
{
    switch (language) {
    case Language::English:
        return "English";
    case Language::China:
        return "China";
    case Language::Thailand:
        return "Thailand";
    case Language::Japan:
        return "Japan";
    }
    // An id outside the enumeration prints as its number, as the enumeration's own text would.
    static thread_local std::string number;
    number = std::to_string(static_cast<int>(language));
    return number.c_str();
}

void SystemLanguage::SetLang(Language lang)
{
    language = lang;
    engine::PlayerPrefs::SetInt("Language", static_cast<int>(lang));
}

} // namespace vantrel
