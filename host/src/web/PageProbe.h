#pragma once
// The page probe's side of the browser host (see PageProbe.cpp).

namespace host::page {

// Starts counting the application's frames, which the probe's "frames" answers; once the
// application exists.
void count_frames();

}  // namespace host::page
