#include "core/ResourceFiles.h"

#include <cstdio>

#include "engine/io/Files.h"
#include "engine/io/Log.h"

namespace engine::detail {

bool read_resource_bytes(const std::string& path, std::vector<uint8_t>& out) {
  auto r = engine::read_bytes(path, PathAccess::allow_absolute);
  if (!r) return false;
  out = std::move(r.data);
  return true;
}

bool read_resource_text(const std::string& path, std::string& out) {
  auto r = engine::read_text(path, PathAccess::allow_absolute);
  if (!r) return false;
  out = std::move(r.data);
  return true;
}

void warnf(const char* module, const char* format, ...) {
  char line[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  log_warn(module, line);
}

}  // namespace engine::detail
