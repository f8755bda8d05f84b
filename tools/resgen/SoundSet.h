#pragma once
// The game's eleven sounds, each synthesized from scratch.

#include "Synth.h"

#include <string>
#include <vector>

namespace resgen {

struct SoundDef {
  std::string id;    // the game's sound id
  std::string path;  // under the resource root
  bool loop;         // the background track: rendered as a seamless loop
};

const std::vector<SoundDef>& sound_defs();
// Renders sound `id` (matched loudness applied).
Sound make_sound(const std::string& id);
constexpr double SOUND_LOUDNESS = 0.16;  // about -16 dBFS over the loudest 50 ms

}  // namespace resgen
