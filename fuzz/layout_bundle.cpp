// Fuzzes the layout bundle as the game takes it: decoded, held to the HEADER and the children
// the code binds as the boot holds it, then loaded and every view, widget and symbol it has an
// entry for built and destroyed, headless. A bundle the boot lets through may not crash a view:
// what a view lacks it does without, with its message.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "aal/AAL.h"
#include "aal/AGL_Node.h"
#include "aal/AHB.h"
#include "aal/ALB.h"
#include "aal/BundleCheck.h"
#include "alib/ATween.h"
#include "alib/Console.h"
#include "alib/Json.h"
#include "aui/Toast.h"
#include "boot/Exports.h"
#include "engine/Application.h"
#include "engine/io/Log.h"
#include "game/G.h"
#include "game/Game.h"
#include "game/Stage.h"

namespace {

// The game's state when the boot builds its first view: the engine without a window, every
// class in the registry, no host, the text tables (none: texts read as absent) and the roots.
bool setUp() {
  engine::set_log_sink([](engine::LogLevel, std::string_view, std::string_view) {});
  alib::setConsoleSink([](std::string_view) {});
  engine::AppConfig cfg;
  cfg.headless = true;
  engine::Application::create(cfg);
  boot::fillExports();
  aal::AHB::install(nullptr);
  aal::AAL::install(nullptr);
  game::G::init({});
  game::Stage::ins = std::make_shared<game::Stage>();
  game::Game::ins = std::make_shared<game::Game>();
  game::Stage::ins->add_child(game::Game::ins);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = setUp();
  (void)ready;
  std::optional<nlohmann::json> dom =
      alib::decodeJSON(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!dom || !dom->is_object()) return 0;
  // The classes the host starts the game in; the bundle's own shorter side picks one.
  int p = 0;
  for (int cls : {1080, 720, 540})
    if (!aal::checkBundleHeader(*dom, cls)) p = cls;
  if (p == 0 || !aal::checkBundleBindings(*dom).empty()) return 0;
  const nlohmann::json& header = (*dom)["HEADER"];
  game::Game::W = header["W"].get<double>();
  game::Game::H = header["H"].get<double>();
  game::Game::S = header["S"].get<double>();
  game::Game::P = p;
  aal::ALB::load(*dom);
  {
    std::vector<aal::NodePtr> built;
    for (auto it = dom->begin(); it != dom->end(); ++it) {
      const std::string& name = it.key();
      if (name.rfind("__", 0) != 0 && !aal::ALB::getExportClassBy(name)) continue;
      if (aal::NodePtr node = aal::ALB::BundleCreateNodeBy(name)) built.push_back(std::move(node));
    }
    alib::ATween::purgeAll();
    aui::Toast::reset();
  }
  aal::ALB::unload();
  aal::AAL::get_recorder().calls.clear();
  return 0;
}
