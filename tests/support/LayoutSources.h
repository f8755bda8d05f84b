// The game's own layout sources (FELT_LAYOUT_SRC), read as the generator reads them and built
// into the bundle the game loads.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "LayoutBundle.h"
#include "aal/ALB.h"

namespace felt_test {

inline nlohmann::json readSource(const std::string& name) {
  std::ifstream in(std::string(FELT_LAYOUT_SRC) + "/" + name);
  std::stringstream ss;
  ss << in.rdbuf();
  return nlohmann::json::parse(ss.str(), nullptr, true, true);
}

// Merges the sources and loads their bundle for one class (the 1080 class unless given). A source
// that does not merge is a fatal failure: wrap the call in ASSERT_NO_FATAL_FAILURE.
inline void loadSources(const std::vector<std::string>& files,
                        const layout::ResolutionClass& cls = {1080, 2160, 1080, 1}) {
  nlohmann::json entries = nlohmann::json::object();
  for (const std::string& f : files) {
    auto r = layout::merge_source(readSource(f), f, entries);
    ASSERT_TRUE(r.ok()) << r.error;
  }
  aal::ALB::load(layout::build_bundle(entries, cls));
}
inline void loadSources(std::initializer_list<const char*> files,
                        const layout::ResolutionClass& cls = {1080, 2160, 1080, 1}) {
  loadSources(std::vector<std::string>(files.begin(), files.end()), cls);
}

}  // namespace felt_test
