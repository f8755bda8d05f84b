#include "aal/EngineAudio.h"

#include "engine/audio/Audio.h"

namespace aal {

// Each call does nothing while no device is open (before boot, after shutdown).

void EngineAudio::play_effect(const std::string& path) {
  if (engine::is_audio_open()) engine::audio().play_effect(path);
}

void EngineAudio::play_music(const std::string& path, bool loop) {
  if (engine::is_audio_open()) engine::audio().play_music(path, loop);
}

void EngineAudio::stop_music() {
  if (engine::is_audio_open()) engine::audio().stop_music();
}

void EngineAudio::set_music_volume(double volume) {
  if (engine::is_audio_open()) engine::audio().set_music_volume(static_cast<float>(volume));
}

void EngineAudio::set_effects_volume(double volume) {
  if (engine::is_audio_open()) engine::audio().set_effect_volume(static_cast<float>(volume));
}

}  // namespace aal
