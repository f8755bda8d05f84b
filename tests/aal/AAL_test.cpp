#include "aal/AAL.h"

#include <gtest/gtest.h>

#include "alib/Console.h"
#include "game/Def.h"

namespace {

using aal::AAL;
using Snd = game::Def::SND;

class AALTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AAL::install(nullptr);
    for (const auto& [id, file] : Snd::FILES) AAL::ins->addSound(id, file);
    rec().calls.clear();
  }
  static aal::RecordingAudio& rec() { return AAL::get_recorder(); }
};

TEST_F(AALTest, SoundsAndMusicById) {
  EXPECT_EQ(AAL::ins->getSoundBy(Snd::game_blask), "sound/game/blast.mp3");
  AAL::ins->playSound(Snd::comm_click);
  AAL::ins->playSound(Snd::comm_click);
  AAL::ins->playBGM(Snd::bgm_1);
  AAL::ins->playBGM(Snd::bgm_1);  // restarts the same track
  AAL::ins->playBGM(Snd::bgm_end_win, false);
  AAL::ins->stopBGM();
  EXPECT_EQ(rec().calls, (std::vector<std::string>{
                             "effect sound/comm/click.mp3",
                             "effect sound/comm/click.mp3",
                             "stop",
                             "music sound/bgm/1.mp3 loop",
                             "stop",
                             "music sound/bgm/1.mp3 loop",
                             "stop",
                             "music sound/bgm/end_win.mp3 once",
                             "stop",
                         }));
}

TEST_F(AALTest, UnregisteredIdPlaysNothingAndSaysSo) {
  alib::ConsoleCapture console;
  AAL::ins->playSound("nope");
  EXPECT_TRUE(rec().calls.empty());
  EXPECT_TRUE(console.has("AAL.playSound: sound id 'nope' is not registered"));
  EXPECT_EQ(AAL::ins->getSoundBy("nope"), "");
}

TEST_F(AALTest, Volumes) {
  EXPECT_EQ(AAL::ins->set_bgmVol(0), 0);
  EXPECT_EQ(AAL::ins->set_soundVol(0.5), 0.5);
  EXPECT_EQ(AAL::ins->get_bgmVol(), 0);
  AAL::setGlobalVol(0.8);
  EXPECT_EQ(AAL::get_globalVol(), 0.8);
  AAL::setSuspendGlobalVol(std::nullopt, 0);
  EXPECT_EQ(rec().musicVolume, 0);
  AAL::setSuspendGlobalVol(std::nullopt, std::nullopt);  // back to the global volume
  EXPECT_EQ(rec().musicVolume, 0.8);
  EXPECT_EQ(rec().effectsVolume, 0.8);
  EXPECT_EQ(rec().calls, (std::vector<std::string>{"music-volume 0", "effects-volume 0.5", "music-volume 0.8",
                                                   "effects-volume 0.8", "music-volume 0", "effects-volume 0",
                                                   "music-volume 0.8", "effects-volume 0.8"}));
  AAL::setGlobalVol(1);
}

TEST_F(AALTest, InstalledBackendTakesTheCalls) {
  aal::RecordingAudio mine;
  AAL::install(&mine);
  AAL::ins->playSound(Snd::game_pocket);
  AAL::install(nullptr);
  EXPECT_EQ(mine.calls, (std::vector<std::string>{"effect sound/game/pocket.mp3"}));
  EXPECT_TRUE(rec().calls.empty());
}

}  // namespace
