#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace host {

// A picture in memory: rows from the top, `channels` bytes per pixel (1 grey, 3 RGB, 4 RGBA).
struct Pixels {
  int width = 0;
  int height = 0;
  int channels = 4;
  std::vector<std::uint8_t> data;

  bool valid() const {
    return width > 0 && height > 0 && channels >= 1 && channels <= 4 &&
           data.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                              static_cast<std::size_t>(channels);
  }
};

// The engine's frame capture, as the host calls it: the last frame drawn, RGBA with its top row
// first; none when there is nothing to capture (headless before the first frame, for example).
using FrameCapture = std::function<std::optional<Pixels>()>;

}  // namespace host
