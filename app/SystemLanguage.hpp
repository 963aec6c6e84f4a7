// The current language and the chosen model: plain static holders that live for the whole run.
#pragma once

#include <string>

namespace vantrel {

enum class Language { English = 0, China = 1, Thailand = 2, Japan = 3 };

const char* LanguageName(Language language);

class SystemLanguage {
public:
    // English at every launch: the stored preference is written but never read back.
    static Language language;
    static void SetLang(Language lang);
};

class SystemModel {
public:
    static int modelID;
};

} // namespace vantrel
