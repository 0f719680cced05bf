// JPEG decoding from memory with libjpeg. The library's own error handler ends the process, so
// errors come back here by longjmp and every failure is a plain false. A file that ends before
// its picture does counts as corrupt rather than being padded with grey, and a file with an
// endless run of progressive scans is stopped after kMaxScans.
#include "imagedecode.h"

#include <bit>
#include <csetjmp>
#include <cstdio>  // jpeglib.h needs FILE
#include <memory>

#include <jerror.h>
#include <jpeglib.h>

namespace imagedecode {

namespace {

// Real progressive files use ten or twenty scans; each scan re-reads the whole coefficient buffer.
constexpr int kMaxScans = 500;
// Room for the coefficient buffers of a progressive picture at the pixel cap; beyond it the
// library stops with an error instead of allocating.
constexpr long kMaxDecoderMemory = long(768) << 20;
// libjpeg-turbo writes this order straight into 0xAARRGGBB words, alpha 0xFF.
constexpr J_COLOR_SPACE kWordOrder = std::endian::native == std::endian::little ? JCS_EXT_BGRA : JCS_EXT_ARGB;

// One decoding: the library's state with the error and progress hooks that reach back to it.
// Held on the heap so that nothing local to the function that calls setjmp changes after it.
struct Session {
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    jpeg_progress_mgr progress{};
    std::jmp_buf failed;
    const char* reason = "corrupt or unsupported JPEG data";
    std::vector<uint8_t> row;  // one row of CMYK samples
};

Session* sessionOf(j_common_ptr info) { return static_cast<Session*>(info->client_data); }

[[noreturn]] void fail(j_common_ptr info, const char* reason) {
    Session* s = sessionOf(info);
    if (reason) s->reason = reason;
    std::longjmp(s->failed, 1);
}

void onError(j_common_ptr info) { fail(info, nullptr); }

// Warnings (level -1) and traces are not printed; only running out of data stops the decoding.
void onMessage(j_common_ptr info, int level) {
    if (level == -1 && info->err->msg_code == JWRN_JPEG_EOF) fail(info, "truncated JPEG data");
}

void onProgress(j_common_ptr info) {
    if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > kMaxScans) fail(info, "too many JPEG scans");
}

// CMYK as Adobe applications store it (marked by their APP14 segment) is inverted: 255 is no ink.
uint32_t wordOfCmyk(const uint8_t* s, bool inverted) {
    unsigned c = s[0], m = s[1], y = s[2], k = s[3];
    if (!inverted) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
    unsigned r = (c * k + 127) / 255, g = (m * k + 127) / 255, b = (y * k + 127) / 255;
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}

// The decoding proper; errors leave it by longjmp to decodeJpeg.
void run(Session* s, const uint8_t* bytes, size_t size, Picture* out) {
    j_decompress_ptr info = &s->info;
    jpeg_mem_src(info, bytes, static_cast<unsigned long>(size));
    jpeg_read_header(info, TRUE);
    if (!sizeAllowed(info->image_width, info->image_height)) fail(j_common_ptr(info), "picture too large");
    bool cmyk = info->jpeg_color_space == JCS_CMYK || info->jpeg_color_space == JCS_YCCK;
    info->out_color_space = cmyk ? JCS_CMYK : kWordOrder;
    jpeg_start_decompress(info);
    if (!sizeAllowed(info->output_width, info->output_height)) fail(j_common_ptr(info), "picture too large");

    int width = int(info->output_width), height = int(info->output_height);
    out->pixels.assign(size_t(width) * height, 0);
    if (cmyk) s->row.resize(size_t(width) * 4);
    while (info->output_scanline < info->output_height) {
        size_t y = info->output_scanline;
        uint32_t* target = &out->pixels[y * width];
        JSAMPROW row = cmyk ? s->row.data() : reinterpret_cast<JSAMPROW>(target);
        if (jpeg_read_scanlines(info, &row, 1) != 1) fail(j_common_ptr(info), "truncated JPEG data");
        if (cmyk)
            for (int x = 0; x < width; x++) target[x] = wordOfCmyk(&s->row[size_t(x) * 4], info->saw_Adobe_marker);
    }
    out->width = width, out->height = height;
    // What follows the last row is not read: a file that lacks only its end marker is whole.
}

}  // namespace

bool decodeJpeg(const uint8_t* bytes, size_t size, Picture* out, const char** reason) {
    *out = Picture{};
    auto s = std::make_unique<Session>();
    s->info.err = jpeg_std_error(&s->errors);
    s->errors.error_exit = onError;
    s->errors.emit_message = onMessage;
    s->progress.progress_monitor = onProgress;
    s->info.client_data = s.get();  // kept by jpeg_create_decompress, which may fail already
    if (setjmp(s->failed)) {
        jpeg_destroy_decompress(&s->info);
        *out = Picture{};
        *reason = s->reason;
        return false;
    }
    jpeg_create_decompress(&s->info);
    s->info.progress = &s->progress;
    s->info.mem->max_memory_to_use = kMaxDecoderMemory;
    run(s.get(), bytes, size, out);
    jpeg_destroy_decompress(&s->info);
    return true;
}

}  // namespace imagedecode
