#include "host/Locale.h"

#include <gtest/gtest.h>

namespace {

TEST(Locale, PosixNamesBecomeLanguageAndRegion) {
  const struct {
    const char* posix;
    const char* locale;  // nullptr: no locale
  } cases[] = {
      {"pt_BR.UTF-8", "pt-br"},
      {"en_US", "en-us"},
      {"zh_CN.GB2312", "zh-cn"},
      {"de_DE@euro", "de-de"},
      {"sr_RS.UTF-8@latin", "sr-rs"},
      {"fr", "fr"},
      {"FR_fr", "fr-fr"},
      {"es_419.UTF-8", "es-419"},
      {"ast_ES", "ast-es"},
      {"C", nullptr},
      {"C.UTF-8", nullptr},
      {"POSIX", nullptr},
      {"", nullptr},
      {"en_USA", nullptr},
      {"e_US", nullptr},
      {"en,us", nullptr},
      {"../../x", nullptr},
  };
  for (const auto& c : cases) {
    auto locale = host::locale_from_posix(c.posix);
    if (c.locale == nullptr) {
      EXPECT_FALSE(locale) << c.posix << " gave " << locale.value_or("");
    } else {
      EXPECT_EQ(locale.value_or("(none)"), c.locale) << c.posix;
    }
  }
}

TEST(Locale, TheFirstVariableThatIsSetDecides) {
  const struct {
    const char* lc_all;
    const char* lc_messages;
    const char* lang;
    const char* locale;
  } cases[] = {
      {nullptr, nullptr, "pt_BR.UTF-8", "pt-br"},
      {"", "", "pt_BR.UTF-8", "pt-br"},
      {nullptr, "ja_JP.UTF-8", "pt_BR.UTF-8", "ja-jp"},
      {"de_AT", "ja_JP", "pt_BR", "de-at"},
      {"C", nullptr, "pt_BR.UTF-8", "en-us"},  // LC_ALL=C overrides LANG, as for every other program
      {nullptr, nullptr, "POSIX", "en-us"},
      {nullptr, nullptr, "garbage!", "en-us"},
      {nullptr, nullptr, nullptr, "en-us"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(host::system_locale_from(c.lc_all, c.lc_messages, c.lang), c.locale)
        << (c.lc_all ? c.lc_all : "-") << " " << (c.lc_messages ? c.lc_messages : "-") << " "
        << (c.lang ? c.lang : "-");
}

}  // namespace
