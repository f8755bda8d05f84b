#include "ex/world_/WorldExports.h"

#include "aal/ALB.h"
#include "alib/Assert.h"
#include "ex/w_part/BallFace72.h"
#include "ex/w_part/BallHalo.h"
#include "ex/w_part/BallShadow.h"
#include "ex/w_part/ItemCylinder.h"
#include "ex/w_part/PoolController.h"
#include "ex/w_part/TurnPointer.h"
#include "ex/world_/WorldBody.h"

namespace ex::world_ {

namespace {

// The registry is one static table of slots, each naming its class; a class fills its own slot.
void fill(const char* name, aal::ExportClass cls) {
  const aal::ExportSlot* slot = aal::ALB::getExportClassBy(name);
  FELT_ASSERT(slot != nullptr, "world", "the export registry lacks a slot of the table");
  auto* writable = const_cast<aal::ExportSlot*>(slot);
  if (!writable->filled()) writable->cls = std::move(cls);
}

}  // namespace

void fillWorldExports() {
  using aal::exportOf;
  fill(WorldBody::EXPORT, exportOf<WorldBody>());
  fill(w_part::BallShadow::EXPORT, exportOf<w_part::BallShadow>());
  fill(w_part::BallHalo::EXPORT, exportOf<w_part::BallHalo>());
  fill(w_part::BallFace72::EXPORT, exportOf<w_part::BallFace72>());
  fill(w_part::ItemCylinder::EXPORT, exportOf<w_part::ItemCylinder>());
  fill(w_part::TurnPointer::EXPORT, exportOf<w_part::TurnPointer>());
  fill(w_part::PoolController::EXPORT, exportOf<w_part::PoolController>());
}

}  // namespace ex::world_
