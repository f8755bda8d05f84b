#include "image/OpaqueRegion.h"

#include <cstddef>
#include <vector>

namespace engine::detail {

Rect opaque_region(const uint8_t* rgba, int width, int height) {
  if (width <= 0 || height <= 0) return {};
  // Row by row, the run of opaque pixels above each column, and the largest rectangle under
  // that skyline (a stack of rising heights).
  std::vector<int> run(static_cast<size_t>(width) + 1, 0);
  std::vector<int> stack;
  stack.reserve(static_cast<size_t>(width) + 1);
  long best = 0;
  int bx = 0, by = 0, bw = 0, bh = 0;
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = rgba + static_cast<size_t>(y) * width * 4;
    for (int x = 0; x < width; ++x) run[x] = row[x * 4 + 3] == 255 ? run[x] + 1 : 0;
    stack.clear();
    for (int x = 0; x <= width; ++x) {
      const int h = x < width ? run[x] : 0;
      while (!stack.empty() && run[stack.back()] >= h) {
        const int top = run[stack.back()];
        stack.pop_back();
        const int left = stack.empty() ? 0 : stack.back() + 1;
        const long area = static_cast<long>(top) * (x - left);
        if (area > best) {
          best = area;
          bx = left;
          bw = x - left;
          bh = top;
          by = y - top + 1;
        }
      }
      stack.push_back(x);
    }
  }
  if (best == 0) return {};
  const float x0 = bx == 0 ? 0 : bx + 0.5f, x1 = bx + bw == width ? width : bx + bw - 0.5f;
  const float y0 = by == 0 ? 0 : by + 0.5f, y1 = by + bh == height ? height : by + bh - 0.5f;
  if (x1 <= x0 || y1 <= y0) return {};
  const auto w = static_cast<float>(width), h = static_cast<float>(height);
  return {x0 / w, y0 / h, (x1 - x0) / w, (y1 - y0) / h};
}

}  // namespace engine::detail
