// meshload against its peers, per file of the shared 3DS corpus: load3DSsize compiled into a
// display list (what the program does with every model), lib3ds and assimp reading the same
// file, and a plain read of its bytes. Two more split meshload's time: its reader alone, and the
// drawing of an already read model into a display list, which is mostly the GL's list compile.
// Run under an X display (GLX on Mesa).
#include <assimp/cimport.h>
#include <benchmark/benchmark.h>
#include <lib3ds/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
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

void meshloadlist(benchmark::State& state, const std::string& path)
{
    GLuint list = glGenLists(1);
    for (auto _ : state) {
        glNewList(list, GL_COMPILE);
        load3DSsize(path.c_str(), "", "", 150);
        glEndList();
    }
    glDeleteLists(list, 1);
}

void readeronly(benchmark::State& state, const std::string& path)
{
    for (auto _ : state) {
        obj_type* obj = newobj();
        Load3DSobj(obj, path.c_str());
        benchmark::DoNotOptimize(obj->npolygons);
        freeobj(obj);
    }
}

void emitonly(benchmark::State& state, const std::string& path)
{
    obj_type* obj = newobj();
    Load3DSobj(obj, path.c_str());
    size = 150;
    GLuint list = glGenLists(1);
    for (auto _ : state) {
        glNewList(list, GL_COMPILE);
        drawobj(obj, "", "");
        glEndList();
    }
    glDeleteLists(list, 1);
    freeobj(obj);
}

void lib3dsload(benchmark::State& state, const std::string& path)
{
    for (auto _ : state) {
        Lib3dsFile* file = lib3ds_file_load(path.c_str());
        benchmark::DoNotOptimize(file);
        if (file != nullptr) lib3ds_file_free(file);
    }
}

void assimpload(benchmark::State& state, const std::string& path)
{
    for (auto _ : state) {
        const aiScene* scene = aiImportFile(path.c_str(), 0);
        benchmark::DoNotOptimize(scene);
        if (scene != nullptr) aiReleaseImport(scene);
    }
}

void plainread(benchmark::State& state, const std::string& path)
{
    std::vector<char> buffer(std::filesystem::file_size(path) + 1);
    for (auto _ : state) {
        FILE* f = std::fopen(path.c_str(), "rb");
        size_t n = std::fread(buffer.data(), 1, buffer.size(), f);
        std::fclose(f);
        benchmark::DoNotOptimize(n);
    }
}

// lib3ds hangs or crashes on some malformed files, and a file it rejects may still corrupt its
// memory: it runs on a file in the benchmark only when a child process has loaded that file
// twice within ten seconds.
bool lib3dsloads(const std::string& path)
{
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

std::vector<std::string> corpusfiles()
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        std::string ext = entry.path().extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
        if (ext == ".3ds") names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

int main(int argc, char** argv)
{
    if (!std::filesystem::exists(corpus)) {
        std::printf("no 3DS corpus at %s: nothing to measure\n", corpus.c_str());
        return 0;
    }
    std::string why;
    if (!glready(why)) {
        std::fprintf(stderr, "meshload_bench needs GL: %s\n", why.c_str());
        return 1;
    }
    for (const std::string& name : corpusfiles()) {
        std::string path = corpus + "/" + name;
        benchmark::RegisterBenchmark(("meshload/" + name).c_str(), meshloadlist, path);
        benchmark::RegisterBenchmark(("reader/" + name).c_str(), readeronly, path);
        benchmark::RegisterBenchmark(("emit/" + name).c_str(), emitonly, path);
        if (lib3dsloads(path)) benchmark::RegisterBenchmark(("lib3ds/" + name).c_str(), lib3dsload, path);
        benchmark::RegisterBenchmark(("assimp/" + name).c_str(), assimpload, path);
        benchmark::RegisterBenchmark(("read/" + name).c_str(), plainread, path);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
