#include "game/Conf.h"

#include "alib/Console.h"
#include "alib/Json.h"
#include "alib/NumberText.h"
#include "game/ConfKeys.h"

namespace game {

const std::vector<std::string>& Conf::get_keyPaths() {
  static const std::vector<std::string> paths(CONF_KEY_PATHS.begin(), CONF_KEY_PATHS.end());
  return paths;
}

std::vector<std::string> Conf::set_local(const nlohmann::json& decoded) {
  local = alib::toGameObj(decoded);
  if (!local.is_object()) local = nlohmann::json::object();
  std::vector<std::string> missing;
  for (const std::string& p : get_keyPaths())
    if (getLocal(p).is_null()) {
      missing.push_back(p);
      alib::console("Conf: conf/game.json lacks " + p);
    }
  return missing;
}

const nlohmann::json& Conf::getLocal(std::string_view path) {
  static const nlohmann::json none;
  const nlohmann::json* at = &local;
  while (!path.empty()) {
    std::size_t dot = path.find('.');
    std::string_view part = path.substr(0, dot);
    path = dot == std::string_view::npos ? std::string_view() : path.substr(dot + 1);
    if (at->is_object()) {
      auto it = at->find(part);
      if (it == at->end()) return none;
      at = &*it;
    } else if (at->is_array()) {
      std::optional<long long> i = alib::parseWhole(part, 10);
      if (!i || *i < 0 || static_cast<std::size_t>(*i) >= at->size()) return none;
      at = &(*at)[static_cast<std::size_t>(*i)];
    } else {
      return none;
    }
  }
  return *at;
}

}  // namespace game
