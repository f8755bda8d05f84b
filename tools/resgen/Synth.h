#pragma once
// Sound synthesis primitives: mono float buffers at 44.1 kHz, partials, filtered noise,
// a small reverb, and loudness matching.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace resgen {

constexpr int SAMPLE_RATE = 44100;

struct Sound {
  std::vector<float> s;

  explicit Sound(double seconds = 0) : s(size_t(seconds * SAMPLE_RATE), 0.f) {}
  size_t size() const { return s.size(); }
  // Adds `src` starting at time t (seconds) with gain g; when `wrap` is set the part beyond the
  // end continues at the start, which keeps a loop seamless.
  void mix(const Sound& src, double t, double g = 1.0, bool wrap = false);
};

// A decaying sine partial: frequency (Hz), start amplitude, decay time constant (s), length (s).
Sound partial(double freq, double amp, double decay, double length, double attack = 0.001);
// White noise from a fixed seed, shaped by an exponential decay (s).
Sound noise_burst(uint32_t seed, double amp, double decay, double length);
void lowpass(Sound& x, double cutoff);
void highpass(Sound& x, double cutoff);
void bandpass(Sound& x, double centre, double q);
// Schroeder reverb; `wet` mixes it in. Over a looping buffer, pass wrap = true.
void reverb(Sound& x, double wet, double room = 0.84, bool wrap = false);

// Loudness: the highest RMS over 400 ms windows (the whole sound when shorter). Matching scales to the target
// and softly limits peaks, repeating once so that the limiting does not leave the sound quieter.
double loudness(const std::vector<float>& x);
void match_loudness(Sound& x, double target);
void fade_edges(Sound& x, double in, double out);

}  // namespace resgen
