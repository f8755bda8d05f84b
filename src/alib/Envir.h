#pragma once
// Envir: the host's locale and the screen scale.

#include <string>

namespace alib {

class Envir {
 public:
  // The host's language-country code, for example "zh-cn".
  static std::string getISO_639_3166();
  // The scale that fits the design into the screen: the common ratio when both sides agree,
  // else the smaller ratio cut (never rounded up) to its first five characters.
  static double getBestScale(double screenW, double screenH, double designW, double designH);
};

}  // namespace alib
