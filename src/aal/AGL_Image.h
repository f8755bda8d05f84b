// AGL_Image: a sprite showing an image file or a frame of the sprite sheet.
#pragma once

#include "aal/AGL_Node.h"

namespace aal {

class AGL_Image : public AGL_Node {
 public:
  static constexpr const char* EXPORT = "aal.AGL_Image";

  // With a bundle entry under layoutName, shows the entry's B. sprite: an engine sprite to drive.
  explicit AGL_Image(const std::string& layoutName = "", std::shared_ptr<engine::Node> sprite = nullptr);

  // Shows the source: "image_sheet..." names a sheet frame, anything else an image file; "{p}"
  // stands for the resolution class. The same source twice loads nothing.
  void set_src(const std::string& source);
  const std::string& get_src() const { return _mySrc; }
  AGL_Rect get_localBox() const override { return get_localSelfBox(); }

  std::string _mySrc;
};

// "{p}" in an image source becomes "ir_" and the resolution class.
std::string substituteClass(const std::string& source);

}  // namespace aal
