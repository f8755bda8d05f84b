#include "render/Device.h"

namespace engine::detail {
std::unique_ptr<Device> create_gl_device() {
  return nullptr;
}
}  // namespace engine::detail
