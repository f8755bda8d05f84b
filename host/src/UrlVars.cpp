#include "host/UrlVars.h"

#include <utility>

namespace host {
namespace {

struct Var {
  std::string_view name;
  std::string UrlVars::*field;
  bool base = false;  // an address that a path follows
};

constexpr Var VARS[] = {
    {"$webHost", &UrlVars::web_host, true},
    {"$cdnHost", &UrlVars::cdn_host, true},
    {"$NO", &UrlVars::no},
    {"$SYS", &UrlVars::sys},
    {"$CN", &UrlVars::cn},
    {"$I3", &UrlVars::i3},
    {"$I6", &UrlVars::i6},
};

// A base address without the slashes it ends in, short of its "scheme://": "file:///" keeps
// "file://", so that joined to "/levels" it still names the root.
std::string_view without_trailing_slashes(std::string_view base) {
  const std::size_t scheme = base.find("://");
  const std::size_t keep = scheme == std::string_view::npos ? 0 : scheme + 3;
  while (base.size() > keep && base.back() == '/') base.remove_suffix(1);
  return base;
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool is_path_safe(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' || c == '-' ||
         c == '_' || c == '.' || c == '~';
}

}  // namespace

std::string expand_url_vars(std::string_view text, const UrlVars& vars) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    bool replaced = false;
    if (text[i] == '$') {
      for (const Var& var : VARS) {
        if (text.substr(i, var.name.size()) == var.name) {
          const std::string& value = vars.*var.field;
          i += var.name.size();
          replaced = true;
          if (var.base && !value.empty() && i < text.size() && text[i] == '/') {
            // Base and path meet at exactly one slash, however many either side brings: the
            // host may be given as "https://example.org/".
            out += without_trailing_slashes(value);
            out += '/';
            while (i < text.size() && text[i] == '/') ++i;
          } else {
            out += value;
          }
          break;
        }
      }
    }
    if (!replaced) out += text[i++];
  }
  return out;
}

std::optional<std::string> url_var(std::string_view name, const UrlVars& vars) {
  if (!name.starts_with("$")) {
    for (const Var& var : VARS)
      if (var.name.substr(1) == name) return vars.*var.field;
    return std::nullopt;
  }
  for (const Var& var : VARS)
    if (var.name == name) return vars.*var.field;
  return std::nullopt;
}

std::string file_url_from_path(const std::filesystem::path& path) {
  static const char HEX[] = "0123456789ABCDEF";
  std::string absolute = std::filesystem::absolute(path).lexically_normal().string();
  while (absolute.size() > 1 && absolute.back() == '/') absolute.pop_back();
  std::string url = "file://";
  for (unsigned char c : absolute) {
    if (is_path_safe(c)) {
      url += static_cast<char>(c);
    } else {
      url += '%';
      url += HEX[c >> 4];
      url += HEX[c & 15];
    }
  }
  return url;
}

std::optional<std::filesystem::path> path_from_file_url(std::string_view url) {
  constexpr std::string_view SCHEME = "file://";
  if (url.size() < SCHEME.size()) return std::nullopt;
  for (std::size_t i = 0; i < SCHEME.size(); ++i) {
    char c = url[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != SCHEME[i]) return std::nullopt;
  }
  std::string_view rest = url.substr(SCHEME.size());
  if (auto cut = rest.find_first_of("?#"); cut != std::string_view::npos) rest = rest.substr(0, cut);
  // "file://localhost/x" and "file:///x" name a local file; another host does not.
  if (rest.starts_with("localhost/")) rest.remove_prefix(9);
  if (!rest.starts_with("/")) return std::nullopt;
  std::string decoded;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] == '%' && i + 2 < rest.size() && hex_value(rest[i + 1]) >= 0 && hex_value(rest[i + 2]) >= 0) {
      char c = static_cast<char>(hex_value(rest[i + 1]) * 16 + hex_value(rest[i + 2]));
      if (c == '\0') return std::nullopt;
      decoded += c;
      i += 2;
    } else {
      decoded += rest[i];
    }
  }
  return std::filesystem::path(decoded);
}

std::optional<std::filesystem::path> find_content_dir(const std::vector<std::filesystem::path>& candidates) {
  for (const auto& dir : candidates) {
    std::error_code ec;
    if (dir.empty() || !std::filesystem::is_directory(dir, ec)) continue;
    if (std::filesystem::directory_iterator(dir, ec) == std::filesystem::directory_iterator()) continue;
    return std::filesystem::absolute(dir, ec).lexically_normal();
  }
  return std::nullopt;
}

}  // namespace host
