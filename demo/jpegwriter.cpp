#include "jpegwriter.h"

#include <csetjmp>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

namespace {

// libjpeg reports a failure through error_exit, which must not return: it jumps back here.
struct ErrorTrap {
    jpeg_error_mgr manager;
    std::jmp_buf back;
};

void onJpegError(j_common_ptr cinfo) { std::longjmp(reinterpret_cast<ErrorTrap*>(cinfo->err)->back, 1); }

// Compresses rows of RGB into out; false when libjpeg gives up. Kept free of objects with
// destructors, which the jump would skip.
bool compress(FILE* out, const unsigned char* rgb, int width, int height, int quality) {
    jpeg_compress_struct cinfo;
    ErrorTrap trap;
    cinfo.err = jpeg_std_error(&trap.manager);
    trap.manager.error_exit = onJpegError;
    if (setjmp(trap.back)) {
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, out);
    cinfo.image_width = width;
    cinfo.image_height = height;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<unsigned char*>(rgb + static_cast<size_t>(cinfo.next_scanline) * width * 3);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

}  // namespace

bool writeJpegFile(const std::string& path, const Image& image, int quality) {
    if (image.width <= 0 || image.height <= 0) return false;
    std::vector<unsigned char> rgb;
    rgb.reserve(static_cast<size_t>(image.width) * image.height * 3);
    for (size_t i = 0; i < image.rgba.size(); i += 4)
        rgb.insert(rgb.end(), image.rgba.begin() + i, image.rgba.begin() + i + 3);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = compress(f, rgb.data(), image.width, image.height, quality);
    return std::fclose(f) == 0 && ok;
}
