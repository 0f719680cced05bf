// Posing with the pointer: the angles that put a grabbed point of a part where the pointer is.
// Solved in the character's frame (joint units) from the frame as the drag began, so a drag gives
// the same pose for the same pointer whatever the moves in between. Each turn is taken back into
// the part's own three angles in its axis order, snapped to the selectors' steps of 5 degrees and
// kept within the drawing's limits; the mirrored left limbs turn as they look.
#pragma once

#include "character/character.h"

struct PoseDrag {
    enum Kind { turn, roll, reach } kind;
    int upper;                // the joint turned (for reach, the limb's upper joint)
    int lower;                // for reach, the limb's lower joint; -1 otherwise
    PoseFrame start;          // the frame as the drag began
    double grabbed[3];        // the point grabbed, in the character's frame as the drag began
    double viewDirection[3];  // the pointer's line at the start: a reach keeps the point at its depth
};

// Begins a drag of the part under the pointer: its joint (the shield turns its arm), the point
// grabbed on it and the direction the view looks along there. Ctrl's reach needs a forearm, the
// weapon, the shield, a shin (with its foot); on any other part it is a turn.
PoseDrag beginPoseDrag(const Character& character, const PoseFrame& frame, int joint, const double grabbed[3],
                       const double viewDirection[3], PoseDrag::Kind kind);

// The frame with the part turned about its joint so that the grabbed point lies on the pointer's
// line (origin, unit direction), or as near it as the joint reaches.
PoseFrame dragTurn(const Character& character, const PoseDrag& drag, const double origin[3], const double direction[3]);
// The frame with the part turned about its own long axis (from its joint to the joint it carries,
// or to the grabbed point) by degrees.
PoseFrame dragRoll(const Character& character, const PoseDrag& drag, double degrees);
// The frame with the limb's two joints solved together so that the grabbed point lies on the
// pointer's line at its depth: the elbow or knee bends in the plane the limb bends in, within
// the limits.
PoseFrame dragReach(const Character& character, const PoseDrag& drag, const double origin[3],
                    const double direction[3]);

// The angles of a joint's three turns that make the turn closest to target (a rotation matrix,
// row-major, in the joint's parent frame after its rest orientation), from the angles start,
// within the limits; not snapped.
void solveTurns(const Joint& joint, const double target[9], const float start[3], float angles[3]);
