#include "TextTables.h"

#include "TextIds.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

namespace resgen {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

json read_json(const fs::path& p) {
  std::ifstream f(p);
  if (!f) throw std::runtime_error("texts: cannot read " + p.filename().string());
  try {
    return json::parse(f);
  } catch (const json::exception& e) {
    throw std::runtime_error("texts: " + p.filename().string() + " is not valid JSON: " + e.what());
  }
}

std::string number_cell(const json& v) {
  if (v.is_number_integer()) return std::to_string(v.get<long long>());
  if (v.is_number()) {
    std::ostringstream o;
    o << v.get<double>();
    return o.str();
  }
  throw std::runtime_error("texts: expected a number, got " + v.dump());
}

// A one-row table keyed 0: every column is named and typed in its source.
std::string profile_table(const fs::path& p) {
  json src = read_json(p);
  if (!src.contains("columns") || !src["columns"].is_array())
    throw std::runtime_error("texts: " + p.filename().string() + " needs a \"columns\" list");
  std::string head = "id:int", row = "0";
  for (const json& c : src["columns"]) {
    std::string name = c.value("name", ""), type = c.value("type", "");
    if (name.empty() || type.empty())
      throw std::runtime_error("texts: " + p.filename().string() + ": a column lacks its name or type");
    head += "," + name + ":" + type;
    const json& v = c["value"];
    std::string cell;
    if (type == "int" || type == "number")
      cell = number_cell(v);
    else if (type == "object" || type == "array") {
      // The table stores the inside of the braces or brackets.
      std::string d = v.dump();
      cell = d.substr(1, d.size() - 2);
    } else if (type == "string")
      cell = v.get<std::string>();
    else
      throw std::runtime_error("texts: " + p.filename().string() + ": unsupported column type " + type);
    row += "," + csv_cell(cell);
  }
  return head + "\n" + row + "\n";
}

}  // namespace

std::string csv_cell(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

std::map<std::string, std::string> build_text_tables(const fs::path& resources) {
  std::map<std::string, std::string> out;
  json langs = read_json(resources / "texts" / "languages.json");
  if (!langs.is_array() || langs.empty())
    throw std::runtime_error("texts: languages.json must list languages");

  std::string support = "field:string,name:string,iso_639_3166:strings\n";
  std::vector<std::string> fields;
  std::vector<json> strings;
  for (const json& l : langs) {
    std::string field = l.value("field", ""), name = l.value("name", "");
    if (field.empty() || name.empty() || !l.contains("locales"))
      throw std::runtime_error("texts: every language needs field, name and locales");
    // The field names a column beside "id"; it must be a plain, distinct name.
    if (field == "id" || field.find_first_not_of("abcdefghijklmnopqrstuvwxyz_") != std::string::npos ||
        std::find(fields.begin(), fields.end(), field) != fields.end())
      throw std::runtime_error("texts: language field \"" + field +
                               "\" must be a new lower-case name other than id");
    std::string locales;
    for (const json& c : l["locales"]) locales += (locales.empty() ? "" : ",") + c.get<std::string>();
    support += field + "," + csv_cell(name) + "," + csv_cell(locales) + "\n";
    fields.push_back(field);
    strings.push_back(read_json(resources / "texts" / "strings" / (field + ".json")));
  }
  out["language_support.csv"] = support;

  // Ids: those the game uses, plus any further ids the English file holds.
  std::set<int> ids;
  for (const TextId& t : TEXT_IDS) ids.insert(t.id);
  for (auto& [k, v] : strings[0].items()) ids.insert(std::stoi(k));
  std::string table = "id:int";
  for (const std::string& f : fields) table += "," + f + ":string";
  table += "\n";
  for (int id : ids) {
    table += std::to_string(id);
    for (size_t i = 0; i < fields.size(); ++i) {
      std::string key = std::to_string(id);
      if (!strings[i].contains(key) || !strings[i][key].is_string() ||
          strings[i][key].get<std::string>().empty())
        throw std::runtime_error("texts: language " + fields[i] + " lacks text " + key);
      table += "," + csv_cell(strings[i][key].get<std::string>());
    }
    table += "\n";
  }
  for (size_t i = 0; i < fields.size(); ++i)
    for (auto& [k, v] : strings[i].items())
      if (!ids.count(std::stoi(k)))
        throw std::runtime_error("texts: language " + fields[i] + " has text " + k + " that English lacks");
  out["language_strings.csv"] = table;

  out["role.csv"] = profile_table(resources / "profile" / "role.json");
  out["role_player.csv"] = profile_table(resources / "profile" / "role_player.json");
  return out;
}

}  // namespace resgen
