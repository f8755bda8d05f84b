// AGL_Animation: a timeline; each frame shows the children placed by the frame records that
// cover it, reusing the nodes of records that stay in effect.
#pragma once

#include <functional>
#include <map>
#include <variant>

#include "aal/AGL_Node.h"

namespace aal {

class AGL_Animation : public AGL_Node {
 public:
  static constexpr const char* EXPORT = "aal.AGL_Animation";
  using Script = std::function<void(AGL_Animation&)>;

  explicit AGL_Animation(const std::string& layoutName = "");

  // Shows a 1-based frame; a label (from flags) shows the frame after the label's I. A label
  // that flags lacks gives frame 0, which has no children.
  void stopAt(int frame);
  void stopAt(const std::string& label);
  int get_frame() const { return _myFrameIndex; }
  void addScript(int frame, Script fn);
  // I (0-based) of the first flags record named label, or -1.
  int getFrameIndexBy(const std::string& label) const;
  AGL_Node* getChildByPlaceObject(const nlohmann::json* element) const;
  std::vector<NodePtr> getFrameElementsBy(int frame0);

  int _myFrameIndex = 0;
  std::map<int, Script> _scripts;
  std::string _bundle;
  const nlohmann::json* _myDOM = nullptr;
};

}  // namespace aal
