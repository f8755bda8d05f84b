#pragma once
// MP3 encoding through LAME, with the encoder-delay tag that lets decoders play the exact
// samples back (needed for a loop without a gap).

#include <string>
#include <vector>

namespace resgen {

// Mono samples at 44.1 kHz in [-1, 1] to MP3 bytes; empty on failure.
std::string encode_mp3(const std::vector<float>& samples, int kbps);

}  // namespace resgen
