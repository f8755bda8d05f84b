#pragma once

#include <string>

#include <nlohmann/json.hpp>

// The two archives the crash test's child saves in turn. They differ in length and in almost
// every byte, so any mix of the two, or a cut copy of one, is seen at once.
inline nlohmann::json save_loop_archive(int which) {
  nlohmann::json archive = {{"c_win", which}, {"uname", which == 0 ? "first" : "second"}};
  nlohmann::json levels = nlohmann::json::object();
  int count = which == 0 ? 4000 : 2500;
  for (int i = 0; i < count; ++i) levels[std::to_string(i)] = {which * 100 + i % 97};
  archive["ch_levels"] = levels;
  return archive;
}

inline constexpr const char* SAVE_LOOP_KEY = "archive";
