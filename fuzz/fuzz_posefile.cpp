// Fuzz target: the pose file reader and its check on arbitrary bytes, then a write and a second
// read, which must give back the same current frame and names, and every angle finite and equal
// to the first read's within the 7 significant digits the file keeps.
#include "core/frametable.h"
#include "files/posefile.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// Two angles the 7 digits of the file cannot tell apart.
bool sameToSevenDigits(float a, float b) {
    double difference = std::fabs(double(a) - double(b));
    return difference <= std::fabs(double(a)) * 1e-6 || difference <= 1e-38;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    resetFrameTable();
    poseTextProblem(input);
    readPoseText(input);
    if (currentFrame < 1 || currentFrame > kFrameCount) std::abort();

    std::string written = poseFileText();
    // What the editor writes reads as a pose file, unless a name it read holds a NUL byte.
    if (written.find('\0') == std::string::npos && !poseTextProblem(written).empty()) std::abort();
    FrameTable first = frameTable;
    int firstFrame = currentFrame;
    readPoseText(written);
    if (currentFrame != firstFrame) std::abort();
    for (int slot = 1; slot <= kFrameCount; slot++) {
        if (frameTable.name[slot] != first.name[slot]) std::abort();
        for (int a = 0; a < kFrameAngles; a++) {
            float angle = frameTable.frame[slot].angle[a];
            if (!std::isfinite(angle) || !sameToSevenDigits(first.frame[slot].angle[a], angle)) std::abort();
        }
    }
    return 0;
}
