// A small 3DS writer: a main chunk holding an editor chunk with one object block per mesh, each
// a triangle mesh with its vertex list, mapping-coordinate list (one u, v per vertex) and face
// list. Nothing else of the format (materials, lights, keyframes) is written.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Object3ds {
    std::string name;              // written with its terminating zero
    std::vector<float> positions;  // x, y, z per vertex
    std::vector<float> mapping;    // u, v per vertex
    std::vector<uint16_t> faces;   // a, b, c, flags per face
};

// The file's bytes, or an empty vector when an object holds more than a list can count (65535
// vertices or faces) or its lists disagree.
std::vector<uint8_t> encode3ds(const std::vector<Object3ds>& objects);
// Writes encode3ds of the objects to path; false when they can't be encoded or written.
bool write3dsFile(const std::string& path, const std::vector<Object3ds>& objects);
