// A small PNG picture as a server would send it.
#pragma once

#include <cstdint>
#include <string>

namespace challenge_test {

std::string pngBytes(int w, int h);
// A few hundred bytes of PNG whose header claims w x h pixels (its checksum fixed, so that the
// header itself is sound); its data is that of a tiny picture.
std::string pngClaiming(std::uint32_t w, std::uint32_t h);

}  // namespace challenge_test
