// A sprite: a textured rectangle showing a whole texture or one sprite frame.
// Its content size is the image's size (for sheet frames, the untrimmed size).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/Node.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture.h"

namespace engine {

class Sprite : public Node {
 public:
  // An empty sprite: draws nothing until given a texture or a frame.
  static std::shared_ptr<Sprite> create();
  // A file relative to the resource root, through the texture cache. An empty sprite (and one
  // log line from the cache) when the file cannot be loaded.
  static std::shared_ptr<Sprite> create_with_file(const std::string& path);
  // A frame of the sprite-frame cache. An empty sprite and one log line when it is unknown.
  static std::shared_ptr<Sprite> create_with_frame_name(std::string_view name);
  static std::shared_ptr<Sprite> create_with_frame(std::shared_ptr<SpriteFrame> frame);
  static std::shared_ptr<Sprite> create_with_texture(std::shared_ptr<Texture> texture);

  // Shows the whole texture; the content size becomes the texture size.
  void set_texture(std::shared_ptr<Texture> texture);
  // Shows the frame; the content size becomes the frame's original size.
  void set_sprite_frame(std::shared_ptr<SpriteFrame> frame);
  bool set_sprite_frame(std::string_view name);
  bool set_file(const std::string& path);
  const std::shared_ptr<Texture>& texture() const { return texture_; }
  const std::shared_ptr<SpriteFrame>& sprite_frame() const { return frame_; }

  // Multiplies the texture's colour (white leaves it unchanged); alpha comes from the opacity.
  void set_color(Color4B color) { color_ = color; }
  Color4B color() const { return color_; }
  void set_flipped_x(bool f) { flipped_x_ = f; }
  void set_flipped_y(bool f) { flipped_y_ = f; }
  bool is_flipped_x() const { return flipped_x_; }
  bool is_flipped_y() const { return flipped_y_; }

  void draw(DrawContext& ctx, const AffineTransform& world, uint8_t opacity) override;

 private:
  std::shared_ptr<Texture> texture_;
  std::shared_ptr<SpriteFrame> frame_;
  Color4B color_;
  bool flipped_x_ = false;
  bool flipped_y_ = false;
};

}  // namespace engine
