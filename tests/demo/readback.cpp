#include "readback.h"

#include <gtest/gtest.h>
#include <lib3ds/file.h>
#include <lib3ds/mesh.h>
#include <unistd.h>

#include <csetjmp>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <jpeglib.h>

#include "reader3ds.h"

namespace fs = std::filesystem;

ObjRecord readModelBytes(const std::vector<uint8_t>& bytes) {
    ObjRecord obj(newobj());
    read3ds(obj.get(), bytes.data(), bytes.size());
    return obj;
}

ObjRecord readModelFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return readModelBytes(bytes);
}

std::vector<std::string> objectNames(const obj_type& obj) {
    std::vector<std::string> names;
    for (int k = 0; k < maxobjects - 1 && obj.objfirst[k] != objfirstend; ++k) names.push_back(obj.objname[k]);
    return names;
}

bool readWithLib3ds(const std::string& path, std::vector<ReferenceMesh>* meshes) {
    Lib3dsFile* file = lib3ds_file_load(path.c_str());
    if (!file) return false;
    meshes->clear();
    for (Lib3dsMesh* m = file->meshes; m; m = m->next) meshes->push_back({m->name, m->points, m->texels, m->faces});
    lib3ds_file_free(file);
    return true;
}

namespace {

struct JpegTrap {
    jpeg_error_mgr manager;
    std::jmp_buf back;
    char message[JMSG_LENGTH_MAX];
};

void onJpegError(j_common_ptr cinfo) {
    JpegTrap* trap = reinterpret_cast<JpegTrap*>(cinfo->err);
    cinfo->err->format_message(cinfo, trap->message);
    std::longjmp(trap->back, 1);
}

// Decodes into out; the locals are plain C structs, as the jump back skips destructors.
bool decode(FILE* f, DecodedJpeg* out, char* message) {
    jpeg_decompress_struct cinfo;
    JpegTrap trap;
    cinfo.err = jpeg_std_error(&trap.manager);
    trap.manager.error_exit = onJpegError;
    if (setjmp(trap.back)) {
        std::snprintf(message, JMSG_LENGTH_MAX, "%s", trap.message);
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, f);
    jpeg_read_header(&cinfo, TRUE);
    jpeg_start_decompress(&cinfo);
    out->width = cinfo.output_width;
    out->height = cinfo.output_height;
    out->components = cinfo.output_components;
    out->pixels.resize(static_cast<size_t>(out->width) * out->height * out->components);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = out->pixels.data() + static_cast<size_t>(cinfo.output_scanline) * out->width * out->components;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

}  // namespace

bool decodeJpegFile(const std::string& path, DecodedJpeg* out, std::string* error) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        *error = "cannot open " + path;
        return false;
    }
    char message[JMSG_LENGTH_MAX] = "";
    bool ok = decode(f, out, message);
    std::fclose(f);
    if (!ok) *error = message;
    return ok;
}

ScratchFolder::ScratchFolder() {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = test ? std::string(test->test_suite_name()) + "." + test->name() : "suite";
    path = (fs::temp_directory_path() / ("gestura_demo_" + std::to_string(getpid()) + "_" + name)).string();
    fs::remove_all(path);
    fs::create_directories(path);
}

ScratchFolder::~ScratchFolder() {
    std::error_code ec;
    fs::remove_all(path, ec);
}
