#pragma once

#include <string>

// The two values the crash test's child saves in turn. They differ in length and in every byte,
// so any mix of the two, or a cut copy of one, is seen at once.
inline std::string save_loop_text(int which) {
  if (which == 0) return "{\"text\":\"" + std::string(300000, 'a') + "\",\"end\":0}";
  return "{\"text\":\"" + std::string(170000, 'b') + "\",\"end\":1}";
}

inline constexpr const char* SAVE_LOOP_KEY = "archive";
