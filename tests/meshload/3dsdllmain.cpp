// The exported entry points, called through the shared library as the program calls them:
// between glNewList and glEndList.
#include "meshload.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "boxtest.h"
#include "glcapture.h"
#include "write3ds.h"

using namespace write3ds;

namespace {

class EntryPoints : public testing::Test {
protected:
    void SetUp() override {
        std::string why;
        if (!glready(why)) FAIL() << why;
    }
    void TearDown() override { load3DSsize(temppath("none.3ds").c_str(), "", "", 0); }

    // Compiles the call into a list, checks its result and captures what the list draws.
    Capture compile(const std::function<int()>& call) {
        int result = 0;
        GLuint list = compilelist([&] { result = call(); });
        EXPECT_EQ(1, result);
        Capture c = replay(list);
        glDeleteLists(list, 1);
        return c;
    }

    std::string cubefile(const std::string& name, float s) {
        std::string path = temppath(name);
        writefile(path, model({cube("Box01", s)}));
        return path;
    }
};

float largestx(const Capture& c) {
    float m = 0;
    for (const CapturedVertex& v : c.vertices) m = std::fmax(m, std::fabs(v.x));
    return m;
}

}  // namespace

TEST_F(EntryPoints, SizeStaysInForceForLaterLoads) {
    std::string small = cubefile("small.3ds", 3), large = cubefile("large.3ds", 60);
    Capture first = compile([&] { return load3DSsize(small.c_str(), "", "", 150); });
    Capture second = compile([&] { return load3DS(large.c_str(), "", ""); });
    Capture third = compile([&] { return load3DS(small.c_str(), "", ""); });
    EXPECT_NEAR(150.0f, largestx(first), 0.01f);
    EXPECT_NEAR(150.0f, largestx(second), 0.01f) << "load3DS after load3DSsize 150";
    EXPECT_NEAR(150.0f, largestx(third), 0.01f);
}

TEST_F(EntryPoints, Size0TurnsScalingOffForLaterLoads) {
    std::string small = cubefile("small.3ds", 3), large = cubefile("large.3ds", 60);
    compile([&] { return load3DSsize(small.c_str(), "", "", 150); });
    Capture zero = compile([&] { return load3DSsize(small.c_str(), "", "", 0); });
    Capture later = compile([&] { return load3DS(large.c_str(), "", ""); });
    EXPECT_EQ(3.0f, largestx(zero));
    EXPECT_EQ(60.0f, largestx(later));
}

TEST_F(EntryPoints, BareLoadIgnoresSize) {
    std::string small = cubefile("small.3ds", 3);
    compile([&] { return load3DSsize(small.c_str(), "", "", 150); });
    Capture bare = compile([&] { return load3DS2(small.c_str()); });
    EXPECT_EQ(12, bare.triangles);
    EXPECT_EQ(3.0f, largestx(bare));
    EXPECT_EQ(-3.0f, bare.vertices[0].u) << "the x of the first corner as its u";
}

TEST_F(EntryPoints, MissingFileReturnsOneAndDrawsNothing) {
    std::string missing = temppath("missing.3ds");
    for (auto call : {std::function<int()>([&] { return load3DS(missing.c_str(), "", ""); }),
                      std::function<int()>([&] { return load3DSsize(missing.c_str(), "", "", 150); }),
                      std::function<int()>([&] { return load3DS2(missing.c_str()); })}) {
        Capture c = compile(call);
        EXPECT_EQ(GLenum(GL_NO_ERROR), c.error) << "the batch is opened and closed";
        EXPECT_EQ(0, c.triangles);
    }
}

TEST_F(EntryPoints, NullTextsReadAsEmpty) {
    Capture c = compile([&] { return load3DS(nullptr, nullptr, nullptr); });
    EXPECT_EQ(0, c.triangles);
}

TEST_F(EntryPoints, CubeDrawsItsTwelveTriangles) {
    std::string path = cubefile("cube.3ds", 1);
    Capture c = compile([&] { return load3DS(path.c_str(), "", ""); });
    EXPECT_EQ(GLenum(GL_NO_ERROR), c.error);
    EXPECT_EQ(12, c.triangles);
}

TEST(Exports, OnlyThePlainNamesAndDllClassAreVisible) {
    HMODULE library = LoadLibraryA(MESHLOAD_LIBRARY);
    ASSERT_NE(nullptr, library) << "error " << GetLastError();
    for (const char* name : {"load3DS", "load3DSsize", "load3DS1", "load3DS2", "testload3DS", "load3DStriangles",
                             "_ZN8DllClassC1Ev", "_ZN8DllClassD0Ev", "_ZTV8DllClass"}) {
        EXPECT_NE(nullptr, GetProcAddress(library, name)) << name << " is not exported";
    }
    for (const char* name : {"Load3DSobj", "_Z10Load3DSobjP8obj_typePKc", "_Z7drawobjPK8obj_typePKcS3_",
                             "_Z8msgobjetPK8obj_type", "size", "test", "test1", "icbuffer", "cbuffer$"}) {
        EXPECT_EQ(nullptr, GetProcAddress(library, name)) << name << " is exported";
    }
    FreeLibrary(library);
}

namespace {

struct Box {
    const char* caption;
    std::string text;
};

void expectboxes(const std::vector<Box>& expected, const std::vector<SeenBox>& shown) {
    ASSERT_EQ(expected.size(), shown.size()) << "boxes shown";
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(expected[i].caption, shown[i].caption) << "box " << i + 1;
        EXPECT_EQ(expected[i].text, shown[i].text) << "box " << i + 1;
        EXPECT_FALSE(shown[i].owned) << "box " << i + 1;
    }
}

// A model file whose name gives the prefix body1.
std::string body1file(const std::vector<Mesh>& meshes) {
    std::string path = backslashpath("body1.3ds");
    writefile(path, model(meshes));
    return path;
}

Mesh onetriangle(const std::string& name) {
    return Mesh{name, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2, 0}}, {{0, 0}, {1, 0}, {0, 1}}};
}

}  // namespace

using MessageMode = BoxTest;

TEST_F(MessageMode, TestLoadShowsThePrefixTheObjectsAndTheThreeCounts) {
    std::string path = body1file({cube("Box01", 1)});
    answerBoxesWith({VK_RETURN, VK_RETURN, VK_RETURN, VK_RETURN, VK_RETURN});
    EXPECT_EQ(1, testload3DS(path.c_str()));
    std::vector<SeenBox> shown = takeBoxes();
    expectboxes({{"notice", "prefix$=body1"},
                 {"confirm", "objet$=Box01"},
                 {"nbre vertices", "8"},
                 {"nbre polygons", "12"},
                 {"nbre textures", "8"}},
                shown);
    for (size_t i = 2; i < shown.size(); ++i) EXPECT_EQ(UINT(MB_OK), shown[i].type) << "box " << i + 1;
    EXPECT_EQ(0u, boxAnswersLeft());
}

TEST_F(MessageMode, DecliningAnObjectSilencesTheRestOfTheRead) {
    std::string path = body1file({onetriangle("A"), onetriangle("B"), onetriangle("C")});
    answerBoxesWith({VK_RETURN, WORD('N'), VK_RETURN, VK_RETURN, VK_RETURN});
    testload3DS(path.c_str());
    expectboxes({{"notice", "prefix$=body1"},
                 {"confirm", "objet$=A"},
                 {"nbre vertices", "9"},
                 {"nbre polygons", "3"},
                 {"nbre textures", "9"}},
                takeBoxes());
    EXPECT_EQ(0u, boxAnswersLeft());
}

TEST_F(MessageMode, MissingFileStillShowsThePrefixAndZeroCounts) {
    std::string path = backslashpath("gone.3ds");
    answerBoxesWith({VK_RETURN, VK_RETURN, VK_RETURN, VK_RETURN});
    testload3DS(path.c_str());
    expectboxes({{"notice", "prefix$=gone"}, {"nbre vertices", "0"}, {"nbre polygons", "0"}, {"nbre textures", "0"}},
                takeBoxes());
    EXPECT_EQ(0u, boxAnswersLeft());
}

TEST_F(MessageMode, MessageLoadDescribesTheTextureLookups) {
    std::string why;
    ASSERT_TRUE(glready(why)) << why;
    maketexture(5);
    maketexture(7);
    std::string path = body1file({onetriangle("Box01"), onetriangle("Sphere01")});
    const std::string list = "body1Box01 5 Sphere01 7";
    answerBoxesWith(
        {VK_RETURN, VK_RETURN, VK_RETURN, VK_RETURN, VK_RETURN, VK_RETURN, VK_RETURN, VK_RETURN, VK_RETURN});
    GLuint compiled = compilelist([&] { load3DS1(path.c_str(), list.c_str(), ""); });
    expectboxes({{"notice", "prefix$=body1"},
                 {"confirm", "objet$=Box01"},
                 {"confirm", "objet$=Sphere01"},
                 {"notice", "obj$=Box01 textlist$=" + list},
                 {"confirm", "obj$=body1Box01 textlist$=" + list},
                 {"notice", "bindtext=body1Box01 itext=5"},
                 {"confirm", "obj$=body1Sphere01 textlist$=" + list},
                 {"confirm", "obj$= textlist$=" + list},
                 {"notice", "bindtext= itext=0"}},
                takeBoxes());
    EXPECT_EQ(0u, boxAnswersLeft());
    Capture c = replay(compiled);
    glDeleteLists(compiled, 1);
    ASSERT_EQ(6u, c.vertices.size());
    EXPECT_EQ(5.0f, c.vertices[0].texture);
    EXPECT_EQ(5.0f, c.vertices[3].texture) << "the empty default name binds nothing";
}

TEST_F(MessageMode, DecliningTheFirstLookupSilencesTheOthersButNotItsBinding) {
    std::string why;
    ASSERT_TRUE(glready(why)) << why;
    std::string path = body1file({onetriangle("Box01"), onetriangle("Sphere01")});
    const std::string list = "body1Box01 5 Sphere01 7";
    answerBoxesWith({VK_RETURN, VK_RETURN, VK_RETURN, VK_RETURN, WORD('N'), VK_RETURN});
    GLuint compiled = compilelist([&] { load3DS1(path.c_str(), list.c_str(), ""); });
    glDeleteLists(compiled, 1);
    expectboxes({{"notice", "prefix$=body1"},
                 {"confirm", "objet$=Box01"},
                 {"confirm", "objet$=Sphere01"},
                 {"notice", "obj$=Box01 textlist$=" + list},
                 {"confirm", "obj$=body1Box01 textlist$=" + list},
                 {"notice", "bindtext=body1Box01 itext=5"}},
                takeBoxes());
    EXPECT_EQ(0u, boxAnswersLeft());
}

TEST_F(MessageMode, SilentEntryPointsShowNothing) {
    std::string why;
    ASSERT_TRUE(glready(why)) << why;
    std::string path = body1file({onetriangle("Box01")});
    GLuint compiled = compilelist([&] {
        load3DS(path.c_str(), "body1Box01 5", "");
        load3DSsize(path.c_str(), "body1Box01 5", "", 0);
        load3DS2(path.c_str());
    });
    glDeleteLists(compiled, 1);
    EXPECT_TRUE(takeBoxes().empty());
}
