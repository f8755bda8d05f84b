#pragma once

namespace host {

// The layout bundles and sprite sheets exist for these heights.
inline constexpr int RESOLUTION_CLASSES[] = {1080, 720, 540};

// The class whose height best fits a window of this height in pixels: the one that needs the
// least scaling either way (compared as ratios, so 900 picks 1080 and 800 picks 720); a tie
// goes to the larger class, whose art is then shrunk rather than magnified.
int choose_resolution_class(int window_height);

bool is_resolution_class(int value);

}  // namespace host
