// A pose of the character: three angles in degrees for each of its twelve posable parts.
#pragma once

constexpr int kPartCount = 12;     // posable body parts
constexpr int kAnglesPerPart = 3;  // selectors "o1", "o2", "o3"
constexpr int kFrameAngles = kPartCount * kAnglesPerPart;

// Angles in degrees; angle 3 * part + selector.
struct PoseFrame {
    float angle[kFrameAngles];
};

// Part names in frame order: body1, body2, head, arm1, arm2, weapon, arm1L, arm2L, leg1, leg2,
// leg1L, leg2L. Every character has these parts, so frames made for one apply to any other.
extern const char* const partNames[kPartCount];
