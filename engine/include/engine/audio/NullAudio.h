#pragma once
// The audio backend that plays nothing. It checks that the files exist, keeps the same state as
// a real device (volumes, the current track, the effect cache, pause) and records every request,
// so that headless tests can see what the game asked to hear.

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace engine {

struct AudioEvent {
  enum class Kind { effect, music_start, music_stop };

  Kind kind = Kind::effect;
  std::string path;   // empty for music_stop
  bool loop = false;  // music_start only
  float volume = 1;   // the effect or music volume in force at the time

  bool operator==(const AudioEvent&) const = default;
};

class NullAudio final : public AudioDevice {
 public:
  AudioBackend backend() const override { return AudioBackend::null; }

  bool load_effect(std::string_view path) override;
  void unload_effect(std::string_view path) override;
  void unload_all_effects() override;
  bool is_effect_loaded(std::string_view path) const override;

  bool play_effect(std::string_view path) override;
  void stop_all_effects() override {}
  int playing_effect_count() const override { return 0; }

  bool play_music(std::string_view path, bool loop) override;
  void stop_music() override;
  bool is_music_playing() const override { return !music_path_.empty(); }
  double music_position() const override { return 0; }

  void set_effect_volume(float volume) override;
  float effect_volume() const override { return effect_volume_; }
  void set_music_volume(float volume) override;
  float music_volume() const override { return music_volume_; }

  void pause_audio() override { paused_ = true; }
  void resume_audio() override { paused_ = false; }
  bool is_audio_paused() const override { return paused_; }

  // What was asked for, oldest first (successful requests only: a missing file is not played).
  // Only the newest few thousand are kept.
  const std::vector<AudioEvent>& events() const { return events_; }
  void clear_events() { events_.clear(); }
  // The track started last and not stopped since, or "".
  const std::string& music_path() const { return music_path_; }
  bool is_music_looping() const { return music_loop_; }

 private:
  void record(AudioEvent event);

  std::set<std::string, std::less<>> effects_;
  std::vector<AudioEvent> events_;
  std::string music_path_;
  bool music_loop_ = false;
  float effect_volume_ = 1;
  float music_volume_ = 1;
  bool paused_ = false;
};

}  // namespace engine
