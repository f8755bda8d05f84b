#pragma once
// Small helpers shared by the engine I/O tests: a scratch folder, captured log lines and
// generated sounds and pictures.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/Log.h"

namespace felt_test {

// A fresh folder under the system's temporary directory, removed with everything in it.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Writes `data` to path()/relative, creating folders on the way; returns the full path.
  std::filesystem::path write(std::string_view relative, std::string_view data) const;
  std::filesystem::path write(std::string_view relative, const std::vector<std::uint8_t>& data) const;

 private:
  std::filesystem::path path_;
};

struct LogEntry {
  engine::LogLevel level;
  std::string module;
  std::string message;
};

// Collects every log line while it lives, then puts the previous sink back.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogEntry> entries() const;
  // Lines of this module whose message contains `text`.
  int count(std::string_view module, std::string_view text = {}) const;
  void clear();

 private:
  struct State;
  State* state_;
  engine::LogSink previous_;
};

// 16-bit PCM WAV of a sine tone.
std::vector<std::uint8_t> make_wav(double seconds, int rate = 22050, double hz = 440);
// MPEG-1 layer III of a sine tone, encoded with lame.
std::vector<std::uint8_t> make_mp3(double seconds, int rate = 44100, double hz = 440);
// A PNG of the given RGBA pixels (rows from the top).
std::vector<std::uint8_t> make_png(int width, int height, const std::vector<std::uint8_t>& rgba);

}  // namespace felt_test
