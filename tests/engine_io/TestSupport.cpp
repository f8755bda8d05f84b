/*
 * Implements the scratch folder, the log recorder and the generators of WAV, MP3 and PNG data.
 * LogCapture replaces the engine's sink with one that appends to a locked list and later puts the
 * old sink back, so nested captures must end in reverse order. Both sound makers start from the
 * same sine samples; the WAV header is written by hand, while lame and stb produce the other
 * formats. The generators return whole files in memory, which TempDir::write can store.
 */
#include "TestSupport.h"

#include <lame/lame.h>

#include <atomic>
#include <cmath>
#include <fstream>
#include <mutex>
#include <random>
#include <stdexcept>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace felt_test {

TempDir::TempDir() {
  static std::atomic<int> serial{0};
  std::random_device random;
  const auto base = std::filesystem::temp_directory_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    auto candidate = base / ("felt-io-test-" + std::to_string(random()) + "-" + std::to_string(serial++));
    std::error_code ec;
    // create_directory returns false for a name that already exists, so a folder is never shared
    // with another run; the loop then tries a new name. serial also keeps names apart within one
    // process.
    if (std::filesystem::create_directory(candidate, ec)) {
      path_ = candidate;
      return;
    }
  }
  throw std::runtime_error("cannot create a temporary folder");
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing, which in a destructor would end
  // the program.
  std::filesystem::remove_all(path_, ec);
}

std::filesystem::path TempDir::write(std::string_view relative, std::string_view data) const {
  auto full = path_ / std::filesystem::path(std::string(relative));
  std::filesystem::create_directories(full.parent_path());
  // Binary mode writes the bytes unchanged. The stream is flushed and closed as the function
  // returns, so the caller can open the file at once.
  std::ofstream out(full, std::ios::binary);
  out.write(data.data(), static_cast<std::streamsize>(data.size()));
  return full;
}

std::filesystem::path TempDir::write(std::string_view relative, const std::vector<std::uint8_t>& data) const {
  return write(relative, std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
}

struct LogCapture::State {
  mutable std::mutex mutex;
  std::vector<LogEntry> entries;
};

LogCapture::LogCapture() : state_(new State) {
  // The sink captures this pointer rather than the LogCapture itself, so it needs nothing but the
  // heap state.
  State* state = state_;
  previous_ = engine::set_log_sink(
      [state](engine::LogLevel level, std::string_view module, std::string_view message) {
        std::lock_guard lock(state->mutex);
        state->entries.push_back({level, std::string(module), std::string(message)});
      });
}

LogCapture::~LogCapture() {
  // The old sink goes back before state_ is deleted, because the installed lambda writes through
  // that pointer.
  engine::set_log_sink(std::move(previous_));
  delete state_;
}

std::vector<LogEntry> LogCapture::entries() const {
  std::lock_guard lock(state_->mutex);
  return state_->entries;
}

int LogCapture::count(std::string_view module, std::string_view text) const {
  std::lock_guard lock(state_->mutex);
  int n = 0;
  for (const auto& e : state_->entries) {
    // An empty text is found at position 0 of any message, so the default argument counts all
    // lines of the module.
    if (e.module == module && e.message.find(text) != std::string::npos) ++n;
  }
  return n;
}

void LogCapture::clear() {
  std::lock_guard lock(state_->mutex);
  state_->entries.clear();
}

namespace {

std::vector<std::int16_t> sine(double seconds, int rate, double hz) {
  // The cast drops a fraction of a sample: 0.5 s at 22050 Hz gives 11025 samples.
  std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * rate));
  for (std::size_t i = 0; i < samples.size(); ++i) {
    // A peak of 12000 stays well inside the 16-bit limit of 32767, so the cast cannot overflow.
    samples[i] = static_cast<std::int16_t>(12000 * std::sin(2 * M_PI * hz * static_cast<double>(i) / rate));
  }
  return samples;
}

// Little-endian writes at a fixed offset into an already sized buffer.
void put_u32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

void put_u16(std::vector<std::uint8_t>& out, std::size_t at, std::uint16_t v) {
  out[at] = static_cast<std::uint8_t>(v);
  out[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

void put_tag(std::vector<std::uint8_t>& out, std::size_t at, const char* tag) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(tag[i]);
}

}  // namespace

std::vector<std::uint8_t> make_wav(double seconds, int rate, double hz) {
  const auto samples = sine(seconds, rate, hz);
  // Two bytes per sample: one second at 22050 Hz is 44100 bytes of data in a 44144-byte file. The
  // size at offset 4 is then 44136, the total less the first 8 bytes.
  const auto data_size = static_cast<std::uint32_t>(samples.size() * 2);
  std::vector<std::uint8_t> out(44 + data_size);
  put_tag(out, 0, "RIFF");
  put_u32(out, 4, 36 + data_size);
  put_tag(out, 8, "WAVE");
  put_tag(out, 12, "fmt ");
  put_u32(out, 16, 16);
  put_u16(out, 20, 1);  // PCM
  put_u16(out, 22, 1);  // mono
  put_u32(out, 24, static_cast<std::uint32_t>(rate));
  // Bytes per second, then the bytes per frame and the bits per sample. These must agree with mono
  // 16-bit data: 22050 Hz gives 44100, 2 and 16.
  put_u32(out, 28, static_cast<std::uint32_t>(rate * 2));
  put_u16(out, 32, 2);
  put_u16(out, 34, 16);
  put_tag(out, 36, "data");
  put_u32(out, 40, data_size);
  for (std::size_t i = 0; i < samples.size(); ++i)
    put_u16(out, 44 + 2 * i, static_cast<std::uint16_t>(samples[i]));
  return out;
}

std::vector<std::uint8_t> make_mp3(double seconds, int rate, double hz) {
  auto samples = sine(seconds, rate, hz);
  lame_global_flags* lame = lame_init();
  lame_set_num_channels(lame, 1);
  lame_set_in_samplerate(lame, rate);
  lame_set_mode(lame, MONO);
  lame_set_brate(lame, 64);
  lame_set_quality(lame, 7);
  if (lame_init_params(lame) < 0) {
    lame_close(lame);
    return {};
  }
  // 1.25 x samples + 7200 is the worst case lame gives for one encode call; the other 8192 bytes
  // leave room for what the flush writes.
  std::vector<std::uint8_t> out(samples.size() * 5 / 4 + 7200 + 8192);
  int n = lame_encode_buffer(lame, samples.data(), samples.data(), static_cast<int>(samples.size()),
                             out.data(), static_cast<int>(out.size()));
  // A negative n is a lame error and counts as no bytes, so a failure shows as short or empty
  // data, not as an exception.
  int total = n > 0 ? n : 0;
  n = lame_encode_flush(lame, out.data() + total, static_cast<int>(out.size()) - total);
  if (n > 0) total += n;
  lame_close(lame);
  out.resize(static_cast<std::size_t>(total));
  return out;
}

std::vector<std::uint8_t> make_png(int width, int height, const std::vector<std::uint8_t>& rgba) {
  int length = 0;
  // The stride is width * 4, so rows must be packed without padding. stb allocates the result,
  // which is copied and then released with its own STBIW_FREE.
  unsigned char* png = stbi_write_png_to_mem(rgba.data(), width * 4, width, height, 4, &length);
  std::vector<std::uint8_t> out(png, png + length);
  STBIW_FREE(png);
  return out;
}

}  // namespace felt_test
