// A tiny 3DS writer for fixtures.
#include "write3ds.h"

#include <bit>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include <gtest/gtest.h>

namespace write3ds {

Bytes u16(unsigned v) { return Bytes{static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)}; }

Bytes i32(int32_t v) {
    auto u = static_cast<uint32_t>(v);
    return u16(u & 0xFFFF) + u16(u >> 16);
}

Bytes f32(float v) { return i32(std::bit_cast<int32_t>(v)); }

Bytes chunk(unsigned id, const Bytes& content) {
    return chunklength(id, static_cast<int32_t>(content.size() + 6), content);
}

Bytes chunklength(unsigned id, int32_t length, const Bytes& content) { return u16(id) + i32(length) + content; }

Bytes vertexlist(const std::vector<Vec3>& vertices) {
    Bytes content = u16(static_cast<unsigned>(vertices.size()));
    for (const Vec3& v : vertices) content += f32(v[0]) + f32(v[1]) + f32(v[2]);
    return chunk(idvertices, content);
}

Bytes facelist(const std::vector<Face>& faces) {
    Bytes content = u16(static_cast<unsigned>(faces.size()));
    for (const Face& f : faces) content += u16(f[0]) + u16(f[1]) + u16(f[2]) + u16(f[3]);
    return chunk(idfaces, content);
}

Bytes mapcoordlist(const std::vector<Uv>& coords) {
    Bytes content = u16(static_cast<unsigned>(coords.size()));
    for (const Uv& c : coords) content += f32(c[0]) + f32(c[1]);
    return chunk(idmapcoords, content);
}

Bytes object(const std::string& name, const Bytes& children) {
    return chunk(idobject, name + Bytes(1, '\0') + children);
}

Bytes meshobject(const Mesh& mesh) {
    Bytes lists = vertexlist(mesh.vertices);
    if (!mesh.coords.empty()) lists += mapcoordlist(mesh.coords);
    lists += facelist(mesh.faces);
    return object(mesh.name, chunk(idtrimesh, lists));
}

Bytes model(const Bytes& editorcontent) {
    return chunk(idmain, chunk(idversion, i32(3)) + chunk(ideditor, editorcontent));
}

Bytes model(const std::vector<Mesh>& meshes) {
    Bytes content;
    for (const Mesh& m : meshes) content += meshobject(m);
    return model(content);
}

Mesh cube(const std::string& name, float s) {
    Mesh m;
    m.name = name;
    for (int i = 0; i < 8; ++i) {
        m.vertices.push_back({(i & 1) ? s : -s, (i & 2) ? s : -s, (i & 4) ? s : -s});
        m.coords.push_back({(i & 1) ? 1.0f : 0.0f, (i & 2) ? 1.0f : 0.0f});
    }
    m.faces = {{0, 2, 1, 7}, {1, 2, 3, 7}, {4, 5, 6, 7}, {5, 7, 6, 7}, {0, 1, 4, 7}, {1, 5, 4, 7},
               {2, 6, 3, 7}, {3, 6, 7, 7}, {0, 4, 2, 7}, {2, 4, 6, 7}, {1, 3, 5, 7}, {3, 7, 5, 7}};
    return m;
}

void writefile(const std::string& path, const Bytes& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) throw std::runtime_error("cannot write " + path);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

std::string temppath(const std::string& name) {
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string test = info != nullptr ? std::string(info->test_suite_name()) + "_" + info->name() : "meshload";
    for (char& c : test) {
        if (c == '/') c = '_';
    }
    return testing::TempDir() + test + "_" + name;
}

std::string backslashpath(const std::string& name) {
    std::string folder = temppath("folder");
    std::filesystem::create_directories(folder);
    return folder + "\\" + name;
}

}  // namespace write3ds
