// AGL_BatchNode: draws many sprite-sheet images in one pass; every child must come from the sheet.
#pragma once

#include "aal/AGL_Node.h"

namespace aal {

class AGL_BatchNode : public AGL_Node {
 public:
  static constexpr const char* EXPORT = "aal.AGL_BatchNode";

  explicit AGL_BatchNode(const std::string& layoutName = "");

  // Path of the sheet texture (R.SHEET_1_PNG); set by the boot before views are built.
  static std::string sheetTexture;
};

}  // namespace aal
