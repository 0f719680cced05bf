// The entry points' kept record: a read into it, after any earlier read, gives the very record a
// fresh one gives, and clearobj leaves it all zero again, down to the bytes past each name's end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "objtype.h"
#include "reader3ds.h"
#include "testmodel.h"
#include "write3ds.h"

using namespace write3ds;

namespace {

const std::string corpus = GESTURA_CORPUS_3DS;

bool allzero(const obj_type* obj) {
    static const auto zero = std::make_unique<unsigned char[]>(sizeof(obj_type));
    return std::memcmp(obj, zero.get(), sizeof(obj_type)) == 0;
}

// Reads path into the kept record and into a fresh one, compares them byte for byte, then clears
// the kept one and checks it is all zero.
void readkeptandclear(const std::string& path, const std::string& what) {
    obj_type* kept = keptobj();
    ASSERT_NE(nullptr, kept);
    ASSERT_TRUE(allzero(kept)) << what << ": the kept record before the read";
    int keptresult = Load3DSobj(kept, path.c_str());
    ObjPtr fresh = freshobj();
    EXPECT_EQ(Load3DSobj(fresh.get(), path.c_str()), keptresult) << what;
    EXPECT_EQ(0, std::memcmp(kept, fresh.get(), sizeof(obj_type))) << what << ": kept and fresh records differ";
    clearobj(kept);
    EXPECT_TRUE(allzero(kept)) << what << ": the kept record after clearobj";
}

Mesh longnames(const std::string& name, int vertices, int coords) {
    Mesh m;
    m.name = name;
    for (int i = 0; i < vertices; ++i) m.vertices.push_back({float(i), 1, 2});
    m.faces = {{0, 0, 0, 3}};
    for (int i = 0; i < coords; ++i) m.coords.push_back({float(i), 0.5f});
    return m;
}

}  // namespace

// Each fixture writes past where a simpler one would: many objects and long names, lists past
// capacity, coordinate lists longer than their mesh's vertex list, lists cut short by the end of
// the file, no object at all, a file that is not there.
TEST(KeptRecord, ReadsAsAFreshRecordAndClearsToZero) {
    Bytes manyobjects;
    for (int i = 0; i < 203; ++i) manyobjects += meshobject(longnames(std::string(150 + i % 60, 'n'), 3, 3));
    Bytes coordsbeyond = model({longnames("A", 5, 5), longnames("B", 2, 900), longnames("C", 1, 0)});
    Bytes overcapacity = model({longnames("big1", 40000, 40000), longnames("big2", 40000, 63990)});
    Bytes cut = model({cube("Box01", 3), longnames("B", 30, 30)});
    struct Case {
        std::string what;
        Bytes bytes;
    };
    const std::vector<Case> cases = {
        {"cube", model({cube("Box01", 3)})},
        {"203 objects with long names", model(manyobjects)},
        {"coordinates beyond their mesh's vertices", coordsbeyond},
        {"lists past capacity", overcapacity},
        {"small file after a large one", model({cube("small", 1)})},
        {"lists cut short", cut.substr(0, cut.size() - 50)},
        {"no object", model(chunk(idmaterial, chunk(idmaterialname, Bytes("m\0", 2))))},
    };
    for (const Case& c : cases) {
        std::string path = temppath("kept.3ds");
        writefile(path, c.bytes);
        readkeptandclear(path, c.what);
    }
    readkeptandclear(temppath("absent.3ds"), "missing file");
}

TEST(KeptRecord, CorpusFilesOneAfterAnother) {
    if (!std::filesystem::exists(corpus)) GTEST_SKIP() << "no 3DS corpus at " << corpus;
    std::vector<std::string> paths;
    for (const auto& entry : std::filesystem::directory_iterator(corpus))
        if (entry.path().extension() == ".3ds" || entry.path().extension() == ".3DS")
            paths.push_back(entry.path().string());
    std::sort(paths.begin(), paths.end());
    ASSERT_FALSE(paths.empty());
    for (const std::string& path : paths) readkeptandclear(path, path);
}
