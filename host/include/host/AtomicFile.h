#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace host {

// Replaces the file at `path` with `data` so that, whatever happens (a crash, kill -9, a power
// cut), the file afterwards holds either the whole old content or the whole new one: the data
// goes to a temporary file in the same directory, is flushed to the disk, renamed over the
// target, and the directory entry is flushed too. On failure the old file is untouched, the
// temporary file is removed and `error` (when given) says what went wrong.
bool write_file_atomically(const std::filesystem::path& path, std::string_view data,
                           std::string* error = nullptr);

// Reads a whole file. False when it cannot be opened or read, is not a regular file or holds
// more than `max_bytes`; `missing` tells a file that does not exist apart from the others.
bool read_whole_file(const std::filesystem::path& path, std::string& out, bool* missing = nullptr,
                     std::string* error = nullptr, std::uintmax_t max_bytes = UINTMAX_MAX);

// Removes temporary files left in `dir` by writers that died before their rename. Files of
// writers that are still running are kept.
void remove_stale_temp_files(const std::filesystem::path& dir);

// Creates the directory and its parents, private to the user (0700) where it creates them.
bool create_private_directories(const std::filesystem::path& dir, std::string* error = nullptr);

}  // namespace host
