// Key sequences played on a stepped clock through newanimIndex, addanimIndex and blendPose, so the
// exported motion is the editor's own blend at each sampled time.
#include "gltfanimation.h"

#include "animation.h"
#include "clock.h"

#include <algorithm>

namespace {

// The idle layer lasts 2 + a random number in [0, 1) per key: the middle of that range.
constexpr double kIdleKey = 2.5;
constexpr double kJumpSeconds = 0.7;      // the jump arc's length
constexpr double kSampleStep = 1.0 / 30;  // samples between keys follow the editor's angle blend

}  // namespace

const std::vector<AnimationPlan>& keySequencePlans() {
    static const std::vector<AnimationPlan> all = {
        {"attack", {{0, {{"attack1", 0.22}, {"attack2", 0.22}, {"attack2", 0.05}}}}, false},
        {"attack2", {{0, {{"attack3", 0.22}, {"attack4", 0.22}, {"attack4", 0.05}}}}, false},
        {"attack3", {{0, {{"attack5", 0.22}, {"attack6", 0.22}, {"attack6", 0.05}}}}, false},
        {"walk", {{0, {{"walk1", 0.4}, {"walk2", 0.4}, {"walk3", 0.4}, {"walk4", 0.4}}}}, false},
        {"run", {{0, {{"run1", 0.2}, {"run2", 0.2}, {"run3", 0.2}, {"run4", 0.2}}}}, false},
        {"defend", {{0, {{"defend1", 0.1}, {"defend1", 0.4}, {"stand1", 0.2}}}}, false},
        {"jump", {{0, {{"run5", 0.5}, {"run6", 0.5}}}}, true},
        {"walkForward", {{0, {{"walk1", 0.4}, {"walk2", 0.4}}}, {0.8, {{"walk3", 0.4}, {"walk4", 0.4}}}}, false},
        {"turn", {{0, {{"walk5", 0.25}, {"walk6", 0.25}}}}, false},
        {"idle", {{0, {{"stand1", kIdleKey}, {"stand2", kIdleKey}}}}, false},
    };
    return all;
}

namespace {

double sampleClockTime = 0;
double sampleClock() { return sampleClockTime; }

// The editor's animation state, kept aside while the sequences play.
struct SavedAnimation {
    AnimChannel channels[kChannelCount + 1];
    int active;
    PoseFrame drawn;
    ClockSource clock;
};

SavedAnimation saveAnimation() {
    SavedAnimation saved;
    std::copy(std::begin(animChannels), std::end(animChannels), saved.channels);
    saved.active = activeChannel;
    saved.drawn = partAngles;
    saved.clock = currentClockSource();
    return saved;
}

void restoreAnimation(const SavedAnimation& saved) {
    std::copy(std::begin(saved.channels), std::end(saved.channels), animChannels);
    activeChannel = saved.active;
    partAngles = saved.drawn;
    setClockSource(saved.clock);
}

// Starts one sequence in the next channel at its time; false when a frame is missing.
bool startSequence(const SequenceStart& start) {
    std::vector<int> slots;
    for (const SequenceKey& key : start.keys) {
        slots.push_back(findFrame(key.frame));
        if (slots.back() == 0) return false;
    }
    sampleClockTime = start.at;
    newanimIndex(slots[0], start.keys[0].duration);
    for (size_t k = 1; k < slots.size(); ++k) addanimIndex(slots[k], start.keys[k].duration);
    return true;
}

// Every key time of the live channels, the ends of their fade-outs, and the regular samples
// from 0 to the last end.
std::vector<double> sampleTimes() {
    std::vector<double> times;
    double end = 0;
    for (int i = 1; i <= kChannelCount; ++i) {
        const AnimChannel& channel = animChannels[i];
        if (channel.keyCount <= 0) continue;
        times.insert(times.end(), channel.keyTime, channel.keyTime + channel.keyCount + 1);
        times.push_back(channel.keyTime[channel.keyCount] + kFadeOutSeconds);
        end = std::max(end, times.back());
    }
    for (int i = 0; i * kSampleStep < end; ++i) times.push_back(i * kSampleStep);
    std::sort(times.begin(), times.end());
    // Times the file cannot tell apart in single precision are one sample.
    std::vector<double> distinct;
    for (double t : times)
        if (distinct.empty() || float(t) > float(distinct.back())) distinct.push_back(t);
    return distinct;
}

// The plan is played twice: whole, to learn its times, then sample by sample, each sequence
// started only when its time has come, as the editor starts it.
bool samplePlan(const AnimationPlan& plan, SampledAnimation& out) {
    resetAnimation();
    for (const SequenceStart& start : plan.starts)
        if (!startSequence(start)) return false;
    out = {plan.name, sampleTimes(), {}, {}, false};
    resetAnimation();
    size_t started = 0;
    for (double t : out.times) {
        while (started < plan.starts.size() && plan.starts[started].at <= t) startSequence(plan.starts[started++]);
        sampleClockTime = t;
        blendPose();
        out.poses.push_back(partAngles);
        if (plan.jumps) out.heights.push_back(t < kJumpSeconds ? jumpHeight(t) : 0.0f);
    }
    return true;
}

}  // namespace

std::vector<SampledAnimation> keySequenceAnimations() {
    SavedAnimation saved = saveAnimation();
    setClockSource(sampleClock);
    std::vector<SampledAnimation> animations;
    for (const AnimationPlan& plan : keySequencePlans()) {
        SampledAnimation sampled;
        if (samplePlan(plan, sampled)) animations.push_back(std::move(sampled));
    }
    restoreAnimation(saved);
    return animations;
}

SampledAnimation framesAnimation() {
    SampledAnimation frames{"frames", {}, {}, {}, true};
    for (int slot = 0; slot <= kFrameCount; ++slot) {
        frames.times.push_back(slot);
        frames.poses.push_back(frameTable.frame[slot]);
    }
    return frames;
}
