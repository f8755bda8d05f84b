// The table world of a headless case, around what a fixture adds of its own (pictures, bundle
// entries, exports): the 1080 design at scale 1 with the standard ball radius, a seeded game with
// a fresh player, the game's sounds on the recorder, the fixture's ball models and the stage scene.
#pragma once

#include <nlohmann/json.hpp>

#include <memory>

#include "alib/ATween.h"
#include "engine/Node.h"
#include "ex/w_part/BallModels.h"
#include "game/Conf.h"
#include "game/G.h"
#include "game/Game.h"
#include "game/Stage.h"
#include "model/Player.h"
#include "support/StageScene.h"

namespace felt_test {

// The player's stored model is `profile`.
inline void beginTableWorld(const nlohmann::json& profile) {
  alib::ATween::purgeAll();
  game::Game::W = 2160;
  game::Game::H = 1080;
  game::Game::S = 1;
  game::Game::P = 1080;
  game::Conf::ACT_BALL_RADIUS = game::Conf::STD_BALL_RADIUS;
  game::Conf::POOL_FRAME_SCALE = 1;
  game::G::seedRandom(7);
  game::G::player = std::make_unique<model::Player>();
  game::G::player->model = std::make_shared<nlohmann::json>(profile);
}

inline std::shared_ptr<engine::Node> runTableWorld(ex::w_part::BallModels* models) {
  recordGameSounds();
  ex::w_part::BallModels::install(models);
  return runStageScene();
}

// Takes the table view off the stage and drops the world.
template <class View>
void endTableWorld(std::shared_ptr<View>& view, std::shared_ptr<engine::Node>& scene) {
  if (view) view->remove_from_parent();
  view.reset();
  alib::ATween::purgeAll();
  ex::w_part::BallModels::install(nullptr);
  game::Stage::ins.reset();
  game::G::player.reset();
  scene->remove_all_children();
  scene.reset();
}

}  // namespace felt_test
