#include "ex/view_c/ComputerExports.h"

#include "aal/ALB.h"
#include "alib/Assert.h"
#include "ex/view_c/ComputerHeadBar.h"
#include "ex/view_c/ComputerLaunch.h"
#include "ex/view_c/ComputerUI.h"
#include "ex/view_c/ComputerView.h"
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
  fill(world_::WorldUI::EXPORT, exportOf<world_::WorldUI>());
  fill(ComputerView::EXPORT, exportOf<ComputerView>());
  fill(ComputerUI::EXPORT, exportOf<ComputerUI>());
  fill(ComputerHeadBar::EXPORT, exportOf<ComputerHeadBar>());
  fill(ComputerLaunch::EXPORT, exportOf<ComputerLaunch>());
}

}  // namespace ex::view_c
