#include "host/ResolutionClass.h"

#include <cmath>

namespace host {

int choose_resolution_class(int window_height) {
  if (window_height <= 0) return RESOLUTION_CLASSES[0];
  int best = RESOLUTION_CLASSES[0];
  double best_distance = INFINITY;
  // Classes are listed largest first, so on a tie the larger one stays.
  for (int cls : RESOLUTION_CLASSES) {
    double distance = std::fabs(std::log(static_cast<double>(window_height) / cls));
    if (distance < best_distance - 1e-12) {
      best = cls;
      best_distance = distance;
    }
  }
  return best;
}

bool is_resolution_class(int value) {
  for (int cls : RESOLUTION_CLASSES)
    if (cls == value) return true;
  return false;
}

}  // namespace host
