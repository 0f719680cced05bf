// Writers of the test pictures. libjpeg and libpng report write errors by longjmp back here.
#include "imagewriters.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include <jpeglib.h>
#include <png.h>

namespace imagewriters {

namespace {

using File = std::unique_ptr<FILE, int (*)(FILE*)>;

File openForWriting(const std::string& path) { return File(std::fopen(path.c_str(), "wb"), std::fclose); }

uint8_t red(uint32_t c) { return uint8_t(c >> 16); }
uint8_t green(uint32_t c) { return uint8_t(c >> 8); }
uint8_t blue(uint32_t c) { return uint8_t(c); }
uint8_t alpha(uint32_t c) { return uint8_t(c >> 24); }

struct JpegErrors {
    jpeg_error_mgr base;
    std::jmp_buf failed;
};

void onJpegError(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->failed, 1); }

// The samples of one pixel in the file's colour space.
void jpegSamples(uint32_t c, JpegSpace space, uint8_t* out) {
    switch (space) {
    case JpegSpace::Rgb: out[0] = red(c), out[1] = green(c), out[2] = blue(c); break;
    case JpegSpace::Grey: out[0] = green(c); break;
    case JpegSpace::Cmyk: {
        unsigned k = std::max({red(c), green(c), blue(c)});
        auto scaled = [k](unsigned v) { return uint8_t(k ? (v * 255 + k / 2) / k : 0); };
        out[0] = scaled(red(c)), out[1] = scaled(green(c)), out[2] = scaled(blue(c)), out[3] = uint8_t(k);
        break;
    }
    }
}

// The samples of one pixel of a PNG of the given kind; the palette index for palette pictures.
size_t pngSamples(const Quadrants& q, uint32_t c, PngKind kind, uint8_t* out) {
    switch (kind) {
    case PngKind::Rgba: out[0] = red(c), out[1] = green(c), out[2] = blue(c), out[3] = alpha(c); return 4;
    case PngKind::Rgb: out[0] = red(c), out[1] = green(c), out[2] = blue(c); return 3;
    case PngKind::Grey: out[0] = green(c); return 1;
    case PngKind::GreyAlpha: out[0] = green(c), out[1] = alpha(c); return 2;
    case PngKind::Rgb16:  // v * 257: both bytes of each sample are v
        for (uint8_t v : {red(c), green(c), blue(c)}) *out++ = v, *out++ = v;
        return 6;
    case PngKind::Palette:
        for (uint8_t i = 0; i < 4; i++)
            if (q.color[i] == c) out[0] = i;
        return 1;
    }
    return 0;
}

void describePng(png_structp png, png_infop info, int width, int height, const Quadrants& q, PngKind kind,
                 bool interlaced) {
    int type = PNG_COLOR_TYPE_RGB, depth = 8;
    switch (kind) {
    case PngKind::Rgba: type = PNG_COLOR_TYPE_RGB_ALPHA; break;
    case PngKind::Rgb: break;
    case PngKind::Grey: type = PNG_COLOR_TYPE_GRAY; break;
    case PngKind::GreyAlpha: type = PNG_COLOR_TYPE_GRAY_ALPHA; break;
    case PngKind::Rgb16: depth = 16; break;
    case PngKind::Palette: type = PNG_COLOR_TYPE_PALETTE; break;
    }
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), depth, type,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (kind == PngKind::Palette) {
        png_color palette[4];
        png_byte transparency[4];
        for (int i = 0; i < 4; i++) {
            palette[i] = {red(q.color[i]), green(q.color[i]), blue(q.color[i])};
            transparency[i] = alpha(q.color[i]);
        }
        png_set_PLTE(png, info, palette, 4);
        png_set_tRNS(png, info, transparency, 4, nullptr);
    }
}

int componentsOf(JpegSpace space) { return space == JpegSpace::Rgb ? 3 : space == JpegSpace::Grey ? 1 : 4; }

// The compression proper; errors leave it by longjmp to writeJpeg, so it owns nothing itself.
void compress(j_compress_ptr info, FILE* file, int width, int height, const Quadrants& q, const JpegOptions& o,
              std::vector<uint8_t>& row) {
    const int components = componentsOf(o.space);
    jpeg_stdio_dest(info, file);
    info->image_width = JDIMENSION(width);
    info->image_height = JDIMENSION(height);
    info->input_components = components;
    info->in_color_space = o.space == JpegSpace::Rgb ? JCS_RGB : o.space == JpegSpace::Grey ? JCS_GRAYSCALE : JCS_CMYK;
    jpeg_set_defaults(info);
    jpeg_set_quality(info, 95, TRUE);
    if (o.fullChroma) info->comp_info[0].h_samp_factor = info->comp_info[0].v_samp_factor = 1;
    if (o.progressive) jpeg_simple_progression(info);
    info->arith_code = o.arithmetic;
    info->restart_in_rows = o.restartRows;
    jpeg_start_compress(info, TRUE);
    for (int y = 0; y < height; y++) {
        for (int x = 0; x < width; x++)
            jpegSamples(patternAt(q, x, y, width, height), o.space, &row[size_t(x) * components]);
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(info, rows, 1);
    }
    jpeg_finish_compress(info);
}

}  // namespace

uint32_t patternAt(const Quadrants& q, int x, int y, int width, int height) {
    return q.color[(y < height / 2 ? 0 : 2) + (x < width / 2 ? 0 : 1)];
}

bool writeJpeg(const std::string& path, int width, int height, const Quadrants& q, const JpegOptions& o) {
    File file = openForWriting(path);
    if (!file) return false;
    auto info = std::make_unique<jpeg_compress_struct>();
    auto errors = std::make_unique<JpegErrors>();
    std::vector<uint8_t> row(size_t(width) * componentsOf(o.space));
    info->err = jpeg_std_error(&errors->base);
    errors->base.error_exit = onJpegError;
    if (setjmp(errors->failed)) {
        jpeg_destroy_compress(info.get());
        return false;
    }
    jpeg_create_compress(info.get());
    compress(info.get(), file.get(), width, height, q, o, row);
    jpeg_destroy_compress(info.get());
    return true;
}

bool writePng(const std::string& path, int width, int height, const Quadrants& q, PngKind kind, bool interlaced) {
    File file = openForWriting(path);
    if (!file) return false;
    std::vector<png_byte> row(size_t(width) * 8);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file.get());
    png_set_compression_level(png, 1);  // the large pictures of the size tests are one colour
    describePng(png, info, width, height, q, kind, interlaced);
    png_write_info(png, info);
    // Interlaced pictures take every row once per pass; libpng picks each pass's pixels itself.
    int passes = png_set_interlace_handling(png);
    for (int pass = 0; pass < passes; pass++)
        for (int y = 0; y < height; y++) {
            size_t at = 0;
            for (int x = 0; x < width; x++) at += pngSamples(q, patternAt(q, x, y, width, height), kind, &row[at]);
            png_write_row(png, row.data());
        }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool writeBmp(const std::string& path, int width, int height, const Quadrants& q) {
    size_t stride = (size_t(width) * 3 + 3) & ~size_t(3);
    uint32_t dataSize = uint32_t(stride * height), fileSize = 54 + dataSize;
    std::vector<uint8_t> bytes;
    auto put = [&bytes](uint32_t v, int n) {
        for (int i = 0; i < n; i++) bytes.push_back(uint8_t(v >> (8 * i)));
    };
    bytes = {'B', 'M'};
    put(fileSize, 4), put(0, 4), put(54, 4);
    put(40, 4), put(uint32_t(width), 4), put(uint32_t(height), 4), put(1, 2), put(24, 2);
    put(0, 4), put(dataSize, 4), put(2835, 4), put(2835, 4), put(0, 4), put(0, 4);
    for (int y = height - 1; y >= 0; y--) {
        for (int x = 0; x < width; x++) put(patternAt(q, x, y, width, height) & 0xFFFFFF, 3);
        bytes.resize(bytes.size() + stride - size_t(width) * 3, 0);
    }
    return writeText(path, std::string(bytes.begin(), bytes.end()));
}

bool writeText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    return bool(out.flush());
}

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace imagewriters
