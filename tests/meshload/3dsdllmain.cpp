// The exported entry points, called through the shared library as the program calls them:
// between glNewList and glEndList.
#include "meshload.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "glcapture.h"
#include "write3ds.h"

using namespace write3ds;

namespace {

class EntryPoints : public testing::Test {
protected:
    void SetUp() override
    {
        std::string why;
        if (!glready(why)) FAIL() << why;
    }
    void TearDown() override { load3DSsize(temppath("none.3ds").c_str(), "", "", 0); }

    // Compiles the call into a list, checks its result and captures what the list draws.
    Capture compile(const std::function<int()>& call)
    {
        int result = 0;
        GLuint list = compilelist([&] { result = call(); });
        EXPECT_EQ(1, result);
        Capture c = replay(list);
        glDeleteLists(list, 1);
        return c;
    }

    std::string cubefile(const std::string& name, float s)
    {
        std::string path = temppath(name);
        writefile(path, model({cube("Box01", s)}));
        return path;
    }
};

float largestx(const Capture& c)
{
    float m = 0;
    for (const CapturedVertex& v : c.vertices) m = std::fmax(m, std::fabs(v.x));
    return m;
}

} // namespace

TEST_F(EntryPoints, SizeStaysInForceForLaterLoads)
{
    std::string small = cubefile("small.3ds", 3), large = cubefile("large.3ds", 60);
    Capture first = compile([&] { return load3DSsize(small.c_str(), "", "", 150); });
    Capture second = compile([&] { return load3DS(large.c_str(), "", ""); });
    Capture third = compile([&] { return load3DS(small.c_str(), "", ""); });
    EXPECT_NEAR(150.0f, largestx(first), 0.01f);
    EXPECT_NEAR(150.0f, largestx(second), 0.01f) << "load3DS after load3DSsize 150";
    EXPECT_NEAR(150.0f, largestx(third), 0.01f);
}

TEST_F(EntryPoints, Size0TurnsScalingOffForLaterLoads)
{
    std::string small = cubefile("small.3ds", 3), large = cubefile("large.3ds", 60);
    compile([&] { return load3DSsize(small.c_str(), "", "", 150); });
    Capture zero = compile([&] { return load3DSsize(small.c_str(), "", "", 0); });
    Capture later = compile([&] { return load3DS(large.c_str(), "", ""); });
    EXPECT_EQ(3.0f, largestx(zero));
    EXPECT_EQ(60.0f, largestx(later));
}

TEST_F(EntryPoints, BareLoadIgnoresSize)
{
    std::string small = cubefile("small.3ds", 3);
    compile([&] { return load3DSsize(small.c_str(), "", "", 150); });
    Capture bare = compile([&] { return load3DS2(small.c_str()); });
    EXPECT_EQ(12, bare.triangles);
    EXPECT_EQ(3.0f, largestx(bare));
    EXPECT_EQ(-3.0f, bare.vertices[0].u) << "the x of the first corner as its u";
}

TEST_F(EntryPoints, MissingFileReturnsOneAndDrawsNothing)
{
    std::string missing = temppath("missing.3ds");
    for (auto call : {std::function<int()>([&] { return load3DS(missing.c_str(), "", ""); }),
                      std::function<int()>([&] { return load3DSsize(missing.c_str(), "", "", 150); }),
                      std::function<int()>([&] { return load3DS2(missing.c_str()); })}) {
        Capture c = compile(call);
        EXPECT_EQ(GLenum(GL_NO_ERROR), c.error) << "the batch is opened and closed";
        EXPECT_EQ(0, c.triangles);
    }
}

TEST_F(EntryPoints, NullTextsReadAsEmpty)
{
    Capture c = compile([&] { return load3DS(nullptr, nullptr, nullptr); });
    EXPECT_EQ(0, c.triangles);
}

TEST_F(EntryPoints, CubeDrawsItsTwelveTriangles)
{
    std::string path = cubefile("cube.3ds", 1);
    Capture c = compile([&] { return load3DS(path.c_str(), "", ""); });
    EXPECT_EQ(GLenum(GL_NO_ERROR), c.error);
    EXPECT_EQ(12, c.triangles);
}

TEST(Exports, OnlyThePlainNamesAndDllClassAreVisible)
{
    void* library = dlopen(MESHLOAD_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(nullptr, library) << dlerror();
    for (const char* name : {"load3DS", "load3DSsize", "load3DS1", "load3DS2", "testload3DS", "_ZN8DllClassC1Ev",
                             "_ZN8DllClassD0Ev", "_ZTV8DllClass"}) {
        EXPECT_NE(nullptr, dlsym(library, name)) << name << " is not exported";
    }
    for (const char* name : {"Load3DSobj", "_Z10Load3DSobjP8obj_typePKc", "_Z7drawobjPK8obj_typePKcS3_",
                             "_Z8msgobjetPK8obj_type", "size", "test", "test1", "icbuffer", "cbuffer$"}) {
        EXPECT_EQ(nullptr, dlsym(library, name)) << name << " is exported";
    }
    dlclose(library);
}
