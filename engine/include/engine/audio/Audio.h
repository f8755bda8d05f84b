#pragma once
// The engine's one audio device.
//
//   engine::open_audio();                      // SDL2_mixer, or the null backend if that fails
//   engine::audio().play_effect("sound/click.mp3");
//   engine::audio().play_music("sound/bgm_1.mp3", true);
//   engine::close_audio();

#include <memory>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/NullAudio.h"

namespace engine {

struct AudioOptions {
  AudioBackend backend = AudioBackend::sdl;
  int frequency = 44100;
  int channels = 2;          // 1 mono, 2 stereo
  int buffer_frames = 1024;  // smaller answers sooner, larger is safer on slow machines
  int voices = 16;           // effects that may sound at once
};

// Opens the device (initialising SDL's audio subsystem on its own, independent of any window)
// and returns the backend actually in use: asking for sdl gives null, with one log line, when
// the sound device or SDL2_mixer cannot be opened. Opening again first closes the open device.
AudioBackend open_audio(const AudioOptions& options = {});
void close_audio();
bool is_audio_open();

// The open device; asserts that open_audio was called.
AudioDevice& audio();

// The open device when it is the null backend (headless runs, tests), otherwise nullptr.
NullAudio* null_audio();

// A device of its own, not the engine's shared one (tests, tools). Never returns nullptr:
// falls back to the null backend like open_audio.
std::unique_ptr<AudioDevice> create_audio_device(const AudioOptions& options = {});

}  // namespace engine
