#include "core/ResourceFiles.h"

#include <fstream>
#include <iterator>

namespace engine::detail {

// Until the file module with its resource root lands, relative paths are taken from the
// working directory.
std::string resolve_resource_path(const std::string& path) {
  return path;
}

bool read_resource_bytes(const std::string& path, std::vector<uint8_t>& out) {
  std::ifstream in(resolve_resource_path(path), std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

bool read_resource_text(const std::string& path, std::string& out) {
  std::ifstream in(resolve_resource_path(path), std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

}  // namespace engine::detail
