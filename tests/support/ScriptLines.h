// What the scenario drivers' scripts share: one command per line ('#' starts a comment), read
// whole before the game starts, a failure naming its line, and waits of a bounded number of frames.
#pragma once

#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace felt_test {

class ScriptLines {
 public:
  const std::string& failure() const { return _failure; }

 protected:
  struct Line {
    int no;
    std::string name;
    std::vector<std::string> args;
  };

  // False with the reason in *error (starting with `label`) when the file cannot be read or a
  // line names none of the known commands.
  bool read(const std::string& path, std::initializer_list<const char*> known, const std::string& label,
            std::string* error) {
    std::ifstream in(path);
    if (!in) {
      *error = label + ": cannot read " + path;
      return false;
    }
    std::string text;
    int no = 0;
    while (std::getline(in, text)) {
      ++no;
      if (auto hash = text.find('#'); hash != std::string::npos) text.resize(hash);
      std::istringstream words(text);
      Line l{no, "", {}};
      if (!(words >> l.name)) continue;
      for (std::string w; words >> w;) l.args.push_back(w);
      bool ok = false;
      for (const char* k : known) ok = ok || l.name == k;
      if (!ok) {
        *error = label + ": " + path + ":" + std::to_string(no) + ": unknown command " + l.name;
        return false;
      }
      _lines.push_back(std::move(l));
    }
    return true;
  }

  bool fail(const Line& l, const std::string& why) {
    _failure = "line " + std::to_string(l.no) + ": " + l.name + ": " + why;
    return false;
  }

  // One frame of a wait for `happened` with `left` frames to go (-1: no wait runs). True while it
  // holds the script: still waiting, or out of frames with `timeout` as the failure.
  bool holds(long& left, bool happened, const char* timeout) {
    if (left < 0) return false;
    if (happened) {
      left = -1;
      return false;
    }
    if (left-- == 0) _failure = timeout;
    return true;
  }

  std::vector<Line> _lines;
  size_t _next = 0;
  long _wait = 0;
  std::string _failure;
};

}  // namespace felt_test
