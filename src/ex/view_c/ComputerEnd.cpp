#include "ex/view_c/ComputerEnd.h"

#include "aal/AHB.h"
#include "aal/ASL.h"
#include "alib/Language.h"
#include "ex/view_/Board.h"
#include "game/Def.h"
#include "game/G.h"
#include "game/Game.h"
#include "game/Hud.h"

namespace ex::view_c {

namespace {
std::string text(long long id) {
  return alib::Language::id(id).value_or("");
}
int attr(const char* key) {
  return game::G::player ? static_cast<int>(game::G::player->getNumber(key)) : 0;
}
}  // namespace

ComputerEnd::ComputerEnd(bool win, int shots, int fouls) : isMyWin(win) {
  using A = game::Def::ATTR;
  record.round = attr(A::c_round);
  record.win = attr(A::c_win);
  record.bestShot = attr(A::c_bestShot);
  record.bestFoul = attr(A::c_bestFoul);
  record.isMyWin = win;
  record.shots = shots;
  record.fouls = fouls;
  auto& p = game::G::player;
  if (!p) return;
  p->setAttr(A::c_win, record.newWin());
  if (record.isNewBest()) {
    p->setAttr(A::c_bestShot, record.newBestShot());
    p->setAttr(A::c_bestFoul, record.newBestFoul());
  }
  p->setAttr(A::c_round, record.newRound());
  if (aal::AHB::ins) aal::AHB::ins->roundAd(record.newRound());
  if (p->model) aal::ASL::saveToLocal(game::G::ARCHIVE_NAME, *p->model);
}

std::string ComputerEnd::get_text() const {
  std::string out = text(isMyWin ? 2003 : 2004) + "\n";
  out += text(2006) + "\n";
  out += text(2030) + " " + std::to_string(record.newRound()) + "\n";
  out += text(2027) + " " + record.winRateText() + "\n";
  out += text(2100) + " " + std::to_string(record.shots) + "   " + text(2034) + " " +
         std::to_string(record.fouls) + "\n";
  out += text(2005) + "\n";
  out += text(2100) + " " + record.bestShotText() + "   " + text(2034) + " " + record.bestFoulText();
  return out;
}

void ComputerEnd::show() const {
  if (game::Game::hud) game::Game::hud->show(ex::view_::Board::New(get_text()));
}

}  // namespace ex::view_c
