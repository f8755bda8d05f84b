// Fuzzes building a table from any text and reading every row back as a record.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "alib/Console.h"
#include "alib/CsvTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (alib::setConsoleSink([](std::string_view) {}), true);
  (void)quiet;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::optional<alib::CsvTable> table = alib::CsvTable::New(text);
  if (!table) return 0;
  for (const alib::CsvRow& row : table->body) {
    // A row never holds more cells than there are columns.
    if (row.size() > table->head.size()) __builtin_trap();
    table->rowToObject(row);
  }
  if (!table->body.empty() && !table->body.front().empty()) {
    table->selectObjectWhenEqual(table->body.front().front(), 0);
    table->selectObjectWhenEqual("0", table->head.size() - 1);
  }
  return 0;
}
