#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// The values behind the address variables of the configuration.
struct UrlVars {
  std::string web_host;  // "$webHost"
  std::string cdn_host;  // "$cdnHost"
  std::string no;        // "$NO": build number
  std::string sys;       // "$SYS": system
  std::string cn;        // "$CN": distribution channel
  std::string i3;        // "$I3": language of the locale ("pt")
  std::string i6;        // "$I6": region of the locale ("br"), empty when it has none
};

// Replaces every occurrence of each variable by its value. The text is read once from left to
// right, so a value that itself contains "$NO" or the like is left as it is. Where a path
// follows "$webHost" or "$cdnHost", the two are joined with exactly one slash.
std::string expand_url_vars(std::string_view text, const UrlVars& vars);

// The value of one variable by its name, with or without the "$" ("SYS", "$webHost"); none for
// an unknown name.
std::optional<std::string> url_var(std::string_view name, const UrlVars& vars);

// "file://" followed by the absolute path, with the bytes that an address cannot carry
// percent-encoded.
std::string file_url_from_path(const std::filesystem::path& path);

// The file named by a file:// address: the query ("?...") and fragment ("#...") are dropped, so
// that an address carrying a version and a cache breaker still names the file, and %XX escapes
// are decoded. None when the address is not a local file:// address or decodes to a NUL byte.
std::optional<std::filesystem::path> path_from_file_url(std::string_view url);

// Where the bundled web content is: the first of `candidates` that is a directory holding
// files; none when there is no such directory.
std::optional<std::filesystem::path> find_content_dir(const std::vector<std::filesystem::path>& candidates);

}  // namespace host
