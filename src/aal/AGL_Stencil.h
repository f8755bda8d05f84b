// AGL_Stencil: a clipping node; its children show only where the mask draws.
#pragma once

#include "aal/AGL_Node.h"

namespace aal {

class AGL_Stencil : public AGL_Node {
 public:
  static constexpr const char* EXPORT = "aal.AGL_Stencil";

  explicit AGL_Stencil(const std::string& layoutName = "");

  // The node's engine node becomes the mask. The stencil keeps the node alive; it is not a child.
  void set_src(NodePtr mask);
  AGL_Node* get_src() const { return _mask.get(); }

 private:
  NodePtr _mask;
};

}  // namespace aal
