// The solids: closed, facing outwards (the loader's normals come from the winding), also once
// mirrored; and where they put the places on their patches.
#include "shapes.h"

#include <gtest/gtest.h>

namespace {

// Triangles whose normal (b - a) x (c - a) points towards center instead of away from it.
int inwardTriangles(const Mesh& mesh, Vec3 center) {
    int inward = 0;
    for (const MeshTriangle& t : mesh.triangles) {
        Vec3 a = mesh.vertices[t.a].position, b = mesh.vertices[t.b].position, c = mesh.vertices[t.c].position;
        Vec3 middle = (a + b + c) * (1.0 / 3);
        if (dot(cross(b - a, c - a), middle - center) <= 0) ++inward;
    }
    return inward;
}

struct Solid {
    const char* name;
    Mesh mesh;
    Vec3 center;
};

std::vector<Solid> solids() {
    Mesh tube, slanted, ball, box, diamond;
    addTube(tube, {levelRing({0, 0, -20}, 10, 6), levelRing({0, 0, 0}, 14, 8), levelRing({0, 0, 20}, 8, 5)}, 16, 3,
            kSteel, true, true);
    addTube(slanted,
            {ringAcross({0, 0, 0}, {-60, 0, -120}, 0, 20, 20, {0, 1, 0}),
             ringAcross({0, 0, 0}, {-60, 0, -120}, 1, 15, 15, {0, 1, 0})},
            16, 2, kMail, true, true);
    addEllipsoid(ball, {5, 5, 5}, {10, 20, 30}, -90, 90, 90, 450, 8, 12, kGold);
    addBox(box, {1, 2, 3}, {4, 5, 6}, kLeather);
    addTube(diamond, {levelRing({0, 0, 0}, 6, 2), levelRing({0, 0, 50}, 5, 1), levelRing({0, 0, 60}, 0, 0)}, 4, 2,
            kBlade, true, false);
    return {{"a tube of level rings", tube, {0, 0, 0}},
            {"a slanted limb", slanted, {-30, 0, -60}},
            {"an ellipsoid", ball, {5, 5, 5}},
            {"a box", box, {1, 2, 3}},
            {"a pointed blade", diamond, {0, 0, 25}}};
}

}  // namespace

TEST(Shapes, SolidsFaceOutwards) {
    for (const Solid& s : solids()) {
        EXPECT_GT(s.mesh.triangles.size(), 4u) << s.name;
        EXPECT_EQ(0, inwardTriangles(s.mesh, s.center)) << s.name;
    }
}

TEST(Shapes, MirroredSolidsStillFaceOutwards) {
    Mat4 mirror = scaling({-1.12, 1.12, 1.12});
    for (const Solid& s : solids()) {
        Mesh m = transformedMesh(s.mesh, mirror);
        EXPECT_EQ(0, inwardTriangles(m, transformPoint(mirror, s.center))) << s.name;
        EXPECT_EQ(s.mesh.triangles.size(), m.triangles.size()) << s.name;
    }
}

TEST(Shapes, FrontOfAShapeIsTheMiddleOfItsPatch) {
    for (const Solid& s : solids()) {
        if (s.mesh.vertices.front().material == kLeather) continue;  // a box maps each side whole
        // The vertex furthest towards -y (the front) sits at s = 0.5; those at the back at 0 or 1.
        const MeshVertex* front = &s.mesh.vertices.front();
        const MeshVertex* back = front;
        for (const MeshVertex& v : s.mesh.vertices) {
            if (v.position.y < front->position.y - 1e-9) front = &v;
            if (v.position.y > back->position.y + 1e-9) back = &v;
        }
        EXPECT_NEAR(0.5, front->s, 0.07) << s.name;
        EXPECT_NEAR(0.5, std::abs(back->s - 0.5), 0.07) << s.name;
    }
}

TEST(Shapes, AnchorsFixTheLargestCoordinate) {
    Mesh m;
    addBox(m, {0, 0, 0}, {20, 30, 40}, kSteel);
    size_t faces = m.triangles.size();
    addScaleAnchors(m);
    EXPECT_EQ(faces, m.triangles.size()) << "anchors belong to no triangle";
    int extreme = 0;
    for (const MeshVertex& v : m.vertices) {
        for (double c : {v.position.x, v.position.y, v.position.z}) extreme += std::abs(c) == kModelExtent;
    }
    EXPECT_EQ(24, extreme) << "three coordinates of each of the eight anchors";
}
