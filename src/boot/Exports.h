#pragma once
// The game's widget and screen classes in the export registry.

namespace boot {

// Fills the registry slots of the widget kit, the shapes, the spinner and the home and menu
// screens (idempotent). Called by the boot before any view is built; tests call it too.
void fillExports();

}  // namespace boot
