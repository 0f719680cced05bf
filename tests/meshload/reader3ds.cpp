// The 3DS reader on fixtures written by the test writer: geometry, objects, prefixes, capacity
// limits, and every kind of bad chunk.
#include "reader3ds.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

#include "boxtest.h"
#include "libstate.h"
#include "testmodel.h"
#include "write3ds.h"

using namespace write3ds;

namespace {

// Four vertices but only one triangle (0, 1, 2), shifted by offset along x, so vertex and face
// counts differ and meshes can be told apart by x.
Mesh square(const std::string& name, float offset) {
    Mesh m;
    m.name = name;
    m.vertices = {{offset, 0, 0}, {offset + 1, 0, 0}, {offset + 1, 1, 0}, {offset, 1, 0}};
    m.faces = {{0, 1, 2, 0}};
    m.coords = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    return m;
}

// The first count object starts, which the tests expect to end on the objfirstend marker.
std::vector<int> objfirsts(const obj_type* obj, int count) {
    return std::vector<int>(obj->objfirst, obj->objfirst + count);
}

}  // namespace

// The cube helper writes 8 vertices, 12 faces and 8 mapping coordinates as one object, so the
// start list is {0, end}.
TEST(Reader3ds, CubeOfOneObject) {
    ObjPtr obj = loadbytes(model({cube("Box01", 3)}));
    EXPECT_EQ(8, obj->nvertices);
    EXPECT_EQ(12, obj->npolygons);
    EXPECT_EQ(8, obj->ntextures);
    EXPECT_EQ((std::vector<int>{0, objfirstend}), objfirsts(obj.get(), 2));
    EXPECT_STREQ("Box01", obj->objname[0]);
    EXPECT_EQ(3.0f, obj->vertex[7].x);
    EXPECT_EQ(-3.0f, obj->vertex[6].x);
    EXPECT_EQ(3.0f, obj->vertex[6].z);
    EXPECT_EQ(1.0f, obj->mapcoord[3].u);
    EXPECT_EQ(3, obj->polygon[11].a);
    EXPECT_EQ(7, obj->polygon[11].b);
    EXPECT_EQ(5, obj->polygon[11].c);
    EXPECT_EQ(7, obj->polygon[11].flags);
}

// Face indices in the file are local to their mesh; the reader adds the vertices already read, so
// B's face (0, 1, 2) becomes (4, 5, 6), pointing at x = 10.
TEST(Reader3ds, FacesOfLaterMeshesAreOffsetToTheirOwnVertices) {
    ObjPtr obj = loadbytes(model({square("A", 0), square("B", 10)}));
    EXPECT_EQ(8, obj->nvertices);
    EXPECT_EQ(2, obj->npolygons);
    EXPECT_EQ(4, obj->polygon[1].a);
    EXPECT_EQ(5, obj->polygon[1].b);
    EXPECT_EQ(6, obj->polygon[1].c);
    EXPECT_EQ(10.0f, obj->vertex[obj->polygon[1].a].x);
    EXPECT_EQ((std::vector<int>{0, 1, objfirstend}), objfirsts(obj.get(), 3));
}

// objfirst holds each object's first polygon: A has one, so the light starts at 1 and, having no
// triangles, B starts at 1 too.
TEST(Reader3ds, ObjectWithoutMeshTakesASlotEndingWhereTheNextBegins) {
    Bytes light = object("Light01", chunk(idlight, f32(1) + f32(2) + f32(3)));
    ObjPtr obj = loadbytes(model(meshobject(square("A", 0)) + light + meshobject(square("B", 5))));
    EXPECT_EQ((std::vector<int>{0, 1, 1, objfirstend}), objfirsts(obj.get(), 4));
    EXPECT_STREQ("Light01", obj->objname[1]);
    EXPECT_STREQ("B", obj->objname[2]);
}

// Without an object chunk, the first start is already the end marker and every count stays 0.
TEST(Reader3ds, FileWithoutObjectBlock) {
    ObjPtr obj = loadbytes(model(chunk(idmaterial, chunk(idmaterialname, Bytes("mat\0", 4)))));
    EXPECT_EQ(objfirstend, obj->objfirst[0]);
    EXPECT_EQ(0, obj->nvertices);
    EXPECT_EQ(0, obj->npolygons);
}

// Only known chunks are entered: the material is skipped whole, vertex list included, so the four
// vertices are A's, starting at x = 0. The header-only material passes too.
TEST(Reader3ds, UnknownChunkIsSkippedWithItsChildren) {
    // A vertex list inside a material block must not be read.
    Bytes material = chunk(idmaterial, chunk(idmaterialname, Bytes("m\0", 2)) + vertexlist({{9, 9, 9}}));
    Bytes empty = chunk(idmaterial, "");
    ObjPtr obj = loadbytes(model(material + empty + meshobject(square("A", 0))));
    EXPECT_EQ(4, obj->nvertices);
    EXPECT_EQ(0.0f, obj->vertex[0].x);
}

// As traced from the cases: the name after the last backslash loses its last four characters, so
// a.3d and ab, shorter still, give an empty prefix; of the rest, leading blanks are skipped and
// the prefix ends at the first blank. A forward slash is no separator.
TEST(Reader3ds, PrefixIsTheFirstWordOfTheFileNameAfterTheLastBackslash) {
    struct Case {
        const char* path;
        const char* prefix;
    } cases[] = {
        {"C:\\models\\body1.3ds", "body1"},
        {"objects/warrior.3ds", "objects/warrior"},
        {"my body.3ds", "my"},
        {"dir\\  lead.3ds", "lead"},
        {"a.3d", ""},
        {"ab", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        ObjPtr obj = freshobj();
        setprefix(obj.get(), c.path);
        EXPECT_STREQ(c.prefix, obj->prefix) << "path " << c.path;
    }
}

// The read gives 0 for a file that is not there, yet the prefix already comes from the name.
TEST(Reader3ds, MissingFileGivesZeroAndNoCounts) {
    ObjPtr obj = freshobj();
    std::string path = backslashpath("absent.3ds");
    EXPECT_EQ(0, Load3DSobj(obj.get(), path.c_str()));
    EXPECT_EQ(0, obj->nvertices);
    EXPECT_EQ(0, obj->npolygons);
    EXPECT_EQ(0, obj->ntextures);
    EXPECT_STREQ("absent", obj->prefix) << "the prefix is set before the file is opened";
}

// Paths that are no regular file read as nothing and end. A folder opens for reading on Linux and
// reads as empty; on Windows it does not open, and the record is left as it was.
TEST(Reader3ds, DirectoriesAndEndlessDevicesReadAsNothing) {
    // Whether each path opens is asked of fopen first, so the expectation follows the platform:
    // opened, it reads as empty and gives 1 with the end marker first; not opened, it gives 0 and
    // objfirst[0] stays as freshobj left it.
    for (std::string path : {testing::TempDir(), std::string("/dev/zero")}) {
        FILE* file = std::fopen(path.c_str(), "rb");
        bool opens = file != nullptr;
        if (file) std::fclose(file);
        ObjPtr obj = freshobj();
        int untouched = obj->objfirst[0];
        EXPECT_EQ(opens ? 1 : 0, Load3DSobj(obj.get(), path.c_str())) << path;
        EXPECT_EQ(0, obj->nvertices) << path;
        EXPECT_EQ(0, obj->npolygons) << path;
        EXPECT_EQ(opens ? objfirstend : untouched, obj->objfirst[0]) << path;
    }
}

// A file read gives 1.
TEST(Reader3ds, ReadFileGivesOne) {
    std::string path = temppath("cube.3ds");
    writefile(path, model({cube("Box01", 1)}));
    ObjPtr obj = freshobj();
    EXPECT_EQ(1, Load3DSobj(obj.get(), path.c_str()));
    EXPECT_STREQ("Box01", obj->objname[0]);
}

// Bad chunks end the walk where they stand; what was read before them stays.
TEST(Reader3ds, BadChunksEndTheWalk) {
    // A comes before the bad chunk and B after it, so A's four vertices and single face are
    // expected and B is never reached.
    Bytes good = meshobject(square("A", 0));
    Bytes after = meshobject(square("B", 5));
    // A chunk length counts its six-byte header, so 0, 3 and 5 cannot cover it; a negative length,
    // INT32_MIN included, and one past the file's end stop the walk the same way.
    struct Case {
        const char* what;
        Bytes bad;
    } cases[] = {
        {"length 0", chunklength(idmaterial, 0, "")},
        {"length 5", chunklength(idmaterial, 5, "")},
        {"length 3, pointing back into its header", chunklength(idmaterial, 3, "")},
        {"negative length", chunklength(idmaterial, -100, "")},
        {"smallest negative length", chunklength(idmaterial, INT32_MIN, "")},
        {"length past the end of the file", chunklength(idmaterial, 0x7FFFFFFF, "")},
    };
    for (const Case& c : cases) {
        ObjPtr obj = loadbytes(model(good + c.bad + after));
        EXPECT_EQ(4, obj->nvertices) << c.what;
        EXPECT_EQ(1, obj->npolygons) << c.what;
        EXPECT_EQ((std::vector<int>{0, objfirstend}), objfirsts(obj.get(), 2)) << c.what;
    }
}

TEST(Reader3ds, HeaderCutShortEndsTheWalk) {
    for (size_t extra = 1; extra < 6; ++extra) {
        // Keeps 1 to 5 bytes of a six-byte chunk header after the square; the walk ends and A's
        // four vertices stand.
        Bytes cut = chunk(idvertices, u16(1) + f32(1) + f32(2) + f32(3)).substr(0, extra);
        ObjPtr obj = loadbytes(model({square("A", 0)}) + cut);
        EXPECT_EQ(4, obj->nvertices) << extra << " header bytes";
    }
}

// objname keeps 199 characters and its terminator: 198 and 199 stay whole, longer names are cut,
// and the rest of the name is still passed over, since B is read after it.
TEST(Reader3ds, LongObjectNameKeeps199CharactersAndTheWalkGoesOnAfterIt) {
    for (size_t length : {198u, 199u, 200u, 250u, 1000u}) {
        std::string name(length, 'n');
        name[0] = 'N';
        Mesh m = square(name, 0);
        ObjPtr obj = loadbytes(model({m, square("B", 5)}));
        std::string kept = name.substr(0, 199);
        EXPECT_EQ(kept, std::string(obj->objname[0])) << "name of " << length;
        EXPECT_STREQ("B", obj->objname[1]) << "name of " << length;
        EXPECT_EQ(8, obj->nvertices) << "name of " << length;
        EXPECT_EQ(2, obj->npolygons) << "name of " << length;
    }
}

TEST(Reader3ds, NameRunningToTheEndOfTheFile) {
    // The object chunk claims 100 bytes but the file ends after the name, without a terminating
    // zero; the name is kept and its slot opened, starting at polygon 1.
    Bytes bytes = model({square("A", 0)}) + chunklength(idobject, 100, "unterminated");
    ObjPtr obj = loadbytes(bytes);
    EXPECT_STREQ("unterminated", obj->objname[1]);
    EXPECT_EQ((std::vector<int>{0, 1, objfirstend}), objfirsts(obj.get(), 3));
}

// A list whose count claims more entries than the file holds keeps its count; what is missing
// reads as 0.
TEST(Reader3ds, ListsCutShortReadAsZero) {
    // Three vertices claimed: entry 0 is (1, 2, 3), entry 1 has x = 4 and two of y's four bytes,
    // and then the file ends.
    Bytes vertices = chunk(idvertices, u16(3) + f32(1) + f32(2) + f32(3) + f32(4) + f32(5).substr(0, 2));
    ObjPtr obj = loadbytes(model(object("A", chunk(idtrimesh, vertices))));
    EXPECT_EQ(3, obj->nvertices);
    EXPECT_EQ(4.0f, obj->vertex[1].x);
    float partial = 0;
    // The expected y is built from the two bytes read followed by two zero bytes.
    std::memcpy(&partial, (f32(5).substr(0, 2) + Bytes(2, '\0')).data(), 4);
    EXPECT_EQ(partial, obj->vertex[1].y) << "two bytes of y, two zero bytes";
    EXPECT_EQ(0.0f, obj->vertex[1].z);
    EXPECT_EQ(0.0f, obj->vertex[2].x);

    // Two faces claimed: face 0 is (1, 2, 3, 4); face 1 gets only a = 3, and b, c and flags read
    // 0.
    Bytes faces = chunk(idfaces, u16(2) + u16(1) + u16(2) + u16(3) + u16(4) + u16(3));
    obj = loadbytes(model(object("A", chunk(idtrimesh, vertexlist({{0, 0, 0}}) + faces))));
    EXPECT_EQ(2, obj->npolygons);
    EXPECT_EQ(3, obj->polygon[1].a);
    EXPECT_EQ(0, obj->polygon[1].b);
    EXPECT_EQ(0, obj->polygon[1].flags);

    // Four coordinates claimed but three floats given: coordinate 0 is (0.5, 0.25), coordinate 1
    // has u = 0.75 and v 0; the count stays 4 although the mesh has only two vertices.
    Bytes coords = chunk(idmapcoords, u16(4) + f32(0.5f) + f32(0.25f) + f32(0.75f));
    obj = loadbytes(model(object("A", chunk(idtrimesh, vertexlist({{0, 0, 0}, {1, 0, 0}}) + coords))));
    EXPECT_EQ(4, obj->ntextures);
    EXPECT_EQ(0.25f, obj->mapcoord[0].v);
    EXPECT_EQ(0.75f, obj->mapcoord[1].u);
    EXPECT_EQ(0.0f, obj->mapcoord[1].v);
}

// NaN and infinite coordinates read as 0, in a whole list and in one cut short by the end of the
// file; finite values beside them are kept.
TEST(Reader3ds, NonFiniteCoordinatesReadAsZero) {
    // A negative NaN is still NaN and reads as 0; 1e38 and −1e38 are finite and kept.
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const std::vector<Vec3> vertices = {{nan, 1, 2}, {3, inf, -inf}, {-nan, 4, -5}, {1e38f, -1e38f, 6}};
    const std::vector<Vec3> expected = {{0, 1, 2}, {3, 0, 0}, {0, 4, -5}, {1e38f, -1e38f, 6}};
    const Bytes file = model(object("A", chunk(idtrimesh, vertexlist(vertices))));
    // Without its last byte the list is read entry by entry; its last entry's z is then partial.
    for (size_t cut : {0, 1}) {
        ObjPtr obj = loadbytes(file.substr(0, file.size() - cut));
        ASSERT_EQ(4, obj->nvertices) << "cut " << cut;
        for (size_t i = 0; i < expected.size(); ++i) {
            const vertex_type& v = obj->vertex[i];
            Vec3 got = {v.x, v.y, i == 3 ? 6.0f : v.z};
            EXPECT_EQ(expected[i], got) << "cut " << cut << ", vertex " << i;
        }
    }
}

TEST(Reader3ds, CountOfAListCutShortReadsItsBytesThenZero) {
    // Seven bytes are the six-byte header and the count's low byte, 2; its missing high byte reads
    // 0, so A's 4 vertices plus 2 make 6.
    Bytes cut = chunk(idvertices, u16(2)).substr(0, 7);
    ObjPtr obj = loadbytes(model({square("A", 0)}) + cut);
    EXPECT_EQ(6, obj->nvertices) << "one count byte of 2 read, the second as 0";
}

// Coordinates belong to their own mesh's vertices: a mesh without a list leaves its corners at
// (0, 0) and the next mesh's coordinates stay with the next mesh's vertices.
TEST(Reader3ds, MappingCoordinatesStayWithTheirMesh) {
    // Only the mapped mesh has a list, so ntextures is 4, yet its coordinates land in slots 4 to
    // 7, its own vertex slots, and the bare meshes' slots stay (0, 0).
    Mesh bare = square("bare", 0);
    bare.coords.clear();
    Mesh mapped = square("mapped", 5);
    mapped.coords = {{0.1f, 0.2f}, {0.3f, 0.4f}, {0.5f, 0.6f}, {0.7f, 0.8f}};
    ObjPtr obj = loadbytes(model({bare, mapped, bare}));
    EXPECT_EQ(12, obj->nvertices);
    EXPECT_EQ(4, obj->ntextures);
    for (int i : {0, 1, 2, 3, 8, 9, 10, 11}) {
        EXPECT_EQ(0.0f, obj->mapcoord[i].u) << "slot " << i;
        EXPECT_EQ(0.0f, obj->mapcoord[i].v) << "slot " << i;
    }
    EXPECT_EQ(0.1f, obj->mapcoord[4].u);
    EXPECT_EQ(0.8f, obj->mapcoord[7].v);
}

TEST(Reader3ds, EveryMeshWithCoordinatesLoadsThemInFileOrder) {
    // Square, cube and square give 4 + 8 + 4 = 16 coordinates; B's start at slot 4 and C's at 12,
    // so slot 7 is the cube's coordinate 3 and slot 14 is C's (1, 1).
    ObjPtr obj = loadbytes(model({square("A", 0), cube("B", 2), square("C", 1)}));
    EXPECT_EQ(16, obj->ntextures);
    EXPECT_EQ(1.0f, obj->mapcoord[4 + 3].u);
    EXPECT_EQ(1.0f, obj->mapcoord[12 + 2].v);
}

// With one vertex read, corner index 65535 is clamped into the 64000 slots, landing on 63999,
// 63998 and 63997 for a, b and c; flags are stored as 65535, not as −1.
TEST(Reader3ds, CornerIndicesAreClampedToTheRecord) {
    ObjPtr obj = loadbytes(
        model(object("A", chunk(idtrimesh, vertexlist({{1, 1, 1}}) + facelist({{65535, 65535, 65535, 0xFFFF}})))));
    EXPECT_EQ(63999, obj->polygon[0].a);
    EXPECT_EQ(63998, obj->polygon[0].b);
    EXPECT_EQ(63997, obj->polygon[0].c);
    EXPECT_EQ(0xFFFF, obj->polygon[0].flags) << "flags are zero-extended";
    EXPECT_EQ(0.0f, obj->vertex[63999].x) << "slots never read stay zero";
}

// Two meshes of 40000 entries make 80000, past the 64000 capacity: the second mesh starts at slot
// 40000, its vertex 23998 fills slot 63998, and each later entry overwrites 63999, which ends with
// vertex 39999. Its face (30000, 1, 2) gets 40000 added: 70000 clamps to 63999, 1 becomes 40001.
TEST(Reader3ds, CountsStopAtCapacityAndTheLastSlotTakesTheLastEntries) {
    std::vector<Vec3> big(40000);
    std::vector<Face> faces(40000, Face{30000, 1, 2, 0});
    std::vector<Uv> coords(40000);
    for (size_t i = 0; i < big.size(); ++i) {
        big[i] = {static_cast<float>(i), 0, 0};
        coords[i] = {static_cast<float>(i), 0};
    }
    Mesh first{"A", big, faces, coords};
    Mesh second{"B", big, faces, coords};
    ObjPtr obj = loadbytes(model({first, second}));
    EXPECT_EQ(64000, obj->nvertices);
    EXPECT_EQ(64000, obj->npolygons);
    EXPECT_EQ(64000, obj->ntextures);
    EXPECT_EQ(23998.0f, obj->vertex[63998].x);
    EXPECT_EQ(39999.0f, obj->vertex[63999].x) << "the last vertex of the file";
    EXPECT_EQ(39999.0f, obj->mapcoord[63999].u);
    EXPECT_EQ(63999, obj->polygon[63999].a) << "30000 + 40000 clamped";
    EXPECT_EQ(40001, obj->polygon[63999].b);
    EXPECT_EQ((std::vector<int>{0, 40000, objfirstend}), objfirsts(obj.get(), 3));
}

// 205 one-face squares: slots 0 to 197 keep the first 198 objects, and slot 198 is taken by each
// later one, ending with o204, whose first polygon is 204; slot 199 keeps the end marker.
TEST(Reader3ds, ObjectsPastThe199thReuseTheLastSlot) {
    Bytes content;
    for (int i = 0; i < 205; ++i) {
        std::string name = "o";
        name += std::to_string(i);
        content += meshobject(square(name, 0));
    }
    ObjPtr obj = loadbytes(model(content));
    EXPECT_STREQ("o197", obj->objname[197]);
    EXPECT_STREQ("o204", obj->objname[198]);
    EXPECT_EQ(204, obj->objfirst[198]);
    EXPECT_EQ(objfirstend, obj->objfirst[199]);
    EXPECT_EQ(205, obj->npolygons);
}

// read3ds takes the file's bytes from memory; the whole vertex and polygon arrays must match a
// read from a file byte for byte.
TEST(Reader3ds, ReadsFromMemoryAsFromAFile) {
    Bytes bytes = model({cube("Box01", 3), square("B", 1)});
    ObjPtr obj = freshobj();
    read3ds(obj.get(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    ObjPtr fromfile = loadbytes(bytes);
    EXPECT_EQ(fromfile->nvertices, obj->nvertices);
    EXPECT_EQ(fromfile->npolygons, obj->npolygons);
    EXPECT_EQ(0, std::memcmp(fromfile->vertex, obj->vertex, sizeof obj->vertex));
    EXPECT_EQ(0, std::memcmp(fromfile->polygon, obj->polygon, sizeof obj->polygon));
}

using ReaderMessages = BoxTest;

// msgobjet shows three boxes in turn, each closed by one queued Enter, with each count written in
// decimal.
TEST_F(ReaderMessages, MsgobjetShowsTheThreeCounts) {
    ObjPtr obj = freshobj();
    obj->nvertices = 8;
    obj->npolygons = 12;
    obj->ntextures = 64000;
    answerBoxesWith({VK_RETURN, VK_RETURN, VK_RETURN});
    msgobjet(obj.get());
    std::vector<SeenBox> boxes = takeBoxes();
    ASSERT_EQ(3u, boxes.size());
    const char* captions[] = {"nbre vertices", "nbre polygons", "nbre textures"};
    const char* texts[] = {"8", "12", "64000"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(captions[i], boxes[i].caption);
        EXPECT_EQ(texts[i], boxes[i].text);
        EXPECT_EQ(UINT(MB_OK), boxes[i].type);
    }
    EXPECT_EQ(0u, boxAnswersLeft());
}

// With ::test at 1, setprefix shows the whole name without its extension, while the prefix keeps
// only its first word; test goes back to 0 before the checks, so later calls show no box.
TEST_F(ReaderMessages, PrefixNoticeShowsTheWholeNameWithoutExtension) {
    ::test = 1;
    ObjPtr obj = freshobj();
    answerBoxesWith({VK_RETURN});
    setprefix(obj.get(), "C:\\models\\my body.3ds");
    ::test = 0;
    std::vector<SeenBox> boxes = takeBoxes();
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ("prefix$=my body", boxes[0].text);
    EXPECT_STREQ("my", obj->prefix);
}
