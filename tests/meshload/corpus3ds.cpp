// Real 3DS files from the shared corpus: the reader's counts against what lib3ds reports for
// each file (PEERS.tsv), and the triangles emitted against the triangles read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "glcapture.h"
#include "meshload.h"
#include "objtype.h"
#include "reader3ds.h"
#include "testmodel.h"

namespace {

// The corpus folder is fixed at build time as GESTURA_CORPUS_3DS; both tests skip when its
// PEERS.tsv is not there, so a build without the corpus still passes.
const std::string corpus = GESTURA_CORPUS_3DS;

// One data row of PEERS.tsv: the file's path relative to the corpus folder and the three totals
// lib3ds reported for it.
struct PeerCounts {
    std::string file;
    int vertices, faces, texcoords;  // lib3ds totals; 0 where it read nothing
};

// A column missing from the header, or an empty cell, reads as 0; a cell that is not a number
// makes std::stoi throw, and the test fails.
int cell(const std::map<std::string, std::string>& row, const std::string& column) {
    auto it = row.find(column);
    return it == row.end() || it->second.empty() ? 0 : std::stoi(it->second);
}

// The first line is the header; each later line is split on tabs and its fields are matched to
// header names by position, so fields past the header are dropped and a short row reads 0 for its
// missing columns.
std::vector<PeerCounts> peercounts() {
    std::ifstream in(corpus + "/PEERS.tsv");
    std::string line;
    std::vector<std::string> header;
    std::vector<PeerCounts> out;
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        std::stringstream ss(line);
        for (std::string f; std::getline(ss, f, '\t');) fields.push_back(f);
        if (header.empty()) {
            header = fields;
            continue;
        }
        std::map<std::string, std::string> row;
        for (size_t i = 0; i < header.size() && i < fields.size(); ++i) row[header[i]] = fields[i];
        out.push_back(
            {row["file"], cell(row, "lib3ds_vertices"), cell(row, "lib3ds_faces"), cell(row, "lib3ds_texcoords")});
    }
    return out;
}

bool corpuspresent() { return std::filesystem::exists(corpus + "/PEERS.tsv"); }

}  // namespace

TEST(Corpus3ds, CountsEqualLib3dsTotals) {
    if (!corpuspresent()) GTEST_SKIP() << "no 3DS corpus at " << corpus;
    std::vector<PeerCounts> peers = peercounts();
    ASSERT_FALSE(peers.empty()) << "PEERS.tsv lists no file";
    for (const PeerCounts& p : peers) {
        ObjPtr obj = freshobj();
        EXPECT_EQ(1, Load3DSobj(obj.get(), (corpus + "/" + p.file).c_str())) << p.file;
        // The reader stops counting at its capacities, so a corpus file with more than maxvertices
        // vertices is expected at maxvertices, not at the lib3ds total; the same holds for
        // triangles and mapping coordinates.
        EXPECT_EQ(std::min(p.vertices, maxvertices), obj->nvertices) << p.file << ": vertices";
        EXPECT_EQ(std::min(p.faces, maxpolygons), obj->npolygons) << p.file << ": triangles";
        EXPECT_EQ(std::min(p.texcoords, maxmapcoords), obj->ntextures) << p.file << ": mapping coordinates";
    }
}

TEST(Corpus3ds, EveryTriangleReadIsEmitted) {
    if (!corpuspresent()) GTEST_SKIP() << "no 3DS corpus at " << corpus;
    std::string why;
    ASSERT_TRUE(glready(why)) << why;
    for (const PeerCounts& p : peercounts()) {
        std::string path = corpus + "/" + p.file;
        ObjPtr obj = freshobj();
        Load3DSobj(obj.get(), path.c_str());
        // The file is drawn at size 150 into a display list; replaying that list counts the
        // triangles emitted, which must equal the polygon count of the separate read just above.
        GLuint list = compilelist([&] { load3DSsize(path.c_str(), "", "", 150); });
        Capture c = replay(list);
        glDeleteLists(list, 1);
        EXPECT_EQ(GLenum(GL_NO_ERROR), c.error) << p.file;
        EXPECT_EQ(obj->npolygons, c.triangles) << p.file << ": triangles emitted";
    }
    // Ends on size 0 with an empty path, so the size kept by the drawing entry points is not left
    // at 150 for tests that run later.
    load3DSsize("", "", "", 0);
}
