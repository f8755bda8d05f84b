#include "alib/Tweenable.h"

namespace alib {

std::optional<double> TweenFields::get_attr(std::string_view name) const {
  auto it = fields.find(name);
  if (it == fields.end()) return std::nullopt;
  return it->second;
}

double TweenFields::set_attr(std::string_view name, double value) {
  auto it = fields.find(name);
  if (it == fields.end())
    fields.emplace(std::string(name), value);
  else
    it->second = value;
  return value;
}

}  // namespace alib
