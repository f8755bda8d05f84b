// A nine-slice sprite: the image is cut by its centre rectangle into a 3 × 3 grid; corners keep
// their size, edges stretch along one axis and the centre along both as the content size changes.
// A negative scale mirrors it like any node.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/Node.h"
#include "engine/SpriteFrame.h"

namespace engine {

class NineSliceSprite : public Node {
 public:
  // `centre` is measured in image pixels from the image's top-left corner (x right, y down).
  // An empty sprite and one log line when the image cannot be loaded.
  static std::shared_ptr<NineSliceSprite> create_with_file(const std::string& path, Rect centre);
  static std::shared_ptr<NineSliceSprite> create_with_frame_name(std::string_view name, Rect centre);
  static std::shared_ptr<NineSliceSprite> create_with_frame(std::shared_ptr<SpriteFrame> frame, Rect centre);

  // Shows another image (or the same one again, reloaded through the cache) with its centre
  // rectangle; the content size becomes the image size. False and one log line when the image
  // cannot be loaded (the sprite then shows nothing).
  bool set_file(const std::string& path, Rect centre);
  void set_sprite_frame(std::shared_ptr<SpriteFrame> frame, Rect centre);

  // The content size starts as the image size; a size smaller than the borders squeezes them.
  void set_centre_rect(Rect centre);
  Rect centre_rect() const { return centre_; }
  Size original_size() const;
  const std::shared_ptr<SpriteFrame>& sprite_frame() const { return frame_; }

  void draw(DrawContext& ctx, const AffineTransform& world, uint8_t opacity) override;

 private:
  std::shared_ptr<SpriteFrame> frame_;
  Rect centre_;
};

}  // namespace engine
