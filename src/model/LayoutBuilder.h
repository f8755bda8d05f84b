// LayoutBuilder: item lists for the modes that rack their own balls. Both take the table body's
// ball area in layout units and answer design units; the cue ball's record always comes first.
#pragma once

#include <vector>

namespace model {

class LayoutBuilder {
 public:
  // (texture number, bomb ms) per ball of the latest bomb rack.
  static inline std::vector<double> itemBombInfos;

  // The sixteen-ball triangle: cue ball at a quarter of the length, apex at three quarters.
  static std::vector<double> newDefaultLayout8(double DL, double DT, double DW, double DH);
  // Nine balls scattered at least three radii apart, the cue ball in the centre; replaces
  // itemBombInfos. The bomb time comes from "bomb.ms" of the configuration.
  static std::vector<double> newRandomLayoutBomb(double DL, double DT, double DW, double DH);
};

}  // namespace model
