#include "shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

// Point of a superellipse of exponent p at angle a: cos and sin bent towards the square.
void superellipse(double a, double p, double* cx, double* cy) {
    double c = std::cos(a), s = std::sin(a);
    double e = 2.0 / p;
    *cx = std::copysign(std::pow(std::fabs(c), e), c);
    *cy = std::copysign(std::pow(std::fabs(s), e), s);
}

Vec3 ringPoint(const Ring& r, double cx, double cy) { return r.center + r.u * (r.ru * cx) + r.v * (r.rv * cy); }

void addCap(Mesh& mesh, const Ring& ring, int segments, double squareness, Material material, bool facingBack) {
    int center = addVertex(mesh, ring.center, material, 0.5, 0.5);
    int first = static_cast<int>(mesh.vertices.size());
    for (int j = 0; j < segments; ++j) {
        double a = 2 * std::numbers::pi * j / segments, cx, cy;
        superellipse(a, squareness, &cx, &cy);
        addVertex(mesh, ringPoint(ring, cx, cy), material, 0.5 + 0.5 * cx, 0.5 + 0.5 * cy);
    }
    for (int j = 0; j < segments; ++j) {
        int a = first + j, b = first + (j + 1) % segments;
        if (facingBack)
            addTriangle(mesh, center, b, a, kEdgeBC);
        else
            addTriangle(mesh, center, a, b, kEdgeBC);
    }
}

}  // namespace

Ring ringAcross(Vec3 a, Vec3 b, double k, double ru, double rv, Vec3 hint) {
    Vec3 d = normalized(b - a);
    Vec3 u = hint - d * dot(hint, d);
    if (length(u) < 1e-6) u = std::fabs(d.x) < 0.9 ? Vec3{1, 0, 0} - d * d.x : Vec3{0, 1, 0} - d * d.y;
    u = normalized(u);
    return {lerp(a, b, k), u, cross(d, u), ru, rv};
}

Ring levelRing(Vec3 center, double rx, double ry) { return {center, {0, 1, 0}, {-1, 0, 0}, ry, rx}; }

void addTube(Mesh& mesh, const std::vector<Ring>& rings, int segments, double squareness, Material material,
             bool capStart, bool capEnd) {
    int n = static_cast<int>(rings.size());
    int first = static_cast<int>(mesh.vertices.size());
    // segments + 1 points per ring: the seam is doubled so that s runs from 0 to 1 without a jump.
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j <= segments; ++j) {
            double a = 2 * std::numbers::pi * j / segments, cx, cy;
            superellipse(a, squareness, &cx, &cy);
            addVertex(mesh, ringPoint(rings[i], cx, cy), material, double(j) / segments,
                      n > 1 ? double(i) / (n - 1) : 0);
        }
    }
    int row = segments + 1;
    for (int i = 0; i + 1 < n; ++i) {
        for (int j = 0; j < segments; ++j) {
            int a = first + i * row + j;
            addQuad(mesh, a, a + 1, a + 1 + row, a + row);
        }
    }
    if (capStart) addCap(mesh, rings.front(), segments, squareness, material, true);
    if (capEnd) addCap(mesh, rings.back(), segments, squareness, material, false);
}

void addEllipsoid(Mesh& mesh, Vec3 center, Vec3 radii, double lat0, double lat1, double lon0, double lon1, int latSteps,
                  int lonSteps, Material material) {
    int first = static_cast<int>(mesh.vertices.size());
    double turns = std::floor((lon0 - 90) / 360);  // whole turns before the range's own
    for (int i = 0; i <= latSteps; ++i) {
        double lat = (lat0 + (lat1 - lat0) * i / latSteps) * kDegree;
        for (int j = 0; j <= lonSteps; ++j) {
            double degrees = lon0 + (lon1 - lon0) * j / lonSteps, lon = degrees * kDegree;
            Vec3 p{radii.x * std::cos(lat) * std::cos(lon), radii.y * std::cos(lat) * std::sin(lon),
                   radii.z * std::sin(lat)};
            addVertex(mesh, center + p, material, (degrees - 90) / 360 - turns, double(i) / latSteps);
        }
    }
    int row = lonSteps + 1;
    for (int i = 0; i < latSteps; ++i) {
        for (int j = 0; j < lonSteps; ++j) {
            int a = first + i * row + j;
            addQuad(mesh, a, a + 1, a + 1 + row, a + row);
        }
    }
}

void addBox(Mesh& mesh, Vec3 center, Vec3 half, Material material) {
    // Each side: its outward axis and two axes along it with u x v = outward.
    const Vec3 sides[6][3] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
        {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
    };
    auto scaled = [&](Vec3 d) { return Vec3{d.x * half.x, d.y * half.y, d.z * half.z}; };
    for (const auto& side : sides) {
        Vec3 c = center + scaled(side[0]);
        Vec3 u = scaled(side[1]), v = scaled(side[2]);
        int a = addVertex(mesh, c - u - v, material, 0, 0);
        int b = addVertex(mesh, c + u - v, material, 1, 0);
        int d = addVertex(mesh, c + u + v, material, 1, 1);
        int e = addVertex(mesh, c - u + v, material, 0, 1);
        addQuad(mesh, a, b, d, e);
    }
}

void mapPlanar(Mesh& mesh, size_t first, Vec3 origin, Vec3 sAxis, double sLength, Vec3 tAxis, double tLength) {
    for (size_t i = first; i < mesh.vertices.size(); ++i) {
        MeshVertex& v = mesh.vertices[i];
        Vec3 d = v.position - origin;
        v.s = std::clamp(dot(d, sAxis) / sLength, 0.0, 1.0);
        v.t = std::clamp(dot(d, tAxis) / tLength, 0.0, 1.0);
    }
}

void addScaleAnchors(Mesh& mesh) {
    for (int corner = 0; corner < 8; ++corner) {
        Vec3 p{corner & 1 ? kModelExtent : -kModelExtent, corner & 2 ? kModelExtent : -kModelExtent,
               corner & 4 ? kModelExtent : -kModelExtent};
        addVertex(mesh, p, mesh.vertices.empty() ? kSteel : mesh.vertices.front().material, 0.5, 0.5);
    }
}
