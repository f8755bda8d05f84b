// CueCurve: the curve (spin) rule. Dragging on it moves the pointer from -30 degrees at the top
// to +30 at the bottom; the caption shows the value and the aiming guide bends with it.
#pragma once

#include "aal/AGL_Node.h"
#include "aal/ALB.h"

namespace aui {
struct ATouchEvent;
}

namespace ex::w_part {

class CueLine;

class CueCurve : public aal::AGL_Node {
 public:
  static constexpr const char* EXPORT = "ex.w_part.CueCurve";
  static constexpr aal::Binding BINDINGS[] = {{"_pointer", "aal.AGL_Node"}, {"_angleText", "aal.AGL_Text"}};

  explicit CueCurve(const std::string& layoutName = EXPORT);
  ~CueCurve() override;

  double _maxA = 30;
  double _ruleH = 0;
  double _ruleT = 0;
  double _anglePixels = 1;
  int _angle = 0;
  double _startY = 0;
  double _startA = 0;
  CueLine* _cueLine = nullptr;

  bool set_enabled(bool on);
  bool get_enabled() const { return _myInteractive; }
  void toCurve(double angle);
  int get_value() const { return _angle; }
  int set_value(double angle);

  void onTouchDown(aui::ATouchEvent& e);
  void onTouchMove(aui::ATouchEvent& e);
  void onTouchUp(aui::ATouchEvent& e);
  void listenStageEvent(bool on);

 protected:
  void onNodeEvent(const std::string& name) override;

 private:
  double stageY(const aui::ATouchEvent& e) const;
  bool _listening = false;
};

}  // namespace ex::w_part
