// Reading resource files: relative paths are taken from the resource root, absolute ones as
// they are.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine::detail {

std::string resolve_resource_path(const std::string& path);
// False (and no log line: callers name the thing) when the file cannot be read.
bool read_resource_bytes(const std::string& path, std::vector<uint8_t>& out);
bool read_resource_text(const std::string& path, std::string& out);

}  // namespace engine::detail
