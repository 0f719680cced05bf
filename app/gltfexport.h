// Export of the character and its animations as glTF 2.0: one node per joint with its part's
// mesh and texture, the rest pose, one animation per key sequence and "frames". Reads the models
// and images under the start directory and the frame table; makes no toolkit, window or GL call.
#pragma once

#include <string>

// Writes path: a .gltf with its buffer (.bin) and images beside it, or one .glb. Either the whole
// set is written or nothing is left at the target. On success summary names what was written; on
// failure error says why, in one line.
bool exportGltf(const std::string& path, std::string* summary, std::string* error);
