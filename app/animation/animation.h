// Animation channels: short timed sequences of frames, started on the fly by the keys, the frame
// list and the "anim" command, and blended every pass into the drawn pose.
#pragma once

#include "core/clock.h"
#include "core/frametable.h"

#include <string>

constexpr int kChannelCount = 7;          // channels 1 to 7, reused in turn
constexpr int kMaxKeys = 20;              // keys 1 to 20 of a channel
constexpr double kFadeOutSeconds = 0.35;  // a channel's last key fades out over this time

// A sequence of keys; key 0 is the rest pose (slot 0) at the sequence's start time.
struct AnimChannel {
    int keyCount = 0;                   // 0 = empty
    int keyFrame[kMaxKeys + 1] = {};    // frame slot of each key; keyFrame[0] stays 0
    double keyTime[kMaxKeys + 1] = {};  // editor clock seconds at which each key is fully reached
};

extern AnimChannel animChannels[kChannelCount + 1];  // 1 to 7; 0 unused
extern int activeChannel;                            // channel addanim appends to; 0 before the first sequence

// Starts a new sequence in the next channel: from the rest pose to slot over duration seconds.
void newanimIndex(int slot, double duration);

// Appends a key to the active channel's sequence, reached duration seconds after the last one.
void addanimIndex(int slot, double duration);

// newanimIndex and addanimIndex by frame name; an unknown name is reported and changes nothing.
void newanim(const std::string& name, double duration);
void addanim(const std::string& name, double duration);

// Sums the live channels into one pose and applies it to the drawn pose.
void blendPose();

// The same steps on any set of channels (1 to 7, 0 unused), frame table and clock: the glTF export
// plays the key sequences through them on a clock of its own, leaving the editor's untouched.
void startSequence(AnimChannel channels[], int& active, int slot, double duration, ClockSource clock);
void appendKey(AnimChannel channels[], int active, int slot, double duration);
// The sum of the live channels at the clock's time, read afresh at each comparison; a channel
// whose first key lies more than 99 s ahead is emptied.
PoseFrame blendChannels(AnimChannel channels[], const FrameTable& table, ClockSource clock);

// Plays the current frame, then the next one: the "anim" button and the Shift key.
void onAnim();

// Empties every channel and forgets the active one, as at program start.
void resetAnimation();

// The character's height elapsed seconds into a jump (the jump lasts 0.7 s): a half sine of peak 20.
float jumpHeight(double elapsed);
