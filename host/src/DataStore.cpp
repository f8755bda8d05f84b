#include "host/DataStore.h"

#include <cstdint>
#include <ctime>

#include "host/AtomicFile.h"
#include "host/HostLog.h"

namespace host {
namespace {

constexpr std::string_view FILE_SUFFIX = ".dat";
// Well under the usual 255-byte limit, leaving room for the temporary file's suffix.
constexpr std::size_t MAX_ENCODED = 160;
constexpr std::size_t KEPT_WHEN_CUT = 120;
// Far beyond any archive; a value this large is a damaged or foreign file, not ours to load.
constexpr std::uintmax_t MAX_VALUE_BYTES = 64u << 20;

bool is_plain(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

std::uint64_t fnv1a(std::string_view text) {
  std::uint64_t h = 1469598103934665603ull;
  for (unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

}  // namespace

DataStore::DataStore(std::filesystem::path dir) : _dir(std::move(dir)) {}

std::optional<std::string> DataStore::file_name_for_key(std::string_view key) {
  if (key.empty()) return std::nullopt;
  static const char HEX[] = "0123456789ABCDEF";
  std::string name;
  for (unsigned char c : key) {
    if (is_plain(c)) {
      name += static_cast<char>(c);
    } else {
      name += '%';
      name += HEX[c >> 4];
      name += HEX[c & 15];
    }
  }
  if (name.size() > MAX_ENCODED) {
    // "~" never comes out of the encoding above, so a cut name cannot equal a whole one.
    std::uint64_t h = fnv1a(key);
    std::string hash(16, '0');
    for (int i = 15; i >= 0; --i, h >>= 4) hash[static_cast<std::size_t>(i)] = HEX[h & 15];
    std::size_t keep = KEPT_WHEN_CUT;
    // Do not cut through a "%XX".
    if (name[keep - 1] == '%')
      keep -= 1;
    else if (name[keep - 2] == '%')
      keep -= 2;
    name = name.substr(0, keep) + "~" + hash;
  }
  return name + std::string(FILE_SUFFIX);
}

bool DataStore::ensure_dir() {
  if (_dir_ready) return true;
  std::string error;
  if (!create_private_directories(_dir, &error)) {
    log_line("storage", error);
    return false;
  }
  remove_stale_temp_files(_dir);
  _dir_ready = true;
  return true;
}

bool DataStore::save(std::string_view key, std::string_view value) {
  auto name = file_name_for_key(key);
  if (!name) {
    log_line("storage", "empty key; nothing saved");
    return false;
  }
  if (value.size() > MAX_VALUE_BYTES) {
    log_line("storage", "key '" + std::string(key) + "' not saved: more than " +
                            std::to_string(MAX_VALUE_BYTES) + " bytes; the stored value is kept");
    return false;
  }
  if (!ensure_dir()) return false;
  std::string error;
  if (!write_file_atomically(_dir / *name, value, &error)) {
    log_line("storage", "key '" + std::string(key) + "' not saved, the stored value is kept: " + error);
    return false;
  }
  return true;
}

std::string DataStore::read(std::string_view key) {
  auto name = file_name_for_key(key);
  if (!name) return "";
  std::string text;
  bool missing = false;
  std::string error;
  std::filesystem::path file = _dir / *name;
  if (read_whole_file(file, text, &missing, &error, MAX_VALUE_BYTES)) return text;
  if (missing) return "";
  std::filesystem::path aside = file;
  aside += ".unreadable-" + std::to_string(std::time(nullptr));
  std::error_code ec;
  std::filesystem::rename(file, aside, ec);
  log_line("storage", "key '" + std::string(key) + "' unreadable (" + error + "); " +
                          (ec ? "it could not be moved aside either: " + ec.message()
                              : "kept as " + aside.filename().string()));
  return "";
}

}  // namespace host
