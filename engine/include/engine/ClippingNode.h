// A clipping node: its children are drawn only where its stencil node draws. The stencil is not
// a child: it is positioned in the clipping node's space, drawn into the stencil buffer only, and
// must not be attached elsewhere. Clipping nodes nest (up to 8 levels).
#pragma once

#include <memory>

#include "engine/Node.h"

namespace engine {

class ClippingNode : public Node {
 public:
  static std::shared_ptr<ClippingNode> create(std::shared_ptr<Node> stencil = nullptr);

  void set_stencil(std::shared_ptr<Node> stencil);
  const std::shared_ptr<Node>& stencil() const { return stencil_; }
  // Stencil pixels whose alpha is at most this (0..1) do not count as mask; 0 by default, so the
  // transparent parts of an image mask let nothing through.
  void set_alpha_threshold(float threshold) { alpha_threshold_ = threshold; }
  float alpha_threshold() const { return alpha_threshold_; }
  // Inverted: children are drawn only where the stencil does not draw.
  void set_inverted(bool inverted) { inverted_ = inverted; }
  bool is_inverted() const { return inverted_; }

  void visit(DrawContext& ctx, const AffineTransform& parent_world, uint8_t parent_opacity) override;

 protected:
  void on_enter() override;
  void on_exit() override;

 private:
  std::shared_ptr<Node> stencil_;
  float alpha_threshold_ = 0;
  bool inverted_ = false;
};

}  // namespace engine
