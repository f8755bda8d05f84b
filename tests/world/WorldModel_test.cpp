#include <gtest/gtest.h>

#include "alib/Console.h"
#include "alib/CsvTable.h"
#include "alib/Language.h"
#include "ex/world_/WorldModel.h"
#include "game/Def.h"
#include "game/G.h"

namespace {

using ex::world_::WorldModel;
using ex::world_::WorldPlayer;
using game::Def;

std::shared_ptr<WorldPlayer> makePlayer(std::shared_ptr<nlohmann::json> record) {
  auto p = std::make_shared<WorldPlayer>();
  p->model = std::move(record);
  return p;
}

class Match : public ::testing::Test {
 protected:
  void SetUp() override {
    game::G::player = std::make_unique<model::Player>();
    game::G::player->model = std::make_shared<nlohmann::json>(nlohmann::json::object());
    me = makePlayer(game::G::player->model);
    com = makePlayer(std::make_shared<nlohmann::json>(nlohmann::json{{"uname", "Computer"}}));
    m.on(Def::EVENT::TURN_TO, [this](WorldPlayer& p) { turns.push_back(&p); });
    m.on(Def::EVENT::GAME_OVER, [this](int* foul) { overs.push_back(foul ? *foul : -1); });
  }
  void TearDown() override { game::G::player.reset(); }
  WorldModel m;
  std::shared_ptr<WorldPlayer> me, com;
  std::vector<WorldPlayer*> turns;
  std::vector<int> overs;
};

TEST_F(Match, GeometryTextsForThePhysicsWorld) {
  EXPECT_EQ(m.getHolesText(), "54,54,24,1746,54,24,1746,918,24,54,918,24,900,42,24,900,930,24");
  const std::string b = m.getBoundsText();
  EXPECT_EQ(std::count(b.begin(), b.end(), ',') + 1, 126);
  EXPECT_EQ(b.find(' '), std::string::npos);
  EXPECT_EQ(b.substr(0, 19), "1,132,72,858,72,1,1");
  EXPECT_EQ(b.substr(b.size() - 15), "2,900,48,8,24,8");
  EXPECT_DOUBLE_EQ(m.potPoints[0].x, 97.2);
  EXPECT_DOUBLE_EQ(m.potPoints[5].y, 900);
}

TEST_F(Match, TurnsPassInOrderAndMayRepeat) {
  m.players = {me, com};
  EXPECT_EQ(m.getNextPlayer(com), me);
  EXPECT_EQ(m.getNextPlayer(me), com);
  EXPECT_EQ(m.getOtherPlayers(me), std::vector<std::shared_ptr<WorldPlayer>>{com});
  EXPECT_EQ(m.get_myPlayer(), me);
  m.turnTo(me);
  EXPECT_TRUE(m.isMyTurn);
  m.turnTo(me);
  EXPECT_EQ(m.lastPlayer, me);
  m.turnTo(com);
  EXPECT_FALSE(m.isMyTurn);
  EXPECT_EQ(turns, (std::vector<WorldPlayer*>{me.get(), me.get(), com.get()}));
}

TEST_F(Match, GameOverHappensOnce) {
  struct Case {
    std::vector<std::shared_ptr<WorldPlayer>> players;
    bool win;
    std::shared_ptr<WorldPlayer> winner;
  };
  for (const Case& c : {Case{{me}, false, nullptr}, Case{{me}, true, me}, Case{{me, com}, false, com}}) {
    WorldModel w;
    int emitted = 0;
    w.on(Def::EVENT::GAME_OVER, [&](int*) { ++emitted; });
    w.players = c.players;
    const int foul = Def::FOUL::POT_WHITE;
    w.gameOver(c.win, me, &foul);
    EXPECT_EQ(w.winPlayer, c.winner);
    EXPECT_EQ(w.state, Def::STATE::GAME_OVER);
    w.gameOver(!c.win, com, nullptr);
    EXPECT_EQ(w.winPlayer, c.winner);
    EXPECT_EQ(emitted, 1);
    w.turnTo(me);
    EXPECT_EQ(w.curPlayer, nullptr);
  }
  m.gameOver(true, me, nullptr);
  EXPECT_EQ(overs, std::vector<int>{-1});
}

TEST_F(Match, PlayersKnowThemselvesTheirLevelAndTheirFouls) {
  alib::ConsoleCapture cap;
  EXPECT_TRUE(me->get_isMe());
  EXPECT_FALSE(com->get_isMe());
  EXPECT_FALSE(com->get_isAI());
  com->set_AI(80);
  EXPECT_TRUE(com->get_isAI());
  EXPECT_TRUE(cap.has("AI-LEVEL,80"));
  // A copy of the profile's record is not the profile.
  EXPECT_FALSE(makePlayer(std::make_shared<nlohmann::json>(*game::G::player->model))->get_isMe());

  auto support = *alib::CsvTable::New("field:string,name:string,iso_639_3166:string\nen,English,en\n");
  auto strings = *alib::CsvTable::New(
      "id:int,en:string\n1008,You potted the cue ball\n1012,{1013} potted the cue ball\n1013,They\n"
      "2033,Foul\n2035,Computer\n");
  alib::Language::Init(&support, &strings, "en");
  EXPECT_EQ(me->getFoulDescribe(Def::FOUL::POT_WHITE), "Foul : You potted the cue ball");
  EXPECT_EQ(com->getFoulDescribe(Def::FOUL::POT_WHITE), "[Computer]Foul : They potted the cue ball");
  EXPECT_EQ(me->getFoulDescribe(99), "Foul : ");
  alib::Language::Init(nullptr, nullptr, "");
}

}  // namespace
