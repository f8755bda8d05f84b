// The engine's running scene with the game's stage on it, and the game's sounds on the recorder.
#pragma once

#include <memory>
#include <string>

#include "aal/AAL.h"
#include "engine/Application.h"
#include "engine/Node.h"
#include "game/Def.h"
#include "game/Stage.h"

namespace felt_test {

inline std::shared_ptr<engine::Node> runStageScene() {
  auto scene = engine::Node::create();
  engine::Application::instance().run_scene(scene);
  game::Stage::ins = std::make_shared<game::Stage>();
  scene->add_child(game::Stage::ins->get_view_ref());
  return scene;
}

// Every sound of the game, played into the recorder (emptied).
inline void recordGameSounds() {
  for (const auto& [id, path] : game::Def::SND::FILES) aal::AAL::ins->addSound(id, path);
  aal::AAL::install(nullptr);
  aal::AAL::get_recorder().calls.clear();
}

// How often the recorder took this call ("effect <file>", ...).
inline int recordedCalls(const std::string& call) {
  int n = 0;
  for (const std::string& c : aal::AAL::get_recorder().calls) n += c == call;
  return n;
}

}  // namespace felt_test
