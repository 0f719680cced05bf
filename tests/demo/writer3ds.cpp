// The 3DS writer, read back by meshload's reader and by lib3ds.
#include "writer3ds.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "readback.h"

namespace {

// A unit square of two faces at height z, its corners mapped onto the whole texture.
Object3ds square(const std::string& name, float z) {
    return {name, {0, 0, z, 1, 0, z, 1, 1, z, 0, 1, z}, {0, 0, 1, 0, 1, 1, 0, 1}, {0, 1, 2, 6, 0, 2, 3, 3}};
}

uint32_t le32(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24;
}

}  // namespace

TEST(Writer3ds, MainChunkSpansTheFile) {
    std::vector<uint8_t> bytes = encode3ds({square("A", 0)});
    ASSERT_GE(bytes.size(), 6u);
    EXPECT_EQ(0x4D, bytes[0]);
    EXPECT_EQ(0x4D, bytes[1]);
    EXPECT_EQ(bytes.size(), le32(bytes, 2)) << "length of the main chunk";
}

TEST(Writer3ds, MeshloadReadsObjectsListsAndFaces) {
    ObjRecord obj = readModelBytes(encode3ds({square("First", 0), square("Second", 5)}));
    EXPECT_EQ(8, obj->nvertices);
    EXPECT_EQ(4, obj->npolygons);
    EXPECT_EQ(8, obj->ntextures);
    EXPECT_EQ((std::vector<std::string>{"First", "Second"}), objectNames(*obj));
    EXPECT_EQ(0, obj->objfirst[0]);
    EXPECT_EQ(2, obj->objfirst[1]) << "the second object starts at the third face";
    EXPECT_EQ(5.0f, obj->vertex[6].z);
    EXPECT_EQ(1.0f, obj->vertex[6].x);
    EXPECT_EQ(1.0f, obj->mapcoord[6].v);
    // The second mesh's faces point at its own vertices.
    EXPECT_EQ(4, obj->polygon[3].a);
    EXPECT_EQ(6, obj->polygon[3].b);
    EXPECT_EQ(7, obj->polygon[3].c);
    EXPECT_EQ(3, obj->polygon[3].flags);
}

TEST(Writer3ds, Lib3dsReadsTheSameMeshes) {
    ScratchFolder folder;
    std::string path = folder.path + "/two.3ds";
    ASSERT_TRUE(write3dsFile(path, {square("First", 0), square("Second", 5)}));
    std::vector<ReferenceMesh> meshes;
    ASSERT_TRUE(readWithLib3ds(path, &meshes));
    ASSERT_EQ(2u, meshes.size());
    // lib3ds keeps its meshes sorted by name.
    EXPECT_EQ("First", meshes[0].name);
    EXPECT_EQ("Second", meshes[1].name);
    for (const ReferenceMesh& m : meshes) {
        EXPECT_EQ(4u, m.points) << m.name;
        EXPECT_EQ(4u, m.texels) << m.name;
        EXPECT_EQ(2u, m.faces) << m.name;
    }
}

TEST(Writer3ds, RefusesWhatTheListsCannotHold) {
    Object3ds big{"Big", std::vector<float>(3 * 65536, 0.0f), std::vector<float>(2 * 65536, 0.0f), {}};
    Object3ds noMapping = square("NoMap", 0);
    noMapping.mapping.pop_back();
    Object3ds partFace = square("Part", 0);
    partFace.faces.pop_back();
    struct Case {
        const char* name;
        Object3ds object;
    };
    for (const Case& c : {Case{"65536 vertices", big}, Case{"a vertex without mapping", noMapping},
                          Case{"a face cut short", partFace}}) {
        EXPECT_TRUE(encode3ds({square("Fine", 0), c.object}).empty()) << c.name;
    }
    Object3ds largest{"Largest", std::vector<float>(3 * 65535, 0.0f), std::vector<float>(2 * 65535, 0.0f), {}};
    EXPECT_FALSE(encode3ds({largest}).empty()) << "65535 vertices fit";
}

TEST(Writer3ds, UnwritablePathFails) {
    ScratchFolder folder;
    EXPECT_FALSE(write3dsFile(folder.path + "/missing/dir/model.3ds", {square("A", 0)}));
    EXPECT_FALSE(std::filesystem::exists(folder.path + "/missing"));
}
