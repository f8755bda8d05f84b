#include "ex/view_c/ComputerExports.h"

#include "aal/ALB.h"
#include "alib/Assert.h"
#include "ex/view_c/BallBar.h"
#include "ex/view_c/ComputerEnd.h"
#include "ex/view_c/ComputerHeadBar.h"
#include "ex/view_c/ComputerLaunch.h"
#include "ex/view_c/ComputerUI.h"
#include "ex/view_c/ComputerView.h"
#include "ex/world_/WorldCtrl.h"
#include "ex/world_/WorldUI.h"

namespace ex::view_c {

namespace {

void fill(const char* name, aal::ExportClass cls) {
  const aal::ExportSlot* slot = aal::ALB::getExportClassBy(name);
  FELT_ASSERT(slot != nullptr, "computer", "the export registry lacks a slot of the computer match");
  auto* writable = const_cast<aal::ExportSlot*>(slot);
  if (!writable->filled()) writable->cls = std::move(cls);
}

}  // namespace

void fillComputerExports() {
  using aal::exportOf;
  // The match view lays out the control panel; its parts must be known first.
  world_::WorldCtrl::fillExports();
  fill(world_::WorldUI::EXPORT, exportOf<world_::WorldUI>());
  fill(w_part::BallBar7::EXPORT, exportOf<w_part::BallBar7>());
  fill(w_part::BallBar9::EXPORT, exportOf<w_part::BallBar9>());
  fill(ComputerView::EXPORT, exportOf<ComputerView>());
  fill(ComputerUI::EXPORT, exportOf<ComputerUI>());
  fill(ComputerHeadBar::EXPORT, exportOf<ComputerHeadBar>());
  fill(ComputerHeadBarL::EXPORT, exportOf<ComputerHeadBarL>());
  fill(ComputerHeadBarR::EXPORT, exportOf<ComputerHeadBarR>());
  fill(ComputerLaunch::EXPORT, exportOf<ComputerLaunch>());
  fill(ComputerEnd::EXPORT, exportOf<ComputerEnd>());
}

}  // namespace ex::view_c
