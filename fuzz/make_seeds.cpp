// Writes the seeds of the fuzz corpora that are made rather than stored into the directory given:
// small PNG and JPEG pictures (so that no binary file lives in the repository) and, from the level
// sources, level tables in the form the server hands out; from the layout sources, the bundle of
// each resolution class as the game loads it.

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Level.h"
#include "LayoutBundle.h"
#include "LevelTable.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include "stb_image_write.h"

namespace {

bool writeText(const std::filesystem::path& path, const std::string& text) {
  std::FILE* f = std::fopen(path.string().c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  return std::fclose(f) == 0 && ok;
}

// The whole served table, and tables of one level each: a small input reaches the checks of one
// row without the others around it.
bool writeLevelTables(const std::filesystem::path& dir, const std::filesystem::path& levelDir) {
  std::string error;
  std::optional<std::vector<levels::Level>> all = levels::readLevels(levelDir, &error);
  if (!all) {
    std::fprintf(stderr, "fuzz_make_seeds: %s\n", error.c_str());
    return false;
  }
  std::filesystem::create_directories(dir);
  std::vector<levels::ProvedLevel> rows;
  for (const levels::Level& l : *all) rows.push_back({l, {}});
  bool ok = writeText(dir / "served.csv", levels::levelTableCsv(rows, "$webHost/levels/"));
  for (std::size_t i = 0; i < rows.size(); i += 8)
    ok = writeText(dir / ("level" + std::to_string(rows[i].level.id) + ".csv"),
                   levels::levelTableCsv({rows[i]}, "#")) &&
         ok;
  return ok;
}

bool writeLayoutBundles(const std::filesystem::path& dir, const std::filesystem::path& layoutDir) {
  const layout::Result r = layout::generate(layoutDir.string(), dir.string());
  if (!r.ok()) {
    std::fprintf(stderr, "fuzz_make_seeds: %s\n", r.error.c_str());
    return false;
  }
  std::error_code ec;
  for (const auto& f : std::filesystem::directory_iterator(dir / "dom", ec))
    std::filesystem::rename(f.path(), dir / f.path().filename(), ec);
  std::filesystem::remove_all(dir / "dom", ec);
  return !ec;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: fuzz_make_seeds DIR LEVEL_SOURCES LAYOUT_SOURCES\n");
    return 2;
  }
  if (!writeLevelTables(std::filesystem::path(argv[1]) / "level_table", argv[2])) return 1;
  if (!writeLayoutBundles(std::filesystem::path(argv[1]) / "layout_bundle", argv[3])) return 1;
  const std::filesystem::path dir = std::filesystem::path(argv[1]) / "image_decode";
  std::filesystem::create_directories(dir);
  const int w = 6, h = 4;
  std::vector<unsigned char> rgba(w * h * 4);
  for (int i = 0; i < w * h; ++i) {
    rgba[i * 4 + 0] = static_cast<unsigned char>(i * 10);
    rgba[i * 4 + 1] = static_cast<unsigned char>(255 - i * 10);
    rgba[i * 4 + 2] = 128;
    rgba[i * 4 + 3] = static_cast<unsigned char>(i % 2 ? 255 : 100);
  }
  bool ok = stbi_write_png((dir / "seed.png").string().c_str(), w, h, 4, rgba.data(), w * 4) != 0;
  ok = stbi_write_jpg((dir / "seed.jpg").string().c_str(), w, h, 4, rgba.data(), 80) != 0 && ok;
  return ok ? 0 : 1;
}
