#include "boot/AppBase.h"

#include <ctime>

#include "alib/Console.h"
#include "engine/Application.h"
#include "engine/Node.h"
#include "game/G.h"

namespace boot {

std::map<std::string, AppBase::Factory>& AppBase::scenes() {
  static std::map<std::string, Factory> s;
  return s;
}

void AppBase::registerScene(const std::string& moduleName, Factory factory) {
  scenes()[moduleName] = std::move(factory);
}

AppBase::AppBase(Configs configs) : _configs(std::move(configs)) {}

std::string AppBase::notFoundMessage(const std::string& sceneName) const {
  std::string roots;
  for (const std::string& r : _configs.viewsRoot) roots += (roots.empty() ? "" : ",") + r;
  return "AppBase:createView() - not found view \"" + sceneName + "\" in search paths \"" + roots + "\"";
}

bool AppBase::run(const std::string& sceneName) {
  const std::string name = sceneName.empty() ? _configs.defaultSceneName : sceneName;
  for (const std::string& root : _configs.viewsRoot) {
    auto it = scenes().find(root + "." + name);
    if (it == scenes().end()) continue;
    _scene = it->second(*this, name);
    if (!_scene) continue;
    std::shared_ptr<engine::Node> node = _scene->get_root();
    node->set_visible(true);
    node->set_name(name);
    engine::Application::instance().run_scene(node);
    return true;
  }
  alib::console(notFoundMessage(name));
  return false;
}

mainApp::mainApp() : AppBase({"myBoot", {"code"}, "app.models"}) {
  game::G::seedRandom(static_cast<unsigned>(std::time(nullptr)));
}

}  // namespace boot
