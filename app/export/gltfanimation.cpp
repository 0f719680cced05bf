// Key sequences played on a stepped clock through the editor's own sequence steps and blend, in
// channels of the export's own, so the exported motion is the editor's blend at each sampled time.
#include "export/gltfanimation.h"

#include "animation/animation.h"
#include "character/jointrotation.h"

#include <algorithm>

namespace {

// The idle layer lasts 2 + a random number in [0, 1) per key: the middle of that range.
constexpr double kIdleKey = 2.5;
constexpr double kJumpSeconds = 0.7;      // the jump arc's length
constexpr double kSampleStep = 1.0 / 30;  // the regular samples between key times
// Keys are added until a client's interpolation at the middle of two keys is within this of the
// editor's rotation of each joint, or the keys are this close.
constexpr double kMaxMiddleError = 0.05;     // degrees
constexpr double kShortestStep = 1.0 / 960;  // seconds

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

// The channels a plan plays in: the export's own, so the editor's channels, clock and drawn pose
// are never touched.
struct PlanChannels {
    AnimChannel channels[kChannelCount + 1];
    int active = 0;
};

// Starts one sequence in the next channel at its time; false when a frame is missing.
bool startPlanSequence(PlanChannels& play, const SequenceStart& start) {
    std::vector<int> slots;
    for (const SequenceKey& key : start.keys) {
        slots.push_back(findFrame(key.frame));
        if (slots.back() == 0) return false;
    }
    sampleClockTime = start.at;
    startSequence(play.channels, play.active, slots[0], start.keys[0].duration, sampleClock);
    for (size_t k = 1; k < slots.size(); ++k) appendKey(play.channels, play.active, slots[k], start.keys[k].duration);
    return true;
}

// The pose the editor draws seconds into the plan: each sequence whose time has come started at
// its time, as the key step starts it, then the blend.
PoseFrame poseAt(const AnimationPlan& plan, double seconds) {
    PlanChannels play;
    for (const SequenceStart& start : plan.starts)
        if (start.at <= seconds) startPlanSequence(play, start);
    sampleClockTime = seconds;
    return blendChannels(play.channels, frameTable, sampleClock);
}

// Every key time of the plan's sequences, the ends of their fade-outs, and the regular samples
// from 0 to the last end; empty when a frame of the plan is missing.
std::vector<double> keyAndGridTimes(const AnimationPlan& plan) {
    PlanChannels play;
    for (const SequenceStart& start : plan.starts)
        if (!startPlanSequence(play, start)) return {};
    std::vector<double> times;
    double end = 0;
    for (int i = 1; i <= kChannelCount; ++i) {
        const AnimChannel& channel = play.channels[i];
        if (channel.keyCount <= 0) continue;
        times.insert(times.end(), channel.keyTime, channel.keyTime + channel.keyCount + 1);
        times.push_back(channel.keyTime[channel.keyCount] + kFadeOutSeconds);
        end = std::max(end, times.back());
    }
    for (int i = 0; i * kSampleStep < end; ++i) times.push_back(i * kSampleStep);
    if (plan.jumps) times.push_back(kJumpSeconds);
    return times;
}

// Sorted, with times the file cannot tell apart in single precision kept as one.
std::vector<double> distinctTimes(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    std::vector<double> distinct;
    for (double t : times)
        if (distinct.empty() || float(t) > float(distinct.back())) distinct.push_back(t);
    return distinct;
}

// Where an angle meets one of its drawing clamps between two samples. Between neighbouring key
// times the blend moves every angle along a straight line, so the clamped angle has a corner only
// where that line crosses the bound; a key there keeps the in-betweens on the editor's motion.
void addClampCrossings(const Character& character, double t0, const PoseFrame& p0, double t1, const PoseFrame& p1,
                       std::vector<double>& times) {
    for (const Joint& joint : character.joints) {
        if (joint.part < 0) continue;
        for (int k = 0; k < 3; ++k) {
            const Rotation& r = joint.rotation[k];
            if (!r.usesAngle || !r.clamped) continue;
            double a0 = p0.angle[3 * joint.part + k], a1 = p1.angle[3 * joint.part + k];
            for (double bound : {double(r.low), double(r.high)})
                if ((a0 < bound && bound < a1) || (a1 < bound && bound < a0))
                    times.push_back(t0 + (bound - a0) / (a1 - a0) * (t1 - t0));
        }
    }
}

// The largest difference, over the posable joints, between the rotation the editor draws at the
// middle of two keys and the one a glTF client interpolates there.
double middleError(const Character& character, const PoseFrame& p0, const PoseFrame& middle, const PoseFrame& p1) {
    double worst = 0;
    for (const Joint& joint : character.joints) {
        if (joint.part < 0) continue;
        Quaternion interpolated = halfWay(jointRotation(joint, p0), jointRotation(joint, p1));
        worst = std::max(worst, degreesBetween(interpolated, jointRotation(joint, middle)));
    }
    return worst;
}

// Adds keys between t0 and t1, halving the interval while the interpolated middle strays from the
// editor's pose by more than kMaxMiddleError (a fast turn, or one of more than half a turn).
void refine(const Character& character, const AnimationPlan& plan, double t0, const PoseFrame& p0, double t1,
            const PoseFrame& p1, std::vector<double>& added) {
    if (t1 - t0 <= kShortestStep) return;
    double middle = (t0 + t1) / 2;
    PoseFrame pm = poseAt(plan, middle);
    if (middleError(character, p0, pm, p1) <= kMaxMiddleError) return;
    added.push_back(middle);
    refine(character, plan, t0, p0, middle, pm, added);
    refine(character, plan, middle, pm, t1, p1, added);
}

std::vector<PoseFrame> posesAt(const AnimationPlan& plan, const std::vector<double>& times) {
    std::vector<PoseFrame> poses;
    for (double t : times) poses.push_back(poseAt(plan, t));
    return poses;
}

// The key times of a plan: its key times and the regular samples, then the clamp crossings, then
// the middles the interpolation needs.
bool samplePlan(const Character& character, const AnimationPlan& plan, SampledAnimation& out) {
    std::vector<double> times = distinctTimes(keyAndGridTimes(plan));
    if (times.empty()) return false;
    std::vector<PoseFrame> poses = posesAt(plan, times);
    std::vector<double> more = times;
    for (size_t i = 0; i + 1 < times.size(); ++i)
        addClampCrossings(character, times[i], poses[i], times[i + 1], poses[i + 1], more);
    times = distinctTimes(more);
    poses = posesAt(plan, times);
    more = times;
    for (size_t i = 0; i + 1 < times.size(); ++i)
        refine(character, plan, times[i], poses[i], times[i + 1], poses[i + 1], more);
    times = distinctTimes(more);
    out = {plan.name, times, posesAt(plan, times), {}, false};
    if (plan.jumps)
        for (double t : times) out.heights.push_back(t < kJumpSeconds ? jumpHeight(t) : 0.0f);
    return true;
}

}  // namespace

std::vector<SampledAnimation> keySequenceAnimations(const Character& character) {
    std::vector<SampledAnimation> animations;
    for (const AnimationPlan& plan : keySequencePlans()) {
        SampledAnimation sampled;
        if (samplePlan(character, plan, sampled)) animations.push_back(std::move(sampled));
    }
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
