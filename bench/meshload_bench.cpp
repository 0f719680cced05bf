// meshload against its peers and against the GL's own floor, per file of the shared 3DS corpus.
//   reader: meshload's read of the file into its kept record, cleared afterwards (what an entry
//           point does before drawing), against lib3ds and assimp reading the same file.
//   load+list: load3DSsize compiled into a display list (what the program does with every model),
//           against the floor: the GL compiling the same triangles into a list from ready arrays,
//           once with glBegin/glEnd calls straight from the arrays and once with glDrawArrays;
//           the cheaper of the two over the corpus is the floor.
// After the runs it prints one table per comparison, with best-of-repetitions times and ratios.
// Run under an X display (GLX on Mesa). --smoke runs every benchmark once on one small file.
#include <assimp/cimport.h>
#include <benchmark/benchmark.h>
#include <lib3ds/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "drawobj.h"
#include "glcapture.h"
#include "libstate.h"
#include "meshload.h"
#include "objtype.h"
#include "reader3ds.h"

namespace {

const std::string corpus = GESTURA_CORPUS_3DS;
constexpr int drawsize = 150;

void readerload(benchmark::State& state, const std::string& path) {
    obj_type* obj = keptobj();
    for (auto _ : state) {
        Load3DSobj(obj, path.c_str());
        benchmark::DoNotOptimize(obj->npolygons);
        clearobj(obj);
    }
}

void lib3dsload(benchmark::State& state, const std::string& path) {
    for (auto _ : state) {
        Lib3dsFile* file = lib3ds_file_load(path.c_str());
        benchmark::DoNotOptimize(file);
        if (file != nullptr) lib3ds_file_free(file);
    }
}

void assimpload(benchmark::State& state, const std::string& path) {
    for (auto _ : state) {
        const aiScene* scene = aiImportFile(path.c_str(), 0);
        benchmark::DoNotOptimize(scene);
        if (scene != nullptr) aiReleaseImport(scene);
    }
}

void loadlist(benchmark::State& state, const std::string& path) {
    GLuint list = glGenLists(1);
    for (auto _ : state) {
        glNewList(list, GL_COMPILE);
        load3DSsize(path.c_str(), "", "", drawsize);
        glEndList();
    }
    glDeleteLists(list, 1);
}

// The triangles meshload emits for a file, laid out per corner, ready for the GL.
struct Arrays {
    std::vector<float> normals;        // one per triangle, for glBegin/glEnd
    std::vector<float> cornernormals;  // the same repeated per corner, for glDrawArrays
    std::vector<float> texcoords;      // per corner
    std::vector<float> positions;      // per corner, scaled as drawobj scales them
    int triangles = 0;
};

Arrays readyarrays(const std::string& path) {
    Arrays a;
    obj_type* obj = keptobj();
    Load3DSobj(obj, path.c_str());
    float scale = drawscale(obj, drawsize);
    a.triangles = obj->npolygons;
    for (int i = 0; i < obj->npolygons; ++i) {
        const polygon_type& t = obj->polygon[i];
        const vertex_type& p = obj->vertex[t.a];
        const vertex_type& q = obj->vertex[t.b];
        const vertex_type& r = obj->vertex[t.c];
        float e1[3] = {q.x - p.x, q.y - p.y, q.z - p.z};
        float e2[3] = {r.x - p.x, r.y - p.y, r.z - p.z};
        float n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]};
        a.normals.insert(a.normals.end(), n, n + 3);
        for (int corner : {t.a, t.b, t.c}) {
            const vertex_type& v = obj->vertex[corner];
            a.cornernormals.insert(a.cornernormals.end(), n, n + 3);
            a.texcoords.insert(a.texcoords.end(), {obj->mapcoord[corner].u, obj->mapcoord[corner].v});
            a.positions.insert(a.positions.end(), {v.x * scale, v.y * scale, v.z * scale});
        }
    }
    clearobj(obj);
    return a;
}

void floorimmediate(benchmark::State& state, const std::string& path) {
    Arrays a = readyarrays(path);
    GLuint list = glGenLists(1);
    for (auto _ : state) {
        glNewList(list, GL_COMPILE);
        glBegin(GL_TRIANGLES);
        const float* n = a.normals.data();
        const float* t = a.texcoords.data();
        const float* p = a.positions.data();
        for (int i = 0; i < a.triangles; ++i, n += 3) {
            glNormal3fv(n);
            glTexCoord2fv(t);
            glVertex3fv(p);
            glTexCoord2fv(t + 2);
            glVertex3fv(p + 3);
            glTexCoord2fv(t + 4);
            glVertex3fv(p + 6);
            t += 6;
            p += 9;
        }
        glEnd();
        glEndList();
    }
    glDeleteLists(list, 1);
}

void floorarrays(benchmark::State& state, const std::string& path) {
    Arrays a = readyarrays(path);
    GLuint list = glGenLists(1);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, a.positions.data());
    glNormalPointer(GL_FLOAT, 0, a.cornernormals.data());
    glTexCoordPointer(2, GL_FLOAT, 0, a.texcoords.data());
    for (auto _ : state) {
        glNewList(list, GL_COMPILE);
        glDrawArrays(GL_TRIANGLES, 0, 3 * a.triangles);
        glEndList();
    }
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDeleteLists(list, 1);
}

// lib3ds hangs or crashes on some malformed files, and a file it rejects may still corrupt its
// memory: it runs on a file in the benchmark only when a child process has loaded that file
// twice within ten seconds.
bool lib3dsloads(const std::string& path) {
    pid_t child = fork();
    if (child == 0) {
        alarm(10);
        for (int i = 0; i < 2; ++i) {
            Lib3dsFile* file = lib3ds_file_load(path.c_str());
            if (file == nullptr) _exit(1);
            lib3ds_file_free(file);
        }
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool assimploads(const std::string& path) {
    const aiScene* scene = aiImportFile(path.c_str(), 0);
    if (scene == nullptr) return false;
    aiReleaseImport(scene);
    return true;
}

std::vector<std::string> corpusfiles() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        std::string ext = entry.path().extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
        if (ext == ".3ds") names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The smallest file holding triangles that both peers load.
std::string smallestfile(const std::vector<std::string>& names) {
    std::string best;
    uintmax_t bestsize = 0;
    for (const std::string& name : names) {
        std::string path = corpus + "/" + name;
        uintmax_t bytes = std::filesystem::file_size(path);
        if (!best.empty() && bytes >= bestsize) continue;
        if (readyarrays(path).triangles == 0 || !assimploads(path) || !lib3dsloads(path)) continue;
        best = name;
        bestsize = bytes;
    }
    return best;
}

// Keeps the best (smallest) time per iteration of every benchmark, in microseconds, by name.
class BestTimes : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> best;

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations == 0) continue;
            double us = run.real_accumulated_time / static_cast<double>(run.iterations) * 1e6;
            auto [it, fresh] = best.try_emplace(run.run_name.function_name, us);
            if (!fresh) it->second = std::min(it->second, us);
        }
    }

    // The time of kind/file, or -1 when it did not run.
    double of(const std::string& kind, const std::string& file) const {
        auto it = best.find(kind + "/" + file);
        return it == best.end() ? -1 : it->second;
    }
};

std::string cell(double us) { return us < 0 ? "-" : std::to_string(static_cast<long long>(us + 0.5)); }

std::string ratio(double a, double b) {
    if (a <= 0 || b <= 0) return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", a / b);
    return text;
}

struct FileInfo {
    std::string name;
    int triangles;
};

void readertable(const BestTimes& t, const std::vector<FileInfo>& files) {
    std::printf(
        "\nReader against the peers (best time per read, us; ratio = peer / meshload, above 1 = meshload faster)\n");
    std::printf("| file | triangles | meshload | lib3ds | assimp | lib3ds / meshload | assimp / meshload |\n");
    std::printf("|---|---:|---:|---:|---:|---:|---:|\n");
    double total = 0, totallib3ds = 0, readerlib3ds = 0, totalassimp = 0, readerassimp = 0;
    int slower = 0, compared = 0;
    for (const FileInfo& f : files) {
        double r = t.of("reader", f.name), l = t.of("lib3ds", f.name), a = t.of("assimp", f.name);
        std::printf("| %s | %d | %s | %s | %s | %s | %s |\n", f.name.c_str(), f.triangles, cell(r).c_str(),
                    cell(l).c_str(), cell(a).c_str(), ratio(l, r).c_str(), ratio(a, r).c_str());
        total += r;
        if (l > 0) totallib3ds += l, readerlib3ds += r;
        if (a > 0) totalassimp += a, readerassimp += r;
        if (l > 0 || a > 0) ++compared;
        if ((l > 0 && r >= l) || (a > 0 && r >= a)) ++slower;
    }
    std::printf("| total (files each peer loads) | | %s / %s | %s | %s | %s | %s |\n", cell(readerlib3ds).c_str(),
                cell(readerassimp).c_str(), cell(totallib3ds).c_str(), cell(totalassimp).c_str(),
                ratio(totallib3ds, readerlib3ds).c_str(), ratio(totalassimp, readerassimp).c_str());
    std::printf("meshload is slower than a peer on %d of %d files a peer loads; all files: %s us\n", slower, compared,
                cell(total).c_str());
}

void listtable(const BestTimes& t, const std::vector<FileInfo>& files) {
    // The floor is the cheaper way of the two over the whole corpus.
    double immediate = 0, arrays = 0;
    for (const FileInfo& f : files) {
        immediate += std::max(0.0, t.of("floor-glbegin", f.name));
        arrays += std::max(0.0, t.of("floor-drawarrays", f.name));
    }
    bool usearrays = arrays > 0 && arrays < immediate;
    std::string floorkind = usearrays ? "floor-drawarrays" : "floor-glbegin";
    std::printf("\nLoad + display list against the GL's floor (best time, us; floor = the same triangles from ready\n");
    std::printf("arrays compiled into a list; glBegin/glEnd total %s us, glDrawArrays total %s us: floor = %s)\n",
                cell(immediate).c_str(), cell(arrays).c_str(), usearrays ? "glDrawArrays" : "glBegin/glEnd");
    std::printf("| file | triangles | load+list | floor | load+list / floor |\n");
    std::printf("|---|---:|---:|---:|---:|\n");
    double total = 0, totalfloor = 0;
    for (const FileInfo& f : files) {
        if (f.triangles == 0) continue;
        double l = t.of("load+list", f.name), fl = t.of(floorkind, f.name);
        std::printf("| %s | %d | %s | %s | %s |\n", f.name.c_str(), f.triangles, cell(l).c_str(), cell(fl).c_str(),
                    ratio(l, fl).c_str());
        if (l > 0 && fl > 0) total += l, totalfloor += fl;
    }
    std::printf("| total | | %s | %s | %s |\n", cell(total).c_str(), cell(totalfloor).c_str(),
                ratio(total, totalfloor).c_str());
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::filesystem::exists(corpus)) {
        std::printf("no 3DS corpus at %s: nothing to measure\n", corpus.c_str());
        return 0;
    }
    std::string why;
    if (!glready(why)) {
        std::fprintf(stderr, "meshload_bench needs GL: %s\n", why.c_str());
        return 1;
    }
    std::vector<char*> args(argv, argv + argc);
    bool smoke = false;
    std::string mintime = "--benchmark_min_time=0";
    for (auto it = args.begin(); it != args.end();) {
        if (std::strcmp(*it, "--smoke") == 0) {
            smoke = true;
            it = args.erase(it);
        } else {
            ++it;
        }
    }
    if (smoke) args.push_back(mintime.data());
    std::vector<std::string> names = corpusfiles();
    if (smoke) names = {smallestfile(names)};
    std::vector<FileInfo> files;
    for (const std::string& name : names) {
        std::string path = corpus + "/" + name;
        files.push_back({name, readyarrays(path).triangles});
        benchmark::RegisterBenchmark(("reader/" + name).c_str(), readerload, path);
        if (lib3dsloads(path)) benchmark::RegisterBenchmark(("lib3ds/" + name).c_str(), lib3dsload, path);
        if (assimploads(path)) benchmark::RegisterBenchmark(("assimp/" + name).c_str(), assimpload, path);
        benchmark::RegisterBenchmark(("load+list/" + name).c_str(), loadlist, path);
        benchmark::RegisterBenchmark(("floor-glbegin/" + name).c_str(), floorimmediate, path);
        benchmark::RegisterBenchmark(("floor-drawarrays/" + name).c_str(), floorarrays, path);
    }
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    BestTimes times;
    size_t ran = benchmark::RunSpecifiedBenchmarks(&times);
    benchmark::Shutdown();
    readertable(times, files);
    listtable(times, files);
    return ran > 0 ? 0 : 1;
}
