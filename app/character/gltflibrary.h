// tinygltf, the glTF reader and writer, without its image codecs: images are written as the bytes
// they were read as (the macros that say so are set for every user by the build).
#pragma once

#include <tiny_gltf.h>
