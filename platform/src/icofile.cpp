// Reading .ico files. An image's bytes are taken only where both the directory and the file
// have them; DIB images go through the DIB reader, PNG images through libpng's memory reader.
#include "icofile.h"
#include "filefields.h"

#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace plat {
namespace {

constexpr size_t kDirectoryHeaderSize = 6;
constexpr size_t kDirectoryEntrySize = 16;
constexpr uint16_t kTypeIcon = 1;
constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

bool readPngImage(const uint8_t* bytes, size_t size, Raster* out, const char** reason) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes, size)) return fail(reason, "bad PNG image");
    if (image.width == 0 || image.height == 0 || image.width > kMaxIconPngSide || image.height > kMaxIconPngSide) {
        png_image_free(&image);
        return fail(reason, "PNG image too large");
    }
    // BGRA bytes are 0xAARRGGBB words on a little-endian machine; 8-bit output is not premultiplied.
    image.format = PNG_FORMAT_BGRA;
    std::vector<uint32_t> pixels(size_t(image.width) * image.height);
    bool ok = png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr);
    png_image_free(&image);
    if (!ok) return fail(reason, "bad PNG image");
    out->width = int(image.width), out->height = int(image.height);
    out->pixels = std::move(pixels);
    return true;
}

// A DIB image: the colour picture and the 1-bit AND mask below it, stacked in one double-height DIB.
bool readDibImage(const uint8_t* bytes, size_t size, Raster* out, const char** reason) {
    DibFormat f;
    size_t headerEnd;
    if (!parseDibHeader(bytes, size, &f, &headerEnd, reason)) return false;
    int height = f.height / 2;
    if (height == 0) return fail(reason, "bad icon height");
    size_t colorBytes = f.stride * height;
    size_t maskStride = (size_t(f.width) + 31) / 32 * 4;
    if (headerEnd > size || colorBytes > size - headerEnd) return fail(reason, "truncated image");
    // An image with alpha may leave its mask out; the others need it.
    bool hasMask = maskStride * height <= size - headerEnd - colorBytes;
    if (!hasMask && !f.alphaInData) return fail(reason, "truncated mask");

    out->width = f.width, out->height = height;
    out->pixels.assign(size_t(f.width) * height, 0);
    for (int y = 0; y < height; y++) {
        size_t stored = size_t(f.topDown ? y : height - 1 - y);
        convertDibRow(f, bytes + headerEnd + stored * f.stride, 0, f.width, &out->pixels[size_t(y) * f.width]);
    }
    bool alpha =
        f.alphaInData && std::any_of(out->pixels.begin(), out->pixels.end(), [](uint32_t p) { return (p >> 24) != 0; });
    if (alpha) return true;
    if (!hasMask) return fail(reason, "truncated mask");
    // Without alpha, the mask decides: a set bit is a transparent pixel.
    for (int y = 0; y < height; y++) {
        size_t stored = size_t(f.topDown ? y : height - 1 - y);
        const uint8_t* maskRow = bytes + headerEnd + colorBytes + stored * maskStride;
        uint32_t* row = &out->pixels[size_t(y) * f.width];
        for (int x = 0; x < f.width; x++) {
            bool transparent = maskRow[x / 8] >> (7 - x % 8) & 1;
            row[x] = transparent ? row[x] & 0x00FFFFFFu : row[x] | 0xFF000000u;
        }
    }
    return true;
}

}  // namespace

bool readIcoDirectory(const uint8_t* b, size_t size, std::vector<IcoEntry>* entries, const char** reason) {
    entries->clear();
    if (size < kDirectoryHeaderSize) return fail(reason, "truncated directory");
    if (u16(b) != 0 || u16(b + 2) != kTypeIcon) return fail(reason, "not an icon file");
    size_t count = u16(b + 4);
    if ((size - kDirectoryHeaderSize) / kDirectoryEntrySize < count) return fail(reason, "truncated directory");
    for (size_t i = 0; i < count; i++) {
        const uint8_t* e = b + kDirectoryHeaderSize + i * kDirectoryEntrySize;
        entries->push_back({e[0] ? e[0] : 256, e[1] ? e[1] : 256, u16(e + 6), u32(e + 12), u32(e + 8)});
    }
    return true;
}

bool readIcoImage(const uint8_t* bytes, size_t size, const IcoEntry& entry, Raster* out, const char** reason) {
    if (entry.offset >= size) return fail(reason, "image outside the file");
    size_t length = std::min<size_t>(entry.size, size - entry.offset);
    const uint8_t* image = bytes + entry.offset;
    if (length >= sizeof kPngSignature && std::memcmp(image, kPngSignature, sizeof kPngSignature) == 0)
        return readPngImage(image, length, out, reason);
    return readDibImage(image, length, out, reason);
}

std::vector<int> icoPreference(const std::vector<IcoEntry>& entries, int wantWidth, int wantHeight) {
    std::vector<int> order(entries.size());
    for (size_t i = 0; i < order.size(); i++) order[i] = int(i);
    auto distance = [&](const IcoEntry& e) { return std::abs(e.width - wantWidth) + std::abs(e.height - wantHeight); };
    auto smaller = [&](const IcoEntry& e) { return e.width < wantWidth || e.height < wantHeight; };
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const IcoEntry& ea = entries[a];
        const IcoEntry& eb = entries[b];
        if (distance(ea) != distance(eb)) return distance(ea) < distance(eb);
        if (smaller(ea) != smaller(eb)) return !smaller(ea);
        return ea.bitCount > eb.bitCount;
    });
    return order;
}

}  // namespace plat
