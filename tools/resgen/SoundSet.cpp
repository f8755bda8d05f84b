#include "SoundSet.h"

#include "Paint.h"

#include <cmath>
#include <stdexcept>

namespace resgen {

namespace {

double note_hz(int midi) {
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// The click of two phenolic balls: a sharp broadband tick and a few bright modes that die
// within a few milliseconds; harder hits are brighter and ring a little longer.
Sound ball_click(uint32_t seed, double hardness) {
  Sound out(0.12);
  Sound tick = noise_burst(seed, 1.0, 0.0008 + 0.0006 * (1 - hardness), 0.015);
  highpass(tick, 1200 + 2800 * hardness);
  out.mix(tick, 0);
  const double modes[4][3] = {
      {2400, 1.0, 0.010}, {3900, 0.7, 0.007}, {5800, 0.5, 0.005}, {8200, 0.35, 0.003}};
  for (int i = 0; i < 4; ++i) {
    double amp = modes[i][1] * (i < 2 ? 1.0 : hardness);
    out.mix(partial(modes[i][0] * (0.85 + 0.25 * hardness), amp * 0.5, modes[i][2] * (0.8 + 0.5 * hardness),
                    0.1, 0.0003),
            0);
  }
  if (hardness < 0.5) lowpass(out, 4500 + 6000 * hardness);
  return out;
}

// Leather tip on the cue ball: a short, dull knock.
Sound cue_hit() {
  Sound out(0.15);
  Sound thump = noise_burst(31, 1.0, 0.004, 0.04);
  lowpass(thump, 1500);
  out.mix(thump, 0);
  out.mix(partial(380, 0.7, 0.012, 0.12, 0.0006), 0);
  out.mix(partial(900, 0.35, 0.006, 0.06, 0.0004), 0);
  Sound click = noise_burst(32, 0.4, 0.001, 0.008);
  highpass(click, 3000);
  out.mix(click, 0);
  return out;
}

Sound rack() {
  Sound out(1.1);
  Rng rng(77);
  // The triangle set down, then balls settling against each other.
  Sound knock = partial(190, 0.9, 0.05, 0.3, 0.001);
  knock.mix(partial(410, 0.4, 0.03, 0.2), 0);
  Sound body = noise_burst(78, 0.6, 0.02, 0.12);
  lowpass(body, 900);
  knock.mix(body, 0);
  out.mix(knock, 0.0);
  double t = 0.05;
  for (int i = 0; i < 16; ++i) {
    t += rng.range(0.012, 0.06);
    out.mix(ball_click(100 + uint32_t(i), rng.range(0.3, 0.8)), t, rng.range(0.35, 0.8));
  }
  out.mix(knock, 0.78, 0.6);
  reverb(out, 0.25);
  return out;
}

Sound pocket() {
  Sound out(1.0);
  // Ball meets the pocket liner, drops, rolls down the return.
  Sound thud = partial(110, 1.0, 0.07, 0.4, 0.002);
  thud.mix(partial(260, 0.5, 0.04, 0.3, 0.002), 0);
  Sound body = noise_burst(51, 0.8, 0.03, 0.15);
  lowpass(body, 700);
  thud.mix(body, 0);
  out.mix(ball_click(52, 0.35), 0, 0.5);
  out.mix(thud, 0.03);
  Sound roll = noise_burst(53, 0.6, 0.35, 0.9);
  lowpass(roll, 400);
  for (size_t i = 0; i < roll.size(); ++i) {
    double t = double(i) / SAMPLE_RATE;
    roll.s[i] *= float(0.6 + 0.4 * std::sin(2 * M_PI * (14 - 6 * t) * t));
  }
  out.mix(roll, 0.08, 0.7);
  out.mix(ball_click(54, 0.2), 0.42, 0.18);
  out.mix(ball_click(55, 0.2), 0.61, 0.12);
  fade_edges(out, 0.0, 0.2);
  return out;
}

Sound button_click() {
  Sound out(0.06);
  out.mix(partial(1850, 0.8, 0.004, 0.04, 0.0003), 0);
  out.mix(partial(3300, 0.4, 0.002, 0.02, 0.0002), 0);
  Sound tick = noise_burst(61, 0.3, 0.0008, 0.005);
  highpass(tick, 4000);
  out.mix(tick, 0);
  return out;
}

Sound blast() {
  const double len = 2.6;
  Sound out(len);
  // Boom: a sine whose pitch falls, under noise whose brightness falls.
  Sound boom(len);
  double ph = 0;
  for (size_t i = 0; i < boom.size(); ++i) {
    double t = double(i) / SAMPLE_RATE;
    double f = 40 + 60 * std::exp(-t / 0.18);
    ph += 2 * M_PI * f / SAMPLE_RATE;
    boom.s[i] = float(std::sin(ph) * std::exp(-t / 0.55) * std::min(1.0, t / 0.004));
  }
  out.mix(boom, 0, 0.55);
  Sound crack = noise_burst(70, 1.0, 0.012, 0.1);
  highpass(crack, 700);
  out.mix(crack, 0);
  Sound roar = noise_burst(71, 1.0, 0.5, len);
  Rng rng(72);
  double y = 0;
  for (size_t i = 0; i < roar.size(); ++i) {
    double t = double(i) / SAMPLE_RATE;
    double cutoff = 250 + 5500 * std::exp(-t / 0.12);
    double a = 1 - std::exp(-2 * M_PI * cutoff / SAMPLE_RATE);
    y += a * (roar.s[i] - y);
    roar.s[i] = float(y * 2.6);
  }
  out.mix(roar, 0);
  for (int i = 0; i < 40; ++i) {
    double t = 0.05 + std::pow(rng.uniform(), 2) * 1.4;
    Sound c = noise_burst(200 + uint32_t(i), rng.range(0.1, 0.35) * std::exp(-t), 0.003, 0.02);
    highpass(c, 2000);
    out.mix(c, t);
  }
  reverb(out, 0.45, 0.88);
  fade_edges(out, 0.0, 0.6);
  return out;
}

// A soft electric piano: two-operator FM with a bell-like attack that mellows.
Sound epiano(double freq, double amp, double length, double release = 0.3) {
  Sound out(length + release);
  double pc = 0, pm = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    double t = double(i) / SAMPLE_RATE;
    double env = std::exp(-t / 1.1) * std::min(1.0, t / 0.004);
    if (t > length) env *= std::exp(-(t - length) / (release / 4));
    double index = 1.6 * std::exp(-t / 0.25) + 0.25;
    pm += 2 * M_PI * freq * 1.0 / SAMPLE_RATE;
    pc += 2 * M_PI * freq / SAMPLE_RATE;
    double v = std::sin(pc + index * std::sin(pm)) + 0.2 * std::sin(2 * pc) * std::exp(-t / 0.3);
    out.s[i] = float(amp * env * v);
  }
  return out;
}

Sound bell(double freq, double amp, double length) {
  Sound out(length);
  out.mix(partial(freq, amp, length * 0.35, length, 0.002), 0);
  out.mix(partial(freq * 2.76, amp * 0.35, length * 0.12, length, 0.001), 0);
  out.mix(partial(freq * 5.4, amp * 0.15, length * 0.05, length, 0.001), 0);
  return out;
}

Sound bass(double freq, double amp, double length) {
  Sound out(length + 0.1);
  double ph = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    double t = double(i) / SAMPLE_RATE;
    double env = std::exp(-t / 0.9) * std::min(1.0, t / 0.008);
    if (t > length) env *= std::exp(-(t - length) / 0.02);
    ph += 2 * M_PI * freq / SAMPLE_RATE;
    out.s[i] = float(amp * env * (std::sin(ph) + 0.25 * std::sin(2 * ph) * std::exp(-t / 0.15)));
  }
  return out;
}

Sound jingle(bool win) {
  Sound out(win ? 2.6 : 2.6);
  if (win) {
    const int notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) out.mix(bell(note_hz(notes[i]), 0.5, 1.4), 0.11 * i);
    for (int n : {60, 64, 67, 71, 76}) out.mix(epiano(note_hz(n), 0.16, 1.6, 0.5), 0.5);
    out.mix(bass(note_hz(36), 0.4, 1.6), 0.5);
    Rng rng(91);
    for (int i = 0; i < 10; ++i)
      out.mix(bell(note_hz(96 + int(rng.range(0, 7))), 0.06, 0.5), 0.55 + 0.08 * i);
  } else {
    const int notes[] = {67, 66, 65};
    for (int i = 0; i < 3; ++i) out.mix(epiano(note_hz(notes[i]), 0.35, 0.3, 0.2), 0.28 * i);
    for (int n : {52, 55, 58, 62}) out.mix(epiano(note_hz(n), 0.15, 1.4, 0.5), 0.9);
    out.mix(bass(note_hz(40), 0.4, 1.4), 0.9);
  }
  reverb(out, 0.35);
  fade_edges(out, 0.0, 0.4);
  return out;
}

// The background loop: 12 bars of a calm lounge progression at 80 beats a minute (36 s).
Sound music_loop() {
  const double beat = 0.75;
  const int bars = 12;
  Sound out(bars * 4 * beat);
  struct Chord {
    int root;
    std::vector<int> tones;
  };
  const Chord prog[bars] = {
      {38, {53, 57, 60, 64}}, {43, {53, 57, 59, 64}}, {36, {52, 55, 59, 62}}, {45, {52, 55, 60, 64}},
      {38, {53, 57, 60, 64}}, {43, {53, 57, 59, 64}}, {40, {50, 55, 59, 62}}, {45, {49, 55, 57, 61}},
      {38, {53, 57, 60, 64}}, {43, {53, 55, 59, 62}}, {36, {52, 55, 59, 62}}, {36, {52, 55, 59, 64}},
  };
  Rng rng(2024);
  for (int b = 0; b < bars; ++b) {
    double t0 = b * 4 * beat;
    const Chord& c = prog[b];
    // Piano: a gentle spread chord on 1 and a lighter echo on the "and" of 2.
    for (size_t k = 0; k < c.tones.size(); ++k) {
      double f = note_hz(c.tones[k]);
      out.mix(epiano(f, 0.10, beat * 2.2, 0.4), t0 + 0.018 * double(k), 1.0, true);
      out.mix(epiano(f, 0.06, beat * 1.2, 0.4), t0 + beat * 2.5 + 0.012 * double(k), 1.0, true);
    }
    // Bass: root, fifth, and a passing note into the next bar.
    int nextRoot = prog[(b + 1) % bars].root;
    out.mix(bass(note_hz(c.root), 0.32, beat * 1.8), t0, 1.0, true);
    out.mix(bass(note_hz(c.root + 7), 0.26, beat * 0.9), t0 + beat * 2, 1.0, true);
    out.mix(bass(note_hz(nextRoot + (nextRoot > c.root ? -1 : 1)), 0.22, beat * 0.8), t0 + beat * 3, 1.0,
            true);
    // Brushes on 2 and 4, with soft swung eighths.
    for (int q = 0; q < 8; ++q) {
      double t = t0 + q * beat / 2 + (q % 2 ? beat * 0.08 : 0);
      double amp = (q == 2 || q == 6) ? 0.09 : 0.035;
      Sound brush = noise_burst(3000 + uint32_t(b * 8 + q), amp, q == 2 || q == 6 ? 0.06 : 0.025, 0.25);
      bandpass(brush, 6500, 0.7);
      out.mix(brush, t, 1.0, true);
    }
    // A sparse vibraphone line over the chord tones.
    if (b % 2 == 0 || rng.uniform() < 0.5) {
      int n1 = c.tones[size_t(rng.next() % c.tones.size())] + 12;
      int n2 = c.tones[size_t(rng.next() % c.tones.size())] + 12;
      out.mix(bell(note_hz(n1), 0.09, 1.6), t0 + beat * 1, 1.0, true);
      out.mix(bell(note_hz(n2), 0.07, 1.6), t0 + beat * 2.5, 1.0, true);
    }
  }
  reverb(out, 0.4, 0.84, true);
  return out;
}

}  // namespace

const std::vector<SoundDef>& sound_defs() {
  static const std::vector<SoundDef> defs = {
      {"bgm_1", "sound/bgm/1.mp3", true},
      {"bgm_end_win", "sound/bgm/end_win.mp3", false},
      {"bgm_end_lose", "sound/bgm/end_lose.mp3", false},
      {"comm_click", "sound/comm/click.mp3", false},
      {"game_rack", "sound/game/rack.mp3", false},
      {"game_pocket", "sound/game/pocket.mp3", false},
      {"game_cue_collision", "sound/game/cue_collision.mp3", false},
      {"game_ball_collision", "sound/game/ball_collision.mp3", false},
      {"game_ball_collision_2", "sound/game/ball_collision_2.mp3", false},
      {"game_ball_collision_3", "sound/game/ball_collision_3.mp3", false},
      {"game_blask", "sound/game/blast.mp3", false},
  };
  return defs;
}

Sound make_sound(const std::string& id) {
  Sound s;
  if (id == "bgm_1")
    s = music_loop();
  else if (id == "bgm_end_win")
    s = jingle(true);
  else if (id == "bgm_end_lose")
    s = jingle(false);
  else if (id == "comm_click")
    s = button_click();
  else if (id == "game_rack")
    s = rack();
  else if (id == "game_pocket")
    s = pocket();
  else if (id == "game_cue_collision")
    s = cue_hit();
  else if (id == "game_ball_collision")
    s = ball_click(11, 0.25);
  else if (id == "game_ball_collision_2")
    s = ball_click(12, 0.6);
  else if (id == "game_ball_collision_3")
    s = ball_click(13, 1.0);
  else if (id == "game_blask")
    s = blast();
  else
    throw std::runtime_error("sound: no design for " + id);
  match_loudness(s, SOUND_LOUDNESS);
  return s;
}

}  // namespace resgen
