// A tiny 3DS writer for fixtures: chunks are byte strings built from their content, so that both
// well-formed files and every kind of bad chunk can be written.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace write3ds {

using Bytes = std::string;
using Vec3 = std::array<float, 3>;
using Face = std::array<int, 4>;  // a, b, c, flags
using Uv = std::array<float, 2>;

constexpr unsigned idmain = 0x4D4D;
constexpr unsigned ideditor = 0x3D3D;
constexpr unsigned idobject = 0x4000;
constexpr unsigned idtrimesh = 0x4100;
constexpr unsigned idvertices = 0x4110;
constexpr unsigned idfaces = 0x4120;
constexpr unsigned idmapcoords = 0x4140;
constexpr unsigned idmaterial = 0xAFFF;
constexpr unsigned idmaterialname = 0xA000;
constexpr unsigned idlight = 0x4600;
constexpr unsigned idversion = 0x0002;

Bytes u16(unsigned v);
Bytes i32(int32_t v);
Bytes f32(float v);

// A chunk whose length field counts its header and content.
Bytes chunk(unsigned id, const Bytes& content);
// A chunk with the given length field, whatever its content.
Bytes chunklength(unsigned id, int32_t length, const Bytes& content);

Bytes vertexlist(const std::vector<Vec3>& vertices);
Bytes facelist(const std::vector<Face>& faces);
Bytes mapcoordlist(const std::vector<Uv>& coords);
// An object block: the name, its zero byte, then the children.
Bytes object(const std::string& name, const Bytes& children);

struct Mesh {
    std::string name;
    std::vector<Vec3> vertices;
    std::vector<Face> faces;
    std::vector<Uv> coords;  // no mapping-coordinate list when empty
};

// An object holding one triangle mesh: vertex list, mapping coordinates, face list.
Bytes meshobject(const Mesh& mesh);
// The main chunk around an editor chunk around the given content.
Bytes model(const Bytes& editorcontent);
Bytes model(const std::vector<Mesh>& meshes);

// A unit cube: 8 vertices at +-s, 12 faces, 8 mapping coordinates.
Mesh cube(const std::string& name, float s);

void writefile(const std::string& path, const Bytes& bytes);
// A fresh path under the test temporary folder.
std::string temppath(const std::string& name);
// A fresh path whose last backslash stands right before name, so that the reader takes its prefix
// from name: on Windows a file in a folder of the test, on Linux a file of the temporary folder
// whose own name holds the backslash.
std::string backslashpath(const std::string& name);

}  // namespace write3ds
