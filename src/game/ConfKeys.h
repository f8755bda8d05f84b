#pragma once
// The key paths of the game configuration (conf/game.json) that the game reads, in "a.b" form.
// Header-only, so the resource generator checks the file it writes against the same list.

#include <array>
#include <string_view>

namespace game {

inline constexpr std::array<std::string_view, 15> CONF_KEY_PATHS = {"urls.checkout",
                                                                    "urls.ch_levels",
                                                                    "computer.AIs",
                                                                    "computer.lineScale",
                                                                    "computer.PoolFrameScale",
                                                                    "single.lineScale",
                                                                    "single.PoolFrameScale",
                                                                    "single.shot_score",
                                                                    "single.pot_score",
                                                                    "challenge.level_version",
                                                                    "challenge.lineScale",
                                                                    "challenge.PoolFrameScale",
                                                                    "bomb.ms",
                                                                    "bomb.lineScale",
                                                                    "bomb.PoolFrameScale"};

}  // namespace game
