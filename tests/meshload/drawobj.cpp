// Model drawing on real GL: records are drawn into a display list, which is replayed and
// captured vertex by vertex.
#include "drawobj.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "glcapture.h"
#include "libstate.h"
#include "testmodel.h"
#include "write3ds.h"

using namespace write3ds;

namespace {

// Each test starts with a GL context and the library globals test and size at 0, so no test leaves
// its size or message flag behind for the next one.
class DrawObj : public testing::Test {
protected:
    // FAIL rather than skip: without a GL context the drawing tests cannot run, and they should
    // not pass silently.
    void SetUp() override {
        std::string why;
        if (!glready(why)) FAIL() << why;
        ::test = 0;
        ::size = 0;
    }
    void TearDown() override { ::size = 0; }

    // Compiles drawobj into a display list, replays it with texture bound already bound, and
    // returns what the replay captured; the list is deleted so cases in a loop do not pile up
    // lists.
    Capture draw(const obj_type* obj, const char* textlist = "", const char* defaultname = "", GLuint bound = 0) {
        GLuint list = compilelist([&] { drawobj(obj, textlist, defaultname); });
        Capture c = replay(list, bound);
        glDeleteLists(list, 1);
        return c;
    }
};

// One face (0, 1, 2) with flags 0, and three different mapping coordinates, so each drawn corner
// can be told apart by u and v.
Mesh triangle(const std::string& name, Vec3 a, Vec3 b, Vec3 c) {
    return Mesh{name, {a, b, c}, {{0, 1, 2, 0}}, {{0.25f, 0.5f}, {0.75f, 0.5f}, {0.5f, 1.0f}}};
}

// The textures each triangle was drawn with.
std::vector<int> texturesbytriangle(const Capture& c) {
    // Captured vertices come three per triangle, so the texture of each triangle's first corner
    // stands for the whole triangle.
    std::vector<int> out;
    for (size_t i = 0; i < c.vertices.size(); i += 3) out.push_back(static_cast<int>(c.vertices[i].texture));
    return out;
}

}  // namespace

// The expected scale is size divided by a running r that starts at 0.001 and, at each coordinate
// whose magnitude exceeds r, moves halfway to it; a size of 0 or below gives 1. With no vertices r
// stays 0.001, so 150 gives 150000.
TEST_F(DrawObj, SizeScalesByTheRunningHalfWayMaximum) {
    struct Case {
        const char* what;
        std::vector<Vec3> vertices;
        int size;
        float scale;
    } cases[] = {
        // r: 0.001 -> 0.0005 + 2 = 2.0005, then 0 and 0 leave it: 100 / 2.0005.
        {"one vertex", {{4, 0, 0}}, 100, 100.0f / 2.0005f},
        // r: 0.001 -> 1.0005 -> 1.50025 -> 1.750125, then |-1| stays below.
        {"order matters", {{2, 2, 2}, {-1, 0, 0}}, 10, 10.0f / 1.750125f},
        {"size 0 keeps file units", {{4, 0, 0}}, 0, 1.0f},
        {"negative size keeps file units", {{4, 0, 0}}, -5, 1.0f},
        {"no vertices", {}, 150, 150.0f / 0.001f},
    };
    for (const Case& c : cases) {
        ObjPtr obj = freshobj();
        // freshobj gives a zeroed record, so only the vertex count and the listed slots need
        // setting.
        obj->nvertices = static_cast<int>(c.vertices.size());
        for (size_t i = 0; i < c.vertices.size(); ++i)
            obj->vertex[i] = {c.vertices[i][0], c.vertices[i][1], c.vertices[i][2]};
        EXPECT_FLOAT_EQ(c.scale, drawscale(obj.get(), c.size)) << c.what;
    }
}

// Every coordinate of this cube has magnitude 3, so after its 24 coordinates r is within 3/2^24 of
// 3; the scale is 50 to within 0.001 and every corner lands at about ±150.
TEST_F(DrawObj, Size150EnlargesAModelWithin3AboutFiftyFold) {
    ObjPtr obj = loadbytes(model({cube("Box01", 3)}));
    ::size = 150;
    Capture c = draw(obj.get());
    ASSERT_EQ(GLenum(GL_NO_ERROR), c.error);
    ASSERT_EQ(36u, c.vertices.size());
    float scale = drawscale(obj.get(), 150);
    EXPECT_NEAR(50.0f, scale, 0.001f);
    for (const CapturedVertex& v : c.vertices) {
        EXPECT_NEAR(150.0f, std::fabs(v.x), 0.01f);
        EXPECT_NEAR(150.0f, std::fabs(v.z), 0.01f);
    }
    // Compared exactly: the drawn coordinate is the file value times the same float drawscale
    // returns.
    EXPECT_EQ(3.0f * scale, c.vertices[1].y) << "corner 2 of the first face is (-3, 3, -3)";
}

// The NaN and infinite coordinates read as 0, so r is still about 3 and the scale about 50; a
// non-finite value reaching the scale would make drawn coordinates non-finite.
TEST_F(DrawObj, NonFiniteCoordinateLeavesTheScaledModelFinite) {
    Mesh m = cube("Box01", 3);
    m.vertices[2][0] = std::nanf("");
    m.vertices[5][1] = INFINITY;
    ObjPtr obj = loadbytes(model({m}));
    ::size = 150;
    Capture c = draw(obj.get());
    ASSERT_EQ(36u, c.vertices.size());
    EXPECT_NEAR(50.0f, drawscale(obj.get(), 150), 0.001f);
    int atZero = 0;
    for (const CapturedVertex& v : c.vertices) {
        ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
        // In a cube of ±3 scaled by 50, only a coordinate read as 0 can be drawn as 0, so this
        // counts the corners of the two replaced vertices.
        atZero += v.x == 0.0f || v.y == 0.0f;
    }
    EXPECT_GT(atZero, 0) << "the two coordinates read as 0";
}

// SetUp leaves size at 0, so the scale is 1 and every y is exactly ±3.
TEST_F(DrawObj, Size0DrawsInFileUnits) {
    ObjPtr obj = loadbytes(model({cube("Box01", 3)}));
    Capture c = draw(obj.get());
    ASSERT_EQ(36u, c.vertices.size());
    for (const CapturedVertex& v : c.vertices) EXPECT_EQ(3.0f, std::fabs(v.y));
}

// The normal is (b − a) × (c − a) in file units, neither normalised nor scaled, even at size 150;
// for U, (0,0,2) × (0,5,0) = (0·0 − 2·5, 2·0 − 0·0, 0·5 − 0·0) = (−10, 0, 0). A degenerate
// triangle gives the zero vector.
TEST_F(DrawObj, EachTriangleHasItsUnnormalisedFaceNormal) {
    ObjPtr obj =
        loadbytes(model({triangle("T", {1, 1, 1}, {4, 1, 1}, {1, 3, 1}), triangle("U", {0, 0, 0}, {0, 0, 2}, {0, 5, 0}),
                         triangle("D", {1, 2, 3}, {1, 2, 3}, {7, 8, 9})}));
    ::size = 150;
    Capture c = draw(obj.get());
    ASSERT_EQ(9u, c.vertices.size());
    struct Expected {
        const char* what;
        float nx, ny, nz;
    } expected[] = {{"(3,0,0) x (0,2,0), in file units", 0, 0, 6},
                    {"(0,0,2) x (0,5,0)", -10, 0, 0},
                    {"two equal corners", 0, 0, 0}};
    for (int t = 0; t < 3; ++t) {
        for (int k = 0; k < 3; ++k) {
            // All three corners of a triangle carry the same normal.
            const CapturedVertex& v = c.vertices[3 * t + k];
            EXPECT_EQ(expected[t].nx, v.nx) << expected[t].what;
            EXPECT_EQ(expected[t].ny, v.ny) << expected[t].what;
            EXPECT_EQ(expected[t].nz, v.nz) << expected[t].what;
        }
    }
}

// Each corner takes u and v of its own vertex index; at size 0 corner 1 is vertex (4, 1, 1)
// unscaled.
TEST_F(DrawObj, CornersTakeTheCoordinatesOfTheirVertex) {
    ObjPtr obj = loadbytes(model({triangle("T", {1, 1, 1}, {4, 1, 1}, {1, 3, 1})}));
    Capture c = draw(obj.get());
    ASSERT_EQ(3u, c.vertices.size());
    EXPECT_EQ(0.25f, c.vertices[0].u);
    EXPECT_EQ(0.75f, c.vertices[1].u);
    EXPECT_EQ(1.0f, c.vertices[2].v);
    EXPECT_EQ(4.0f, c.vertices[1].x);
}

// Index 40 lies inside the record but past the two vertices read, and 65535 is clamped onto the
// last slots; neither kind of slot was written, so those corners draw at position 0 and coordinate
// 0.
TEST_F(DrawObj, CornersPastTheVerticesReadAreTheZeroVertex) {
    Bytes mesh = chunk(idtrimesh, vertexlist({{1, 1, 1}, {2, 1, 1}}) + mapcoordlist({{0.5f, 0.5f}, {1, 1}}) +
                                      facelist({{0, 1, 40, 0}, {65535, 65535, 65535, 0}}));
    ObjPtr obj = loadbytes(model(object("A", mesh)));
    Capture c = draw(obj.get());
    ASSERT_EQ(GLenum(GL_NO_ERROR), c.error);
    // Two faces, six corners; only corner 1 reaches a vertex read, (2, 1, 1).
    ASSERT_EQ(6u, c.vertices.size());
    EXPECT_EQ(2.0f, c.vertices[1].x);
    for (int i : {2, 3, 4, 5}) {
        EXPECT_EQ(0.0f, c.vertices[i].x) << "corner " << i;
        EXPECT_EQ(0.0f, c.vertices[i].u) << "corner " << i;
    }
}

// The bare mesh has no coordinate list, so its corners read the unwritten slots 0 to 2; the mapped
// mesh's coordinates stay on its own vertices 3 to 5.
TEST_F(DrawObj, MeshWithoutCoordinatesDrawsAtZeroCoordinates) {
    Mesh bare = triangle("bare", {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    bare.coords.clear();
    Mesh mapped = triangle("mapped", {0, 0, 1}, {1, 0, 1}, {0, 1, 1});
    ObjPtr obj = loadbytes(model({bare, mapped}));
    Capture c = draw(obj.get());
    ASSERT_EQ(6u, c.vertices.size());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(0.0f, c.vertices[i].u) << "corner " << i;
    EXPECT_EQ(0.25f, c.vertices[3].u);
    EXPECT_EQ(0.75f, c.vertices[4].u);
}

// Textures chosen at object boundaries, by prefix + object name, else by the default name.
TEST_F(DrawObj, TextureListLookups) {
    // Texture objects 5, 7 and 9 exist so binding them is valid; 9 is bound before each replay and
    // stands for the caller's texture.
    for (GLuint id : {5u, 7u, 9u}) maketexture(id);
    Bytes file = model(
        {triangle("Box01", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}), triangle("Sphere01", {0, 0, 0}, {1, 0, 0}, {0, 1, 0})});
    // Each case gives the list, the default name, and the texture expected on Box01's triangle and
    // then on Sphere01's.
    struct Case {
        const char* what;
        const char* list;
        const char* defaultname;
        std::vector<int> textures;
    } cases[] = {
        {"found, then the empty default matches at the end of the list without binding",
         "body1Box01 5 Sphere01 7",
         "",
         {5, 5}},
        {"found, then the default name", "body1Box01 5 Sphere01 7", "Sphere01", {5, 7}},
        {"neither name nor default found: the caller's texture stays", "Box01 5 Sphere01 7", "Cone", {9, 9}},
        {"empty list and empty default name, as the program passes them", "", "", {9, 9}},
        {"blanks between words", "  Sphere01  7   body1Box01   5  ", "nothing", {5, 5}},
        {"an id that is not a number binds nothing", "body1Box01 abc body1Sphere01 7", "", {9, 7}},
        {"a list cut after the name", "body1Sphere01 7 body1Box01", "", {9, 7}},
        {"id 0 binds nothing", "body1Box01 0 body1Sphere01 5", "", {9, 5}},
        {"the id is its own word: a lone tab is a word and reads 0", "body1Box01 \t 5 body1Sphere01 7", "", {9, 9}},
    };
    for (const Case& c : cases) {
        // Reloaded each case under the name body1.3ds, which makes the record's prefix body1, the
        // first half of every lookup key.
        ObjPtr obj = loadbytes(file, "body1.3ds");
        Capture capture = draw(obj.get(), c.list, c.defaultname, 9);
        EXPECT_EQ(GLenum(GL_NO_ERROR), capture.error) << c.what;
        EXPECT_EQ(c.textures, texturesbytriangle(capture)) << c.what;
    }
}

// The light object emits no triangle, so its lookup mEmpty is never made and 3 is never bound; mB
// and the default none are not in the list, so B keeps A's texture 5.
TEST_F(DrawObj, ObjectWithoutTrianglesHasNoLookupOfItsOwn) {
    maketexture(3);
    maketexture(5);
    Bytes light = object("Empty", chunk(idlight, f32(0) + f32(0) + f32(0)));
    Bytes file = model(meshobject(triangle("A", {0, 0, 0}, {1, 0, 0}, {0, 1, 0})) + light +
                       meshobject(triangle("B", {0, 0, 0}, {1, 0, 0}, {0, 1, 0})));
    ObjPtr obj = loadbytes(file, "m.3ds");
    Capture c = draw(obj.get(), "mEmpty 3 mA 5", "none");
    EXPECT_EQ((std::vector<int>{5, 5}), texturesbytriangle(c)) << "B keeps A's texture; Empty's is never bound";
}

TEST_F(DrawObj, EmptyModelDrawsNothing) {
    ObjPtr obj = freshobj();
    // objfirst[0] is the end marker, so the record holds no object and nothing is drawn.
    obj->objfirst[0] = objfirstend;
    Capture c = draw(obj.get());
    EXPECT_EQ(GLenum(GL_NO_ERROR), c.error);
    EXPECT_EQ(0, c.triangles);
}

// drawobj2 ignores size 150 and the texture list: positions stay in file units and each corner's x
// and y become its u and v, as corner 2 (7, 8, 10) shows.
TEST_F(DrawObj, BareVariantDrawsFileUnitsWithPositionsAsCoordinates) {
    maketexture(5);
    ObjPtr obj = loadbytes(model({triangle("Box01", {1, 2, 3}, {4, 5, 6}, {7, 8, 10})}), "body1.3ds");
    ::size = 150;
    GLuint list = compilelist([&] { drawobj2(obj.get()); });
    Capture c = replay(list, 5);
    glDeleteLists(list, 1);
    ASSERT_EQ(GLenum(GL_NO_ERROR), c.error);
    ASSERT_EQ(3u, c.vertices.size());
    EXPECT_EQ(4.0f, c.vertices[1].x);
    EXPECT_EQ(10.0f, c.vertices[2].z);
    EXPECT_EQ(7.0f, c.vertices[2].u);
    EXPECT_EQ(8.0f, c.vertices[2].v);
    // Texture 5 was bound by replay before the list ran, and drawobj2 changes no binding.
    EXPECT_EQ(5.0f, c.vertices[0].texture) << "nothing bound";
}
