#pragma once
// SelectLanguageItem: one language of the chooser; its caption is the language's own name.

#include "aui/Radio.h"

namespace ex::view_ {

class SelectLanguageItem : public aui::Radio {
 public:
  static constexpr const char* EXPORT = "ex.view_.SelectLanguageItem";
  explicit SelectLanguageItem(const std::string& layoutName = EXPORT);

  // The language's field name in the text table.
  std::string iso3166;
};

}  // namespace ex::view_
