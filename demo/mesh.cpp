#include "mesh.h"

#include <utility>

int addVertex(Mesh& mesh, Vec3 position, Material material, double s, double t) {
    mesh.vertices.push_back({position, material, s, t});
    return static_cast<int>(mesh.vertices.size()) - 1;
}

void addTriangle(Mesh& mesh, int a, int b, int c, int edges) {
    Vec3 pa = mesh.vertices[a].position;
    Vec3 n = cross(mesh.vertices[b].position - pa, mesh.vertices[c].position - pa);
    if (length(n) < 1e-9) return;
    mesh.triangles.push_back({a, b, c, edges});
}

void addQuad(Mesh& mesh, int a, int b, int c, int d) {
    addTriangle(mesh, a, b, c, kEdgeAB | kEdgeBC);
    addTriangle(mesh, a, c, d, kEdgeBC | kEdgeCA);
}

Mesh transformedMesh(const Mesh& mesh, const Mat4& m) {
    Mesh out = mesh;
    for (MeshVertex& v : out.vertices) v.position = transformPoint(m, v.position);
    if (handedness(m) < 0) {
        // A mirror turns the winding around; swapping two corners keeps the outside out.
        for (MeshTriangle& t : out.triangles) {
            std::swap(t.b, t.c);
            int ab = t.edges & kEdgeAB, bc = t.edges & kEdgeBC, ca = t.edges & kEdgeCA;
            t.edges = (ca ? kEdgeAB : 0) | (bc ? kEdgeBC : 0) | (ab ? kEdgeCA : 0);
        }
    }
    return out;
}

size_t vertexCount(const Model& model) {
    size_t n = 0;
    for (const Mesh& mesh : model) n += mesh.vertices.size();
    return n;
}

size_t triangleCount(const Model& model) {
    size_t n = 0;
    for (const Mesh& mesh : model) n += mesh.triangles.size();
    return n;
}
