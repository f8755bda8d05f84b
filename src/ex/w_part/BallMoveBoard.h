// BallMoveBoard: the ball-in-hand board. The player drags its arrow to move the ball (kept
// inside the cushions and clear of the other balls) and confirms with _ok.
#pragma once

#include <memory>

#include "aal/AGL_Node.h"
#include "aal/ALB.h"

namespace aui {
struct ATouchEvent;
}

namespace ex::w_part {

class BallView;

class BallMoveBoard : public aal::AGL_Node {
 public:
  static constexpr const char* EXPORT = "ex.w_part.BallMoveBoard";
  static constexpr aal::Binding BINDINGS[] = {{"_arrow", "aal.AGL_Node"}, {"_ok", "aal.AGL_Node"}};

  explicit BallMoveBoard(const std::string& layoutName = EXPORT);
  ~BallMoveBoard() override;

  std::shared_ptr<BallView> _ball;
  double _startSX = 0, _startSY = 0;
  double _startTX = 0, _startTY = 0;

  // Starts placing the ball: the board shows at it.
  void setBy(const std::shared_ptr<BallView>& ball);
  void onTouchDownArrow(aui::ATouchEvent& e);
  void onTouchMoveArrow(aui::ATouchEvent& e);
  void onTouchUpArrow(aui::ATouchEvent& e);
  void onTouchDownOk(aui::ATouchEvent& e);
  void listenStageEvent(bool on);

 protected:
  void onNodeEvent(const std::string& name) override;

 private:
  aal::AGL_Point touchInGame(const aui::ATouchEvent& e) const;
  bool _listening = false;
};

}  // namespace ex::w_part
