#include "Synth.h"

#include "Paint.h"

#include <algorithm>
#include <cmath>

namespace resgen {

void Sound::mix(const Sound& src, double t, double g, bool wrap) {
  long start = long(std::lround(t * SAMPLE_RATE));
  long n = long(s.size());
  for (size_t i = 0; i < src.s.size(); ++i) {
    long j = start + long(i);
    if (wrap) {
      j %= n;
      if (j < 0) j += n;
    } else if (j < 0 || j >= n) {
      continue;
    }
    s[size_t(j)] += float(src.s[i] * g);
  }
}

Sound partial(double freq, double amp, double decay, double length, double attack) {
  Sound out(length);
  double ph = 0, dph = 2 * M_PI * freq / SAMPLE_RATE;
  for (size_t i = 0; i < out.size(); ++i) {
    double t = double(i) / SAMPLE_RATE;
    double env = std::exp(-t / decay) * std::min(1.0, t / attack);
    out.s[i] = float(amp * env * std::sin(ph));
    ph += dph;
  }
  return out;
}

Sound noise_burst(uint32_t seed, double amp, double decay, double length) {
  Sound out(length);
  Rng rng(seed);
  for (size_t i = 0; i < out.size(); ++i) {
    double t = double(i) / SAMPLE_RATE;
    out.s[i] = float(amp * std::exp(-t / decay) * (rng.uniform() * 2 - 1));
  }
  return out;
}

void lowpass(Sound& x, double cutoff) {
  double a = 1 - std::exp(-2 * M_PI * cutoff / SAMPLE_RATE), y = 0;
  for (float& v : x.s) v = float(y += a * (v - y));
}

void highpass(Sound& x, double cutoff) {
  double a = 1 - std::exp(-2 * M_PI * cutoff / SAMPLE_RATE), y = 0;
  for (float& v : x.s) {
    y += a * (v - y);
    v = float(v - y);
  }
}

void bandpass(Sound& x, double centre, double q) {
  double w = 2 * M_PI * centre / SAMPLE_RATE, alpha = std::sin(w) / (2 * q);
  double b0 = alpha, b2 = -alpha, a0 = 1 + alpha, a1 = -2 * std::cos(w), a2 = 1 - alpha;
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  for (float& v : x.s) {
    double y = (b0 * v + b2 * x2 - a1 * y1 - a2 * y2) / a0;
    x2 = x1, x1 = v, y2 = y1, y1 = y;
    v = float(y);
  }
}

void reverb(Sound& x, double wet, double room, bool wrap) {
  const int combs[4] = {1557, 1617, 1491, 1422}, alls[2] = {225, 556};
  size_t n = x.size();
  // Over a loop, run the effect over three copies and keep the middle one: the tails of the
  // end then ring on at the start exactly as they would in playback.
  std::vector<float> in;
  if (wrap) {
    in.reserve(n * 3);
    for (int k = 0; k < 3; ++k) in.insert(in.end(), x.s.begin(), x.s.end());
  } else {
    in = x.s;
  }
  std::vector<float> out(in.size(), 0.f);
  for (int c : combs) {
    std::vector<float> buf(size_t(c), 0.f);
    size_t p = 0;
    double damp = 0.25, lp = 0;
    for (size_t i = 0; i < in.size(); ++i) {
      float y = buf[p];
      lp = y * (1 - damp) + lp * damp;
      buf[p] = float(in[i] + lp * room);
      out[i] += y;
      p = (p + 1) % size_t(c);
    }
  }
  for (int a : alls) {
    std::vector<float> buf(size_t(a), 0.f);
    size_t p = 0;
    for (float& v : out) {
      float b = buf[p];
      float y = -v + b;
      buf[p] = float(v + b * 0.5);
      v = y;
      p = (p + 1) % size_t(a);
    }
  }
  size_t off = wrap ? n : 0;
  for (size_t i = 0; i < n; ++i) x.s[i] = float(x.s[i] * (1 - wet * 0.35) + out[off + i] * wet * 0.25);
}

double loudness(const std::vector<float>& x) {
  if (x.empty()) return 0;
  // A momentary measure: the loudest 400 ms, or the whole sound when it is shorter, so that a
  // click, a jingle and the music are heard at one level.
  const size_t win = std::min(x.size(), size_t(SAMPLE_RATE * 2 / 5)), hop = SAMPLE_RATE / 100;
  std::vector<double> acc(x.size() + 1, 0.0);
  for (size_t i = 0; i < x.size(); ++i) acc[i + 1] = acc[i] + double(x[i]) * x[i];
  double best = 0;
  auto window = [&](size_t start) { return (acc[start + win] - acc[start]) / double(win); };
  for (size_t start = 0; start + win <= x.size(); start += hop) best = std::max(best, window(start));
  best = std::max(best, window(x.size() - win));
  return std::sqrt(best);
}

void match_loudness(Sound& x, double target) {
  for (int pass = 0; pass < 3; ++pass) {
    double l = loudness(x.s);
    if (l <= 0) return;
    double g = target / l;
    for (float& v : x.s) {
      double y = v * g;
      // Soft knee above 0.6 keeps peaks under 0.85, which leaves room for the ringing that MP3
      // coding adds to sharp clicks.
      double a = std::abs(y);
      if (a > 0.6) y = std::copysign(0.6 + 0.25 * std::tanh((a - 0.6) / 0.25), y);
      v = float(y);
    }
  }
}

void fade_edges(Sound& x, double in, double out) {
  size_t ni = size_t(in * SAMPLE_RATE), no = size_t(out * SAMPLE_RATE), n = x.size();
  for (size_t i = 0; i < ni && i < n; ++i) x.s[i] *= float(double(i) / ni);
  for (size_t i = 0; i < no && i < n; ++i) x.s[n - 1 - i] *= float(double(i) / no);
}

}  // namespace resgen
