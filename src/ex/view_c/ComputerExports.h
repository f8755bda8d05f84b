// The computer match's classes fill their registry slots here. The boot calls
// fillComputerExports with the other classes, before any view is built.
#pragma once

namespace ex::view_c {

void fillComputerExports();

}  // namespace ex::view_c
