// The few solids the warrior is made of: tubes through rings (limbs, torso, blade), parts of
// ellipsoids (head, helmet, guards, fists), boxes and the scale anchors every part model carries.
#pragma once

#include <cstddef>
#include <vector>

#include "mesh.h"

// A cross-section: points center + u * ru * cx + v * rv * cy around a superellipse; u and v are
// unit vectors with u x v pointing along the tube.
struct Ring {
    Vec3 center;
    Vec3 u, v;
    double ru, rv;
};

// A ring across the segment from a to b at fraction k, u chosen as close to hint as it can be.
Ring ringAcross(Vec3 a, Vec3 b, double k, double ru, double rv, Vec3 hint);
// A level ring at center, half-width rx along x and half-depth ry along y; it starts at the back.
Ring levelRing(Vec3 center, double rx, double ry);

// Where the shapes put s, around a tube or an ellipsoid: 0 and 1 at the back (+y), 0.5 at the
// front (-y), the side the character faces, so that patches painted brighter in the middle shade
// the shapes from the front even when they are drawn unlit.

// A closed tube through the rings in order, segments points per ring. squareness 2 makes
// ellipses, larger values squarer sections. Caps close the first and last ring. s runs around
// the tube from u, t along it; each cap maps its disk onto the whole patch.
void addTube(Mesh& mesh, const std::vector<Ring>& rings, int segments, double squareness, Material material,
             bool capStart, bool capEnd);
// The part of an ellipsoid between latitudes lat0 < lat1 and longitudes lon0 < lon1 (degrees,
// longitude 0 along +x, 90 along +y, the back). t follows the latitude and s the longitude, from
// 0 at the back round to 1 at the back again: a range must not pass over the back (90 + 360k).
void addEllipsoid(Mesh& mesh, Vec3 center, Vec3 radii, double lat0, double lat1, double lon0, double lon1, int latSteps,
                  int lonSteps, Material material);
// An axis-aligned box; each side maps onto the whole patch.
void addBox(Mesh& mesh, Vec3 center, Vec3 half, Material material);
// Maps vertices from first on by projection: s along sAxis from origin over sLength, t the same.
void mapPlanar(Mesh& mesh, size_t first, Vec3 origin, Vec3 sAxis, double sLength, Vec3 tAxis, double tLength);

// The loader sizes a model so that its largest coordinate becomes 150. Eight unreferenced
// vertices at the corners of the cube of half-side 150 make that largest coordinate exactly 150,
// so a part is drawn in the joint table's own units whatever its visible extent.
constexpr double kModelExtent = 150;
void addScaleAnchors(Mesh& mesh);
