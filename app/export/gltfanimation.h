// The character's animations for the glTF export: each key sequence of the keyboard played
// through the editor's own sequence steps and blend on a stepped clock, and the frame table one frame
// per second.
#pragma once

#include "character/character.h"
#include "core/frametable.h"

#include <string>
#include <vector>

struct SampledAnimation {
    std::string name;
    std::vector<double> times;     // seconds from the animation's start, increasing
    std::vector<PoseFrame> poses;  // the drawn pose at each time, before the drawing clamps
    std::vector<float> heights;    // the jump height at each time; empty when there is no jump
    bool stepped;                  // each pose holds until the next time instead of blending
};

struct SequenceKey {
    const char* frame;
    double duration;
};

// One newanim and its addanims, started at seconds from the animation's start.
struct SequenceStart {
    double at;
    std::vector<SequenceKey> keys;
};

// An animation as the key step starts it: its sequences in the order they start.
struct AnimationPlan {
    const char* name;
    std::vector<SequenceStart> starts;
    bool jumps;  // the character follows the jump arc
};

// What handleKeys starts for each key, once per press or once per cycle while held.
const std::vector<AnimationPlan>& keySequencePlans();

// "attack", "attack2", "attack3", "walk", "run", "defend", "jump", "walkForward", "turn", "idle"
// as the editor plays them when the key is pressed once (held for one cycle), from the start to
// the end of the last fade-out. Sampled at every key time, 30 times a second, wherever an angle
// meets a drawing clamp, and more densely where a client's interpolation between two samples would
// stray from the editor's blend. An animation naming a frame that is missing from the table is
// left out. The editor's channels, clock and drawn pose are not touched.
std::vector<SampledAnimation> keySequenceAnimations(const Character& character);

// "frames": slot k of the table at k seconds, the rest pose (slot 0) at 0, each held for a second.
SampledAnimation framesAnimation();
