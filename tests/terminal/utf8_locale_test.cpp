// The character set from the locale's name, as setlocale would choose the locale.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "terminal/charset.h"

namespace ironmarch::terminal {
namespace {

// Sets the three variables for the test and puts back what was there.
class LocaleVariables {
  public:
    LocaleVariables(std::optional<std::string> all, std::optional<std::string> ctype,
                    std::optional<std::string> lang) {
        set("LC_ALL", all);
        set("LC_CTYPE", ctype);
        set("LANG", lang);
    }
    ~LocaleVariables() {
        for (int k = 0; k < 3; ++k) set(kNames[k], saved_[k]);
    }

  private:
    static constexpr const char* kNames[3] = {"LC_ALL", "LC_CTYPE", "LANG"};
    void set(const char* name, const std::optional<std::string>& value) {
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    std::optional<std::string> saved_[3] = {get(kNames[0]), get(kNames[1]), get(kNames[2])};
    static std::optional<std::string> get(const char* name) {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    }
};

TEST(Utf8Locale, TheFirstVariableSetNamesTheLocaleAndItsCodesetTells) {
    using V = std::optional<std::string>;
    struct Case {
        V all, ctype, lang;
        bool utf8;
    } cases[] = {
        {"C.UTF-8", {}, {}, true},
        {"", "en_US.utf8", "C", true},    // an empty variable counts as unset
        {"C", {}, "en_US.UTF-8", false},  // LC_ALL wins
        {{}, "ja_JP.eucJP", "C.UTF-8", false},
        {{}, {}, "de_DE.UTF-8@euro", true},
        {{}, {}, "sr_RS.Utf8@latin", true},
        {{}, {}, "en_US.ISO-8859-1", false},
        {{}, {}, "en_US", false},  // no codeset: the language's old one
        {{}, {}, "POSIX", false},
        {{}, {}, "x.UTF-16", false},
        {{}, {}, {}, false},
    };
    for (const auto& c : cases) {
        LocaleVariables set(c.all, c.ctype, c.lang);
        EXPECT_EQ(utf8_locale(), c.utf8)
            << c.all.value_or("-") << " " << c.ctype.value_or("-") << " " << c.lang.value_or("-");
    }
}

}  // namespace
}  // namespace ironmarch::terminal
