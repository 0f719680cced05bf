// Animation channels and the per-pass blend.
#include "animation/animation.h"

#include "core/clock.h"
#include "core/editorstate.h"
#include "core/frametable.h"
#include "notice.h"

#include <cmath>

AnimChannel animChannels[kChannelCount + 1];
int activeChannel = 0;

static constexpr double kShortestSegment = 0.01;   // keys closer than this blend over this time
static constexpr double kFarFutureSeconds = 99.0;  // a first key further ahead empties the channel
static constexpr double kAnimStepSeconds = 0.22;   // duration of each key of onAnim

static bool isSlot(int slot) { return slot >= 0 && slot <= kFrameCount; }

// A slot outside the table is ignored: the blend reads every key's frame.
void startSequence(AnimChannel channels[], int& active, int slot, double duration, ClockSource clock) {
    if (!isSlot(slot)) return;
    active = active + 1;
    if (active > kChannelCount) active = 1;
    AnimChannel& channel = channels[active];
    channel.keyCount = 1;
    channel.keyFrame[1] = slot;
    channel.keyTime[0] = clock();
    channel.keyTime[1] = clock() + duration;
}

void appendKey(AnimChannel channels[], int active, int slot, double duration) {
    if (!isSlot(slot) || active < 1 || active > kChannelCount) return;
    AnimChannel& channel = channels[active];
    if (channel.keyCount >= kMaxKeys) return;
    int key = channel.keyCount + 1;
    channel.keyCount = key;
    channel.keyFrame[key] = slot;
    channel.keyTime[key] = channel.keyTime[key - 1] + duration;
}

void newanimIndex(int slot, double duration) {
    startSequence(animChannels, activeChannel, slot, duration, editorClock);
}

void addanimIndex(int slot, double duration) { appendKey(animChannels, activeChannel, slot, duration); }

namespace {

// The slot of the named frame, or 0 after a notice under the caller's caption.
int foundFrame(const std::string& name, const char* caption) {
    int slot = findFrame(name);
    if (slot == 0) guinotice("frame not found : " + name, caption);
    return slot;
}

}  // namespace

void newanim(const std::string& name, double duration) {
    if (int slot = foundFrame(name, "newanim")) newanimIndex(slot, duration);
}

void addanim(const std::string& name, double duration) {
    if (int slot = foundFrame(name, "addanim")) addanimIndex(slot, duration);
}

// Adds one channel's pose at the clock's time to sum; the clock is read afresh at each use, as
// the channel's keys are compared one after another.
static void blendChannel(AnimChannel& channel, const FrameTable& table, ClockSource clock, PoseFrame& sum) {
    if (clock() < channel.keyTime[1] - kFarFutureSeconds) channel.keyCount = 0;
    if (channel.keyCount <= 0) return;
    for (int key = 1; key <= channel.keyCount; key++) {
        if (clock() <= channel.keyTime[key]) {
            double segment = channel.keyTime[key] - channel.keyTime[key - 1];
            if (segment < kShortestSegment) segment = kShortestSegment;
            float weight = static_cast<float>((clock() - channel.keyTime[key - 1]) / segment);
            addScaledFrame(sum, table.frame[channel.keyFrame[key - 1]], 1.0f - weight);
            addScaledFrame(sum, table.frame[channel.keyFrame[key]], weight);
            return;
        }
    }
    const int last = channel.keyCount;
    if (clock() <= channel.keyTime[last] + kFadeOutSeconds) {
        float weight = static_cast<float>((clock() - channel.keyTime[last]) / kFadeOutSeconds);
        addScaledFrame(sum, table.frame[channel.keyFrame[last]], 1.0f - weight);
    }
}

PoseFrame blendChannels(AnimChannel channels[], const FrameTable& table, ClockSource clock) {
    PoseFrame sum;
    zeroFrame(sum);
    for (int i = 1; i <= kChannelCount; i++) blendChannel(channels[i], table, clock, sum);
    return sum;
}

void blendPose() { applyPose(blendChannels(animChannels, frameTable, editorClock)); }

void onAnim() {
    editorState.animMode = 1;
    newanimIndex(currentFrame, kAnimStepSeconds);
    if (currentFrame < kFrameCount) addanimIndex(currentFrame + 1, kAnimStepSeconds);
}

void resetAnimation() {
    for (AnimChannel& channel : animChannels) channel = AnimChannel{};
    activeChannel = 0;
}

// 3.1416, not pi: the arc ends a little past zero, and the key step stops it at 0.7 s.
float jumpHeight(double elapsed) { return float(std::sin(elapsed * 3.1416 / 0.7) * 20); }
