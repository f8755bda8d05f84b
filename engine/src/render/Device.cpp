#include "render/Device.h"

namespace engine::detail {

namespace {
Device* g_device = nullptr;
uint64_t g_generation = 0;
}  // namespace

Device* current_device() {
  return g_device;
}
uint64_t device_generation() {
  return g_generation;
}

void set_current_device(Device* device) {
  g_device = device;
  ++g_generation;
}

}  // namespace engine::detail
