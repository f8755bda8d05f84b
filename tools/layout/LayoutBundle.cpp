/*
 * Builds the layout bundles in two stages. generate() first reads the sources in name order,
 * sending classes.json to read_classes() and the rest to merge_source(), which checks entries and
 * gathers them in one object. Once that has succeeded, build_bundle() scales a copy of the
 * gathered entries for each class and the text is written out. Steps report through Result, and
 * the first error ends the run, so a bad source stops it before any bundle is touched.
 */
#include "LayoutBundle.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using nlohmann::json;

namespace layout {
namespace {

// Positions keep two decimals: enough for sub-pixel placement at 2/3, and the output stays
// stable across compilers.
double round2(double v) {
  double r = std::round(v * 100.0) / 100.0;
  return r == 0.0 ? 0.0 : r;  // no "-0" in the output
}

// Scales one field in place; a missing or non-numeric field is left as it is. With whole set the
// result is rounded to an integer, so 25 at 2/3 becomes 17, otherwise it keeps two decimals,
// 16.67.
void scale_number(json& obj, const char* key, double s, bool whole) {
  auto it = obj.find(key);
  if (it == obj.end() || !it->is_number()) return;
  double v = it->get<double>() * s;
  if (whole) {
    *it = static_cast<long long>(std::lround(v));
  } else {
    double r = round2(v);
    // Whole results are stored as integers so that they print as 64 and not 64.0. The bound keeps
    // the cast well inside the range of long long.
    if (r == std::floor(r) && std::fabs(r) < 1e15)
      *it = static_cast<long long>(r);
    else
      *it = r;
  }
}

// Declared early because lists and records call each other: a record's L and frames hold further
// records, to any depth.
void scale_record(json& rec, double s);

void scale_list(json& list, double s) {
  if (!list.is_array()) return;
  for (json& e : list) scale_record(e, s);
}

// A record is an element, a frame record or an entry: every length it may carry is scaled,
// everything else (matrix factors, anchors, alpha, frame numbers, texts) is left alone.
void scale_record(json& rec, double s) {
  if (!rec.is_object()) return;
  if (auto m = rec.find("M"); m != rec.end() && m->is_object()) {
    scale_number(*m, "x", s, false);
    scale_number(*m, "y", s, false);
  }
  scale_number(rec, "W", s, false);
  scale_number(rec, "H", s, false);
  if (auto st = rec.find("S"); st != rec.end() && st->is_object()) scale_number(*st, "size", s, true);
  if (auto b = rec.find("B"); b != rec.end() && b->is_string())
    *b = scale_image_source(b->get<std::string>(), s);
  if (auto l = rec.find("L"); l != rec.end()) scale_list(*l, s);
  if (auto f = rec.find("frames"); f != rec.end()) scale_list(*f, s);
}

Result check_elements(const json& list, const std::string& where) {
  if (!list.is_array()) return {where + ": \"L\" is not a list"};
  for (size_t i = 0; i < list.size(); ++i) {
    const json& e = list[i];
    // Builds the path shown in messages, for example __a.frames[2].L[0] after the file name, so
    // the faulty element can be found by hand.
    std::string at = where + ".L[" + std::to_string(i) + "]";
    if (!e.is_object()) return {at + ": element is not an object"};
    auto b = e.find("B");
    if (b == e.end() || !b->is_string() || b->get<std::string>().empty())
      return {at + ": element has no \"B\""};
  }
  return {};
}

// Checks one entry and returns the first problem found. L and frames are both optional, but if
// present they must be lists, and the elements in them must have a non-empty B.
Result check_entry(const std::string& name, const json& entry, const std::string& origin) {
  std::string where = origin + ": " + name;
  if (!entry.is_object()) return {where + ": entry is not an object"};
  if (auto l = entry.find("L"); l != entry.end()) {
    if (Result r = check_elements(*l, where); !r.ok()) return r;
  }
  if (auto f = entry.find("frames"); f != entry.end()) {
    if (!f->is_array()) return {where + ": \"frames\" is not a list"};
    for (size_t i = 0; i < f->size(); ++i) {
      const json& fr = (*f)[i];
      std::string at = where + ".frames[" + std::to_string(i) + "]";
      if (!fr.is_object()) return {at + ": frame is not an object"};
      if (auto l = fr.find("L"); l != fr.end()) {
        if (Result r = check_elements(*l, at); !r.ok()) return r;
      }
    }
  }
  // A name starting with two underscores marks a symbol, and a symbol must also carry a baseClass
  // string.
  if (name.rfind("__", 0) == 0) {
    auto bc = entry.find("baseClass");
    if (bc == entry.end() || !bc->is_string()) return {where + ": symbol has no \"baseClass\""};
  }
  return {};
}

bool read_file(const fs::path& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

Result parse_file(const fs::path& path, json& out) {
  std::string text;
  if (!read_file(path, text)) return {"layout: cannot read " + path.filename().string()};
  // Sources are edited by hand: comments are allowed.
  out = json::parse(text, nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/true);
  if (out.is_discarded()) return {"layout: " + path.filename().string() + " is not valid JSON"};
  return {};
}

}  // namespace

Result read_classes(const json& doc, std::vector<ResolutionClass>& out) {
  // Calling find before the is_object test is fine: on a value that is not an object it returns
  // end().
  auto cls = doc.find("classes");
  if (!doc.is_object() || cls == doc.end() || !cls->is_array() || cls->empty())
    return {"layout: classes.json has no \"classes\" list"};
  for (const json& c : *cls) {
    ResolutionClass rc;
    // The null default makes a missing key fail the type test like a wrong type does. is_object
    // has to come first, since value() throws on anything else.
    if (!c.is_object() || !c.value("p", json()).is_number_integer() || !c.value("W", json()).is_number() ||
        !c.value("H", json()).is_number())
      return {"layout: classes.json: a class lacks p, W or H"};
    rc.p = c["p"].get<int>();
    rc.W = c["W"].get<double>();
    rc.H = c["H"].get<double>();
    // S may be absent and is then 1. A pair such as [2, 3] is divided here, and a zero denominator
    // is refused.
    const json& s = c.value("S", json(1));
    if (s.is_number()) {
      rc.S = s.get<double>();
    } else if (s.is_array() && s.size() == 2 && s[0].is_number() && s[1].is_number() &&
               s[1].get<double>() != 0) {
      rc.S = s[0].get<double>() / s[1].get<double>();
    } else {
      return {"layout: classes.json: class " + std::to_string(rc.p) + " has a bad S"};
    }
    // The smaller design side names the class; images and sheets are resolved with it.
    if (std::min(rc.W, rc.H) != rc.p)
      return {"layout: classes.json: class " + std::to_string(rc.p) + " has its smaller side unequal to p"};
    out.push_back(rc);
  }
  return {};
}

Result merge_source(const json& doc, const std::string& origin, json& entries) {
  if (!doc.is_object()) return {"layout: " + origin + " is not an object of entries"};
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    // build_bundle() sets HEADER itself and would overwrite one from a source.
    if (it.key() == "HEADER") return {"layout: " + origin + ": HEADER is generated, do not write it"};
    // Checked against the entries of all sources merged so far, so the second file in name order
    // is the one reported.
    if (entries.contains(it.key()))
      return {"layout: " + origin + ": entry " + it.key() + " is defined twice"};
    if (Result r = check_entry(it.key(), it.value(), "layout: " + origin); !r.ok()) return r;
    entries[it.key()] = it.value();
  }
  return {};
}

std::string scale_image_source(const std::string& src, double s) {
  size_t at = src.find("$n(");
  // Without borders, or at scale 1, the text is returned untouched. Otherwise a.png$n(30,30,20,0)
  // at 0.5 becomes a.png$n(15,15,10,0).
  if (at == std::string::npos || s == 1.0) return src;
  std::string list = src.substr(at + 3);
  list.erase(std::remove(list.begin(), list.end(), ')'), list.end());
  std::ostringstream out;
  out << src.substr(0, at) << "$n(";
  std::stringstream ss(list);
  std::string item;
  bool first = true;
  while (std::getline(ss, item, ',')) {
    char* end = nullptr;
    double v = std::strtod(item.c_str(), &end);
    long long scaled = std::lround(v * s);
    // A border of 1 at scale 0.4 rounds to 0 and is raised to 1, while a border given as 0 stays
    // 0.
    if (v > 0 && scaled < 1) scaled = 1;  // a border never vanishes
    out << (first ? "" : ",") << scaled;
    first = false;
  }
  out << ")";
  return out.str();
}

json build_bundle(const json& entries, const ResolutionClass& c) {
  json bundle = json::object();
  for (auto it = entries.begin(); it != entries.end(); ++it) {
    // Scales a copy, because entries must stay in design units for the next class; scaling in
    // place would multiply the factors.
    json e = it.value();
    scale_record(e, c.S);
    bundle[it.key()] = std::move(e);
  }
  // Prints 1080 without a decimal point, but keeps a fraction such as 2/3 at full precision,
  // unlike the rounded lengths.
  auto number = [](double v) -> json {
    if (v == std::floor(v) && std::fabs(v) < 1e15) return static_cast<long long>(v);
    return v;
  };
  bundle["HEADER"] = {{"W", number(c.W)}, {"H", number(c.H)}, {"S", number(c.S)}};
  return bundle;
}

Result generate(const std::string& src_dir, const std::string& out_dir) {
  std::error_code ec;
  std::vector<fs::path> files;
  for (const auto& de : fs::directory_iterator(src_dir, ec)) {
    if (de.is_regular_file() && de.path().extension() == ".json") files.push_back(de.path());
  }
  if (ec) return {"layout: cannot list the layout sources"};
  // Directory order is not defined, so sorting keeps the merge order and the first reported error
  // the same from run to run.
  std::sort(files.begin(), files.end());

  std::vector<ResolutionClass> classes;
  json entries = json::object();
  bool have_classes = false;
  for (const fs::path& f : files) {
    json doc;
    if (Result r = parse_file(f, doc); !r.ok()) return r;
    if (f.filename() == "classes.json") {
      if (Result r = read_classes(doc, classes); !r.ok()) return r;
      have_classes = true;
    } else if (Result r = merge_source(doc, f.filename().string(), entries); !r.ok()) {
      return r;
    }
  }
  if (!have_classes) return {"layout: classes.json is missing"};

  fs::create_directories(fs::path(out_dir) / "dom", ec);
  if (ec) return {"layout: cannot create the dom folder"};
  for (const ResolutionClass& c : classes) {
    std::string text = build_bundle(entries, c).dump(1) + "\n";
    fs::path path = fs::path(out_dir) / "dom" / ("ir_" + std::to_string(c.p) + ".json");
    std::string old;
    // Leaves an up-to-date bundle alone, so its modification time does not change.
    if (read_file(path, old) && old == text) continue;
    // Write beside and rename, so a failed run never leaves half a bundle behind.
    fs::path tmp = path;
    tmp += ".tmp";
    {
      // The inner block destroys the stream, which closes the file before it is renamed.
      std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
      out << text;
      if (!out) return {"layout: cannot write " + path.filename().string()};
    }
    // The temporary file lies in the same folder as the bundle, so the rename replaces the old one
    // without copying.
    fs::rename(tmp, path, ec);
    if (ec) return {"layout: cannot write " + path.filename().string()};
  }
  return {};
}

}  // namespace layout
