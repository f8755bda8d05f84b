#pragma once

#include <filesystem>
#include <string>

#include "host/Pixels.h"

namespace host {

// The PNG encoding of a picture; empty when the picture is not valid.
std::string encode_png(const Pixels& pixels);

// Writes the picture as a PNG file, atomically (see AtomicFile.h). False with `error` set when
// the picture is not valid or the file cannot be written.
bool save_png(const std::filesystem::path& path, const Pixels& pixels, std::string* error = nullptr);

}  // namespace host
