#pragma once

#include <string_view>

#include "engine/platform/Environment.h"

namespace engine {

// The user's interface language, as far as the game cares to tell languages apart.
enum class SystemLanguage {
    Unknown,
    English,
    German,
    French,
    Spanish,
    Italian,
    Portuguese,
    Russian,
    Japanese,
    Korean,
    Chinese, // no script or region given
    ChineseSimplified,
    ChineseTraditional,
    Turkish,
    Dutch,
    Polish,
    Swedish,
    Danish,
    Norwegian,
    Finnish,
    Czech,
    Hungarian,
    Greek,
    Ukrainian,
    Arabic,
    Hebrew,
    Thai,
    Vietnamese,
    Indonesian,
};

// The language of a POSIX locale name or a language tag: "de_DE.UTF-8", "pt-BR", "zh_TW",
// "zh-Hant-HK", "sr@latin". Chinese is simplified for the script Hans or the regions CN and SG,
// traditional for Hant or TW, HK, MO, and plain Chinese when neither is given. "C", "POSIX" and anything unrecognised give Unknown.
SystemLanguage SystemLanguageFromLocale(std::string_view locale);

// The first of LC_ALL, LC_MESSAGES and LANG that names a real locale decides; when they are all
// unset or "C", the first recognised entry of the colon-separated LANGUAGE list. Unknown when
// nothing is recognised.
SystemLanguage GetSystemLanguage(const Environment& environment = ProcessEnvironment());

// "English", "ChineseSimplified", ... for logs.
std::string_view SystemLanguageName(SystemLanguage language);

}  // namespace engine
