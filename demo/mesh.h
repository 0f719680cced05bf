// A model as the generator builds it: named meshes of vertices that carry a material and a place
// on that material's texture patch, and triangles wound counterclockwise seen from outside.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "material.h"
#include "transform.h"

struct MeshVertex {
    Vec3 position;
    Material material;
    double s, t;  // place on the material's patch, each in [0, 1]
};

// Visible-edge bits of a triangle a, b, c, as the face list of a 3DS file stores them.
constexpr int kEdgeCA = 1, kEdgeBC = 2, kEdgeAB = 4, kEdgesAll = 7;

struct MeshTriangle {
    int a, b, c;  // indices into the mesh's vertices
    int edges;    // visible-edge bits; the diagonal of a quad is hidden
};

struct Mesh {
    std::string name;  // the object's name in the file
    std::vector<MeshVertex> vertices;
    std::vector<MeshTriangle> triangles;
};

using Model = std::vector<Mesh>;

int addVertex(Mesh& mesh, Vec3 position, Material material, double s, double t);
// Adds the triangle unless its corners are (nearly) in a line.
void addTriangle(Mesh& mesh, int a, int b, int c, int edges = kEdgesAll);
// Two triangles a, b, c and a, c, d with the diagonal a-c hidden.
void addQuad(Mesh& mesh, int a, int b, int c, int d);
// The same mesh with every position moved through m; a mirroring m keeps the faces facing out.
Mesh transformedMesh(const Mesh& mesh, const Mat4& m);
size_t vertexCount(const Model& model);
size_t triangleCount(const Model& model);
