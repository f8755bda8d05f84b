#include "ex/view_/SelectLanguageItem.h"

namespace ex::view_ {

SelectLanguageItem::SelectLanguageItem(const std::string& layoutName) : Radio(layoutName) {}

}  // namespace ex::view_
