#include "writer3ds.h"

#include <bit>
#include <cstdio>

namespace {

constexpr uint16_t kMain = 0x4D4D, kVersion = 0x0002, kEditor = 0x3D3D, kMeshVersion = 0x3D3E;
constexpr uint16_t kObject = 0x4000, kTriMesh = 0x4100, kVertices = 0x4110, kFaces = 0x4120;
constexpr uint16_t kMapping = 0x4140;
constexpr size_t kMaxListCount = 0xFFFF;

void put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(v & 0xFF);
    out.push_back(v >> 8);
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back((v >> (8 * i)) & 0xFF);
}

// Starts a chunk and returns where its length goes; endChunk fills the length in.
size_t beginChunk(std::vector<uint8_t>& out, uint16_t id) {
    put16(out, id);
    size_t at = out.size();
    put32(out, 0);
    return at;
}

void endChunk(std::vector<uint8_t>& out, size_t at) {
    uint32_t length = static_cast<uint32_t>(out.size() - at + 2);
    for (int i = 0; i < 4; ++i) out[at + i] = (length >> (8 * i)) & 0xFF;
}

void putFloats(std::vector<uint8_t>& out, const std::vector<float>& values) {
    for (float v : values) put32(out, std::bit_cast<uint32_t>(v));
}

bool fits(const Object3ds& o) {
    size_t vertices = o.positions.size() / 3;
    return o.positions.size() % 3 == 0 && o.mapping.size() == 2 * vertices && o.faces.size() % 4 == 0 &&
           vertices <= kMaxListCount && o.faces.size() / 4 <= kMaxListCount;
}

void putObject(std::vector<uint8_t>& out, const Object3ds& o) {
    size_t object = beginChunk(out, kObject);
    out.insert(out.end(), o.name.begin(), o.name.end());
    out.push_back(0);
    size_t mesh = beginChunk(out, kTriMesh);
    size_t list = beginChunk(out, kVertices);
    put16(out, static_cast<uint16_t>(o.positions.size() / 3));
    putFloats(out, o.positions);
    endChunk(out, list);
    list = beginChunk(out, kMapping);
    put16(out, static_cast<uint16_t>(o.mapping.size() / 2));
    putFloats(out, o.mapping);
    endChunk(out, list);
    list = beginChunk(out, kFaces);
    put16(out, static_cast<uint16_t>(o.faces.size() / 4));
    for (uint16_t v : o.faces) put16(out, v);
    endChunk(out, list);
    endChunk(out, mesh);
    endChunk(out, object);
}

}  // namespace

std::vector<uint8_t> encode3ds(const std::vector<Object3ds>& objects) {
    for (const Object3ds& o : objects) {
        if (!fits(o)) return {};
    }
    std::vector<uint8_t> out;
    size_t main = beginChunk(out, kMain);
    size_t version = beginChunk(out, kVersion);
    put32(out, 3);
    endChunk(out, version);
    size_t editor = beginChunk(out, kEditor);
    version = beginChunk(out, kMeshVersion);
    put32(out, 3);
    endChunk(out, version);
    for (const Object3ds& o : objects) putObject(out, o);
    endChunk(out, editor);
    endChunk(out, main);
    return out;
}

bool write3dsFile(const std::string& path, const std::vector<Object3ds>& objects) {
    std::vector<uint8_t> bytes = encode3ds(objects);
    if (bytes.empty()) return false;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}
