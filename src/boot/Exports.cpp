#include "boot/Exports.h"

#include "aal/ALB.h"
#include "alib/Assert.h"
#include "aui/Button.h"
#include "aui/Container.h"
#include "aui/Radio.h"
#include "ex/comm_/Loading.h"
#include "ex/shape_/Black1.h"
#include "ex/shape_/White1.h"
#include "ex/view_/Board.h"
#include "ex/view_/Help.h"
#include "ex/view_/Home.h"
#include "ex/view_/Menu.h"
#include "ex/view_/RateIt.h"
#include "ex/view_/SelectLanguage.h"
#include "ex/view_/SelectLanguageItem.h"
#include "ex/view_/Share.h"
#include "ex/world_/WorldCtrl.h"
#include "ex/world_/WorldExports.h"

namespace boot {
namespace {

// The registry's table is one static array of slots, each naming its class; a class fills its
// own slot once, before anything is built.
void fill(const char* name, aal::ExportClass cls) {
  const aal::ExportSlot* slot = aal::ALB::getExportClassBy(name);
  FELT_ASSERT(slot != nullptr, "boot", "the export registry lacks a slot that the game fills");
  auto* writable = const_cast<aal::ExportSlot*>(slot);
  if (!writable->filled()) writable->cls = std::move(cls);
}

}  // namespace

void fillExports() {
  using aal::exportOf;
  fill("aui.Button", exportOf<aui::Button>());
  fill("aui.Radio", exportOf<aui::Radio>());
  fill("aui.Container", exportOf<aui::Container>());
  fill("ex.comm_.Loading", exportOf<ex::comm_::Loading>());
  fill("ex.shape_.Black1", exportOf<ex::shape_::Black1>());
  fill("ex.shape_.White1", exportOf<ex::shape_::White1>());
  fill("ex.view_.Board", exportOf<ex::view_::Board>());
  fill("ex.view_.Help", exportOf<ex::view_::Help>());
  fill("ex.view_.Home", exportOf<ex::view_::Home>());
  fill("ex.view_.Menu", exportOf<ex::view_::Menu>());
  fill("ex.view_.RateIt", exportOf<ex::view_::RateIt>());
  fill("ex.view_.SelectLanguage", exportOf<ex::view_::SelectLanguage>());
  fill("ex.view_.SelectLanguageItem", exportOf<ex::view_::SelectLanguageItem>());
  fill("ex.view_.Share", exportOf<ex::view_::Share>());
  ex::world_::fillWorldExports();
  ex::world_::WorldCtrl::fillExports();
}

}  // namespace boot
