// LoadImageFile: reads the file in one go, decodes JPEG and PNG itself into a 32-bit DIB section
// (0xAARRGGBB, alpha 0xFF where the file has none) and leaves BMP to the system's bitmap loader.
#include "loadimagefile.h"

#include "imagedecode.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Larger files are refused rather than read into memory: compressed, a picture within the pixel
// cap comes far below this.
constexpr size_t kMaxFileBytes = size_t(256) << 20;

// The path as this system's file calls take it.
std::string localPath(const char* path) {
    std::string s = path;
#if !defined(_WIN32)
    for (char& c : s)
        if (c == '\\') c = '/';
#endif
    return s;
}

// The whole file; false when it cannot be opened or read (a folder, say) or is over the cap.
bool readWholeFile(const std::string& path, std::vector<uint8_t>* bytes) {
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file) return false;
    uint8_t chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) {
        if (bytes->size() + n > kMaxFileBytes) return false;
        bytes->insert(bytes->end(), chunk, chunk + n);
    }
    return !std::ferror(file.get());
}

// A top-down 32-bit DIB section holding the picture.
HBITMAP dibOfPicture(const imagedecode::Picture& picture) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = picture.width;
    info.bmiHeader.biHeight = -picture.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap || !bits) {
        if (bitmap) DeleteObject(bitmap);
        return nullptr;
    }
    std::memcpy(bits, picture.pixels.data(), picture.pixels.size() * sizeof(uint32_t));
    return bitmap;
}

}  // namespace

extern "C" HBITMAP WINAPI LoadImageFile(int, const char* path) {
    if (!path) return nullptr;
    std::string name = localPath(path);
    std::vector<uint8_t> bytes;
    if (!readWholeFile(name, &bytes)) return nullptr;
    if (imagedecode::imageKind(bytes.data(), bytes.size()) == imagedecode::ImageKind::Bmp)
        return static_cast<HBITMAP>(
            LoadImageA(nullptr, name.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
    imagedecode::Picture picture;
    const char* reason = nullptr;
    if (!imagedecode::decodeImage(bytes.data(), bytes.size(), &picture, &reason)) return nullptr;
    return dibOfPicture(picture);
}
