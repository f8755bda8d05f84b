#pragma once
// Home: the bottom of the screen stack. Four mode buttons, the language chooser, and a news
// button that appears when the news service has notes newer than the player has read.

#include <nlohmann/json.hpp>

#include "aal/ALB.h"
#include "aal/AWEB.h"
#include "aui/BaseView.h"

namespace aui {
class Button;
struct ATouchEvent;
}  // namespace aui

namespace ex::view_ {

class SelectLanguage;

class Home : public aui::BaseView {
 public:
  static constexpr const char* EXPORT = "ex.view_.Home";
  static constexpr aal::Binding BINDINGS[] = {
      {"_singleMode", "aui.Button"},    {"_computerMode", "aui.Button"},
      {"_challengeMode", "aui.Button"}, {"_timeMode", "aui.Button"},
      {"_checkout", "aui.Button"},      {"_lang", "ex.view_.SelectLanguage"},
      {"_bg", "aal.AGL_Image"},         {"_langTitle", "aal.AGL_Text", false}};
  // The views the mode buttons open, by button name.
  static constexpr std::pair<const char*, const char*> MODES[] = {
      {"_singleMode", "ex.view_s.SingleView"},
      {"_computerMode", "ex.view_c.ComputerView"},
      {"_challengeMode", "ex.view_ch.ChallengeList"},
      {"_timeMode", "ex.view_b.BombView"}};

  explicit Home(const std::string& layoutName = EXPORT);

  void onAddedToStage() override;
  void onActiveView(aui::BaseView* view) override;
  void onDeacitveView(aui::BaseView* view) override;
  void onCheckout(int status, const aal::AWEB::Data& data);
  void onClickCheckout();
  void onClick(aui::ATouchEvent& event);
  void onChangeLang(const std::string& field);

  // The news address asked for (before the cache breaker).
  std::string get_checkoutUrl() const;

  nlohmann::json _checkoutObj;

 private:
  void setCaptions();
};

}  // namespace ex::view_
