#pragma once
// Menu ("MenuView"): the in-game menu: music and sound switches, share, play again, leave,
// close. Presses are told apart by their target.

#include "aal/ALB.h"
#include "aui/BaseView.h"

namespace aui {
struct ATouchEvent;
}

namespace ex::view_ {

class Menu : public aui::BaseView {
 public:
  static constexpr const char* EXPORT = "ex.view_.Menu";
  static constexpr aal::Binding BINDINGS[] = {
      {"_exit", "aui.Button"},         {"_replay", "aui.Button"},      {"_close", "aui.Button"},
      {"_share", "aui.Button"},        {"_bgmOn", "aui.Button"},       {"_bgmOff", "aui.Button"},
      {"_sndOn", "aui.Button"},        {"_sndOff", "aui.Button"},      {"_closeText", "aal.AGL_Text"},
      {"_replayText", "aal.AGL_Text"}, {"_exitText", "aal.AGL_Text"},  {"_bgmText", "aal.AGL_Text"},
      {"_sndText", "aal.AGL_Text"},    {"_shareText", "aal.AGL_Text"}, {"_title", "aal.AGL_Text", false}};

  explicit Menu(const std::string& layoutName = EXPORT);
  void onClick(aui::ATouchEvent& event);

 private:
  void refreshSwitches();
};

}  // namespace ex::view_
