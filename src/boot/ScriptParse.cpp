// The script parser, apart from the driver that runs scripts against the game: a script is a
// file from outside, and its reader needs nothing of the running game.
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "boot/ScriptDriver.h"
#include "boot/ScriptKeys.h"
#include "ex/world_/WorldScript.h"

namespace boot {

constexpr KeyName KEYS[] = {
    {"Escape", engine::Key::escape}, {"Left", engine::Key::left}, {"Right", engine::Key::right},
    {"Up", engine::Key::up},         {"Down", engine::Key::down}, {"W", engine::Key::w},
    {"A", engine::Key::a},           {"S", engine::Key::s},       {"D", engine::Key::d},
    {"X", engine::Key::x},           {"F11", std::nullopt},       {"Alt+Enter", std::nullopt}};

const KeyName* keyNamed(const std::string& name) {
  for (const KeyName& k : KEYS)
    if (name == k.name) return &k;
  return nullptr;
}

std::span<const KeyName> scriptKeys() {
  return KEYS;
}

namespace {

struct Syntax {
  const char* name;
  int args;  // arguments required (expect-text: PATH, then at least one word of TEXT)
};
constexpr Syntax SYNTAX[] = {{"frames", 1},
                             {"tap", 1},
                             {"tap-at", 2},
                             {"drag", 5},
                             {"screenshot", 1},
                             {"dump-tree", 1},
                             {"expect-visible", 1},
                             {"expect-text", 2},
                             {"show", 1},
                             {"resize", 2},
                             {"key", 1},
                             {"measure", 2},
                             {"expect-on-screen", 1}};

std::vector<std::string> words(const std::string& s) {
  std::istringstream in(s);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

bool number(const std::string& s, double& out) {
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return end && *end == 0 && !s.empty() && std::isfinite(out);
}

// Frame counts become whole numbers of frames; far more than any run needs is refused rather
// than cast out of range.
constexpr double MAX_FRAMES = 1e9;

}  // namespace

std::optional<ScriptDriver> ScriptDriver::parse(const std::string& text, const std::string& fileName,
                                                std::string* error) {
  ScriptDriver d;
  d._file = fileName;
  std::istringstream in(text);
  std::string line;
  for (int n = 1; std::getline(in, line); ++n) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string trimmed = line.substr(0, line.find('#'));
    std::vector<std::string> w = words(trimmed);
    if (w.empty()) continue;
    Command c;
    c.line = n;
    c.name = w[0];
    c.args.assign(w.begin() + 1, w.end());
    c.text = line;
    const Syntax* syntax = nullptr;
    for (const Syntax& s : SYNTAX)
      if (c.name == s.name) syntax = &s;
    auto where = fileName + ":" + std::to_string(n) + ": ";
    if (!syntax) {
      // The table world brings commands of its own (shot ...).
      if (std::optional<int> n = ex::world_::WorldScript::argumentsOf(c.name)) {
        if (static_cast<int>(c.args.size()) < *n) {
          if (error) *error = where + c.name + " needs " + std::to_string(*n) + " argument(s)";
          return std::nullopt;
        }
        d._commands.push_back(std::move(c));
        continue;
      }
      if (error) *error = where + "unknown command '" + c.name + "'";
      return std::nullopt;
    }
    if (static_cast<int>(c.args.size()) < syntax->args) {
      if (error) *error = where + c.name + " needs " + std::to_string(syntax->args) + " argument(s)";
      return std::nullopt;
    }
    if (c.name == "expect-text") {
      // TEXT is the rest of the line after PATH, spaces kept.
      size_t at = trimmed.find(c.args[0], trimmed.find(c.name) + c.name.size()) + c.args[0].size();
      c.rest = trimmed.substr(at);
      c.rest.erase(0, c.rest.find_first_not_of(" \t"));
      c.rest.erase(c.rest.find_last_not_of(" \t") + 1);
      // "\n" in TEXT stands for a line break.
      for (size_t at = c.rest.find("\\n"); at != std::string::npos; at = c.rest.find("\\n", at + 1))
        c.rest.replace(at, 2, "\n");
    }
    for (size_t i = 0; i < c.args.size(); ++i) {
      double v = 0;
      bool numeric = c.name == "frames" || c.name == "tap-at" || c.name == "drag" || c.name == "resize" ||
                     (c.name == "measure" && i == 0);
      if (numeric && !number(c.args[i], v)) {
        if (error) *error = where + c.name + ": '" + c.args[i] + "' is not a number";
        return std::nullopt;
      }
      const bool count =
          (c.name == "frames" && i == 0) || (c.name == "drag" && i == 4) || (c.name == "measure" && i == 0);
      if (count && (v < 0 || v > MAX_FRAMES)) {
        if (error) *error = where + c.name + ": '" + c.args[i] + "' frames are out of range";
        return std::nullopt;
      }
    }
    if (c.name == "resize" &&
        (std::strtod(c.args[0].c_str(), nullptr) < 1 || std::strtod(c.args[1].c_str(), nullptr) < 1)) {
      if (error) *error = where + "resize: the size must be at least 1 x 1";
      return std::nullopt;
    }
    if (c.name == "key" && !keyNamed(c.args[0])) {
      std::string names;
      for (const KeyName& k : scriptKeys()) names += std::string(names.empty() ? "" : ", ") + k.name;
      if (error) *error = where + "key: '" + c.args[0] + "' is not one of " + names;
      return std::nullopt;
    }
    d._commands.push_back(std::move(c));
  }
  return d;
}

}  // namespace boot
