// load3DStriangles, through the shared library: the triangles it hands over are the ones load3DS
// draws, corner for corner, and the size of the drawing entry points stays as it was.
#include "meshload.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "glcapture.h"
#include "write3ds.h"

using namespace write3ds;

namespace {

// Every corner handed over, with its triangle's normal and its own coordinates.
void collect(void* context, const float corners[9], const float normal[3], const float uv[6]) {
    // context is the vector the caller handed to load3DStriangles; each call appends the
    // triangle's three corners with its one normal, and texture 0 because no texture is handed
    // over.
    auto& out = *static_cast<std::vector<CapturedVertex>*>(context);
    for (int k = 0; k < 3; ++k)
        out.push_back({corners[3 * k], corners[3 * k + 1], corners[3 * k + 2], normal[0], normal[1], normal[2],
                       uv[2 * k], uv[2 * k + 1], 0});
}

// Records call into a display list, replays and captures it, then deletes the list.
Capture drawn(const std::function<void()>& call) {
    GLuint list = compilelist(call);
    Capture c = replay(list);
    glDeleteLists(list, 1);
    return c;
}

// Box01's u values are mapped to u·0.5 + 0.25, so coordinates no longer repeat positions and a
// corner paired with the wrong coordinate shows; Box02 at half-side 60 sets the scale r for size
// 150.
class MeshTriangles : public testing::Test {
protected:
    void SetUp() override {
        std::string why;
        if (!glready(why)) FAIL() << why;
        Mesh skewed = cube("Box01", 3);
        for (Uv& uv : skewed.coords) uv[0] = uv[0] * 0.5f + 0.25f;
        writefile(path, model({skewed, cube("Box02", 60)}));
    }
    // Sets the kept drawing size back to 0 with a path that does not exist, so no size carries
    // into later tests.
    void TearDown() override { load3DSsize(temppath("none.3ds").c_str(), "", "", 0); }
    std::string path = temppath("triangles.3ds");
};

}  // namespace

TEST_F(MeshTriangles, HandsOverWhatTheDrawingEmits) {
    // Both in file units and scaled, every handed corner must equal the drawn one exactly, in the
    // same order.
    for (int size : {0, 150}) {
        Capture c = drawn([&] { load3DSsize(path.c_str(), "", "", size); });
        std::vector<CapturedVertex> handed;
        EXPECT_EQ(1, load3DStriangles(path.c_str(), size, collect, &handed));
        ASSERT_EQ(c.vertices.size(), handed.size()) << "size " << size;
        // Two cubes of 12 triangles each: 24 triangles of three corners.
        ASSERT_EQ(handed.size(), 24u * 3) << "two cubes";
        for (size_t i = 0; i < handed.size(); ++i) {
            const CapturedVertex &d = c.vertices[i], &h = handed[i];
            std::string where = "size " + std::to_string(size) + ", corner " + std::to_string(i);
            EXPECT_EQ(d.x, h.x) << where;
            EXPECT_EQ(d.y, h.y) << where;
            EXPECT_EQ(d.z, h.z) << where;
            EXPECT_EQ(d.nx, h.nx) << where;
            EXPECT_EQ(d.ny, h.ny) << where;
            EXPECT_EQ(d.nz, h.nz) << where;
            EXPECT_EQ(d.u, h.u) << where;
            EXPECT_EQ(d.v, h.v) << where;
        }
    }
}

// load3DSsize at 0 sets the kept drawing size; load3DStriangles at 150 afterwards must not change
// it, so load3DS still draws Box02's largest x as 60.
TEST_F(MeshTriangles, LeavesTheSizeOfTheDrawingAlone) {
    drawn([&] { load3DSsize(path.c_str(), "", "", 0); });
    std::vector<CapturedVertex> handed;
    load3DStriangles(path.c_str(), 150, collect, &handed);
    Capture later = drawn([&] { load3DS(path.c_str(), "", ""); });
    float largest = 0;
    for (const CapturedVertex& v : later.vertices) largest = std::fmax(largest, std::fabs(v.x));
    EXPECT_EQ(60.0f, largest) << "load3DS after load3DStriangles at 150 still draws file units";
}

// A missing file and a null path both give 0 without calling the receiver; a null receiver still
// reads the file and gives 1.
TEST_F(MeshTriangles, MissingFileGivesZeroAndNoTriangle) {
    std::vector<CapturedVertex> handed;
    EXPECT_EQ(0, load3DStriangles(temppath("missing.3ds").c_str(), 150, collect, &handed));
    EXPECT_EQ(0, load3DStriangles(nullptr, 150, collect, &handed));
    EXPECT_TRUE(handed.empty());
    EXPECT_EQ(1, load3DStriangles(path.c_str(), 150, nullptr, nullptr)) << "no receiver: read and dropped";
}
