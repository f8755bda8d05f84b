// The table's classes in the export registry: the body, the ball parts, the turn arrow and the
// pool controller. Fills their slots once (idempotent); the boot calls it with its own, before
// any view is built.
#pragma once

namespace ex::world_ {

void fillWorldExports();

}  // namespace ex::world_
