#pragma once
// Tweenable: anything whose numeric properties a tween may animate by name (scene nodes, or a
// plain record of fields, TweenFields). The object holds a liveness token; tweens keep only a
// weak reference to it, so a tween whose target has been destroyed never touches it again.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace alib {

class Tweenable {
 public:
  virtual ~Tweenable() = default;

  // The current value of the property, or none when the object has no such property.
  virtual std::optional<double> get_attr(std::string_view name) const = 0;
  // Sets the property and returns the value set.
  virtual double set_attr(std::string_view name, double value) = 0;

  // Expires when this object is destroyed.
  std::weak_ptr<const void> get_tweenToken() const { return _token; }

 protected:
  Tweenable() = default;
  // A copy is another object: it gets its own token, so tweens of the original don't follow it.
  Tweenable(const Tweenable&) : Tweenable() {}
  Tweenable& operator=(const Tweenable&) { return *this; }

 private:
  std::shared_ptr<const void> _token = std::make_shared<char>(0);
};

// A plain record of numeric fields as a tween target: the tween reads and writes the field of
// that name; a field that is not there is not animated.
class TweenFields : public Tweenable {
 public:
  TweenFields() = default;
  TweenFields(std::initializer_list<std::pair<const std::string, double>> init) : fields(init) {}

  std::optional<double> get_attr(std::string_view name) const override;
  double set_attr(std::string_view name, double value) override;

  std::map<std::string, double, std::less<>> fields;
};

}  // namespace alib
