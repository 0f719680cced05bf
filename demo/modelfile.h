// A built model as the objects of a 3DS file, its places on the materials turned into texture
// coordinates of one texture layout.
#pragma once

#include <string>
#include <vector>

#include "atlas.h"
#include "mesh.h"
#include "writer3ds.h"

std::vector<Object3ds> modelObjects(const Model& model, TextureLayout layout);
bool writeModelFile(const std::string& path, const Model& model, TextureLayout layout);
