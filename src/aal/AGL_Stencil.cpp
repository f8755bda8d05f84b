#include "aal/AGL_Stencil.h"

#include "engine/ClippingNode.h"

namespace aal {

AGL_Stencil::AGL_Stencil(const std::string& layoutName)
    : AGL_Node(layoutName, engine::ClippingNode::create()) {
  set_anchor(0, 1);
  _myInteractiveChildren = true;
}

void AGL_Stencil::set_src(NodePtr mask) {
  _mask = std::move(mask);
  static_cast<engine::ClippingNode&>(*_myView).set_stencil(_mask ? _mask->get_view_ref() : nullptr);
}

}  // namespace aal
