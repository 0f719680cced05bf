// meshload hands every triangle its own three corners and its face normal, as the view draws it
// flat; corners are shared where triangles of one flat surface meet with the same texture
// coordinate.
#include "export/gltfmesh.h"

#include "files/filebytes.h"
#include "meshload.h"

#include <array>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace {

// Where a corner is and its texture coordinate, by their bits (-0 taken as 0).
using PlaceKey = std::array<uint32_t, 5>;

struct PlaceHash {
    size_t operator()(const PlaceKey& key) const {
        uint64_t hash = 1469598103934665603ull;
        for (uint32_t word : key) hash = (hash ^ word) * 1099511628211ull;
        return size_t(hash);
    }
};

// Two normals this close are one: faces of a surface that is flat to within a tenth of a degree
// share their corners, which no lighting can tell apart.
const double kSameNormal = std::cos(0.1 * 3.14159265358979323846 / 180);

struct Collector {
    Mesh& mesh;
    std::unordered_map<PlaceKey, std::vector<uint32_t>, PlaceHash> cornersAt;  // corners by place
};

uint32_t bitsOf(float value) {
    if (value == 0) value = 0;
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// A face normal of unit length; a degenerate face gets +z, which it can't contradict.
std::array<float, 3> unitNormal(const float normal[3]) {
    double length =
        std::sqrt(double(normal[0]) * normal[0] + double(normal[1]) * normal[1] + double(normal[2]) * normal[2]);
    if (!(length > 0) || !std::isfinite(length)) return {0, 0, 1};
    return {float(normal[0] / length), float(normal[1] / length), float(normal[2] / length)};
}

// The corner's index: an earlier corner at the same place with the same texture coordinate and
// nearly the same normal, else a new one.
uint32_t cornerIndex(Collector& c, const float position[3], const std::array<float, 3>& normal, float u, float v) {
    const float place[5] = {position[0], position[1], position[2], u, v};
    PlaceKey key;
    for (int k = 0; k < 5; ++k) {
        key[size_t(k)] = bitsOf(place[k]);
    }
    std::vector<uint32_t>& here = c.cornersAt[key];
    for (uint32_t corner : here) {
        const float* n = &c.mesh.normals[3 * size_t(corner)];
        if (double(n[0]) * normal[0] + double(n[1]) * normal[1] + double(n[2]) * normal[2] >= kSameNormal)
            return corner;
    }
    uint32_t added = uint32_t(c.mesh.positions.size() / 3);
    c.mesh.positions.insert(c.mesh.positions.end(), place, place + 3);
    c.mesh.normals.insert(c.mesh.normals.end(), normal.begin(), normal.end());
    c.mesh.texcoords.insert(c.mesh.texcoords.end(), place + 3, place + 5);
    here.push_back(added);
    return added;
}

void collectTriangle(void* context, const float corners[9], const float normal[3], const float uv[6]) {
    Collector& c = *static_cast<Collector*>(context);
    std::array<float, 3> unit = unitNormal(normal);
    // The view's textures have their bottom row at v = 0; glTF puts the top row there.
    for (int corner = 0; corner < 3; ++corner)
        c.mesh.indices.push_back(cornerIndex(c, corners + 3 * corner, unit, uv[2 * corner], 1.0f - uv[2 * corner + 1]));
}

}  // namespace

bool readPartMesh(const std::string& path, int size, Mesh& mesh, std::string* reason) {
    mesh = Mesh{};
    std::error_code error;
    *reason = notRegularReason(nativePath(path));
    if (reason->empty() && !std::filesystem::exists(nativePath(path), error)) *reason = "does not exist";
    if (!reason->empty()) return false;
    Collector collector{mesh, {}};
    if (!load3DStriangles(path.c_str(), size, collectTriangle, &collector)) {
        *reason = "cannot be opened";
        return false;
    }
    return true;
}
