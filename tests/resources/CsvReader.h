#pragma once
// A reader of the game's CSV format, for checking the generated tables from the outside:
// rows end at CR LF or LF, cells split at commas, a cell opening with a double quote runs to the
// closing one with doubled quotes inside.

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace restest {

using Rows = std::vector<std::vector<std::string>>;

std::optional<Rows> read_csv(const std::string& text);

// A table with a typed header ("name:type"), rows as name -> cell.
struct Table {
  std::vector<std::string> names, types;
  std::vector<std::map<std::string, std::string>> rows;
};
std::optional<Table> read_table(const std::string& text);

std::string read_file(const std::string& path);

}  // namespace restest
