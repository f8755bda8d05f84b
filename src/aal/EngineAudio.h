#pragma once
// EngineAudio: AAL's backend over the engine's audio device (SDL2_mixer, or the null device
// in headless and muted runs). Install it with AAL::install once engine::open_audio has run.

#include "aal/AAL.h"

namespace aal {

class EngineAudio final : public AudioBackend {
 public:
  void play_effect(const std::string& path) override;
  void play_music(const std::string& path, bool loop) override;
  void stop_music() override;
  void set_music_volume(double volume) override;
  void set_effects_volume(double volume) override;
};

}  // namespace aal
