// Reading resource files for the engine's loaders: relative paths are taken from the resource
// root, absolute ones (system fonts, files the program made) as they are. A failure logs one
// line naming the file; callers add a line only for what the file module cannot know (a file
// that is read but is no image, no font, no mesh).
#pragma once

#include <cstdarg>
#include <cstdint>
#include <string>
#include <vector>

namespace engine::detail {

bool read_resource_bytes(const std::string& path, std::vector<uint8_t>& out);
bool read_resource_text(const std::string& path, std::string& out);

// One warning line from `module`, printf-style.
[[gnu::format(printf, 2, 3)]] void warnf(const char* module, const char* format, ...);

}  // namespace engine::detail
