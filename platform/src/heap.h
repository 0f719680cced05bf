// How the process heap grows: in large steps, kept, and backed by huge pages where the system
// offers them on request.
#pragma once

namespace plat {

// Called as the display opens, before the GL driver loads and makes most of start-up's blocks.
void growHeapInLargeSteps();

}  // namespace plat
