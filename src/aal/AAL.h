#pragma once
// AAL: short sounds and one music track by game-wide sound id, over an audio backend.
//
// The engine's audio is adapted to AudioBackend and installed at start; until then (and in tests)
// a RecordingAudio backend takes the calls and keeps a log of them.

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace aal {

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // Plays the file once; effects may overlap.
  virtual void play_effect(const std::string& path) = 0;
  // Replaces the music with the file, looping or once.
  virtual void play_music(const std::string& path, bool loop) = 0;
  virtual void stop_music() = 0;
  virtual void set_music_volume(double volume) = 0;
  virtual void set_effects_volume(double volume) = 0;
};

// Records every call as one text: "effect PATH", "music PATH loop|once", "stop", "music-volume V",
// "effects-volume V".
class RecordingAudio : public AudioBackend {
 public:
  void play_effect(const std::string& path) override;
  void play_music(const std::string& path, bool loop) override;
  void stop_music() override;
  void set_music_volume(double volume) override;
  void set_effects_volume(double volume) override;

  std::vector<std::string> calls;
  double musicVolume = 1;
  double effectsVolume = 1;
};

class AAL {
 public:
  // The single instance; always there.
  static AAL* ins;

  // Installs the backend (null: back to the recording one). Does not take ownership.
  static void install(AudioBackend* backend);
  // The backend used when none is installed.
  static RecordingAudio& get_recorder();

  void addSound(const std::string& id, const std::string& path);
  // The file of the id, "" when the id is not registered.
  std::string getSoundBy(const std::string& id) const;
  void playSound(const std::string& id);
  // Stops the music and starts the id's file, also when that track is already playing.
  void playBGM(const std::string& id, bool loop = true);
  void stopBGM();
  double set_bgmVol(double volume);
  double set_soundVol(double volume);
  double get_bgmVol() const { return _bgmVol; }
  double get_soundVol() const { return _sndVol; }

  // Records the volume as the global one and applies it to music and effects.
  static double setGlobalVol(double volume);
  // Applies the volume (or, with none, the recorded global one) to music and effects; the first
  // argument is not used.
  static void setSuspendGlobalVol(std::optional<double> unused, std::optional<double> volume);
  static double get_globalVol() { return _globalVol; }

 private:
  AudioBackend& backend() const;
  // The path of a registered id, or none after a console line.
  std::optional<std::string> pathOf(const std::string& id, const char* op) const;

  std::map<std::string, std::string> _ids;
  double _bgmVol = 1;
  double _sndVol = 1;
  static double _globalVol;
};

}  // namespace aal
