// The current language and the chosen model: plain static holders that live for the whole run.
#pragma once

#include "platform/core/statics.hpp"

#include <string>

namespace vantrel {

enum class Language { English = 0, China = 1, Thailand = 2, Japan = 3 };

const char* LanguageName(Language language);

class SystemLanguage {
public:
    // English at every launch: the stored preference is written but never read back.
    inline static Language language = Language::English;
    static void SetLang(Language lang);
};
VANTREL_STATIC(SystemLanguage, language)

class SystemModel {
public:
    inline static int modelID = 0;
};
VANTREL_STATIC(SystemModel, modelID)

} // namespace vantrel
