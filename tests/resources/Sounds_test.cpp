// Every sound decodes through the game's own mixer, the effects are of one loudness, and the
// background track is long and loops without a seam.

#include "SoundSet.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>

namespace fs = std::filesystem;

namespace {

const fs::path kRes = FELT_RES_DIR;

class Mixer : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
    Mix_Init(MIX_INIT_MP3);
    ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 1, 1024), 0) << Mix_GetError();
    int freq = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&freq, &format, &channels);
    ASSERT_EQ(freq, 44100);
    ASSERT_EQ(channels, 1);
    ASSERT_EQ(format, AUDIO_S16SYS);
  }
  static void TearDownTestSuite() {
    Mix_CloseAudio();
    Mix_Quit();
    SDL_Quit();
  }

  static std::vector<float> decode(const fs::path& p) {
    std::vector<float> out;
    Mix_Chunk* c = Mix_LoadWAV(p.string().c_str());
    if (!c) return out;
    const Sint16* s = reinterpret_cast<const Sint16*>(c->abuf);
    out.resize(c->alen / 2);
    for (size_t i = 0; i < out.size(); ++i) out[i] = s[i] / 32768.f;
    Mix_FreeChunk(c);
    return out;
  }
};

double rms(const std::vector<float>& x, size_t a, size_t b) {
  double sum = 0;
  for (size_t i = a; i < b; ++i) sum += double(x[i]) * x[i];
  return std::sqrt(sum / double(b - a));
}

TEST_F(Mixer, EverySoundDecodesAtMatchedLoudness) {
  std::map<std::string, double> level;
  for (const resgen::SoundDef& d : resgen::sound_defs()) {
    std::vector<float> pcm = decode(kRes / d.path);
    ASSERT_FALSE(pcm.empty()) << d.path << ": " << Mix_GetError();
    double seconds = double(pcm.size()) / 44100;
    EXPECT_GT(seconds, 0.05) << d.path;
    EXPECT_LT(seconds, d.loop ? 120.0 : 4.0) << d.path;
    float peak = 0;
    for (float v : pcm) peak = std::max(peak, std::abs(v));
    EXPECT_LT(peak, 0.999f) << d.path << " clips";
    level[d.id] = 20 * std::log10(resgen::loudness(pcm));
  }
  for (auto& [id, db] : level)
    EXPECT_NEAR(db, 20 * std::log10(resgen::SOUND_LOUDNESS), 2.0) << id << " is not at the shared loudness";
}

TEST_F(Mixer, BackgroundTrackLoopsWithoutASeam) {
  std::vector<float> pcm = decode(kRes / "sound/bgm/1.mp3");
  ASSERT_FALSE(pcm.empty());
  EXPECT_GE(pcm.size(), size_t(30 * 44100)) << "at least 30 s";
  // The decoder removes the encoder's delay and padding, so the track has exactly its
  // musical length (12 bars at 80 beats a minute).
  EXPECT_NEAR(double(pcm.size()) / 44100, 36.0, 0.01);
  // Neither end falls silent (the last bar rings on into the first), and the last sample leads
  // smoothly into the first.
  const size_t w = 44100 / 20;
  double whole = rms(pcm, 0, pcm.size());
  EXPECT_GT(rms(pcm, 0, w), 0.05 * whole);
  EXPECT_GT(rms(pcm, pcm.size() - w, pcm.size()), 0.05 * whole);
  double maxStep = 0;
  for (size_t i = 1; i < pcm.size(); ++i) maxStep = std::max(maxStep, double(std::abs(pcm[i] - pcm[i - 1])));
  EXPECT_LE(std::abs(pcm.front() - pcm.back()), maxStep + 1e-6);
}

}  // namespace
