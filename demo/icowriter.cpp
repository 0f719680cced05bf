#include "icowriter.h"

#include <cstdio>

namespace {

constexpr size_t kDirectoryHeader = 6, kDirectoryEntry = 16, kInfoHeader = 40;

void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(v & 0xFF);
    out.push_back((v >> 8) & 0xFF);
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

size_t maskStride(int width) { return (static_cast<size_t>(width) + 31) / 32 * 4; }

size_t imageBytes(const Image& image) {
    return kInfoHeader + static_cast<size_t>(image.width) * image.height * 4 + maskStride(image.width) * image.height;
}

// The header, the BGRA rows and the mask rows, both bottom row first.
void putImage(std::vector<uint8_t>& out, const Image& image) {
    int w = image.width, h = image.height;
    put32(out, kInfoHeader);
    put32(out, w);
    put32(out, 2 * h);  // colour rows and mask rows together
    put16(out, 1);
    put16(out, 32);
    put32(out, 0);  // BI_RGB
    put32(out, static_cast<uint32_t>(imageBytes(image) - kInfoHeader));
    for (int i = 0; i < 4; ++i) put32(out, 0);
    for (int y = h - 1; y >= 0; --y) {
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * w + x) * 4];
            out.insert(out.end(), {p[2], p[1], p[0], p[3]});
        }
    }
    for (int y = h - 1; y >= 0; --y) {
        std::vector<uint8_t> row(maskStride(w), 0);
        for (int x = 0; x < w; ++x) {
            if (image.rgba[(static_cast<size_t>(y) * w + x) * 4 + 3] < 128) row[x / 8] |= 0x80 >> (x % 8);
        }
        out.insert(out.end(), row.begin(), row.end());
    }
}

}  // namespace

std::vector<uint8_t> encodeIco(const std::vector<Image>& images) {
    for (const Image& image : images) {
        if (image.width != image.height || image.width < 1 || image.width > 256) return {};
    }
    std::vector<uint8_t> out;
    put16(out, 0);
    put16(out, 1);  // an icon, not a cursor
    put16(out, static_cast<uint32_t>(images.size()));
    size_t offset = kDirectoryHeader + kDirectoryEntry * images.size();
    for (const Image& image : images) {
        out.push_back(image.width == 256 ? 0 : image.width);
        out.push_back(image.height == 256 ? 0 : image.height);
        out.push_back(0);  // no palette
        out.push_back(0);
        put16(out, 1);
        put16(out, 32);
        put32(out, static_cast<uint32_t>(imageBytes(image)));
        put32(out, static_cast<uint32_t>(offset));
        offset += imageBytes(image);
    }
    for (const Image& image : images) putImage(out, image);
    return out;
}

bool writeIcoFile(const std::string& path, const std::vector<Image>& images) {
    std::vector<uint8_t> bytes = encodeIco(images);
    if (bytes.empty()) return false;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}
