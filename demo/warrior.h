// The warrior: the nine part models, each built in the units of its own joint frame (the joint
// at the origin, its children's joints where the joint table puts them), and the whole character
// assembled from them at rest.
#pragma once

#include "joints.h"
#include "mesh.h"

// Part model m (ModelId), scale anchors included.
Model partModel(int model);
// The scale the loader gives a model: 150 over a running half-way maximum of |x|, |y|, |z| taken
// over the vertices in file order, in single precision.
float loaderScale(const Model& model);
// Every drawn part of the character in pose, sized as the loader sizes it and placed by the
// joint table, as one model in the character's frame; no scale anchors.
Model assembledWarrior(const Pose& pose);
