// The sprite-frame cache, filled from sprite sheets in the XML property-list format (formats 2
// and 3: frame, offset, rotated, sourceSize).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/SpriteFrame.h"

namespace engine {

// One frame as read from a sheet, before its texture is attached.
struct SheetFrame {
  std::string name;
  Rect rect;  // from the texture's top-left corner, size before rotation
  bool rotated = false;
  Vec2 offset;
  Size original_size;
};

struct SheetDescription {
  std::vector<SheetFrame> frames;
  std::string texture_file;  // metadata.textureFileName (or realTextureFileName), may be empty
  int format = 0;
};

class SpriteFrameCache {
 public:
  static SpriteFrameCache& instance();

  // Parses property-list text. False and one log line naming `what` on bad input.
  static bool parse_sheet(std::string_view plist_text, const std::string& what, SheetDescription& out);

  // Loads a sheet relative to the resource root; the texture is the one the sheet names (next to
  // the sheet), or, when it names none, the sheet path with ".png" for ".plist".
  bool load_sheet(const std::string& plist_path);
  bool load_sheet(const std::string& plist_path, const std::string& texture_path);
  // Forgets the frames that a sheet added.
  void unload_sheet(const std::string& plist_path);
  void unload_all();

  void add_frame(const std::string& name, std::shared_ptr<SpriteFrame> frame);
  std::shared_ptr<SpriteFrame> find_frame(std::string_view name) const;
  size_t size() const { return frames_.size(); }

 private:
  std::map<std::string, std::shared_ptr<SpriteFrame>, std::less<>> frames_;
  std::map<std::string, std::vector<std::string>> sheets_;
};

}  // namespace engine
