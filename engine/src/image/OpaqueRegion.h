// The largest rectangle of fully opaque pixels of an image, for the renderer: what a picture
// drawn there hides needs no drawing.
#pragma once

#include <cstdint>

#include "engine/Types.h"

namespace engine::detail {

// In texture coordinates (0..1, v down the rows), inset by half a texel on the sides that border
// other pixels, so that smooth sampling inside it reads opaque texels only. Empty when the image
// has no opaque pixel.
Rect opaque_region(const uint8_t* rgba, int width, int height);

}  // namespace engine::detail
