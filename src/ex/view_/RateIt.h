#pragma once
// RateIt: asks the player to rate the game; only the confirm button asks the host to open the
// rating, and either button closes the dialog.

#include "aal/ALB.h"
#include "aui/BaseView.h"

namespace aui {
struct ATouchEvent;
}

namespace ex::view_ {

class RateIt : public aui::BaseView {
 public:
  static constexpr const char* EXPORT = "ex.view_.RateIt";
  static constexpr aal::Binding BINDINGS[] = {{"_jump", "aui.Button"},
                                              {"_close", "aui.Button"},
                                              {"_title", "aal.AGL_Text", false},
                                              {"_brief", "aal.AGL_Text", false}};

  explicit RateIt(const std::string& layoutName = EXPORT);
  void onClick(aui::ATouchEvent& event);
};

}  // namespace ex::view_
