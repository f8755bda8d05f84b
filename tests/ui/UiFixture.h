// A small stage for widget and screen tests: a design area of 2160 x 1080 at scale 1 in a window
// of the same size, with the content view and the overlay, entered as the running scene so stage
// events fire. Touches go through the real router.
#pragma once

#include <nlohmann/json.hpp>

#include "aal/AAL.h"
#include "aal/ALB.h"
#include "boot/Exports.h"
#include "engine/Node.h"
#include "game/Def.h"
#include "support/RootStage.h"
#include "support/StageScene.h"

namespace uitest {

class Stage {
 public:
  explicit Stage(const nlohmann::json& dom) {
    aal::ALB::load(dom);
    boot::fillExports();
    felt_test::setWindowOfDesign();
    felt_test::enterRootStage();
    aal::AAL::ins->addSound(game::Def::SND::comm_click, "sound/comm/click.mp3");
    aal::AAL::get_recorder().calls.clear();
  }
  ~Stage() { felt_test::leaveRootStage(); }

  // Adds a node to the content view (so it is on the stage).
  template <class T>
  std::shared_ptr<T> add(std::shared_ptr<T> node) {
    game::Game::ins->_contentView->add_child(node);
    return node;
  }

  // A press or a release at a design point (window point: the design area fills the window).
  static void press(double x, double y) { boot::TouchRouter::ins().onTouchBegan(x, game::Stage::H - y, 0); }
  static void release(double x, double y) { boot::TouchRouter::ins().onTouchEnded(x, game::Stage::H - y, 0); }
  static void tap(double x, double y) {
    press(x, y);
    release(x, y);
  }
  // Runs frames of game time.
  static void frames(int n) {
    for (int i = 0; i < n; ++i) alib::ATween::updateAll(20);
  }
  static int clicks() { return felt_test::recordedCalls("effect sound/comm/click.mp3"); }
};

// A button symbol of 200 x 80 whose looks are empty labels of that size named after them ("look_up", ...),
// with a caption at (10, 4).
inline nlohmann::json buttonSymbol(const char* baseClass) {
  static const char* looks[] = {"up", "over", "down", "checked_up", "checked_over", "checked_down"};
  nlohmann::json frames = nlohmann::json::array();
  frames.push_back({{"I", 0},
                    {"D", 6},
                    {"L",
                     {{{"B", "aal.AGL_Text"},
                       {"N", "_label"},
                       {"M", {{"x", 10}, {"y", 4}}},
                       {"W", 180},
                       {"H", 72},
                       {"T", "caption"}}}}});
  nlohmann::json flags = nlohmann::json::array();
  for (int i = 0; i < 6; ++i) {
    frames.push_back(
        {{"I", i},
         {"L", {{{"B", "aal.AGL_Text"}, {"N", std::string("look_") + looks[i]}, {"W", 200}, {"H", 80}}}}});
    flags.push_back({{"N", looks[i]}, {"I", i}});
  }
  return {{"baseClass", baseClass}, {"frames", frames}, {"flags", flags}};
}

}  // namespace uitest
