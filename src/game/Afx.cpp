#include "game/Afx.h"

#include "alib/Console.h"
#include "alib/Json.h"
#include "alib/NumberText.h"

namespace game {

int Afx::INT(double value) {
  if (std::isnan(value)) return 0;
  const double f = std::floor(value);
  if (f >= INT_MAX_VALUE) return INT_MAX_VALUE;
  if (f <= INT_MIN_VALUE) return INT_MIN_VALUE;
  return static_cast<int>(f);
}

int Afx::INT(std::string_view text, int base) {
  if (base == 10) {
    std::optional<double> v = alib::parseDecimal(text);
    return v ? INT(*v) : 0;
  }
  if (base < 2 || base > 36) return 0;
  std::optional<long long> v = alib::parseWhole(text, base);
  return v ? INT(static_cast<double>(*v)) : 0;
}

int Afx::INT(const nlohmann::json& value, int base) {
  if (value.is_number()) {
    // A number is already read; another base only applies to texts.
    return INT(value.get<double>());
  }
  if (value.is_string()) return INT(value.get_ref<const std::string&>(), base);
  return 0;
}

std::optional<double> Afx::FLOAT(std::string_view text) {
  return alib::parseDecimal(text);
}

std::optional<double> Afx::FLOAT(const nlohmann::json& value) {
  if (value.is_number()) return value.get<double>();
  if (value.is_string()) return FLOAT(value.get_ref<const std::string&>());
  return std::nullopt;
}

std::string Afx::STR(double value) {
  return alib::numberText(value);
}

std::string Afx::STR(const nlohmann::json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_number_integer()) return std::to_string(value.get<long long>());
  if (value.is_number_unsigned()) return std::to_string(value.get<unsigned long long>());
  if (value.is_number_float()) return alib::numberText(value.get<double>());
  return alib::encodeJSON(value);
}

std::string Afx::joinNumbers(const std::vector<double>& numbers) {
  std::string out;
  for (size_t i = 0; i < numbers.size(); ++i) {
    if (i) out += ',';
    out += STR(numbers[i]);
  }
  return out;
}

nlohmann::json Afx::parseJSON(std::string_view text, bool convert) {
  std::string why;
  std::optional<nlohmann::json> v = alib::decodeJSON(text, &why);
  if (!v) {
    alib::console("Afx.parseJSON: the text is not valid JSON (" + why + ")");
    return nlohmann::json();
  }
  return convert ? alib::toGameObj(*v) : std::move(*v);
}

nlohmann::json Afx::toGameObj(const nlohmann::json& v) {
  return alib::toGameObj(v);
}

double Afx::toFixed(double x, int places) {
  const double scale = std::pow(10.0, places);
  return std::floor(x * scale + 0.5) / scale;
}

void Afx::fillInto(const nlohmann::json& source, nlohmann::json& target) {
  if (!source.is_object()) return;
  if (target.is_null()) target = nlohmann::json::object();
  if (!target.is_object()) return;
  for (const auto& [k, v] : source.items())
    if (!target.contains(k)) target[k] = v;
}

}  // namespace game
