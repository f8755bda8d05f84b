#include <algorithm>
#include <cmath>

#include "engine/Types.h"

namespace engine {

AffineTransform AffineTransform::inverse() const {
  const float det = a * d - b * c;
  if (det == 0) return {0, 0, 0, 0, 0, 0};
  const float inv = 1.0f / det;
  return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
}

Rect AffineTransform::apply(const Rect& r) const {
  const Vec2 p[4] = {apply(Vec2{r.x, r.y}), apply(Vec2{r.x + r.width, r.y}), apply(Vec2{r.x, r.y + r.height}),
                     apply(Vec2{r.x + r.width, r.y + r.height})};
  float min_x = p[0].x, max_x = p[0].x, min_y = p[0].y, max_y = p[0].y;
  for (const Vec2& q : p) {
    min_x = std::min(min_x, q.x);
    max_x = std::max(max_x, q.x);
    min_y = std::min(min_y, q.y);
    max_y = std::max(max_y, q.y);
  }
  return {min_x, min_y, max_x - min_x, max_y - min_y};
}

}  // namespace engine
