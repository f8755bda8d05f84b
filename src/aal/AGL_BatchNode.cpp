#include "aal/AGL_BatchNode.h"

#include "engine/SpriteBatchNode.h"
#include "game/Game.h"

namespace aal {

std::string AGL_BatchNode::sheetTexture;

namespace {
std::string sheetPath() {
  if (!AGL_BatchNode::sheetTexture.empty()) return AGL_BatchNode::sheetTexture;
  return "image_sheet/1/ir_" + std::to_string(game::Game::P) + ".png";
}
}  // namespace

AGL_BatchNode::AGL_BatchNode(const std::string& layoutName)
    : AGL_Node(layoutName, engine::SpriteBatchNode::create_with_file(sheetPath())) {
  set_anchor(0, 1);
}

}  // namespace aal
