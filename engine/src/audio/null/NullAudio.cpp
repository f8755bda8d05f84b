#include "engine/audio/NullAudio.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>

#include "engine/io/Files.h"

namespace engine {
namespace {

// A game left running on the null backend (no sound card) must not grow without end; tests look
// at far fewer events than this.
constexpr std::size_t kMaxEvents = 4096;

float clamp_volume(float volume) {
  if (!(volume >= 0)) return 0;  // also NaN
  return std::min(volume, 1.0f);
}

// Reads the file like a real device would, so that headless runs report a missing or unreadable
// sound with the same log line; the bytes are not needed.
bool check_sound_file(std::string_view path) {
  return read_bytes(path).ok();
}

}  // namespace

bool NullAudio::load_effect(std::string_view path) {
  if (effects_.find(path) != effects_.end()) return true;
  if (!check_sound_file(path)) return false;
  effects_.emplace(path);
  return true;
}

void NullAudio::unload_effect(std::string_view path) {
  if (auto it = effects_.find(path); it != effects_.end()) effects_.erase(it);
}

void NullAudio::unload_all_effects() {
  effects_.clear();
}

bool NullAudio::is_effect_loaded(std::string_view path) const {
  return effects_.find(path) != effects_.end();
}

bool NullAudio::play_effect(std::string_view path) {
  if (!load_effect(path)) return false;
  // A paused device starts no effects, as the real one does.
  if (paused_) return false;
  record({AudioEvent::Kind::effect, std::string(path), false, effect_volume_});
  return true;
}

bool NullAudio::play_music(std::string_view path, bool loop) {
  stop_music();
  if (!check_sound_file(path)) return false;
  music_path_ = path;
  music_loop_ = loop;
  record({AudioEvent::Kind::music_start, music_path_, loop, music_volume_});
  return true;
}

void NullAudio::stop_music() {
  if (music_path_.empty()) return;
  music_path_.clear();
  music_loop_ = false;
  record({AudioEvent::Kind::music_stop, {}, false, music_volume_});
}

void NullAudio::record(AudioEvent event) {
  if (events_.size() >= kMaxEvents) {
    events_.erase(events_.begin(), events_.begin() + static_cast<std::ptrdiff_t>(kMaxEvents / 2));
  }
  events_.push_back(std::move(event));
}

void NullAudio::set_effect_volume(float volume) {
  effect_volume_ = clamp_volume(volume);
}

void NullAudio::set_music_volume(float volume) {
  music_volume_ = clamp_volume(volume);
}

}  // namespace engine
