// CuePower: the power bar. The player pulls the cue picture down the bar; the pull is the power
// fraction (capped at Conf::MAX_CUE_PERCENT) and releasing the bar strikes.
#pragma once

#include <memory>

#include "aal/AGL_Node.h"
#include "aal/ALB.h"

namespace aal {
class AGL_Stencil;
}
namespace aui {
struct ATouchEvent;
}

namespace ex::w_part {

class CuePower : public aal::AGL_Node {
 public:
  static constexpr const char* EXPORT = "ex.w_part.CuePower";
  static constexpr aal::Binding BINDINGS[] = {{"_cueBody", "aal.AGL_Node"}};

  explicit CuePower(const std::string& layoutName = EXPORT);
  ~CuePower() override;

  double _percent = 0;
  double _startY = 0;
  double _maxW = 0;
  double _moveY = 0;

  bool set_enabled(bool on);
  bool get_enabled() const { return _myInteractive; }
  void toPower(double fraction);
  double get_value() const { return _percent; }
  double set_value(double v) { return _percent = v; }

  void onTouchDown(aui::ATouchEvent& e);
  void onTouchMove(aui::ATouchEvent& e);
  void onTouchUp(aui::ATouchEvent& e);
  void listenStageEvent(bool on);

 protected:
  void onNodeEvent(const std::string& name) override;

 private:
  std::shared_ptr<aal::AGL_Stencil> _clip;
  bool _listening = false;
};

}  // namespace ex::w_part
