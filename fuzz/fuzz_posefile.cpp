// Fuzz target: the pose file reader on arbitrary bytes, then a write and a second read, which
// must give back the same current frame and names.
#include "frametable.h"
#include "posefile.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    resetFrameTable();
    readPoseText(std::string_view(reinterpret_cast<const char*>(data), size));
    if (currentFrame < 1 || currentFrame > kFrameCount) std::abort();

    std::string written = poseFileText();
    FrameTable first = frameTable;
    int firstFrame = currentFrame;
    readPoseText(written);
    if (currentFrame != firstFrame) std::abort();
    for (int slot = 1; slot <= kFrameCount; slot++) {
        if (frameTable.name[slot] != first.name[slot]) std::abort();
    }
    return 0;
}
