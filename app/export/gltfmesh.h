// A part model's triangles as the glTF export writes them: each distinct corner once, triangles
// as indices into the corners.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Corners are (position, unit face normal, texture coordinate) triples; corners at the same place
// with the same texture coordinate and normals within a tenth of a degree are one, so neighbouring
// triangles of a flat surface share theirs.
struct PartMesh {
    std::vector<float> positions;   // x, y, z per corner
    std::vector<float> normals;     // x, y, z per corner
    std::vector<float> texcoords;   // u, v per corner, v = 0 at the image's top row
    std::vector<uint32_t> indices;  // three per triangle
};

// Reads the 3DS model at path (the program's text) scaled as the scene scales it to size (0 for
// file units). False with the reason when it is no regular file or cannot be read.
bool readPartMesh(const std::string& path, int size, PartMesh& mesh, std::string* reason);
