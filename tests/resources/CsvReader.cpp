#include "CsvReader.h"

#include <fstream>
#include <sstream>

namespace restest {

std::optional<Rows> read_csv(const std::string& t) {
  Rows rows;
  std::vector<std::string> row;
  std::string cell;
  size_t i = 0, n = t.size();
  bool rowOpen = false;
  while (i < n) {
    rowOpen = true;
    if (t[i] == '"') {
      ++i;
      while (true) {
        if (i >= n) return std::nullopt;  // no closing quote
        if (t[i] == '"') {
          if (i + 1 < n && t[i + 1] == '"') {
            cell += '"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        cell += t[i++];
      }
    } else {
      while (i < n && t[i] != ',' && t[i] != '\n' && !(t[i] == '\r' && i + 1 < n && t[i + 1] == '\n'))
        cell += t[i++];
    }
    if (i < n && t[i] == ',') {
      row.push_back(cell);
      cell.clear();
      ++i;
      if (i == n) row.push_back("");
      continue;
    }
    row.push_back(cell);
    cell.clear();
    rows.push_back(row);
    row.clear();
    rowOpen = false;
    if (i < n && t[i] == '\r') ++i;
    if (i < n && t[i] == '\n') ++i;
  }
  if (rowOpen && !row.empty()) rows.push_back(row);
  return rows;
}

std::optional<Table> read_table(const std::string& text) {
  auto rows = read_csv(text);
  if (!rows || rows->empty()) return std::nullopt;
  Table t;
  for (const std::string& h : (*rows)[0]) {
    size_t c = h.find(':');
    if (c == std::string::npos) return std::nullopt;
    t.names.push_back(h.substr(0, c));
    t.types.push_back(h.substr(c + 1));
  }
  for (size_t r = 1; r < rows->size(); ++r) {
    const auto& cells = (*rows)[r];
    if (cells.size() > t.names.size()) return std::nullopt;
    std::map<std::string, std::string> m;
    for (size_t c = 0; c < cells.size(); ++c) m[t.names[c]] = cells[c];
    t.rows.push_back(m);
  }
  return t;
}

std::string read_file(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

}  // namespace restest
