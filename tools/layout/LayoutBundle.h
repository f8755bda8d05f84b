// Layout bundle generation: turns the hand-edited layout sources (design units of the 1080
// class) into one bundle per resolution class, scaled by that class's factor.
#pragma once

#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

namespace layout {

// One resolution class: the bundle dom/ir_<p>.json with design size W x H and scale S.
struct ResolutionClass {
  int p = 0;
  double W = 0;
  double H = 0;
  double S = 1;
};

// Outcome of a generation step: an empty error means success.
struct Result {
  std::string error;
  bool ok() const { return error.empty(); }
};

// Reads the resolution classes from a record {"classes": [{"p":1080,"W":2160,"H":1080,"S":1}, ...]}.
// S may also be written as a fraction [num, den] so that 2/3 stays exact.
Result read_classes(const nlohmann::json& doc, std::vector<ResolutionClass>& out);

// Merges one source document (an object of entries) into `entries`; `origin` names the file in
// messages. Two sources defining the same entry are an error, as is an element without "B".
Result merge_source(const nlohmann::json& doc, const std::string& origin, nlohmann::json& entries);

// Scales a nine-slice source "file$n(a,b,c,d)": the four border widths are image pixels and
// shrink with the image. Other sources come back unchanged.
std::string scale_image_source(const std::string& src, double s);

// The bundle of one class: HEADER plus every entry with its lengths multiplied by c.S.
nlohmann::json build_bundle(const nlohmann::json& entries, const ResolutionClass& c);

// Reads every *.json under src_dir (sorted by name, "classes.json" holding the classes) and
// writes <out_dir>/dom/ir_<p>.json for each class. Files are rewritten only when they change.
Result generate(const std::string& src_dir, const std::string& out_dir);

}  // namespace layout
