#pragma once
// The four CSV tables the game reads, built from their editable sources:
//   texts/languages.json        -> conf/language_support.csv
//   texts/strings/<field>.json  -> conf/language_strings.csv (one column per language)
//   profile/role.json, profile/role_player.json -> conf/role.csv, conf/role_player.csv

#include <filesystem>
#include <map>
#include <string>

namespace resgen {

// file name under conf/ -> CSV text. Throws std::runtime_error with a one-line reason when a
// source is missing, malformed or incomplete (a language without a text the game uses).
std::map<std::string, std::string> build_text_tables(const std::filesystem::path& resources);
// One CSV cell, quoted when it holds a comma, a double quote or a line break.
std::string csv_cell(const std::string& text);

}  // namespace resgen
