#include "boot/R.h"

namespace boot {
namespace {

void replaceAll(std::string& s, const std::string& key, const std::string& value) {
  for (size_t at = s.find(key); at != std::string::npos; at = s.find(key, at + value.size()))
    s.replace(at, key.size(), value);
}

}  // namespace

void R::substitute(int p) {
  const std::string cls = "ir_" + std::to_string(p);
  replaceAll(DOM, "{p}", cls);
  replaceAll(SHEET_1_CNF, "{p}", cls);
  replaceAll(SHEET_1_PNG, "{p}", cls);
  for (std::string& path : PRELOAD) replaceAll(path, "{p}", cls);
}

void R::reset() {
  DOM = "dom/{p}.json";
  SHEET_1_CNF = "image_sheet/1/{p}.plist";
  SHEET_1_PNG = "image_sheet/1/{p}.png";
  for (std::string& path : PRELOAD) {
    auto at = path.find("ir_");
    if (at == std::string::npos) continue;
    auto end = path.find('/', at);
    path.replace(at, end - at, "{p}");
  }
}

std::string R::tableName(const std::string& path) {
  auto slash = path.rfind('/');
  std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
  return last.substr(0, last.find('.'));
}

}  // namespace boot
