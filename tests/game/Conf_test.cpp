/*
 * Checks how Conf takes in a parsed configuration, reports absent keys and looks values up by
 * dotted path. set_local fills the static Conf::local that getLocal reads, so it has to run first.
 */
#include "game/Conf.h"

#include <gtest/gtest.h>

#include "alib/Console.h"

namespace {

using game::Conf;
using nlohmann::json;

TEST(Conf, LocalIsConvertedAndMissingKeysAreNamed) {
  alib::ConsoleCapture console;
  json file = json::parse(R"({
    "urls": {"checkout": "$webHost/news?x=1", "ch_levels": "$cdnHost/levels.csv"},
    "computer": {"AIs": [1, 2, 3], "lineScale": 6, "PoolFrameScale": 1, "on": true},
    "single": {"lineScale": 6, "PoolFrameScale": 1, "shot_score": -1, "pot_score": 10},
    "challenge": {"level_version": 1, "lineScale": 6, "PoolFrameScale": 1},
    "bomb": {"lineScale": 6, "PoolFrameScale": 1}
  })");
  std::vector<std::string> missing = Conf::set_local(file);
  // The bomb section above leaves out ms, and that is the one key reported.
  EXPECT_EQ(missing, (std::vector<std::string>{"bomb.ms"}));
  EXPECT_TRUE(console.has("Conf: conf/game.json lacks bomb.ms"));
  // A number in the path indexes an array from 0, so AIs.2 is the third element. An index past the
  // end, or a step into a text, gives null.
  EXPECT_EQ(Conf::getLocal("computer.AIs.2"), 3);
  EXPECT_TRUE(Conf::getLocal("computer.on").is_null());  // booleans are dropped
  EXPECT_TRUE(Conf::getLocal("computer.AIs.7").is_null());
  EXPECT_TRUE(Conf::getLocal("urls.checkout.deeper").is_null());
  EXPECT_EQ(Conf::getLocal("urls.checkout"), "$webHost/news?x=1");
  Conf::set_local(json::array());
  EXPECT_TRUE(Conf::local.is_object());
}

}  // namespace
