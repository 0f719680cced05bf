// A part model's triangles as the glTF export writes them: each distinct corner once, triangles
// as indices into the corners.
#pragma once

#include "character/character.h"

#include <string>

// Corners are (position, unit face normal, texture coordinate) triples; corners at the same place
// with the same texture coordinate and normals within a tenth of a degree are one, so neighbouring
// triangles of a flat surface share theirs.

// Reads the 3DS model at path (the program's text) scaled as the scene scales it to size (0 for
// file units). False with the reason when it is no regular file or cannot be read.
bool readPartMesh(const std::string& path, int size, Mesh& mesh, std::string* reason);
